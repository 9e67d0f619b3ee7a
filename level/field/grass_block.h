#pragma once
// GrassBlock: one square node of the grass quadtree, and its walkable piece.
//
// Sides 6.4 (roots), 3.2, 1.6, 0.8, 0.4; the 0.4 leaves hold 4 x 4 tufts at 0.1 spacing. Children
// sit in the order of childPositions; a slot is empty for a child wholly outside the strip
// [-2.25, 2.25] in x. Counts (VertexCount, IndexCount) always equal the sums over the standing
// tufts below.
//
// Cutting: Carve(p, domain, r) visits only blocks the shape can reach and never a finished one.
// A leaf that loses tufts switches its walkable piece on: the exact cut cells (a mesh from the
// "geometry" library), or one square when it is finished. An inner block's piece is on exactly
// when the block is finished; then its children's pieces are off. RendererOutdated is set on
// every block from a changed leaf up to its root.
//
// Cost: a circle cut of radius 0.4 touches a handful of leaves (~20 block visits);
// CarveBase tests every standing tuft once (level set-up only).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "level/field/grass_unit.h"
#include "platform/nav/nav_types.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BaseCarve;

namespace Tavik {

class RectDomain;
class GrassWalkable;
class GrassField;

// The "geometry" library's entry points, called in this order for one leaf at a time.
// Tests replace them to watch the cells passed.
struct GeometryPlugin {
  void (*makeMesh)(const int32_t* cells, int32_t count) = nullptr;
  int32_t (*getVertexCount)() = nullptr;
  int32_t (*getIndexCount)() = nullptr;
  void (*getMesh)(float* vertices, int32_t* indices, float cellSize) = nullptr;

  static GeometryPlugin& Current();  // the library's functions unless replaced
  static GeometryPlugin Library();
};

// Where blocks put their walkable pieces. Pieces are created under `inactiveHolder`. `changed`,
// when set, grows by the bounds of every block whose walkable piece is switched or reshaped.
struct WalkableSetup {
  engine::Transform* inactiveHolder = nullptr;
  int layer = 0;
  engine::NavBounds* changed = nullptr;
};

class GrassBlock {
 public:
  static constexpr int MinBlockWidth = 4;
  static const std::array<glm::vec3, 4> childPositions;

  GrassBlock() = default;
  GrassBlock(const GrassBlock&) = delete;
  GrassBlock& operator=(const GrassBlock&) = delete;

  // Sets up the block and its subtree at centre `position` with half-side r.
  void Init(const glm::vec3& position, const WalkableSetup& walkable, float r);

  // Hands the standing tufts below to `out`, depth first (unfinished children only).
  void AddGrass(class GrassRenderer& renderer);

  // ---- Cutting ------------------------------------------------------------------------------
  // Circle of radius r around p (distance in space, edge included), plus the domain when given.
  bool Carve(const glm::vec3& p, const RectDomain* domain, float r);
  // The domain alone.
  bool Carve(const RectDomain& domain);
  // Every block, tufts for which shape.Contains(position) holds.
  bool CarveBase(const BaseCarve& shape);
  // Any predicate on the cell centre (the same walk as CarveBase; used by CarveBase and tests).
  bool CarveWhere(const std::function<bool(const glm::vec3&)>& contains);

  // ---- Navigation --------------------------------------------------------------------------
  // Moves the switched-on pieces whose block bounds meet `bounds` (x and z) under `holder`.
  void CollectWalkable(const engine::NavBounds& bounds, engine::Transform& holder);
  // The same pieces as build sources, without moving them: each piece that lies under `home`
  // (pieces moved elsewhere are collected where they are) as if it lay under a holder whose
  // world matrix is `holderToWorld`, keeping its local values.
  void AppendWalkable(const engine::NavBounds& bounds, const engine::Transform& home, const glm::mat4& holderToWorld,
                      std::vector<engine::NavBuildSource>& out) const;

  // ---- State -------------------------------------------------------------------------------
  std::array<std::unique_ptr<GrassBlock>, 4>& Children() { return children_; }
  const std::array<std::unique_ptr<GrassBlock>, 4>& Children() const { return children_; }
  bool IsLeaf() const { return leaf_; }
  int VertexCount() const { return vertexCount_; }
  int IndexCount() const { return indexCount_; }
  bool Broken() const { return broken_; }
  bool Finished() const { return finished_; }
  bool RendererOutdated() const { return rendererOutdated_; }
  void RendererOutdated(bool value) { rendererOutdated_ = value; }
  const glm::vec3& Position() const { return position_; }
  float SquareSize() const { return squareSize_; }
  float Radius() const { return radius_; }
  engine::NavBounds Bounds() const;

  // Leaves: the standing tufts (linked list) and the cut cells in cutting order.
  GrassUnit* Units() const { return units_; }
  int StandingCount() const;
  const std::array<glm::ivec2, 16>& RemovedUnits() const { return removedUnits_; }
  int RemovedCount() const { return nRemovedUnits_; }
  // A leaf's tuft of cell (x, z), standing or cut (nullptr outside 0..3 or on an inner block).
  GrassUnit* UnitAt(glm::ivec2 cell);

  engine::GameObject* Walkable() const { return walkable_; }
  GrassWalkable* WalkablePiece() const { return piece_; }
  // True when the walkable piece is switched on.
  bool WalkableOn() const;

 private:
  bool CarveImpl(const glm::vec3& p, const RectDomain* domain, float r, int mode,
                 const std::function<bool(const glm::vec3&)>* contains);
  template <class Pred>
  int RemoveWhere(const Pred& remove);  // the number of tufts removed
  void RemoveUnit(GrassUnit* prev, GrassUnit* unit);
  void OnUnitsCarved();
  bool OnBlocksCarved(bool broken, int nRemain);
  void SetPieceOn(bool on);

  std::array<std::unique_ptr<GrassBlock>, 4> children_{};
  std::vector<GrassUnit> storage_;  // leaves: the 16 tufts (the list links into it)
  GrassUnit* units_ = nullptr;
  std::array<glm::ivec2, 16> removedUnits_{};
  int nRemovedUnits_ = 0;
  void MarkChanged();

  engine::GameObject* walkable_ = nullptr;
  GrassWalkable* piece_ = nullptr;
  engine::NavBounds* changed_ = nullptr;
  int vertexCount_ = 0;
  int indexCount_ = 0;
  bool leaf_ = false;
  bool broken_ = false;
  bool finished_ = false;
  bool rendererOutdated_ = true;
  bool pieceOn_ = false;
  float radius_ = 0.0f;
  float squareSize_ = 0.0f;
  glm::vec3 position_{0.0f};
};

}  // namespace Tavik
