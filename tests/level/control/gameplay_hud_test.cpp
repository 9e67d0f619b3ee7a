// The in-level HUD: the kill streak and its banners, the rescue, key and coin counters, the
// counter punch hand-off and the floating texts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/core/event_manager.h"
#include "level/control/gameplay_hud_registration.h"
#include "level/control/kill_streak.h"
#include "level/control/text_fx_controller.h"
#include "level_fixture.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui.h"

namespace {

using level_test::LevelFixture;
namespace fs = std::filesystem;
using Tavik::Gameplay;

// Checks the gameplay screen's counters, kill-streak banners, reward skills and floating texts in
// a stepped world, with two small templates written to disk for the purpose. The fixture registers
// the UI components, writes the templates and rescans the content so that their ids resolve.
// MakeHud then builds a screen and gives it a banner panel, counter texts and a banner table. The
// tests call the screen's methods, let time pass, and read back texts, active flags, scales and
// child counts.
constexpr const char* kBannerTemplate = R"({"kind": "template", "root": {"name": "Banner",
  "components": [{"type": "Image"}, {"type": "KillStreak", "_text": "Text", "bg": ""}],
  "children": [{"name": "Text", "components": [{"type": "Text"}]}]}})";

constexpr const char* kFloatTemplate = R"({"kind": "template", "root": {"name": "Float",
  "children": [{"name": "Label", "components": [{"type": "TextMesh"}]}]}})";

class GameplayHud : public LevelFixture {
 protected:
  // The base set-up must come first, since the registry and the content folder used here belong to
  // it. The template files must exist before WriteList, or its rescan would not find them.
  void SetUp() override {
    LevelFixture::SetUp();
    registry.AddComponent<engine::ui::Image>("Image");
    registry.AddComponent<engine::ui::Text>("Text");
    registry.AddComponent<engine::TextMesh>("TextMesh");
    Tavik::RegisterGameplayHud(registry);
    fs::create_directories(contentRoot / "HUD");
    std::ofstream(contentRoot / "HUD" / "KillStreak.json") << kBannerTemplate;
    std::ofstream(contentRoot / "HUD" / "FloatText.json") << kFloatTemplate;
    WriteList("Level\nTest/TestFinish\n");  // rescans the content
  }

  // A screen whose HUD has a panel for banners, the counters and the banner table given.
  Gameplay& MakeHud(std::vector<std::string> table) {
    // The screen comes back already in play, so the panel, texts and table given here serve the
    // kills, rescues and coins that a test causes afterwards.
    Gameplay& gp = MakeScreen();
    panel = world->CreateObject("UIPanel", &gp.gameObject());
    gp.UIPanel = engine::MakeHandle(panel);
    gp.killStreakTemplate = engine::ResourceRef{"HUD/KillStreak"};
    gp.killStreaks.clear();
    for (const std::string& t : table) gp.killStreaks.push_back({t, ""});
    gp.redKillText = MakeText(gp, "KillPanel");
    gp.whitemanRescueText = MakeText(gp, "RescuePanel");
    gp.textCoin = MakeText(gp, "GemGroup");
    gp.redmanKillDoneTick = engine::MakeHandle(world->CreateObject("Tick", &gp.gameObject()));
    return gp;
  }

  // Puts the text on a child of its own group object, so hiding the text, as the kill counter does
  // when it is done, leaves the group itself active.
  engine::ComponentHandle<engine::ui::Text> MakeText(Gameplay& gp, const char* group) {
    engine::GameObject* g = world->CreateObject(group, &gp.gameObject());
    engine::GameObject* t = world->CreateObject("Text", g);
    return engine::MakeHandle(&t->AddComponent<engine::ui::Text>());
  }

  // The banner texts made under the panel, in order.
  std::vector<std::string> BannerTexts() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < panel->childCount(); ++i) {
      auto* banner = panel->GetChild(i)->GetComponent<KillStreak>();
      // A child without a banner or without its text yields "?", so a broken template shows up in
      // the comparison instead of being dropped.
      out.push_back(banner != nullptr && banner->_text ? banner->_text->text : "?");
    }
    return out;
  }

  engine::GameObject* panel = nullptr;
};

// ---- Kill streak -------------------------------------------------------------------------------

struct StreakCase {
  // One kill happens per entry in gaps, so worth must be empty or have exactly as many entries, as
  // both are read with the same index.
  const char* name;
  std::vector<std::string> table;
  std::vector<double> gaps;   // game seconds before each kill
  std::vector<int> worth;     // guards each kill counts (empty: 1 each)
  std::vector<std::string> banners;
};

class KillStreakTable : public GameplayHud, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(KillStreakTable, ShowsTheEntryOfTheStreak) {
  const StreakCase& c = GetParam();
  Gameplay& gp = MakeHud(c.table);
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < c.gaps.size(); ++i) {
    StepSeconds(c.gaps[i]);
    // Whether a kill made a banner is judged by the panel's child count around the call alone. The
    // count is taken after the wait, because older banners may have ended during it. A new banner
    // is the last child.
    const std::size_t before = panel->childCount();
    gp.KillRedmans(c.worth.empty() ? 1 : c.worth[i]);
    if (panel->childCount() > before) shown.push_back(BannerTexts().back());  // banners go as they end
  }
  EXPECT_EQ(shown, c.banners);
}

// A gap counts from the kill before it: 2.9 s continues the streak and 3.1 s starts a new one. The
// second kill shows the first entry, the third the second, and later ones stay on the last. With
// two entries, five quick kills give Double and then Triple three times. A boss worth 5 guards is
// still one kill, so the next one shows Double.
INSTANTIATE_TEST_SUITE_P(
    Cases, KillStreakTable,
    ::testing::Values(
        StreakCase{"FirstKillShowsNothing", {"Double", "Triple"}, {0.0}, {}, {}},
        StreakCase{"SecondKillWithinTheWindow", {"Double", "Triple"}, {0.0, 2.9}, {}, {"Double"}},
        StreakCase{"KillAfterTheWindowRestarts", {"Double", "Triple"}, {0.0, 2.9, 3.1}, {}, {"Double"}},
        StreakCase{"PastTheTableRepeatsTheLast", {"Double", "Triple"}, {0.0, 1.0, 1.0, 1.0, 1.0}, {},
                   {"Double", "Triple", "Triple", "Triple"}},
        StreakCase{"BossCountsOneTowardTheStreak", {"Double", "Triple", "Quad"}, {0.0, 1.0}, {5, 1}, {"Double"}},
        StreakCase{"EmptyTableShowsNoBanner", {}, {0.0, 1.0, 1.0}, {}, {}}),
    [](const ::testing::TestParamInfo<StreakCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayHud, BossCountsFiveTowardGuardsLeftAndTheTickReplacesTheNumber) {
  Gameplay& gp = MakeHud({"Double"});
  gp.Level()->MaxRedmanNumber = 6;
  gp.KillRedmans(5);
  EXPECT_EQ(gp.redmanKill, 5);
  EXPECT_EQ(gp.killStreakNumber, 1);
  // The text shows the guards left: 6 - 5 = 1. The two kills that follow bring the total to 7, one
  // more than the level has, and the tick stands in place of a number.
  EXPECT_EQ(gp.redKillText->text, "1");
  EXPECT_TRUE(gp.redKillText->gameObject().activeSelf());
  EXPECT_FALSE(gp.redmanKillDoneTick->activeSelf());
  gp.KillRedmans(1);
  gp.KillRedmans(1);  // more kills than guards
  EXPECT_FALSE(gp.redKillText->gameObject().activeSelf());
  EXPECT_TRUE(gp.redmanKillDoneTick->activeSelf());
}

TEST_F(GameplayHud, BannersAreDestroyedWhenTheirAnimationEnds) {
  Gameplay& gp = MakeHud({"Double"});
  gp.KillRedmans(1);
  gp.KillRedmans(1);
  gp.KillRedmans(1);
  // Three kills at the same moment make two banners, since the first kill of a streak shows none.
  ASSERT_EQ(gp.LiveBannerCount(), 2u);
  StepSeconds(1.0);
  EXPECT_EQ(gp.LiveBannerCount(), 2u);  // still fading
  StepSeconds(1.5);                      // 0.3 s grow + 0.8 s hold + 0.8 s fade
  EXPECT_EQ(gp.LiveBannerCount(), 0u);
  EXPECT_EQ(panel->childCount(), 0u);
}

// ---- Counters ----------------------------------------------------------------------------------

TEST_F(GameplayHud, RescueCounterStaysBetweenZeroAndTheLevelTotal) {
  Gameplay& gp = MakeHud({});
  gp.Level()->MaxWhiteBabyNumber = 2;
  // The third rescue is held at the level total of 2, and the third fall below is held at 0
  // instead of giving -1.
  for (int i = 0; i < 3; ++i) gp.RescueWhiteMan();
  EXPECT_EQ(gp.whitemanRescue, 2);
  EXPECT_EQ(gp.whitemanRescueText->text, "2/2");
  for (int i = 0; i < 3; ++i) gp.FalldownAWhiteMan();
  EXPECT_EQ(gp.whitemanRescue, 0);
  EXPECT_EQ(gp.whitemanRescueText->text, "0/2");
  gp.AddARescueBaby();
  gp.AddARescueBaby();
  EXPECT_EQ(gp.RecuseBabyNumber, 2);  // never lowered by a death
}

struct KeyCase {
  const char* name;
  // Stored keys are in the profile before the screen is built, picked ones are collected during
  // the attempt, and marks gives the expected state of the three slots from left to right.
  int stored;
  int picked;
  std::vector<bool> marks;
};

class KeySlots : public GameplayHud, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySlots, FilledMarksFollowStoredPlusPickedCappedAtThree) {
  const KeyCase& c = GetParam();
  profile->SetKeyAmount(c.stored);
  Gameplay& gp = MakeHud({});
  engine::GameObject* keys = world->CreateObject("Keys", &gp.gameObject());
  std::vector<engine::GameObject*> marks;
  for (int i = 0; i < 4; ++i) {  // a fourth child is not a slot
    engine::GameObject* slot = world->CreateObject("Slot", keys);
    // The filled mark is a child of the slot and starts hidden, so a mark that is active at the
    // end was switched on by CollectKey.
    marks.push_back(world->CreateObject("Full", slot));
    marks.back()->SetActive(false);
  }
  gp.keyGroup = engine::MakeHandle(keys);
  for (int i = 0; i < c.picked; ++i) gp.CollectKey();
  std::vector<bool> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(marks[i]->activeSelf());
  EXPECT_EQ(shown, c.marks);
  EXPECT_FALSE(marks[3]->activeSelf());
  // The cap applies to the marks only. With 2 stored and 3 picked, three marks are lit while the
  // earned amount stays 3.
  EXPECT_EQ(gp.KeyEarnedAmount, c.picked);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeySlots,
                         ::testing::Values(KeyCase{"NoneStoredOnePicked", 0, 1, {true, false, false}},
                                           KeyCase{"OneStoredOnePicked", 1, 1, {true, true, false}},
                                           KeyCase{"ThreeStoredOnePicked", 3, 1, {true, true, true}},
                                           KeyCase{"TwoStoredThreePicked", 2, 3, {true, true, true}}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(GameplayHud, EarnCoinShowsWalletPlusEarnedAndTheBusShowsTheWalletAlone) {
  Gameplay& gp = MakeHud({});
  profile->SetCoinAmount(100);
  gp.EarnCoin(20);
  EXPECT_EQ(gp.textCoin->text, "120");
  // A paid revive: the wallet drops, the popup refreshes the text with EarnCoin(0).
  profile->SetCoinAmount(70);
  // Earning nothing still rewrites the text, from the present wallet and the earlier earnings: 70
  // + 20 = 90.
  gp.EarnCoin(0);
  EXPECT_EQ(gp.textCoin->text, "90");
  ASSERT_NE(Tavik::EventManager::Instance(), nullptr);
  Steps(3);  // the bus delivers the payment's CoinAmountChanged
  EXPECT_EQ(gp.textCoin->text, "70");
  gp.EarnCoin(5);
  // The earned total was kept while the wallet alone was on show, so the next coins bring it back:
  // 70 + 20 + 5 = 95.
  EXPECT_EQ(gp.textCoin->text, "95");
  EXPECT_EQ(gp.CoinEarnedAmount, 25);
}

TEST_F(GameplayHud, APunchOnOneCounterLeavesTheOtherWhereItStood) {
  Gameplay& gp = MakeHud({});
  gp.Level()->MaxRedmanNumber = 9;
  gp.Level()->MaxWhiteBabyNumber = 3;
  gp.KillRedmans(1);
  Steps(4);
  // Four frames into the punch the scale is away from 1. It is kept to compare exactly, because
  // after the second counter's punch takes over nothing may move this one.
  const glm::vec3 cut = gp.redKillText->transform().localScale();
  EXPECT_NE(cut, glm::vec3(1.0f));
  gp.RescueWhiteMan();
  Steps(4);
  EXPECT_EQ(gp.redKillText->transform().localScale(), cut) << "the cut punch stays where it stood";
  EXPECT_NE(gp.whitemanRescueText->transform().localScale(), glm::vec3(1.0f));
  StepSeconds(0.5);
  EXPECT_NEAR(gp.whitemanRescueText->transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(GameplayHud, RewardSkillsRunInOrderAfterTheDelayAndUnknownOnesAreSkipped) {
  Gameplay& gp = MakeHud({});
  profile->UsingSkills() = {Tavik::SkillItemType::BonusGem, static_cast<Tavik::SkillItemType>(99),
                            Tavik::SkillItemType::BonusGem};
  std::vector<int> ran;
  // The runner is static and outlives the screen, while the function given here refers to the
  // local list. It has to be cleared before the test returns, or a later call would write to a
  // list that is gone.
  Gameplay::skillRunner = [&](Tavik::SkillItemType t) {
    ran.push_back(static_cast<int>(t));
    return t == Tavik::SkillItemType::BonusGem;
  };
  gp.UsingSkills();
  StepSeconds(0.5);
  EXPECT_TRUE(ran.empty());
  StepSeconds(0.2);
  const int gem = static_cast<int>(Tavik::SkillItemType::BonusGem);
  // The runner was called for 99 as well and returned false. That result must not end the loop, so
  // the third skill still runs.
  EXPECT_EQ(ran, (std::vector<int>{gem, 99, gem}));  // the unknown one did not stop the rest
  Gameplay::skillRunner = {};
}

// ---- Floating texts ----------------------------------------------------------------------------

TEST_F(GameplayHud, FloatingTextsShowAtThePointAndAreDestroyedAfterFourSeconds) {
  MakeScreen();
  engine::GameObject* host = world->CreateObject("TextFx");
  auto& fx = host->AddComponent<Tavik::TextFxController>();
  fx.textTemplate = engine::ResourceRef{"HUD/FloatText"};
  ASSERT_EQ(Tavik::TextFxController::Instance(), &fx);
  engine::GameObject* made = fx.ShowText("SPEED", {1, 2, 3});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(made->GetComponentInChildren<engine::TextMesh>(true)->text, "SPEED");
  fx.ShowText("GIANT", {0, 0, 0});
  EXPECT_EQ(fx.LiveCount(), 2u);
  // Both texts were made in the same frame, so both are alive at 3.9 s and both are gone at 4.1 s,
  // with their objects removed from the host.
  StepSeconds(3.9);
  EXPECT_EQ(fx.LiveCount(), 2u);
  StepSeconds(0.2);
  EXPECT_EQ(fx.LiveCount(), 0u);
  EXPECT_EQ(host->childCount(), 0u);
  // A template id that does not resolve gives a null result, so callers of ShowText have to expect
  // one.
  fx.textTemplate = engine::ResourceRef{"HUD/Missing"};
  EXPECT_EQ(fx.ShowText("X", {}), nullptr);
}

}  // namespace
