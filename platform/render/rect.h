#pragma once
// engine::Rect: an axis-aligned rectangle in screen pixels (or any 2D space).
// Screen space everywhere in the engine has its origin at the TOP-LEFT corner of the window,
// x to the right and y DOWN, in pixels: the space of the input pointer (platform/input),
// Camera::WorldToScreenPoint and Renderer2D. There (x, y) is the top-left corner of the rect.
#include <glm/vec2.hpp>
#include <algorithm>

namespace engine {

struct Rect {
  float x = 0.0f;       // left edge (smallest x)
  float y = 0.0f;       // smallest y: the top edge in screen space
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float inX, float inY, float inWidth, float inHeight)
      : x(inX), y(inY), width(inWidth), height(inHeight) {}
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr glm::vec2 min() const { return {x, y}; }
  constexpr glm::vec2 max() const { return {x + width, y + height}; }
  constexpr glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr glm::vec2 size() const { return {width, height}; }
  constexpr bool Empty() const { return !(width > 0.0f) || !(height > 0.0f); }

  // Inclusive of the min edges, exclusive of the max edges, so neighbouring rects never both hit.
  constexpr bool Contains(glm::vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  // Intersection; an empty rect (width/height 0) when they do not overlap.
  static Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    if (!(x1 > x0) || !(y1 > y0)) return Rect(x0, y0, 0.0f, 0.0f);
    return MinMax(x0, y0, x1, y1);
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
