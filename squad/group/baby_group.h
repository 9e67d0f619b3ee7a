#pragma once
// BabyGroup: the squad as a whole, one per gameplay scene (Instance(), set when created).
//
//   Init()          Babies = the level's blue units in order; the first is the leader; its
//                   position is the start position; every unit is hidden until AppearEffect.
//                   A level without a blue unit logs an error and ends the attempt as lost.
//   StartGame()     camera intro on a boss field / bonus level, then the camera follows the
//                   leader and "Home" opens; the leader gets avoidance priority 1; one Crave.
//   AppearEffect()  (Gameplay::OnShowUIDetail) Initialized; every unit shown with the appear fx.
//   OnStart()       the idle joystick hint, once the attempt has started (the engine's call
//                   before the first frame, which shares the name, shows nothing).
//   each frame      (not finished, Initialized, a leader neither Dead nor Win, Gameplay started)
//                   1 poll Joystick::DoFrame; 2 press: hint off, with the stick at rest
//                   OnRunnningStart (once) and the eligible units Idle, followers stop; 3 release:
//                   hint on, IsRunning off, eligible units stop and go Dummy (Idle under the
//                   invisibility / giant rune or Config::RemoveDummy); 4 IsRunning = |Direction|^2
//                   >= RunDectectDistance, stop when not running or Teleporting; 5 the leader
//                   (unless Finish/Attack/Win/Jump) heads 0.1 along the stick, faces it and gets
//                   the velocity d x speed x |stick|; 6 each follower behind the leader (relative
//                   to the stick) heads for the leader, one level or ahead keeps its destination;
//                   7 active units not Attack/Finish/Win/Jump go Running; 8 Crave.
//   Direction()     (stick.x, 0, stick.y), zero while |stick| < joystickStay.
//   Crave()         Field::Carve 0.1 ahead of every unit (height 0); one cutting sound per unit
//                   that cut; one UpdateNavRegion over all units' bounds when anything was cut.
//   succession      when the leader dies: the mini imposter takes over when it is the last unit
//                   (miniImposterActived), else a random unit that is not the mini imposter.
//   TriggerWin()    once: OnTriggerWin, joystick hidden, Gameplay::HideReplay, finished, every
//                   unit neither Finish nor Dead (nor the mini imposter) -> Finish.
//   GameEnd()       once: finished, leader marker off, joystick hidden and released.
//   Revive(n)       (n below 1 counts as 1) finished cleared; the "BabyGroup" resource placed at
//                   the start position under the level; up to n of its units join, invisible for
//                   1 s of real time, then grow back in 0.1 s; the first unit leads; the template's
//                   other units are switched off (out of sight, out of the squad). A template
//                   without a unit logs an error and leaves the squad as it was.
// Units that join while the invisibility rune is in force turn invisible; the door card goes to
// the leader (none when it carries one already, "card") and with the lead to the next leader.
// Main thread only.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/process_reset.h"

class Joystick;

namespace Tavik {

class Baby;

class BabyGroup : public engine::Component {
 public:
  static constexpr float RunDectectDistance = 0.001f;
  static inline engine::Event<> OnTriggerWin;
  static inline engine::Event<> OnRunnningStart;
  static inline const engine::ProcessReset resetEvents_{[] {
    OnTriggerWin.Clear();
    OnRunnningStart.Clear();
  }};

  static BabyGroup* Instance() { return instance_; }

  // ---- Content fields ------------------------------------------------------------------------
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
  // Called by Gameplay::LevelStart: shows the idle joystick hint. The engine also calls it
  // before the group's first frame; the hint shows only once the attempt has started.
  void OnStart() override;
  void TriggerWin();
  void GameEnd();
  void Revive(int numberBabyRespawn);
  void Crave();
  void AddBaby(Baby* baby);
  void SetLeader(Baby* baby);
  void ActiveMiniImposter();
  void TakeOpenDoorCard(engine::GameObject* card);

  // ---- Hooks for tests and tools --------------------------------------------------------------
  static inline std::function<void(Baby&)> activeImposterHook;
  // For tests and tools: answers "has the level started" in place of Gameplay::Started.
  static inline std::function<bool()> levelStartedHook;
  static inline const engine::ProcessReset resetHooks_{[] {
    activeImposterHook = nullptr;
    levelStartedHook = nullptr;
  }};
  // For tests and tools: replaces the squad's list (first = leader).
  void SetBabies(const std::vector<Baby*>& babies);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnBabyDead(Baby& baby);
  void FollowLeader();
  void OnBabyFinish(Baby& baby);
  void ShowJoystickHint(bool show);
  bool LevelStarted() const;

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
