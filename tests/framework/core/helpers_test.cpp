// Shared helpers: angle clamp, random picks, shuffle, polyline length, pool, delayed actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/extension_methods.h"
#include "framework/core/math_utils.h"
#include "framework/core/object_pool.h"
#include "framework/core/tavik_utils.h"
#include "framework/device/utils.h"
#include "platform/core/world.h"

namespace {

// --- Clamp360 ---------------------------------------------------------------------------------
struct AngleCase {
  const char* name;
  float angle;
  float expected;
};
// Each row of the table below becomes one run of the single test body, named after the row's first
// field.
class Clamp360Test : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Clamp360Test, MatchesTheSteppedResultWithoutLooping) {
  const float r = Tavik::MathUtils::Clamp360(GetParam().angle);
  EXPECT_NEAR(r, GetParam().expected, 1e-3f);
  // Negative zero compares equal to zero, so the range checks below would let it pass. The sign
  // bit is read on its own because reducing -360 or -720 can leave -0.0f.
  EXPECT_FALSE(std::signbit(r)) << "no negative zero";
  EXPECT_GE(r, 0.0f);
  // The upper bound is closed: 360 itself is a valid result, as the ThreeSixty and SevenTwenty
  // rows expect.
  EXPECT_LE(r, 360.0f);
}

// Whole turns are not symmetric: 360 and 720 give 360, while -360 and -720 give 0. Many turns must
// come out exactly, too: 360045 leaves 45, and -360045 leaves -45, which becomes 315. Infinities
// and NaN have no angle and must give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Clamp360Test,
    ::testing::Values(AngleCase{"MinusThirty", -30, 330}, AngleCase{"ThreeSeventy", 370, 10},
                      AngleCase{"ThreeSixty", 360, 360}, AngleCase{"SevenTwenty", 720, 360},
                      AngleCase{"MinusThreeSixty", -360, 0}, AngleCase{"MinusSevenTwenty", -720, 0},
                      AngleCase{"Zero", 0, 0}, AngleCase{"InRange", 123.5f, 123.5f},
                      AngleCase{"ManyTurnsUp", 360.0f * 1000 + 45, 45},
                      AngleCase{"ManyTurnsDown", -360.0f * 1000 - 45, 315},
                      AngleCase{"HugeFinite", 1e30f, std::fmod(1e30f, 360.0f)},
                      AngleCase{"PlusInfinity", std::numeric_limits<float>::infinity(), 0},
                      AngleCase{"MinusInfinity", -std::numeric_limits<float>::infinity(), 0},
                      AngleCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<AngleCase>& i) { return std::string(i.param.name); });

// --- Random picks -----------------------------------------------------------------------------
class RandomHelpersTest : public ::testing::Test {
 protected:
  engine::World world;  // seeded shared generator
};

TEST_F(RandomHelpersTest, RandomElementsAreDistinctClampedAndLeaveTheListAlone) {
  const std::vector<int> list{1, 2, 3, 4, 5};
  // Asking for 99 of five elements gives all five, not a failure and not repeats.
  std::vector<int> all = TavikUtils::GetRandomElements(list, 99);
  ASSERT_EQ(all.size(), 5u);
  // A copy is sorted because the pick order is random. Equality with the list then proves that no
  // element was lost or picked twice.
  std::vector<int> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, list);
  // A negative count is treated like zero.
  EXPECT_TRUE(TavikUtils::GetRandomElements(list, -2).empty());
  EXPECT_EQ(TavikUtils::GetRandomElements(list, 3).size(), 3u);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));

  // Every element turns up as the single pick, and the order varies.
  std::vector<int> hits(6, 0);
  bool reordered = false;
  for (int i = 0; i < 300; ++i) {
    // The values 1 to 5 index the counters directly, so slot 0 of the six stays unused.
    ++hits[TavikUtils::GetRandomElement(list)];
    // Asking for the whole list can by chance return it in its original order, so only one of the
    // 300 draws has to differ.
    if (TavikUtils::GetRandomElements(list, 5) != list) reordered = true;
  }
  // An even choice gives about 300 / 5 = 60 hits for each value. A floor of 20 catches an element
  // that is hardly picked, yet leaves wide room for chance.
  for (int v = 1; v <= 5; ++v) EXPECT_GT(hits[v], 20) << v;
  EXPECT_TRUE(reordered);
}

TEST_F(RandomHelpersTest, MissingOrEmptyListsGiveTheDefault) {
  const std::vector<glm::vec4> noColours;
  // With nothing to pick from, the result is a value-initialised element: a zero vector here, an
  // empty string or a null pointer below.
  EXPECT_EQ(TavikUtils::GetRandomElement(noColours), glm::vec4(0.0f));
  const std::vector<std::string>* missing = nullptr;
  EXPECT_EQ(TavikUtils::GetRandomElement(missing), "");
  // The elements are pointers themselves here, so the null result is the default element and not
  // the missing list handed back.
  const std::vector<int*>* missingRefs = nullptr;
  EXPECT_EQ(TavikUtils::GetRandomElement(missingRefs), nullptr);
  EXPECT_TRUE(TavikUtils::IsNullOrEmpty(missing));
  EXPECT_TRUE(TavikUtils::IsNullOrEmpty(std::string()));
  EXPECT_TRUE(TavikUtils::IsNullOrEmpty(static_cast<const char*>(nullptr)));
  // A list holding a single 0 is not empty: the number of elements counts, not their values.
  EXPECT_FALSE(TavikUtils::IsNullOrEmpty(std::vector<int>{0}));
}

TEST_F(RandomHelpersTest, ShuffleIsAPermutationAndRepeatsForTheSameSeed) {
  std::vector<int> a(20), b(20);
  for (int i = 0; i < 20; ++i) a[i] = b[i] = i;
  // Shuffle takes no generator as an argument, so equal results after equal seeds show that it
  // draws from the world's generator. The second Seed is needed because the first shuffle has
  // moved the generator on.
  world.random().Seed(7);
  TavikUtils::Shuffle(a);
  world.random().Seed(7);
  TavikUtils::Shuffle(b);
  EXPECT_EQ(a, b);
  // The two results are already known to be equal, so checking one of them for the values 0 to 19
  // covers both.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
  // A single element has no partner to swap with and must come back as it was.
  std::vector<int> one{42};
  TavikUtils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{42});
}

TEST(SmallHelpers, DistancesColoursAndPool) {
  // One point makes no segment, so the length is 0. A null list on the next line counts the same.
  EXPECT_FLOAT_EQ(ExtensionMethods::GetDistance(std::vector<glm::vec3>{{1, 2, 3}}), 0.0f);
  EXPECT_FLOAT_EQ(ExtensionMethods::GetDistance(nullptr), 0.0f);
  // The segments are added up: 3 along x and then 4 along y give 7, whereas the straight line
  // between the ends would be 5.
  EXPECT_FLOAT_EQ(ExtensionMethods::GetDistance(std::vector<glm::vec3>{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}), 7.0f);
  // Height is left out: x differs by 3 and z by 4, which gives 5, and the difference of 7 in y
  // does not count.
  EXPECT_FLOAT_EQ(Tavik::Utils::LandDistance({0, 5, 0}, {3, -2, 4}), 5.0f);
  // The lower three bytes are red FF, green 80 and blue 00. The top byte AA does not reach the
  // alpha, which is expected to be 1.
  const glm::vec4 c = Tavik::Utils::ColorFromUint(0xAAFF8000u);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);

  int made = 0;
  // The factory adds a running number to the prototype 100, so each value tells which call made
  // it. Getting 101 first shows that no copies were made ahead of demand.
  Tavik::ObjectPool<int> pool(100, 4, [&](const int& t) { return t + (++made); });
  EXPECT_EQ(pool.Spawn(), 101);
  EXPECT_EQ(pool.Spawn(), 102);  // a new copy each time while empty
  pool.Despawn(7);
  pool.Despawn(8);
  pool.Despawn(0);  // missing: ignored
  // The pool hands back the item returned last, so 8 comes before 7. A stored 0 would have come
  // out here first. Once both are gone, the factory runs for the third time and gives 103.
  EXPECT_EQ(pool.Spawn(), 8);
  EXPECT_EQ(pool.Spawn(), 7);
  EXPECT_EQ(pool.Spawn(), 103);
}

// --- DelayRoutine -----------------------------------------------------------------------------
class Owner : public engine::Component {};

class DelayRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = world.CreateObject("Owner");
    owner = &obj->AddComponent<Owner>();
  }
  // Steps until `ran` or the limit; returns the scaled time at which it ran (or -1).
  float RunUntil(const bool& ran, int limit = 600) {
    // The flag is taken by reference because the delayed action sets it during Step. A copy would
    // never change, and the loop would always run to its limit.
    for (int i = 0; i < limit && !ran; ++i) world.Step();
    // World time is not negative, so callers can tell a timeout from a real time by checking for
    // at least 0.
    return ran ? world.time().time() : -1.0f;
  }
  engine::World world;
  engine::GameObject* obj = nullptr;
  Owner* owner = nullptr;
};

TEST_F(DelayRoutineTest, ZeroSecondsRunsAfterTheCallReturnsNeverInsideIt) {
  int runs = 0;
  ExtensionMethods::DelayRoutine(*owner, 0.0f, [&] { ++runs; });
  // Even a wait of zero is put off to a later step, so a caller can finish its own work before the
  // action runs.
  EXPECT_EQ(runs, 0);
  world.Step();
  EXPECT_EQ(runs, 1);
  for (int i = 0; i < 5; ++i) world.Step();
  EXPECT_EQ(runs, 1) << "runs once";
}

TEST_F(DelayRoutineTest, WaitsScaledTimeStretchedBySlowMotionAndHeldAtZero) {
  bool ran = false;
  world.Step();
  const float start = world.time().time();
  ExtensionMethods::DelayRoutine(*owner, 1.0f, [&] { ran = true; });
  // The scale changes after the delay was requested, so a pending wait has to follow the clock as
  // it runs and not a finish time worked out in real seconds.
  world.time().SetTimeScale(0.0f);
  for (int i = 0; i < 120; ++i) world.Step();
  EXPECT_FALSE(ran) << "a time scale of 0 holds the wait";
  world.time().SetTimeScale(0.5f);
  // Real time is read after the frozen steps, so these do not count towards the two seconds
  // checked below.
  const float real0 = world.time().realtimeSinceStartup();
  const float at = RunUntil(ran);
  ASSERT_GE(at, 0.0f);
  // The action can only run on a step, so it may come slightly late, here by less than 0.02 s, but
  // not early beyond rounding.
  EXPECT_GE(at - start, 1.0f - 1e-4f);
  EXPECT_LT(at - start, 1.0f + 0.02f);
  // One scaled second at a scale of 0.5 takes 1 / 0.5 = 2 real seconds.
  EXPECT_GE(world.time().realtimeSinceStartup() - real0, 2.0f - 1e-3f) << "slow motion stretches real time";
}

TEST_F(DelayRoutineTest, DeactivatedOrDestroyedOwnersNeverRunButDisabledOnesDo) {
  int deactivated = 0, destroyed = 0, disabled = 0;
  engine::GameObject* other = world.CreateObject("Other");
  Owner& second = other->AddComponent<Owner>();
  engine::GameObject* third = world.CreateObject("Third");
  Owner& thirdOwner = third->AddComponent<Owner>();

  ExtensionMethods::DelayRoutine(*owner, 0.2f, [&] { ++deactivated; });
  ExtensionMethods::DelayRoutine(second, 0.2f, [&] { ++destroyed; });
  ExtensionMethods::DelayRoutine(thirdOwner, 0.2f, [&] { ++disabled; });
  // One step lets the waits get under way, so the three changes below hit delays that are already
  // pending.
  world.Step();
  obj->SetActive(false);
  engine::Destroy(other);
  thirdOwner.SetEnabled(false);
  for (int i = 0; i < 60; ++i) world.Step();
  // Activating the object again must not bring the delay back: deactivation cancels the wait and
  // does not merely pause it. The further 60 steps leave time for a wrongly resumed wait to run
  // out.
  obj->SetActive(true);
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_EQ(deactivated, 0);
  EXPECT_EQ(destroyed, 0);
  // Disabling only the component leaves its delay running, unlike deactivating or destroying the
  // object that holds it.
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(ExtensionMethods::KillAllDelayRoutine(*owner), 0) << "delays are not named";
}

}  // namespace
