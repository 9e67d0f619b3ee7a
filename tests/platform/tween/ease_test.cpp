/*
 * Checks the easing functions against known samples and shared end-point rules, then the keyed
 * curves that can stand in for them. The easing tests run from tables: one holds hand-picked
 * points, the other walks the enum range so that a new ease is covered without editing the test.
 * The curve tests work on values computed from Hermite segments, including unsorted, missing and
 * replaced keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace engine {
namespace {

struct EaseSample {
  Ease ease;
  float t;
  float expected;
};

class EaseAtSamplePoints : public ::testing::TestWithParam<EaseSample> {};

TEST_P(EaseAtSamplePoints, MatchesReferenceValue) {
  const EaseSample& s = GetParam();
  // The tolerance covers table values that are rounded to five decimals, such as 0.29289 for
  // InSine.
  EXPECT_NEAR(EaseValue(s.ease, s.t), s.expected, 1e-4f) << EaseName(s.ease) << " at " << s.t;
}

// Reference values worked out by hand from the closed forms.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseAtSamplePoints,
    ::testing::Values(EaseSample{Ease::Linear, 0.3f, 0.3f}, EaseSample{Ease::InQuad, 0.5f, 0.25f},
                      EaseSample{Ease::OutQuad, 0.5f, 0.75f}, EaseSample{Ease::Unset, 0.5f, 0.75f},
                      EaseSample{Ease::InOutQuad, 0.25f, 0.125f}, EaseSample{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseSample{Ease::InCubic, 0.5f, 0.125f}, EaseSample{Ease::OutCubic, 0.5f, 0.875f},
                      EaseSample{Ease::InOutCubic, 0.25f, 0.0625f}, EaseSample{Ease::InQuart, 0.5f, 0.0625f},
                      EaseSample{Ease::OutQuart, 0.5f, 0.9375f}, EaseSample{Ease::InOutQuart, 0.75f, 0.96875f},
                      EaseSample{Ease::InQuint, 0.5f, 0.03125f}, EaseSample{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseSample{Ease::InOutQuint, 0.25f, 0.015625f},
                      EaseSample{Ease::InSine, 0.5f, 0.29289f}, EaseSample{Ease::OutSine, 0.5f, 0.70711f},
                      EaseSample{Ease::InOutSine, 0.25f, 0.14645f}, EaseSample{Ease::InOutSine, 0.5f, 0.5f},
                      EaseSample{Ease::InExpo, 0.5f, 0.03030f}, EaseSample{Ease::OutExpo, 0.5f, 0.96970f},
                      EaseSample{Ease::InOutExpo, 0.5f, 0.5f}, EaseSample{Ease::InCirc, 0.6f, 0.2f},
                      EaseSample{Ease::OutCirc, 0.4f, 0.8f}, EaseSample{Ease::InOutCirc, 0.5f, 0.5f},
                      EaseSample{Ease::InBack, 0.5f, -0.08770f}, EaseSample{Ease::OutBack, 0.5f, 1.08770f},
                      EaseSample{Ease::InOutBack, 0.5f, 0.5f}, EaseSample{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseSample{Ease::InBounce, 0.5f, 0.234375f}, EaseSample{Ease::OutBounce, 0.9f, 0.988125f},
                      EaseSample{Ease::InOutBounce, 0.5f, 0.5f}, EaseSample{Ease::OutElastic, 0.3f, 0.875f},
                      EaseSample{Ease::InElastic, 0.7f, 0.125f}, EaseSample{Ease::InOutElastic, 0.5f, 0.5f}),
    [](const ::testing::TestParamInfo<EaseSample>& info) {
      // Test names must be unique, so the sample point is added as a percentage: InOutQuad at 0.25
      // and at 0.75 end in _at_25 and _at_75. Two samples of one ease within the same whole
      // percent would clash.
      return std::string(EaseName(info.param.ease)) + "_at_" + std::to_string(static_cast<int>(info.param.t * 100));
    });

class EveryEase : public ::testing::TestWithParam<Ease> {};

// Holds for every ease in the list, overshooting ones included: outside 0..1 the result is the
// nearer end value, and NaN counts as 0.
TEST_P(EveryEase, StartsAtZeroEndsAtOneAndClampsOutside) {
  const Ease e = GetParam();
  EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(EaseValue(e, -3.0f), 0.0f);
  EXPECT_FLOAT_EQ(EaseValue(e, 7.0f), 1.0f);
  EXPECT_FLOAT_EQ(EaseValue(e, std::nanf("")), 0.0f);
  // Continuous near both ends (no jump from the first/last sample to the end points).
  EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 0.02f);
  // The margin is wide because circular eases are vertical at one end. InCirc at 0.9999 is 1 -
  // sqrt(1 - t*t), about 0.986, which is already 0.014 short of 1.
  EXPECT_NEAR(EaseValue(e, 1.0f - 1e-4f), 1.0f, 0.02f);
  Ease parsed = Ease::Linear;
  ASSERT_TRUE(ParseEase(EaseName(e), parsed));
  EXPECT_EQ(parsed, e);
}

// Relies on the enum values from Linear up to Custom being contiguous. Custom itself is left out,
// and so is anything declared outside that range.
std::vector<Ease> AllEases() {
  std::vector<Ease> out;
  for (int i = static_cast<int>(Ease::Linear); i < static_cast<int>(Ease::Custom); ++i) out.push_back(static_cast<Ease>(i));
  return out;
}

INSTANTIATE_TEST_SUITE_P(All, EveryEase, ::testing::ValuesIn(AllEases()),
                         [](const ::testing::TestParamInfo<Ease>& info) { return std::string(EaseName(info.param)); });

TEST(Ease, BounceStaysInsideRangeWhileBackAndElasticOvershoot) {
  // The extremes start on the passing side or at a neutral value, so the checks after the loop
  // depend on what the samples really reach.
  float minIn = 1, maxOut = 0, minBack = 0, maxElastic = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = i / 1000.0f;
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
      // Bounce may touch 0 and 1 but not pass them, and the small allowance is for float rounding.
      EXPECT_GE(EaseValue(e, t), -1e-6f);
      EXPECT_LE(EaseValue(e, t), 1.0f + 1e-6f);
    }
    minIn = std::min(minIn, EaseValue(Ease::InQuad, t));
    maxOut = std::max(maxOut, EaseValue(Ease::OutQuad, t));
    minBack = std::min(minBack, EaseValue(Ease::InBack, t));
    maxElastic = std::max(maxElastic, EaseValue(Ease::OutElastic, t));
  }
  EXPECT_GE(minIn, 0.0f);
  EXPECT_LE(maxOut, 1.0f);
  EXPECT_LT(minBack, -0.05f);  // the classic 10% back swing
  EXPECT_GT(maxElastic, 1.1f);
}

TEST(Ease, UnknownNameIsRefused) {
  Ease e = Ease::InQuad;
  EXPECT_FALSE(ParseEase("OutQuadratic", e));
  // A failed parse leaves the output as it was, so a caller can preset a fallback.
  EXPECT_EQ(e, Ease::InQuad);
}

// --- AnimationCurve ------------------------------------------------------------------------

TEST(AnimationCurve, HermiteSegmentsMatchTheirKeysAndTangents) {
  // The arguments are start time, start value, end time and end value. The slope is 4 / 2 = 2, so
  // time 0.5 gives 1 and time 1.5 gives 3.
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);

  const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  // With flat tangents at both ends, s = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3

  // Three keys with a peak: the middle key is hit exactly and the slopes are honoured.
  AnimationCurve peak({{1, 0, 0, 0}, {0, 0, 0, 4}, {0.5f, 1, 0, 0}});  // unsorted on purpose
  ASSERT_EQ(peak.length(), 3);
  EXPECT_FLOAT_EQ(peak.keys()[1].time, 0.5f);
  EXPECT_FLOAT_EQ(peak.Evaluate(0.5f), 1.0f);
  const float h = 1e-3f;
  // The key at time 0 leaves with tangent 4. This forward difference comes to about 3.996, since
  // the curve already bends within h, hence the loose tolerance.
  EXPECT_NEAR((peak.Evaluate(h) - peak.Evaluate(0)) / h, 4.0f, 0.05f);
}

TEST(AnimationCurve, OutsideTheKeysHoldsTheEndValues) {
  AnimationCurve c({{1, 2, 0, 0}, {3, 5, 0, 0}});
  EXPECT_FLOAT_EQ(c.Evaluate(-10), 2.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(10), 5.0f);
  // The 0..1 input is spread over the key times 1..3, so 0.5 means time 2, where flat tangents
  // give the midpoint of 2 and 5.
  EXPECT_FLOAT_EQ(c.EvaluateNormalised(0.5f), 3.5f);
  // A curve without keys yields 0, and one with a single key yields that key's value at any time.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve({{0.5f, 7, 0, 0}}).Evaluate(0.0f), 7.0f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStepAndAddKeyKeepsOrder) {
  // An infinite outgoing tangent holds the left key's value for the whole segment, and the jump
  // comes exactly at the next key.
  AnimationCurve step({{0, 0, 0, INFINITY}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 0.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 1.0f);

  AnimationCurve c;
  EXPECT_EQ(c.AddKey({1, 1, 0, 0}), 0);
  // AddKey returns the index where the key landed. Time 0 goes ahead of time 1, so this is 0
  // again, and 0.5 then lands between them at 1.
  EXPECT_EQ(c.AddKey({0, 0, 0, 0}), 0);
  EXPECT_EQ(c.AddKey({0.5f, 9, 0, 0}), 1);
  EXPECT_EQ(c.AddKey({0.5f, 3, 0, 0}), 1);  // same time replaces
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.0f);
}

}  // namespace
}  // namespace engine
