// Tweens inside a world: frame step 6, time scale, transform shortcuts, targets that die.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"

namespace engine {
namespace {

// Absolute tolerance per axis. It is the default in ExpectVec and absorbs the float rounding that
// builds up when a time span is cut into many frames.
constexpr float kEps = 1e-4f;

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

class TweenWorld : public ::testing::Test {
 protected:
  World world;
  // The order of these members matters: obj needs a built world and t refers into obj. After
  // Destroy(obj) and a frame, t refers to released memory, so a test that destroys the object may
  // only use its handles from then on.
  GameObject* obj = world.CreateObject("Mover");
  Transform& t = obj->transform();

  // The longest single step below is 2.5 s. A maximum delta under that would shorten the frame,
  // and the positions expected after it would be wrong.
  TweenWorld() { world.time().SetMaximumDeltaTime(10.0f); }  // allow long test frames

  // One frame of `dt` real seconds.
  void Frame(double dt, int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
};

// At scale 0 five frames give 0 s of scaled and 0.5 s of real time. Ten more at scale 0.3 bring
// the scaled tween to 0.3 s, while the other has had 1.5 s in all, has passed its 1 s duration and
// rests on its end value.
TEST_F(TweenWorld, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
  TweenHandle scaled = tween::MoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
  GameObject* other = world.CreateObject("Other");
  tween::MoveX(other->transform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  world.time().SetTimeScale(0.0f);
  Frame(0.1, 5);
  EXPECT_FLOAT_EQ(t.position().x, 0.0f);
  EXPECT_NEAR(other->transform().position().x, 0.5f, kEps);
  world.time().SetTimeScale(0.3f);
  Frame(0.1, 10);  // 0.3 s of scaled time
  EXPECT_NEAR(t.position().x, 0.3f, kEps);
  EXPECT_NEAR(other->transform().position().x, 1.0f, kEps);
  EXPECT_TRUE(scaled.IsActive());
}

// All three callbacks share one counter. The single frame before the Destroy runs only OnUpdate,
// so the count is 1, and any later rise would mean that the dead target still caused an update, a
// completion or a kill notice. Kill(true) on the ended handle must not run them either.
TEST_F(TweenWorld, TweenOnADestroyedObjectEndsSilently) {
  int callbacks = 0;
  TweenHandle h = tween::Move(t, glm::vec3(5, 0, 0), 1.0f)
                      .OnUpdate([&] { ++callbacks; })
                      .OnComplete([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; });
  Frame(0.1);
  ASSERT_EQ(callbacks, 1);
  Destroy(obj);
  Frame(0.1, 3);  // the object's memory is released at the end of the first of these frames
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(callbacks, 1);
  h.Kill(true);
  EXPECT_EQ(callbacks, 1);
}

// The address of the transform is the key that finds both tweens. No frame is run, so the end
// values can only come from the true argument, which completes the tweens before removing them.
// The return value is the number of tweens hit.
TEST_F(TweenWorld, KillByTransformTarget) {
  tween::LocalMoveY(t, 2.0f, 1.0f);
  tween::Scale(t, 2.0f, 1.0f);
  EXPECT_TRUE(tween::IsTweening(&t));
  EXPECT_EQ(tween::Kill(&t, true), 2);
  ExpectVec(t.localPosition(), {0, 2, 0});
  ExpectVec(t.localScale(), {2, 2, 2});
}

// Two tweens share a transform and each must leave the other axes alone. Relative z runs from 1 to
// 1 + 3 = 4 and is 2.5 half-way. World y runs from 1 to 5 and is 3 half-way, equal to local y
// because the parent is only shifted by 10 along x.
TEST_F(TweenWorld, MovesPerAxisLocalAndRelative) {
  GameObject* parent = world.CreateObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  t.SetParent(&parent->transform(), false);
  t.SetLocalPosition({1, 1, 1});
  tween::LocalMoveZ(t, 3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
  tween::MoveY(t, 5.0f, 1.0f).SetEase(Ease::Linear);
  Frame(0.5);
  ExpectVec(t.localPosition(), {1, 3, 2.5f});
  Frame(0.5);
  ExpectVec(t.position(), {11, 5, 4});
}

struct RotateCase {
  const char* name;
  float fromZ;
  glm::vec3 to;
  RotateMode mode;
  float halfwayZ;  // expected local Euler z (degrees, 0..360) half-way, linear ease
};

class TweenRotate : public TweenWorld, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotate, HalfWayAngle) {
  const RotateCase& c = GetParam();
  t.SetLocalEulerAngles({0, 0, c.fromZ});
  tween::LocalRotate(t, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
  Frame(0.5);
  const glm::quat want = glm::quat(glm::radians(glm::vec3(0, 0, c.halfwayZ)));
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // above 0.9999 allows an error of about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(t.localRotation(), want)), 0.9999f)
      << "z is " << t.localEulerAngles().z << ", wanted " << c.halfwayZ;
}

// Half-way values: Fast goes from 350 to 10 over the 20 degrees through 360, so it is at 0. 720
// degrees have made one whole turn, which is 0 again. The two add modes start from fromZ: 30 + 270
// / 2 = 165 and 10 + 90 / 2 = 55. The case names become test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, TweenRotate,
    ::testing::Values(RotateCase{"FastTakesShortestArc", 350.0f, {0, 0, 10}, RotateMode::Fast, 0.0f},
                      RotateCase{"Beyond360FullTurn", 0.0f, {0, 0, 360}, RotateMode::FastBeyond360, 180.0f},
                      RotateCase{"Beyond360TwoTurns", 0.0f, {0, 0, 720}, RotateMode::FastBeyond360, 0.0f},
                      RotateCase{"LocalAxisAddBy270", 30.0f, {0, 0, 270}, RotateMode::LocalAxisAdd, 165.0f},
                      RotateCase{"WorldAxisAddBy90", 10.0f, {0, 0, 90}, RotateMode::WorldAxisAdd, 55.0f}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

// Whole turns leave the rotation unchanged, so the angle alone can't tell how many have passed.
// The step counter shows the two full loops and the rotation shows the quarter turn after them.
TEST_F(TweenWorld, EndlessIncrementalSpinKeepsTurning) {
  int loops = 0;
  tween::LocalRotate(t, {0, 0, 360}, 2.0f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental)
      .OnStepComplete([&] { ++loops; });
  Frame(0.5, 9);  // 4.5 s: two turns and a quarter (-> 90 degrees)
  EXPECT_EQ(loops, 2);
  const glm::quat want = glm::quat(glm::radians(glm::vec3(0, 0, 90)));
  EXPECT_GT(std::abs(glm::dot(t.localRotation(), want)), 0.9999f);
}

// Two hops share the 1 s, so each lasts 0.5 s and peaks after 0.25 s. By then x has covered a
// quarter of the way to 4, while y stands at the full power of 2.
TEST_F(TweenWorld, JumpPeaksAtItsPowerAndLandsOnTheEnd) {
  tween::Jump(t, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  Frame(0.25);  // the top of the first hop
  ExpectVec(t.position(), {1, 2, 0});
  Frame(0.25);  // landing between hops
  ExpectVec(t.position(), {2, 0, 0});
  Frame(0.5);
  ExpectVec(t.position(), {4, 0, 0});
}

TEST_F(TweenWorld, PunchSwingsOutAndBackAndEndsOnTheStart) {
  t.SetLocalScale({1, 1, 1});
  float peak = 0.0f, low = 10.0f;
  tween::PunchScale(t, glm::vec3(1.3f), 0.3f, 10, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    peak = std::max(peak, t.localScale().x);
    low = std::min(low, t.localScale().x);
  });
  // 62 frames of 5 ms make 0.31 s, just past the 0.3 s duration, so the tween has ended and
  // restored the start. The short step also samples the swing finely enough to catch its peak near
  // 1 + 1.3.
  Frame(0.005, 62);
  EXPECT_NEAR(peak, 2.3f, 0.05f);  // start + punch
  EXPECT_LT(low, 0.0f);            // elasticity 1 swings back past the start
  ExpectVec(t.localScale(), {1, 1, 1});
  EXPECT_FALSE(tween::IsTweening(&t));

  // Set back above any value the next punch can reach, or the minimum left by the scale punch
  // would fail the check below.
  low = 10.0f;
  tween::PunchPosition(t, {0, 1, 0}, 0.3f, 6, 0.0f).SetEase(Ease::Linear).OnUpdate([&] {
    low = std::min(low, t.localPosition().y);
  });
  Frame(0.005, 62);
  EXPECT_GE(low, -1e-5f);  // elasticity 0 never goes below the start
  ExpectVec(t.localPosition(), {0, 0, 0});
}

TEST_F(TweenWorld, ShakeStaysWithinStrengthEndsOnStartAndRepeatsForASeed) {
  // Seeds the world's random generator before the tween is made and resets the position, so that
  // two runs with one seed start alike. 40 frames give 0.4 s, enough for the 0.3 s shake to end.
  auto run = [&](std::uint64_t seed) {
    world.random().Seed(seed);
    t.SetLocalPosition({0, 0, 0});
    std::vector<glm::vec3> trail;
    float maxLen = 0.0f;
    tween::ShakePosition(t, 0.3f, 0.5f, 10, 90.0f, true).OnUpdate([&] {
      trail.push_back(t.localPosition());
      maxLen = std::max(maxLen, glm::length(t.localPosition()));
    });
    Frame(0.01, 40);
    // The strength of 0.5 holds per axis, so the longest offset is the diagonal, 0.5 * sqrt(3) or
    // about 0.87. The lower bound below rules out a shake that hardly moves.
    EXPECT_LE(maxLen, 0.5f * std::sqrt(3.0f) + 1e-4f);
    EXPECT_GT(maxLen, 0.1f);
    ExpectVec(t.localPosition(), {0, 0, 0});
    return trail;
  };
  const auto a = run(7);
  const auto b = run(7);
  const auto c = run(8);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ExpectVec(a[i], b[i], 1e-6f);
  bool differs = false;
  // Another seed has to differ in at least one sample, by more than 1e-4 units since the length is
  // squared. The smaller size keeps the index inside both trails.
  for (std::size_t i = 0; i < std::min(a.size(), c.size()); ++i) differs |= glm::length2(a[i] - c[i]) > 1e-8f;
  EXPECT_TRUE(differs);
}

// The current position is the first point of the path, so the legs are 3 and 1 long and 4 s means
// one unit per second. After 3.5 s the object is 0.5 up the second leg and faces along z.
TEST_F(TweenWorld, LinearPathMovesAtConstantSpeedAndFacesAlong) {
  t.SetPosition({0, 0, 0});
  tween::Path(t, {{3, 0, 0}, {3, 0, 1}}, 4.0f, {.lookAhead = 0.0f}).SetEase(Ease::Linear);
  Frame(1.0);
  ExpectVec(t.position(), {1, 0, 0});
  ExpectVec(t.forward(), {1, 0, 0});
  Frame(2.5);  // 3.5 of 4 s: half-way up the last leg
  ExpectVec(t.position(), {3, 0, 0.5f});
  ExpectVec(t.forward(), {0, 0, 1});
}

// The points count from the start (5, 0, 5), so (1, 0, 1) lies at (6, 0, 6) in local space. 400
// short frames cover the first 4 s loop and keep the closest approach to that point. The 17 longer
// ones add 4.25 s, which takes the total past the second loop's end at 8 s but not to a third.
TEST_F(TweenWorld, RelativeClosedCatmullRomPathThroughItsPointsWithIncrementalLoops) {
  t.SetLocalPosition({5, 0, 5});
  PathOptions o;
  o.type = PathType::CatmullRom;
  o.closed = true;
  std::vector<glm::vec3> seen;
  tween::LocalPath(t, {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, 4.0f, o)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental)
      .OnStepComplete([&] { seen.push_back(t.localPosition()); });
  float best = 1e9f;
  for (int i = 0; i < 400; ++i) {
    Frame(0.01);
    best = std::min(best, glm::length(t.localPosition() - glm::vec3(6, 0, 6)));
  }
  EXPECT_LT(best, 0.02f);  // passes through the relative point (1, 0, 1)
  Frame(0.25, 17);
  ASSERT_EQ(seen.size(), 2u);
  ExpectVec(seen[0], {5, 0, 5});  // closed: each loop starts where it began
  ExpectVec(seen[1], {5, 0, 5});
}

// Each pass starts where the last one ended. After 1.5 s one pass of 2 and half of the next give 2
// + 1 = 3, and three passes end on 6.
TEST_F(TweenWorld, OpenPathIncrementalLoopsShiftEachPass) {
  tween::Path(t, {{2, 0, 0}}, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  Frame(1.5);
  ExpectVec(t.position(), {3, 0, 0});
  Frame(1.5);
  ExpectVec(t.position(), {6, 0, 0});
}

TEST_F(TweenWorld, EmptyPathIsRefused) {
  TweenHandle h = tween::Path(t, {}, 1.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST(PathCurve, CatmullRomHitsEveryWaypointAndClosedCurvesMeet) {
  const std::vector<glm::vec3> w = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const tween::PathCurve open(w, PathType::CatmullRom, false, 10);
  // Four points make three open segments of 10 samples each, plus the last end point: 31. Waypoint
  // i therefore sits at sample i * 10.
  ASSERT_EQ(open.samples().size(), 31u);
  for (std::size_t i = 0; i < w.size(); ++i) ExpectVec(open.samples()[i * 10], w[i], 1e-5f);
  const tween::PathCurve closed(w, PathType::CatmullRom, true, 10);
  ExpectVec(closed.PointAt(0.0f), closed.PointAt(1.0f), 1e-5f);
  // The straight square through the points has a perimeter of 4, and a curve through the same
  // corners can't be shorter. The 1% covers the sampling. The open line below has only three
  // sides, so half its length, 1.5, ends half-way up the second.
  EXPECT_GT(closed.length(), 4.0f * 0.99f);
  const tween::PathCurve line(w, PathType::Linear, false, 10);
  EXPECT_FLOAT_EQ(line.length(), 3.0f);
  ExpectVec(line.PointAt(0.5f), {1, 0.5f, 0});
}

// With the scale at 0, 0.6 s of real time passes the 0.5 s delay only for the call made with true.
// The owner is destroyed and the handle killed before scaled time moves, so the next 0.6 s fires
// just the plain call. The real-time one stays at 1 because it runs once.
TEST_F(TweenWorld, DelayedCallsOnScaledAndRealTimeAndBoundToOwners) {
  int scaled = 0, real = 0, owned = 0, killed = 0;
  tween::DelayedCall(0.5f, [&] { ++scaled; });
  tween::DelayedCall(0.5f, [&] { ++real; }, true);
  GameObject* owner = world.CreateObject("Owner");
  tween::DelayedCall(*owner, 0.5f, [&] { ++owned; });
  TweenHandle cancelled = tween::DelayedCall(0.5f, [&] { ++killed; });
  world.time().SetTimeScale(0.0f);
  Frame(0.3, 2);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  cancelled.Kill();
  Destroy(owner);
  world.time().SetTimeScale(1.0f);
  Frame(0.3, 2);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(killed, 0);
  EXPECT_EQ(real, 1);
}

TEST_F(TweenWorld, TweensAdvanceAfterUpdatesInTheFrame) {
  struct Probe : Component {
    std::vector<float>* seen = nullptr;
    void OnUpdate() override { seen->push_back(transform().position().x); }
  };
  std::vector<float> seen;
  // Has to be set before the first frame, since OnUpdate writes through this pointer without a
  // check.
  obj->AddComponent<Probe>().seen = &seen;
  tween::MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
  Frame(0.25, 3);
  // Update of frame n sees the tween value of frame n - 1 (tweens run at step 6).
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 0.0f, kEps);
  EXPECT_NEAR(seen[1], 0.5f, kEps);
  EXPECT_NEAR(seen[2], 1.0f, kEps);
}

}  // namespace
}  // namespace engine
