#pragma once
// Pieces that fly apart.
//
// Shatter: the pieces of a broken prop. Before the first frame of its object (that is, once the
// prop shatters and shows it): every rigid body under the object gets an impulse of world down x 2
// plus the direction from the object's centre to the piece x a random force in [minForce,
// maxForce]; after a random delay in [fallMinDuration, fallMaxDuration] (scaled) the piece's
// collider goes off and it falls through the ground; `soundName` plays (none when empty).
// FragmentExplosion: a bomb's pieces; the same, but each piece first ignores ignoreCollider (when
// set), the impulse has no downward part, and no sound plays.
// A piece that fell through the ground is switched off once it is kSinkDepth below it.
// Content ("Shatter" fields): minForce, maxForce, fallMinDuration, fallMaxDuration, soundName;
// ("FragmentExplosion" fields): minForce, maxForce, ignoreCollider, fallMinDuration,
// fallMaxDuration.
//
// ShatterFixColor: before its first frame, when its object carries an Obstacle, copies that
// prop's colours to every Obstacle under it (inactive ones and its own included) and refreshes
// them, so the pieces take the colours of the intact prop.
// Main thread only.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

// What both kinds of pieces share.
class PieceBurst : public engine::Component {
 public:
  static constexpr float kSinkDepth = -3.0f;

  std::vector<engine::ComponentHandle<engine::Rigidbody>> ribs;
  float minForce = 2.0f;
  float maxForce = 3.0f;
  float force = 0.0f;
  float fallMinDuration = 3.0f;
  float fallMaxDuration = 5.0f;

  bool Burst() const { return burst_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  // The impulse of one piece for its outward direction and drawn force.
  virtual glm::vec3 Impulse(const glm::vec3& direction, float drawn) const = 0;
  // Before its impulse (FragmentExplosion: the collider to ignore).
  virtual void Prepare(engine::Rigidbody& piece) {}
  virtual void AfterBurst() {}

 private:
  std::vector<engine::ComponentHandle<engine::Collider>> falling_;
  bool burst_ = false;
};

class Shatter : public PieceBurst {
 public:
  std::string soundName = "shatter";

  template <class V>
  void Describe(V& v) {
    v("minForce", minForce);
    v("maxForce", maxForce);
    v("fallMinDuration", fallMinDuration);
    v("fallMaxDuration", fallMaxDuration);
    v("soundName", soundName);
  }

 protected:
  glm::vec3 Impulse(const glm::vec3& direction, float drawn) const override;
  void AfterBurst() override;
};

class FragmentExplosion : public PieceBurst {
 public:
  engine::ComponentHandle<engine::Collider> ignoreCollider;

  FragmentExplosion() {
    minForce = 5.0f;
    maxForce = 10.0f;
  }

  template <class V>
  void Describe(V& v) {
    v("minForce", minForce);
    v("maxForce", maxForce);
    v("ignoreCollider", ignoreCollider);
    v("fallMinDuration", fallMinDuration);
    v("fallMaxDuration", fallMaxDuration);
  }

 protected:
  glm::vec3 Impulse(const glm::vec3& direction, float drawn) const override;
  void Prepare(engine::Rigidbody& piece) override;
};

namespace Tavik {

class ShatterFixColor : public engine::Component {
 protected:
  void OnStart() override;
};

}  // namespace Tavik
