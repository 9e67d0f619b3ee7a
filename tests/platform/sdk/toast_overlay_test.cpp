/*
 * Checks how the toast overlay turns the phone bridge's history into one label on screen.
 * ShowToast only records a toast; the overlay notices it on the next ui.Step, shows it for about 2
 * s of real time, fades it and removes it. Most tests therefore record, step once, and then use
 * Run to move along that timeline. The bridge is shared by the process, so the fixture resets it
 * before and after each test.
 */
#include "platform/sdk/toast_overlay.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/test_driver.h"

namespace engine {
namespace {

constexpr const char* kToast = "ToastOverlay/Toast";
constexpr const char* kMessage = "No internet connection. Try again";

class ToastOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(720, 1280);
    phone.Reset();
    // Recorded before the overlay exists, so every test starts with an old toast in the history
    // that must not appear.
    phone.ShowToast("from before the overlay");
    overlay = &ToastOverlay::Install(world, phone, &world.activeScene());
  }
  void TearDown() override {
    phone.Reset();
    Screen::Reset();
  }
  // Rounds to the nearest frame, so 0.15 s is 9 frames and a tiny floating-point excess cannot add
  // a tenth.
  void Run(double seconds) { ui.Step(static_cast<int>(std::lround(seconds * 60.0))); }
  float Alpha() const { return ui.Colour(kToast).a; }
  // Counts the live toasts under the overlay. A replaced toast may still be listed as a child
  // after it was destroyed, so those are left out.
  int ToastCount() const {
    int n = 0;
    for (Transform* child : overlay->gameObject().transform().children())
      if (!child->gameObject().destroyed() && child->gameObject().name() == "Toast") ++n;
    return n;
  }

  World world;
  ui::TestDriver ui{world};
  PhoneBridge& phone = PhoneBridge::Get();
  ToastOverlay* overlay = nullptr;
};

struct ScaleCase {
  const char* name;
  float timeScale;
};
class ToastTimingTest : public ToastOverlayTest, public ::testing::WithParamInterface<ScaleCase> {};

// About 2 s of real time whatever the time scale, then a short fade, then gone.
TEST_P(ToastTimingTest, ShowsForTwoRealSecondsThenFadesAndGoes) {
  world.time().SetTimeScale(GetParam().timeScale);
  ui.Step();
  EXPECT_FALSE(ui.Exists(kToast)) << "what was in the history before is not shown";
  phone.ShowToast(kMessage);
  ui.Step();
  ASSERT_TRUE(ui.IsVisible(kToast));
  EXPECT_EQ(ui.Text(kToast), kMessage);
  // The opacity at rest is measured, not assumed, and serves as the baseline for the fade checks.
  // They look at about 1.9 s (unchanged), 2.05 s (lower) and 2.35 s (gone).
  const float full = Alpha();
  EXPECT_GT(full, 0.5f);

  Run(1.9);
  EXPECT_TRUE(ui.IsVisible(kToast));
  EXPECT_FLOAT_EQ(Alpha(), full);
  Run(0.15);
  EXPECT_TRUE(ui.IsVisible(kToast));
  EXPECT_LT(Alpha(), full) << "fading";
  Run(0.3);
  EXPECT_FALSE(ui.Exists(kToast));
  EXPECT_FALSE(overlay->visible());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ToastTimingTest,
                         ::testing::Values(ScaleCase{"Normal", 1.0f}, ScaleCase{"Stopped", 0.0f},
                                           ScaleCase{"SlowMotion", 0.25f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(ToastOverlayTest, ANewerToastReplacesTheShownOneAndStartsTheTimeAgain) {
  phone.ShowToast("first");
  ui.Step();
  Run(1.0);
  phone.ShowToast("second");
  ui.Step();
  EXPECT_EQ(ui.Text(kToast), "second");
  EXPECT_EQ(ToastCount(), 1);
  Run(1.5);
  EXPECT_TRUE(ui.IsVisible(kToast)) << "2.5 s after the first, 1.5 s after the second";
  EXPECT_EQ(ui.Text(kToast), "second");
  // Now 2.4 s after the second toast, so its own time and fade are over.
  Run(0.9);
  EXPECT_FALSE(ui.Exists(kToast));

  // Several in one frame, between other phone calls: the last toast shows.
  phone.ShowToast("a");
  // A vibration follows each toast, so the newest phone call of the frame is not a toast. Looking
  // at that one alone would miss "b".
  phone.Vibrate(40, 100);
  phone.ShowToast("b");
  phone.VibrateDefault();
  ui.Step();
  EXPECT_EQ(ui.Text(kToast), "b");
  EXPECT_EQ(ToastCount(), 1);
}

// The history is bounded and may repeat one text many times; a cleared history starts over.
TEST_F(ToastOverlayTest, NoticesARepeatedToastInAFullHistoryAndAfterAClear) {
  // 300 toasts overfill the history, so the oldest 44 are dropped and its size stays at 256 from
  // here on.
  for (int i = 0; i < 300; ++i) phone.ShowToast(kMessage);
  ui.Step();
  ASSERT_EQ(phone.history().size(), 256u) << "the bridge keeps the newest 256";
  Run(1.5);
  // Neither the size of the history nor the text of its last record changes, so comparing those
  // would not reveal this toast.
  phone.ShowToast(kMessage);  // the same record again, with the oldest dropping out
  ui.Step();
  Run(1.5);
  EXPECT_TRUE(ui.IsVisible(kToast)) << "3 s after the first burst: the repeat restarted the time";

  Run(1.0);
  ASSERT_FALSE(ui.Exists(kToast));
  phone.ClearHistory();
  // Lets the overlay see the empty history before the next toast is recorded.
  ui.Step();
  phone.ShowToast("after the clear");
  ui.Step();
  EXPECT_EQ(ui.Text(kToast), "after the clear");
}

TEST_F(ToastOverlayTest, TheToastTakesNoPressFromTheControlsBelow) {
  world.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  GameObject* screen = world.CreateObject("Game");
  screen->AddComponent<ui::Canvas>();
  GameObject* button = world.CreateObject("Play", screen);
  // The button fills the whole canvas, so the toast is sure to lie over it.
  button->AddComponent<ui::RectTransform>().Stretch();
  button->AddComponent<ui::Image>();
  int clicks = 0;
  button->AddComponent<ui::Button>().onClick.AddListener([&clicks] { ++clicks; });

  phone.ShowToast(kMessage);
  ui.Step();
  const auto centre = ui.ScreenCentre(kToast);
  ASSERT_TRUE(centre.has_value());
  ui::Graphic* hit = ui::EventSystem::RaycastTopmost(world, *centre);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name(), "Play");
  ui.Tap(*centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ToastOverlayTest, ThePanelFitsShortTextsAndWrapsLongOnesNearTheBottom) {
  // Reads the panel's size for the texts below, which go straight to the overlay's Show and bypass
  // the phone.
  auto panelSize = [&] { return ui.Find(kToast)->GetComponent<ui::RectTransform>()->sizeDelta(); };
  overlay->Show("OK");
  ui.Step();
  const glm::vec2 shortSize = panelSize();
  overlay->Show(std::string(kMessage) + ". " + kMessage + ". " + kMessage + ". " + kMessage + ".");
  ui.Step();
  const glm::vec2 longSize = panelSize();
  EXPECT_LT(shortSize.x, longSize.x);
  // The extra 100 leaves room for the panel around the text.
  EXPECT_LE(longSize.x, ToastOverlay::kMaxTextWidth + 100.0f);
  EXPECT_GT(longSize.y, shortSize.y * 1.5f) << "wrapped onto more lines";
  const auto centre = ui.ScreenCentre(kToast);
  ASSERT_TRUE(centre.has_value());
  // Screen y grows downwards: on this 1280 high screen the centre must lie below 768.
  EXPECT_GT(centre->y, Screen::height() * 0.6f) << "in the lower part of the screen";
  EXPECT_NEAR(centre->x, Screen::width() * 0.5f, 1.0f);
}

}  // namespace
}  // namespace engine
