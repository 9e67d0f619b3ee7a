#pragma once
// GrassRenderer: draws one quarter (3.2 x 3.2) of a root block as one combined mesh.
//
// UpdateMesh() changes the mesh only when its block's RendererOutdated flag is set (and clears
// it). The renderer keeps one mesh for its whole life (32-bit indices), always sized exactly
// from the block's counts; a quarter with no standing tuft shows no mesh (the filter's mesh is
// cleared).
//
// Filling and updating
//   The first fill hands the standing tufts over depth first (GrassBlock::AddGrass), each tuft's
//   vertices and triangles in one run, and notes where every vertex and triangle of every tuft
//   went. Tufts are only ever cut afterwards, so each later update only takes the cut tufts out
//   in place, found by walking down the blocks marked outdated (their marks are cleared on the
//   way; a fill clears the marks of the whole quarter): each of their triangles is replaced by the mesh's last triangle and each of their
//   vertices by the mesh's last vertex (the moved vertex's triangles are re-pointed), then the
//   arrays shrink. The cost is proportional to the tufts cut, not to the quarter; the tufts'
//   order in the arrays no longer follows the tree after a cut, the drawn grass is the same.
//   The bounds stay those of the first fill (they still hold every standing tuft).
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
  // Appends the tufts of a leaf's list (during a fill).
  void AddGrass(GrassUnit* units);

  GrassBlock* Logic() const { return logic_; }
  // The renderer's one mesh (shown when the quarter has grass).
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
  // Mesh changes (fills and in-place updates) and, of those, whole fills.
  int rebuildCount() const { return rebuilds_; }
  int fillCount() const { return fills_; }
  // Vertices and triangles written or moved by the last UpdateMesh (for tests of the cost).
  int lastWrittenVertices() const { return lastVertices_; }
  int lastWrittenTriangles() const { return lastTriangles_; }

 private:
  void Fill();
  // Takes out the tufts cut under `block` since the last update, visiting only marked blocks.
  bool TakeOutCut(GrassBlock& block, bool top, bool& changed);
  static void ClearMarks(GrassBlock& block);
  bool TakeOut(uint32_t tuft);  // false when the bookkeeping is out of step

  GrassBlock* logic_ = nullptr;
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<uint32_t> indices_;
  int vertexCounter_ = 0;
  int indexCounter_ = 0;
  int rebuilds_ = 0;
  int fills_ = 0;
  int lastVertices_ = 0;
  int lastTriangles_ = 0;

  // Where each tuft of the last fill lives in the arrays. Tuft t owns the entries
  // [vertexBase_[t], vertexBase_[t + 1]) of vertexSlot_ (its vertex k is at vertex
  // vertexSlot_[vertexBase_[t] + k]) and likewise triangleBase_/triangleSlot_ for its triangles;
  // vertexOwner_/triangleOwner_ map an array position back to that entry.
  std::vector<GrassUnit*> tufts_;
  std::vector<uint8_t> inMesh_;
  std::vector<uint32_t> vertexBase_, vertexSlot_, vertexOwner_, vertexTuft_;
  std::vector<uint32_t> triangleBase_, triangleSlot_, triangleOwner_;
};

}  // namespace Tavik
