/*
 * Builds a quadtree of grass tufts, cuts tufts out of it and keeps the walkable pieces in step
 * with what is gone. The public cutting calls go through CarveImpl, which walks down to the
 * leaves, unlinks tufts there and passes the result back up, so counts and finished flags are
 * settled in a child before its parent. Pieces that are switched or reshaped also widen a shared
 * changed box, from which the owner learns what to rebuild. Init has to run before the other
 * calls.
 */
#include "level/field/grass_block.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/effects/fx_controller.h"
#include "level/field/base_carve.h"
#include "level/field/grass_renderer.h"
#include "level/field/grass_walkable.h"
#include "level/field/rect_domain.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/geometry/geometry.h"

namespace Tavik {

namespace {
constexpr float kStripMinX = -2.25f;
constexpr float kStripMaxX = 2.25f;
constexpr float kCell = 0.1f;
// How CarveImpl picks blocks: kCircle and kDomain test a block before entering it, while kEvery
// enters each unfinished one, because a bare predicate has no extent to test.
enum Mode { kCircle = 0, kDomain = 1, kEvery = 2 };
}  // namespace

const std::array<glm::vec3, 4> GrassBlock::childPositions = {
    glm::vec3(-1, 0, -1), glm::vec3(-1, 0, 1), glm::vec3(1, 0, -1), glm::vec3(1, 0, 1)};

GeometryPlugin GeometryPlugin::Library() {
  GeometryPlugin p;
  p.makeMesh = &::makeMesh;
  p.getVertexCount = &::getVertexCount;
  p.getIndexCount = &::getIndexCount;
  p.getMesh = &::getMesh;
  return p;
}

GeometryPlugin& GeometryPlugin::Current() {
  static GeometryPlugin current = Library();
  return current;
}
namespace {
const engine::ProcessReset resetPlugin{[] { GeometryPlugin::Current() = GeometryPlugin::Library(); }};
}  // namespace

void GrassBlock::Init(const glm::vec3& position, const WalkableSetup& walkable, float r) {
  position_ = position;
  squareSize_ = 2.0f * r;
  // Half the diagonal, so a circle of this radius around the centre covers the whole square: a
  // leaf with r = 0.2 gets about 0.283.
  radius_ = r * 1.4142135f;
  changed_ = walkable.changed;

  // Without a holder walkable_ and piece_ stay null; cutting still works, and pieceOn_ alone
  // records the state.
  if (walkable.inactiveHolder) {
    engine::GameObject* holder = &walkable.inactiveHolder->gameObject();
    GrassWalkable* piece = nullptr;
    walkable_ = holder->world().Instantiate(holder, "Walkable", false, [&](engine::GameObject& o) {
      o.SetLayer(walkable.layer);
      o.transform().SetLocalScale(glm::vec3(squareSize_));
      o.transform().SetLocalPosition(position_);
      piece = &o.AddComponent<GrassWalkable>();
      piece->ShowSquare();
    });
    piece_ = piece;
  }

  // Halving a root's r = 3.2 gives 1.6, 0.8, 0.4 and 0.2. The test is strict, so the 0.4 block
  // still splits, and a leaf's four cells of 0.1 fill its 0.4 side.
  if (r < 0.4f) {
    leaf_ = true;
    storage_.reserve(16);
    vertexCount_ = indexCount_ = 0;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        // The offset inside the block first, then the block position: these single-precision
        // sums give the noise columns the field is authored against.
        const float ox = -r + (float(i) + 0.5f) * kCell;
        const float oz = -r + (float(j) + 0.5f) * kCell;
        storage_.emplace_back(glm::vec3(position_.x + ox, position_.y, position_.z + oz), glm::ivec2(i, j));
        GrassUnit& u = storage_.back();
        vertexCount_ += u.VertexCount();
        indexCount_ += u.IndexCount();
      }
    }
    // The list points into storage_, so the vector must not grow or be reordered after this. Cut
    // tufts leave the list but stay in storage_.
    for (size_t k = 0; k + 1 < storage_.size(); ++k) storage_[k].next = &storage_[k + 1];
    units_ = storage_.empty() ? nullptr : &storage_[0];
    return;
  }

  vertexCount_ = indexCount_ = 0;
  const float h = r * 0.5f;
  for (int k = 0; k < 4; ++k) {
    const glm::vec3& c = childPositions[size_t(k)];
    const float cx = position_.x + h * c.x;
    // Tests the child's whole square, not its centre. With h = 0.2, a child at cx = 2.2 spans 2.0
    // to 2.4 and is kept; with h = 0.4, one at cx = 2.8 starts at 2.4 and is skipped with its
    // whole subtree.
    if (cx + h <= kStripMinX || cx - h >= kStripMaxX) continue;
    auto child = std::make_unique<GrassBlock>();
    child->Init(glm::vec3(cx, position_.y + h * c.y, position_.z + h * c.z), walkable, h);
    vertexCount_ += child->vertexCount_;
    indexCount_ += child->indexCount_;
    children_[size_t(k)] = std::move(child);
  }
}

void GrassBlock::AddGrass(GrassRenderer& renderer) {
  if (leaf_) {
    renderer.AddGrass(units_);
    return;
  }
  for (auto& child : children_)
    if (child && !child->finished_) child->AddGrass(renderer);
}

engine::NavBounds GrassBlock::Bounds() const {
  const glm::vec3 half(squareSize_ * 0.5f, 0.0f, squareSize_ * 0.5f);
  return {position_ - half, position_ + half};
}

GrassUnit* GrassBlock::UnitAt(glm::ivec2 cell) {
  // Tufts are stored column by column: cell (i, j) at 4 i + j.
  if (!leaf_ || cell.x < 0 || cell.x > 3 || cell.y < 0 || cell.y > 3) return nullptr;
  const size_t at = size_t(cell.x * 4 + cell.y);
  return at < storage_.size() ? &storage_[at] : nullptr;
}

int GrassBlock::StandingCount() const {
  int n = 0;
  for (const GrassUnit* u = units_; u; u = u->next) ++n;
  return n;
}

bool GrassBlock::WalkableOn() const { return pieceOn_; }

void GrassBlock::MarkChanged() {
  if (changed_) changed_->Encapsulate(Bounds());
}

void GrassBlock::SetPieceOn(bool on) {
  if (pieceOn_ != on) MarkChanged();
  pieceOn_ = on;
  if (walkable_ && walkable_->activeSelf() != on) walkable_->SetActive(on);
}

bool GrassBlock::Carve(const glm::vec3& p, const RectDomain* domain, float r) {
  return CarveImpl(p, domain, r, kCircle, nullptr);
}

bool GrassBlock::Carve(const RectDomain& domain) { return CarveImpl(glm::vec3(0.0f), &domain, 0.0f, kDomain, nullptr); }

bool GrassBlock::CarveBase(const BaseCarve& shape) {
  const std::function<bool(const glm::vec3&)> contains = [&shape](const glm::vec3& p) { return shape.Contains(p); };
  return CarveImpl(glm::vec3(0.0f), nullptr, 0.0f, kEvery, &contains);
}

bool GrassBlock::CarveWhere(const std::function<bool(const glm::vec3&)>& contains) {
  return CarveImpl(glm::vec3(0.0f), nullptr, 0.0f, kEvery, &contains);
}

bool GrassBlock::CarveImpl(const glm::vec3& p, const RectDomain* domain, float r, int mode,
                           const std::function<bool(const glm::vec3&)>* contains) {
  // Visit test.
  if (mode == kCircle) {
    // A circle of 0.4 reaches a leaf whose centre is nearer than about 0.683. When a domain is
    // given as well, the block is entered if either shape reaches it.
    const bool near = glm::distance(p, position_) < radius_ + r;
    if (!near && !(domain && domain->Intersect(position_.x, position_.z, radius_))) return false;
  } else if (mode == kDomain) {
    if (!domain->Intersect(position_.x, position_.z, radius_)) return false;
  }

  if (!leaf_) {
    // Summed afresh over the children, including those the shape misses, which return false and
    // keep their old counts. Finished children can be skipped because theirs are zero.
    vertexCount_ = indexCount_ = 0;
    // Children that still have grass. Empty slots are subtracted too, so a block on the strip's
    // edge can finish with fewer than four children.
    int nRemain = 4;
    bool broken = false;
    for (auto& child : children_) {
      if (!child || child->finished_) {
        --nRemain;
        continue;
      }
      const bool cut = child->CarveImpl(p, domain, r, mode, contains);
      vertexCount_ += child->vertexCount_;
      indexCount_ += child->indexCount_;
      broken = cut || broken;
      // A child finished by this very cut counts as gone too, so a block whose children are all
      // cleared at once is finished at that cut (not only when a later cut passes by).
      if (child->finished_) --nRemain;
    }
    return OnBlocksCarved(broken, nRemain);
  }

  int removed = 0;
  if (mode == kCircle) {
    removed += RemoveWhere([&](const GrassUnit& u) { return glm::distance(p, u.position) <= r; });
    // This pass runs over the list already shortened by the circle, so a tuft inside both shapes
    // is counted once.
    if (domain) removed += RemoveWhere([&](const GrassUnit& u) { return domain->Contains(u.position.x, u.position.z); });
  } else if (mode == kDomain) {
    removed += RemoveWhere([&](const GrassUnit& u) { return domain->Contains(u.position.x, u.position.z); });
  } else {
    removed += RemoveWhere([&](const GrassUnit& u) { return (*contains)(u.position); });
  }
  if (removed == 0) return false;
  OnUnitsCarved();
  return true;
}

template <class Pred>
int GrassBlock::RemoveWhere(const Pred& remove) {
  int n = 0;
  GrassUnit* prev = nullptr;
  GrassUnit* u = units_;
  while (u) {
    // Saved first, because RemoveUnit clears unit->next. prev stays put after a removal, so it is
    // still the last standing tuft when several neighbours go in a row.
    GrassUnit* next = u->next;
    if (remove(*u)) {
      RemoveUnit(prev, u);
      ++n;
    } else {
      prev = u;
    }
    u = next;
  }
  return n;
}

void GrassBlock::RemoveUnit(GrassUnit* prev, GrassUnit* unit) {
  if (prev) prev->next = unit->next;
  else units_ = unit->next;
  unit->next = nullptr;
  unit->standing = false;
  if (nRemovedUnits_ < int(removedUnits_.size())) removedUnits_[size_t(nRemovedUnits_++)] = unit->intPos;
  if (FxController* fx = FxController::Instance()) fx->ShowGrassFx(unit->position);
}

// Brings a leaf's piece, flags and counts up to date after at least one tuft was removed. The mesh
// is made from all cells cut so far, not just the new ones.
void GrassBlock::OnUnitsCarved() {
  MarkChanged();  // the piece is reshaped, if it was on already
  SetPieceOn(true);
  rendererOutdated_ = true;
  broken_ = true;
  vertexCount_ = indexCount_ = 0;
  if (!units_) {
    finished_ = true;
    if (walkable_) {
      // An earlier partial cut may have set the scale to 1, so the square's own scale is set
      // again. Later cuts skip this finished leaf.
      walkable_->transform().SetLocalScale(glm::vec3(squareSize_));
      if (piece_) piece_->ShowSquare();
    }
    return;
  }
  // getMesh is given the real cell size of 0.1, so the piece must not be scaled by the leaf's 0.4
  // side on top of that.
  if (walkable_) walkable_->transform().SetLocalScale(glm::vec3(1.0f));
  GeometryPlugin& plugin = GeometryPlugin::Current();
  static_assert(sizeof(glm::ivec2) == 2 * sizeof(int32_t));
  plugin.makeMesh(reinterpret_cast<const int32_t*>(removedUnits_.data()), nRemovedUnits_);
  const int32_t nv = plugin.getVertexCount();
  const int32_t ni = plugin.getIndexCount();
  // Working arrays for one leaf at a time, reused across cuts (main thread only).
  static thread_local std::vector<float> vertices;
  static thread_local std::vector<int32_t> indices;
  vertices.resize(size_t(nv > 0 ? nv : 0) * 3);
  indices.resize(size_t(ni > 0 ? ni : 0));
  if (nv > 0 && ni > 0) plugin.getMesh(vertices.data(), indices.data(), kCell);
  if (piece_) piece_->ShowCells(vertices.data(), nv, indices.data(), ni);
  for (const GrassUnit* u = units_; u; u = u->next) {
    vertexCount_ += u->VertexCount();
    indexCount_ += u->IndexCount();
  }
}

// Settles an inner block after its children. Finishing swaps the child pieces for one large piece,
// so the same ground is not offered twice to the navigation build.
bool GrassBlock::OnBlocksCarved(bool broken, int nRemain) {
  if (nRemain <= 0) {
    finished_ = true;
    for (auto& child : children_)
      if (child) child->SetPieceOn(false);
    SetPieceOn(true);
  }
  if (!broken) return false;
  rendererOutdated_ = true;
  if (broken_) return true;
  broken_ = true;
  if (!finished_) SetPieceOn(false);
  return true;
}

void GrassBlock::CollectWalkable(const engine::NavBounds& bounds, engine::Transform& holder) {
  if (!Bounds().OverlapsXZ(bounds)) return;
  // A block whose piece is on has no piece on below it, so the walk can stop here.
  if (pieceOn_) {
    if (walkable_) walkable_->transform().SetParent(&holder, false);
    return;
  }
  for (auto& child : children_)
    if (child) child->CollectWalkable(bounds, holder);
}


void GrassBlock::AppendWalkable(const engine::NavBounds& bounds, const engine::Transform& home,
                                const glm::mat4& holderToWorld, std::vector<engine::NavBuildSource>& out) const {
  if (!broken_ && !pieceOn_) return;  // nothing cut below: no piece is on
  const float half = squareSize_ * 0.5f;
  if (position_.x - half > bounds.max.x || position_.x + half < bounds.min.x || position_.z - half > bounds.max.z ||
      position_.z + half < bounds.min.z)
    return;  // Bounds().OverlapsXZ(bounds), without making the box
  if (pieceOn_) {
    if (!walkable_ || !piece_ || !walkable_->activeSelf() || !piece_->enabled()) return;
    const engine::Transform& t = walkable_->transform();
    if (t.parent() != &home) return;  // moved under a holder: collected there
    glm::mat4 local(1.0f);
    // Without rotation, translation times scale is just the scale on the diagonal and the position
    // in the last column, which spares three matrix products' worth of work for the usual piece.
    if (t.localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {  // as the pieces are made
      local[0][0] = t.localScale().x;
      local[1][1] = t.localScale().y;
      local[2][2] = t.localScale().z;
      local[3] = glm::vec4(t.localPosition(), 1.0f);
    } else {
      local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
              glm::scale(glm::mat4(1.0f), t.localScale());
    }
    piece_->AppendSource(holderToWorld == glm::mat4(1.0f) ? local : holderToWorld * local, out);
    return;
  }
  for (const auto& child : children_)
    if (child) child->AppendWalkable(bounds, home, holderToWorld, out);
}

}  // namespace Tavik
