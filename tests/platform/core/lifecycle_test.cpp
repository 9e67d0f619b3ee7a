// Lifecycle order: created, enabled, started, per-frame, disabled, destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/platform/core/trace.h"

using coretest::EarlyTracer;
using coretest::Trace;
using coretest::Tracer;
using Lines = std::vector<std::string>;

namespace {

// Pins down when a world calls the hooks of its components and in what order, by comparing the
// lines that tracers write to a shared trace with an expected list. Many tests build objects, step
// the world to get past creation and start, clear the trace, make one change and step again. On
// active objects, creation and enabling show in the trace at once, while start and the per-frame
// calls need a step, and a queued destroy does its work late in that step. The table-driven part
// changes components from inside a running update loop and checks that frame and the next.
class CoreLifecycle : public ::testing::Test {
protected:
  CoreLifecycle() { world.time().SetFixedDeltaTime(10.0f); }  // no fixed steps unless a test wants them
  Trace trace;  // outlives the world: teardown still traces
  engine::World world;
  Tracer& Add(engine::GameObject& o, const std::string& label) { return o.AddComponent<Tracer>(trace, label); }
};

TEST_F(CoreLifecycle, ActiveObjectCreatesAtOnceAndStartsBeforeFirstUpdate) {
  world.time().SetFixedDeltaTime(0.02f);
  auto* o = world.CreateObject("A");
  Add(*o, "a");
  EXPECT_EQ(trace.lines, (Lines{"a:OnCreate", "a:OnEnable"}));
  trace.Clear();
  world.Step();
  world.Step();
  // A fixed step comes ahead of the update in its frame: one frame of 1/60 s is below 0.02 s, two
  // add up to about 0.033 s, so a single step is due in the second.
  EXPECT_EQ(trace.Only("a:On"), (Lines{"a:OnStart", "a:OnUpdate", "a:OnLateUpdate", "a:OnFixedUpdate",
                                       "a:OnUpdate", "a:OnLateUpdate"}))
      << "0.02 s fixed steps: none in the first 1/60 s frame, one in the second";
}

TEST_F(CoreLifecycle, InactiveObjectCreatesOnFirstActivationOnly) {
  auto* o = world.CreateObject("A");
  // Deactivated before the component is added, so OnCreate is held back; on an active object it
  // would run inside AddComponent.
  o->SetActive(false);
  auto& a = Add(*o, "a");
  a.SetEnabled(false);
  world.Step();
  EXPECT_TRUE(trace.lines.empty());
  o->SetActive(true);
  EXPECT_EQ(trace.lines, (Lines{"a:OnCreate"})) << "created even while disabled, but not enabled";
  a.SetEnabled(true);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(trace.lines, (Lines{"a:OnCreate", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
}

TEST_F(CoreLifecycle, InstantiateRunsCreatedCallsParentsFirstWithEarlierTypes) {
  world.Instantiate(nullptr, "Root", true, [&](engine::GameObject& root) {
    Add(root, "root");
    auto* b = world.CreateObject("B", &root);
    Add(*b, "b");
    auto* b1 = world.CreateObject("B1", b);
    Add(*b1, "b1");
    auto* c = world.CreateObject("C", &root);
    Add(*c, "c");
    // This one sits on a child and is added after the other tracers, yet its OnCreate comes first:
    // the order of types outranks parents-first, which then holds among the rest.
    c->AddComponent<EarlyTracer>(trace, "ground");
    auto* hidden = world.CreateObject("Hidden", &root);
    // An inactive branch is left out of the created calls, so no 'hidden' line is expected below.
    hidden->SetActive(false);
    Add(*hidden, "hidden");
    EXPECT_TRUE(trace.lines.empty()) << "nothing runs while the tree is built";
  });
  EXPECT_EQ(trace.Only(":OnCreate"), (Lines{"ground:OnCreate", "root:OnCreate", "b:OnCreate", "b1:OnCreate",
                                            "c:OnCreate"}));
  EXPECT_EQ(trace.lines.front(), "ground:OnCreate");
  EXPECT_EQ(trace.lines[1], "ground:OnEnable") << "each component is enabled right after its created call";
}

TEST_F(CoreLifecycle, InstantiateUnderInactiveParentWaits) {
  auto* parent = world.CreateObject("P");
  parent->SetActive(false);
  // The new tree hangs under an inactive parent, so its created calls wait for that parent's
  // activation and not just for the end of Instantiate.
  world.Instantiate(parent, "T", true, [&](engine::GameObject& root) { Add(root, "t"); });
  EXPECT_TRUE(trace.lines.empty());
  parent->SetActive(true);
  EXPECT_EQ(trace.lines, (Lines{"t:OnCreate", "t:OnEnable"}));
}

TEST_F(CoreLifecycle, InstantiateThatThrowsLeavesNothingBehind) {
  const std::size_t before = world.objectCount();
  EXPECT_THROW(world.Instantiate(nullptr, "T", true,
                                 [&](engine::GameObject& root) {
                                   Add(root, "t");
                                   // At the throw there are a root, a component and a child. All
                                   // must be rolled back without a created call, and the exception
                                   // must still reach the caller.
                                   world.CreateObject("Child", &root);
                                   throw std::runtime_error("bad content");
                                 }),
               std::runtime_error);
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_TRUE(trace.Only(":OnCreate").empty());
  world.Step();
}

TEST_F(CoreLifecycle, DisableIsNotDeactivate) {
  // Records object-level notices. Disabling a component must not cause one, while deactivating P
  // reports P and then its child C.
  struct Watch : engine::WorldSystem {
    std::vector<std::string> deactivated;
    void OnObjectDeactivated(engine::GameObject& o) override { deactivated.push_back(o.name()); }
  };
  auto& watch = world.AddSystem(std::make_unique<Watch>());
  auto* parent = world.CreateObject("P");
  auto* child = world.CreateObject("C", parent);
  auto& c = Add(*child, "c");
  world.Step();
  trace.Clear();

  c.SetEnabled(false);
  world.Step();
  EXPECT_EQ(trace.lines, (Lines{"c:OnDisable"})) << "a disabled component gets no per-frame calls";
  EXPECT_TRUE(watch.deactivated.empty());
  EXPECT_TRUE(child->activeInHierarchy());

  c.SetEnabled(true);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the object's own flag and stays true; only the combined state follows the
  // parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(watch.deactivated, (Lines{"P", "C"}));
  trace.Clear();
  world.Step();
  EXPECT_TRUE(trace.lines.empty());
  parent->SetActive(true);
  world.Step();
  EXPECT_EQ(trace.Only(":OnStart").size(), 0u) << "started only once";
  EXPECT_EQ(trace.lines.front(), "c:OnEnable");
}

TEST_F(CoreLifecycle, DeferredDestroyRunsAtFrameEndParentsFirst) {
  auto* parent = world.CreateObject("P");
  auto* child = world.CreateObject("C", parent);
  Add(*parent, "p");
  Add(*child, "c");
  auto* killer = world.CreateObject("K");
  auto& k = Add(*killer, "k");
  world.Step();
  trace.Clear();
  const engine::ObjectHandle ph = engine::MakeHandle(parent);
  const auto ch = engine::MakeHandle(child->GetComponent<Tracer>());
  bool sawGone = false;
  k.onUpdate = [&] {
    // The objects are marked at once but stay allocated until the end of the frame, so reading
    // destroyed() through the raw pointers is still valid here.
    engine::Destroy(parent);
    sawGone = !ph && !ch && parent->destroyed() && child->destroyed();
    trace.Add("k", "destroyed");
  };
  world.Step();
  EXPECT_TRUE(sawGone) << "handles read as gone at once";
  // p and c lose their OnLateUpdate although both had their update, and both are disabled before
  // either is destroyed.
  EXPECT_EQ(trace.lines, (Lines{"p:OnUpdate", "c:OnUpdate", "k:OnUpdate", "k:destroyed", "k:OnLateUpdate",
                                "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
  EXPECT_EQ(world.Find("P"), nullptr);
}

TEST_F(CoreLifecycle, DestroyDuringUpdateSkipsTheVictimAndIsSafe) {
  std::vector<engine::GameObject*> objs;
  for (int i = 0; i < 4; ++i) {
    objs.push_back(world.CreateObject("O" + std::to_string(i)));
    Add(*objs.back(), "o" + std::to_string(i));
  }
  world.Step();
  trace.Clear();
  auto& first = *objs[0]->GetComponent<Tracer>();
  auto& third = *objs[2]->GetComponent<Tracer>();
  first.onUpdate = [&] { engine::Destroy(objs[1]); };            // later in the order
  third.onUpdate = [&] { engine::Destroy(third); engine::Destroy(objs[0]); };  // itself, and an earlier one
  world.Step();
  // o1 is marked before its turn and gets skipped; o0 and o2 had already been called when they
  // were marked.
  EXPECT_EQ(trace.Only(":OnUpdate"), (Lines{"o0:OnUpdate", "o2:OnUpdate", "o3:OnUpdate"}));
  EXPECT_EQ(trace.Only(":OnDestroy"), (Lines{"o2:OnDestroy", "o1:OnDestroy", "o0:OnDestroy"}))
      << "lone components first, then objects in the order they were destroyed";
  trace.Clear();
  world.Step();
  EXPECT_EQ(trace.Only(":OnUpdate"), (Lines{"o3:OnUpdate"}));
  EXPECT_EQ(objs[2]->GetComponent<Tracer>(), nullptr);
  // Objects 0 and 1 are gone and object 2 has lost its tracer, so only o3 is left.
  EXPECT_EQ(world.componentCount(), 1u);
}

TEST_F(CoreLifecycle, ComponentAddedDuringUpdateRunsFromNextFrame) {
  auto* o = world.CreateObject("A");
  auto& a = Add(*o, "a");
  world.Step();
  trace.Clear();
  bool added = false;
  a.onUpdate = [&] {
    if (added) return;
    // Without this flag the next frame would add another 'late' component, whose created calls
    // would spoil the second comparison.
    added = true;
    Add(*o, "late");
  };
  world.Step();
  EXPECT_EQ(trace.Only("late:"), (Lines{"late:OnCreate", "late:OnEnable"}))
      << "no start or update in the frame it was added";
  trace.Clear();
  world.Step();
  EXPECT_EQ(trace.Only("late:"), (Lines{"late:OnStart", "late:OnUpdate", "late:OnLateUpdate"}));
}

TEST_F(CoreLifecycle, ComponentCreatedDuringStartStartsNextFrame) {
  auto* o = world.CreateObject("A");
  auto& a = Add(*o, "a");
  // Runs inside the start pass. The new component must not join the pass under way, nor the
  // updates that follow it in the same frame.
  a.onStart = [&] { Add(*o, "spawned"); };
  world.Step();
  EXPECT_TRUE(trace.Only("spawned:OnStart").empty());
  EXPECT_TRUE(trace.Only("spawned:OnUpdate").empty());
  trace.Clear();
  world.Step();
  EXPECT_EQ(trace.Only("spawned:"), (Lines{"spawned:OnStart", "spawned:OnUpdate", "spawned:OnLateUpdate"}));
}

TEST_F(CoreLifecycle, StartWaitsUntilEnabledAndRunsOnce) {
  auto* o = world.CreateObject("A");
  auto& a = Add(*o, "a");
  a.SetEnabled(false);
  world.Step();
  world.Step();
  EXPECT_TRUE(trace.Only(":OnStart").empty());
  // Toggling before the first start must not queue the start twice, and toggling after it must not
  // queue it again.
  a.SetEnabled(true);
  a.SetEnabled(false);
  a.SetEnabled(true);
  world.Step();
  a.SetEnabled(false);
  a.SetEnabled(true);
  world.Step();
  EXPECT_EQ(trace.Only(":OnStart").size(), 1u);
}

TEST_F(CoreLifecycle, PerFrameOrderIsCreationOrderAndStable) {
  std::vector<engine::GameObject*> objs;
  for (int i = 0; i < 6; ++i) objs.push_back(world.CreateObject("O" + std::to_string(i)));
  // Added out of object order: the order of AddComponent calls is what counts.
  for (int i : {3, 0, 5, 1, 4, 2}) Add(*objs[static_cast<std::size_t>(i)], std::to_string(i));
  // Its tracer was added third. Taking it out must close the gap and leave 3, 0, 1, 4, 2 in their
  // order.
  engine::Destroy(objs[5]);
  world.Step();
  trace.Clear();
  world.Step();
  EXPECT_EQ(trace.Only(":OnUpdate"), (Lines{"3:OnUpdate", "0:OnUpdate", "1:OnUpdate", "4:OnUpdate", "2:OnUpdate"}));
}

TEST_F(CoreLifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void OnUpdate() override { throw std::runtime_error("kaboom"); }
    // An int carries no message text, so this throw is the one reported as an unknown exception.
    void OnLateUpdate() override { throw 42; }
  };
  // Created before 'Good', so in each pass the throw comes ahead of the good tracer's call.
  world.CreateObject("Bad")->AddComponent<Thrower>();
  auto* good = world.CreateObject("Good");
  Add(*good, "good");
  engine::LogCapture log;
  world.Step();
  world.Step();
  EXPECT_EQ(trace.Only("good:OnUpdate").size(), 2u);
  EXPECT_EQ(trace.Only("good:OnLateUpdate").size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kaboom"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnUpdate"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Bad'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown exception"));
}

TEST_F(CoreLifecycle, ThrowingCreateStillEnables) {
  struct BadCreate : engine::Component {
    int enabled = 0;
    // The exception stays inside AddComponent, which goes on to OnEnable and still returns the
    // component; exactly one error is logged.
    void OnCreate() override { throw std::runtime_error("no"); }
    void OnEnable() override { ++enabled; }
  };
  engine::LogCapture log;
  auto& c = world.CreateObject("X")->AddComponent<BadCreate>();
  EXPECT_EQ(c.enabled, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(CoreLifecycle, DestroyedComponentIsNotFoundAndGetsNoFurtherCalls) {
  auto* o = world.CreateObject("A");
  auto& a = Add(*o, "a");
  world.Step();
  engine::Destroy(a);
  EXPECT_EQ(o->GetComponent<Tracer>(), nullptr);
  EXPECT_TRUE(a.destroyed());
  EXPECT_FALSE(a.isActiveAndEnabled());
  // Cleared after Destroy, so the OnDisable expected below shows that even disabling is put off
  // until the step.
  trace.Clear();
  world.Step();
  EXPECT_EQ(trace.lines, (Lines{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_TRUE(o->components().empty());
}

TEST_F(CoreLifecycle, ObjectCreatedUnderADyingParentDiesWithIt) {
  auto* parent = world.CreateObject("P");
  engine::Destroy(parent);
  // The marked parent is still allocated and can be passed here; the child takes on its destroyed
  // state and goes in the same step.
  auto* child = world.CreateObject("C", parent);
  Add(*child, "c");
  EXPECT_TRUE(child->destroyed());
  world.Step();
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(CoreLifecycle, OnDestroyMayDestroyAndCreateMore) {
  auto* a = world.CreateObject("A");
  auto* b = world.CreateObject("B");
  auto& ta = Add(*a, "a");
  Add(*b, "b");
  struct Chain : engine::Component {
    engine::GameObject* next = nullptr;
    void OnDestroy() override {
      // Runs while the world is working through its destroyed objects. The object marked here is
      // finished in that same step, whereas the newly created one is not marked and is the single
      // object left.
      engine::Destroy(next);
      world().CreateObject("Spawned");
    }
  };
  a->AddComponent<Chain>().next = b;
  (void)ta;
  engine::Destroy(a);
  world.Step();
  EXPECT_EQ(trace.Only(":OnDestroy"), (Lines{"a:OnDestroy", "b:OnDestroy"}));
  EXPECT_NE(world.Find("Spawned"), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(CoreLifecycle, ChildAddedToADyingParentInItsOnDestroyIsDestroyedToo) {
  struct Spawner : engine::Component {
    // A local struct cannot reach the fixture's members, so the trace is handed in by pointer.
    coretest::Trace* trace = nullptr;
    void OnDestroy() override {
      auto* late = world().CreateObject("Late", &gameObject());
      late->AddComponent<Tracer>(*trace, "late");
      auto* adopted = world().CreateObject("Adopted");
      adopted->AddComponent<Tracer>(*trace, "adopted");
      // It was created active at the root and so had its OnCreate before moving under the dying
      // parent. OnDestroy answers an earlier OnCreate, which the other object never got.
      adopted->SetParent(&gameObject());
    }
  };
  auto* p = world.CreateObject("P");
  p->AddComponent<Spawner>().trace = &trace;
  engine::Destroy(p);
  world.Step();  // ASan: no use of the freed parent
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(trace.Only(":OnDestroy"), (Lines{"adopted:OnDestroy"}))
      << "'late' was never active (created under a destroyed parent); 'adopted' was";
}

TEST_F(CoreLifecycle, TimedDestroyUsesScaledTime) {
  auto* o = world.CreateObject("A");
  engine::Destroy(o, 0.5f);
  world.time().SetTimeScale(0.0f);
  // Sixty frames at scale 0 add nothing to the delay. At scale 1, 29 frames of 1/60 s give about
  // 0.483 s, still under 0.5; the 30th reaches it and a 31st leaves room for rounding.
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_FALSE(o->destroyed());
  world.time().SetTimeScale(1.0f);
  for (int i = 0; i < 29; ++i) world.Step();
  EXPECT_NE(world.Find("A"), nullptr);
  world.Step();
  world.Step();
  EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(CoreLifecycle, DestroyImmediateOutsideTheFrame) {
  auto* o = world.CreateObject("A");
  Add(*o, "a");
  engine::Destroy(o);  // queued, then made immediate: must not be processed twice
  engine::DestroyImmediate(o);
  EXPECT_EQ(trace.Only(":OnDestroy").size(), 1u);
  EXPECT_EQ(world.objectCount(), 0u);
  world.Step();
  EXPECT_EQ(trace.Only(":OnDestroy").size(), 1u);
}

TEST_F(CoreLifecycle, WorldTeardownDisablesAndDestroysEverything) {
  // Declared outside the block because the world's destructor writes to it at the closing brace.
  Trace local;
  {
    engine::World w;
    auto* o = w.CreateObject("A");
    o->AddComponent<Tracer>(local, "a");
    w.CreateObject("B", o)->AddComponent<Tracer>(local, "b");
    w.Step();
  }
  // The filter ':OnD' matches OnDisable and OnDestroy alike, so this also shows that all disabling
  // is over before the first destroy.
  EXPECT_EQ(local.Only(":OnD"), (Lines{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
}

// --- Changes to what the per-frame loops call, made while a loop runs ---------------------------

// Four objects O0..O3 with tracers o0..o3, all started; `before` runs before a frame, `during`
// in o1's first OnUpdate of the next frame. That frame and the one after give the listed calls.
struct LoopScene {
  engine::World& world;
  Trace& trace;
  std::vector<engine::GameObject*> o;
  std::vector<Tracer*> t;
};
// One row of the table. An empty function means nothing is done at that point, and the lists are
// compared whole, so a repeated call fails just as a lost one does.
struct LoopChange {
  std::string name;
  std::function<void(LoopScene&)> before;
  std::function<void(LoopScene&)> during;
  Lines updates;      // this frame
  Lines lateUpdates;  // this frame
  Lines nextUpdates;  // the frame after
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of LoopChange.
void PrintTo(const LoopChange& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each row, so no world or trace carries over between rows.
class CoreLoopChanges : public CoreLifecycle, public ::testing::WithParamInterface<LoopChange> {};

TEST_P(CoreLoopChanges, FollowCreationOrderAndTheStateAtEachTurn) {
  const LoopChange& c = GetParam();
  LoopScene scene{world, trace, {}, {}};
  for (int i = 0; i < 4; ++i) {
    scene.o.push_back(world.CreateObject("O" + std::to_string(i)));
    scene.t.push_back(&Add(*scene.o.back(), "o" + std::to_string(i)));
  }
  // Gets the starts of o0 to o3 out of the way before anything is changed.
  world.Step();
  if (c.before) c.before(scene);
  world.Step();  // the loops meet what `before` changed
  // Limits the change to the first of the two checked frames; the second then shows its lasting
  // effect.
  bool done = false;
  // Hooked to o1, so the loop has one tracer behind it and two still ahead when the change is
  // made.
  scene.t[1]->onUpdate = [&] {
    if (!done && c.during) c.during(scene);
    done = true;
  };
  trace.Clear();
  world.Step();
  EXPECT_EQ(trace.Only(":OnUpdate"), c.updates);
  EXPECT_EQ(trace.Only(":OnLateUpdate"), c.lateUpdates);
  trace.Clear();
  world.Step();
  EXPECT_EQ(trace.Only(":OnUpdate"), c.nextUpdates);
}

const Lines kAllUpdates{"o0:OnUpdate", "o1:OnUpdate", "o2:OnUpdate", "o3:OnUpdate"};
const Lines kAllLate{"o0:OnLateUpdate", "o1:OnLateUpdate", "o2:OnLateUpdate", "o3:OnLateUpdate"};

// The rows follow one rule: a component enabled ahead of the loop's position runs in this loop,
// one behind it waits for the next loop. The late loop counts as a next loop, so enabling o0 from
// o1 misses this frame's OnUpdate but still gets its OnLateUpdate.
INSTANTIATE_TEST_SUITE_P(
    Table, CoreLoopChanges,
    ::testing::Values(
        LoopChange{"NothingChanges", {}, {}, kAllUpdates, kAllLate, kAllUpdates},
        LoopChange{"ReEnabledAndReactivatedOnesKeepTheirPlaces",
                   [](LoopScene& s) {
                     s.t[0]->SetEnabled(false);
                     s.o[1]->SetActive(false);
                     s.world.Step();  // the loops drop them
                     // Switched back on after a frame without them, they must return to their
                     // places by creation and not go to the end of the loop.
                     s.t[0]->SetEnabled(true);
                     s.o[1]->SetActive(true);
                   },
                   {}, kAllUpdates, kAllLate, kAllUpdates},
        LoopChange{"EnablingALaterOneRunsItInThisLoop", [](LoopScene& s) { s.t[3]->SetEnabled(false); },
                   [](LoopScene& s) { s.t[3]->SetEnabled(true); }, kAllUpdates, kAllLate, kAllUpdates},
        LoopChange{"EnablingAnEarlierOneRunsItFromTheNextLoop", [](LoopScene& s) { s.t[0]->SetEnabled(false); },
                   [](LoopScene& s) { s.t[0]->SetEnabled(true); }, {"o1:OnUpdate", "o2:OnUpdate", "o3:OnUpdate"},
                   kAllLate, kAllUpdates},
        LoopChange{"ActivatingALaterObjectRunsItInThisLoop", [](LoopScene& s) { s.o[2]->SetActive(false); },
                   [](LoopScene& s) { s.o[2]->SetActive(true); }, kAllUpdates, kAllLate, kAllUpdates},
        LoopChange{"DisablingALaterOneSkipsIt", {}, [](LoopScene& s) { s.t[2]->SetEnabled(false); },
                   {"o0:OnUpdate", "o1:OnUpdate", "o3:OnUpdate"},
                   {"o0:OnLateUpdate", "o1:OnLateUpdate", "o3:OnLateUpdate"},
                   {"o0:OnUpdate", "o1:OnUpdate", "o3:OnUpdate"}},
        LoopChange{"DeactivatingAndReactivatingALaterObjectKeepsItsTurn", {},
                   [](LoopScene& s) {
                     // Off and on again before the loop gets there: o3 must neither lose its turn
                     // nor be called twice.
                     s.o[3]->SetActive(false);
                     s.o[3]->SetActive(true);
                   },
                   kAllUpdates, kAllLate, kAllUpdates},
        LoopChange{"DisablingItselfAndReEnablingAnEarlierOne", {},
                   [](LoopScene& s) {
                     // o1 is already in its OnUpdate, so that line stays and only its later calls
                     // stop. o0 has had its turn, and switching it off and on must not give it a
                     // second one.
                     s.t[1]->SetEnabled(false);
                     s.t[0]->SetEnabled(false);
                     s.t[0]->SetEnabled(true);
                   },
                   kAllUpdates, {"o0:OnLateUpdate", "o2:OnLateUpdate", "o3:OnLateUpdate"},
                   {"o0:OnUpdate", "o2:OnUpdate", "o3:OnUpdate"}},
        LoopChange{"DestroyingALaterOneAtOnce", {}, [](LoopScene& s) { engine::DestroyImmediate(s.t[2]); },
                   {"o0:OnUpdate", "o1:OnUpdate", "o3:OnUpdate"},
                   {"o0:OnLateUpdate", "o1:OnLateUpdate", "o3:OnLateUpdate"},
                   {"o0:OnUpdate", "o1:OnUpdate", "o3:OnUpdate"}},
        LoopChange{"DestroyingAnEarlierObjectAtOnceAfterEnablingALaterOne", [](LoopScene& s) { s.t[3]->SetEnabled(false); },
                   [](LoopScene& s) {
                     // This adds an entry ahead of the loop's position and the next line removes
                     // one behind it. The loop must allow for both, so that o2 and o3 each still
                     // run exactly once.
                     s.t[3]->SetEnabled(true);
                     engine::DestroyImmediate(s.o[0]);
                   },
                   kAllUpdates, {"o1:OnLateUpdate", "o2:OnLateUpdate", "o3:OnLateUpdate"},
                   {"o1:OnUpdate", "o2:OnUpdate", "o3:OnUpdate"}},
        LoopChange{"EnablingOneThatNeverStartedWaitsForItsStart",
                   [](LoopScene& s) {
                     // Added and at once disabled, so its start is still pending when it is
                     // enabled during a later update. That frame's start pass is over, so it gets
                     // no update or late update until the next frame, where it comes last by
                     // creation.
                     s.t.push_back(&s.o[3]->AddComponent<Tracer>(s.trace, "n"));
                     s.t.back()->SetEnabled(false);
                   },
                   [](LoopScene& s) { s.t[4]->SetEnabled(true); }, kAllUpdates, kAllLate,
                   {"o0:OnUpdate", "o1:OnUpdate", "o2:OnUpdate", "o3:OnUpdate", "n:OnUpdate"}}),
    [](const auto& info) { return info.param.name; });

// A class gets the hooks its parent class has; one without a hook still gets the others.
TEST_F(CoreLifecycle, LoopsCallInheritedHooksAndSkipOnlyTheMissingOnes) {
  struct Counter : engine::Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
  };
  // Declares no hook of its own, so the world has to find OnUpdate through Counter.
  struct Inherits : Counter {};
  struct LateOnly : engine::Component {
    int lates = 0;
    void OnLateUpdate() override { ++lates; }
  };
  auto* o = world.CreateObject("O");
  auto& inherits = o->AddComponent<Inherits>();
  auto& late = o->AddComponent<LateOnly>();
  Add(*o, "t");
  for (int i = 0; i < 3; ++i) world.Step();
  // Taken out and put back, it must rejoin the late loop in its place: 3 frames before and 1 after
  // make 4 calls.
  late.SetEnabled(false);
  late.SetEnabled(true);
  world.Step();
  EXPECT_EQ(inherits.updates, 4);
  EXPECT_EQ(late.lates, 4);
  EXPECT_EQ(trace.Only("t:OnUpdate").size(), 4u);
  EXPECT_EQ(trace.Only("t:OnLateUpdate").size(), 4u);
}

}  // namespace
