// Scenes, the loader hook, and finds across scenes.
#include <gtest/gtest.h>

#include "tests/platform/core/trace.h"

using coretest::Trace;
using coretest::Tracer;

namespace {

// Not derived from Component, so a find by this type has to recognise the interface on a component
// that also implements it.
struct IScore {
  virtual ~IScore() = default;
  virtual int Score() const = 0;
};
struct Coin : engine::Component, IScore {
  int value = 1;
  int Score() const override { return value; }
};

// Gives each test a world whose loader picks its outcome from the scene name: Broken reports an
// error, Throws raises an exception, and other names build one tagged root called after the scene,
// such as HomeRoot.
class CoreScenes : public ::testing::Test {
protected:
  CoreScenes() {
    world.SetSceneLoader([this](engine::Scene& scene, std::string& error) {
      if (scene.name() == "Broken") {
        // Creates an object before failing, so the failure tests can tell whether a half-built
        // scene is cleared away.
        scene.CreateObject("Half")->AddComponent<Tracer>(trace, "half");
        error = "content/scenes/Broken.json: Root: field 'x': expected number";
        return false;
      }
      if (scene.name() == "Throws") throw std::runtime_error("loader crashed");
      world.Instantiate(scene, scene.name() + "Root", true, [&](engine::GameObject& root) {
        root.AddComponent<Tracer>(trace, scene.name());
        root.SetTag("SceneRoot");
      });
      return true;
    });
  }
  Trace trace;  // outlives the world: teardown still traces
  // Members are destroyed in reverse order of declaration, so this must stay below trace: the
  // tracers hold a reference to it and write OnDestroy during teardown.
  engine::World world;
};

TEST_F(CoreScenes, LoadAdditiveUnloadAndUnloadedNotice) {
  // Records the names passed to the unload notice, so the test can see when it arrives as well as
  // that it does.
  struct Watch : engine::WorldSystem {
    std::vector<std::string> unloaded;
    void OnSceneUnloaded(engine::Scene& s) override { unloaded.push_back(s.name()); }
  };
  auto& watch = world.AddSystem(std::make_unique<Watch>());
  engine::Scene* a = world.LoadSceneAdditive("Home");
  engine::Scene* b = world.LoadSceneAdditive("Gameplay");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(&world.activeScene(), a) << "the first scene loaded becomes active";
  EXPECT_EQ(world.loadedScenes().size(), 2u);
  EXPECT_EQ(trace.Only(":OnCreate"), (std::vector<std::string>{"Home:OnCreate", "Gameplay:OnCreate"}));
  EXPECT_EQ(world.FindGameObjectsWithTag("SceneRoot").size(), 2u);

  // Unloading has two stages. Lookups by name and tag stop finding the scene at once, while the
  // notice to systems waits for the next Step, by which time OnDestroy has run as well.
  EXPECT_TRUE(world.UnloadScene("Home"));
  EXPECT_EQ(world.GetSceneByName("Home"), nullptr);
  EXPECT_EQ(world.FindGameObjectsWithTag("SceneRoot").size(), 1u) << "its objects read as gone at once";
  EXPECT_TRUE(watch.unloaded.empty());
  world.Step();
  EXPECT_EQ(watch.unloaded, (std::vector<std::string>{"Home"}));
  EXPECT_EQ(trace.Only(":OnDestroy"), (std::vector<std::string>{"Home:OnDestroy"}));
  // Home was the active scene, so the role must pass to the one that remains.
  EXPECT_EQ(&world.activeScene(), b);
  // The name no longer matches a loaded scene, so a second unload reports false.
  EXPECT_FALSE(world.UnloadScene("Home"));
}

struct FailCase {
  const char* name;
  const char* scene;
  const char* message;
};

// CoreScenes already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class CoreSceneLoadFailures : public CoreScenes, public ::testing::WithParamInterface<FailCase> {};

TEST_P(CoreSceneLoadFailures, ClearErrorAndNoLeftovers) {
  engine::LogCapture log;
  EXPECT_EQ(world.LoadSceneAdditive(GetParam().scene), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().message)) << log.entries().size();
  // The log must name the scene too, since a loader message such as "loader crashed" doesn't say
  // which load failed.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().scene));
  EXPECT_EQ(world.GetSceneByName(GetParam().scene), nullptr);
  // For Broken this covers the Half object that the loader created before it returned false.
  EXPECT_EQ(world.objectCount(), 0u);
  // Runs a frame after the failed load, so that leftover work from it would show up here.
  world.Step();
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreSceneLoadFailures,
                         ::testing::Values(FailCase{"LoaderReportsError", "Broken", "field 'x'"},
                                           FailCase{"LoaderThrows", "Throws", "loader crashed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreScenesNoLoader, LoadingWithoutALoaderIsAClearError) {
  engine::World world;
  engine::LogCapture log;
  EXPECT_EQ(world.LoadSceneAdditive("Home"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene loader"));
}

TEST_F(CoreScenes, DontDestroyOnLoadSurvivesSingleLoad) {
  world.LoadSceneAdditive("Home");
  auto* keeper = world.CreateObject("Keeper");
  auto* child = world.CreateObject("Child", keeper);
  engine::LogCapture log;
  // Called on the child on purpose: a hierarchy lives in one scene, so the request has to move
  // Keeper and take Child with it.
  engine::DontDestroyOnLoad(*child);  // moves its root, with a warning
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a root"));
  EXPECT_TRUE(keeper->scene().isDontDestroyOnLoad());
  EXPECT_TRUE(child->scene().isDontDestroyOnLoad());
  // A single load replaces Home, whereas LoadSceneAdditive would keep it; the Keeper tree survives
  // because it now lives in the persistent scene.
  engine::Scene* g = world.LoadScene("Gameplay");
  world.Step();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(&world.activeScene(), g);
  EXPECT_NE(world.Find("Keeper/Child"), nullptr);
  EXPECT_EQ(world.Find("HomeRoot"), nullptr);
  EXPECT_NE(world.Find("GameplayRoot"), nullptr);
  // The persistent scene itself can't be unloaded.
  EXPECT_FALSE(world.UnloadScene(world.dontDestroyOnLoadScene()));
}

TEST_F(CoreScenes, MoveObjectToSceneOnlyMovesRoots) {
  engine::Scene* a = world.LoadSceneAdditive("Home");
  engine::Scene& other = world.CreateScene("Other");
  auto* root = world.CreateObject("R", *a);
  auto* kid = world.CreateObject("K", root);
  engine::LogCapture log;
  // Moving only the kid would leave parent and child in different scenes, so it is refused; moving
  // the root carries the kid along.
  EXPECT_FALSE(world.MoveObjectToScene(*kid, other));
  EXPECT_TRUE(world.MoveObjectToScene(*root, other));
  EXPECT_EQ(&kid->scene(), &other);
  EXPECT_EQ(other.roots().size(), 1u);
  // Re-parenting into another scene's object moves the child to that scene.
  auto* stray = world.CreateObject("S", *a);
  stray->SetParent(root);
  EXPECT_EQ(&stray->scene(), &other);
  // The old scene must also drop the object from its root list, or it would be listed there while
  // living elsewhere.
  EXPECT_EQ(std::count(a->roots().begin(), a->roots().end(), stray), 0);
}

TEST_F(CoreScenes, FindsByTypeInterfaceAndTag) {
  auto* a = world.CreateObject("A");
  auto* b = world.CreateObject("B", a);
  auto* c = world.CreateObject("C");
  b->AddComponent<Coin>().value = 2;
  c->AddComponent<Coin>().value = 3;
  c->SetTag("Gem");
  auto* hidden = world.CreateObject("H");
  hidden->AddComponent<Coin>().value = 9;
  hidden->SetTag("Gem");
  hidden->SetActive(false);
  // B's coin is expected, not C's 3: B hangs under A, which was created first. The inactive coin
  // worth 9 is not a candidate.
  EXPECT_EQ(world.FindObjectOfType<IScore>()->Score(), 2);
  EXPECT_EQ(world.FindObjectsOfType<Coin>().size(), 2u);
  EXPECT_EQ(world.FindObjectsOfType<Coin>(true).size(), 3u);
  // H carries the same tag but is inactive, so tag searches pass over it.
  EXPECT_EQ(world.FindGameObjectsWithTag("Gem"), (std::vector<engine::GameObject*>{c}));
  EXPECT_EQ(world.FindWithTag("Nope"), nullptr);
  EXPECT_EQ(world.Find("A/B"), b);
  engine::Destroy(c);
  // Destroy takes effect for lookups without a Step, and the other Gem is still inactive, so
  // nothing is found.
  EXPECT_EQ(world.FindWithTag("Gem"), nullptr);
}

TEST_F(CoreScenes, ComponentLookupsInChildrenAndParents) {
  auto* root = world.CreateObject("Root");
  auto* a = world.CreateObject("A", root);
  auto* a1 = world.CreateObject("A1", a);
  auto* b = world.CreateObject("B", root);
  a1->AddComponent<Coin>().value = 11;
  b->AddComponent<Coin>().value = 20;
  // A1 stays active itself, but an inactive parent takes its whole branch out of the default
  // search.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<IScore>()->Score(), 20) << "inactive branch skipped";
  EXPECT_EQ(root->GetComponentInChildren<IScore>(true)->Score(), 11) << "depth-first in hierarchy order";
  auto all = root->GetComponentsInChildren<Coin>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->value, 11);
  EXPECT_EQ(all[1]->value, 20);
  // Added only after the downward searches, whose results it would change.
  root->AddComponent<Coin>().value = 1;
  EXPECT_EQ(b->GetComponentInParent<Coin>()->value, 20) << "itself first";
  EXPECT_EQ(a1->GetComponentInParent<Coin>(true)->value, 11);
  // With false the walk upward passes A1 and A, both inactive in the hierarchy, and reaches the
  // coin on Root; with true it stops at A1 itself.
  EXPECT_EQ(a1->GetComponentInParent<Coin>(false)->value, 1) << "inactive objects skipped, the active root found";
  // Lone has no score of its own, so its parent B answers with 20.
  EXPECT_EQ(world.CreateObject("Lone", b)->GetComponentInParent<IScore>()->Score(), 20);
}

TEST_F(CoreScenes, ApplicationMessagesReachCreatedComponents) {
  struct App : engine::Component {
    std::vector<std::string> calls;
    void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
  };
  auto& app = world.CreateObject("App")->AddComponent<App>();
  auto* off = world.CreateObject("Off");
  // Deactivated before the component is added, so that component is never created and must receive
  // none of the three messages, quit included.
  off->SetActive(false);
  auto& asleep = off->AddComponent<App>();
  world.SendApplicationPause(true);
  world.SendApplicationFocus(false);
  world.SendApplicationQuit();
  EXPECT_EQ(app.calls, (std::vector<std::string>{"pause", "blur", "quit"}));
  EXPECT_TRUE(asleep.calls.empty());
}

}  // namespace
