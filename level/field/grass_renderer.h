#pragma once
// GrassRenderer: draws one quarter (3.2 x 3.2) of a root block as one combined mesh.
//
// UpdateMesh() rebuilds the mesh only when its block's RendererOutdated flag is set (and
// clears it). The renderer keeps one mesh for its whole life and refills its arrays in place
// (32-bit indices), sized exactly from the block's counts; a quarter with no standing tuft
// shows no mesh (the filter's mesh is cleared).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Tavik {

class GrassBlock;
class GrassUnit;

class GrassRenderer : public engine::Component {
 public:
  engine::MeshRenderer* meshRenderer = nullptr;  // found on the object when not set
  engine::MeshFilter* meshFilter = nullptr;

  void Init(GrassBlock* block);
  void UpdateMesh();
  // Appends the tufts of a leaf's list (during UpdateMesh).
  void AddGrass(GrassUnit* units);

  GrassBlock* Logic() const { return logic_; }
  // The renderer's one mesh (shown when the quarter has grass).
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
  int rebuildCount() const { return rebuilds_; }

 private:
  GrassBlock* logic_ = nullptr;
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<uint32_t> indices_;
  int vertexCounter_ = 0;
  int indexCounter_ = 0;
  int rebuilds_ = 0;
};

}  // namespace Tavik
