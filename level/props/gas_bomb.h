#pragma once
// Gas bombs and blasts.
//
// GasBomb: a barrel that explodes once, when created hiding its pieces (fragmentExplosion) and
// its effect (explostionFx). It explodes on trigger entry of anything carrying TriggerGasBomb, and
// on collision with such a thing or with a rigid body moving with a squared speed of at least
// minSqrVelocityForExplosiionValue (4: a speed of 2); a body set it off logs "level_{0}_gas "
// (with its trailing blank; {0} Profile.Level) unless the body's parent carries a
// HitEnemyCollider (a piece of another blast). The explosion: pieces and effect moved under the
// level controller (world pose kept) and shown, the blast collider shown, the bomb hidden,
// "thungxang01" or "thungxang02" played (one chance in two). Hit by a trigger and a collision in
// the same step it still explodes once.
// Content ("GasBomb" fields): minSqrVelocityForExplosiionValue, explostionFx, damageCollider,
// fragmentExplosion.
//
// TriggerGasBomb: marker; anything carrying it sets gas bombs off.
//
// HitEnemyCollider: the blast. When first shown it moves under the level controller (world
// placement kept), takes `scale` = its world scale x and grows from nothing to it over timeScale,
// then hides itself. Each time it is shown it cuts the grass around it with radius scale x 1.5
// (logging "ClearGrass: " and the scale). Anything with an IDamage entering it that is not a squad
// unit takes (Normal, the unit vector from the blast's centre, damageAmount); when that hit ends
// the level's fight (Gameplay.IsLastEnemy) slow motion starts first, with a 0.3 s shake of the
// level camera (strength Gameplay.lastHitVibrate, vibrato 10, randomness 90, fading) at its end. A
// red man or gunman left at 0 health or less logs "level_{0}_gas_kill " (trailing blank).
// Content ("HitEnemyCollider" fields): damageAmount, timeScale.
//
// DamageBoom: the timing of another blast: when created it shows damageCollider, grows forceBoom
// (the pushing sphere) from nothing to forceRadius over forceDuration and hides it, and hides
// damageCollider 0.1 s (scaled) later. Content ("DamageBoom" fields): forceBoom, forceRadius,
// forceDuration, damageCollider.
// Main thread only.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

class HitEnemyCollider;

class GasBomb : public engine::Component {
 public:
  float minSqrVelocityForExplosiionValue = 4.0f;
  engine::ObjectHandle explostionFx;
  engine::ComponentHandle<HitEnemyCollider> damageCollider;
  engine::ObjectHandle fragmentExplosion;
  engine::ComponentHandle<engine::Rigidbody> rib;

  template <class V>
  void Describe(V& v) {
    v("minSqrVelocityForExplosiionValue", minSqrVelocityForExplosiionValue);
    v("explostionFx", explostionFx);
    v("damageCollider", damageCollider);
    v("fragmentExplosion", fragmentExplosion);
  }

  void Explode();
  bool Exploded() const { return exploded_; }

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool exploded_ = false;
};

class TriggerGasBomb : public engine::Component {};

class HitEnemyCollider : public engine::Component {
 public:
  int damageAmount = 1;
  float scale = 0.0f;
  float timeScale = 0.2f;

  template <class V>
  void Describe(V& v) {
    v("damageAmount", damageAmount);
    v("timeScale", timeScale);
  }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool grown_ = false;
};

namespace Tavik {

class DamageBoom : public engine::Component {
 public:
  engine::ObjectHandle forceBoom;
  float forceRadius = 8.0f;
  float forceDuration = 0.2f;
  engine::ObjectHandle damageCollider;

  template <class V>
  void Describe(V& v) {
    v("forceBoom", forceBoom);
    v("forceRadius", forceRadius);
    v("forceDuration", forceDuration);
    v("damageCollider", damageCollider);
  }

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
