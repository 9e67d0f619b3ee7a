#pragma once
// RectDomain: a rectangle on the ground plane (x, z) given by four lines whose positive sides
// face its inside. Built from a segment and a half-width: the rectangle reaches `radius` to both
// sides of the segment and stops at its ends.
//
//   Tavik::RectDomain strip(p0, p1, 0.4f);          // p0, p1 world points (height ignored)
//   strip.Contains(x, z);                           // strictly inside (edges are outside)
//   strip.Intersect(x, z, r);                       // inside the rectangle grown by r
//
// A degenerate domain (p0 and p1 closer than 1e-5 on the ground plane, a half-width of 0 or
// less, or non-finite input) is marked empty: it contains and meets nothing. This is decided
// explicitly; nothing here relies on NaN comparisons (the build never uses fast-math).
// In every method the second coordinate ("y") is the world z.
#include <glm/vec3.hpp>

namespace Tavik {

class RectDomain {
 public:
  struct Line {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    bool valid = false;  // false for a line of zero length: every test is false

    // The line through p0 and p1 (x and z only); its positive side lies left of p0 -> p1 seen
    // from above with x to the right and z up.
    void Set(const glm::vec3& p0, const glm::vec3& p1);
    bool Positive(float x, float y) const { return valid && a * x + b * y + c > 0.0f; }
    bool Positive(float x, float y, float r) const { return valid && a * x + b * y + c + r > 0.0f; }
  };

  RectDomain() = default;  // empty
  RectDomain(const glm::vec3& a, const glm::vec3& b, float radius);

  bool Contains(float x, float y) const;
  bool Intersect(float x, float y, float radius) const;
  bool empty() const { return empty_; }

  Line l0, l1, l2, l3;

 private:
  bool empty_ = true;
};

}  // namespace Tavik
