// The singleton base: creation, naming, finding, re-entry and the shutdown rule.
#include <gtest/gtest.h>

#include "framework/core/singleton.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"

namespace Tavik::probe {

// Lives in a nested namespace so that the full type name shows up in the object name and the
// warning. The counter tells how often the creation step ran.
class Manager : public Singleton<Manager> {
 public:
  int created = 0;

 protected:
  void OnCreate() override { ++created; }
};

// Its creation step asks for its own instance.
class SelfAsking : public Singleton<SelfAsking> {
 public:
  SelfAsking* seen = nullptr;

 protected:
  // This call comes in while the outer Instance() is still creating the component. The base must
  // already know the new component by then, or the inner call would start a second creation.
  void OnCreate() override { seen = Instance(); }
};

// Placed in a scene by hand and never asked for through Instance().
class Placed : public Singleton<Placed> {};

}  // namespace Tavik::probe

// Declared outside any namespace to cover a type name without a prefix. It also serves as the
// second type that must stay usable after Manager has shut down.
class GlobalManager : public Tavik::Singleton<GlobalManager> {};

namespace {

using Tavik::probe::Manager;

class SingletonTest : public ::testing::Test {
 protected:
  // The cached instances and the shutdown marks belong to the process and not to the world, so
  // they are cleared on both sides of each test. Otherwise the quit test would leave Manager
  // returning null for the tests after it.
  void SetUp() override { engine::ResetProcessState(); }
  void TearDown() override { engine::ResetProcessState(); }
  engine::World world;
};

TEST_F(SingletonTest, CreatesOneObjectNamedAfterTheFullTypeThatSurvivesSceneLoads) {
  Manager* a = Manager::Instance();
  ASSERT_NE(a, nullptr);
  // The scope separators of the C++ name turn into dots: Tavik::probe::Manager becomes
  // Tavik.probe.Manager.
  EXPECT_EQ(a->gameObject().name(), "Tavik.probe.Manager (Singleton)");
  EXPECT_TRUE(a->gameObject().scene().isDontDestroyOnLoad());
  EXPECT_EQ(Manager::Instance(), a);
  // The second Instance() call returned the cached component and did not run the creation step
  // again.
  EXPECT_EQ(a->created, 1);
  EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);

  GlobalManager* g = GlobalManager::Instance();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->gameObject().name(), "GlobalManager (Singleton)");

  // The loader adds nothing and reports success, so the scene change works without any content.
  world.SetSceneLoader([](engine::Scene&, std::string&) { return true; });
  world.LoadScene("Other");
  world.Step();
  EXPECT_EQ(Manager::Instance(), a);
}

TEST_F(SingletonTest, FindsAnInstancePlacedInASceneInsteadOfCreatingOne) {
  engine::GameObject* boot = world.CreateObject("Boot");
  Manager& placed = boot->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &placed);
  EXPECT_EQ(boot->name(), "Boot");  // not renamed
  EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, ACreationStepAskingForItsOwnTypeGetsTheComponentBeingCreated) {
  auto* s = Tavik::probe::SelfAsking::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->seen, s);
  EXPECT_EQ(world.FindObjectsOfType<Tavik::probe::SelfAsking>().size(), 1u);
}

TEST_F(SingletonTest, DestroyingInstancesNeverSilencesTheType) {
  Manager* first = Manager::Instance();
  // A duplicate that goes: the cached instance stays.
  engine::GameObject* dup = world.CreateObject("Duplicate");
  // A second component of the type is allowed to exist. Its destruction must clear the cache only
  // if the cache points at that component.
  dup->AddComponent<Manager>();
  engine::Destroy(dup);
  world.Step();
  EXPECT_EQ(Manager::Instance(), first);

  // The cached instance goes: the next call makes a new one, with no warning.
  engine::Destroy(first->gameObject());
  // No step runs between Destroy and the next Instance() call, so the old object may not be fully
  // gone yet, and it still must not be handed out again.
  engine::LogCapture log;
  Manager* second = Manager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  // The step lets any remaining clean-up of the first object finish, which must not clear the
  // cache that now holds the second.
  world.Step();
  EXPECT_EQ(Manager::Instance(), second);
}

TEST_F(SingletonTest, AfterApplicationQuitEveryCallWarnsAndReturnsNothing) {
  // The instance has to exist before the quit, as this test is about a type that was in use when
  // the application ended.
  ASSERT_NE(Manager::Instance(), nullptr);
  world.SendApplicationQuit();
  engine::LogCapture log;
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance(), nullptr);
  // The warning comes once for each call and is not limited to the first.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[Singleton] Instance 'Tavik.probe.Manager' already destroyed. Returning null."));
  // Other types are not affected.
  EXPECT_NE(GlobalManager::Instance(), nullptr);
}

TEST_F(SingletonTest, ANewGameFindsATypeThatShutDownWithoutEverBeingAskedFor) {
  using Tavik::probe::Placed;
  // The object is created without Instance(), so the type's shutdown mark is set by the component
  // alone. The reset must find such a type as well.
  world.CreateObject("Placed")->AddComponent<Placed>();
  world.SendApplicationQuit();
  // Without this precondition the check after the reset would prove nothing.
  ASSERT_TRUE(Placed::IsShuttingDown());
  engine::ResetProcessState();
  EXPECT_FALSE(Placed::IsShuttingDown());
  EXPECT_NE(Placed::Instance(), nullptr);
}

}  // namespace
