#pragma once
// BabyGroup: the squad as a whole, one per gameplay scene (Instance(), set when created).
//
// The least squad that level play and the unit call (the full group — leader succession,
// adding units, the mini imposter, door cards — is a later piece):
//   Init()          Babies = the level's blue units in order; the first is the leader; its
//                   position is the start position; every unit is hidden until AppearEffect.
//   StartGame()     camera intro on a boss field (toward Field::BossPosition) or a bonus level
//                   (toward Level::BonusGroupPosition, then every red man starts), then the
//                   camera follows the leader and "Home" opens; the leader gets avoidance
//                   priority 1; one grass cut (Crave).
//   AppearEffect()  (Gameplay::OnShowUIDetail) Initialized; every unit shown with the appear fx.
//   OnStart()       the idle joystick hint.
//   each frame      straight steering of the leader from the joystick and Running/Idle/Dummy of
//                   the units on touch and release (no follower steering yet); Crave while
//                   running.
//   TriggerWin()    once: OnTriggerWin, joystick hidden, Gameplay::HideReplay, finished, every
//                   unit neither Finish nor Dead (nor the mini imposter) -> Finish.
//   GameEnd()       once: finished, leader marker off, joystick hidden and released.
//   Revive(n)       finished cleared; the "BabyGroup" resource placed at the start position under
//                   the level; up to n of its units join; the first unit leads; camera follows.
//   Crave()         Field::Carve at each unit (+0.1 forward, height 0), then UpdateNavRegion over
//                   the units' bounds when anything was cut.
// Reads: Babies, LeaderBaby, ActionBabyCount (present units neither Finish nor Dead),
// BabiesAttacking (a new list), IsRunning, Teleporting, miniImposterActived, Joystick.
// Main thread only.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

class Joystick;

namespace Tavik {

class Baby;

class BabyGroup : public engine::Component {
 public:
  static constexpr float RunDectectDistance = 0.001f;
  static inline engine::Event<> OnTriggerWin;
  static inline engine::Event<> OnRunnningStart;

  static BabyGroup* Instance() { return instance_; }

  // ---- Editor fields -------------------------------------------------------------------------
  float joystickStay = 0.2f;
  engine::ComponentHandle<Baby> miniImposterBaby;
  engine::ObjectHandle dummyJoystick;

  template <class V>
  void Describe(V& v) {
    v("joystickStay", joystickStay);
    v("miniImposterBaby", miniImposterBaby);
    v("dummyJoystick", dummyJoystick);
  }

  // ---- Public state --------------------------------------------------------------------------
  bool Teleporting = false;
  bool RewardSpeedUp = false;
  float BonusSpeedRate = 0.0f;
  bool miniImposterActived = false;
  int HeroHealth = 3;

  ~BabyGroup() override;

  // ---- Reads ---------------------------------------------------------------------------------
  // The squad's units in order of joining (entries read null once a unit is destroyed).
  std::vector<Baby*> Babies() const;
  Baby* LeaderBaby() const { return leader_.get(); }
  bool Initialized() const { return initialized_; }
  bool IsRunning() const { return isRunning_; }
  bool Finished() const { return finished_; }
  bool Driving() const;
  glm::vec3 Direction() const;
  int ActionBabyCount() const;
  std::vector<Baby*> BabiesAttacking() const;
  Baby* MiniImposterBaby() const { return miniImposterBaby.get(); }
  ::Joystick* Joystick() const { return joystick_.get(); }
  const glm::vec3& BabyStartPosition() const { return babyStartPosition_; }

  // ---- Operations ----------------------------------------------------------------------------
  void Init();
  void StartGame();
  void AppearEffect();
  void OnStart();
  void TriggerWin();
  void GameEnd();
  void Revive(int numberBabyRespawn);
  void Crave();
  void AddBaby(Baby* baby);
  void SetLeader(Baby* baby);
  // Test and tool seam: replaces the squad's list (first = leader).
  void SetBabies(const std::vector<Baby*>& babies);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnBabyDead(Baby& baby);
  void OnBabyFinish(Baby& baby);
  void ShowJoystickHint(bool show);

  static inline BabyGroup* instance_ = nullptr;
  std::vector<engine::ComponentHandle<Baby>> babies_;
  engine::ComponentHandle<Baby> leader_;
  engine::ComponentHandle<::Joystick> joystick_;
  glm::vec3 babyStartPosition_{0.0f};
  bool finished_ = false;
  bool initialized_ = false;
  bool isRunning_ = false;
  bool runningStarted_ = false;
  engine::Subscription deadSub_;
  engine::Subscription finishSub_;
  engine::Subscription detailSub_;
};

}  // namespace Tavik
