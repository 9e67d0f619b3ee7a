// The event bus: one delivery per frame, in announce order, and callback identity rules.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/event_manager.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"

namespace {

using Tavik::EventCallback;
using Tavik::EventManager;
using Tavik::EventType;

// Tests announce events, advance the world by frames and compare what the recorders left in seen.
// The bus is fetched after the reset, so subscriptions of an earlier test are not carried over.
class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetProcessState();
    bus = EventManager::Instance();
    ASSERT_NE(bus, nullptr);
  }
  void TearDown() override { engine::ResetProcessState(); }
  // The target and key form the callback's identity, while the tag only shows up in the output.
  // Two recorders can therefore be equal to the bus and still be told apart in seen. Data must be
  // an int or empty, as any_cast throws for other types; the tag "c" with 3 gives "c:3".
  EventCallback Recorder(const void* target, const std::string& key, std::string tag) {
    return EventCallback(target, key, [this, tag](const std::any& data) {
      seen.push_back(tag + (data.has_value() ? ":" + std::to_string(std::any_cast<int>(data)) : ""));
    });
  }
  engine::World world;
  EventManager* bus = nullptr;
  std::vector<std::string> seen;
};

TEST_F(EventManagerTest, DeliversOneEventPerFrameInAnnounceOrder) {
  // Only the address matters: it serves as the target in the callback's identity.
  int owner = 0;
  bus->Subscribe(EventType::CoinAmountChanged, Recorder(&owner, "coins", "c"));
  bus->Subscribe(EventType::VipChanged, Recorder(&owner, "vip", "v"));
  for (int i = 0; i < 10; ++i) bus->Annouce(EventType::CoinAmountChanged, i);
  bus->Annouce(EventType::VipChanged);
  EXPECT_TRUE(seen.empty()) << "Annouce never calls back";
  for (int frame = 1; frame <= 11; ++frame) {
    // Ten coin events and one VIP event take eleven frames, even though they have different types.
    // The queue is shared, so "v" has to wait for all the coins.
    world.Step();
    ASSERT_EQ(seen.size(), static_cast<size_t>(frame));
  }
  EXPECT_EQ(seen.front(), "c:0");
  EXPECT_EQ(seen[9], "c:9");
  EXPECT_EQ(seen.back(), "v");
  world.Step();
  EXPECT_EQ(seen.size(), 11u);
}

// The listener is looked up when the event's turn comes, not when it is announced. Subscribing one
// frame later is too late, and the event is not kept for a retry.
TEST_F(EventManagerTest, AnEventWithNoListenerAtItsTurnIsDropped) {
  bus->Annouce(EventType::ConfigsLoaded);
  world.Step();  // dropped here
  int owner = 0;
  bus->Subscribe(EventType::ConfigsLoaded, Recorder(&owner, "cfg", "late"));
  world.Step();
  world.Step();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bus->pendingCount(), 0u);
}

// The first delivery works on the listeners present at its start, so "other" is still called after
// self has changed the list. The second one finds "other" and then "late", which was added at the
// end.
TEST_F(EventManagerTest, ChangesFromInsideADeliveryCountFromTheNextOne) {
  int owner = 0;
  EventCallback late = Recorder(&owner, "late", "late");
  // Declared before it is assigned, because the lambda refers to self in order to unsubscribe it.
  EventCallback self;
  self = EventCallback(&owner, "self", [&](const std::any&) {
    seen.push_back("self");
    bus->Unsubscribe(EventType::NewItem, self);
    bus->Subscribe(EventType::NewItem, late);
  });
  bus->Subscribe(EventType::NewItem, self);
  bus->Subscribe(EventType::NewItem, Recorder(&owner, "other", "other"));
  bus->Annouce(EventType::NewItem);
  bus->Annouce(EventType::NewItem);
  world.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"self", "other"}));
  world.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"self", "other", "other", "late"}));
}

TEST_F(EventManagerTest, AThrowingCallbackIsLoggedAndTheOthersStillHearTheEvent) {
  int owner = 0;
  bus->Subscribe(EventType::LevelComplete, EventCallback([](const std::any&) { throw std::runtime_error("boom"); }));
  bus->Subscribe(EventType::LevelComplete, Recorder(&owner, "after", "after"));
  bus->Annouce(EventType::LevelComplete);
  // The second event shows that a throw neither stops the bus nor blocks later deliveries.
  bus->Annouce(EventType::LevelComplete);
  // Has to exist before the step, since the error is logged during delivery.
  engine::LogCapture log;
  world.Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(seen, std::vector<std::string>{"after"});
  world.Step();
  EXPECT_EQ(seen.size(), 2u);
}

// Subscribe/unsubscribe identity: which registrations are left and called.
struct IdentityCase {
  const char* name;
  // Steps on the bus with callbacks a, b (same key "h", different functions) and c (no key).
  std::function<void(EventManager&, EventCallback&, EventCallback&, EventCallback&)> steps;
  // Order counts: listeners are called in the order in which they were subscribed.
  std::vector<std::string> expected;  // tags called by one delivery
};

class EventIdentityTest : public EventManagerTest, public ::testing::WithParamInterface<IdentityCase> {};

// The row's steps change the registrations, then a single event makes those that are left report
// their tags.
TEST_P(EventIdentityTest, LeavesTheExpectedRegistrations) {
  int owner = 0;
  EventCallback a = Recorder(&owner, "h", "a");
  EventCallback b = Recorder(&owner, "h", "b");
  // Has neither target nor key, so no other callback can be equal to it.
  EventCallback c(EventCallback::Function([this](const std::any&) { seen.push_back("c"); }));
  GetParam().steps(*bus, a, b, c);
  bus->Annouce(EventType::BuyCharacter);
  world.Step();
  EXPECT_EQ(seen, GetParam().expected);
}

const EventType kT = EventType::BuyCharacter;
INSTANTIATE_TEST_SUITE_P(
    Table, EventIdentityTest,
    ::testing::Values(
        IdentityCase{"SameObjectTwiceIsOneRegistration",
                     [](EventManager& m, EventCallback& a, EventCallback&, EventCallback&) {
                       m.Subscribe(kT, a);
                       m.Subscribe(kT, a);
                     },
                     {"a"}},
        IdentityCase{"TwoObjectsForOneHandlerAreTwoRegistrations",
                     [](EventManager& m, EventCallback& a, EventCallback& b, EventCallback&) {
                       // Although a and b have the same target and key, both stay. Subscribe drops
                       // a repeat of the same object, whereas Unsubscribe goes by target and key,
                       // as the next row shows.
                       m.Subscribe(kT, a);
                       m.Subscribe(kT, b);
                     },
                     {"a", "b"}},
        IdentityCase{"UnsubscribeWithAnEqualCallbackRemovesOnlyTheLater",
                     [](EventManager& m, EventCallback& a, EventCallback& b, EventCallback&) {
                       m.Subscribe(kT, a);
                       m.Subscribe(kT, b);
                       int other = 0;
                       (void)other;
                       // A new callback with an empty function still matches a and b, because
                       // functions are not compared. Of the two matches the later one, b, is
                       // removed.
                       m.Unsubscribe(kT, EventCallback(a.target(), "h", [](const std::any&) {}));
                     },
                     {"a"}},
        IdentityCase{"UnsubscribeOfANeverSubscribedCallbackChangesNothing",
                     [](EventManager& m, EventCallback& a, EventCallback&, EventCallback& c) {
                       m.Subscribe(kT, a);
                       m.Unsubscribe(kT, c);
                       int stranger = 0;
                       // The key "h" matches but the target differs, and both must agree, so a
                       // stays.
                       m.Unsubscribe(kT, EventCallback(&stranger, "h", [](const std::any&) {}));
                     },
                     {"a"}},
        IdentityCase{"AKeylessCallbackIsRemovedOnlyByItself",
                     [](EventManager& m, EventCallback& a, EventCallback&, EventCallback& c) {
                       m.Subscribe(kT, c);
                       m.Subscribe(kT, a);
                       // Two keyless callbacks are not equal even if neither has a target, so this
                       // leaves c registered.
                       m.Unsubscribe(kT, EventCallback([](const std::any&) {}));
                       m.Unsubscribe(kT, a);
                     },
                     {"c"}},
        IdentityCase{"BoundMembersAreEqualWhenTargetAndMethodAgree",
                     [](EventManager& m, EventCallback&, EventCallback&, EventCallback& c) {
                       struct Listener {
                         void On(const std::any&) {}
                       };
                       // Two objects of the same type give two different targets for the same
                       // method.
                       static Listener l1, l2;
                       m.Subscribe(kT, EventCallback::Bind(&l1, &Listener::On));
                       m.Subscribe(kT, EventCallback::Bind(&l2, &Listener::On));
                       // Bind is called again instead of keeping the first result, which shows
                       // that the identity comes from the object and the method, not from the
                       // callback instance.
                       m.Unsubscribe(kT, EventCallback::Bind(&l1, &Listener::On));
                       EXPECT_EQ(m.subscriberCount(kT), 1u);
                       m.Unsubscribe(kT, EventCallback::Bind(&l2, &Listener::On));
                       EXPECT_EQ(m.subscriberCount(kT), 0u);
                       // Gives the delivery after the steps something to call. The result {"c"}
                       // also confirms that neither listener is left.
                       m.Subscribe(kT, c);
                     },
                     {"c"}}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

}  // namespace
