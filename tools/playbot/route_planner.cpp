/*
 * Keeps a row-major grid of blocked flags and walking costs over a ground rectangle and finds
 * routes across it. Walls and dear ground are marked first; the queries are const and read the
 * marks as they stand, so a route already returned knows nothing of later marks. A search snaps
 * both ends to free cells, runs A* between them, then straightens the chain of cells with the same
 * sampled line test that the look-ahead uses.
 */
#include "tools/playbot/route_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include <glm/glm.hpp>

namespace Tavik::Playbot {

RouteGrid::RouteGrid(glm::vec2 min, glm::vec2 max, float cell) : min_(glm::min(min, max)), max_(glm::max(min, max)) {
  // Positions are divided by the cell size, so a zero, negative, infinite or NaN size falls back
  // to 0.25.
  cell_ = (cell > 0.0f && std::isfinite(cell)) ? cell : 0.25f;
  const glm::vec2 size = max_ - min_;
  // Rounding up covers the whole rectangle: a width of 4.5 at cell 0.2 gives 22.5, so 23 columns
  // that reach 0.1 past max.
  width_ = std::max(1, static_cast<int>(std::ceil(size.x / cell_)));
  height_ = std::max(1, static_cast<int>(std::ceil(size.y / cell_)));
  // A degenerate or absurd rectangle still makes a usable (bounded) grid.
  width_ = std::min(width_, 4096);
  height_ = std::min(height_, 4096);
  blocked_.assign(static_cast<size_t>(width_) * height_, 0);
  cost_.assign(blocked_.size(), 1.0f);
}

void RouteGrid::BlockRect(glm::vec2 lo, glm::vec2 hi, float clearance) {
  const glm::vec2 a = glm::min(lo, hi) - glm::vec2(clearance), b = glm::max(lo, hi) + glm::vec2(clearance);
  for (int z = 0; z < height_; ++z)
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 c = CentreOf(x, z);
      if (c.x >= a.x && c.x <= b.x && c.y >= a.y && c.y <= b.y) blocked_[Index(x, z)] = 1;
    }
}

// Overlapping rectangles do not add up: the last one written wins, so the order of calls matters.
void RouteGrid::SetCostRect(glm::vec2 lo, glm::vec2 hi, float cost) {
  const glm::vec2 a = glm::min(lo, hi), b = glm::max(lo, hi);
  for (int z = 0; z < height_; ++z)
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 c = CentreOf(x, z);
      if (c.x >= a.x && c.x <= b.x && c.y >= a.y && c.y <= b.y) SetCost(x, z, cost);
    }
}

void RouteGrid::SetBlocked(int x, int z, bool blocked) {
  if (x >= 0 && z >= 0 && x < width_ && z < height_) blocked_[Index(x, z)] = blocked ? 1 : 0;
}

void RouteGrid::SetCost(int x, int z, float cost) {
  // The search's estimate prices ground at 1 per metre; a cheaper cell would make it overestimate
  // and miss the cheapest way.
  if (x >= 0 && z >= 0 && x < width_ && z < height_) cost_[Index(x, z)] = std::isfinite(cost) ? std::max(1.0f, cost) : 1.0f;
}

bool RouteGrid::Blocked(int x, int z) const {
  if (x < 0 || z < 0 || x >= width_ || z >= height_) return true;
  return blocked_[Index(x, z)] != 0;
}

float RouteGrid::Cost(int x, int z) const {
  if (x < 0 || z < 0 || x >= width_ || z >= height_) return std::numeric_limits<float>::infinity();
  return cost_[Index(x, z)];
}

bool RouteGrid::CellOf(glm::vec2 p, int& outX, int& outZ) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const glm::vec2 local = (p - min_) / cell_;
  // Tested before the casts, which truncate toward zero and would put -0.4 into cell 0.
  if (local.x < 0.0f || local.y < 0.0f) return false;
  outX = static_cast<int>(local.x);
  outZ = static_cast<int>(local.y);
  return outX < width_ && outZ < height_;
}

glm::vec2 RouteGrid::CentreOf(int x, int z) const {
  return min_ + (glm::vec2(static_cast<float>(x), static_cast<float>(z)) + 0.5f) * cell_;
}

std::optional<glm::ivec2> RouteGrid::NearestFree(glm::vec2 p) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = (min_ + max_) * 0.5f;
  // The upper bound is half a cell inside the far edge, so the casts give at most width - 1: with
  // 23 columns, 22.5 becomes 22.
  const glm::vec2 local = glm::clamp((p - min_) / cell_, glm::vec2(0.0f),
                                     glm::vec2(static_cast<float>(width_) - 0.5f, static_cast<float>(height_) - 0.5f));
  const int cx = static_cast<int>(local.x), cz = static_cast<int>(local.y);
  if (!Blocked(cx, cz)) return glm::ivec2(cx, cz);
  // Rings of growing size; in each ring the cell nearest to p wins.
  const int maxRing = std::max(width_, height_);
  for (int r = 1; r <= maxRing; ++r) {
    std::optional<glm::ivec2> best;
    float bestD = std::numeric_limits<float>::infinity();
    for (int z = cz - r; z <= cz + r; ++z)
      for (int x = cx - r; x <= cx + r; ++x) {
        // Skips the inside of the square, which smaller rings have covered; Blocked also rejects
        // cells outside the grid.
        if (std::max(std::abs(x - cx), std::abs(z - cz)) != r || Blocked(x, z)) continue;
        const glm::vec2 d = CentreOf(x, z) - p;
        const float dd = d.x * d.x + d.y * d.y;
        if (dd < bestD) bestD = dd, best = glm::ivec2(x, z);
      }
    if (best) return best;
  }
  return std::nullopt;
}

bool RouteGrid::LineFree(glm::vec2 a, glm::vec2 b) const {
  const glm::vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const int steps = std::max(1, static_cast<int>(std::ceil(len / (cell_ * 0.25f))));
  for (int i = 0; i <= steps; ++i) {
    const glm::vec2 p = a + d * (static_cast<float>(i) / static_cast<float>(steps));
    int x = 0, z = 0;
    if (!CellOf(p, x, z) || Blocked(x, z)) return false;
  }
  return true;
}

std::vector<glm::vec2> RouteGrid::FindRoute(glm::vec2 from, glm::vec2 goal) const {
  const auto start = NearestFree(from);
  const auto end = NearestFree(goal);
  if (!start || !end) return {};
  const int n = width_ * height_;
  const int s = Index(start->x, start->y), e = Index(end->x, end->y);
  std::vector<float> g(static_cast<size_t>(n), std::numeric_limits<float>::infinity());
  std::vector<int> parent(static_cast<size_t>(n), -1);
  std::vector<std::uint8_t> closed(static_cast<size_t>(n), 0);
  using Item = std::pair<float, int>;  // f, cell
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  auto h = [&](int i) {
    const float dx = static_cast<float>(std::abs(i % width_ - end->x)), dz = static_cast<float>(std::abs(i / width_ - end->y));
    // Octile distance, the shortest 8-neighbour walk on open ground at cost 1: 5 cells across and
    // 2 up give 5 + 0.414 * 2 = 5.83 cells. It never exceeds the real cost, so the first time the
    // goal is popped its route is the cheapest.
    return (std::max(dx, dz) + (std::sqrt(2.0f) - 1.0f) * std::min(dx, dz)) * cell_;
  };
  g[s] = 0.0f;
  open.push({h(s), s});
  while (!open.empty()) {
    const int cur = open.top().second;
    open.pop();
    // A cell is pushed again each time a cheaper way to it turns up; the older, dearer entries are
    // dropped here.
    if (closed[cur]) continue;
    closed[cur] = 1;
    if (cur == e) break;
    const int cx = cur % width_, cz = cur / width_;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        const int nx = cx + dx, nz = cz + dz;
        if (Blocked(nx, nz)) continue;
        if (dx && dz && (Blocked(cx + dx, cz) || Blocked(cx, cz + dz))) continue;  // no corner cutting
        const int ni = Index(nx, nz);
        // A step pays the mean cost of its two cells: straight from cost 1 into cost 4 at cell 0.2
        // is 0.2 * 0.5 * 5 = 0.5.
        const float step = (dx && dz ? std::sqrt(2.0f) : 1.0f) * cell_ * 0.5f * (cost_[cur] + cost_[ni]);
        if (g[cur] + step < g[ni]) {
          g[ni] = g[cur] + step;
          parent[ni] = cur;
          open.push({g[ni] + h(ni), ni});
        }
      }
  }
  if (!closed[e]) return {};
  std::vector<glm::vec2> cells;
  for (int i = e; i != -1; i = parent[i]) cells.push_back(CentreOf(i % width_, i / width_));
  std::reverse(cells.begin(), cells.end());
  int gx = 0, gz = 0;
  // A goal that was snapped elsewhere keeps the centre of its free cell, as the exact point cannot
  // be stood on.
  if (CellOf(goal, gx, gz) && !Blocked(gx, gz)) cells.back() = goal;
  // String pulling: from each kept point, jump to the farthest cell in a free straight line, and
  // never across dearer ground than the grid route takes.
  std::vector<glm::vec2> route;
  glm::vec2 here = from;
  int sx = 0, sz = 0;
  if (!CellOf(from, sx, sz) || Blocked(sx, sz)) {
    // Off the free ground: first back onto it, by the shortest way.
    here = cells.front();
    if (cells.size() > 1) route.push_back(here);
  }
  size_t i = 0;
  while (i + 1 < cells.size()) {
    size_t next = i + 1;
    // Tries the farthest cell first and stops short of i + 1, which is taken untested; every pass
    // therefore moves on by at least one cell.
    for (size_t j = cells.size() - 1; j > i + 1; --j) {
      if (LineFree(here, cells[j])) {
        // Keep cheap legs cheap: a shortcut may not cross a dearer cell than its ends.
        bool dear = false;
        const glm::vec2 d = cells[j] - here;
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(d) / (cell_ * 0.5f))));
        // The dearer end sets the limit: between two ends of cost 1 a cell of cost 4 rejects the
        // shortcut, but a leg that ends in that ground may cross it.
        float endCost = 1.0f;
        int ex = 0, ez = 0;
        if (CellOf(cells[j], ex, ez)) endCost = std::max(endCost, Cost(ex, ez));
        if (CellOf(here, ex, ez)) endCost = std::max(endCost, Cost(ex, ez));
        for (int k = 0; k <= steps && !dear; ++k) {
          int x = 0, z = 0;
          if (CellOf(here + d * (static_cast<float>(k) / steps), x, z) && Cost(x, z) > endCost) dear = true;
        }
        if (!dear) {
          next = j;
          break;
        }
      }
    }
    route.push_back(cells[next]);
    here = cells[next];
    i = next;
  }
  // Start and goal share one cell. A point is still returned, because an empty route means that
  // there is no way.
  if (route.empty()) route.push_back(cells.back());
  return route;
}

glm::vec2 RouteGrid::LookAhead(const std::vector<glm::vec2>& route, glm::vec2 here, float reach) const {
  if (route.empty()) return here;
  glm::vec2 best = route.front();
  float along = glm::length(route.front() - here);
  if (along > reach) return best;
  for (size_t i = 1; i < route.size(); ++i) {
    along += glm::length(route[i] - route[i - 1]);
    if (along > reach) break;
    // A hidden waypoint is passed over without ending the loop, since a later one within reach may
    // be in view again.
    if (LineFree(here, route[i])) best = route[i];
  }
  return best;
}

}  // namespace Tavik::Playbot
