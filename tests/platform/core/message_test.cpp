// Message dispatch by name and action lists.
#include <gtest/gtest.h>

#include "tests/platform/core/trace.h"

namespace {

// Tests calling component methods by name, through SendMessage with its broadcast and upward forms
// and through action lists that store a target, type, method and argument. The fixture registers
// methods of small door and lamp components in a registry shared by the tests, which then look at
// the counters and fields those methods change. Trouble such as a target that is gone, an
// unsuitable argument or a throwing method is expected in the log and not as an exception.
struct Door : engine::Component {
  int opened = 0;
  float speed = 0;
  std::string label;
  void Open() { ++opened; }
  void SetSpeed(float s) { speed = s; }
  void SetLabel(const std::string& l) { label = l; }
};
struct FancyDoor : Door {
  int fancy = 0;
  void Open() { ++fancy; }  // hides Door::Open
};
// Has no registration of its own, so messages reach it through the entry for Door.
struct SlidingDoor : Door {};
struct Lamp : engine::Component {
  int on = 0;
  void Open() { ++on; }
};

class CoreMessages : public ::testing::Test {
protected:
  void SetUp() override {
    // The registry is reached through static calls and outlives the fixture, so it is emptied
    // before and after a test; otherwise methods added by one test could be found by the next.
    engine::Methods::ClearForTests();
    engine::Methods::For<Door>("Door").Add("Open", &Door::Open).Add("SetSpeed", &Door::SetSpeed).Add("SetLabel", &Door::SetLabel);
    engine::Methods::For<FancyDoor>("FancyDoor").Add("Open", &FancyDoor::Open);
    engine::Methods::For<Lamp>("Lamp").Add("Open", &Lamp::Open);
  }
  void TearDown() override { engine::Methods::ClearForTests(); }
  engine::World world;
};

TEST_F(CoreMessages, MissingReceiverIsTolerated) {
  auto* o = world.CreateObject("Empty");
  engine::LogCapture log;
  EXPECT_FALSE(engine::SendMessage(o, "Open"));
  // A null object is treated like one without a receiver: the result is false and nothing is
  // logged.
  EXPECT_FALSE(engine::SendMessage(static_cast<engine::GameObject*>(nullptr), "Open"));
  EXPECT_EQ(log.size(), 0u);
  EXPECT_FALSE(engine::SendMessage(*o, "Open", {}, engine::SendMessageOptions::RequireReceiver));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no receiver"));
}

TEST_F(CoreMessages, ReachesEveryComponentWithTheMethodMostSpecificFirst) {
  auto* o = world.CreateObject("O");
  auto& door = o->AddComponent<Door>();
  auto& fancy = o->AddComponent<FancyDoor>();
  auto& sliding = o->AddComponent<SlidingDoor>();
  auto& lamp = o->AddComponent<Lamp>();
  lamp.SetEnabled(false);  // disabled components still receive messages
  EXPECT_TRUE(engine::SendMessage(*o, "Open"));
  EXPECT_EQ(door.opened, 1);
  EXPECT_EQ(fancy.fancy, 1);
  EXPECT_EQ(fancy.opened, 0) << "the derived class's own registration wins";
  EXPECT_EQ(sliding.opened, 1) << "a base-class registration applies to subclasses";
  EXPECT_EQ(lamp.on, 1);
}

TEST_F(CoreMessages, InactiveOrDestroyedObjectsReceiveNothing) {
  auto* o = world.CreateObject("O");
  auto& door = o->AddComponent<Door>();
  o->SetActive(false);
  EXPECT_FALSE(engine::SendMessage(*o, "Open"));
  // Active again, so destruction is the only reason left for the refusal below, and it counts
  // without a Step.
  o->SetActive(true);
  engine::Destroy(o);
  EXPECT_FALSE(engine::SendMessage(*o, "Open"));
  EXPECT_EQ(door.opened, 0);
}

struct ArgCase {
  const char* name;
  engine::MessageArg arg;
  float expectedSpeed;
  bool expectError;
};

class CoreMessageArgs : public CoreMessages, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(CoreMessageArgs, ArgumentsConvertOrAreRefused) {
  auto* o = world.CreateObject("O");
  auto& door = o->AddComponent<Door>();
  // A value no accepted case sets. For the string and the empty argument it must stay at -1, yet
  // SendMessage returns true because a method of that name was found.
  door.speed = -1;
  engine::LogCapture log;
  EXPECT_TRUE(engine::SendMessage(*o, "SetSpeed", GetParam().arg));
  EXPECT_FLOAT_EQ(door.speed, GetParam().expectedSpeed);
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "does not fit"), GetParam().expectError);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreMessageArgs,
                         ::testing::Values(ArgCase{"Float", 2.5f, 2.5f, false}, ArgCase{"Int", 3, 3.0f, false},
                                           ArgCase{"Bool", true, 1.0f, false},
                                           ArgCase{"String", std::string("fast"), -1.0f, true},
                                           ArgCase{"None", engine::MessageArg{}, -1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreMessages, BroadcastReachesActiveDescendants) {
  auto* root = world.CreateObject("R");
  auto* a = world.CreateObject("A", root);
  // The object in between has no component, so the broadcast must pass through it to get here, and
  // the upward message must pass it again to reach the root.
  auto* b = world.CreateObject("B", a);
  auto* off = world.CreateObject("Off", root);
  auto& d1 = root->AddComponent<Door>();
  auto& d2 = b->AddComponent<Door>();
  auto& d3 = off->AddComponent<Door>();
  off->SetActive(false);
  EXPECT_TRUE(engine::BroadcastMessage(*root, "SetLabel", std::string("x")));
  EXPECT_EQ(d1.label, "x");
  EXPECT_EQ(d2.label, "x");
  EXPECT_EQ(d3.label, "");
  EXPECT_TRUE(engine::SendMessageUpwards(*b, "Open"));
  EXPECT_EQ(d1.opened, 1);
  EXPECT_EQ(d2.opened, 1);
}

TEST_F(CoreMessages, ActionListCallsBoundMethodsAndSkipsBrokenBindings) {
  auto* o = world.CreateObject("O");
  auto& door = o->AddComponent<Door>();
  auto& lamp = o->AddComponent<Lamp>();
  auto* gone = world.CreateObject("Gone");
  engine::ActionList list;
  list.Add({engine::MakeHandle(gone), "Door", "Open", {}});
  list.Add({engine::MakeHandle(o), "Lamp", "Open", {}});
  list.Add({engine::MakeHandle(o), "Door", "Close", {}});
  list.Add({engine::MakeHandle(o), "Door", "SetSpeed", 4.0f});
  // Door was added before Lamp, so it takes this call; lamp.on staying at 1 shows that the binding
  // stops at the first match.
  list.Add({engine::MakeHandle(o), "", "Open", {}});
  engine::Destroy(gone);
  engine::LogCapture log;
  // Of five bindings, the gone target and the unregistered Close are skipped with one warning
  // each; the other three run.
  EXPECT_EQ(list.Invoke(), 3);
  EXPECT_EQ(lamp.on, 1);
  EXPECT_EQ(door.opened, 1) << "empty type: the first component with the method";
  EXPECT_FLOAT_EQ(door.speed, 4.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains("target object is gone"));
  EXPECT_TRUE(log.Contains("Close"));
}

TEST_F(CoreMessages, ThrowingMethodIsLogged) {
  struct Bomb : engine::Component {
    void Boom() { throw std::runtime_error("boom"); }
  };
  engine::Methods::For<Bomb>("Bomb").Add("Boom", &Bomb::Boom);
  auto* o = world.CreateObject("O");
  o->AddComponent<Bomb>();
  auto& door = o->AddComponent<Door>();
  // Gives the object a second receiver of 'Boom' behind the throwing one, so door.opened reaching
  // 1 shows that the dispatch went on. The message still counts as delivered.
  engine::Methods::For<Door>("Door").Add("Boom", &Door::Open);
  engine::LogCapture log;
  EXPECT_TRUE(engine::SendMessage(*o, "Boom"));
  EXPECT_EQ(door.opened, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

}  // namespace
