// The screen manager: request order, adoption, popup stack and shield, pooling, reloads, the
// back key, and the refused or odd cases.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/screens/popup_animation.h"
#include "framework/screens/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/ui.h"

namespace {

using namespace Tavik;

// Screens that record what the manager asks of them; `hold` keeps their animations pending.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
};
// Screens are made by AddComponent inside scene builders, where no journal can be passed in, so
// they reach it through this pointer. It is set only between SetUp and TearDown, and probes may be
// called only in that span.
Journal* gJournal = nullptr;

// Wraps a real screen class and writes each call to the journal before passing it on. Without
// `hold`, the base animation runs and the request can finish by itself. With it, the base call is
// skipped and the manager keeps waiting until the test calls FinishIn or FinishOut.
template <class Base>
class Probe : public Base {
 public:
  // Has to be set in the scene builder: the manager calls AnimateIn in the same frame as the load,
  // before the test can reach the screen.
  bool hold = false;
  int inits = 0;
  // Tests read this with any_cast, which needs the exact type; that is why requests pass
  // std::string("first") and not a bare literal.
  std::any lastData;
  void Init(const std::any& data) override {
    ++inits;
    lastData = data;
    gJournal->Add(this->gameObject().name() + ".Init");
  }
  void AnimateIn() override {
    gJournal->Add(this->gameObject().name() + ".In");
    if (!hold) Base::AnimateIn();
  }
  void AnimateOut() override {
    gJournal->Add(this->gameObject().name() + ".Out");
    if (!hold) Base::AnimateOut();
  }
  // Records only and does not call the base, so a back press never closes a screen in these tests.
  void OnBackButtonPressed() override { gJournal->Add(this->gameObject().name() + ".Back"); }
  // Sends the report that a finished animation would send. Called on a screen that is not the one
  // being opened, it also produces a stray report.
  void FinishIn() { SceneManager::Instance()->OnSceneAnimatedIn(this); }
  void FinishOut() { SceneManager::Instance()->OnSceneAnimatedOut(this); }
};
using ProbeScene = Probe<Tavik::Scene>;
using ProbePopup = Probe<Tavik::Popup>;

// Gives each test a world whose scenes come from the `builders` table instead of content files.
// The manager is not made in SetUp: each test calls MakeManager itself, so scenes can be loaded
// before the manager exists.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetProcessState();
    gJournal = &journal;
    input.SetSource(&script);
    // The hook hands the current number to the input state and then increments it, so between
    // steps `frame` names the frame about to run. PressBack depends on that.
    inputHook = world.AddFrameHook(engine::FramePhase::Input, [this] { input.BeginFrame({frame++, 0.0}); });
    world.SetSceneLoader([this](engine::Scene& s, std::string& err) {
      // Counted before the lookup, so `loads` holds attempts, including those that fail.
      ++loads[s.name()];
      auto it = builders.find(s.name());
      if (it == builders.end()) {
        err = "no such scene";
        return false;
      }
      it->second(s);
      return true;
    });
    Screen<ProbeScene>("Home");
    // The one screen here that is not kept after closing; the reload test uses it to tell a
    // rebuild from a second Init.
    Screen<ProbeScene>("Gameplay", /*alive*/ false);
    Screen<ProbeScene>("Reward");
    Screen<ProbePopup>("LosePopup");
    Screen<ProbePopup>("ChestRoom");
    Screen<ProbePopup>("SkinReward");
  }
  void TearDown() override {
    gJournal = nullptr;
    engine::ResetProcessState();
  }
  // Registers a builder that runs later, on load, hence the captures by value. The screen sits
  // below Root rather than at the top, so the manager has to search for it and take it out of its
  // scene.
  template <class T>
  void Screen(const std::string& name, bool alive = true) {
    builders[name] = [name, alive](engine::Scene& s) {
      engine::GameObject* root = s.CreateObject("Root");
      engine::GameObject* content = s.world().CreateObject("Content", root);
      content->AddComponent<T>().aliveAfterClose = alive;
      s.CreateObject("Lights");  // the rest of the scene goes with it
    };
  }
  // The shields and splash are wired inside the Instantiate callback, along with the component,
  // because the manager takes over loaded screens before this function returns: the adoption test
  // finds them without a single step.
  SceneManager& MakeManager() {
    engine::Scene* boot = world.GetSceneByName("GameManager");
    // The boot scene is created only when the world does not have one yet.
    if (boot == nullptr) boot = &world.CreateScene("GameManager");
    engine::GameObject* o = world.Instantiate(*boot, "SceneManager", true, [this](engine::GameObject& root) {
      auto& m = root.AddComponent<SceneManager>();
      engine::GameObject* shield = world.CreateObject("PopupShield", &root);
      shield->SetActive(false);
      m.popupShield = engine::MakeHandle(&shield->AddComponent<SceneShield>());
      engine::GameObject* loading = world.CreateObject("LoadingShield", &root);
      loading->SetActive(false);
      m.loadingShield = engine::MakeHandle(&loading->AddComponent<LoadingShield>());
      m.splash = engine::MakeHandle(world.CreateObject("Splash", &root));
    });
    SceneManager* m = o->GetComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), m);
    return *m;
  }
  // Null means either that the manager does not hold the screen or that it has another type.
  // Pooled screens are found too, so a non-null result does not mean the screen is visible.
  template <class T>
  T* Held(SceneManager& m, const std::string& name) {
    return dynamic_cast<T*>(m.FindScreen(name));
  }
  // Both events are queued for the frame about to run, so nothing happens until the next Step.
  void PressBack() {
    script.AtFrame(frame, engine::InputEvent::KeyPress(engine::KeyCode::Escape));
    script.AtFrame(frame, engine::InputEvent::KeyRelease(engine::KeyCode::Escape));
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  float ShieldAlpha(SceneManager& m) { return m.popupShield->image->color.a; }
  std::vector<std::string> Names(const std::vector<Tavik::Scene*>& v) {
    std::vector<std::string> out;
    for (auto* s : v) out.push_back(s->gameObject().name());
    return out;
  }
  std::vector<std::string> Names(const std::vector<Tavik::Popup*>& v) {
    std::vector<std::string> out;
    for (auto* s : v) out.push_back(s->gameObject().name());
    return out;
  }

  engine::World world;
  engine::InputState input;
  engine::ScriptedInput script;
  engine::Subscription inputHook;
  int64_t frame = 0;
  Journal journal;
  std::map<std::string, std::function<void(engine::Scene&)>> builders;
  std::map<std::string, int> loads;
};

TEST_F(SceneManagerTest, RequestsStartOneAFrameInOrderAndWaitForTheOneInFlight) {
  SceneManager& m = MakeManager();
  // Replaces the builder from SetUp with one whose screen never finishes opening by itself, which
  // keeps the first request in flight.
  builders["Home"] = [](engine::Scene& s) { s.CreateObject("Root")->AddComponent<ProbeScene>().hold = true; };
  m.OpenScene(SceneID::Home, 5, SceneOpenType::Additive);
  m.OpenScene(SceneID::Reward);
  EXPECT_TRUE(journal.lines.empty()) << "requests only enqueue";
  // One frame carries a request from load through Init to the start of the animation.
  world.Step();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Home.Init", "Home.In"}));
  auto* home = Held<ProbeScene>(m, "Home");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(std::any_cast<int>(home->lastData), 5);
  EXPECT_EQ(home->id(), SceneID::Home);
  EXPECT_EQ(home->transform().parent(), m.sceneNode());
  EXPECT_EQ(world.GetSceneByName("Home"), nullptr) << "the emptied engine scene is unloaded";
  Steps(3);
  EXPECT_EQ(journal.lines.size(), 2u) << "the second waits for the first";
  home->FinishIn();
  EXPECT_EQ(journal.lines.size(), 2u) << "and starts in a later frame";
  world.Step();
  EXPECT_EQ(journal.lines.back(), "Reward.In");
  EXPECT_EQ(Names(m.visibleScenes()), (std::vector<std::string>{"Home", "Reward"}));

  // A request with nothing to do ends at once; the next starts the following frame.
  m.CloseScene(SceneID::Shop2);
  // Without an id the top scene is meant: with Home and Reward visible, Reward closes.
  m.CloseScene();
  // This frame is spent on the Shop2 request, which finds nothing to close, so Reward has not been
  // touched yet.
  world.Step();
  EXPECT_EQ(journal.lines.back(), "Reward.In");
  world.Step();
  EXPECT_EQ(journal.lines.back(), "Reward.Out");
  EXPECT_EQ(Names(m.visibleScenes()), (std::vector<std::string>{"Home"}));
}

// Both scenes are loaded before the manager exists. Everything up to the first Step must already
// hold when MakeManager returns, and the empty journal shows that neither Init nor an animation
// was called on the way.
TEST_F(SceneManagerTest, AdoptsScreensAlreadyLoadedWithoutInitOrAnimation) {
  world.LoadSceneAdditive("Home");
  world.LoadSceneAdditive("LosePopup");
  SceneManager& m = MakeManager();
  EXPECT_TRUE(journal.lines.empty());
  auto* home = Held<ProbeScene>(m, "Home");
  auto* lose = Held<ProbePopup>(m, "LosePopup");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(home->id(), SceneID::Home);
  EXPECT_EQ(lose->transform().parent(), m.popupNode());
  EXPECT_EQ(Names(m.visibleScenes()), std::vector<std::string>{"Home"});
  EXPECT_EQ(Names(m.visiblePopups()), std::vector<std::string>{"LosePopup"});
  EXPECT_EQ(world.GetSceneByName("Home"), nullptr);
  world.Step();
  EXPECT_EQ(world.FindObjectsOfType<ProbeScene>().size(), 1u) << "the screen survives the unload";
  // Children order: pool, scenes, the popup shield, popups.
  engine::Transform& t = m.transform();
  EXPECT_EQ(t.GetChild(0)->gameObject().name(), "pool");
  EXPECT_EQ(t.GetChild(1)->gameObject().name(), "scenes");
  EXPECT_EQ(t.GetChild(2)->gameObject().name(), "PopupShield");
  EXPECT_EQ(t.GetChild(3)->gameObject().name(), "popups");
}

TEST_F(SceneManagerTest, PopupsStackBehindOneShieldAndComeBackInOrder) {
  SceneManager& m = MakeManager();
  m.OpenPopup(SceneID::LosePopup);
  world.Step();
  EXPECT_TRUE(m.popupShield->gameObject().activeSelf());
  // The fade takes 0.5 s, or 30 frames. The opening frame and these 28 make 29, so the alpha is
  // still short of 0.8; one more step reaches it.
  Steps(28);
  EXPECT_LT(ShieldAlpha(m), 0.8f);
  Steps(1);
  EXPECT_NEAR(ShieldAlpha(m), 0.8f, 1e-5f) << "0.8 after 0.5 s";

  auto* lose = Held<ProbePopup>(m, "LosePopup");
  m.OpenPopup(SceneID::ChestRoom);
  world.Step();
  EXPECT_FALSE(lose->gameObject().activeSelf()) << "the older popup is hidden";
  EXPECT_EQ(Names(m.visiblePopups()), (std::vector<std::string>{"LosePopup", "ChestRoom"}));
  auto* chest = Held<ProbePopup>(m, "ChestRoom");
  EXPECT_TRUE(chest->gameObject().activeSelf());

  journal.lines.clear();
  m.ClosePopup();
  world.Step();
  // A single frame closes the top popup and brings back the one beneath. That one animates in
  // again but gets no second Init, since it never left the stack.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ChestRoom.Out", "LosePopup.In"}));
  EXPECT_FALSE(chest->gameObject().activeSelf());
  EXPECT_EQ(chest->transform().parent(), m.poolNode()) << "pooled";
  EXPECT_TRUE(lose->gameObject().activeSelf());
  EXPECT_TRUE(m.popupShield->gameObject().activeSelf());

  m.ClosePopup();
  world.Step();
  EXPECT_TRUE(m.visiblePopups().empty());
  // The fade out takes 30 frames as well; the shield object stays active until it ends and only
  // then is switched off.
  Steps(31);
  EXPECT_FALSE(m.popupShield->gameObject().activeSelf()) << "hidden after its fade";

  // Opening a popup that is already shown changes nothing.
  m.OpenPopup(SceneID::LosePopup);
  world.Step();
  // Cleared after the popup has opened, so any line written from here on would come from the
  // repeated request.
  journal.lines.clear();
  m.OpenPopup(SceneID::LosePopup);
  world.Step();
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(SceneManagerTest, AClosedAliveScreenIsPooledAndReopensWithoutALoad) {
  SceneManager& m = MakeManager();
  m.OpenScene(SceneID::Home, std::string("first"));
  m.CloseScene(SceneID::Home);
  // Two requests were queued and each takes a frame; without `hold` the opening ends in time for
  // the close to run in the second.
  Steps(2);
  auto* home = Held<ProbeScene>(m, "Home");
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->gameObject().activeSelf());
  EXPECT_EQ(home->transform().parent(), m.poolNode());
  m.OpenScene(SceneID::Home, std::string("again"));
  world.Step();
  EXPECT_EQ(loads["Home"], 1);
  // The same object comes back, yet Init ran a second time with the new data. A pooled screen
  // keeps its old state until Init replaces it.
  EXPECT_EQ(Held<ProbeScene>(m, "Home"), home);
  EXPECT_EQ(home->inits, 2);
  EXPECT_EQ(std::any_cast<std::string>(home->lastData), "again");
  EXPECT_TRUE(home->gameObject().activeSelf());

  // Preload puts a screen in the pool, inactive, without Init.
  m.PreloadScene(SceneID::Reward);
  world.Step();
  auto* reward = Held<ProbeScene>(m, "Reward");
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(reward->gameObject().activeSelf());
  EXPECT_EQ(reward->inits, 0);
}

TEST_F(SceneManagerTest, ReloadKeepsThePlaceOfARebuiltScreenAndReinitsAnAliveOne) {
  SceneManager& m = MakeManager();
  m.OpenScene(SceneID::Home);
  m.OpenScene(SceneID::Gameplay);
  m.OpenScene(SceneID::Reward);
  Steps(3);
  // Used only for its address; the object behind it is gone after the reload and must not be
  // dereferenced.
  auto* oldGameplay = Held<ProbeScene>(m, "Gameplay");
  m.ReloadScene(SceneID::Gameplay, 7);
  m.ReloadScene(SceneID::Home, 8);
  // One frame per reload. Gameplay has aliveAfterClose false, so it is loaded again; Home is kept
  // and only gets Init with 8.
  Steps(2);
  auto* newGameplay = Held<ProbeScene>(m, "Gameplay");
  ASSERT_NE(newGameplay, nullptr);
  EXPECT_NE(newGameplay, oldGameplay);
  EXPECT_EQ(loads["Gameplay"], 2);
  EXPECT_EQ(std::any_cast<int>(newGameplay->lastData), 7);
  // The rebuilt screen takes the middle place of the old one instead of going to the end of the
  // list.
  EXPECT_EQ(Names(m.visibleScenes()), (std::vector<std::string>{"Home", "Gameplay", "Reward"}));
  world.Step();
  EXPECT_EQ(newGameplay->gameObject().siblingIndex(), 1);
  auto* home = Held<ProbeScene>(m, "Home");
  EXPECT_EQ(loads["Home"], 1);
  EXPECT_EQ(std::any_cast<int>(home->lastData), 8);

  // Reloading a pooled or unknown screen ends at once.
  m.CloseScene(SceneID::Reward);
  m.ReloadScene(SceneID::Reward);
  m.ReloadScene(SceneID::Shop2);
  // Three requests, three frames. The close comes first, so Reward is already in the pool when its
  // reload is reached, and its load count stays at 1.
  Steps(3);
  EXPECT_EQ(m.action(), nullptr);
  EXPECT_EQ(loads["Reward"], 1);
}

TEST_F(SceneManagerTest, TheBackKeyGoesToTheTopPopupEvenDuringARequest) {
  SceneManager& m = MakeManager();
  m.OpenScene(SceneID::Home);
  m.OpenPopup(SceneID::LosePopup);
  Steps(2);
  // Reward will hang in its opening animation, so the key press arrives while a request is
  // unfinished.
  builders["Reward"] = [](engine::Scene& s) { s.CreateObject("Root")->AddComponent<ProbeScene>().hold = true; };
  m.OpenScene(SceneID::Reward);
  world.Step();
  ASSERT_NE(m.action(), nullptr) << "a request is in flight";
  journal.lines.clear();
  PressBack();
  world.Step();
  EXPECT_EQ(journal.lines, std::vector<std::string>{"LosePopup.Back"});

  // Ends the held request; until then the queued ClosePopup could not start.
  Held<ProbeScene>(m, "Reward")->FinishIn();
  m.ClosePopup();
  Steps(2);
  journal.lines.clear();
  PressBack();
  world.Step();
  EXPECT_EQ(journal.lines, std::vector<std::string>{"Reward.Back"}) << "no popup: the top screen";
}

TEST_F(SceneManagerTest, ReopeningAHiddenPopupMovesItToTheTopOnce) {
  SceneManager& m = MakeManager();
  m.OpenPopup(SceneID::LosePopup);
  m.OpenPopup(SceneID::ChestRoom);
  // The third request finds LosePopup already in the stack. It moves to the top and is not added
  // again, so the list has two entries and two closes empty it.
  m.OpenPopup(SceneID::LosePopup);  // hidden behind ChestRoom
  Steps(3);
  EXPECT_EQ(Names(m.visiblePopups()), (std::vector<std::string>{"ChestRoom", "LosePopup"}));
  m.ClosePopup();
  m.ClosePopup();
  Steps(2);
  EXPECT_TRUE(m.visiblePopups().empty());
  // Longer than the 30-frame shield fade, so a late animation end that switched a popup back on
  // would show up here.
  Steps(40);
  EXPECT_FALSE(Held<ProbePopup>(m, "LosePopup")->gameObject().activeSelf()) << "a released popup stays released";
  EXPECT_FALSE(Held<ProbePopup>(m, "ChestRoom")->gameObject().activeSelf());
  EXPECT_FALSE(m.popupShield->gameObject().activeSelf());
}

struct RefusedCase {
  const char* name;
  // A function rather than an id, since the rows differ in which manager method they call.
  std::function<void(SceneManagerTest&, SceneManager&)> request;
  // Part of the expected error message, not all of it.
  const char* error;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the one from SceneManagerTest.
class SceneManagerRefusalTest : public SceneManagerTest, public ::testing::WithParamInterface<RefusedCase> {
 public:
  void Builder(const std::string& n, std::function<void(engine::Scene&)> b) { builders[n] = std::move(b); }
};

// Each row's bad request is followed by a good one for Home. The test passes only if the refusal
// is logged, the queue moves on and no popup or shield is left on screen.
TEST_P(SceneManagerRefusalTest, EndsTheRequestWithAClearErrorAndGoesOn) {
  SceneManager& m = MakeManager();
  Builder("Shop2", [](engine::Scene& s) { s.CreateObject("JustProps"); });
  Builder("Gacha", [](engine::Scene& s) { s.CreateObject("Root")->AddComponent<ProbePopup>(); });
  Builder("LosePopup4", [](engine::Scene& s) { s.CreateObject("Root")->AddComponent<ProbeScene>(); });
  // Created after the manager, so it collects only messages from the requests below.
  engine::LogCapture log;
  GetParam().request(*this, m);
  m.OpenScene(SceneID::Home);
  Steps(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().error)) << GetParam().error;
  EXPECT_EQ(m.action(), nullptr);
  EXPECT_NE(Held<ProbeScene>(m, "Home"), nullptr) << "the next request ran";
  Steps(40);
  EXPECT_FALSE(m.popupShield->gameObject().activeSelf());
  EXPECT_TRUE(m.visiblePopups().empty());
}

// The rows fail at different points. Shop2 loads but has no screen, Gacha and LosePopup4 hold the
// wrong kind, LosePopupC has no builder so the loader returns false, and GameManager is an id
// without a loadable name.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneManagerRefusalTest,
    ::testing::Values(
        RefusedCase{"SceneWithoutScreen", [](SceneManagerTest&, SceneManager& m) { m.OpenScene(SceneID::Shop2); },
                    "'Shop2' holds no SceneBase"},
        RefusedCase{"PopupOpenedAsScene", [](SceneManagerTest&, SceneManager& m) { m.OpenScene(SceneID::Gacha); },
                    "'Gacha' holds a popup"},
        RefusedCase{"SceneOpenedAsPopup", [](SceneManagerTest&, SceneManager& m) { m.OpenPopup(SceneID::LosePopup4); },
                    "'LosePopup4' holds a full screen"},
        RefusedCase{"MissingScene", [](SceneManagerTest&, SceneManager& m) { m.OpenScene(SceneID::LosePopupC); },
                    "'LosePopupC' could not be loaded"},
        RefusedCase{"UnloadableId", [](SceneManagerTest&, SceneManager& m) { m.OpenScene(SceneID::GameManager); },
                    "names no loadable screen"}),
    [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

TEST_F(SceneManagerTest, AReportFromAnotherScreenIsWarnedAndStillEndsTheRequest) {
  SceneManager& m = MakeManager();
  m.OpenScene(SceneID::Home);
  world.Step();
  builders["Reward"] = [](engine::Scene& s) { s.CreateObject("Root")->AddComponent<ProbeScene>().hold = true; };
  m.OpenScene(SceneID::Reward);
  world.Step();
  engine::LogCapture log;
  // Home finished opening long ago, so this report does not belong to the request in flight. The
  // manager warns, then ends Reward's request anyway instead of waiting on.
  Held<ProbeScene>(m, "Home")->FinishIn();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "report from 'Home' while 'Reward'"));
  EXPECT_EQ(m.action(), nullptr);
}

TEST_F(SceneManagerTest, AScreenDestroyedBehindTheManagersBackDropsOut) {
  SceneManager& m = MakeManager();
  m.OpenPopup(SceneID::LosePopup);
  m.OpenPopup(SceneID::ChestRoom);
  Steps(2);
  // LosePopup is hidden behind ChestRoom when it is destroyed. Closing ChestRoom would normally
  // bring it back, so the manager has to notice that it is gone and treat the stack as empty.
  engine::Destroy(Held<ProbePopup>(m, "LosePopup")->gameObject());
  m.ClosePopup();
  world.Step();
  EXPECT_TRUE(m.visiblePopups().empty());
  EXPECT_EQ(m.action(), nullptr);
  Steps(40);
  EXPECT_FALSE(m.popupShield->gameObject().activeSelf()) << "the last popup left: the shield hides";
}

// Ids outside the loadable range share one placeholder name, including negative values made by a
// cast. The other way round, an unknown name gives END, so callers can test for END as "not
// found".
TEST(SceneNames, OnlyTheScreenIdsHaveLoadableNames) {
  EXPECT_EQ(SceneNames::GetSceneName(SceneID::GameManager), "InvalidScene");
  EXPECT_EQ(SceneNames::GetSceneName(SceneID::END), "InvalidScene");
  EXPECT_EQ(SceneNames::GetSceneName(static_cast<SceneID>(-3)), "InvalidScene");
  EXPECT_EQ(SceneNames::GetSceneName(SceneID::Gameplay), "Gameplay");
  EXPECT_EQ(ExtentionHelpers::GetName(SceneID::LosePopupC), "LosePopupC");
  EXPECT_EQ(SceneNames::FromName("BonusLevelPopup"), SceneID::BonusLevelPopup);
  EXPECT_EQ(SceneNames::FromName("Nowhere"), SceneID::END);
}

TEST_F(SceneManagerTest, AFlyingPopupReachesItsEndAfterItsDurationAndReportsOnce) {
  SceneManager& m = MakeManager();
  builders["SkinReward"] = [](engine::Scene& s) {
    engine::GameObject* root = s.CreateObject("Root");
    auto& popup = root->AddComponent<ProbePopup>();
    engine::GameObject* panel = s.world().CreateObject("Panel", root);
    auto& fly = panel->AddComponent<PopupFlyingAnimation>();
    fly.target = engine::MakeHandle(panel);
    fly.from = {0, -800};
    fly.to = {0, 0};
    fly.popup = engine::MakeHandle(&popup);
    // The popup holds its animation through the base class, so the handle is made for
    // PopupAnimation and not for the derived type. `fly.popup` is the link back.
    popup.animation = engine::MakeHandle<PopupAnimation>(&fly);
  };
  m.OpenPopup(SceneID::SkinReward);
  world.Step();
  auto* popup = Held<ProbePopup>(m, "SkinReward");
  engine::GameObject* panel = popup->gameObject().FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -800.0f);
  float flown = 0.0f;
  int frames = 0;
  // The manager's request ends when the animation reports, so action() turning null marks the end
  // of the flight. The cap of 200 frames keeps a lost report from hanging the test.
  while (m.action() != nullptr && frames < 200) {
    world.Step();
    flown += world.time().smoothDeltaTime();
    ++frames;
  }
  EXPECT_EQ(m.action(), nullptr);
  EXPECT_GE(flown, 0.5f - 1e-4f);
  // Taking off the last frame must drop below 0.5, so the flight ended on the first frame that
  // reached its duration. With frames of 1/60 s, 29 give 0.483 and 30 give 0.5; the 1e-4 above
  // absorbs float rounding in the sum.
  EXPECT_LT(flown - world.time().smoothDeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 0.0f);
  // The component switches itself off at the end, so later frames neither move the panel nor
  // report again.
  EXPECT_FALSE(panel->GetComponent<PopupFlyingAnimation>()->enabled());
}

}  // namespace
