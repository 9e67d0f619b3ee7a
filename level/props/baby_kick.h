#pragma once
// Kickable props: crates and barrels that shatter into pieces or slide away when the squad runs
// into them.
//
// BabyKick, when created: takes its rigid body; `shatter` = the first Shatter under the prop
// (inactive ones included, the pieces); usingShatter = applyShatter, else the game's switch
// Config.UsingShatter (on).
//   trigger entry   with usingShatter, a boss bullet (tag "BossBullet") or a bomb (a Boom or a
//                   DamageBoom) shatters a prop that has pieces, and so does a blast
//                   (HitEnemyCollider) or a non-kinematic body moving faster than 0.05; without
//                   usingShatter a boss bullet pushes it (from the bullet to the prop, or along the
//                   bullet's velocity when it has one)
//   collision entry with usingShatter and pieces: a bomb, a "ForceBomb", a squad unit or a
//                   guard's corpse ("RedmanDead") shatters it; otherwise a squad unit pushes it
//                   along the unit's facing
//   shatter         (once) the pieces moved under the level controller (world pose kept) and
//                   shown, which sends them flying; the prop hidden (kept, swapping beforeModel
//                   for afterModel, with shattedModel); its collider off
//   push            an impulse of the normalised direction x 6 x the attacker's ForceScale.Scale
//                   (1 without one) on the prop's body, at the attacker's position.
// So with the switch on a prop with pieces is never pushed by contacts, and one without pieces
// is pushed only by squad units.
// Content ("BabyKick" fields): shattedModel, beforeModel, afterModel, applyShatter.
//
// ForceScale: the push its carrier gives a kickable prop, as a multiplier (0.4 by default).
// Content ("ForceScale" fields): Scale.
// Main thread only.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

class Shatter;

class BabyKick : public engine::Component {
 public:
  static constexpr int forceValue = 6;
  static constexpr float kMovingSpeed = 0.05f;

  bool shattedModel = false;
  engine::ObjectHandle beforeModel;
  engine::ObjectHandle afterModel;
  bool applyShatter = false;
  engine::ComponentHandle<engine::Rigidbody> mRib;
  bool usingShatter = false;
  engine::ComponentHandle<::Shatter> shatter;

  template <class V>
  void Describe(V& v) {
    v("shattedModel", shattedModel);
    v("beforeModel", beforeModel);
    v("afterModel", afterModel);
    v("applyShatter", applyShatter);
  }

  bool HasPieces() const { return static_cast<bool>(shatter); }
  bool Shattered() const { return shattered_; }
  // Breaks the prop into its pieces (once; nothing without pieces).
  void DoShatter();
  // Pushes the prop away from `attacker` along `direction`.
  void Push(engine::GameObject& attacker, const glm::vec3& direction);

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool shattered_ = false;
};

namespace Tavik {

class ForceScale : public engine::Component {
 public:
  float Scale = 0.4f;

  template <class V>
  void Describe(V& v) {
    v("Scale", Scale);
  }
};

}  // namespace Tavik
