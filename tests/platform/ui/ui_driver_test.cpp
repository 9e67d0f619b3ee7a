/*
 * Drives a small menu with simulated pointer input and checks how its controls react. The fixture
 * builds the menu in a fresh world, and the TestDriver then finds controls by object path, such as
 * Menu/Play, and sends clicks and drags at screen positions. Listeners added in SetUp record the
 * outcome in clicks and changes, which the tests compare with the state read back from the
 * controls. The screen size is kept outside the world, so TearDown has to reset it.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/ui.h"

namespace engine::ui {
namespace {

// A menu: a play button, a locked button, a slider, a toggle, a scroll list, a dropdown.
class DriverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(720, 1280);
    GameObject* root = world.CreateObject("Menu");
    root->AddComponent<Canvas>();
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    play = &Control<Button>("Play", root, {0, 200}, {300, 100});
    play->onClick.AddListener([this] { ++clicks; });
    locked = &Control<Button>("Locked", root, {0, -200}, {300, 100});
    locked->SetInteractable(false);
    locked->onClick.AddListener([this] { ++clicks; });
    slider = &Control<Slider>("Volume", root, {0, 0}, {400, 40});
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    toggle = &Control<Toggle>("Sound", root, {0, 400}, {80, 80});
    GameObject* label = world.CreateObject("Label", &play->gameObject());
    label->AddComponent<RectTransform>().Stretch();
    // The markup makes the driver prove two things when it reads Menu/Play: that it finds the
    // child label and that it strips the colour tags.
    label->AddComponent<Text>().text = "<color=#ffcc00>Play</color>";
  }
  void TearDown() override { Screen::Reset(); }
  // Gives the object a rect and an Image before the control itself. pos is the offset from the
  // parent's centre with y up, so Play at (0, 200) is centred on screen point (360, 440).
  template <class T>
  T& Control(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = world.CreateObject(name, parent);
    auto& rt = o->AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    o->AddComponent<Image>();
    return o->AddComponent<T>();
  }
  World world;
  // Built from world, so world must stay declared above it: members are initialised in declaration
  // order.
  TestDriver ui{world};
  Button* play = nullptr;
  Button* locked = nullptr;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  int clicks = 0;
  std::vector<float> changes;
};

TEST_F(DriverFixture, ClicksAButtonThroughTheHitTestAndReadsState) {
  EXPECT_EQ(ui.Text("Menu/Play"), "Play");
  EXPECT_TRUE(ui.IsVisible("Menu/Play"));
  EXPECT_TRUE(ui.IsInteractable("Menu/Play"));
  ASSERT_TRUE(ui.Click("Menu/Play")) << ui.lastError();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui.IsInteractable("Menu/Locked"));
  // Click reports whether the pointer hit the control, not whether onClick fired, so it is true
  // for the locked button too.
  EXPECT_TRUE(ui.Click("Menu/Locked")) << "the pointer reaches it";
  EXPECT_EQ(clicks, 1) << "a non-interactable button does not click";
  EXPECT_LT(ui.Colour("Menu/Locked").a, 1.0f) << "and looks disabled";
}

// A screen that brings its own event system beside the boot scene's: one click per press, and
// when the screen's system goes the first one routes the pointer again.
TEST_F(DriverFixture, TwoLiveEventSystemsClickOnceAndHandOver) {
  GameObject* screenEvents = world.CreateObject("ScreenEvents");
  screenEvents->AddComponent<EventSystem>();
  ASSERT_TRUE(ui.Click("Menu/Play")) << ui.lastError();
  EXPECT_EQ(clicks, 1);
  screenEvents->SetActive(false);
  ASSERT_TRUE(ui.Click("Menu/Play")) << ui.lastError();
  EXPECT_EQ(clicks, 2);
  Destroy(screenEvents);
  ui.Step();
  ASSERT_TRUE(ui.Click("Menu/Play")) << ui.lastError();
  EXPECT_EQ(clicks, 3);
}

TEST_F(DriverFixture, ACoveredOrHiddenControlCannotBeClicked) {
  // Created last under Menu and stretched over it, the shield is drawn above its siblings and
  // takes the hit meant for Play.
  GameObject* shield = world.CreateObject("Shield", world.Find("Menu"));
  shield->AddComponent<RectTransform>().Stretch();
  shield->AddComponent<Image>().color = {0, 0, 0, 0.8f};
  EXPECT_FALSE(ui.Click("Menu/Play"));
  EXPECT_NE(ui.lastError().find("Menu/Shield"), std::string::npos) << ui.lastError();
  EXPECT_TRUE(EventSystem::IsPointerOverControl(world, {5, 5}));
  // With the shield gone, the failure below can only come from the inactive button itself.
  shield->SetActive(false);
  play->gameObject().SetActive(false);
  EXPECT_FALSE(ui.Click("Menu/Play"));
  EXPECT_FALSE(ui.IsVisible("Menu/Play"));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ui.Click("Menu/Nothing"));
}

TEST_F(DriverFixture, DragMovesTheSliderAndAPressOnItSetsTheValue) {
  // Slider spans x 160..560 on screen; start at its centre (value 5), drag 100 px right.
  ASSERT_TRUE(ui.Drag("Menu/Volume", {0, 0}, {100, 0})) << ui.lastError();
  // (460 - 160) / 400 = 0.75, and 0.75 of 10 is 7.5, which whole numbers turn into 8.
  EXPECT_FLOAT_EQ(ui.SliderValue("Menu/Volume"), 8.0f) << "360 + 100 = 3/4 of the way, whole numbers";
  ASSERT_FALSE(changes.empty());
  // The press alone moves the value to the pointer before the drag begins: 200 / 400 of 10 is 5.
  EXPECT_EQ(changes.front(), 5.0f);
  EXPECT_EQ(changes.back(), 8.0f);
  slider->SetValueWithoutNotify(-3);
  EXPECT_EQ(slider->value(), 0.0f) << "clamped";
  EXPECT_EQ(changes.back(), 8.0f) << "silent";
  slider->SetValue(12.6f);
  EXPECT_EQ(slider->value(), 10.0f);
}

TEST_F(DriverFixture, ToggleClicksFlipAndSilentSetDoesNotNotify) {
  int notified = 0;
  toggle->onValueChanged.AddListener([&](bool) { ++notified; });
  ASSERT_TRUE(ui.Click("Menu/Sound"));
  EXPECT_FALSE(ui.IsOn("Menu/Sound"));
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(notified, 1);
  toggle->onValueChanged.RemoveAllListeners();
  ui.Click("Menu/Sound");
  EXPECT_EQ(notified, 1);
}

// Records the pointer events a control receives.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler,
                 public IPointerClickHandler, public IBeginDragHandler, public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string> log;
  glm::vec2 lastDrag{0};
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    // Collapses a run of drag events into one entry, so the expected log does not depend on the
    // number of drag steps. Reading the last entry needs a non-empty log, which holds because down
    // and begin come first.
    if (log.back() != "drag") log.push_back("drag");
    lastDrag = e.position;
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

TEST_F(DriverFixture, DragEventsCarryScreenPositionsAndCancelTheClick) {
  auto& rec = play->gameObject().AddComponent<Recorder>();
  // Play covers screen y 390 to 490, so the drag from 440 to 360 ends above it. The later events
  // still go to the control that was pressed, and no click follows.
  ui.Drag("Menu/Play", {0, 0}, {0, -80}, 4);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
  auto c = *ui.ScreenCentre("Menu/Play");
  EXPECT_EQ(rec.lastDrag, c + glm::vec2(0, -80));
  rec.log.clear();
  ui.PointerDown(c);
  ui.PointerUp(c);
  ui.Step();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "up", "click"})) << "press and release in one frame";
}

TEST_F(DriverFixture, ScrollRectDragsItsClippedContentWithinRange) {
  GameObject* view = world.CreateObject("List", world.Find("Menu"));
  auto& vrt = view->AddComponent<RectTransform>();
  vrt.SetSizeDelta({300, 200});
  vrt.SetAnchoredPosition({0, -450});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto& scroll = view->AddComponent<ScrollRect>();
  GameObject* content = world.CreateObject("Content", view);
  auto& crt = content->AddComponent<RectTransform>();
  // Anchored to the top edge of the view with the pivot at its own top, so anchored y is the
  // distance scrolled: 0 shows the start, and the range is 600 - 200 = 400.
  crt.SetAnchors({0, 1}, {1, 1});
  crt.SetPivot({0.5f, 1});
  crt.SetSizeDelta({0, 600});
  scroll.content = &crt;
  ASSERT_TRUE(ui.Drag("Menu/List", {0, 0}, {0, -150})) << ui.lastError();  // finger moves up the screen
  EXPECT_NEAR(crt.anchoredPosition().y, 150, 1e-3f) << "content follows the finger";
  // Normalised y is 1 at the top and falls towards 0 at the end: 1 - 150 / 400 = 0.625.
  EXPECT_NEAR(scroll.normalizedPosition().y, 1 - 150.0f / 400.0f, 1e-4f);
  ui.Drag("Menu/List", {0, 0}, {0, -600});
  EXPECT_NEAR(crt.anchoredPosition().y, 400, 1e-3f) << "clamped at the end";
}

TEST_F(DriverFixture, DropdownOpensAListAndPicksAnOption) {
  auto& dd = Control<Dropdown>("Quality", world.Find("Menu"), {0, 550}, {300, 60});
  GameObject* cap = world.CreateObject("Caption", &dd.gameObject());
  cap->AddComponent<RectTransform>().Stretch();
  dd.captionText = &cap->AddComponent<Text>();
  dd.AddOptions({"Low", "Medium", "High"});
  int picked = -1;
  dd.onValueChanged.AddListener([&](int v) { picked = v; });
  EXPECT_EQ(ui.Text("Menu/Quality/Caption"), "Low");
  ASSERT_TRUE(ui.Click("Menu/Quality")) << ui.lastError();
  ASSERT_TRUE(dd.expanded());
  // The open list hangs under Menu, not under the dropdown, and items count from 0, so Item 2 is
  // High.
  ASSERT_TRUE(ui.Click("Menu/Dropdown List/Item 2")) << ui.lastError();
  EXPECT_EQ(picked, 2);
  EXPECT_EQ(ui.Text("Menu/Quality/Caption"), "High");
  EXPECT_FALSE(dd.expanded());
  dd.SetValue(9);
  EXPECT_EQ(dd.value(), 2) << "clamped to the options";
}

TEST_F(DriverFixture, AListenerThatThrowsDoesNotStopTheOthers) {
  // Drops the fixture's counting listener, so the click counted below must come from the listener
  // added after the throwing one.
  play->onClick.RemoveAllListeners();
  play->onClick.AddListener([] { throw std::runtime_error("boom"); });
  play->onClick.AddListener([this] { ++clicks; });
  ui.Click("Menu/Play");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui
