/*
 * Produces a repeatable stream of random numbers from four 64-bit state words. Seed fills the
 * words through SplitMix, NextU64 advances them, and the other draws are built on NextU64, so each
 * draw moves the shared sequence along. Adding, removing or reordering draws therefore changes the
 * later results for a given seed.
 */
#include "platform/core/random.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/process_reset.h"
#include "platform/core/world.h"

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1 to 63, because k = 0 would shift by the full 64 bits, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // SplitMix advances x on each call, so the words differ even for seed 0 and cannot all be zero,
  // a state xoshiro never leaves.
  for (auto& word : s_) word = SplitMix(x);
}

namespace {
// The generator used while no world is current.
Random& Fallback() {
  static Random fallback;
  return fallback;
}
const ProcessReset resetFallback{[] { Fallback() = Random{}; }};
}  // namespace

Random& Random::Shared() {
  if (World* w = World::Current()) return w->random();
  return Fallback();
}

std::uint64_t Random::NextU64() {
  // xoshiro256**
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1: both 0 and 1 are reachable, every value exact in a float.
  return static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
  const float u = value();
  const float r = min + (max - min) * u;
  const float lo = std::min(min, max);
  const float hi = std::max(min, max);
  // Rounding can push r just past an end, so it is clamped. With min 2, max 1 and u 0.25, r is
  // 1.75.
  return std::clamp(r, lo, hi);
}

int Random::Range(int min, int maxExclusive) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  // Widened first, since the span of the full int range does not fit an int. Range(3, 7) has span
  // 4 and yields 3 to 6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(Below(span)));
}

std::uint64_t Random::Below(std::uint64_t bound) {
  // Lemire's nearly divisionless method: unbiased.
  unsigned __int128 m = static_cast<unsigned __int128>(NextU64()) * bound;
  std::uint64_t low = static_cast<std::uint64_t>(m);
  if (low < bound) {
    // This is 2^64 mod bound, the number of low values to reject. For bound 6 it is 4, so low
    // values 0 to 3 are redrawn.
    const std::uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(NextU64()) * bound;
      low = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<std::uint64_t>(m >> 64);
}

glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    glm::vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    glm::vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

glm::vec3 Random::onUnitSphere() {
  for (;;) {
    glm::vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    const float l2 = glm::dot(v, v);
    // Points near the centre are rejected too, because dividing by a tiny length would give a poor
    // direction.
    if (l2 > 1e-6f && l2 <= 1.0f) return v / std::sqrt(l2);
  }
}

Random::State Random::state() const {
  State st;
  std::copy(std::begin(s_), std::end(s_), std::begin(st.s));
  return st;
}

void Random::SetState(const State& st) { std::copy(std::begin(st.s), std::end(st.s), std::begin(s_)); }

}  // namespace engine
