// The tween engine on its own manager (no world): timing, loops, callbacks, kills, sequences.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace engine {
namespace {

// Steps a manager by hand, so time moves only when a test says so. Tweens are created without
// naming a manager, and the tests count on them landing in this one.
class TweenFixture : public ::testing::Test {
 protected:
  TweenManager manager;
  float value = 0.0f;
  std::vector<std::string> events;

  // The getter and setter work on the fixture's value, so a test can change it between steps and
  // see when the tween reads it.
  TweenHandle FloatTo(float end, float duration) {
    return tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // Passes the same amount as scaled and as real time. Tests that need the two to differ call
  // Update directly.
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) manager.Update(dt, dt);
  }
  // Logs the callbacks in the order they fire, so a test can compare the whole order at once. The
  // tag is captured by copy because callers pass temporaries.
  void Record(TweenHandle& h, const std::string& tag) {
    h.OnStepComplete([this, tag] { events.push_back(tag + ":step"); })
        .OnComplete([this, tag] { events.push_back(tag + ":complete"); })
        .OnKill([this, tag] { events.push_back(tag + ":kill"); });
  }
};

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  TweenHandle h = FloatTo(10.0f, 1.0f);
  value = 2.0f;  // changed after creation, before the first update: the tween starts from here
  Step(0.5f);
  // Out-quad at the half-way point is 0.75, so the value is 2 + 8 * 0.75 = 8.
  EXPECT_FLOAT_EQ(value, 2.0f + 8.0f * 0.75f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_FALSE(h.IsActive());  // completed and released
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  // Sampled after each 0.5 s, linear 0 -> 1 over 1 s. A restart loop that ends exactly on a
  // frame shows the start of the next loop.
  std::vector<float> expected;
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// Whatever the loop type, each loop ends with one step callback. The last loop gives its step
// first, then complete, then kill.
TEST_P(TweenLoops, SampledValuesStepAndCompleteCallbacks) {
  const LoopCase& c = GetParam();
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
  Record(h, "t");
  for (float want : c.expected) {
    Step(0.5f);
    EXPECT_NEAR(value, want, 1e-5f) << "after " << h.Elapsed() << " s";
  }
  std::vector<std::string> want;
  for (int i = 0; i < c.loops; ++i) want.push_back("t:step");
  want.push_back("t:complete");
  want.push_back("t:kill");
  EXPECT_EQ(events, want);
  EXPECT_FALSE(h.IsActive());
}

// Yoyo ends on the start value after an even number of loops and on the end value after an odd
// one. Incremental begins each loop where the last one ended, so after 2.5 s it stands at 2.5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLoops,
    ::testing::Values(LoopCase{"Restart3", LoopType::Restart, 3, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
                      LoopCase{"Yoyo2EndsAtStart", LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f}},
                      LoopCase{"Yoyo3EndsAtEnd", LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
                      LoopCase{"Incremental3", LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
  FloatTo(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Step(1.25f);  // 0.25 s into the backward loop: the mirror of 0.75 s forwards
  // Easing the way back as a fresh run would give 1 - 0.25 * 0.25 = 0.9375 instead of 0.5625.
  EXPECT_NEAR(value, 0.75f * 0.75f, 1e-5f);
}

TEST_F(TweenFixture, OneLargeStepCrossesEveryLoopInOrder) {
  TweenHandle h = FloatTo(1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(5, LoopType::Incremental);
  Record(h, "t");
  // Five loops take just 0.5 s, so the surplus time is dropped after the last one. No loop's
  // callback may be lost because the frame was long.
  Step(10.0f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(events.size(), 7u);  // 5 steps, complete, kill
}

TEST_F(TweenFixture, EndlessLoopsNeverComplete) {
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  Record(h, "t");
  Step(0.5f, 41);  // 20.5 s
  EXPECT_TRUE(h.IsPlaying());
  // 20.5 s holds 20 full loops of 1 s and half of the next.
  EXPECT_EQ(h.CompletedLoops(), 20);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  // An endless tween has no last loop to jump to, so completing it means finishing the loop now
  // running.
  h.Kill(true);  // completes the running loop
  EXPECT_FLOAT_EQ(value, 1.0f);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "t:complete");
  EXPECT_EQ(events.back(), "t:kill");
}

TEST_F(TweenFixture, KillWithoutCompleteStopsWhereItStands) {
  TweenHandle h = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
  Record(h, "t");
  Step(0.3f);
  h.Kill();
  EXPECT_NEAR(value, 3.0f, 1e-5f);
  // A plain kill reports neither a step nor a completion.
  EXPECT_EQ(events, (std::vector<std::string>{"t:kill"}));
  EXPECT_FALSE(h.IsActive());
  Step(1.0f);
  EXPECT_NEAR(value, 3.0f, 1e-5f);
  h.Kill();  // a dead handle is a no-op
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenFixture, KillWithCompleteJumpsToTheEndOfTheLastLoop) {
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
  Record(h, "t");
  Step(0.3f);
  // Still in the first loop, yet the jump reports a step for all three loops, as if they had been
  // played.
  h.Kill(true);
  EXPECT_FLOAT_EQ(value, 1.0f);  // 3 yoyo loops end on the end value
  EXPECT_EQ(events, (std::vector<std::string>{"t:step", "t:step", "t:step", "t:complete", "t:kill"}));
}

// Creating the tween neither writes the value nor calls back, so the caller can still attach
// callbacks to it after creation.
TEST_F(TweenFixture, ZeroDurationCompletesAtTheNextUpdateNotAtOnce) {
  bool completed = false;
  TweenHandle h = FloatTo(5.0f, 0.0f).OnComplete([&] { completed = true; });
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(h.IsActive());
  Step(0.0f);  // even a frame with no time completes it
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(h.IsActive());
}

// A loop of no length uses up no time, so repeating it without end inside one update would never
// return. One pass is played and the tween ends.
TEST_F(TweenFixture, ZeroDurationEndlessLoopsPlayOnceInsteadOfHanging) {
  int steps = 0;
  TweenHandle h = FloatTo(1.0f, 0.0f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  Step(0.1f);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, DelayHoldsTheStartAndShiftsTheTimeline) {
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Step(0.4f);
  value = 0.5f;  // still in the delay: start is read later
  // This step crosses the end of the delay: 0.8 s in total less 0.5 s of delay leaves 0.3 s, and
  // the remainder is not lost. Elapsed leaves the delay out as well.
  Step(0.4f);    // 0.3 s into the tween
  EXPECT_NEAR(value, 0.5f + 0.5f * 0.3f, 1e-5f);
  EXPECT_NEAR(h.Elapsed(), 0.3f, 1e-5f);
}

TEST_F(TweenFixture, FromAppliesTheStartAtOnceAndRelativeAddsToTheCurrentValue) {
  value = 4.0f;
  // From swaps the roles: 10 becomes the start and is written immediately, while the current 4
  // becomes the end.
  FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_FLOAT_EQ(value, 10.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 7.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 4.0f);

  // Relative makes the end 4 + 3 = 7.
  FloatTo(3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
  Step(1.0f);
  EXPECT_FLOAT_EQ(value, 7.0f);

  // Combined, the start is 7 + 2 = 9 and the tween returns to 7.
  FloatTo(2.0f, 1.0f).SetEase(Ease::Linear).From(/*relative*/ true);
  EXPECT_FLOAT_EQ(value, 9.0f);
  Step(1.0f);
  EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenFixture, PauseHoldsAndPlayResumes) {
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.25f);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  // A full second passes while paused, enough to finish the tween if time still counted.
  Step(0.25f, 4);
  EXPECT_NEAR(value, 0.25f, 1e-5f);
  h.Play();
  Step(0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenFixture, UnscaledTweensFollowRealTimeOnly) {
  float scaled = 0.0f;
  FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  tween::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  // The first argument is scaled time and the second is real time. SetUpdate(true) makes a tween
  // follow the second, so it gains 5 * 0.1 s while the other stands still.
  for (int i = 0; i < 5; ++i) manager.Update(0.0f, 0.1f);  // time scale 0
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
}

// The link is a question asked of the owner. Once it answers false, the tween is dropped without
// calling the setter or any callback, because those may refer to an object that no longer exists.
TEST_F(TweenFixture, DeadLinkEndsTheTweenSilently) {
  bool alive = true;
  int sets = 0;
  int callbacks = 0;
  TweenHandle h = tween::To<float>([&] { return value; },
                                   [&](float v) {
                                     value = v;
                                     ++sets;
                                   },
                                   1.0f, 1.0f)
                      .SetLink([&] { return alive; })
                      .OnUpdate([&] { ++callbacks; })
                      .OnComplete([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; });
  Step(0.1f);
  ASSERT_EQ(sets, 1);
  alive = false;
  Step(0.1f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(callbacks, 1);  // the one on-update while alive; no complete, no kill
  h.Kill(true);  // nothing touches the dead target
  EXPECT_EQ(sets, 1);
}

// A target is a tag compared by address. The ints a and b are never read or changed by the tweens.
TEST_F(TweenFixture, KillByTargetCountsAndCompletesOnlyItsTweens) {
  int a = 0, b = 0;
  float other = 0.0f;
  FloatTo(1.0f, 1.0f).SetTarget(&a);
  FloatTo(1.0f, 2.0f).SetTarget(&a);
  tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(&b);
  EXPECT_TRUE(manager.IsTweening(&a));
  EXPECT_EQ(manager.Kill(&a, /*complete*/ true), 2);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FALSE(manager.IsTweening(&a));
  EXPECT_TRUE(manager.IsTweening(&b));
  // Both tweens of this target are already gone, so the count is 0.
  EXPECT_EQ(manager.Kill(&a), 0);
  Step(0.5f);
  EXPECT_GT(other, 0.0f);
}

// An exception from a callback must not escape Update or stop the tween: the second frame still
// calls back and the end value is reached.
TEST_F(TweenFixture, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  LogCapture log;
  int updates = 0;
  FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    ++updates;
    throw std::runtime_error("boom in update");
  });
  Step(0.5f);
  Step(0.5f);
  EXPECT_EQ(updates, 2);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom in update"));
}

TEST_F(TweenFixture, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  TweenHandle first, second;
  int created = 0;
  // The handles are captured by reference because neither has its final value yet. By the time the
  // callback runs, both have been assigned.
  first = FloatTo(1.0f, 1.0f).OnUpdate([&] {
    first.Kill();   // itself
    second.Kill();  // a later one in the same pass
    FloatTo(2.0f, 0.0f).OnComplete([&] { ++created; });
  });
  float v2 = 0.0f;
  second = tween::To<float>([&] { return v2; }, [&](float v) { v2 = v; }, 1.0f, 1.0f);
  Step(0.1f);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  // Killed before its turn in the pass came, the second tween has not written anything.
  EXPECT_FLOAT_EQ(v2, 0.0f);
  EXPECT_EQ(created, 0);  // made during the pass: first updated at the next one
  Step(0.1f);
  EXPECT_EQ(created, 1);
}

// A handle must tell its own tween from a later one in the same place, so killing through the old
// handle must not touch the new tween.
TEST_F(TweenFixture, StaleHandleStaysDeadWhenItsSlotIsReused) {
  TweenHandle old = FloatTo(1.0f, 0.0f);
  Step(0.1f);  // completes and is freed
  ASSERT_FALSE(old.IsActive());
  TweenHandle fresh = FloatTo(2.0f, 1.0f);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenFixture, KeptTweenCanRestart) {
  // Without automatic kill, a finished tween stays active, and its handle can still be used to
  // restart it.
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
  Step(1.0f);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_TRUE(h.IsActive());
  h.Restart();
  // Restart writes the start value at once, without waiting for an update.
  EXPECT_FLOAT_EQ(value, 0.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenFixture, CustomCurveEase) {
  // The curve is flat at 1 from its middle key on, so the tween reaches its end value at 0.5 s
  // although its duration is 1 s.
  FloatTo(10.0f, 1.0f).SetEase(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}));
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 10.0f);  // the curve reaches 1 half-way
}

TEST_F(TweenFixture, IntsRoundAndFreeNumbersReportEachStep) {
  int n = 0;
  tween::To<int>([&] { return n; }, [&](int v) { n = v; }, 10, 1.0f).SetEase(Ease::Linear);
  std::vector<float> steps;
  // This overload has no getter, as both ends are given. The setter is called once per update and
  // not at creation, hence exactly two entries.
  tween::To(100.0f, 0.0f, 1.0f, [&](float v) { steps.push_back(v); }).SetEase(Ease::Linear);
  Step(0.26f);
  // The exact value is 2.6, so rounding gives 3 where cutting off would give 2.
  EXPECT_EQ(n, 3);
  Step(0.74f);
  EXPECT_EQ(n, 10);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NEAR(steps[0], 74.0f, 1e-3f);
  EXPECT_FLOAT_EQ(steps[1], 0.0f);
}

// The tween reads the colour again at each step and replaces its alpha alone. Writing back a
// colour remembered from the start would undo the change to red.
TEST_F(TweenFixture, AlphaTweenLeavesTheColourChannels) {
  glm::vec4 colour(0.2f, 0.4f, 0.6f, 1.0f);
  tween::ToAlpha([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  colour.r = 0.9f;  // someone else changes the colour meanwhile
  Step(0.25f);
  EXPECT_FLOAT_EQ(colour.r, 0.9f);
  EXPECT_FLOAT_EQ(colour.g, 0.4f);
  EXPECT_NEAR(colour.a, 0.25f, 1e-5f);
}

struct TypeCase {
  const char* name;
  std::string end;
  bool rich;
  float at;  // fraction of the duration
  std::string expected;
};

// The rich flag decides whether tags count as text. When they do not, they take no time to appear
// and are shown whole and closed.
class Typewriter : public TweenFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(Typewriter, RevealsCharactersAndKeepsMarkupWhole) {
  const TypeCase& c = GetParam();
  std::string text;
  tween::Text([&] { return text; }, [&](const std::string& s) { text = s; }, c.end, 1.0f, c.rich)
      .SetEase(Ease::Linear);
  Step(c.at);
  EXPECT_EQ(text, c.expected);
}

// The number of characters shown is the fraction of the visible ones, rounded down.
// "Utf8CodePoints" has 5 code points, so 0.4 shows 2 of them, which are 3 bytes. "RichNothingYet"
// reaches 0.2 of a character and shows nothing, not even the opening tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typewriter,
    ::testing::Values(TypeCase{"PlainHalf", "abcd", false, 0.5f, "ab"},
                      TypeCase{"PlainEnd", "abcd", false, 1.0f, "abcd"},
                      TypeCase{"Utf8CodePoints", "h\xC3\xA9llo", false, 0.4f, "h\xC3\xA9"},
                      TypeCase{"RichTagClosed", "<color=red>ab</color>cd", true, 0.25f, "<color=red>a</color>"},
                      TypeCase{"RichAfterSpan", "<b>ab</b>cd", true, 0.75f, "<b>ab</b>c"},
                      TypeCase{"RichNothingYet", "<b>ab</b>", true, 0.1f, ""},
                      TypeCase{"PlainShowsTags", "<b>ab", false, 0.4f, "<b"}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// --- Sequences -----------------------------------------------------------------------------

class SequenceFixture : public TweenFixture {
 protected:
  float a = 0.0f, b = 0.0f, c = 0.0f;
  // The lambdas keep a reference to v, so v must outlive the tween. The fixture's own fields do.
  TweenHandle Linear(float& v, float end, float d) {
    return tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, d).SetEase(Ease::Linear);
  }
};

TEST_F(SequenceFixture, AppendJoinInsertIntervalAndCallbackTiming) {
  std::vector<float> calls;
  TweenSequence s = tween::NewSequence();
  s.Append(Linear(a, 1.0f, 1.0f))                 // 0..1
      .Join(Linear(b, 1.0f, 0.5f))                // 0..0.5
      .AppendInterval(0.5f)                       // 1..1.5
      .AppendCallback([&] { calls.push_back(1.5f); })
      .Append(Linear(c, 1.0f, 1.0f))              // 1.5..2.5
      .Insert(0.25f, Linear(value, 1.0f, 0.5f));  // 0.25..0.75
  // A sequence eases its whole timeline, out-quad by default. Linear makes the elapsed time equal
  // the position, which the sampled values below depend on.
  s.SetEase(Ease::Linear);
  // Appended parts alone add up to 1 + 0.5 + 1. The joined and inserted tweens end earlier and do
  // not lengthen it.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  Step(0.25f);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(value, 0.0f);
  Step(0.25f);  // 0.5
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  Step(0.75f);  // 1.25: in the interval
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(c, 0.0f);
  Step(0.5f);  // 1.75
  // The step went from 1.25 to 1.75 and passed the callback at 1.5 without landing on it, and it
  // still fires once.
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(c, 0.25f);
  Step(1.0f);
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SequenceFixture, PrependIntervalShiftsEverythingAndItemsReadStartsWhenReached) {
  TweenSequence s = tween::NewSequence();
  // Prepending after the appends moves the items already placed to 1..2 and 2..3.
  s.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(a, 3.0f, 1.0f)).PrependInterval(1.0f);
  s.SetEase(Ease::Linear);
  Step(1.0f);
  EXPECT_FLOAT_EQ(a, 0.0f);
  Step(1.0f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(a, 2.0f);  // the second item started from 1, where the first ended
}

TEST_F(SequenceFixture, SequenceEaseWarpsTheTimeline) {
  TweenSequence s = tween::NewSequence();
  s.Append(Linear(a, 1.0f, 1.0f));  // default sequence ease: out-quad
  Step(0.5f);
  // Out-quad turns half of the time into 0.75 of the timeline, and the linear item simply follows
  // that position.
  EXPECT_FLOAT_EQ(a, 0.75f);
}

TEST_F(SequenceFixture, RestartLoopsReplayItemsAndCallbacks) {
  int calls = 0;
  TweenSequence s = tween::NewSequence();
  // Each loop calls twice, at its start and at its end. At 1.5 s that makes 3: both from the first
  // loop and the opening one of the second.
  s.AppendCallback([&] { ++calls; }).Append(Linear(a, 1.0f, 1.0f)).AppendCallback([&] { ++calls; });
  s.SetEase(Ease::Linear).SetLoops(3);
  Step(0.5f);
  EXPECT_EQ(calls, 1);
  Step(1.0f);  // 1.5: end of loop 1 and start of loop 2
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(a, 0.5f);
  Step(5.0f);
  EXPECT_EQ(calls, 6);
  EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(SequenceFixture, YoyoSequenceEndsWhereItBegan) {
  TweenSequence s = tween::NewSequence();
  s.AppendInterval(0.5f).Append(Linear(a, 1.0f, 1.0f)).AppendInterval(0.5f);
  s.SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Step(2.0f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  // The sequence lasts 2 s and the item occupies 0.5..1.5, so one second on the way back is
  // position 1.0, the middle of the item.
  Step(1.0f);  // 1 s back: item at 0.5 of its run
  EXPECT_FLOAT_EQ(a, 0.5f);
  Step(1.0f);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, KillingTheSequenceKillsItsItemsAndRefusesLateItems) {
  LogCapture log;
  TweenHandle item = Linear(a, 1.0f, 1.0f);
  TweenSequence s = tween::NewSequence();
  // From here on the sequence drives the item, and the item's own handle can no longer end it.
  s.Append(item);
  TweenHandle running = Linear(b, 1.0f, 1.0f);
  Step(0.5f);
  s.Append(running);  // the sequence already plays: refused
  EXPECT_TRUE(log.Contains(LogLevel::Error, "tween sequence"));
  item.Kill();  // items are controlled by their sequence
  EXPECT_TRUE(item.IsActive());
  s.Kill();
  EXPECT_FALSE(item.IsActive());
  // A refused tween is left as it was, running on its own, so killing the sequence does not reach
  // it.
  EXPECT_TRUE(running.IsActive());
  const float where = a;
  Step(0.5f);
  EXPECT_FLOAT_EQ(a, where);
}

// The item ends at the same moment as the sequence, which shows the order: the item's step and
// completion come before the sequence's. The item's kill comes last, because items are released
// with their sequence and not when they finish.
TEST_F(SequenceFixture, ItemCallbacksRunAsTheSequenceReachesThem) {
  TweenHandle item = Linear(a, 1.0f, 0.5f);
  Record(item, "item");
  TweenSequence s = tween::NewSequence();
  s.AppendInterval(0.5f).Append(item);
  Record(s, "seq");
  s.SetEase(Ease::Linear);
  Step(0.75f);
  EXPECT_TRUE(events.empty());
  Step(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"item:step", "item:complete", "seq:step", "seq:complete", "seq:kill",
                                              "item:kill"}));
}

// Like a tween of no duration, it waits for an update, so the callback does not run while the
// sequence is being built.
TEST_F(SequenceFixture, ZeroLengthSequenceCompletesAtTheNextUpdate) {
  int calls = 0;
  TweenSequence s = tween::NewSequence();
  s.AppendCallback([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Step(0.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace engine
