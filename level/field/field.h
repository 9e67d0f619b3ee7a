#pragma once
// Field: the level's ground, on the level template's root beside Level.
//
// Set-up, when the template copy is created (before Level counts; kCreateOrder is lower):
//   1. level = the Level on the same object; the no-grass flag = level.noGrass().
//   2. The finish line: length <= 0 counts as 1. Unless `finish` is set, the template
//      "Finishes/" + level.ShipName() is copied under the field; Ship = its first Ship. Unless
//      `side` is set, a copy of the ground strip (AssetManager's Side) is made; GroundCollider =
//      its first box collider; the strip is kept out of the navigation build (a NavMeshModifier
//      that ignores it, added when it carries none): nothing walks on it. The finish sits at
//      local (0, 0.01, L*6.4 - 2). The first Boss
//      under the field decides IsBoss (its isBoss) and BossPosition; the finish object is active
//      exactly when IsBoss is false. sideLength = L*6.4 + 3.5: the strip gets local scale
//      (1, 1, sideLength) and local z sideLength*0.5 - 3.2. Then UpdateGroundScale().
//   3. Unless no grass: the grass is baked (GrassField) with grassSkin.
//   4. The skill-store entrance (if any) stays hidden.
//   5. Level-placed cuts (StartCarve).
//   6. No grass and the level controller carries a GroundWalkableSizeController: both side
//      strips hidden.
//   7. Full navigation build of Gameplay's surface, with the walkable pieces of the level-placed
//      cuts (step 5) gathered for it, so they are walkable from the start; tileSize = voxel size
//      * tile size.
//   8. navModifiers = every NavMeshModifier under the surface (inactive included).
//      In a simulated run (the SDK stand-ins inline: headless runs, tests) the rebuilds asked in
//      a frame land in the next frame, before its crowd update (waiting for them there if need
//      be: a fixed one-frame lag), so what a run does does not depend on how fast the worker
//      threads are, while the workers overlap the rest of the frame.
//   9. Every NavElement under the surface moves under Gameplay's optimizingNav (world pose kept).
//  10. latches = every Latch under the field (inactive ones too; DoFrame skips those), ticked
//      by DoFrame after the grass redraw, in that order; 11. one grass redraw.
//
// Validation: a missing finish template, a finish template without a Ship or Finish, a missing
// ground strip (or one without a box collider), a missing grass skin on a grass level, or a
// level controller without a GroundWalkableSizeController is a content error: it is logged with
// the level's name and set-up goes on without that piece (SetupError() says what was wrong);
// nothing is dereferenced that is not there.
//
// Grass and navigation are forwarded to the GrassField the field owns (Carve, UpdateNavRegion,
// UpdateNavMesh, DoFrame, ...).
//
// Content ("Field" component fields): scale, length, grassSkin (resource id of a GrassSkin data
// asset), finish, side (object paths; normally unset).
// Threads: main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "level/field/grass_field.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/nav/nav_types.h"

namespace engine {
class BoxCollider;
class NavMeshModifier;
class Transform;
}  // namespace engine

class Ship;
class Finish;
class Latch;

namespace Tavik {

class Level;
class Boss;
class GrassSkin;
class RectDomain;

class Field : public engine::Component {
 public:
  static constexpr int kCreateOrder = -50;  // before Level (and anything else on the root)

  static constexpr float SPACING = 0.1f;
  static constexpr float SPACING_HALF = 0.05f;
  static constexpr float SPACING_QUARTER = 0.025f;
  static constexpr int COUNT_X = 64;
  static constexpr float BLOCK_WIDTH = 6.4f;
  static constexpr float WIDTH = 4.5f;
  static constexpr float MIN_X = -2.25f;
  static constexpr float MAX_X = 2.25f;

  Field();
  ~Field() override;

  // ---- Content fields -------------------------------------------------------------------------
  float scale = 1.0f;
  int length = 3;
  engine::ResourceRef grassSkin;
  engine::ObjectHandle finish;
  engine::ObjectHandle side;

  template <class V>
  void Describe(V& v) {
    v("scale", scale);
    v("length", length);
    v("grassSkin", grassSkin);
    v("finish", finish);
    v("side", side);
  }

  // ---- Statics (the current level) ------------------------------------------------------------
  static std::vector<engine::NavMeshModifier*>& navModifiers();
  static float tileSize();
  static bool noGrass();

  // ---- Views ----------------------------------------------------------------------------------
  ::Ship* Ship() const;
  bool IsBoss() const { return isBoss_; }
  Tavik::Boss* Boss() const;
  ::Finish* Finish() const;
  engine::BoxCollider* GroundCollider() const;
  const glm::vec3& BossPosition() const { return bossPosition_; }
  Tavik::GrassSkin* GrassSkin() const { return skin_.get(); }
  float SideLength() const { return sideLength_; }
  engine::Transform* FinishTransform() const;
  engine::Transform* SideTransform() const;
  GrassField& Grass() { return grass_; }
  // The latches under the field that still exist, in the order they were gathered.
  std::vector<::Latch*> Latches() const;
  // Empty after a clean set-up; else the content errors met (one per line).
  const std::string& SetupError() const { return setupError_; }

  // ---- Ground ---------------------------------------------------------------------------------
  void SetGroundColor(const glm::vec4& color);
  void UpdateGroundScale();

  // ---- Grass and navigation (forwarded to the GrassField) -------------------------------------
  void BakeGrass();
  void StartCarve();
  void UpdateGrassDisplay();
  void Carve(const glm::vec3& position, float radius);
  bool Carve(const glm::vec3& position, const RectDomain* domain);
  // The strip p0-p1 of half-width `radius` (latches); no navigation update.
  bool Carve(const glm::vec3& p0, const glm::vec3& p1, float radius);
  static void UpdateNavRegion(glm::vec2 min, glm::vec2 max);
  static void UpdateNavMesh();
  void CollectWalkable(const engine::NavBounds& bounds);
  void CleanUpWalkable();
  void DoFrame();

  // The set-up (run from OnCreate; public for tests).
  void Setup();
  void SetupFinishLine();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ReportError(const std::string& what);

  GrassField grass_;
  std::shared_ptr<Tavik::GrassSkin> skin_;
  engine::ComponentHandle<::Ship> ship_;
  engine::ComponentHandle<::Finish> finishComponent_;
  engine::ComponentHandle<Tavik::Boss> boss_;
  engine::ComponentHandle<engine::BoxCollider> groundCollider_;
  engine::ComponentHandle<Tavik::Level> level_;
  std::vector<engine::ComponentHandle<::Latch>> latches_;
  glm::vec3 bossPosition_{0.0f};
  float sideLength_ = 0.0f;
  bool isBoss_ = false;
  bool setUp_ = false;
  engine::Subscription rebuildApply_;  // simulated runs: the last frame's rebuilds land early in this one
  std::string setupError_;
};

}  // namespace Tavik
