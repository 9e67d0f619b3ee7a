// Render meshes as navigation build sources.
#include <unordered_map>

#include "platform/nav/nav_collect.h"

#ifdef GAME_NAV_RENDER_MESHES
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#endif

namespace engine::navcollect {

#ifdef GAME_NAV_RENDER_MESHES
namespace {
// Render meshes converted to build meshes, by identity. Main thread only.
struct MeshCacheEntry {
  // A weak reference keeps the cache from holding a mesh alive, and it tells when the address used
  // as key belongs to a mesh that is gone.
  std::weak_ptr<Mesh> mesh;
  size_t vertexCount = 0;
  size_t indexCount = 0;
  glm::vec3 probe[4]{};
  std::shared_ptr<const NavTriangleMesh> built;
};

// Returns the stored conversion while the mesh has the same identity, vertex and index counts and
// four sampled vertices; otherwise it joins the triangles of all submeshes and builds a new one.
std::shared_ptr<const NavTriangleMesh> ConvertMesh(const std::shared_ptr<Mesh>& mesh) {
  static std::unordered_map<const Mesh*, MeshCacheEntry> cache;
  static size_t sweepAt = 256;
  const size_t nv = mesh->vertices.size();
  const size_t ni = mesh->indexCount();
  // Samples are spread from first to last vertex: with 100 vertices they are 0, 33, 66 and 99. An
  // empty mesh gives zeros, since nv - 1 would wrap around.
  auto probe = [&](int k) { return nv ? mesh->vertices[(nv - 1) * size_t(k) / 3] : glm::vec3(0.0f); };
  // Most pieces share one mesh: check the last one first.
  static const Mesh* lastMesh = nullptr;
  static MeshCacheEntry* lastEntry = nullptr;
  if (mesh.get() == lastMesh && lastEntry && lastEntry->vertexCount == nv && lastEntry->indexCount == ni) {
    bool same = true;
    for (int k = 0; same && k < 4; ++k) same = lastEntry->probe[k] == probe(k);
    if (same && !lastEntry->mesh.expired()) return lastEntry->built;
  }
  // Cleared before the map can change, because the sweep below may erase the entry lastEntry
  // points to. Rehashing alone leaves element pointers valid.
  lastMesh = nullptr;
  lastEntry = nullptr;
  auto it = cache.find(mesh.get());
  if (it != cache.end()) {
    MeshCacheEntry& e = it->second;
    // A new mesh can reuse the address of a destroyed one, so the key alone proves nothing; the
    // locked owner must match too.
    bool same = e.mesh.lock() == mesh && e.vertexCount == nv && e.indexCount == ni;
    for (int k = 0; same && k < 4; ++k) same = e.probe[k] == probe(k);
    if (same) {
      lastMesh = mesh.get();
      lastEntry = &e;
      return e.built;
    }
  }
  std::vector<uint32_t> indices;
  indices.reserve(ni);
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    const std::vector<uint32_t>& t = mesh->GetTriangles(s);
    indices.insert(indices.end(), t.begin(), t.end());
  }
  MeshCacheEntry e;
  e.mesh = mesh;
  e.vertexCount = nv;
  e.indexCount = ni;
  for (int k = 0; k < 4; ++k) e.probe[k] = probe(k);
  e.built = NavTriangleMesh::Create(mesh->vertices, std::move(indices));
  auto built = e.built;
  cache[mesh.get()] = std::move(e);
  if (cache.size() > sweepAt) {
    std::erase_if(cache, [](const auto& kv) { return kv.second.mesh.expired(); });
    // The next sweep waits until the map doubles: 300 survivors give 600, and few survivors give
    // 256.
    sweepAt = std::max<size_t>(256, cache.size() * 2);
  }
  return built;
}
}  // namespace

bool IsRenderMesh(const Component& component) { return dynamic_cast<const MeshFilter*>(&component) != nullptr; }

bool RenderMesh(Component& component, std::vector<NavBuildSource>& out) {
  auto* f = static_cast<MeshFilter*>(&component);  // the caller checked the type
  if (f->sharedMesh && !f->sharedMesh->vertices.empty())
    out.push_back(NavBuildSource::Mesh(ConvertMesh(f->sharedMesh), f->transform().localToWorldMatrix()));
  return true;
}
#else
bool RenderMesh(Component&, std::vector<NavBuildSource>&) { return false; }
bool IsRenderMesh(const Component&) { return false; }
#endif

}  // namespace engine::navcollect
