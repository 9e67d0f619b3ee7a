// The seeded random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <array>
#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "platform/core/random.h"

namespace {

struct IntRangeCase {
  const char* name;
  std::uint64_t seed;
  int min;
  int maxExclusive;
};

class CoreRandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

// An empty or reversed range is legal input: each draw must then return min, so Reversed (9, 2)
// gives 9 every time. The fixed seeds make a failure repeatable.
TEST_P(CoreRandomIntRange, StaysInRangeAndHitsEveryValue) {
  const auto& c = GetParam();
  engine::Random rng(c.seed);
  std::set<int> seen;
  for (int i = 0; i < 4000; ++i) {
    const int v = rng.Range(c.min, c.maxExclusive);
    if (c.maxExclusive <= c.min) {
      ASSERT_EQ(v, c.min);
      continue;
    }
    ASSERT_GE(v, c.min);
    ASSERT_LT(v, c.maxExclusive) << "the maximum is exclusive";
    seen.insert(v);
  }
  // The span is computed in long long because Huge covers 4,000,000,000 values, which overflows
  // int. Full coverage is asked only of spans up to 64, where 4000 draws are plenty, and there the
  // int subtraction below fits.
  if (c.maxExclusive > c.min && static_cast<long long>(c.maxExclusive) - c.min <= 64) {
    EXPECT_EQ(static_cast<int>(seen.size()), c.maxExclusive - c.min);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreRandomIntRange,
                         ::testing::Values(IntRangeCase{"ZeroToTwo", 1, 0, 2}, IntRangeCase{"Dice", 7, 1, 7},
                                           IntRangeCase{"Negative", 42, -5, 5},
                                           IntRangeCase{"Single", 3, 4, 5}, IntRangeCase{"Empty", 3, 4, 4},
                                           IntRangeCase{"Reversed", 3, 9, 2},
                                           IntRangeCase{"Huge", 99, -2000000000, 2000000000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FloatRangeCase {
  const char* name;
  std::uint64_t seed;
  float min;
  float max;
};

class CoreRandomFloatRange : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(CoreRandomFloatRange, InclusiveOfBothEnds) {
  const auto& c = GetParam();
  engine::Random rng(c.seed);
  // Reversed bounds are swapped here, not collapsed to min as in the integer overload: (10, -10)
  // must draw from -10 to 10.
  const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
  // Each extreme starts at the opposite end, so the first draw replaces both.
  float seenLo = hi, seenHi = lo;
  for (int i = 0; i < 20000; ++i) {
    const float v = rng.Range(c.min, c.max);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    seenLo = std::min(seenLo, v);
    seenHi = std::max(seenHi, v);
  }
  // Spread over the whole range.
  EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f + 1e-6f);
  // For Symmetric the largest draw must exceed 3.5 - 0.07 = 3.43. The 1e-6 slack keeps the strict
  // comparison true for Point, where the 1% term is zero and each draw equals the bound.
  EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f - 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreRandomFloatRange,
                         ::testing::Values(FloatRangeCase{"Unit", 1, 0.0f, 1.0f},
                                           FloatRangeCase{"Symmetric", 5, -3.5f, 3.5f},
                                           FloatRangeCase{"Point", 9, 2.0f, 2.0f},
                                           FloatRangeCase{"Reversed", 11, 10.0f, -10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreRandom, ValueReachesBothEnds) {
  // 24-bit resolution: 0 and 1 are each drawn about once per 16.7 million values.
  engine::Random rng(2024);
  bool zero = false, one = false;
  // 80 million draws give nearly five expected hits of each end, and the loop stops once both have
  // been seen.
  for (int i = 0; i < 80'000'000 && !(zero && one); ++i) {
    const float v = rng.value();
    zero = zero || v == 0.0f;
    one = one || v == 1.0f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(CoreRandom, SameSeedSameSequenceAndStateRoundTrips) {
  engine::Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // Once a difference is found the short circuit stops drawing from c, which is fine because
    // only the flag matters.
    differs = differs || x != c.NextU64();
  }
  EXPECT_TRUE(differs);
  // Taken after 100 draws, so the restore must resume mid-sequence and not merely reseed.
  const auto saved = a.state();
  const float f1 = a.Range(0.0f, 5.0f);
  a.SetState(saved);
  EXPECT_EQ(a.Range(0.0f, 5.0f), f1);
}

TEST(CoreRandom, IntRangeIsUniform) {
  engine::Random rng(77);
  std::array<int, 6> counts{};
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(rng.Range(0, 6))];
  double chi = 0;
  // Each face is expected 10,000 times; a count of 10,100 adds 100 * 100 / 10,000 = 1 to the sum.
  for (int k : counts) chi += (k - n / 6.0) * (k - n / 6.0) / (n / 6.0);
  EXPECT_LT(chi, 20.5) << "chi-square with 5 degrees of freedom, p = 0.001";
}

TEST(CoreRandom, SphereAndCircleDraws) {
  engine::Random rng(5);
  glm::vec3 sumOn(0);
  for (int i = 0; i < 5000; ++i) {
    const glm::vec3 in = rng.insideUnitSphere();
    // Comparing the squared length with 1 gives the same answer as the length, without a square
    // root.
    ASSERT_LE(glm::dot(in, in), 1.0f);
    const glm::vec2 c = rng.insideUnitCircle();
    ASSERT_LE(glm::dot(c, c), 1.0f);
    const glm::vec3 on = rng.onUnitSphere();
    ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
    sumOn += on;
  }
  // The mean of 5000 independent unit vectors has a length of about 1/sqrt(5000) = 0.014, so 0.05
  // leaves room for chance but not for a bias.
  EXPECT_LT(glm::length(sumOn / 5000.0f), 0.05f) << "no preferred direction";
}

TEST(CoreRandom, ShuffleIsAUniformPermutation) {
  engine::Random rng(8);
  std::map<std::vector<int>, int> counts;
  const int n = 24000;
  for (int i = 0; i < n; ++i) {
    std::vector<int> v{0, 1, 2, 3};
    rng.Shuffle(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy proves that the shuffle neither lost nor duplicated an element.
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    ++counts[v];
  }
  // All 4! = 24 orders must be present before the sum: a missing order has no map entry, so its
  // term of 1000 would be skipped silently.
  ASSERT_EQ(counts.size(), 24u);
  double chi = 0;
  for (auto& [perm, k] : counts) chi += (k - n / 24.0) * (k - n / 24.0) / (n / 24.0);
  EXPECT_LT(chi, 49.7) << "chi-square with 23 degrees of freedom, p = 0.001";
}

}  // namespace
