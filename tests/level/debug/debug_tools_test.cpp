// The gameplay screen's hidden debug controls and the makers' tools: the corner gesture, its
// stored unlock, the level-stepping controls, the A/B button, the level picker, the tuning panel,
// the level-list check, the preview capture's names and the quadtree harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/dev_build.h"
#include "framework/widgets/ui_slider.h"
#include "level/control/gameplay.h"
#include "level/control/gameplay_scene.h"
#include "level/debug/cheat_gesture.h"
#include "level/debug/dev_tools.h"
#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"
#include "tests/level/control/level_fixture.h"

namespace level_test {
namespace {

using Tavik::CheatGesture;
using Tavik::CheatZone;

constexpr glm::vec2 kScreen{720.0f, 1280.0f};

// A point inside each corner zone (screen pixels, y down) and one in the middle.
glm::vec2 PointIn(CheatZone zone) {
  switch (zone) {
    case CheatZone::BottomLeft: return {20.0f, 1270.0f};
    case CheatZone::BottomRight: return {700.0f, 1270.0f};
    case CheatZone::TopLeft: return {20.0f, 10.0f};
    case CheatZone::TopRight: return {700.0f, 10.0f};
  }
  return {};
}
constexpr glm::vec2 kMiddle{360.0f, 640.0f};

TEST(CheatGestureTest, ZonesAreTheCornerSquaresOfTheReferenceScreen) {
  struct Case {
    glm::vec2 point;
    std::optional<CheatZone> zone;
  };
  // 100 reference units of 1080 x 1920 are 66.7 x 66.7 pixels of a 720 x 1280 screen.
  for (const Case& c : {Case{{10, 1275}, CheatZone::BottomLeft}, Case{{710, 1275}, CheatZone::BottomRight},
                        Case{{10, 5}, CheatZone::TopLeft}, Case{{710, 5}, CheatZone::TopRight},
                        Case{{70, 1275}, std::nullopt}, Case{{10, 1200}, std::nullopt}, Case{kMiddle, std::nullopt}})
    EXPECT_EQ(CheatGesture::ZoneOf(c.point, kScreen), c.zone) << c.point.x << "," << c.point.y;
  EXPECT_EQ(CheatGesture::ZoneOf({10, 10}, {0, 0}), std::nullopt);
}

TEST(CheatGestureTest, TenTapsInOrderUnlockAndAnyOtherTapStartsAgain) {
  CheatGesture g;
  for (int i = 0; i < CheatGesture::kTaps - 1; ++i) EXPECT_FALSE(g.Tap(PointIn(g.order()[static_cast<std::size_t>(i)]), kScreen));
  EXPECT_EQ(g.count(), 9);
  EXPECT_FALSE(g.Tap(kMiddle, kScreen)) << "nine and a tap in the middle";
  EXPECT_EQ(g.count(), 0);
  for (int i = 0; i < 3; ++i) g.Tap(PointIn(g.order()[static_cast<std::size_t>(i)]), kScreen);
  const CheatZone wrong = g.order()[3] == CheatZone::TopLeft ? CheatZone::BottomRight : CheatZone::TopLeft;
  EXPECT_FALSE(g.Tap(PointIn(wrong), kScreen)) << "a tap in the wrong corner";
  EXPECT_EQ(g.count(), 0);
  bool unlocked = false;
  for (int i = 0; i < CheatGesture::kTaps; ++i) unlocked = g.Tap(PointIn(g.order()[static_cast<std::size_t>(i)]), kScreen);
  EXPECT_TRUE(unlocked);
  EXPECT_EQ(g.count(), 0);
}

TEST(CheatGestureTest, TheOrderIsTenCornerDigits) {
  EXPECT_TRUE(CheatGesture::ParseOrder("0123012301").has_value());
  for (const char* bad : {"", "012301230", "01230123012", "0123401230", "012301230a"})
    EXPECT_FALSE(CheatGesture::ParseOrder(bad).has_value()) << bad;
}

class DebugTools : public LevelFixture {
 protected:
  // The gameplay screen with one debug control under its controller.
  Tavik::Gameplay& ScreenWithCheats() {
    Tavik::Gameplay& gp = MakeScreen(false);
    engine::GameObject* cheats = world->CreateObject("Cheats", &gp.gameObject());
    cheats->SetActive(false);
    gp.cheatButtons = {engine::MakeHandle(cheats)};
    Steps(1);
    return gp;
  }
  bool CheatsShown() const {
    Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
    return gp && gp->cheatButtons.front()->activeSelf();
  }
  void TapAt(glm::vec2 p) {
    script.AtFrame(frame, engine::InputEvent::Down(p));
    script.AtFrame(frame + 1, engine::InputEvent::Up(p));
    Steps(2);
  }
};

// The gesture on the real screen: ten corner taps reveal the controls, store the unlock at once
// (on disk), and a later screen (and a restarted game) shows them before any tap.
TEST_F(DebugTools, TheGestureRevealsTheControlsAndTheUnlockSurvivesARestart) {
  ScreenWithCheats();
  EXPECT_FALSE(CheatsShown());
  const CheatGesture::Order order = CheatGesture::kDefaultOrder;
  for (int i = 0; i < CheatGesture::kTaps - 1; ++i) TapAt(PointIn(order[static_cast<std::size_t>(i)]));
  EXPECT_FALSE(CheatsShown());
  EXPECT_EQ(Tavik::GameplayScene::Instance()->cheatCounter, 9);
  TapAt(PointIn(order.back()));
  EXPECT_TRUE(CheatsShown());
  EXPECT_TRUE(Tavik::GameplayScene::CheatEnabled);
  engine::KeyValueStore::ResetShared();  // what is on disk, as the next run reads it
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("CheatUIActived"), 1);
  // A restarted game: the run's flag is gone, the stored setting shows the controls at once.
  Tavik::GameplayScene::CheatEnabled = false;
  engine::Destroy(&Tavik::GameplayScene::Instance()->gameObject());
  Steps(1);
  ScreenWithCheats();
  EXPECT_TRUE(CheatsShown());
}

// Restart moves the level by its offset, never below 1; Skip's watched video moves to the next.
TEST_F(DebugTools, RestartStepsTheLevelNeverBelowOne) {
  ScreenWithCheats();
  Tavik::GameplayScene* scene = Tavik::GameplayScene::Instance();
  struct Case {
    int level, offset, expected;
  };
  for (const Case& c : {Case{3, 1, 4}, Case{3, -1, 2}, Case{3, 0, 3}, Case{1, -1, 1}, Case{2, -9, 1},
                        Case{2147483647, 1, 2147483647}}) {
    profile->SetLevel(c.level);
    scene->Restart(c.offset);
    EXPECT_EQ(profile->Level(), c.expected) << c.level << " + " << c.offset;
  }
}

// The A/B button, a developer shortcut, shows only in a development build.
TEST_F(DebugTools, TheABButtonIsADevelopmentShortcut) {
  for (bool dev : {true, false}) {
    Tavik::DevBuild::SetEnabled(dev);
    engine::Scene& s = world->CreateScene(dev ? "Gameplay" : "Gameplay2");
    engine::GameObject* made = world->Instantiate(s, "Gameplay", true, [this](engine::GameObject& rootObj) {
      engine::GameObject* b = world->CreateObject("AB", &rootObj);
      auto& screen = rootObj.AddComponent<Tavik::GameplayScene>();
      screen.abButton = engine::MakeHandle(&b->AddComponent<engine::ui::Button>());
    });
    EXPECT_EQ(made->GetComponent<Tavik::GameplayScene>()->abButton->gameObject().activeSelf(), dev);
    engine::Destroy(made);
    Steps(1);
  }
}

// ---- The makers' tools --------------------------------------------------------------------------

TEST_F(DebugTools, TheLevelPickerReloadsOnlyOnAChange) {
  WriteList("Level\nTest/TestFinish\nTest/TestFinish\nTest/TestFinish\n");
  profile->SetLevel(2);
  engine::GameObject* o = world->CreateObject("Picker");
  o->AddComponent<engine::ui::RectTransform>();
  auto& picker = o->AddComponent<Tavik::LevelSelect>();
  int reloads = 0;
  picker.reload = [&] { ++reloads; };
  Steps(1);
  ASSERT_NE(picker.dropdown.get(), nullptr);
  EXPECT_EQ(picker.dropdown->options.size(), 3u);
  EXPECT_EQ(picker.dropdown->value(), 1);
  picker.dropdown->SetValue(1);
  picker.OnValueChange(1);  // the level being played
  EXPECT_EQ(reloads, 0);
  picker.dropdown->SetValue(2);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(profile->Level(), 3);
}

// The panel loads a stored float into its row (whose change handler runs), ignores a value stored
// as another type, and saves each row as a float.
TEST_F(DebugTools, TheTuningPanelLoadsAndSavesFloatsUnderTheirKeys) {
  struct Case {
    const char* name;
    std::function<void(engine::KeyValueStore&)> store;
    float expected;
    const char* line;
  };
  const float start = 10.0f;  // the capping time (45 without a configuration) clamped to 1..10
  for (const Case& c : {Case{"float", [](engine::KeyValueStore& s) { s.SetFloat("tunning_Draw Speed", 5.0f); }, 5.0f,
                             "Load Draw Speed = 5"},
                        Case{"int", [](engine::KeyValueStore& s) { s.SetInt("tunning_Draw Speed", 5); }, start,
                             "Doesn't has key Draw Speed"},
                        Case{"none", [](engine::KeyValueStore& s) { s.DeleteKey("tunning_Draw Speed"); }, start,
                             "Doesn't has key Draw Speed"}}) {
    SCOPED_TRACE(c.name);
    c.store(engine::KeyValueStore::Shared());
    engine::LogCapture log;
    engine::GameObject* o = world->CreateObject("Tuning");
    o->AddComponent<engine::ui::RectTransform>();
    auto& tuning = o->AddComponent<Tavik::UITuning>();
    ASSERT_EQ(tuning.listKey, std::vector<std::string>{"Draw Speed"});
    EXPECT_FLOAT_EQ(tuning.Row("Draw Speed")->value(), c.expected);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Change Config.Instance.InterstitialCappingTime here"));
    tuning.AddNewTunningOption("Draw Speed", 1, 1, 10, {});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Already added this key: Draw Speed"));
    tuning.Row("Draw Speed")->SetValue(7.0f);
    tuning.Save();
    EXPECT_FLOAT_EQ(engine::KeyValueStore::Shared().GetFloat("tunning_Draw Speed", -1.0f), 7.0f);
    engine::Destroy(o);
    Steps(1);
  }
}

TEST_F(DebugTools, TheLevelListCheckNamesEveryEntryWithoutATemplate) {
  WriteList("Level\nTestFinish\nNoSuchLevel\n");
  engine::LogCapture log;
  engine::GameObject* o = world->CreateObject("Check");
  o->SetActive(false);
  auto& check = o->AddComponent<::CheckLevelList>();
  check.LevelsPath = "Levels/Test";
  check.Check();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level: NoSuchLevelnot found at:Levels/Test"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "TestFinish ok"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "the template named in the list is found";
}

TEST_F(DebugTools, PreviewCaptureNamesAndTheDevelopmentSwitch) {
  EXPECT_EQ(Tavik::AutoScreenshot::PreviewFile(7), "Preview/Level_007.png");
  EXPECT_EQ(Tavik::AutoScreenshot::PreviewFile(123), "Preview/Level_123.png");
  EXPECT_EQ(Tavik::AutoScreenshot::PreviewFile(1234), "Preview/Level_1234.png");
  // Outside a development build the capture never rewrites the level.
  Tavik::DevBuild::SetEnabled(false);
  profile->SetLevel(2);
  world->CreateObject("Capture")->AddComponent<Tavik::AutoScreenshot>();
  Steps(3);
  EXPECT_EQ(profile->Level(), 2);
}

TEST(QuadTreeTest, LeavesSplitIntoQuartersAndRefuseWhatLiesOutside) {
  engine::World world;
  auto point = [&](float x, float z) {
    engine::GameObject* o = world.CreateObject("P");
    o->transform().SetPosition({x, 3.0f, z});  // the height does not matter
    return &o->AddComponent<::MyTree>();
  };
  ::QuadTree root({0, 0, 0}, 10, 10);
  EXPECT_FALSE(root.Insert(point(6, 0))) << "outside";
  for (auto [x, z] : {std::pair{-4.f, 4.f}, {4.f, 4.f}, {-4.f, -4.f}, {4.f, -4.f}}) EXPECT_TRUE(root.Insert(point(x, z)));
  EXPECT_EQ(root.trees.size(), 4u);
  EXPECT_EQ(root.tlTree, nullptr);
  EXPECT_TRUE(root.Insert(point(1, 1)));  // the fifth splits the leaf
  ASSERT_NE(root.trTree, nullptr);
  EXPECT_EQ(root.trees.size(), 4u) << "a split node keeps its own points";
  EXPECT_EQ(root.trTree->trees.size(), 1u);
  EXPECT_EQ(root.trTree->center, glm::vec3(2.5f, 0.0f, 2.5f));
  std::vector<std::pair<glm::vec3, glm::vec3>> lines;
  root.DrawGizmos(lines);
  EXPECT_EQ(lines.size(), 20u) << "the root and its four children";
}

}  // namespace
}  // namespace level_test
