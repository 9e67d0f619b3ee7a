#pragma once
// Vents: two openings that take the whole squad underground from one to the other.
//
// Each frame each opening sets its animator's bool "Open": true while one of the colliders of
// LayerMask overlapping the sphere of OpenRadius about (x, 0, z) of the opening (10 reused slots;
// later ones are not seen) carries a squad unit that is not dead, not a caged white unit and
// higher than -0.5.
//
// A collider entering an opening (the TriggerComponent relay on each opening, wired when the
// vents are created) starts the travel to the other opening when it carries the squad's leader,
// the squad is not travelling already (BabyGroup.Teleporting) and the leader faces the opening
// (at most 90 degrees between its horizontal facing and the horizontal way to the opening).
// The travel (start S, end E; waits in scaled time; n = the units at that moment):
//   1. Teleporting set; outlines behind walls hidden.
//   2. For each unit in squad order: Running at once, its height noted, agent off, a jump to
//      (S.x, -1, S.z) (height 1, 1 s); 0.2 s before the next.
//   3. 1 + (n - 1) x 0.2 s.
//   4. Every unit placed at (E.x, -0.48, E.z); 0.5 s.
//   5. For each unit: placed there again and jumping to (E.x, its height, E.z) (height 0.7, 1 s),
//      Idle at once when it lands; 0.2 s before the next.
//   6. 0.8 s.
//   7. Every unit: agent on, Teleport to where it stands; outlines shown; Teleporting cleared;
//      "End Teleporting" logged.
// With 3 units the waits are 0.2, 0.2, 0.2, 1.4, 0.5, 0.2, 0.2, 0.2 and 0.8 s (0.6 n + 2.1 s in
// all). The travel works on the units of step 2 and skips any that die or go meanwhile; if the
// vents go in the middle of it, the squad steers again.
// Content ("Vents" fields): OpenRadius, pointA, pointB, aniA, aniB, LayerMask.
// Main thread only.
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/sequence/sequence.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class Vents : public engine::Component {
 public:
  static constexpr int kSlots = 10;

  float OpenRadius = 1.5f;
  engine::ObjectHandle pointA;
  engine::ObjectHandle pointB;
  engine::ComponentHandle<engine::Animator> aniA;
  engine::ComponentHandle<engine::Animator> aniB;
  std::uint32_t LayerMask = 0;
  std::array<engine::Collider*, kSlots> babyColliders{};

  template <class V>
  void Describe(V& v) {
    v("OpenRadius", OpenRadius);
    v("pointA", pointA);
    v("pointB", pointB);
    v("aniA", aniA);
    v("aniB", aniB);
    v("LayerMask", LayerMask);
  }

  void OnTriggerPointA(engine::Collider& other);
  void OnTriggerPointB(engine::Collider& other);
  // Whether the opening's "Open" is set this frame.
  bool OpeningOpen(const engine::ObjectHandle& point) const;
  bool Travelling() const { return travelling_; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void TryTravel(engine::Collider& other, const engine::ObjectHandle& from, const engine::ObjectHandle& to);
  bool AnyUnitNear(const engine::ObjectHandle& point);
  engine::Coroutine IE_Travel(glm::vec3 start, glm::vec3 end);
  bool travelling_ = false;
};
