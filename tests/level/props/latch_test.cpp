// The pull pin on a 1080-wide screen seen from straight above: its head lies at the origin, the
// pin runs 4 toward +z, so its start-to-end direction points up the screen and a pull slides it
// back toward -z. Taps, swipes, a block in the way, two latches, and the rebuild at the end.
#include <gtest/gtest.h>

#include <cmath>

#include "level/props/latch.h"
#include "platform/physics/collider.h"
#include "tests/level/props/prop_world.h"

namespace props_test {
namespace {

using engine::InputEvent;

// Puts a fresh latch at the origin for each test and counts the raises of the latch event. That
// event belongs to the class, not to one latch, so `triggered` covers every latch in the world.
class LatchWorld : public PropWorld {
 protected:
  // The base goes first because it resets the process state and builds the world and the content
  // that MakeLatch needs.
  void SetUp() override {
    PropWorld::SetUp();
    triggered = 0;
    sub = ::Latch::OnLatchTriggered.Subscribe([this] { ++triggered; });
    latch = MakeLatch({0.0f, 0.3f, 0.0f});
  }
  // The subscription's callback holds `this`, so it is dropped before the base takes the world
  // apart.
  void TearDown() override {
    sub.Reset();
    PropWorld::TearDown();
  }
  ::Latch* MakeLatch(glm::vec3 at) {
    // Make records a test failure and returns null when the template can't be built. The null is
    // passed on, so a test can stop with ASSERT_NE before it uses the latch.
    engine::GameObject* o = Make("Props/Latch", at);
    Frames(1);
    return o != nullptr ? o->GetComponent<::Latch>() : nullptr;
  }
  // Projected anew on each call, so it follows a head that has slid or is shaking.
  glm::vec2 Head(::Latch* l) const { return OnScreen(l->head->transform().position()); }
  // One frame of the pointer, ticked into every latch given (as the field does).
  void Tick(std::initializer_list<InputEvent> events, std::initializer_list<::Latch*> latches) {
    // The order matters: the events must be in the input state before DoFrame looks at them, and
    // only then does the world step, which moves time on by one frame.
    Touch(events);
    for (::Latch* l : latches) l->DoFrame();
    Frames(1);
  }
  // A touch and its release in two successive frames, with no move between. The head's place is
  // read once, so `offset` is measured from where the touch began even if the head moves in the
  // meantime.
  void Tap(::Latch* l, glm::vec2 offset = {0.0f, 0.0f}) {
    const glm::vec2 at = Head(l);
    Tick({InputEvent::Down(at)}, {l});
    Tick({InputEvent::Up(at + offset)}, {l});
  }

  ::Latch* latch = nullptr;
  int triggered = 0;
  engine::Subscription sub;
};

struct TapCase {
  const char* name;
  glm::vec2 releaseOffset;  // pixels from where the touch began
  bool pulls;
};

class LatchTap : public LatchWorld, public testing::WithParamInterface<TapCase> {};

// The offsets lie on both sides of the ten-pixel limit. {-7.8, 7.8} stays below 10 on each axis
// but is about 11.03 long, so it fails only if the limit is on the distance and not on x and y
// apart.
TEST_P(LatchTap, AReleaseCloserThanTenPixelsOf1080IsATap) {
  ASSERT_NE(latch, nullptr);
  Tap(latch, GetParam().releaseOffset);
  EXPECT_EQ(latch->activated, GetParam().pulls);
  EXPECT_EQ(triggered, GetParam().pulls ? 1 : 0);
  // A release ends the touch whether or not it pulled.
  EXPECT_FALSE(latch->touched);
}

INSTANTIATE_TEST_SUITE_P(Releases, LatchTap,
                         testing::Values(TapCase{"Still", {0, 0}, true}, TapCase{"NinePixels", {9, 0}, true},
                                         TapCase{"NinePixelsDown", {0, 9}, true},
                                         TapCase{"ElevenPixels", {11, 0}, false},
                                         TapCase{"ElevenPixelsAcross", {-7.8f, 7.8f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwipeCase {
  const char* name;
  float widthFraction;  // the finger's travel, of the screen width
  float degreesOff;     // from straight against the pin's start-to-end direction on screen
  bool pulls;
};

class LatchSwipe : public LatchWorld, public testing::WithParamInterface<SwipeCase> {};

// The travel runs from the head. At 0 degrees and a quarter of the width it is (0, 270), straight
// down the screen; at 20 degrees it is about (92, 254); at 180 degrees it points up along the pin.
TEST_P(LatchSwipe, PullsOnlyAgainstThePinWithinFifteenDegreesAndAFifthOfTheWidth) {
  ASSERT_NE(latch, nullptr);
  const SwipeCase& c = GetParam();
  const glm::vec2 start = Head(latch);
  // The pin's start-to-end runs up the screen (y falls): against it is down the screen.
  const float a = glm::radians(c.degreesOff);
  const glm::vec2 way = glm::vec2(std::sin(a), std::cos(a)) * (1080.0f * c.widthFraction);
  Tick({InputEvent::Down(start)}, {latch});
  Tick({InputEvent::Move(start + way)}, {latch});
  // Checked while the finger is still down: a swipe pulls on the move itself, not on the release.
  EXPECT_EQ(latch->activated, c.pulls);
  Tick({InputEvent::Up(start + way)}, {latch});
  EXPECT_EQ(latch->activated, c.pulls) << "the release of a swipe is no tap";
  // Counted after the release, so a second raise by the same gesture would show.
  EXPECT_EQ(triggered, c.pulls ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Swipes, LatchSwipe,
                         testing::Values(SwipeCase{"QuarterStraight", 0.25f, 0.0f, true},
                                         SwipeCase{"QuarterTenDegreesOff", 0.25f, 10.0f, true},
                                         SwipeCase{"QuarterTwentyDegreesOff", 0.25f, 20.0f, false},
                                         SwipeCase{"QuarterAlongThePin", 0.25f, 180.0f, false},
                                         SwipeCase{"ShorterThanAFifth", 0.19f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first move is long enough, 300 of the 216 pixels needed, but 90 degrees off. The second is
// straight only when measured from where the touch began; from the previous point it would be
// (-300, 300), 45 degrees off, and would not pull.
TEST_F(LatchWorld, ASwipeThatTurnsAgainstThePinStillPulls) {
  const glm::vec2 start = Head(latch);
  Tick({InputEvent::Down(start)}, {latch});
  Tick({InputEvent::Move(start + glm::vec2(300.0f, 0.0f))}, {latch});  // across: no pull
  EXPECT_FALSE(latch->activated);
  Tick({InputEvent::Move(start + glm::vec2(0.0f, 300.0f))}, {latch});
  EXPECT_TRUE(latch->activated);
}

// The release comes at the very point of the touch, so it would count as a tap had the touch been
// taken by the head.
TEST_F(LatchWorld, ATouchThatBeginsOffTheHeadDoesNothing) {
  const glm::vec2 away = Head(latch) + glm::vec2(0.0f, -400.0f);  // over the pin, not the head
  Tick({InputEvent::Down(away)}, {latch});
  EXPECT_FALSE(latch->touched);
  Tick({InputEvent::Up(away)}, {latch});
  EXPECT_FALSE(latch->activated);
}

TEST_F(LatchWorld, ThePullSlidesThePinOutMowsAndRebuildsTheWholeMeshWhenItEnds) {
  // Both are read before the tap: the head moves with the pull, and the tap itself takes two
  // frames, which the 0.05 s allowance on the rebuild time has to cover.
  const glm::vec3 head = latch->head->transform().position();
  const double pulled = Now();
  Tap(latch);
  ASSERT_TRUE(latch->activated);
  EXPECT_TRUE(rebuilds.empty()) << "nothing is rebuilt while the pin slides";
  Seconds(0.3);
  ASSERT_EQ(rebuilds.size(), 1u);
  EXPECT_TRUE(rebuilds[0].asked.whole);
  EXPECT_NEAR(rebuilds[0].time - pulled, 0.2, 0.05);
  // The latch's object ends at the head's place moved back by the pin's length along -R (-z).
  const glm::vec3 at = latch->transform().position();
  EXPECT_NEAR(at.x, head.x, 1e-3f);
  EXPECT_NEAR(at.z, head.z - 4.0f, 1e-3f);
  EXPECT_NEAR(latch->distance(), 4.0f, 1e-4f);
  EXPECT_TRUE(latch->SlideDone());
}

// Tries a tap and then a swipe of 400 pixels straight against the pin, each of which would pull a
// fresh latch, at the head's new place.
TEST_F(LatchWorld, AfterThePullItNeverReactsAgain) {
  Tap(latch);
  Seconds(0.5);
  const glm::vec3 at = latch->transform().position();
  Tap(latch);
  const glm::vec2 start = Head(latch);
  Tick({InputEvent::Down(start)}, {latch});
  Tick({InputEvent::Move(start + glm::vec2(0.0f, 400.0f))}, {latch});
  Tick({InputEvent::Up(start + glm::vec2(0.0f, 400.0f))}, {latch});
  Seconds(0.5);
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(rebuilds.size(), 1u);
  EXPECT_NEAR(glm::distance(latch->transform().position(), at), 0.0f, 1e-4f);
}

// The crate is centred 2 behind the head and 0.6 deep, so it fills z -2.3 to -1.7, inside the
// stretch of 4 that the pin slides back through.
TEST_F(LatchWorld, ABlockInThePathWobblesIgnoresTouchesThenPullsOnceTheBlockIsGone) {
  engine::GameObject* block = world->CreateObject("Crate", *scene);
  block->SetTag("Block");
  block->transform().SetPosition({0.0f, 0.3f, -2.0f});
  block->AddComponent<engine::BoxCollider>().SetSize({0.6f, 0.6f, 0.6f});
  Frames(1);
  const glm::vec3 head = latch->head->transform().position();

  Tap(latch);
  EXPECT_FALSE(latch->activated);
  EXPECT_TRUE(latch->visualBlocking);
  EXPECT_EQ(triggered, 0);
  // The head shakes back and forth along -R (-z) by up to 0.05.
  bool moved = false;
  // Six frames are 0.1 s, well inside the wobble. One frame may catch the head near its rest
  // place, so it is enough that any of them shows it moved.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    const glm::vec3 now = latch->head->transform().position();
    EXPECT_LE(head.z - now.z, 0.05f + 1e-4f);
    moved = moved || std::abs(now.z - head.z) > 1e-3f;
  }
  EXPECT_TRUE(moved);
  Tap(latch);  // during the wobble: ignored
  EXPECT_FALSE(latch->activated);

  Seconds(0.35);
  EXPECT_FALSE(latch->visualBlocking) << "the wobble lasts 0.3 s";
  EXPECT_NEAR(glm::distance(latch->head->transform().position(), head), 0.0f, 1e-3f);
  Tap(latch);  // still blocked: wobbles again
  EXPECT_FALSE(latch->activated);
  // The second wobble has to end too, since a tap during it would be ignored and the last part
  // would fail for the wrong reason.
  Seconds(0.35);

  block->transform().SetPosition({5.0f, 0.3f, -2.0f});
  Frames(2);
  Tap(latch);
  EXPECT_TRUE(latch->activated);
  EXPECT_EQ(triggered, 1);
  // The slide has only just begun here, so an empty list is fine; if a rebuild was asked for, it
  // must be the whole one.
  EXPECT_TRUE(rebuilds.empty() || rebuilds.back().asked.whole);
}

// One object has the tag but lies 1.5 to the side, the other lies in the path but has no tag. Only
// both together may block.
TEST_F(LatchWorld, ABlockBesideThePathOrUntaggedDoesNotStopThePull) {
  engine::GameObject* beside = world->CreateObject("Beside", *scene);
  beside->SetTag("Block");
  beside->transform().SetPosition({1.5f, 0.3f, -2.0f});
  beside->AddComponent<engine::BoxCollider>();
  engine::GameObject* untagged = world->CreateObject("Rock", *scene);
  untagged->transform().SetPosition({0.0f, 0.3f, -1.0f});
  untagged->AddComponent<engine::BoxCollider>();
  Frames(1);
  EXPECT_FALSE(latch->IsBlocked()) << "the pin's own collider is tagged Block too, and does not count";
  Tap(latch);
  EXPECT_TRUE(latch->activated);
}

TEST_F(LatchWorld, WithTwoLatchesATouchConcernsOnlyTheHeadItBeganOn) {
  ::Latch* other = MakeLatch({3.0f, 0.3f, 0.0f});
  ASSERT_NE(other, nullptr);
  const glm::vec2 at = Head(other);
  // Both latches are given the same events, so each must decide by itself whether the touch began
  // on its own head.
  Tick({InputEvent::Down(at)}, {latch, other});
  EXPECT_TRUE(other->touched);
  EXPECT_FALSE(latch->touched);
  Tick({InputEvent::Up(at)}, {latch, other});
  EXPECT_TRUE(other->activated);
  EXPECT_FALSE(latch->activated);
  EXPECT_EQ(triggered, 1);
  Tap(latch);
  EXPECT_TRUE(latch->activated);
  EXPECT_EQ(triggered, 2) << "raised once per latch";
}

// The second half pulls the same latch in the same way, which shows that the switched-off head
// alone stopped the first tap.
TEST_F(LatchWorld, ASwitchedOffHeadCannotBeTouched) {
  latch->head->SetEnabled(false);
  Frames(1);
  Tap(latch);
  EXPECT_FALSE(latch->activated);
  latch->head->SetEnabled(true);
  Frames(1);
  Tap(latch);
  EXPECT_TRUE(latch->activated);
}

// The radius is divided by the scale across: 2 at scale 1, and 2 / 2 = 1 at scale 2. Make is used
// directly because MakeLatch would step a frame before the scale is set.
TEST_F(LatchWorld, AHeadsTouchRadiusFollowsTheLatchsScaleAcross) {
  EXPECT_NEAR(latch->head->radius(), 2.0f, 1e-5f);
  engine::GameObject* wide = Make("Props/Latch", {3.0f, 0.3f, 0.0f});
  wide->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  Frames(1);
  EXPECT_NEAR(wide->GetComponent<::Latch>()->head->radius(), 1.0f, 1e-5f);
}

// The scale is set before the first frame, so the latch starts up with it. Activate is called
// directly to show that the refusal does not depend on the touch handling.
TEST_F(LatchWorld, ALatchScaledToNothingAcrossLogsAnErrorAndNeverReacts) {
  engine::GameObject* flat = content->Instantiate("Props/Latch", *scene);
  flat->transform().SetPosition({3.0f, 0.3f, 0.0f});
  flat->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  Frames(1);
  ::Latch* broken = flat->GetComponent<::Latch>();
  EXPECT_TRUE(broken->Broken());
  EXPECT_TRUE(Logged("local scale x is 0"));
  EXPECT_FALSE(broken->Activate());
}

}  // namespace
}  // namespace props_test
