#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr uint32_t kQueueBits = 14;
constexpr int kQueueMax = (1 << kQueueBits) - 1;
constexpr uint32_t kQueueShift = 64 - kQueueBits;  // 50

// Float bits as an unsigned integer that orders like the float (-0 and +0 next to each other,
// NaN sorted past +infinity).
uint32_t OrderedBits(float f) {
  if (std::isnan(f)) return 0xFFFFFFFFu;
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

uint64_t QueueField(int queue) { return uint64_t(std::clamp(queue, 0, kQueueMax)) << kQueueShift; }

}  // namespace

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  Bounds out;
  out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
  for (int r = 0; r < 3; ++r)
    out.extents[r] = std::abs(m[0][r]) * local.extents.x + std::abs(m[1][r]) * local.extents.y +
                     std::abs(m[2][r]) * local.extents.z;
  return out;
}

Frustum Frustum::FromClipMatrix(const glm::mat4& c) {
  // Rows of the matrix (glm is column-major: c[column][row]).
  glm::vec4 row[4];
  for (int r = 0; r < 4; ++r) row[r] = glm::vec4(c[0][r], c[1][r], c[2][r], c[3][r]);
  Frustum f;
  f.planes[0] = row[3] + row[0];  // left
  f.planes[1] = row[3] - row[0];  // right
  f.planes[2] = row[3] + row[1];  // bottom
  f.planes[3] = row[3] - row[1];  // top
  f.planes[4] = row[3] + row[2];  // near
  f.planes[5] = row[3] - row[2];  // far
  return f;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    // The box's corner furthest along the plane's normal.
    const float reach = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
    if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
  }
  return true;
}

namespace draw_key {

// Opaque: queue (14 bits) | view depth (the ordered float's top 24 bits) | program (12) | material (14).
uint64_t Opaque(int queue, float viewDepth, uint32_t programIndex, uint32_t materialIndex) {
  const uint64_t depth = uint64_t(OrderedBits(viewDepth) >> 8);
  const uint64_t program = programIndex & ((1u << kProgramBits) - 1);
  const uint64_t material = materialIndex & ((1u << kMaterialBits) - 1);
  return QueueField(queue) | depth << (kProgramBits + kMaterialBits) | program << kMaterialBits | material;
}

// Transparent: queue (14 bits) | sortingOrder (16, offset so negative orders come first) |
// far-to-near view depth (all 32 bits of the ordered float, inverted) | 2 spare bits.
uint64_t Transparent(int queue, int sortingOrder, float viewDepth) {
  const uint64_t order = uint64_t(std::clamp(sortingOrder, -32768, 32767) + 32768);
  const uint64_t farFirst = uint64_t(~OrderedBits(viewDepth));
  return QueueField(queue) | order << 34 | farFirst << 2;
}

int QueueOf(uint64_t key) { return int(key >> kQueueShift); }

}  // namespace draw_key
}  // namespace engine
