/*
 * Reduces a segment and a half-width to four directed lines whose signed values tell whether a
 * point is inside. The constructor sets the lines and the empty flag together, and both queries
 * check that flag before testing the lines.
 */
#include "level/field/rect_domain.h"

#include <cmath>

namespace Tavik {

namespace {
constexpr float kDegenerate = 1e-5f;
bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.z); }
}  // namespace

void RectDomain::Line::Set(const glm::vec3& p0, const glm::vec3& p1) {
  const float dx = p1.x - p0.x;
  const float dz = p0.z - p1.z;
  const float len = std::sqrt(dx * dx + dz * dz);
  if (!(len > kDegenerate) || !std::isfinite(len) || !Finite(p0)) {
    a = b = c = 0.0f;
    valid = false;  // a line of zero length: no side is positive
    return;
  }
  // Dividing by the length makes (a, b) a unit normal, so a*x + b*y + c is a distance and a radius
  // can be added to it directly.
  a = dz / len;
  b = dx / len;
  c = -(b * p0.z + a * p0.x);
  valid = true;
}

RectDomain::RectDomain(const glm::vec3& a, const glm::vec3& b, float radius) {
  glm::vec3 d(b.x - a.x, b.y - a.y, b.z - a.z);
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float ground = std::sqrt(d.x * d.x + d.z * d.z);
  if (!(len > kDegenerate)) d = glm::vec3(0.0f);
  else d /= len;
  const float ox = d.x * radius, oz = d.z * radius;
  // The corner order keeps the inside on every line's positive side: (0, 0) to (2, 0) with radius
  // 0.4 gives (0, -0.4), (2, -0.4), (2, 0.4), (0, 0.4).
  const glm::vec3 ap(a.x + oz, 0.0f, a.z - ox), bp(b.x + oz, 0.0f, b.z - ox);
  const glm::vec3 bm(b.x - oz, 0.0f, b.z + ox), am(a.x - oz, 0.0f, a.z + ox);
  l0.Set(ap, bp);
  l1.Set(bp, bm);
  l2.Set(bm, am);
  l3.Set(am, ap);
  empty_ = !(ground > kDegenerate) || !(radius > 0.0f) || !Finite(a) || !Finite(b) || !std::isfinite(radius) ||
           !(l0.valid && l1.valid && l2.valid && l3.valid);
}

bool RectDomain::Contains(float x, float y) const {
  if (empty_) return false;
  return l0.Positive(x, y) && l1.Positive(x, y) && l2.Positive(x, y) && l3.Positive(x, y);
}

// Each line is shifted separately, so the grown rectangle has square corners, not rounded ones.
bool RectDomain::Intersect(float x, float y, float radius) const {
  if (empty_) return false;
  return l0.Positive(x, y, radius) && l1.Positive(x, y, radius) && l2.Positive(x, y, radius) &&
         l3.Positive(x, y, radius);
}

}  // namespace Tavik
