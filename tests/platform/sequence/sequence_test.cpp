/*
 * Exercises coroutine sequences that are started on a component and resumed as the world steps.
 * StartSequence runs a body up to its first wait within the call; after that each world.Step
 * resumes the bodies whose wait is over. The bodies write down what they did and on which frame,
 * and the tests compare those notes with a timeline worked out by hand. Most frames last 0.1 s,
 * and frame 0 is the time before the first step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween_shortcuts.h"

namespace engine {
namespace {

// Records what its sequences do, by frame.
struct Recorder : Component {
  std::vector<std::string> log;
  // Writes an entry such as "a:begin@0": the text, then the frame on which it happened.
  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(world().time().frameCount()));
  }
};

// Marks its begin, waits the given number of frames and marks its end. The tag is taken by value
// because the body goes on after the caller's arguments are gone; the recorder is a reference and
// has to outlive the sequence.
Coroutine WaitFrames(Recorder& r, int frames, std::string tag) {
  r.Mark(tag + ":begin");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  r.Mark(tag + ":end");
}

Coroutine WaitScaled(Recorder& r, float seconds) {
  co_await Seconds{seconds};
  r.Mark("scaled");
}

Coroutine WaitReal(Recorder& r, float seconds) {
  co_await RealSeconds{seconds};
  r.Mark("real");
}

class SequenceWorld : public ::testing::Test {
 protected:
  World world;
  // Built from world, and rec from obj, so these three must stay declared in this order.
  GameObject* obj = world.CreateObject("Owner");
  Recorder& rec = obj->AddComponent<Recorder>();

  void Frame(double dt = 0.1, int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
};

// Begin is noted on frame 0 inside StartSequence. The first wait ends on frame 1, which writes
// nothing, and the second on frame 2, where the end is noted.
TEST_F(SequenceWorld, RunsSynchronouslyToTheFirstWaitThenOncePerFrame) {
  StartSequence(rec, WaitFrames(rec, 2, "a"), "a");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"a:begin@0"}));
  Frame();
  EXPECT_EQ(rec.log.size(), 1u);
  Frame();
  EXPECT_EQ(rec.log.back(), "a:end@2");
  EXPECT_EQ(RunningSequenceCount(rec), 0);
}

struct ScaleCase {
  const char* name;
  float timeScale;
  // At scale 0.3 a 0.1 s frame adds only 0.03 s of scaled time, so 0.3 s takes 10 frames instead
  // of 3. At scale 0 it never adds up.
  int scaledFrame;  // frame on which a 0.3 s scaled wait ends (0: not within 20 frames)
  int realFrame;    // frame on which a 0.3 s real wait ends
};

class SequenceTimeScale : public SequenceWorld, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SequenceTimeScale, ScaledWaitsStretchOrHoldAndRealWaitsDoNot) {
  const ScaleCase& c = GetParam();
  world.time().SetTimeScale(c.timeScale);
  StartSequence(rec, WaitScaled(rec, 0.3f));
  StartSequence(rec, WaitReal(rec, 0.3f));
  // Zero stands for "not seen", the same value the table uses for a wait that does not end within
  // the 20 frames.
  int scaledAt = 0, realAt = 0;
  for (int f = 1; f <= 20; ++f) {
    // Only entries added by this frame are looked at, which ties each mark to the loop's own frame
    // number.
    const std::size_t before = rec.log.size();
    Frame(0.1);
    for (std::size_t i = before; i < rec.log.size(); ++i) {
      if (rec.log[i].rfind("scaled", 0) == 0) scaledAt = f;
      if (rec.log[i].rfind("real", 0) == 0) realAt = f;
    }
  }
  EXPECT_EQ(scaledAt, c.scaledFrame);
  EXPECT_EQ(realAt, c.realFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, SequenceTimeScale,
                         ::testing::Values(ScaleCase{"Normal", 1.0f, 3, 3}, ScaleCase{"SlowMotion", 0.3f, 10, 3},
                                           ScaleCase{"Stopped", 0.0f, 0, 3}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(SequenceWorld, StopsWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
  SequenceHandle h = StartSequence(rec, WaitFrames(rec, 100, "long"), "long");
  rec.SetEnabled(false);
  Frame(0.1, 2);
  EXPECT_TRUE(h.IsRunning());
  rec.SetEnabled(true);
  GameObject* parent = world.CreateObject("Parent");
  obj->transform().SetParent(&parent->transform());
  parent->SetActive(false);  // an ancestor going inactive counts
  EXPECT_FALSE(h.IsRunning());
  parent->SetActive(true);
  // 200 frames are more than the 100 the body waits for, so a sequence that was merely paused
  // would have noted its end by now.
  Frame(0.1, 200);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"long:begin@0"}));
}

TEST_F(SequenceWorld, StartingOnAnInactiveObjectIsRefused) {
  LogCapture log;
  obj->SetActive(false);
  SequenceHandle h = StartSequence(rec, WaitFrames(rec, 1, "x"));
  EXPECT_FALSE(h.IsRunning());
  // The body's first statement writes a mark, so an empty log shows that creating the coroutine
  // runs none of it; only a successful start does.
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not started"));
}

TEST_F(SequenceWorld, StopsWhenTheOwnerIsDestroyedAndMayRunOnAnotherObjectsComponent) {
  GameObject* other = world.CreateObject("Other");
  Recorder& otherRec = other->AddComponent<Recorder>();
  // Started by code of `rec` but owned by `otherRec`: it lives and dies with the other object.
  SequenceHandle h = StartSequence(otherRec, WaitFrames(rec, 100, "borrowed"));
  obj->SetActive(false);
  EXPECT_TRUE(h.IsRunning());
  obj->SetActive(true);
  Destroy(&otherRec);
  // No frame has passed since Destroy: the sequence ends with the call, not at the next step.
  EXPECT_FALSE(h.IsRunning());
  Frame(0.1, 3);
  EXPECT_EQ(rec.log.size(), 1u);
}

// A name need not be unique: stopping "A" ends both of its sequences and returns how many there
// were. Stopping through a handle returns a bool, false when the sequence has already ended.
TEST_F(SequenceWorld, StopByNameAndByHandle) {
  SequenceHandle a1 = StartSequence(rec, WaitFrames(rec, 5, "a1"), "A");
  SequenceHandle a2 = StartSequence(rec, WaitFrames(rec, 5, "a2"), "A");
  SequenceHandle b = StartSequence(rec, WaitFrames(rec, 5, "b"), "B");
  SequenceHandle c = StartSequence(rec, WaitFrames(rec, 5, "c"), "C");
  EXPECT_EQ(RunningSequenceCount(rec, "A"), 2);
  EXPECT_EQ(StopSequence(rec, "A"), 2);
  EXPECT_FALSE(a1.IsRunning());
  EXPECT_FALSE(a2.IsRunning());
  EXPECT_TRUE(StopSequence(b));
  EXPECT_FALSE(StopSequence(b));
  EXPECT_TRUE(c.IsRunning());
  Frame(0.1, 6);
  EXPECT_EQ(rec.log.back(), "c:end@5");
  // The last sequence finished by itself on frame 5, so nothing is left to stop.
  EXPECT_EQ(StopAllSequences(rec), 0);
}

struct Nesting : Component {
  std::vector<std::string> steps;
  Coroutine Inner(int frames) {
    steps.push_back("inner begin " + std::to_string(world().time().frameCount()));
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    steps.push_back("inner end " + std::to_string(world().time().frameCount()));
  }
  Coroutine Outer() {
    steps.push_back("outer begin");
    // The inner body runs as part of this sequence: the outer one waits here and goes on in the
    // same frame in which the inner one ends.
    co_await Inner(2);
    steps.push_back("outer after inner " + std::to_string(world().time().frameCount()));
    co_await Inner(0);  // a body with no wait runs straight through
    steps.push_back("outer end");
  }
  Coroutine Thrower() {
    co_await NextFrame{};
    throw std::runtime_error("inner failure");
  }
  Coroutine Catcher() {
    try {
      co_await Thrower();
    } catch (const std::exception& e) {
      steps.push_back(std::string("caught ") + e.what());
    }
  }
};

// Inner(2) begins on frame 0 and ends on frame 2. Everything after it, including the whole of
// Inner(0), also happens on frame 2; a frame lost on entering or leaving a nested body would show
// in these numbers.
TEST_F(SequenceWorld, NestedBodiesRunInsideTheSequenceWithoutLosingFrames) {
  Nesting& n = obj->AddComponent<Nesting>();
  SequenceHandle h = StartSequence(n, n.Outer());
  Frame(0.1, 3);
  EXPECT_EQ(n.steps, (std::vector<std::string>{"outer begin", "inner begin 0", "inner end 2", "outer after inner 2",
                                               "inner begin 2", "inner end 2", "outer end"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceWorld, StoppingTheOuterSequenceStopsTheNestedBody) {
  Nesting& n = obj->AddComponent<Nesting>();
  SequenceHandle h = StartSequence(n, n.Outer());
  Frame(0.1);
  // At this point the outer body is suspended inside Inner, after one of its two waits. The five
  // further frames would be enough for "inner end" if the nested body were still alive.
  h.Stop();
  Frame(0.1, 5);
  EXPECT_EQ(n.steps, (std::vector<std::string>{"outer begin", "inner begin 0"}));
}

// Thrower fails only after a wait, so the exception is raised while a frame resumes it and not
// inside StartSequence. It still comes out of the co_await in Catcher, where an ordinary catch
// takes it.
TEST_F(SequenceWorld, NestedExceptionsReachTheAwaitingBody) {
  Nesting& n = obj->AddComponent<Nesting>();
  StartSequence(n, n.Catcher());
  Frame(0.1, 2);
  EXPECT_EQ(n.steps, (std::vector<std::string>{"caught inner failure"}));
}

Coroutine FailsAfterAFrame(Recorder& r) {
  co_await NextFrame{};
  r.Mark("before throw");
  throw std::runtime_error("step failed");
}

// The first sequence fails on frame 1 while the other goes on to frame 3. The logged error must
// carry both the exception's text and the sequence's name.
TEST_F(SequenceWorld, AnExceptionEndsOnlyThatSequence) {
  LogCapture log;
  SequenceHandle bad = StartSequence(rec, FailsAfterAFrame(rec), "bad");
  SequenceHandle good = StartSequence(rec, WaitFrames(rec, 3, "good"), "good");
  Frame(0.1, 3);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_FALSE(good.IsRunning());
  EXPECT_EQ(rec.log.back(), "good:end@3");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "step failed"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad"));
}

Coroutine AwaitOther(Recorder& r, SequenceHandle other) {
  co_await other;
  r.Mark("other done");
}

TEST_F(SequenceWorld, AwaitingAnotherSequence) {
  SequenceHandle inner = StartSequence(rec, WaitFrames(rec, 2, "inner"));
  StartSequence(rec, AwaitOther(rec, inner));
  Frame(0.1, 2);
  EXPECT_EQ(rec.log.back(), "other done@2");  // the awaiting one comes later in start order
  rec.log.clear();
  StartSequence(rec, AwaitOther(rec, inner));  // already ended: continues at once
  // Still frame 2, as no step was made: the mark is written inside StartSequence.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"other done@2"}));
}

// On frame 1 the spawner is resumed first and starts "late", which begins at once. Its wait does
// not count the frame in progress, so it ends on frame 2, while "second", already waiting since
// frame 0, ends on frame 1.
TEST_F(SequenceWorld, ResumeOrderIsStartOrderAndLateStartsWaitForTheNextFrame) {
  struct Spawner : Component {
    Recorder* rec = nullptr;
    Coroutine Body() {
      co_await NextFrame{};
      rec->Mark("spawner");
      StartSequence(*rec, WaitFrames(*rec, 1, "late"));  // during resumption: first wait now
    }
  };
  Spawner& s = obj->AddComponent<Spawner>();
  s.rec = &rec;
  StartSequence(s, s.Body());
  StartSequence(rec, WaitFrames(rec, 1, "second"));
  Frame();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"second:begin@0", "spawner@1", "late:begin@1", "second:end@1"}));
  Frame();
  EXPECT_EQ(rec.log.back(), "late:end@2");
}

TEST_F(SequenceWorld, ConditionsEndOfFrameAndFixedStepWaits) {
  struct Waiter : Component {
    bool flag = false;
    std::vector<std::string> seen;
    Coroutine Until() {
      co_await WaitUntil{[this] { return flag; }};
      seen.push_back("until " + std::to_string(world().time().frameCount()));
      co_await WaitWhile{[this] { return flag; }};
      seen.push_back("while " + std::to_string(world().time().frameCount()));
    }
    Coroutine End() {
      co_await EndOfFrame{};
      seen.push_back("end of frame " + std::to_string(world().time().frameCount()));
    }
    Coroutine Fixed() {
      co_await NextFixedStep{};
      seen.push_back("fixed " + std::to_string(world().time().frameCount()));
    }
  };
  Waiter& w = obj->AddComponent<Waiter>();
  StartSequence(w, w.Until());
  Frame(0.1, 2);
  EXPECT_TRUE(w.seen.empty());
  // Two frames have passed with the flag down. Raising it now ends WaitUntil on frame 3, and
  // lowering it after that frame ends WaitWhile on frame 4.
  w.flag = true;
  Frame();
  w.flag = false;
  Frame();
  EXPECT_EQ(w.seen, (std::vector<std::string>{"until 3", "while 4"}));

  w.seen.clear();
  world.time().SetTimeScale(0.0f);  // no fixed steps: the fixed wait holds
  StartSequence(w, w.Fixed());
  StartSequence(w, w.End());
  Frame();
  EXPECT_EQ(w.seen, (std::vector<std::string>{"end of frame 5"}));
  // With time running again, the next 0.1 s frame includes a fixed step, and the held wait ends on
  // frame 6.
  world.time().SetTimeScale(1.0f);
  Frame();
  EXPECT_EQ(w.seen.back(), "fixed 6");
}

TEST_F(SequenceWorld, WaitingForATweenEndsOnCompletionOrKill) {
  struct Mover : Component {
    std::vector<std::string> seen;
    TweenHandle move;
    Coroutine Body() {
      move = tween::MoveX(transform(), 1.0f, 0.25f);
      co_await move;
      seen.push_back("completed " + std::to_string(world().time().frameCount()));
      // Lasts 10 s, far longer than the test, so only the kill can end this wait.
      move = tween::MoveX(transform(), 5.0f, 10.0f);
      co_await move;
      seen.push_back("killed " + std::to_string(world().time().frameCount()));
    }
  };
  Mover& m = obj->AddComponent<Mover>();
  StartSequence(m, m.Body());
  Frame(0.1, 3);  // completes at step 6 of frame 3; the sequence sees it at step 5 of frame 4
  EXPECT_TRUE(m.seen.empty());
  Frame();
  EXPECT_EQ(m.seen, (std::vector<std::string>{"completed 4"}));
  Frame();
  // Kills by target, not by handle. The waiting body goes on as it would after completion, but on
  // the next frame.
  tween::Kill(&m.transform());
  Frame();
  EXPECT_EQ(m.seen.back(), "killed 6");
}

// The body stops its own sequence while StartSequence is still running it, so the returned handle
// is already dead. The first increment happens, the one after the wait does not, and the count
// stays at 1.
TEST_F(SequenceWorld, SequenceStoppingItselfRunsOnToItsNextWait) {
  struct SelfStop : Component {
    int after = 0;
    Coroutine Body() {
      StopAllSequences(*this);
      ++after;  // still runs: the frame is destroyed at the next wait
      co_await NextFrame{};
      ++after;
    }
  };
  SelfStop& s = obj->AddComponent<SelfStop>();
  SequenceHandle h = StartSequence(s, s.Body());
  EXPECT_FALSE(h.IsRunning());
  Frame(0.1, 2);
  EXPECT_EQ(s.after, 1);
}

TEST_F(SequenceWorld, ThrowingConditionEndsTheSequenceWithALog) {
  struct Bad : Component {
    int calls = 0;
    Coroutine Body() {
      co_await WaitUntil{[this] {
        // The first check returns false and the sequence keeps waiting; the second throws. After
        // three frames the count is still 2, so a condition that has thrown is not asked again.
        if (++calls > 1) throw std::runtime_error("bad condition");
        return false;
      }};
    }
  };
  LogCapture log;
  Bad& b = obj->AddComponent<Bad>();
  SequenceHandle h = StartSequence(b, b.Body());
  Frame(0.1, 3);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(b.calls, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad condition"));
}

}  // namespace
}  // namespace engine
