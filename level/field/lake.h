#pragma once
// Lake: a level-placed carving shape cutting the inside of an outline, with its display.
//
// The outline is `points`, relative to the path object (`path`, or the lake's own object when
// unset), in order. When created, the lake builds its display and sets its local height to 0.01:
// the shore line (lineRender) gets n + 2 positions, position k being point (k + 1) mod n; the
// inside is triangulated with GEOS (a flat mesh facing up, uv ((v.x - P.x + 7.5) / 15,
// (v.z - P.z + 7.5) / 15), P the lake's world position) and shown by meshFilter and
// blockFilter. Fewer than 3 points, or an outline GEOS refuses (self-crossing, degenerate),
// shows no mesh (logged); the containment test still runs on the points it has.
// Display parts left unset are made at creation: a MeshFilter + MeshRenderer with the shared
// "Water" material on the lake's object (meshFilter), and a child "Shore" with a local-space
// LineRenderer (lineRender). blockFilter is only used when set.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "level/field/base_carve.h"
#include "platform/core/handle.h"

namespace engine {
class MeshFilter;
class LineRenderer;
class Mesh;
}  // namespace engine

namespace Tavik {

class Lake : public BaseCarve {
 public:
  engine::ObjectHandle path;          // the outline's object (a GamePath's, when it has one)
  std::vector<glm::vec3> points;      // the outline, relative to the path object
  engine::MeshFilter* meshFilter = nullptr;
  engine::MeshFilter* blockFilter = nullptr;
  engine::LineRenderer* lineRender = nullptr;

  template <class V>
  void Describe(V& v) {
    BaseCarve::Describe(v);
    v("path", path);
    v("points", points);
  }

  bool Contains(const glm::vec3& position) const override;
  bool InSide(const engine::Transform& t) const;
  static bool IsPointInPolygon(const std::vector<glm::vec3>& polygon, const glm::vec3& point);

  void UpdateMeshDisplay();
  // The triangulated inside (world x-z, y = 0 in the lake's frame); null with no mesh.
  const std::shared_ptr<engine::Mesh>& displayMesh() const { return mesh_; }
  // Triangulates a closed outline on the x-z plane (y of the result 0). False when refused.
  static bool Triangulate(const std::vector<glm::vec3>& outline, std::vector<glm::vec3>& outVertices,
                          std::vector<uint32_t>& outIndices);

 protected:
  void OnCreate() override;

 private:
  glm::vec3 Origin() const;
  void SetUpDisplay();
  std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace Tavik
