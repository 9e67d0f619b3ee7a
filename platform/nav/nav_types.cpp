/*
 * Turns raw geometry, modifier volumes and links into the filtered, immutable snapshot that tile
 * builds read. Mesh creation cleans the index list and fixes the local box once; the world boxes
 * are later derived from that local box, not from the vertices. Snapshot making then drops
 * whatever doesn't apply to the agent type or has no usable box, so mesh sources must be complete
 * before it runs.
 */
#include "platform/nav/nav_types.h"

#include <algorithm>

namespace engine {

namespace {
// World box of a local box under an affine transform: centre moved, extents through |M|.
NavBounds TransformBounds(const glm::mat4& m, const NavBounds& local) {
  if (local.Empty()) return {};
  const glm::vec3 c = (local.min + local.max) * 0.5f;
  const glm::vec3 e = (local.max - local.min) * 0.5f;
  const glm::vec3 wc(m * glm::vec4(c, 1.0f));
  // Taking absolute values keeps the box enclosing under rotation and mirroring. Half extents (2,
  // 1, 1) turned 45 degrees about y give x = 2*0.707 + 1*0.707, about 2.12.
  const glm::vec3 we = glm::abs(glm::vec3(m[0])) * e.x + glm::abs(glm::vec3(m[1])) * e.y + glm::abs(glm::vec3(m[2])) * e.z;
  return {wc - we, wc + we};
}
}  // namespace

std::shared_ptr<const NavTriangleMesh> NavTriangleMesh::Create(std::vector<glm::vec3> vertices,
                                                               std::vector<uint32_t> indices) {
  auto mesh = std::make_shared<NavTriangleMesh>();
  mesh->vertices = std::move(vertices);
  const size_t n = mesh->vertices.size();
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  // An incomplete last triangle is ignored: 7 indices yield at most two triangles.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n) {
      kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
  }
  mesh->indices = std::move(kept);
  for (const glm::vec3& v : mesh->vertices) {
    // Non-finite vertices stay in the array, since removing them would shift the indices, but they
    // don't affect the box.
    if (NavFinite(v)) mesh->localBounds.Encapsulate(v);
  }
  return mesh;
}

NavBuildSource NavBuildSource::Box(const glm::mat4& transform, const glm::vec3& size, int area) {
  NavBuildSource s;
  s.shape = NavSourceShape::Box;
  s.transform = transform;
  s.size = size;
  s.area = area;
  return s;
}

NavBuildSource NavBuildSource::Box(const glm::vec3& center, const glm::vec3& size, int area) {
  glm::mat4 m(1.0f);
  m[3] = glm::vec4(center, 1.0f);
  return Box(m, size, area);
}

NavBuildSource NavBuildSource::Mesh(std::shared_ptr<const NavTriangleMesh> mesh, const glm::mat4& transform,
                                    int area) {
  NavBuildSource s;
  s.shape = NavSourceShape::Mesh;
  s.mesh = std::move(mesh);
  s.transform = transform;
  s.area = area;
  return s;
}

NavBounds NavBuildSource::WorldBounds() const {
  if (shape == NavSourceShape::Box) {
    // A negative size component gives min > max, so the box counts as empty and Make drops the
    // source.
    return TransformBounds(transform, NavBounds{-size * 0.5f, size * 0.5f});
  }
  if (!mesh) return {};
  return TransformBounds(transform, mesh->localBounds);
}

NavBounds NavModifierVolume::WorldBounds() const {
  return TransformBounds(transform, NavBounds{center - size * 0.5f, center + size * 0.5f});
}

std::shared_ptr<const NavSourceSnapshot> NavSourceSnapshot::Make(std::vector<NavBuildSource> sources,
                                                                 const std::vector<NavModifierVolume>& volumes,
                                                                 const std::vector<NavOffMeshLink>& links,
                                                                 int agentTypeId) {
  auto snap = std::make_shared<NavSourceSnapshot>();
  snap->sourceBounds.reserve(sources.size());
  size_t kept = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    NavBuildSource& s = sources[i];
    if (s.ignoreFromBuild || !s.agentTypes.Applies(agentTypeId)) continue;
    if (s.shape == NavSourceShape::Mesh && (!s.mesh || s.mesh->indices.empty())) continue;
    NavBounds b = s.WorldBounds();
    // Empty() is false for NaN because every comparison fails, hence the separate finite tests.
    if (b.Empty() || !NavFinite(b.min) || !NavFinite(b.max)) continue;
    // Compacts in place, keeping order: if source 1 of 0..2 is dropped, source 2 moves to slot 1.
    // The test avoids moving an element onto itself.
    if (kept != i) sources[kept] = std::move(s);
    ++kept;
    snap->sourceBounds.push_back(b);
    snap->bounds.Encapsulate(b);
  }
  sources.resize(kept);
  snap->sources = std::move(sources);
  for (const NavModifierVolume& v : volumes) {
    if (!v.agentTypes.Applies(agentTypeId)) continue;
    snap->volumes.push_back(v);
    // Pushed together with the volume to keep both arrays parallel; volumes don't widen the
    // snapshot's bounds.
    snap->volumeBounds.push_back(v.WorldBounds());
  }
  for (const NavOffMeshLink& l : links) {
    if (!l.agentTypes.Applies(agentTypeId)) continue;
    if (!NavFinite(l.start) || !NavFinite(l.end)) continue;
    snap->links.push_back(l);
  }
  return snap;
}

}  // namespace engine
