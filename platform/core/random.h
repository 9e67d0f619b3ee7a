#pragma once
// Seedable random generator with the draws the game uses.
//
// The world owns one shared generator (world.random(), or Random::Shared() for the current
// world's); tests seed it for deterministic runs. The sequence of draws for a seed is fixed on
// every platform (xoshiro256** with our own float/int conversions; no std distributions).
//
//   auto& rng = engine::Random::Shared();
//   float f = rng.Range(0.5f, 1.5f);   // inclusive of both ends
//   int i = rng.Range(0, 4);           // 0, 1, 2 or 3 (maximum excluded)
//   rng.Shuffle(list);                 // uniform Fisher-Yates
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
  explicit Random(std::uint64_t seed = 0x5EEDu);

  void Seed(std::uint64_t seed);

  // The current world's generator (a process-wide fallback when no world exists).
  static Random& Shared();

  // Raw 64 random bits.
  std::uint64_t NextU64();
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [min, max], both ends included (min > max is allowed and mirrored).
  float Range(float min, float max);
  // Uniform integer in [min, maxExclusive); returns min when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Uniform point inside (or on) the unit sphere / unit circle.
  glm::vec3 insideUnitSphere();
  glm::vec2 insideUnitCircle();
  // Uniform point on the unit sphere (length 1).
  glm::vec3 onUnitSphere();

  // Uniform shuffle (every permutation equally likely).
  template <class T>
  void Shuffle(std::span<T> items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::size_t j = static_cast<std::size_t>(Below(static_cast<std::uint64_t>(i)));
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }
  template <class T>
  void Shuffle(std::vector<T>& items) {
    Shuffle(std::span<T>(items.data(), items.size()));
  }

  // Saves and restores the generator state (for replays).
  struct State {
    std::uint64_t s[4];
  };
  State state() const;
  void SetState(const State& state);

private:
  // Unbiased integer in [0, bound), bound > 0.
  std::uint64_t Below(std::uint64_t bound);
  std::uint64_t s_[4];
};

}  // namespace engine
