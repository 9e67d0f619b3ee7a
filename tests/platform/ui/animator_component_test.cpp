/*
 * Steps an Animator inside a World and checks what reaches the other components of its object.
 * Each test registers a listener's methods by name, builds a controller from JSON and attaches
 * both to an object. Stepping the world then moves the states along, and their timed events or
 * behaviours call the listener by method name. The listener records the calls in order, so its
 * vector is what the tests compare. Method names are registered through static calls, so each test
 * ends by clearing them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/core/message.h"
#include "platform/core/world.h"

namespace engine {
namespace {

class Listener : public Component {
 public:
  std::vector<std::string> got;
  void OnShot() { got.push_back("OnShot"); }
  // The argument comes from the event's "string" field, so the event in Run is recorded as
  // "Footstep L".
  void Footstep(std::string side) { got.push_back("Footstep " + side); }
};

TEST(AnimatorComponentTest, AdvancesInTheFrameAndSendsMessagesToItsObject) {
  Methods::For<Listener>("AnimListener").Add("OnShot", &Listener::OnShot).Add("Footstep", &Listener::Footstep);
  std::string err;
  auto c = AnimatorController::FromJsonText(R"({
    "parameters": [{"name": "Shoot", "type": "trigger"}],
    "states": [
      {"name": "Run", "length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Footstep", "string": "L"}]},
      {"name": "Shoot", "length": 0.2, "behaviours": [{"type": "SendMessage", "onEnter": "OnShot"}]}],
    "transitions": [{"from": "Run", "to": "Shoot", "conditions": [{"parameter": "Shoot"}]},
                    {"from": "Shoot", "to": "Run", "hasExitTime": true, "exitTime": 1}]})", &err);
  ASSERT_TRUE(c) << err;
  World world;  // 1/60 s per frame
  GameObject* unit = world.CreateObject("Unit");
  GameObject* model = world.CreateObject("Model", unit);
  auto& listener = unit->AddComponent<Listener>();
  auto& anim = unit->AddComponent<Animator>();
  anim.SetController(c);
  anim.SetPoseTarget(&model->transform());
  // 0.3 s lies inside the first 0.5 s pass of Run, so its one event has fired exactly once.
  for (int i = 0; i < 18; ++i) world.Step();  // 0.3 s
  EXPECT_EQ(listener.got, (std::vector<std::string>{"Footstep L"}));
  EXPECT_GT(model->transform().localPosition().y, 0.0f) << "the run bobs the model";
  anim.SetTrigger("Shoot");
  world.Step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Shoot"));
  EXPECT_EQ(listener.got.back(), "OnShot");
  // Shoot lasts 0.2 s and then returns to Run, so an animator that still ran would have left it
  // long before these 60 frames, one second, are over. The paused run below rests on the same
  // reasoning.
  anim.SetEnabled(false);
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Shoot")) << "a disabled animator holds still";
  anim.SetEnabled(true);
  world.time().SetTimeScale(0);  // paused game
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Shoot")) << "animators run on scaled time";
  Methods::ClearForTests();
}

// A game behaviour that tells the object when its state is entered and left.
class NoticeBehaviour : public StateMachineBehaviour {
 public:
  void OnStateEnter(AnimatorStateMachine& m, const AnimatorStateInfo&) override {
    // The host may be null, so it is tested before the notice is sent.
    if (m.host()) m.host()->OnAnimatorStateMessage("Attacking", true);
  }
  void OnStateExit(AnimatorStateMachine& m, const AnimatorStateInfo&) override {
    if (m.host()) m.host()->OnAnimatorStateMessage("Attacking", false);
  }
};

class StateListener : public Component {
 public:
  std::vector<bool> got;
  void Attacking(bool entered) { got.push_back(entered); }
};

TEST(AnimatorComponentTest, StateNoticesReachTheObjectWithTheirFlag) {
  Methods::For<StateListener>("StateListener").Add("Attacking", &StateListener::Attacking);
  // Has to come before the controller is parsed, because the JSON names this behaviour type and
  // the factory builds it.
  StateBehaviourRegistry::Register("TestNotice", [](const nlohmann::json&, std::string*) {
    return std::make_unique<NoticeBehaviour>();
  });
  std::string err;
  auto c = AnimatorController::FromJsonText(R"({
    "parameters": [{"name": "Attack", "type": "trigger"}],
    "states": [{"name": "Idle", "length": 1, "loop": true},
               {"name": "Attack", "length": 0.2, "behaviours": [{"type": "TestNotice"}]}],
    "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
                    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})", &err);
  ASSERT_TRUE(c) << err;
  World world;
  GameObject* guard = world.CreateObject("Guard");
  auto& listener = guard->AddComponent<StateListener>();
  auto& anim = guard->AddComponent<Animator>();
  anim.SetController(c);
  // The first frame settles in Idle, which has no behaviour and so sends nothing. The trigger then
  // takes effect in the next frame.
  world.Step();
  anim.SetTrigger("Attack");
  world.Step();
  EXPECT_EQ(listener.got, (std::vector<bool>{true})) << "entering the state sends true";
  // 20 frames are about 0.33 s, more than the 0.2 s of Attack, so the state is left once and Idle
  // follows.
  for (int i = 0; i < 20; ++i) world.Step();
  EXPECT_EQ(listener.got, (std::vector<bool>{true, false})) << "leaving it sends false";
  // An object without a receiver is not an error.
  GameObject* quiet = world.CreateObject("Quiet");
  // Shares the controller with the guard but has no listener. It goes through Attack as well, and
  // the guard's count staying at 2 shows that notices go only to the animator's own object.
  quiet->AddComponent<Animator>().SetController(c);
  world.Step();
  quiet->GetComponent<Animator>()->SetTrigger("Attack");
  for (int i = 0; i < 20; ++i) world.Step();
  EXPECT_EQ(listener.got.size(), 2u);
  Methods::ClearForTests();
}

}  // namespace
}  // namespace engine
