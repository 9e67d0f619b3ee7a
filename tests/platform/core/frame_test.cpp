// The frame loop: phase order, time, time scale and fixed steps.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/core/trace.h"

using Lines = std::vector<std::string>;

namespace {

// Logs each system callback by name. The vector is borrowed, so it has to outlive the world that
// owns this system.
struct PhaseSystem : engine::WorldSystem {
  Lines* out;
  explicit PhaseSystem(Lines& o) : out(&o) {}
  void OnBeforeFixedStep(float) override { out->push_back("sys:BeforeFixed"); }
  void OnFixedStep(float) override { out->push_back("sys:FixedStep"); }
  void OnAfterFixedStep(float) override { out->push_back("sys:AfterFixed"); }
  void OnAnimate(float) override { out->push_back("sys:Animate"); }
  void OnApplyAsyncResults() override { out->push_back("sys:Async"); }
  void OnRender() override { out->push_back("sys:Render"); }
};

// The component counterpart, writing into the same vector so that system, hook and component calls
// form one sequence.
struct PhaseComponent : engine::Component {
  Lines* out;
  explicit PhaseComponent(Lines& o) : out(&o) {}
  void OnStart() override { out->push_back("comp:Start"); }
  void OnFixedUpdate() override { out->push_back("comp:FixedUpdate"); }
  void OnUpdate() override { out->push_back("comp:Update"); }
  void OnLateUpdate() override { out->push_back("comp:LateUpdate"); }
  void OnDestroy() override { out->push_back("comp:Destroy"); }
};

TEST(CoreFrame, PhasesRunInFrameOrder) {
  // Declared before the world and therefore destroyed after it, because systems and components
  // still point to it while the world is torn down.
  Lines lines;
  engine::World world;
  world.AddSystem(std::make_unique<PhaseSystem>(lines));
  // The returned subscription is kept in a variable because it controls the hook's registration;
  // resetting one removes its hook.
  auto h1 = world.AddFrameHook(engine::FramePhase::Input, [&] { lines.push_back("hook:Input"); });
  auto h2 = world.AddFrameHook(engine::FramePhase::Sequences, [&] { lines.push_back("hook:Sequences"); });
  auto h3 = world.AddFrameHook(engine::FramePhase::TweensAndDelays, [&] { lines.push_back("hook:Tweens"); });
  engine::GameObject* obj = world.CreateObject("O");
  auto h4 = world.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
    lines.push_back("hook:EndOfFrame");
    // Destroying here lets the object go through the whole frame first; its OnDestroy still runs
    // within the same Step, as the last expected line.
    engine::Destroy(obj);
  });
  // Registered after the EndOfFrame hook but expected much earlier: the phase decides the order,
  // not the registration.
  auto h5 = world.AddFrameHook(engine::FramePhase::FixedStepDone, [&] { lines.push_back("hook:FixedDone"); });
  obj->AddComponent<PhaseComponent>(lines);
  world.time().SetFixedDeltaTime(0.01f);  // 1/60 s frame: one fixed step
  world.Step();
  // Start comes before the first fixed step, so a component is initialised before its FixedUpdate
  // or Update is called.
  EXPECT_EQ(lines, (Lines{"hook:Input", "comp:Start", "sys:BeforeFixed", "comp:FixedUpdate", "sys:FixedStep",
                       "sys:AfterFixed", "hook:FixedDone", "comp:Update", "hook:Sequences", "hook:Tweens",
                       "sys:Animate", "comp:LateUpdate", "sys:Async", "sys:Render", "hook:EndOfFrame",
                       "comp:Destroy"}));
}

TEST(CoreFrame, FrameHookCanRemoveItselfAndOthersSafely) {
  engine::World world;
  int a = 0, b = 0;
  // Declared before either hook is added, since the first lambda captures both by reference and
  // resets them while it runs.
  engine::Subscription sa, sb;
  sa = world.AddFrameHook(engine::FramePhase::Sequences, [&] {
    ++a;
    sa.Reset();
    sb.Reset();
  });
  sb = world.AddFrameHook(engine::FramePhase::Sequences, [&] { ++b; });
  world.Step();
  // The second frame shows that the first hook, having removed itself while being called, does not
  // run again.
  world.Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0) << "removed during the raise before its turn";
}

// `realDelta` is the unscaled length in seconds passed to each Step; `expectedFixedSteps` is the
// total over all `frames`.
struct FixedCase {
  const char* name;
  float timeScale;
  float fixedDelta;
  double realDelta;
  int frames;
  int expectedFixedSteps;
};

class CoreFixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(CoreFixedSteps, CountFollowsScaledTime) {
  const FixedCase& c = GetParam();
  engine::World world;
  world.time().SetTimeScale(c.timeScale);
  world.time().SetFixedDeltaTime(c.fixedDelta);
  // Counts the steps and keeps the last delta, to show that fixed steps receive the configured
  // length whatever the time scale.
  struct Counter : engine::WorldSystem {
    int steps = 0;
    float lastDt = 0;
    void OnFixedStep(float dt) override {
      ++steps;
      lastDt = dt;
    }
  };
  auto& counter = world.AddSystem(std::make_unique<Counter>());
  for (int i = 0; i < c.frames; ++i) world.Step(c.realDelta);
  EXPECT_EQ(counter.steps, c.expectedFixedSteps);
  // In the Stopped row no step runs, so `lastDt` would still be its initial zero.
  if (counter.steps > 0) {
    EXPECT_FLOAT_EQ(counter.lastDt, c.fixedDelta);
  }
  // Real frame time is capped at a third of a second first, and the time scale is applied to the
  // capped value.
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), static_cast<float>(std::min(c.realDelta, 1.0 / 3.0)));
  EXPECT_NEAR(world.time().deltaTime(), std::min(c.realDelta, 1.0 / 3.0) * c.timeScale, 1e-6);
}

// Steps are the whole multiples of `fixedDelta` in the scaled total. Normal_60fps: 60 frames of
// 1/60 s make 1 s, and 1 / 0.02 = 50. SlowMotion_Tenth: 100 * 0.02 * 0.1 = 0.2 s gives 10.
// LongFrame: 5 s is cut to 1/3 s, four frames make 1.333 s, and 66.67 rounds down to 66. Where the
// total is an exact multiple, floating-point error must not cost a step.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreFixedSteps,
    ::testing::Values(FixedCase{"Normal_ExactFrames", 1.0f, 0.02f, 0.02, 50, 50},
                      FixedCase{"Normal_60fps_OneSecond", 1.0f, 0.02f, 1.0 / 60.0, 60, 50},
                      FixedCase{"SlowMotion_Half", 0.5f, 0.02f, 0.02, 100, 50},
                      FixedCase{"SlowMotion_Tenth", 0.1f, 0.02f, 0.02, 100, 10},
                      FixedCase{"Stopped", 0.0f, 0.02f, 0.02, 100, 0},
                      FixedCase{"FastForward_Double", 2.0f, 0.02f, 0.02, 10, 20},
                      FixedCase{"LongFrame_ClampedToMaxDelta", 1.0f, 0.02f, 5.0, 4, 66},
                      FixedCase{"SmallStep", 1.0f, 0.005f, 0.02, 10, 40}),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

TEST(CoreFrame, TimeScaleZeroStopsScaledTimeButNotRealTime) {
  engine::World world;
  // One normal frame of 0.1 s followed by ten stopped ones: scaled and fixed time stay at 0.1,
  // while real time reaches 11 * 0.1 = 1.1 and frameCount still counts to 11.
  world.Step(0.1);
  world.time().SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) world.Step(0.1);
  const engine::Time& t = world.time();
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(t.time(), 0.1, 1e-6);
  EXPECT_NEAR(t.unscaledTime(), 1.1, 1e-5);
  EXPECT_NEAR(t.realtimeSinceStartup(), 1.1, 1e-5);
  EXPECT_NEAR(t.fixedTime(), 0.1, 1e-5);
  EXPECT_EQ(t.frameCount(), 11);
}

// A single 10 s stall shows the split: the realtime clock takes all of it, game time only a third
// of a second.
TEST(CoreFrame, RealtimeIsNotClampedButFrameTimeIs) {
  engine::World world;
  world.Step(10.0);
  EXPECT_NEAR(world.time().realtimeSinceStartup(), 10.0, 1e-6);
  EXPECT_NEAR(world.time().unscaledDeltaTime(), 0.3333333, 1e-6);
  EXPECT_NEAR(world.time().time(), 0.3333333, 1e-6);
}

TEST(CoreFrame, SmoothDeltaFollowsScaledDelta) {
  engine::World world;
  world.Step(0.1);
  // The first frame has no history, so the smoothed value equals the delta itself.
  EXPECT_FLOAT_EQ(world.time().smoothDeltaTime(), 0.1f);
  for (int i = 0; i < 60; ++i) world.Step(0.02);
  EXPECT_NEAR(world.time().smoothDeltaTime(), 0.02, 1e-4);
  // A single long frame pulls the average up from 0.02 but not all the way to 0.1.
  world.Step(0.1);
  EXPECT_GT(world.time().smoothDeltaTime(), 0.02f);
  EXPECT_LT(world.time().smoothDeltaTime(), 0.1f);
}

TEST(CoreFrame, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
  engine::World world;
  world.time().SetFixedDeltaTime(0.01f);
  struct Reader : engine::Component {
    std::vector<float> seen;
    // Starts at -1 so that an Update that never ran cannot pass for a real delta.
    float inUpdate = -1;
    void OnFixedUpdate() override { seen.push_back(engine::Time::Current().deltaTime()); }
    void OnUpdate() override { inUpdate = engine::Time::Current().deltaTime(); }
  };
  auto& r = world.CreateObject("R")->AddComponent<Reader>();
  // 0.05 s holds five fixed steps of 0.01. Time::Current() must report 0.01 during those and
  // return to 0.05 before Update.
  world.Step(0.05);
  ASSERT_EQ(r.seen.size(), 5u);
  for (float d : r.seen) EXPECT_FLOAT_EQ(d, 0.01f);
  EXPECT_FLOAT_EQ(r.inUpdate, 0.05f);
}

TEST(CoreFrame, BadTimeSettingsAreRefused) {
  engine::World world;
  engine::LogCapture log;
  world.time().SetTimeScale(-1.0f);
  // NaN compares false with everything, so a plain "less than zero" test would let it through.
  world.time().SetTimeScale(std::nanf(""));
  world.time().SetFixedDeltaTime(0.0f);
  world.time().SetMaximumDeltaTime(-2.0f);
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.02f);
  // One error per refused call, four in all; the earlier values stay in force.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
}

TEST(CoreFrame, ThrowingSystemAndHookDoNotStopTheFrame) {
  Lines lines;
  engine::World world;
  // Both failures happen before LateUpdate in the frame order, so finding comp:LateUpdate as the
  // last line shows that the frame carried on past them.
  struct Bad : engine::WorldSystem {
    void OnAnimate(float) override { throw std::runtime_error("system broke"); }
  };
  world.AddSystem(std::make_unique<Bad>());
  auto hook = world.AddFrameHook(engine::FramePhase::Sequences, [] { throw std::runtime_error("hook broke"); });
  world.CreateObject("O")->AddComponent<PhaseComponent>(lines);
  engine::LogCapture log;
  world.Step();
  EXPECT_EQ(lines.back(), "comp:LateUpdate");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "system broke"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "hook broke"));
}

TEST(CoreFrame, StepFromInsideAFrameIsRefused) {
  engine::World world;
  // The nested call is refused with a logged error, not an exception, and the outer frame
  // completes as the only one counted.
  auto hook = world.AddFrameHook(engine::FramePhase::Sequences, [&] { world.Step(); });
  engine::LogCapture log;
  world.Step();
  EXPECT_EQ(world.time().frameCount(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "inside a frame"));
}

TEST(CoreFrame, CurrentWorldFollowsConstructionAndDestruction) {
  {
    // The inner scope ends the world's life before the final check, which expects the
    // current-world pointer to be cleared and not left dangling.
    engine::World a;
    EXPECT_EQ(engine::World::Current(), &a);
    engine::Random::Shared().Seed(1);
    // Compares addresses: the shared generator is the current world's own, so seeding one seeds
    // the other.
    EXPECT_EQ(&engine::Random::Shared(), &a.random());
  }
  EXPECT_EQ(engine::World::Current(), nullptr);
}

}  // namespace
