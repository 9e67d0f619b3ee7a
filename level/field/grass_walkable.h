#pragma once
// GrassWalkable: the walkable piece of one grass block, a navigation build source.
//
// The piece's object lies under Gameplay's inactive holder (switched off) or, inside one
// navigation region update, under the active holder. It gives the navigation build one flat,
// upward-facing triangle mesh in its object's frame: the shared unit square (finished blocks;
// the object is scaled to the block's side) or the cut cells of a partly cut leaf (unit scale).
//
// Mesh reuse: a leaf's cut-cell mesh is rebuilt in place of the previous one through the
// piece's own working arrays (no allocation once they have grown); the immutable build mesh
// handed to the navigation snapshot is made from them, because rebuilds still running on
// worker threads keep reading the previous one.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/nav/nav_source_provider.h"
#include "platform/nav/nav_types.h"

namespace Tavik {

class GrassWalkable : public engine::Component, public engine::INavSourceProvider {
 public:
  // The unit square in x-z centred on the origin, facing up (shared by every finished piece).
  static const std::shared_ptr<const engine::NavTriangleMesh>& UnitSquare();

  void ShowSquare();  // the finished look: the unit square
  // The cut cells of a leaf, in the leaf's frame (fills from the geometry library's output).
  void ShowCells(const float* vertices, int vertexCount, const int32_t* indices, int indexCount);

  const std::shared_ptr<const engine::NavTriangleMesh>& mesh() const { return mesh_; }
  bool IsSquare() const { return mesh_ == UnitSquare(); }
  // Times the cut-cell working arrays had to grow (for tests of the reuse).
  int growCount() const { return grows_; }

  void CollectNavSources(std::vector<engine::NavBuildSource>& out) const override;
  // The piece's mesh placed by `localToWorld` (nothing when it has no triangles).
  void AppendSource(const glm::mat4& localToWorld, std::vector<engine::NavBuildSource>& out) const;

 private:
  std::shared_ptr<const engine::NavTriangleMesh> mesh_;
  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
  int grows_ = 0;
};

}  // namespace Tavik
