#pragma once
// RoutePlanner: the bot's own walking grid over a level's ground, A* over it, and the look-ahead
// follower that turns a route into a heading.
//
// Usage:
//   Tavik::Playbot::RouteGrid grid({-2.25f, -3.2f}, {2.25f, 14.0f}, 0.2f);   // x-z rectangle, cell size
//   grid.BlockRect({-1, 4}, {1, 5}, 0.3f);          // a wall, grown by the walker's clearance
//   grid.SetCostRect({-2, 7}, {2, 8}, 4.0f);        // a lake: passable but dear
//   std::vector<glm::vec2> route = grid.FindRoute(from, goal);   // empty: no way there
//   glm::vec2 aim = grid.LookAhead(route, here, 1.5f);            // the point to head for
//
// The grid is the world's x-z plane (x right, z forward). A cell is blocked or has a walking cost
// of at least 1. Moves go to the 8 neighbours; a diagonal never cuts the corner of a blocked
// cell. A start or goal in a blocked cell (or outside the grid) is moved to the nearest free cell
// first, so a goal inside the finish vehicle's body still gives a route to its door. The route
// is string-pulled: it keeps only the corners needed for straight, unblocked legs, and ends at
// the goal itself when the goal's cell is free.
// Plain maths: no world, no threads, deterministic.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace Tavik::Playbot {

class RouteGrid {
 public:
  // The rectangle [min, max] cut into square cells of `cell` metres (at least one cell a side).
  RouteGrid(glm::vec2 min, glm::vec2 max, float cell);

  int width() const { return width_; }
  int height() const { return height_; }
  float cell() const { return cell_; }
  glm::vec2 min() const { return min_; }
  glm::vec2 max() const { return max_; }

  // Every cell whose centre lies within the rectangle grown by `clearance` becomes blocked.
  void BlockRect(glm::vec2 min, glm::vec2 max, float clearance = 0.0f);
  // Every cell whose centre lies within the rectangle takes `cost` (at least 1) unless blocked.
  void SetCostRect(glm::vec2 min, glm::vec2 max, float cost);
  void SetBlocked(int x, int z, bool blocked);
  void SetCost(int x, int z, float cost);
  bool Blocked(int x, int z) const;   // outside the grid counts as blocked
  float Cost(int x, int z) const;

  bool CellOf(glm::vec2 p, int& outX, int& outZ) const;   // false outside the grid
  glm::vec2 CentreOf(int x, int z) const;
  // The free cell nearest to p (p clamped into the grid first); none when every cell is blocked.
  std::optional<glm::ivec2> NearestFree(glm::vec2 p) const;
  // Every cell on the straight leg a -> b (sampled at a quarter cell) is free.
  bool LineFree(glm::vec2 a, glm::vec2 b) const;

  // The route from `from` to `goal`: waypoints after the start, the last one the goal (or the
  // centre of the free cell nearest to it). Empty when the goal cannot be reached.
  std::vector<glm::vec2> FindRoute(glm::vec2 from, glm::vec2 goal) const;

  // The point to head for: the farthest waypoint within `reach` metres along the route that can be
  // seen in a straight free line from `here`; the first waypoint when none can.
  glm::vec2 LookAhead(const std::vector<glm::vec2>& route, glm::vec2 here, float reach) const;

 private:
  int Index(int x, int z) const { return z * width_ + x; }
  glm::vec2 min_, max_;
  float cell_;
  int width_ = 1, height_ = 1;
  std::vector<std::uint8_t> blocked_;
  std::vector<float> cost_;
};

}  // namespace Tavik::Playbot
