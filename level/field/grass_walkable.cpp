/*
 * Holds one walkable mesh and hands it to the navigation build. ShowSquare and ShowCells each
 * replace that mesh, and CollectNavSources passes the current one on with the object's world
 * matrix through AppendSource. Before the first Show call there is no mesh and nothing is added.
 */
#include "level/field/grass_walkable.h"

#include "platform/core/game_object.h"

namespace Tavik {

// The static pointer is made once and shared, which lets IsSquare compare pointers instead of
// geometry.
const std::shared_ptr<const engine::NavTriangleMesh>& GrassWalkable::UnitSquare() {
  // Corners (-0.5, -0.5) .. (0.5, 0.5) in x-z; both triangles face up.
  static const std::shared_ptr<const engine::NavTriangleMesh> square = engine::NavTriangleMesh::Create(
      {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}}, {0, 1, 2, 0, 2, 3});
  return square;
}

void GrassWalkable::ShowSquare() { mesh_ = UnitSquare(); }

void GrassWalkable::ShowCells(const float* vertices, int vertexCount, const int32_t* indices, int indexCount) {
  const size_t nv = size_t(vertexCount > 0 ? vertexCount : 0);
  const size_t ni = size_t(indexCount > 0 ? indexCount : 0);
  // Checked before the resizes, which may raise the capacity; one call counts once even if both
  // arrays grow.
  if (nv > vertices_.capacity() || ni > indices_.capacity()) ++grows_;
  vertices_.resize(nv);
  indices_.resize(ni);
  for (size_t k = 0; k < nv; ++k) vertices_[k] = glm::vec3(vertices[3 * k], vertices[3 * k + 1], vertices[3 * k + 2]);
  // A negative index becomes 0, since the cast would turn -1 into 4294967295.
  for (size_t k = 0; k < ni; ++k) indices_[k] = uint32_t(indices[k] < 0 ? 0 : indices[k]);
  // Running rebuilds may still read the previous build mesh, so the immutable one is new.
  mesh_ = engine::NavTriangleMesh::Create(vertices_, indices_);
}

void GrassWalkable::CollectNavSources(std::vector<engine::NavBuildSource>& out) const {
  AppendSource(transform().localToWorldMatrix(), out);
}

void GrassWalkable::AppendSource(const glm::mat4& localToWorld, std::vector<engine::NavBuildSource>& out) const {
  if (!mesh_ || mesh_->indices.empty()) return;
  out.push_back(engine::NavBuildSource::Mesh(mesh_, localToWorld));
}

}  // namespace Tavik
