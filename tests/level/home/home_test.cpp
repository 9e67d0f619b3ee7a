// The home overlay: the chapter dots per level, the new-chapter celebration and its replay rule,
// the HUD details and the shop button, the win effect and the one-shot show flag, short layouts;
// and the exit popup's back paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/assets/asset_manager.h"
#include "framework/config/profile_hooks.h"
#include "framework/core/register_core_types.h"
#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/save_passphrase.h"
#include "framework/screens/scene_manager.h"
#include "level/camera/camera_helpers_registration.h"
#include "level/control/gameplay.h"
#include "level/control/level_hooks.h"
#include "level/control/home.h"
#include "level/control/ui_exit.h"
#include "platform/anim/animator.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/screen.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavik;

// One call to the Home::playSfx hook. The time is unscaled so that gaps between sounds can be
// measured whatever the time scale.
struct Sound {
  std::string key;
  float at;  // unscaled seconds since the world started
};

// A world with a profile in a fresh folder, boss avatars, and a gameplay controller that never
// starts its level (disabled before its first frame) but shows the HUD details.
class HomeTest : public ::testing::Test {
 protected:
  // Storage is pointed at the temporary folder before anything touches the profile, and the hooks
  // are installed after the process reset, so the reset cannot undo them.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "home-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer; the
    // finished path is then copied to root.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::StorageConfig c;
    c.dataDir = root / "data";
    c.settingsFile = root / "settings.json";
    engine::SetStorageConfig(c);
    engine::ResetProcessState();
    SetSavePassphraseOverride(std::string("HomeTest"));
    GetProfileLinks().playSfx = [](std::string_view, float) {};
    GetProfileLinks().logEvent = [](const std::string&) {};
    engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
    engine::Screen::Reset();
    world = std::make_unique<engine::World>();
    // The hook reads the world's clock through this, so the world has to exist before a sound can
    // play.
    Home::playSfx = [this](const std::string& key, float) { sounds.push_back({key, world->time().unscaledTime()}); };

    AssetManager* assets = AssetManager::Instance();
    ASSERT_NE(assets, nullptr);
    // One avatar for each of chapters 0 to 2, which covers the levels used here up to 13.
    assets->bossAvatars = {{"ui/icons/boss_0"}, {"ui/icons/boss_1"}, {"ui/icons/boss_2"}};

    engine::GameObject* gp = world->CreateObject("Gameplay");
    engine::GameObject* shop = world->CreateObject("Shop", gp);
    // Starts hidden, so a test that finds it active knows the HUD details turned it on.
    shop->SetActive(false);
    gameplay = &gp->AddComponent<Gameplay>();
    gameplay->SetEnabled(false);  // no level load: only the HUD operations are used
    gameplay->shopButton = engine::MakeHandle(&shop->AddComponent<engine::ui::Button>());
    shopObject = shop;
    // Counts how often the HUD details are shown. The subscription is kept in a member because its
    // lifetime decides how long the counter listens.
    uiDetail = Gameplay::OnShowUIDetail.Subscribe([this] { ++uiDetails; });
  }
  // The subscription is dropped first and the world next, both before the process state is reset.
  // The folder is deleted last, when storage no longer points at it, and the error_code overload
  // keeps a failed delete from throwing.
  void TearDown() override {
    uiDetail = {};
    world.reset();
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Changes only the profile. An overlay that is already open takes up the new level when it is
  // opened again, so tests call this before OpenHome or Reopen.
  void SetLevel(int level) { Profile::Instance()->SetLevel(level); }
  // Creates the overlay with no layout of its own, so Home builds its dots itself. Its display has
  // already run when this returns, which is why tests can check it without a step. Reopen needs
  // the home pointer set here.
  Home& OpenHome() {
    engine::GameObject* o = world->CreateObject("Home");
    home = &o->AddComponent<Home>();
    return *home;
  }
  // Closes and reopens the pooled overlay (what the screen manager does between openings).
  void Reopen() {
    home->gameObject().SetActive(false);
    home->gameObject().SetActive(true);
  }
  // Steps the world at 60 frames per second, rounded to the nearest frame: 0.15 s is 9 frames.
  // Zero or negative seconds run no frame.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) world->Step();
  }
  // Child 1 of a dot is its passed mark and child 2 its current mark. activeSelf ignores the
  // parent, so the marks of a hidden dot can be read too, as in "hc".
  static bool Mark(engine::GameObject* dot, std::size_t child) { return dot->GetChild(child)->activeSelf(); }
  // Two letters per dot: v(isible)/h(idden), then p(assed), c(urrent) or '.'.
  std::string DotsOf(const Home& h) const {
    std::string out;
    for (const auto& handle : h.listStep) {
      engine::GameObject* dot = handle.get();
      if (!out.empty()) out += ' ';
      out += dot->activeSelf() ? 'v' : 'h';
      const bool passed = Mark(dot, 1), current = Mark(dot, 2);
      // A dot marked both passed and current gives '!', which no expected string contains, so that
      // state always fails the comparison.
      out += passed && current ? '!' : passed ? 'p' : current ? 'c' : '.';
    }
    return out;
  }
  std::vector<std::string> SoundKeys() const {
    std::vector<std::string> keys;
    for (const auto& s : sounds) keys.push_back(s.key);
    return keys;
  }
  // Goes through the same lookup as the overlay, so the sprites can be compared by pointer.
  static std::shared_ptr<engine::ui::Sprite> Avatar(const char* id) {
    return Home::AvatarSprite(engine::ResourceRef{id});
  }

  fs::path root;
  std::unique_ptr<engine::World> world;
  Gameplay* gameplay = nullptr;
  engine::GameObject* shopObject = nullptr;
  // Null until OpenHome is called; tests that build the overlay another way leave it so.
  Home* home = nullptr;
  std::vector<Sound> sounds;
  int uiDetails = 0;
  engine::Subscription uiDetail;
};

// ---- The dot table ------------------------------------------------------------------------------

struct DotCase {
  int level;
  const char* dots;
  bool panelShown;
};

class HomeDots : public HomeTest, public ::testing::WithParamInterface<DotCase> {};

// Checks the live objects and the static DotTable against the same string, so the two cannot drift
// apart.
TEST_P(HomeDots, DisplayMatchesTheChapter) {
  SetLevel(GetParam().level);
  Home& h = OpenHome();
  ASSERT_EQ(h.listStep.size(), 7u);
  EXPECT_EQ(DotsOf(h), GetParam().dots);
  EXPECT_EQ(h.progress->activeSelf(), GetParam().panelShown);
  // The pure table says the same as the objects.
  std::string fromTable;
  for (const Home::DotState& d : Home::DotTable(GetParam().level)) {
    if (!fromTable.empty()) fromTable += ' ';
    fromTable += d.shown ? 'v' : 'h';
    fromTable += d.passed && d.current ? '!' : d.passed ? 'p' : d.current ? 'c' : '.';
  }
  EXPECT_EQ(fromTable, GetParam().dots);
}

// Levels 1 to 5 form a short chapter that hides dots 4 and 5 and keeps dot 6 for the boss. From
// level 6 on, chapters have seven levels and the position is (level - 6) % 7: level 7 gives 1, so
// one dot is passed and the second is current, and level 12 gives 6, the boss dot.
INSTANTIATE_TEST_SUITE_P(
    Levels, HomeDots,
    ::testing::Values(DotCase{1, "vc v. v. v. h. h. v.", false},  // first level: panel hidden
                      DotCase{3, "vp vp vc v. h. h. v.", true},
                      DotCase{5, "vp vp vp vp hc h. vc", true},   // boss level of the short chapter
                      DotCase{6, "vc v. v. v. v. v. v.", true},
                      DotCase{7, "vp vc v. v. v. v. v.", true},   // L == P but not the boss rule
                      DotCase{12, "vp vp vp vp vp vp vc", true},  // boss dot current through c = 6
                      DotCase{13, "vc v. v. v. v. v. v.", true}),
    [](const ::testing::TestParamInfo<DotCase>& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(HomeTest, AvatarsShowTheCurrentAndTheNextBoss) {
  SetLevel(8);  // chapter 1: current boss_1, next (8 - 6) / 7 + 1 = 1
  Home& h = OpenHome();
  EXPECT_EQ(h.currentBoss->sprite(), Avatar("ui/icons/boss_1"));
  EXPECT_EQ(h.nextBoss->sprite(), Avatar("ui/icons/boss_1"));
  SetLevel(13);  // chapter 2: current boss_2, next 2
  Reopen();
  EXPECT_EQ(h.nextBoss->sprite(), Avatar("ui/icons/boss_2"));
  // Two failed lookups would both be null and compare equal, so the checks above mean something
  // only if sprites really load and differ.
  ASSERT_NE(Avatar("ui/icons/boss_0"), nullptr);
  EXPECT_NE(Avatar("ui/icons/boss_0"), Avatar("ui/icons/boss_1"));
}

// ---- Pre-level display --------------------------------------------------------------------------

TEST_F(HomeTest, NewChapterCelebratesAndHoldsTheHudForTheClip) {
  // Level 6 is the first level of chapter 1, and no replay was requested, so opening it counts as
  // reaching a new chapter.
  SetLevel(6);
  Home& h = OpenHome();
  EXPECT_TRUE(h.celebrated());
  EXPECT_FALSE(Gameplay::ReplayClicked);
  EXPECT_EQ(SoundKeys(), std::vector<std::string>{"boss complete"});
  ASSERT_TRUE(h.bossAvatarAnimator);
  EXPECT_TRUE(h.bossAvatarAnimator->enabled());
  EXPECT_FLOAT_EQ(h.lastWait(), h.bossAvatarAnimator->GetClipLength(h.bossAvatarAnimation));
  // A clip this long keeps the wait well apart from the plain one, so the timing below cannot pass
  // by accident.
  EXPECT_GT(h.lastWait(), 1.0f);
  // Avatars: the defeated boss and the current one; the extra images got the new chapter's boss.
  EXPECT_EQ(h.currentBoss->sprite(), Avatar("ui/icons/boss_0"));
  EXPECT_EQ(h.nextBoss->sprite(), Avatar("ui/icons/boss_1"));
  ASSERT_FALSE(h.bossAvatarsShow.empty());
  EXPECT_EQ(h.bossAvatarsShow[0]->sprite(), Avatar("ui/icons/boss_1"));

  // Stops a tenth of a second before the clip ends; the next run crosses the end by the same
  // amount.
  Run(h.lastWait() - 0.1f);
  EXPECT_EQ(uiDetails, 0) << "the HUD details wait for the celebration clip";
  Run(0.2f);
  EXPECT_EQ(uiDetails, 1);
  // The two runs so far add up to lastWait + 0.1, so subtracting lastWait brings the total to 2.6
  // s whatever the clip's length.
  Run(2.5f - h.lastWait());  // 2.6 s in: the second sound still waits
  EXPECT_EQ(sounds.size(), 1u);
  Run(0.5f);
  ASSERT_EQ(SoundKeys(), (std::vector<std::string>{"boss complete", "new_boss"}));
  // The tolerance is three frames at 60 per second.
  EXPECT_NEAR(sounds[1].at - sounds[0].at, 3.0f, 0.05f);
}

TEST_F(HomeTest, NewBossSoundRunsOnRealTimeThroughSlowMotion) {
  SetLevel(13);
  OpenHome();
  world->time().SetTimeScale(0.25f);
  // At a quarter of normal speed, 3.1 real seconds are less than 0.8 scaled seconds, so a delay on
  // scaled time would not have ended yet.
  Run(3.1f);
  EXPECT_EQ(SoundKeys(), (std::vector<std::string>{"boss complete", "new_boss"}));
}

TEST_F(HomeTest, ReplayGetsNoCelebrationAndClearsTheFlagForTheNextOpening) {
  SetLevel(6);
  // Level 6 would celebrate without this flag. Opening the overlay consumes it, so it affects one
  // opening only.
  Gameplay::ReplayClicked = true;
  Home& h = OpenHome();
  EXPECT_FALSE(h.celebrated());
  EXPECT_FALSE(Gameplay::ReplayClicked);
  EXPECT_FLOAT_EQ(h.lastWait(), Home::kPlainWait);
  EXPECT_FALSE(h.bossAvatarAnimator->enabled());
  // Longer than the 3 s delay of the second sound, so this also shows that no late sound was
  // scheduled.
  Run(3.5f);
  EXPECT_TRUE(sounds.empty());
  // The next opening at level 6 that does not follow a replay celebrates again.
  Reopen();
  EXPECT_TRUE(h.celebrated());
  EXPECT_EQ(SoundKeys(), std::vector<std::string>{"boss complete"});
}

struct ShopCase {
  int level;
  bool shopShown;
};
class HomeShop : public HomeTest, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(HomeShop, HudDetailsAfterATenthShowTheShopFromLevelThree) {
  SetLevel(GetParam().level);
  Home& h = OpenHome();
  EXPECT_FALSE(h.celebrated());
  EXPECT_TRUE(sounds.empty());
  // A single frame is about 0.017 s, well short of the tenth of a second that the details wait.
  world->Step();
  EXPECT_EQ(uiDetails, 0);
  Run(0.15f);
  EXPECT_EQ(uiDetails, 1);
  EXPECT_EQ(shopObject->activeSelf(), GetParam().shopShown);
  // The panel then slides to its resting place in 0.3 s.
  Run(0.35f);
  EXPECT_NEAR(h.progress->transform().position().y, h.progressTarget->transform().position().y, 0.01f);
}

// Levels 2 and 3 sit on either side of the shop's threshold. None of the four levels opens a new
// chapter, so the short wait applies to all of them.
INSTANTIATE_TEST_SUITE_P(Levels, HomeShop,
                         ::testing::Values(ShopCase{1, false}, ShopCase{2, false}, ShopCase{3, true}, ShopCase{5, true}),
                         [](const ::testing::TestParamInfo<ShopCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// ---- Win effect ---------------------------------------------------------------------------------

TEST_F(HomeTest, WinEffectRaisesThePanelAndPopsTheBossDot) {
  SetLevel(5);  // level 4 was just won
  // False asks the next opening for the win effect; true means the ordinary pre-level display.
  Home::show = false;
  Home& h = OpenHome();
  EXPECT_TRUE(Home::show) << "the win effect consumes the request";
  engine::GameObject* bossDot = h.listStep.back().get();
  EXPECT_FALSE(Mark(bossDot, 2)) << "the reached dot loses its current mark";
  auto* dotAnimator = bossDot->GetComponent<engine::Animator>();
  ASSERT_NE(dotAnimator, nullptr);
  // The animator stays off until the panel has risen, so the pop is not played before the panel is
  // in place.
  EXPECT_FALSE(dotAnimator->enabled());

  const float restY = h.progressTarget->transform().position().y;
  // The rise is a quarter of the screen height, taken with integer division before the conversion
  // to float.
  const float raisedY = restY + static_cast<float>(engine::Screen::height() / 4);
  Run(0.75f);
  EXPECT_NEAR(h.progress->transform().position().y, raisedY, 0.5f);
  EXPECT_NEAR(h.progress->transform().localScale().x, Home::kRiseScale, 1e-3f);
  EXPECT_TRUE(dotAnimator->enabled());
  // 1.75 s after opening, the panel is still up.
  Run(1.0f);
  EXPECT_NEAR(h.progress->transform().position().y, raisedY, 0.5f) << "held for 1.5 s";
  // 2.55 s after opening, both the hold and the way back down are over.
  Run(0.8f);
  EXPECT_NEAR(h.progress->transform().position().y, restY, 0.5f);
  EXPECT_NEAR(h.progress->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(uiDetails, 0) << "the win effect does not show the HUD details";
  EXPECT_TRUE(sounds.empty());

  // Opening again for play (the call that restores the flag may have been dropped) is the
  // pre-level display.
  Reopen();
  // The show flag is true again by now, so the details come after the plain wait of a tenth of a
  // second.
  Run(0.2f);
  EXPECT_EQ(uiDetails, 1);
}

TEST_F(HomeTest, WinEffectTargetsTheCurrentDotInsideAChapter) {
  SetLevel(9);  // c = 3
  Home::show = false;
  Home& h = OpenHome();
  // Level 9 is at position (9 - 6) % 7 = 3. Dot 3 has lost its current mark, which is why it reads
  // "v." and not "vc".
  EXPECT_EQ(DotsOf(h), "vp vp vp v. v. v. v.");
  Run(0.8f);
  // The effect picks the dot by its position in the chapter; the boss dot on the next line must
  // stay still.
  EXPECT_TRUE(h.listStep[3]->GetComponent<engine::Animator>()->enabled());
  EXPECT_FALSE(h.listStep.back()->GetComponent<engine::Animator>()->enabled());
}

// ---- The packaged screen ------------------------------------------------------------------------

TEST_F(HomeTest, PackagedSceneOpensThroughTheScreenManager) {
  engine::Registry registry;
  RegisterFrameworkCoreTypes(registry);
  RegisterHomeAndCameraHelpers(registry);
  // Asserted because the next line calls the hook, and an empty std::function would throw.
  ASSERT_TRUE(LevelHooks::setHomeShow);
  LevelHooks::setHomeShow(false);
  EXPECT_FALSE(Home::show) << "the level road's hook reaches the flag";
  // Puts the flag back; left at false, the first opening below would run the win effect.
  LevelHooks::setHomeShow(true);
  engine::Content content(GAME_CONTENT_DIR, registry);
  content.InstallSceneLoader(*world);
  engine::Scene& boot = world->CreateScene("GameManager");
  SceneManager* manager = nullptr;
  // The shields are created inactive and linked inside the setup callback, so the manager has both
  // before it is asked to open a scene.
  world->Instantiate(boot, "SceneManager", true, [&](engine::GameObject& r) {
    manager = &r.AddComponent<SceneManager>();
    engine::GameObject* shield = world->CreateObject("PopupShield", &r);
    shield->SetActive(false);
    manager->popupShield = engine::MakeHandle(&shield->AddComponent<SceneShield>());
    engine::GameObject* loading = world->CreateObject("LoadingShield", &r);
    loading->SetActive(false);
    manager->loadingShield = engine::MakeHandle(&loading->AddComponent<LoadingShield>());
  });
  SetLevel(4);
  // The scene is not expected to be visible at once; the frames run next give it time to open.
  manager->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
  Run(0.1f);
  ASSERT_EQ(manager->visibleScenes().size(), 1u);
  // The manager hands out its scenes by a base type, so the cast also proves that the packaged
  // scene carries a Home.
  auto* opened = dynamic_cast<Home*>(manager->visibleScenes()[0]);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->listStep.size(), 7u);
  EXPECT_EQ(DotsOf(*opened), "vp vp vp vc h. h. v.");
  Run(0.1f);
  EXPECT_EQ(uiDetails, 1);
  // Closed to the pool and opened again at the next level: the display runs from the new level.
  manager->CloseScene(SceneID::Home);
  Run(0.1f);
  EXPECT_TRUE(manager->visibleScenes().empty());
  SetLevel(5);
  manager->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
  Run(0.1f);
  ASSERT_EQ(manager->visibleScenes().size(), 1u);
  EXPECT_EQ(manager->visibleScenes()[0], opened) << "pooled, not rebuilt";
  EXPECT_EQ(DotsOf(*opened), "vp vp vp vp hc h. vc");
  // Levels 4 and 5 lie in the same chapter, so neither opening celebrates.
  EXPECT_TRUE(sounds.empty());
  // A new chapter celebrates once per opening.
  manager->CloseScene(SceneID::Home);
  Run(0.1f);
  SetLevel(6);
  manager->OpenScene(SceneID::Home, {}, SceneOpenType::Additive);
  // Half a second leaves the second sound, due after 3 s, still pending, so one key means one
  // celebration.
  Run(0.5f);
  EXPECT_EQ(SoundKeys(), std::vector<std::string>{"boss complete"});
}

// ---- Short layouts --------------------------------------------------------------------------------

TEST_F(HomeTest, FewerThanSevenDotsStayInBounds) {
  // At both levels the current dot is the boss dot. Their positions, 4 and 6, lie beyond a layout
  // with indices 0 to 3, so an unclamped index would run off the end.
  for (int level : {5, 12}) {
    SetLevel(level);
    for (bool winEffect : {false, true}) {
      Home::show = !winEffect;
      // The layout is filled in by the setup callback after Home is added, and the size check
      // below shows that Home then keeps these dots instead of building its own.
      engine::GameObject* o = world->Instantiate(nullptr, "ShortHome", true, [&](engine::GameObject& rootObject) {
        Home& h = rootObject.AddComponent<Home>();
        engine::GameObject* panel = world->CreateObject("Progress", &rootObject);
        h.progress = engine::MakeHandle(panel);
        h.progressTarget = engine::MakeHandle(world->CreateObject("Target", &rootObject));
        for (int i = 0; i < 4; ++i) {
          engine::GameObject* dot = world->CreateObject("Dot", panel);
          // The order matters, because Mark finds the passed and current marks by child index 1
          // and 2.
          for (const char* child : {"Base", "Passed", "Current"}) world->CreateObject(child, dot);
          // Switched off at first, so finding one enabled later shows that the win effect started
          // it.
          dot->AddComponent<engine::Animator>().SetEnabled(false);
          h.listStep.push_back(engine::MakeHandle(dot));
        }
      });
      Home& h = *o->GetComponent<Home>();
      ASSERT_EQ(h.listStep.size(), 4u) << "a given layout is kept";
      Run(1.0f);
      engine::GameObject* last = h.listStep.back().get();
      // Names the level and mode in a failure message, since the same checks run four times.
      SCOPED_TRACE("level " + std::to_string(level) + (winEffect ? " win effect" : " pre-level"));
      if (!winEffect) {
        EXPECT_TRUE(Mark(last, 2)) << "the last dot stands for the boss dot";
      } else {
        EXPECT_FALSE(Mark(last, 2));
        EXPECT_TRUE(last->GetComponent<engine::Animator>()->enabled());
      }
      engine::Destroy(o);
      world->Step();
    }
  }
}

// ---- Exit popup -----------------------------------------------------------------------------------

enum class BackWay { BackKey, BackControl };

// Runs the popup in a world with a real scene manager and scripted input, so the back key takes
// the same path through the frame as a pressed key.
class ExitPopupTest : public ::testing::TestWithParam<BackWay> {
 protected:
  void SetUp() override {
    engine::ResetProcessState();
    input.SetSource(&script);
    // Passes the current number and then advances it, so between steps the member frame holds the
    // number of the next frame to run.
    inputHook = world.AddFrameHook(engine::FramePhase::Input, [this] { input.BeginFrame({frame++, 0.0}); });
    // The popup has no screen id of its own: it is shown here in the LosePopup slot.
    world.SetSceneLoader([](engine::Scene& s, std::string& err) {
      if (s.name() != "LosePopup") {
        err = "no such scene";
        return false;
      }
      // The loader builds the scene in code, with just the popup component on one object.
      s.CreateObject("Exit")->AddComponent<UIExit>();
      return true;
    });
    engine::Scene& boot = world.CreateScene("GameManager");
    world.Instantiate(boot, "SceneManager", true, [this](engine::GameObject& r) {
      manager = &r.AddComponent<SceneManager>();
      engine::GameObject* shield = world.CreateObject("PopupShield", &r);
      shield->SetActive(false);
      manager->popupShield = engine::MakeHandle(&shield->AddComponent<SceneShield>());
      engine::GameObject* loading = world.CreateObject("LoadingShield", &r);
      loading->SetActive(false);
      manager->loadingShield = engine::MakeHandle(&loading->AddComponent<LoadingShield>());
    });
  }
  void TearDown() override {
    engine::ResetProcessState();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  engine::World world;
  engine::InputState input;
  engine::ScriptedInput script;
  // Declared after world, input and script, so it is destroyed before them and the hook cannot run
  // on a dead input state.
  engine::Subscription inputHook;
  int64_t frame = 0;
  SceneManager* manager = nullptr;
};

TEST_P(ExitPopupTest, BackClosesTheTopPopup) {
  manager->OpenPopup(SceneID::LosePopup);
  // A few frames for the popup to load and become visible.
  Steps(3);
  ASSERT_EQ(manager->visiblePopups().size(), 1u);
  auto* popup = dynamic_cast<UIExit*>(manager->visiblePopups()[0]);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->backButton(), nullptr);
  if (GetParam() == BackWay::BackKey) {
    // Press and release are both scheduled for the next frame to run, so the first step below sees
    // a complete key stroke.
    script.AtFrame(frame, engine::InputEvent::KeyPress(engine::KeyCode::Escape));
    script.AtFrame(frame, engine::InputEvent::KeyRelease(engine::KeyCode::Escape));
  } else {
    // Presses the popup's own control directly, with no input event involved.
    popup->backButton()->Press();
  }
  Steps(4);
  EXPECT_TRUE(manager->visiblePopups().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitPopupTest, ::testing::Values(BackWay::BackKey, BackWay::BackControl),
                         [](const ::testing::TestParamInfo<BackWay>& info) {
                           return info.param == BackWay::BackKey ? std::string("BackKey") : std::string("BackControl");
                         });

TEST(ExitPopup, ExitControlQuitsTheApplication) {
  engine::ResetProcessState();
  engine::World world;
  int quits = 0;
  // Replaces quitting with a counter, so the press can be observed while the test process keeps
  // running.
  UIExit::quitApplication = [&] { ++quits; };
  UIExit& popup = world.CreateObject("Exit")->AddComponent<UIExit>();
  ASSERT_NE(popup.exitButton(), nullptr);
  popup.exitButton()->Press();
  EXPECT_EQ(quits, 1);
  engine::ResetProcessState();
}

}  // namespace
