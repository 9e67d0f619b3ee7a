// The touch joystick driven by the live pointer on an overlay canvas (scale 1, screen 720 x 1280):
// the base is a 200 x 200 rect at the screen centre, so a finger 100 px from the centre is on
// the rim.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/ui.h"
#include "squad/input/joystick.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {
namespace {

using engine::InputEvent;
using Axis = Joystick::AxisOptions;

// Feeds pointer events to a joystick on a small canvas and checks the direction it reports and
// where its handle and base are drawn. Each simulated frame begins the input, applies the events,
// updates the layout and then polls the stick, and this order matters because the stick reads both
// the input and the layout. Screen y grows downwards while direction and anchored positions grow
// upwards, so the expected y values change sign. The last tests check the step by which a floating
// base follows the finger, without a world.
constexpr glm::vec2 kCentre{360.0f, 640.0f};

// Generic over the joystick class, so that the fixed and the floating stick run on the same canvas
// with the same sizes.
template <class J>
class StickWorld : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    input = std::make_unique<engine::InputState>();
    engine::GameObject* c = world->CreateObject("HUD");
    canvas = &c->AddComponent<engine::ui::Canvas>();
    c->AddComponent<engine::ui::RectTransform>().Stretch();
    engine::GameObject* j = world->CreateObject("Joystick", c);
    j->AddComponent<engine::ui::RectTransform>().Stretch();
    engine::GameObject* bg = world->CreateObject("Background", j);
    background = &bg->AddComponent<engine::ui::RectTransform>();
    // Both anchors at the middle put the base's rest position on kCentre, so finger offsets from
    // there are also offsets from the base.
    background->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    background->SetSizeDelta({200.0f, 200.0f});
    engine::GameObject* h = world->CreateObject("Handle", bg);
    handle = &h->AddComponent<engine::ui::RectTransform>();
    handle->SetSizeDelta({80.0f, 80.0f});
    stick = &j->AddComponent<J>();
    // The stick finds its base and handle through these two handles, so they are set before the
    // first poll.
    stick->background = engine::MakeHandle(background);
    stick->handle = engine::MakeHandle(handle);
    // Resolves the rectangles once, so that they have real positions before the first event
    // arrives.
    canvas->UpdateLayout();
  }
  void TearDown() override {
    input.reset();
    SquadWorld::TearDown();
  }
  // One frame: the events in order, then the poll.
  void Frame(std::initializer_list<InputEvent> events) {
    // The counter is raised before the time is computed, since a braced list is evaluated from
    // left to right. The first frame is therefore number 1 at 1/60 s.
    input->BeginFrame({++frame, frame / 60.0});
    for (const InputEvent& e : events) input->Apply(e);
    canvas->UpdateLayout();
    stick->DoFrame();
  }
  std::unique_ptr<engine::InputState> input;
  engine::ui::Canvas* canvas = nullptr;
  engine::ui::RectTransform* background = nullptr;
  engine::ui::RectTransform* handle = nullptr;
  J* stick = nullptr;
  int64_t frame = 0;
};

// One row of the drag table. The finger offset has y pointing down and the expected direction has
// y pointing up, so a drag to (30, 40) gives (0.3, -0.4).
struct DragCase {
  const char* name;
  glm::vec2 finger;  // screen offset from the base centre (y down)
  float deadZone;
  Axis axis;
  glm::vec2 out;
};

class JoystickDrag : public StickWorld<FixedJoystick>, public testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, InputAndHandleFollowTheFinger) {
  const DragCase& c = GetParam();
  stick->deadZone = c.deadZone;
  stick->axisOptions = c.axis;
  Frame({InputEvent::Down(kCentre + c.finger)});
  ASSERT_TRUE(stick->Touching());
  EXPECT_NEAR(stick->Direction().x, c.out.x, 1e-4f);
  EXPECT_NEAR(stick->Direction().y, c.out.y, 1e-4f);
  // The base has a radius of 100, so the handle sits 100 units out for a direction of length one,
  // and at 30 for 0.3.
  EXPECT_NEAR(handle->anchoredPosition().x, c.out.x * 100.0f, 1e-2f);
  EXPECT_NEAR(handle->anchoredPosition().y, c.out.y * 100.0f, 1e-2f);
  Frame({InputEvent::Up(kCentre + c.finger)});
  EXPECT_FALSE(stick->Touching());
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(handle->anchoredPosition(), glm::vec2(0.0f));
}

// (300, -400) is (3, 4) in radii with y turned up, length 5, and is cut to (0.6, 0.8). The row
// with (15, -80) shows the order of the steps: its full length of about 0.81 would pass the dead
// zone of 0.2, but the vertical part is dropped first and the remaining 0.15 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, JoystickDrag,
    testing::Values(DragCase{"RimRight", {100, 0}, 0, Axis::Both, {1, 0}},
                    DragCase{"RimUpIsPositive", {0, -100}, 0, Axis::Both, {0, 1}},
                    DragCase{"BeyondTheRimStaysAtLengthOne", {300, -400}, 0, Axis::Both, {0.6f, 0.8f}},
                    DragCase{"Inside", {30, 40}, 0, Axis::Both, {0.3f, -0.4f}},
                    DragCase{"AtTheDeadZoneIsZero", {20, 0}, 0.2f, Axis::Both, {0, 0}},
                    DragCase{"PastTheDeadZoneIsRaw", {21, 0}, 0.2f, Axis::Both, {0.21f, 0}},
                    DragCase{"HorizontalDropsAVerticalDrag", {0, -80}, 0, Axis::Horizontal, {0, 0}},
                    DragCase{"HorizontalBeforeTheDeadZone", {15, -80}, 0.2f, Axis::Horizontal, {0, 0}},
                    DragCase{"VerticalKeepsY", {30, -40}, 0, Axis::Vertical, {0, 0.4f}}),
    [](const testing::TestParamInfo<DragCase>& i) { return std::string(i.param.name); });

// One row of the snap table: the angle is measured from straight up, positive to the right and
// negative to the left.
struct SnapCase {
  const char* name;
  float degreesFromUp;
  Axis axis;
  float horizontal;
  float vertical;
};

class JoystickSnap : public StickWorld<FixedJoystick>, public testing::WithParamInterface<SnapCase> {};

TEST_P(JoystickSnap, SnapsByTheAngleFromUp) {
  const SnapCase& c = GetParam();
  stick->snapX = stick->snapY = true;
  stick->axisOptions = c.axis;
  const float a = glm::radians(c.degreesFromUp);
  // Sine gives x and the negated cosine gives y, since up is negative on the screen. At 50 pixels
  // the stick is half deflected, so an unsnapped value could not equal 1.
  Frame({InputEvent::Down(kCentre + glm::vec2(std::sin(a), -std::cos(a)) * 50.0f)});
  EXPECT_EQ(stick->Horizontal(), c.horizontal);
  EXPECT_EQ(stick->Vertical(), c.vertical);
}

// With both axes on, 30 degrees sets both, 80 just the horizontal and 10 just the vertical. With
// one axis the angle plays no part: at 10 degrees x is still slightly positive, so it becomes 1
// where the row with both axes gives 0.
INSTANTIATE_TEST_SUITE_P(Table, JoystickSnap,
                         testing::Values(SnapCase{"At30", 30, Axis::Both, 1, 1},
                                         SnapCase{"At80", 80, Axis::Both, 1, 0},
                                         SnapCase{"At10", 10, Axis::Both, 0, 1},
                                         SnapCase{"At170LeftDown", -170, Axis::Both, 0, -1},
                                         SnapCase{"At100Left", -100, Axis::Both, -1, 0},
                                         SnapCase{"OneAxisIsTheSign", 10, Axis::Horizontal, 1, 0}),
                         [](const testing::TestParamInfo<SnapCase>& i) { return std::string(i.param.name); });

using JoystickTouch = StickWorld<FixedJoystick>;

TEST_F(JoystickTouch, PressAndReleaseInOneFrameGiveNoDrag) {
  // Both events arrive before the poll, so the stick sees the press and the release together and
  // must report both without starting a touch.
  Frame({InputEvent::Down(kCentre + glm::vec2(100, 0)), InputEvent::Up(kCentre + glm::vec2(100, 0))});
  EXPECT_TRUE(stick->PointerDown());
  EXPECT_TRUE(stick->PointerUp());
  EXPECT_FALSE(stick->Touching());
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(handle->anchoredPosition(), glm::vec2(0.0f));
}

TEST_F(JoystickTouch, ReleaseTouchEndsTheTouchAndKeepsTheLastDragUntilThen) {
  Frame({InputEvent::Down(kCentre + glm::vec2(50, 0))});
  Frame({});  // held, the finger has not moved
  EXPECT_NEAR(stick->Direction().x, 0.5f, 1e-4f);
  // No release event is sent: the finger is still down for the input, and the stick must
  // nevertheless stay at zero in the following frame.
  stick->ReleaseTouch();
  EXPECT_FALSE(stick->Touching());
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  Frame({});
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "no drag after the release";
}

TEST_F(JoystickTouch, NoPressStartsWhileAnAdCoversTheScreen) {
  engine::AdNetwork& ads = engine::AdNetwork::Get();
  // The ad network is a shared instance, so it is reset here and again at the end to keep its
  // state out of other tests.
  ads.Reset();
  // Keeps the ad open until the test closes it, so that the press surely falls into the time it is
  // showing.
  ads.settings().autoClose = false;
  ads.SetSdkKey("test-key");
  ads.Initialize();
  Frames(2);
  ads.LoadInterstitial("stick-test");
  Frames(2);
  ASSERT_TRUE(ads.IsInterstitialReady("stick-test"));
  ads.ShowInterstitial("stick-test");
  Frames(2);
  ASSERT_TRUE(ads.showing());
  // The press arrives while the ad is showing. The empty frame after it checks that holding the
  // finger does not start a touch late either.
  Frame({InputEvent::Down(kCentre + glm::vec2(50, 0))});
  Frame({});
  EXPECT_FALSE(stick->Touching()) << "the touch belongs to the ad";
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  ads.Close();
  Frames(2);
  ASSERT_FALSE(ads.showing());
  // Lifts the finger that went down during the ad, so that the next event is a new press, which
  // the stick has to accept again.
  Frame({InputEvent::Up(kCentre + glm::vec2(50, 0))});
  Frame({InputEvent::Down(kCentre + glm::vec2(50, 0))});
  Frame({});
  EXPECT_TRUE(stick->Touching());
  EXPECT_NEAR(stick->Direction().x, 0.5f, 1e-4f);
  ads.Reset();
}

TEST_F(JoystickTouch, SettersStoreAbsoluteValues) {
  stick->SetDeadZone(-0.3f);
  stick->SetHandleRange(-2.0f);
  EXPECT_FLOAT_EQ(stick->DeadZone(), 0.3f);
  EXPECT_FLOAT_EQ(stick->HandleRange(), 2.0f);
}

// Runs without the stick fixture, because that one always provides a canvas, and therefore brings
// its own input.
TEST_F(SquadWorld, AJoystickOutsideACanvasLogsOnceAndGivesNoInput) {
  engine::InputState input;
  engine::GameObject* j = world->CreateObject("Joystick");
  engine::GameObject* bg = world->CreateObject("Background", j);
  auto* background = &bg->AddComponent<engine::ui::RectTransform>();
  auto& stick = j->AddComponent<FloatingJoystick>();
  stick.background = engine::MakeHandle(background);
  for (int f = 1; f <= 3; ++f) {
    input.BeginFrame({f, f / 60.0});
    // Pressed once and never lifted, so the stick has a held finger in the later frames too and
    // could repeat its message each time.
    if (f == 1) input.Apply(InputEvent::Down({500, 100}));
    stick.DoFrame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
  }
  int errors = 0;
  // Counts the matching lines, since finding one would not reveal a message repeated every frame.
  for (const auto& l : logs)
    if (l.find("The Joystick is not placed inside a canvas") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

using FloatingTouch = StickWorld<FloatingJoystick>;

TEST_F(FloatingTouch, TheBaseAppearsUnderTheFingerAndHidesOnRelease) {
  // One poll without a finger, in which the stick hides its base.
  Frame({});
  EXPECT_FALSE(background->gameObject().activeSelf()) << "hidden at rest";
  const glm::vec2 finger = kCentre + glm::vec2(-200, 300);  // 200 left, 300 down
  Frame({InputEvent::Down(finger)});
  EXPECT_TRUE(background->gameObject().activeSelf());
  EXPECT_NEAR(background->anchoredPosition().x, -200.0f, 1e-2f);
  // The base is anchored to the middle of the canvas, so its position is the finger's offset from
  // kCentre with y turned: 300 down on the screen is -300.
  EXPECT_NEAR(background->anchoredPosition().y, -300.0f, 1e-2f);
  EXPECT_NEAR(glm::length(stick->Direction()), 0.0f, 1e-4f) << "the finger is on the base centre";
  Frame({InputEvent::Up(finger)});
  EXPECT_FALSE(background->gameObject().activeSelf());
}

// One row of the follow table: the finger's position, the length of the direction, and where the
// base should be after one step.
struct FollowCase {
  const char* name;
  glm::vec2 finger;
  float directionLength;
  glm::vec2 out;
};

class FloatingFollow : public testing::TestWithParam<FollowCase> {};

// Base at the origin, ring radius 150, a 0.1 s frame: at most 70 units a step.
TEST_P(FloatingFollow, TheBaseIsDraggedOnlyWhileFullyDeflectedAndOutsideTheRing) {
  const FollowCase& c = GetParam();
  // A plain function of base, finger, direction length, ring radius and frame time, so no joystick
  // or world is needed.
  const glm::vec2 moved = joystick_math::Follow({0, 0}, c.finger, c.directionLength, 150.0f, 0.1f);
  EXPECT_NEAR(moved.x, c.out.x, 1e-3f);
  EXPECT_NEAR(moved.y, c.out.y, 1e-3f);
}

// A length of 0.995 counts as full and 0.99 does not, and a finger at exactly 150 is not yet
// outside. At 155 the base moves the full 70 and not just the 5 by which the finger is beyond the
// ring.
INSTANTIATE_TEST_SUITE_P(Table, FloatingFollow,
                         testing::Values(FollowCase{"FarAndFull", {300, 0}, 1.0f, {70, 0}},
                                         FollowCase{"FarAtThreshold", {0, -400}, 0.995f, {0, -70}},
                                         FollowCase{"FarButNotFull", {300, 0}, 0.99f, {0, 0}},
                                         FollowCase{"FullButInsideTheRing", {150, 0}, 1.0f, {0, 0}},
                                         FollowCase{"JustOutsideTheRing", {155, 0}, 1.0f, {70, 0}}),
                         [](const testing::TestParamInfo<FollowCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace squad_test
