// Generation-checked handles and static events.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/platform/core/trace.h"

namespace {

// Checks that handles notice the death of what they point to, and that events cope with changes
// made while they are being raised. The handle tests destroy a component, its object or the whole
// world and expect the handles to read as empty without a frame step. The event tests use
// Subscription objects, whose lifetime decides whether a handler is called, and alter the list, a
// subscriber or the event itself from inside a handler.
struct IDamage {
  virtual ~IDamage() = default;
  virtual void TakeDamage(int amount) = 0;
};

struct Health : engine::Component, IDamage {
  int hp = 10;
  void TakeDamage(int amount) override { hp -= amount; }
};

TEST(CoreHandles, GoneAtOnceAfterDestroyAndNeverRevivedBySlotReuse) {
  engine::World world;
  auto* o = world.CreateObject("A");
  auto& h = o->AddComponent<Health>();
  engine::ObjectHandle oh = engine::MakeHandle(o);
  engine::ComponentHandle<Health> hh = engine::MakeHandle(h);
  // IDamage is a second base of Health, so this pointer has another address than the Component
  // base; the handle must still follow the same component and give the interface pointer back.
  engine::ComponentHandle<IDamage> ih = engine::MakeHandle(static_cast<IDamage*>(&h));
  engine::ComponentHandle<engine::Component> base = hh;  // up-cast keeps identity
  ASSERT_TRUE(oh && hh && ih && base);
  EXPECT_EQ(ih.get(), static_cast<IDamage*>(&h));
  EXPECT_TRUE(base == hh);

  // The checks that follow come before any Step, so destruction has to show in the handles from
  // this call on.
  engine::Destroy(o);
  EXPECT_FALSE(oh);
  EXPECT_FALSE(hh) << "a component handle goes with its object";
  EXPECT_EQ(ih.get(), nullptr);
  EXPECT_EQ(base.get(), nullptr);
  world.Step();
  // New objects reuse the freed slots; the old handles must stay dead.
  for (int i = 0; i < 8; ++i) world.CreateObject("B")->AddComponent<Health>();
  EXPECT_FALSE(oh);
  EXPECT_FALSE(hh);
  EXPECT_FALSE(ih);
}

TEST(CoreHandles, ComponentHandleDiesAloneWhenOnlyTheComponentIsDestroyed) {
  engine::World world;
  auto* o = world.CreateObject("A");
  auto hh = engine::MakeHandle(o->AddComponent<Health>());
  auto oh = engine::MakeHandle(o);
  engine::Destroy(hh.get());
  EXPECT_FALSE(hh);
  EXPECT_TRUE(oh);
  EXPECT_EQ(o->GetComponent<IDamage>(), nullptr);
}

TEST(CoreHandles, HandlesOfDestroyedWorldAreGone) {
  engine::ObjectHandle oh;
  {
    engine::World world;
    oh = engine::MakeHandle(world.CreateObject("A"));
    EXPECT_TRUE(oh);
  }
  EXPECT_FALSE(oh);
  EXPECT_FALSE(engine::ObjectHandle());
}

// --- Events ---

TEST(CoreEvents, SubscribersRunInOrderAndUnsubscribeByScope) {
  engine::Event<int> ev;
  std::vector<int> calls;
  auto a = ev.Subscribe([&](int v) { calls.push_back(v); });
  {
    // This subscription ends with the block, so Raise(1) pushes 1 and 10 while Raise(2) reaches
    // the outer handler alone.
    auto b = ev.Subscribe([&](int v) { calls.push_back(v * 10); });
    ev.Raise(1);
  }
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
  EXPECT_EQ(ev.handlerCount(), 1u);
}

TEST(CoreEvents, SubscribeDuringRaiseRunsFromNextRaise) {
  engine::Event<> ev;
  int late = 0;
  std::vector<engine::Subscription> subs;
  subs.push_back(ev.Subscribe([&] {
    // The first raise adds one late handler, which must wait. The second runs it once and adds
    // another that waits in turn, so late is 0, then 1.
    if (subs.size() < 50) subs.push_back(ev.Subscribe([&] { ++late; }));  // grows the list while raising
  }));
  ev.Raise();
  EXPECT_EQ(late, 0);
  ev.Raise();
  EXPECT_EQ(late, 1);
}

TEST(CoreEvents, UnsubscribeDuringRaiseStopsLaterHandlersAtOnce) {
  engine::Event<> ev;
  std::vector<std::string> calls;
  engine::Subscription second;
  auto first = ev.Subscribe([&] {
    calls.push_back("first");
    second.Reset();
  });
  second = ev.Subscribe([&] { calls.push_back("second"); });
  auto third = ev.Subscribe([&] { calls.push_back("third"); });
  ev.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(CoreEvents, SubscriberDestroyedDuringRaiseIsNotCalled) {
  engine::World world;
  static engine::Event<> onAlarm;  // a class's static event
  struct Listener : engine::Component {
    engine::Subscription sub;
    int heard = 0;
    void OnEnable() override { sub = onAlarm.Subscribe([this] { ++heard; }); }
    // Takes the handler, which holds a raw this, off the static event before the component is
    // freed.
    void OnDestroy() override { sub.Reset(); }
  };
  struct Killer : engine::Component {
    engine::GameObject* victim = nullptr;
    engine::Subscription sub;
    void OnEnable() override {
      // Killer is added before Listener and so subscribes first; the listener is freed while its
      // own call is still pending.
      sub = onAlarm.Subscribe([this] {
        engine::DestroyImmediate(victim);  // the worst case: freed during the raise
      });
    }
  };
  auto& killer = world.CreateObject("K")->AddComponent<Killer>();
  auto* victimObj = world.CreateObject("V");
  victimObj->AddComponent<Listener>();
  killer.victim = victimObj;
  onAlarm.Raise();  // ASan reports a use after free if the dead handler were called
  EXPECT_EQ(onAlarm.handlerCount(), 1u);
  killer.sub.Reset();
}

TEST(CoreEvents, ThrowingHandlerIsLoggedAndOthersRun) {
  engine::Event<int> ev;
  ev.SetName("OnHit");
  int after = 0;
  // Subscribed first, so after reaching 1 proves that the exception did not end the raise.
  auto a = ev.Subscribe([](int) { throw std::runtime_error("handler failed"); });
  auto b = ev.Subscribe([&](int) { ++after; });
  engine::LogCapture log;
  ev.Raise(3);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnHit: handler failed"));
}

TEST(CoreEvents, SubscriptionMayOutliveItsEventAndTheEventMayDieInAHandler) {
  engine::Subscription keep;
  {
    engine::Event<> ev;
    keep = ev.Subscribe([] {});
  }
  keep.Reset();  // no crash: the event is gone
  auto ev = std::make_unique<engine::Event<>>();
  int later = 0;
  // Captured by reference, so this destroys the event in the middle of its own raise; the handler
  // behind it must still be called once.
  auto s1 = ev->Subscribe([&] { ev.reset(); });
  auto s2 = ev->Subscribe([&] { ++later; });
  ev->Raise();
  EXPECT_EQ(later, 1);
  EXPECT_EQ(ev, nullptr);
}

TEST(CoreEvents, RecursiveRaiseIsAllowed) {
  engine::Event<int> ev;
  std::vector<int> seen;
  auto s = ev.Subscribe([&](int depth) {
    seen.push_back(depth);
    // The raises nest as 0, 1, 2, 3 and stop there, because depth 3 fails the condition.
    if (depth < 3) ev.Raise(depth + 1);
  });
  ev.Raise(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
