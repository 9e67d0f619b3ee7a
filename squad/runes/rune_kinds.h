#pragma once
// The rune kinds. Each is a Rune whose Active applies its effect when it is picked up and whose
// Deactive runs once its Duration (scaled time) is over; the Baby argument of Deactive is not
// used by any kind. Effects on "the leader" go to BabyGroup::LeaderBaby() at that moment.
//
//   kind              Active                                            Deactive
//   AddBabyRune       two new units from the squad unit template        -
//                     (GameplayData), 0.2 left/right and 0.2 back of the
//                     leader, under the gameplay root, added to the squad
//   BombRune          the leader equips "BombWeapon"                     -
//   GunRune           the leader equips gunName                          -
//   CoinRune          nothing beyond the pickup                          -
//   FreezeRune        CurrentType = type; snow or paralysis effect; 0.5 s  the guards and gunmen in
//                     later (real time) every red man and gunman of the    Freeze back to the
//                     level freezes; Duration - 1.2 s later (scaled) the   state each left
//                     warning (DisAppearFx)
//   GiantRune         IsActive; the other units hidden at the leader;    IsActive off; the leader
//                     the leader becomes a giant (Baby::ActiveGiant)     back to normal; the hidden
//                                                                        units shown around it
//   InvisibleRune     IsActive; every unit SetInvisible                  IsActive off; SetVisible
//   SpeedupRune       Type, BonusSpeed; every unit's bonus and footwear; Reset; every unit stops
//                     Duration - fadeDuration x fadeLoop later the shoes  the bonus
//                     blink
//   GrassMachineRune  the leader mounts the mower; the others hidden      the mower blinks, the
//                                                                        leader dismounts, the
//                                                                        others reappear
//
// Run-wide statics: GiantRune::IsActive, InvisibleRune::IsActive, SpeedupRune::Type and
// SpeedupRune::BonusSpeed are cleared when a level loads (ClearRuneFlags, squad/runes/rune_flags.h)
// and for a new game; FreezeRune::CurrentType only chooses the guards' frozen look and keeps its
// value across levels (a new game starts at Snow).
//
// Content: "<Kind>" components with the Rune fields and their own (below).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/handle.h"
#include "platform/core/process_reset.h"
#include "squad/runes/rune.h"
#include "squad/runes/speedup_rune.h"

class FadeLoop;

namespace engine {
class Animator;
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace Tavik {

class AddBabyRune : public Rune {
 public:
  void Active(Baby* baby) override;
  void Deactive(Baby*) override {}
};

class BombRune : public Rune {
 public:
  static constexpr const char* kWeapon = "BombWeapon";
  void Active(Baby* baby) override;
  void Deactive(Baby*) override {}
};

class CoinRune : public Rune {
 public:
  void Active(Baby*) override {}
  void Deactive(Baby*) override {}
};

class GunRune : public Rune {
 public:
  std::string gunName;
  template <class V>
  void Describe(V& v) {
    DescribeRune(v);
    v("gunName", gunName);
  }
  void Active(Baby* baby) override;
  void Deactive(Baby*) override {}
};

class FreezeRune : public Rune {
 public:
  enum class Type : std::int32_t { Snow = 0, Electric = 1 };
  using FreezeType = Type;
  static constexpr float kFreezeDelay = 0.5f;    // real time from the pickup to the freeze
  static constexpr float kWarningLead = 1.2f;    // the warning comes this long before the end
  static inline Type CurrentType = Type::Snow;

  Type type = Type::Snow;
  template <class V>
  void Describe(V& v) {
    DescribeRune(v);
    v("freezeType", type);
  }
  void Active(Baby* baby) override;
  void Deactive(Baby* baby) override;
  // The warning: the frozen red men's freeze marks pulse; the frozen gunmen thaw and pulse.
  void DisAppearFx() override;

 private:
  void FreezeAll();
  static inline const engine::ProcessReset resetType_{[] { CurrentType = Type::Snow; }};
};

class GiantRune : public Rune {
 public:
  static constexpr float GIANT_SCALE = 1.8f;
  static constexpr float RUN_SPEED = 1.5f;
  static constexpr float SWIM_SPEED = 1.3f;
  static inline bool IsActive = false;
  void Active(Baby* baby) override;
  void Deactive(Baby* baby) override;
};

class InvisibleRune : public Rune {
 public:
  static constexpr float RUN_SPEED = 1.3f;
  static constexpr float SWIM_SPEED = 1.3f;
  static inline bool IsActive = false;
  void Active(Baby* baby) override;
  void Deactive(Baby* baby) override;
};

class GrassMachineRune : public Rune {
 public:
  static constexpr float ACTIVE_DURATION = 0.5f;
  static constexpr float kMowerDepth = 1.13f;     // the mower model's origin below the driver's
  static constexpr float kDriverHeight = 0.67f;   // the driver's model above its origin
  static constexpr float kMowerScale = 0.6f;

  engine::ObjectHandle model;
  engine::ObjectHandle smokeFx;
  engine::ComponentHandle<::FadeLoop> fadeLoop;
  engine::ComponentHandle<engine::Collider> carCollider;
  engine::ComponentHandle<engine::Animator> carAnimator;
  glm::vec3 babyModelLocalPos{0.0f};
  float agentRadius = 0.0f;
  template <class V>
  void Describe(V& v) {
    DescribeRune(v);
    v("model", model);
    v("smokeFx", smokeFx);
    v("fadeLoop", fadeLoop);
    v("carCollider", carCollider);
    v("carAnimator", carAnimator);
  }
  void Active(Baby* baby) override;
  void Deactive(Baby* baby) override;

 protected:
  void OnCreate() override;

 private:
  engine::ComponentHandle<Baby> driver_;
};

constexpr std::array<const char*, 2> EnumNames(FreezeRune::Type) { return {"Snow", "Electric"}; }

// Puts a new squad unit made from the squad unit template (GameplayData) at `position` under the
// gameplay root, warps its agent there and adds it to the squad (counted as a rescued unit).
// Null (logged) without the template or the squad group.
Baby* SpawnSquadUnit(const glm::vec3& position);

}  // namespace Tavik
