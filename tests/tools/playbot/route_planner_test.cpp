// The bot's route planning on small fields: routes exist exactly when a way exists, never cross
// a blocked cell, end at the goal (or beside it when it lies inside something solid) and prefer
// dry ground when the detour is short.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tools/playbot/route_planner.h"

namespace {

using Tavik::Playbot::RouteGrid;

// A lane like a level's: 4.5 m wide, 16 m long, 0.2 m cells.
RouteGrid Lane() { return RouteGrid({-2.25f, -3.0f}, {2.25f, 13.0f}, 0.2f); }

struct RouteCase {
  std::string name;
  std::function<void(RouteGrid&)> build;
  glm::vec2 from;
  glm::vec2 goal;
  bool reachable;
  glm::vec2 expectedEnd;                   // where the route must end (when reachable)
  float endTolerance;
  std::function<bool(glm::vec2)> avoided;  // no leg may pass a point for which this holds
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RoutePlanning : public ::testing::TestWithParam<RouteCase> {};

// Every leg of the route, sampled finely, stays on free cells (and off `avoided` ground).
void ExpectLegsClear(const RouteGrid& grid, glm::vec2 from, const std::vector<glm::vec2>& route,
                     const std::function<bool(glm::vec2)>& avoided) {
  // A start off the free ground first goes back onto it: that leg is not checked.
  int x = 0, z = 0;
  const bool startFree = grid.CellOf(from, x, z) && !grid.Blocked(x, z);
  glm::vec2 a = startFree ? from : route.front();
  for (const glm::vec2& b : route) {
    EXPECT_TRUE(grid.LineFree(a, b)) << "leg (" << a.x << ", " << a.y << ") -> (" << b.x << ", " << b.y << ")";
    if (avoided) {
      for (int i = 0; i <= 100; ++i) {
        const glm::vec2 p = a + (b - a) * (i / 100.0f);
        if (avoided(p)) {
          ADD_FAILURE() << "leg crosses avoided ground at (" << p.x << ", " << p.y << ")";
          break;
        }
      }
    }
    a = b;
  }
}

TEST_P(RoutePlanning, RouteIsSoundAndEndsAtTheGoal) {
  const RouteCase& c = GetParam();
  RouteGrid grid = Lane();
  if (c.build) c.build(grid);
  const std::vector<glm::vec2> route = grid.FindRoute(c.from, c.goal);
  ASSERT_EQ(!route.empty(), c.reachable);
  if (!c.reachable) return;
  EXPECT_LE(glm::length(route.back() - c.expectedEnd), c.endTolerance)
      << "ends at (" << route.back().x << ", " << route.back().y << ")";
  ExpectLegsClear(grid, c.from, route, c.avoided);
  // The look-ahead point is visible from the start (or is the first waypoint).
  const glm::vec2 aim = grid.LookAhead(route, c.from, 1.6f);
  EXPECT_TRUE(grid.LineFree(c.from, aim) || aim == route.front());
}

const RouteCase kRouteCases[] = {
    {"OpenLaneIsOneStraightLeg", nullptr, {0.0f, 0.5f}, {0.0f, 11.0f}, true, {0.0f, 11.0f}, 1e-4f, nullptr},
    {"WallWithAGapOnTheLeft",
     [](RouteGrid& g) { g.BlockRect({-1.0f, 5.0f}, {2.25f, 5.4f}, 0.3f); },
     {1.5f, 0.5f}, {1.5f, 11.0f}, true, {1.5f, 11.0f}, 1e-4f,
     [](glm::vec2 p) { return p.x > -0.9f && p.y > 5.0f && p.y < 5.4f; }},
    {"WallAcrossTheWholeLane",
     [](RouteGrid& g) { g.BlockRect({-3.0f, 5.0f}, {3.0f, 5.4f}); },
     {0.0f, 0.5f}, {0.0f, 11.0f}, false, {}, 0.0f, nullptr},
    {"GoalInsideASolidBodyEndsBesideIt",
     [](RouteGrid& g) { g.BlockRect({-0.6f, 10.0f}, {0.6f, 12.0f}); },
     {0.0f, 0.5f}, {0.0f, 11.0f}, true, {0.65f, 11.0f}, 0.15f, nullptr},
    {"NarrowLakeIsWalkedAround",
     [](RouteGrid& g) { g.SetCostRect({-1.0f, 4.0f}, {2.25f, 7.0f}, 6.0f); },
     {0.5f, 0.5f}, {0.5f, 11.0f}, true, {0.5f, 11.0f}, 1e-4f,
     [](glm::vec2 p) { return p.x > -0.85f && p.y > 4.15f && p.y < 6.85f; }},
    {"LakeAcrossTheLaneIsSwum",
     [](RouteGrid& g) { g.SetCostRect({-3.0f, 4.0f}, {3.0f, 7.0f}, 6.0f); },
     {0.0f, 0.5f}, {0.0f, 11.0f}, true, {0.0f, 11.0f}, 1e-4f, nullptr},
    {"StartOffTheGridIsTakenFromTheNearestCell", nullptr, {5.0f, -6.0f}, {0.0f, 11.0f}, true, {0.0f, 11.0f}, 1e-4f,
     nullptr},
    {"ZigZagBetweenTwoWalls",
     [](RouteGrid& g) {
       g.BlockRect({-2.25f, 3.0f}, {1.0f, 3.4f});
       g.BlockRect({-1.0f, 7.0f}, {2.25f, 7.4f});
     },
     {-1.5f, 0.5f}, {1.5f, 11.0f}, true, {1.5f, 11.0f}, 1e-4f, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Lanes, RoutePlanning, ::testing::ValuesIn(kRouteCases),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

TEST(RouteGrid, DiagonalsNeverCutABlockedCorner) {
  RouteGrid grid({0.0f, 0.0f}, {1.0f, 1.0f}, 0.5f);  // 2 x 2 cells
  grid.SetBlocked(1, 0, true);
  grid.SetBlocked(0, 1, true);
  // (0,0) and (1,1) touch only at a corner between two blocked cells: no way through.
  EXPECT_TRUE(grid.FindRoute({0.25f, 0.25f}, {0.75f, 0.75f}).empty());
}

TEST(RouteGrid, FullyBlockedGridHasNoRouteAndNoFreeCell) {
  RouteGrid grid({0.0f, 0.0f}, {1.0f, 1.0f}, 0.25f);
  grid.BlockRect({-1.0f, -1.0f}, {2.0f, 2.0f});
  EXPECT_FALSE(grid.NearestFree({0.5f, 0.5f}).has_value());
  EXPECT_TRUE(grid.FindRoute({0.1f, 0.1f}, {0.9f, 0.9f}).empty());
}

}  // namespace
