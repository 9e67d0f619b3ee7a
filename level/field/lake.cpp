/*
 * Tests points against a closed outline on the x-z plane and builds the flat water mesh and shore
 * line that show it. OnCreate first makes missing display parts, because UpdateMeshDisplay skips a
 * part that is null; that method then sets the shore and sends the outline through Triangulate to
 * the mesh filters. After the points change, UpdateMeshDisplay has to run again for the display,
 * while Contains reads the points directly.
 */
#include "level/field/lake.h"

#include <map>
#include <tuple>

#include <geos_c.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace Tavik {

glm::vec3 Lake::Origin() const {
  if (engine::GameObject* p = path.get()) return p->transform().position();
  return transform().position();
}

// Counts the edges crossed to the left of the point; an odd count means inside. For a square from
// 0 to 2 on both axes, (1, 1) crosses the edge at x = 0 and is inside, while (3, 1) crosses both
// upright edges and is outside. An empty polygon gives false.
bool Lake::IsPointInPolygon(const std::vector<glm::vec3>& polygon, const glm::vec3& point) {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
    const glm::vec3& pi = polygon[i];
    const glm::vec3& pj = polygon[j];
    // One end of the z range is open and the other closed, so a corner where the outline passes
    // through the point's z counts once, not twice. Edges of constant z never match, which keeps
    // the division below from dividing by zero.
    if ((point.z > pi.z && point.z <= pj.z) || (point.z > pj.z && point.z <= pi.z)) {
      if (pi.x + (point.z - pi.z) / (pj.z - pi.z) * (pj.x - pi.x) < point.x) inside = !inside;
    }
  }
  return inside;
}

// Only the origin's position is subtracted; rotation and scale of the path object play no part,
// and the test ignores height.
bool Lake::Contains(const glm::vec3& position) const { return IsPointInPolygon(points, position - Origin()); }

bool Lake::InSide(const engine::Transform& t) const { return Contains(t.position()); }

namespace {
// The water every lake shares: an opaque lit blue a shade lighter than the cut ground.
std::shared_ptr<engine::Material> WaterMaterial() {
  // A weak pointer does not keep the material alive: once its last owner is gone, the next call
  // makes a new one.
  static std::weak_ptr<engine::Material> shared;
  if (auto m = shared.lock()) return m;
  auto m = engine::Material::Create("Lit");
  m->name = "Water";
  m->color({0.22f, 0.56f, 0.86f, 1.0f});
  shared = m;
  return m;
}
}  // namespace

void Lake::SetUpDisplay() {
  engine::GameObject& self = gameObject();
  if (!meshFilter) {
    meshFilter = self.GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = &self.AddComponent<engine::MeshFilter>();
  }
  if (&meshFilter->gameObject() == &self && !self.GetComponent<engine::MeshRenderer>()) {
    auto& renderer = self.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterial(WaterMaterial());
    renderer.castShadows = false;
  }
  if (!lineRender) {
    engine::GameObject* shore = self.world().CreateObject("Shore", &self);
    shore->SetLayer(self.layer());
    lineRender = &shore->AddComponent<engine::LineRenderer>();
    lineRender->useWorldSpace = false;  // the outline is in the lake's own frame
    lineRender->startWidth = lineRender->endWidth = 0.12f;
    lineRender->startColor = lineRender->endColor = {0.86f, 0.95f, 1.0f, 0.9f};
    lineRender->castShadows = false;
  }
}

void Lake::OnCreate() {
  SetUpDisplay();
  UpdateMeshDisplay();
  glm::vec3 p = transform().localPosition();
  p.y = 0.01f;
  transform().SetLocalPosition(p);
}

namespace {
void GeosMessage(const char* message, void*) { engine::Log::Warning(std::string("Lake outline: ") + message); }
}  // namespace

bool Lake::Triangulate(const std::vector<glm::vec3>& outline, std::vector<glm::vec3>& outVertices,
                       std::vector<uint32_t>& outIndices) {
  outVertices.clear();
  outIndices.clear();
  if (outline.size() < 3) return false;
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSContext_setErrorMessageHandler_r(ctx, &GeosMessage, nullptr);
  bool ok = false;
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, unsigned(outline.size() + 1), 2);
  // GEOS needs a closed ring, so the index wraps and the first point is written again: 4 points
  // give 5 coordinates.
  for (size_t i = 0; i <= outline.size(); ++i) {
    const glm::vec3& p = outline[i % outline.size()];
    GEOSCoordSeq_setXY_r(ctx, seq, unsigned(i), double(p.x), double(p.z));
  }
  GEOSGeometry* ring = GEOSGeom_createLinearRing_r(ctx, seq);  // takes the sequence
  GEOSGeometry* poly = ring ? GEOSGeom_createPolygon_r(ctx, ring, nullptr, 0) : nullptr;  // takes the ring
  // The check returns 0 for an invalid shape and 2 on an exception, so only 1 lets the outline
  // through.
  if (poly && GEOSisValid_r(ctx, poly) == 1) {
    GEOSGeometry* tris = GEOSConstrainedDelaunayTriangulation_r(ctx, poly);
    if (tris) {
      // Corners with equal coordinates share one vertex: a square yields 4 vertices for its 6
      // indices.
      std::map<std::pair<double, double>, uint32_t> ids;
      const int n = GEOSGetNumGeometries_r(ctx, tris);
      for (int g = 0; g < n; ++g) {
        const GEOSGeometry* tri = GEOSGetGeometryN_r(ctx, tris, g);
        const GEOSGeometry* shell = GEOSGetExteriorRing_r(ctx, tri);
        const GEOSCoordSequence* cs = shell ? GEOSGeom_getCoordSeq_r(ctx, shell) : nullptr;
        unsigned size = 0;
        if (!cs || !GEOSCoordSeq_getSize_r(ctx, cs, &size) || size < 4) continue;
        uint32_t corner[3];
        double xs[3], zs[3];
        for (unsigned k = 0; k < 3; ++k) {
          double x = 0, z = 0;
          GEOSCoordSeq_getXY_r(ctx, cs, k, &x, &z);
          xs[k] = x;
          zs[k] = z;
          auto [it, added] = ids.emplace(std::make_pair(x, z), uint32_t(outVertices.size()));
          if (added) outVertices.emplace_back(float(x), 0.0f, float(z));
          corner[k] = it->second;
        }
        // Face up (+y): (b - a) x (c - a) has y = dz1*dx2 - dx1*dz2 > 0.
        const double cross = (zs[1] - zs[0]) * (xs[2] - xs[0]) - (xs[1] - xs[0]) * (zs[2] - zs[0]);
        // Swapping two corners reverses the winding: (0, 0), (1, 0), (0, 1) in x-z gives cross = 0
        // * 0 - 1 * 1 = -1 and is turned over.
        if (cross < 0) std::swap(corner[1], corner[2]);
        outIndices.insert(outIndices.end(), {corner[0], corner[1], corner[2]});
      }
      GEOSGeom_destroy_r(ctx, tris);
      ok = !outIndices.empty();
    }
  }
  // The polygon owns its ring, so destroying it frees both.
  if (poly) GEOSGeom_destroy_r(ctx, poly);
  else if (ring) GEOSGeom_destroy_r(ctx, ring);
  GEOS_finish_r(ctx);
  return ok;
}

void Lake::UpdateMeshDisplay() {
  const std::vector<glm::vec3> outline = points;
  const size_t n = outline.size();
  mesh_.reset();
  if (n < 3) {
    if (meshFilter) meshFilter->sharedMesh.reset();
    if (blockFilter) blockFilter->sharedMesh.reset();
    return;
  }
  if (lineRender) {
    std::vector<glm::vec3> shore(n + 2);
    // With 4 points the order is 1, 2, 3, 0, 1, 2: running past the start gives the closing corner
    // a neighbour on both sides.
    for (size_t k = 0; k < n + 2; ++k) shore[k] = outline[(k + 1) % n];
    lineRender->SetPositions(std::move(shore));
  }
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  if (!Triangulate(outline, vertices, indices)) {
    engine::Log::Warning("Lake " + gameObject().name() + ": the outline cannot be triangulated; no mesh");
    return;
  }
  const glm::vec3 P = transform().position();
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Lake";
  mesh->uv.reserve(vertices.size());
  for (const glm::vec3& v : vertices) mesh->uv.emplace_back((v.x - P.x + 7.5f) / 15.0f, (v.z - P.z + 7.5f) / 15.0f);
  mesh->normals.assign(vertices.size(), glm::vec3(0, 1, 0));
  // The move empties the vector, so the uv and normals, which need its contents and size, are made
  // first.
  mesh->vertices = std::move(vertices);
  mesh->SetTriangles(std::move(indices));
  mesh->RecalculateBounds();
  mesh_ = mesh;
  if (meshFilter) meshFilter->mesh(mesh_);
  if (blockFilter) blockFilter->mesh(mesh_);
}

}  // namespace Tavik
