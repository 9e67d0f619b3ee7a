// The settings popup from its scene file over a headless world (the real screen manager, stored
// settings, profile and analytics stand-ins), the page swiper and the developer widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/config/preference.h"
#include "framework/core/dev_build.h"
#include "framework/profile/profile.h"
#include "framework/profile/save_passphrase.h"
#include "framework/screens/scene_manager.h"
#include "meta/settings/dev_widgets.h"
#include "meta/settings/settings_widgets.h"
#include "meta/settings/ui_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/phone_bridge.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"
#include "tests/support/scratch_storage.h"

namespace Tavik {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.ok());
    engine::ResetProcessState();
    SetSavePassphraseOverride(std::string("Test4321"));
    engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
    RegisterAllComponents(registry);
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry);
    Boot();
  }
  void TearDown() override {
    world.reset();
    engine::ResetProcessState();
  }
  // A fresh world with the screen manager, as a new run of the game has it.
  void Boot() {
    driver.reset();
    world = std::make_unique<engine::World>();
    world->SetSceneLoader([this](engine::Scene& scene, std::string& err) {
      engine::ContentStatus status;
      const bool ok = content->LoadSceneInto(scene, status);
      if (!ok) err = status.Summary();
      return ok;
    });
    engine::Scene& boot = world->CreateScene("GameManager");
    screens = &world->CreateObject("SceneManager", boot)->AddComponent<SceneManager>();
    world->CreateObject("EventSystem", boot)->AddComponent<engine::ui::EventSystem>();  // the gameplay HUD has one
    ASSERT_NE(Profile::Instance(), nullptr);
    driver = std::make_unique<engine::ui::TestDriver>(*world);
  }
  // The game restarted: the settings written to disk, a new process state, a new world.
  void Restart() {
    ASSERT_TRUE(engine::KeyValueStore::Shared().Flush());
    driver.reset();
    world.reset();
    engine::ResetProcessState();
    SetSavePassphraseOverride(std::string("Test4321"));
    Boot();
  }
  UISettings* Open() {
    screens->OpenPopup(SceneID::Settings);
    driver->Step(3);
    return world->FindObjectOfType<UISettings>();
  }
  static int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  std::vector<std::string> Events() const { return engine::sdk::DesignAnalytics::Shared().eventNames(); }
  bool Shown(const std::string& path) const {
    engine::GameObject* o = driver->Find(path);
    return o != nullptr && o->activeInHierarchy();
  }

  test_support::ScratchStorage scratch{"settings"};
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::ui::TestDriver> driver;
  SceneManager* screens = nullptr;
};

const std::string kPanel = "SceneManager/popups/Settings/Canvas/Panel/";

// Three taps within 2 s switch the sound off, on and off and log once ("off"); a tap 2 s after
// the first logs again. Each switch shows its value and is stored at once.
TEST_F(SettingsTest, SwitchesFlipAtEveryTapAndLogOncePerTwoSeconds) {
  struct Case {
    const char* row;
    const char* key;
    const char* event;
  };
  for (const Case& c : {Case{"Sound", Preference::OPTION_SFX, "settings_sound_"},
                        Case{"Vibration", Preference::OPTION_VIBRATION, "settings_vibrate_"}}) {
    SCOPED_TRACE(c.row);
    UISettings* popup = Open();
    ASSERT_NE(popup, nullptr);
    const std::string row = kPanel + c.row;
    EXPECT_TRUE(Shown(row + "/Switch/On"));
    EXPECT_FALSE(Shown(row + "/Switch/Off"));
    const std::vector<std::string> before = Events();
    for (int tap = 0; tap < 3; ++tap) ASSERT_TRUE(driver->Click(row)) << driver->lastError();
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt(c.key, 1), 0) << "off after three taps";
    EXPECT_FALSE(Shown(row + "/Switch/On"));
    EXPECT_TRUE(Shown(row + "/Switch/Off"));
    std::vector<std::string> after = Events();
    EXPECT_EQ(Count(after, std::string(c.event) + "off") - Count(before, std::string(c.event) + "off"), 1);
    EXPECT_EQ(Count(after, std::string(c.event) + "on"), Count(before, std::string(c.event) + "on"));
    driver->Step(120);  // 2 s of real time since the first tap
    ASSERT_TRUE(driver->Click(row));
    after = Events();
    EXPECT_EQ(Count(after, std::string(c.event) + "on") - Count(before, std::string(c.event) + "on"), 1);
    ASSERT_TRUE(driver->Click(row));  // back to off for the restart below
    ASSERT_TRUE(driver->Click(kPanel + "Close")) << driver->lastError();
    driver->Step(3);
    EXPECT_TRUE(screens->visiblePopups().empty());
  }
  Restart();
  EXPECT_FALSE(Preference::Instance()->SfxOn());
  EXPECT_FALSE(Preference::Instance()->VibrationOn());
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(Shown(kPanel + "Sound/Switch/Off")) << "the stored setting shows after a restart";
  EXPECT_TRUE(Shown(kPanel + "Vibration/Switch/Off"));
}

TEST_F(SettingsTest, VipShowsTheSocialButtonInPlaceOfNoAds) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(Shown(kPanel + "NoAds"));
  EXPECT_FALSE(Shown(kPanel + "Social"));
  for (bool vip : {true, false}) {
    Profile::Instance()->SetVip(vip);
    driver->Step(2);  // the bus hands the event out in its next frame
    EXPECT_EQ(Shown(kPanel + "NoAds"), !vip);
    EXPECT_EQ(Shown(kPanel + "Social"), vip);
  }
}

// The buttons log their events; the social page opens through the phone's link opener, its app
// link first and then its web address.
TEST_F(SettingsTest, NoAdsAndSocialButtonsLogAndOpenTheConfiguredPage) {
  engine::PhoneBridge::Get().ClearHistory();
  UISettings* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(driver->Click(kPanel + "NoAds"));
  Profile::Instance()->SetVip(true);
  driver->Step(2);
  ASSERT_TRUE(driver->Click(kPanel + "Social")) << driver->lastError();
  const std::vector<std::string> events = Events();
  EXPECT_EQ(Count(events, "button_click_no_ads"), 1);
  EXPECT_EQ(Count(events, "button_click_facebook"), 1);
  std::vector<std::string> links;
  for (const auto& r : engine::PhoneBridge::Get().history())
    if (r.kind == engine::PhoneBridge::Record::Kind::OpenLink) links.push_back(r.text);
  EXPECT_EQ(links, (std::vector<std::string>{popup->socialAppLink, popup->socialWebLink}));
}

// ---- Page swiper --------------------------------------------------------------------------------

class PageSwipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::RectTransform>().Stretch();
    engine::GameObject* pager = world.CreateObject("Pager", canvas);
    pager->SetActive(false);
    pager->AddComponent<engine::ui::RectTransform>();
    engine::GameObject* strip = world.CreateObject("Strip", pager);
    auto& stripRect = strip->AddComponent<engine::ui::RectTransform>();
    stripRect.SetAnchoredPosition({100, 0});
    swipe = &pager->AddComponent<PageSwipe>();
    swipe->PageNumber = 3;
    swipe->PageWidth = 400;
    swipe->Speed = 4000;
    swipe->content = engine::MakeHandle(&stripRect);
    for (const char* name : {"Prev", "Next"}) {
      engine::GameObject* b = world.CreateObject(name, pager);
      b->AddComponent<engine::ui::RectTransform>();
      (name[0] == 'P' ? swipe->prevButton : swipe->nextButton) = engine::MakeHandle(&b->AddComponent<engine::ui::Button>());
    }
    for (int i = 0; i < 3; ++i) swipe->pages.push_back(engine::MakeHandle(world.CreateObject("Page" + std::to_string(i), strip)));
    pager->SetActive(true);
  }
  float StripX() const { return swipe->content->anchoredPosition().x; }
  void Swipe(float fingerDx) {
    engine::ui::PointerEventData e;
    e.position = {300, 600};
    swipe->OnBeginDrag(e);
    e.position.x += fingerDx;
    swipe->OnDrag(e);
    swipe->OnEndDrag(e);
    for (int i = 0; i < 60; ++i) world.Step();
  }
  bool Shown(const engine::ObjectHandle& o) const { return o->activeSelf(); }
  bool Shown(const engine::ComponentHandle<engine::ui::Button>& b) const { return b->gameObject().activeSelf(); }

  engine::World world;
  PageSwipe* swipe = nullptr;
};

// From page 0, a finger moved by dx (strip moved by 2 dx) ends on the page nearest to where the
// strip was let go, never beyond the first or the last page; the strip settles there.
TEST_F(PageSwipeTest, SwipeSettlesOnTheNearestPageWithinTheEnds) {
  struct Case {
    float fingerDx;
    int page;
  };
  for (const Case& c : {Case{-90, 0}, Case{-110, 1}, Case{-100, 0} /* half way: to the even page */,
                        Case{-300, 2} /* exactly page 1.5 from page 0: even */, Case{-2000, 2}, Case{500, 0}}) {
    SCOPED_TRACE(c.fingerDx);
    swipe->pageIndex = 0;
    swipe->content->SetAnchoredPosition({100, 0});
    Swipe(c.fingerDx);
    EXPECT_EQ(swipe->pageIndex, c.page);
    EXPECT_FLOAT_EQ(StripX(), 100.0f - 400.0f * static_cast<float>(c.page));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(swipe->pages[static_cast<std::size_t>(i)]), i == c.page);
  }
}

TEST_F(PageSwipeTest, StepButtonsHideAtTheEnds) {
  EXPECT_FALSE(Shown(swipe->prevButton));
  EXPECT_TRUE(Shown(swipe->nextButton));
  swipe->nextButton->Press();
  swipe->nextButton->Press();
  EXPECT_EQ(swipe->pageIndex, 2);
  EXPECT_TRUE(Shown(swipe->prevButton));
  EXPECT_FALSE(Shown(swipe->nextButton));
  swipe->prevButton->Press();
  EXPECT_EQ(swipe->pageIndex, 1);
  EXPECT_TRUE(Shown(swipe->prevButton));
  EXPECT_TRUE(Shown(swipe->nextButton));
}

// ---- Developer widgets ----------------------------------------------------------------------------

// The gem button adds 10000 gems and the typewriter types only in a development build; outside
// one the button hides and the text stays as it was.
TEST_F(SettingsTest, DeveloperWidgetsActOnlyInADevelopmentBuild) {
  for (bool dev : {true, false}) {
    SCOPED_TRACE(dev);
    DevBuild::SetEnabled(dev);
    Profile::Instance()->SetCoinAmount(5);
    engine::GameObject* canvas = world->CreateObject("DevCanvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::RectTransform>().Stretch();
    engine::GameObject* button = world->CreateObject("AddCoin", canvas);
    auto& rect = button->AddComponent<engine::ui::RectTransform>();
    rect.SetSizeDelta({200, 100});
    button->AddComponent<engine::ui::Image>();
    button->AddComponent<engine::ui::Button>();
    button->AddComponent<AddCoinButton>();
    engine::GameObject* label = world->CreateObject("Typed", canvas);
    label->AddComponent<engine::ui::RectTransform>();
    auto& text = label->AddComponent<engine::ui::Text>();
    text.SetText("");
    label->AddComponent<DoTextTest>().text = engine::MakeHandle(&text);
    driver->Step(2);
    EXPECT_EQ(button->activeSelf(), dev);
    if (dev) {
      ASSERT_TRUE(driver->Click("DevCanvas/AddCoin")) << driver->lastError();
      EXPECT_EQ(Profile::Instance()->CoinAmount(), 5 + AddCoinButton::kGems);
      driver->Step(5 * 60);
      EXPECT_GT(text.GetText().size(), 0u);
      EXPECT_LT(text.GetText().size(), std::string(DoTextTest::kText).size()) << "half of the 10 s";
      driver->Step(6 * 60);
      EXPECT_EQ(text.GetText(), DoTextTest::kText);
    } else {
      EXPECT_EQ(Profile::Instance()->CoinAmount(), 5);
      driver->Step(11 * 60);
      EXPECT_EQ(text.GetText(), "");
    }
    engine::Destroy(canvas);
    driver->Step(1);
  }
}

}  // namespace
}  // namespace Tavik
