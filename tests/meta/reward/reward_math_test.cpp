// The reward screen's arithmetic: the bar table and the gem flight.
#include <gtest/gtest.h>

#include <string>

#include "meta/reward/reward_math.h"

namespace {

using Tavik::AdvanceRewardBar;
using Tavik::PlanGemFlight;

// One row: the three inputs of AdvanceRewardBar, then the fields expected back. In the rows value
// is stored plus gained, shown is value held between 0 and target, and remainder is value minus
// target, so it is negative until the bar is full: 0 + 5 against 12 leaves -7.
struct BarCase {
  const char* name;
  int stored, gained, target;
  int value, shown, remainder;
  bool full;
  float fill;
};

class RewardBarTable : public ::testing::TestWithParam<BarCase> {};

TEST_P(RewardBarTable, StoredGainedTargetGiveShownRemainderFull) {
  const BarCase& c = GetParam();
  const Tavik::RewardBarStep s = AdvanceRewardBar(c.stored, c.gained, c.target);
  EXPECT_EQ(s.value, c.value);
  EXPECT_EQ(s.shown, c.shown);
  EXPECT_EQ(s.remainder, c.remainder);
  EXPECT_EQ(s.full, c.full);
  EXPECT_FLOAT_EQ(s.fill, c.fill);
}

// The last two rows guard the arithmetic itself. A zero target must give fill 1 rather than 0/0,
// and 2147483000 + 2000 would pass the int limit, so value stops at 2147483647 and remainder is
// that less 12.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardBarTable,
    ::testing::Values(
        BarCase{"NewProfileFiveRescued", 0, 5, 12, 5, 5, -7, false, 5.0f / 12.0f},
        BarCase{"NothingGained", 4, 0, 12, 4, 4, -8, false, 4.0f / 12.0f},
        BarCase{"ExactlyFull", 7, 5, 12, 12, 12, 0, true, 1.0f},
        BarCase{"OverfullCarriesOver", 10, 5, 12, 15, 12, 3, true, 1.0f},
        BarCase{"StoredAboveTargetFillsAgain", 30, 0, 20, 30, 20, 10, true, 1.0f},
        BarCase{"NothingLockedNeverFills", 40, 8, 9999, 48, 48, 48 - 9999, false, 48.0f / 9999.0f},
        BarCase{"NegativeStoredShowsEmpty", -3, 1, 16, -2, 0, -18, false, 0.0f},
        BarCase{"ZeroTargetIsFullWithoutDividing", 0, 0, 0, 0, 0, 0, true, 1.0f},
        BarCase{"HugeValuesSaturate", 2147483000, 2000, 12, 2147483647, 12, 2147483635, true, 1.0f}),
    [](const ::testing::TestParamInfo<BarCase>& i) { return std::string(i.param.name); });

struct FlightCase {
  const char* name;
  int gemNumber, total;
  int icons, share, rest;
  float creditDelay;
  int countedBeforeLast;  // after all but the last icon have landed
};

class GemFlightTable : public ::testing::TestWithParam<FlightCase> {};

TEST_P(GemFlightTable, IconsShareRestAndCreditTime) {
  const FlightCase& c = GetParam();
  const Tavik::GemFlightPlan p = PlanGemFlight(c.gemNumber, c.total);
  EXPECT_EQ(p.icons, c.icons);
  EXPECT_EQ(p.share, c.share);
  EXPECT_EQ(p.rest, c.rest);
  EXPECT_NEAR(p.creditDelay, c.creditDelay, 1e-5f);
  // Whatever lands, the icons together carry exactly the total.
  EXPECT_EQ(p.CountedAfter(p.icons - 1), c.icons > 0 ? c.total : 0);
  // CountedAfter takes a zero-based icon index. For 35 gems the last icon but one brings the count
  // to 19, and the final icon adds its share and the rest, 16 together. With one icon or none the
  // index here is negative and the count must be 0.
  EXPECT_EQ(p.CountedAfter(p.icons - 2), c.countedBeforeLast);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GemFlightTable,
    ::testing::Values(FlightCase{"ThreeGemsFiveFold", 20, 15, 15, 1, 0, 1.15f, 14},
                      FlightCase{"SevenGemsFiveFold", 20, 35, 20, 1, 15, 1.4f, 19},
                      FlightCase{"ManyGemsEvenShare", 20, 100, 20, 5, 0, 1.4f, 95},
                      FlightCase{"OneGem", 20, 1, 1, 1, 0, 0.45f, 0},
                      FlightCase{"NoGems", 20, 0, 0, 0, 0, 0.4f, 0},
                      FlightCase{"NegativeTotal", 20, -5, 0, 0, 0, 0.4f, 0}),
    [](const ::testing::TestParamInfo<FlightCase>& i) { return std::string(i.param.name); });

// The count is a distance without sign, so a bar running down from 15 to 12 gives 3 steps just as
// a rising one would.
TEST(RewardCounting, OneStepPerWholeNumberCrossedEitherWay) {
  EXPECT_EQ(Tavik::WholeStepCount(0.0f, 5.0f), 5);
  EXPECT_EQ(Tavik::WholeStepCount(15.0f, 12.0f), 3) << "a carry-over counts down to the target";
  EXPECT_EQ(Tavik::WholeStepCount(4.0f, 4.0f), 0) << "nothing gained plays no sound";
}

}  // namespace
