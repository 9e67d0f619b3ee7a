/*
 * Drives an AnimatorStateMachine with chosen time steps and checks the current state, its
 * normalized time and the messages sent. The fixture loads one small controller from JSON, and the
 * machine reports to a RecordingHost, which keeps messages and warnings in order. The machine has
 * no current state until its first Update, so tests call Update before they expect one. The later
 * tests cover poses computed from clip time, controller JSON that must be rejected, and state
 * behaviours created by registered name.
 */
#include "platform/anim/animator_state_machine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Records what the machine hands out, in order.
struct RecordingHost : AnimatorHost {
  std::vector<std::string> messages;
  std::vector<std::string> warnings;
  std::function<void(const std::string&)> onMessage;
  // Animation events are recorded with their string argument in parentheses, even when it is
  // empty, and messages from state behaviours as the bare name: Hit() is an event, IdleIn a
  // behaviour. onMessage gets the bare name in both cases and runs inside the machine's Update,
  // which lets a test call back into the machine at that point.
  void OnAnimatorMessage(const std::string& method, const AnimationEvent* e) override {
    messages.push_back(e ? method + "(" + e->stringParameter + ")" : method);
    if (onMessage) onMessage(method);
  }
  void OnAnimatorWarning(const std::string& m) override { warnings.push_back(m); }
};

// A squad unit: idle <-> run on a bool, attack on a trigger that returns by exit time, die from any state.
constexpr const char* kUnit = R"({
  "name": "Unit",
  "parameters": [ {"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                  {"name": "Dead", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1},
                  {"name": "Combo", "type": "int"} ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "idle", "length": 2.0, "loop": true,
     "behaviours": [ {"type": "SendMessage", "onEnter": "IdleIn", "onExit": "IdleOut"} ]},
    {"name": "Run", "clip": "run", "length": 0.5, "loop": true, "speedParameter": "Speed",
     "events": [ {"time": 0.25, "function": "Step", "string": "L"}, {"time": 0.0, "function": "Step", "string": "R"} ]},
    {"name": "Attack", "clip": "attack", "length": 1.0,
     "events": [ {"time": 0.5, "function": "Hit"} ],
     "behaviours": [ {"type": "SetParameter", "parameter": "Combo", "value": 1},
                     {"type": "SendMessage", "onExit": "AttackDone"} ]},
    {"name": "Die", "clip": "die", "length": 1.0}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [ {"parameter": "Run", "mode": "if"} ]},
    {"from": "Run", "to": "Idle", "conditions": [ {"parameter": "Run", "mode": "ifNot"} ]},
    {"from": "Idle", "to": "Attack", "conditions": [ {"parameter": "Attack", "mode": "if"} ]},
    {"from": "Run", "to": "Attack", "duration": 0.2, "conditions": [ {"parameter": "Attack", "mode": "if"} ]},
    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 0.9}
  ],
  "anyState": [ {"to": "Die", "conditions": [ {"parameter": "Dead", "mode": "if"} ]} ]
})";

class AnimatorMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    controller = AnimatorController::FromJsonText(kUnit, &err);
    ASSERT_TRUE(controller) << err;
    ASSERT_TRUE(machine.SetController(controller));
  }
  std::string State() const { return machine.GetCurrentStateInfo().name; }
  void Run(int frames, float dt = 0.05f) {
    for (int i = 0; i < frames; ++i) machine.Update(dt);
  }
  // The machine is given the host's address, so the host is declared first and outlives it.
  // controller is kept so that tests can build an override from it or set it again.
  RecordingHost host;
  AnimatorStateMachine machine{&host};
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorMachineTest, FirstUpdateEntersDefaultStateAndRunsItsEnterBehaviour) {
  EXPECT_FALSE(machine.GetCurrentStateInfo().valid());
  machine.Update(0.1f);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(machine.GetCurrentStateInfo().nameHash, AnimatorStringToHash("Idle"));
  // The update that enters the default state also advances it: 0.1 s of the 2 s idle clip is 0.05.
  EXPECT_NEAR(machine.GetCurrentStateInfo().normalizedTime, 0.05f, 1e-5f);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"IdleIn"}));
}

TEST_F(AnimatorMachineTest, TriggerIsConsumedByOneTransitionOnly) {
  machine.Update(0.1f);
  machine.SetTrigger("Attack");
  machine.Update(0.1f);
  EXPECT_EQ(State(), "Attack");
  EXPECT_FALSE(machine.GetBool("Attack")) << "the firing transition consumes its trigger";
  // Attack ends by exit time into Idle; the consumed trigger must not start a second attack.
  Run(20);
  EXPECT_EQ(State(), "Idle");
  int attacks = 0;
  for (auto& m : host.messages) attacks += m == "AttackDone";
  EXPECT_EQ(attacks, 1);
}

TEST_F(AnimatorMachineTest, UnusedTriggerStaysSetUntilAStateCanUseIt) {
  machine.Update(0.1f);
  machine.SetTrigger("Dead");
  machine.ResetTrigger("Dead");
  machine.Update(0.1f);
  EXPECT_EQ(State(), "Idle") << "a reset trigger fires nothing";
  // Attack has no transition out on Attack, so a trigger set there waits for Idle.
  machine.SetTrigger("Attack");
  machine.Update(0.1f);
  ASSERT_EQ(State(), "Attack");
  machine.SetTrigger("Attack");
  // Five frames are 0.25 s, short of the exit time at 0.9. The 1 s that follows passes it, spends
  // a moment in Idle, and stops about 0.3 s into the second attack, before that one can end as
  // well.
  Run(5);
  EXPECT_EQ(State(), "Attack");
  EXPECT_TRUE(machine.GetBool("Attack"));
  Run(20);  // exit time back to Idle, where the waiting trigger fires again
  EXPECT_EQ(State(), "Attack");
}

TEST_F(AnimatorMachineTest, ExitTimeIsReachedOnTheUpdateThatPassesIt) {
  machine.Update(0.0f);
  machine.SetTrigger("Attack");
  machine.Update(0.0f);
  ASSERT_EQ(State(), "Attack");
  machine.Update(0.85f);
  EXPECT_EQ(State(), "Attack");
  machine.Update(0.04f);  // 0.89 < 0.9
  EXPECT_EQ(State(), "Attack");
  machine.Update(0.02f);  // 0.91 passes 0.9
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorMachineTest, AnyStateTransitionInterruptsACrossFadeAndIsNotReenteredEachFrame) {
  machine.SetBool("Run", true);
  Run(2);
  ASSERT_EQ(State(), "Run");
  machine.SetTrigger("Attack");
  machine.Update(0.05f);
  ASSERT_TRUE(machine.IsInTransition());
  EXPECT_EQ(machine.GetNextStateInfo().name, "Attack");
  machine.SetTrigger("Dead");
  // The 0.2 s fade from Run to Attack has only begun, so Run is still current. The any-state
  // transition has no duration: it drops the fade and makes Die current in one update.
  machine.Update(0.05f);
  EXPECT_EQ(State(), "Die");
  EXPECT_FALSE(machine.IsInTransition());
  // Die is not re-entered by a later trigger of the same any-state transition.
  machine.SetTrigger("Dead");
  // Re-entering Die would restart it at 0. A time of 0.5 after one 0.5 s step on a 1 s clip shows
  // that it kept playing, and that the update which entered it added no time.
  machine.Update(0.5f);
  EXPECT_EQ(State(), "Die");
  EXPECT_NEAR(machine.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorMachineTest, CrossFadeEndsAfterItsDurationWithTheSourceExit) {
  machine.SetBool("Run", true);
  Run(1);
  machine.Update(0.01f);
  ASSERT_EQ(State(), "Run");
  machine.SetTrigger("Attack");
  machine.Update(0.01f);  // starts the 0.2 s fade
  ASSERT_TRUE(machine.IsInTransition());
  EXPECT_EQ(State(), "Run") << "the source stays current during the fade";
  machine.Update(0.1f);
  EXPECT_TRUE(machine.IsInTransition());
  // The second 0.1 s brings the fade to its full 0.2 s, and it ends in that update. Attack has
  // played 0.2 s by then: it runs during the fade, but the 0.01 s of the update that started the
  // fade is not counted.
  machine.Update(0.1f);
  EXPECT_FALSE(machine.IsInTransition());
  EXPECT_EQ(State(), "Attack");
  EXPECT_NEAR(machine.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
}

TEST_F(AnimatorMachineTest, StateBehavioursSendMessagesAndSetParameters) {
  machine.Update(0.1f);
  machine.SetTrigger("Attack");
  machine.Update(0.1f);
  EXPECT_EQ(machine.GetInteger("Combo"), 1) << "SetParameter ran on entering Attack";
  Run(20);
  // A zero-duration transition enters the destination, then exits the source.
  EXPECT_EQ(host.messages, (std::vector<std::string>{"IdleIn", "IdleOut", "Hit()", "IdleIn", "AttackDone"}));
}

TEST_F(AnimatorMachineTest, AnimationEventsFireAtClipTimesEachLoopAndScaleWithSpeed) {
  machine.SetBool("Run", true);
  machine.Update(0.0f);
  ASSERT_EQ(State(), "Run");
  // The messages of Idle are dropped here. The event at time 0 has not been sent yet: it waits for
  // the first update that moves the clip forward.
  host.messages.clear();
  machine.Update(0.1f);  // the event at time 0 fires on entry
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Step(R)"}));
  machine.Update(0.9f);  // 0.1 -> 1.0: L at .25, R at .5, L at .75, R at 1.0
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Step(R)", "Step(L)", "Step(R)", "Step(L)", "Step(R)"}));
  host.messages.clear();
  machine.SetFloat("Speed", 2.0f);
  // R at 1.0 was sent by the previous update and is not sent again: an update covers the times
  // after its start, up to and including its end. At speed 2, 0.125 s moves the clip 0.25 s, just
  // onto L; at speed 1 it would stop at 1.125 and send nothing.
  machine.Update(0.125f);  // 1.0 -> 1.25 of clip time
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Step(L)"}));
}

TEST_F(AnimatorMachineTest, OverrideControllerSwapsClipLengthEventsAndLookup) {
  auto overrides = AnimatorOverrideController::Make(controller);
  AnimationClip slow;
  slow.name = "attack_heavy";
  slow.length = 2.0f;
  AnimationEvent heavy;
  heavy.time = 1.5f;
  heavy.functionName = "HeavyHit";
  slow.events.push_back(heavy);
  // The key is the name of the base clip. The whole clip is swapped, so Hit at 0.5 goes with it,
  // and a length lookup by the old name gives -1.
  overrides->SetClip("attack", slow);
  machine.SetOverrideController(overrides);
  EXPECT_FLOAT_EQ(machine.GetClipLength("attack_heavy"), 2.0f);
  EXPECT_FLOAT_EQ(machine.GetClipLength("attack"), -1.0f);
  EXPECT_FLOAT_EQ(machine.GetClipLength("run"), 0.5f);
  machine.Update(0);
  machine.SetTrigger("Attack");
  machine.Update(0);
  host.messages.clear();
  // Exit time is a fraction of the clip, so the heavy attack leaves at 1.8 s rather than 0.9 s.
  machine.Update(1.6f);
  EXPECT_EQ(State(), "Attack") << "0.8 of the longer clip is before the exit time";
  EXPECT_EQ(host.messages, (std::vector<std::string>{"HeavyHit()"}));
  EXPECT_EQ(machine.GetCurrentStateInfo().length, 2.0f);
}

TEST_F(AnimatorMachineTest, UnknownNamesWarnAndChangeNothing) {
  machine.Update(0);
  machine.SetBool("Missing", true);
  machine.SetInteger("Run", 3);  // wrong type
  machine.Play("Nowhere");
  machine.Update(0.1f);
  EXPECT_EQ(State(), "Idle");
  // One warning for each bad call. The 3 is not converted to true either, or the update would have
  // moved Idle to Run.
  EXPECT_EQ(host.warnings.size(), 3u);
  EXPECT_FALSE(machine.GetBool("Run"));
}

TEST_F(AnimatorMachineTest, PlayFromACallbackIsAppliedOnTheNextUpdate) {
  host.onMessage = [&](const std::string& m) {
    if (m == "IdleIn") machine.Play("Die", 0.5f);
  };
  machine.Update(0.1f);
  EXPECT_EQ(State(), "Idle");
  host.onMessage = nullptr;
  // Play's second argument is the normalized start time: 0.5 plus 0.1 s on the 1 s die clip gives
  // 0.6. Unlike a transition, Play lets the state advance in the update that applies it.
  machine.Update(0.1f);
  EXPECT_EQ(State(), "Die");
  EXPECT_NEAR(machine.GetCurrentStateInfo().normalizedTime, 0.6f, 1e-5f);
}

TEST_F(AnimatorMachineTest, ControllerSwapFromAnEventWaitsForTheUpdateToEnd) {
  machine.SetBool("Run", true);
  Run(2);
  host.onMessage = [&](const std::string& m) {
    if (m == "Step") machine.SetController(controller);
  };
  // 0.3 s carries the run clip over its event at 0.25, so SetController is called from the middle
  // of this update. The swap is put off to its end, and the machine then counts as not started.
  machine.Update(0.3f);  // must not touch the freed behaviours or clips
  EXPECT_FALSE(machine.started());
  EXPECT_FALSE(machine.GetBool("Run")) << "parameters back to their defaults";
}

TEST(AnimatorPoseTest, CommonClipsMoveTheModelAndFadesBlend) {
  AnimatorPose run = EvaluatePose(PoseKind::Run, 0.125f, 0.5f, true);
  EXPECT_GT(run.position.y, 0.05f) << "a quarter cycle into the run is the top of the bob";
  AnimatorPose idle0 = EvaluatePose(PoseKind::Idle, 0.5f, 2.0f, true);
  AnimatorPose idle1 = EvaluatePose(PoseKind::Idle, 1.5f, 2.0f, true);
  EXPECT_GT(idle0.scale.y, 1.0f);
  EXPECT_LT(idle1.scale.y, 1.0f);
  AnimatorPose swing = EvaluatePose(PoseKind::Attack, 0.65f, 1.0f, false);
  EXPECT_GT(swing.euler.y, 20.0f);
  AnimatorPose half = BlendPose(run, AnimatorPose{}, 0.5f);
  EXPECT_NEAR(half.position.y, run.position.y / 2, 1e-6f);
  // Case does not matter and text after the keyword is allowed; a name without a known keyword
  // gives None.
  EXPECT_EQ(PoseKindFromClipName("Run_Fast"), PoseKind::Run);
  EXPECT_EQ(PoseKindFromClipName("attack2"), PoseKind::Attack);
  EXPECT_EQ(PoseKindFromClipName("Idle"), PoseKind::Idle);
  EXPECT_EQ(PoseKindFromClipName("wave"), PoseKind::None);
}

// --- loading faults -------------------------------------------------------------------------------

struct BadController {
  const char* name;
  const char* json;
  const char* expected;  // part of the error
  friend void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }
};

class AnimatorControllerLoadTest : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerLoadTest, RejectsWithAClearMessage) {
  std::string err;
  auto c = AnimatorController::FromJsonText(GetParam().json, &err);
  EXPECT_FALSE(c);
  EXPECT_NE(err.find(GetParam().expected), std::string::npos) << err;
}

// Each message is checked, so a case should break just the rule it is named for. UnknownTarget,
// for example, has an exit time so that its lack of conditions is not a fault too.
INSTANTIATE_TEST_SUITE_P(
    Faults, AnimatorControllerLoadTest,
    ::testing::Values(
        BadController{"NotJson", "{", "not valid JSON"},
        BadController{"NoStates", R"({"states": []})", "'states' must be a non-empty array"},
        BadController{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "state 'A': declared twice"},
        BadController{"NegativeLength", R"({"states": [{"name": "A", "length": -1}]})", "'length' must be >="},
        BadController{"UnknownTarget",
                      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
                      "unknown destination state"},
        BadController{"UnknownParameter",
                      R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"parameter": "X"}]}]})",
                      "unknown parameter 'X'"},
        BadController{"ModeDoesNotFit",
                      R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
                          "anyState": [{"to": "A", "conditions": [{"parameter": "F", "mode": "if"}]}]})",
                      "does not fit parameter 'F'"},
        BadController{"NoConditionNoExit",
                      R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                      "needs a condition or an exit time"},
        BadController{"BadDefault", R"({"defaultState": "Z", "states": [{"name": "A"}]})", "defaultState 'Z'"},
        BadController{"BadParamType", R"({"parameters": [{"name": "P", "type": "vec3"}], "states": [{"name": "A"}]})",
                      "unknown type 'vec3'"}),
    [](const ::testing::TestParamInfo<BadController>& info) { return std::string(info.param.name); });

TEST(AnimatorBehaviourTest, UnknownBehaviourIsLeftOutWithAWarning) {
  std::string err;
  auto c = AnimatorController::FromJsonText(R"({"states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})", &err);
  ASSERT_TRUE(c) << err;
  RecordingHost host;
  AnimatorStateMachine m(&host);
  // Loading accepts the unknown type; the warning reaches the host when the controller is set.
  // False here does not mean that the controller was refused: state A is still entered below.
  EXPECT_FALSE(m.SetController(c));
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_NE(host.warnings[0].find("unknown state behaviour 'Nope'"), std::string::npos);
  m.Update(0.1f);
  EXPECT_EQ(m.GetCurrentStateInfo().name, "A");
}

TEST(AnimatorBehaviourTest, GameCodeRegistersItsOwnBehaviourByName) {
  struct Counter : StateMachineBehaviour {
    int* enters;
    explicit Counter(int* e) : enters(e) {}
    void OnStateEnter(AnimatorStateMachine&, const AnimatorStateInfo&) override { ++*enters; }
  };
  // The registry can hold the factory after this test returns, so the counter it points to is
  // static and not a local that would be gone.
  static int enters = 0;
  StateBehaviourRegistry::Register("TestCounter", [](const nlohmann::json&, std::string*) {
    return std::make_unique<Counter>(&enters);
  });
  auto c = AnimatorController::FromJsonText(
      R"({"states": [{"name": "A", "behaviours": [{"type": "TestCounter"}]}]})", nullptr);
  AnimatorStateMachine m;
  ASSERT_TRUE(m.SetController(c));
  // Two updates give one count, because OnStateEnter runs on entry and not on each update. The
  // machine also works here without a host.
  m.Update(0.1f);
  m.Update(0.1f);
  EXPECT_EQ(enters, 1);
}

}  // namespace
}  // namespace engine
