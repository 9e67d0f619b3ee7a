#pragma once
// TavikUtils: random picks, shuffles, null-or-empty tests and a few small helpers.
//
//   auto colour = TavikUtils::GetRandomElement(colours);            // {} when the list is empty
//   auto prize  = TavikUtils::GetRandomElement(maybeList);          // pointer: {} when missing
//   auto three  = TavikUtils::GetRandomElements(items, 3);          // distinct, random order
//   TavikUtils::Shuffle(order);                                     // Fisher-Yates in place
//   if (TavikUtils::IsNullOrEmpty(text)) ...
//
// Every draw uses the shared engine generator (engine::Random::Shared(), the current world's),
// so a seeded world gives the same picks every run.
// - GetRandomElements(list, count): min(max(count, 0), size) distinct elements of the list in
//   random order (every selection and order equally likely); the list is not changed.
// - GetRandomElement(list): one element drawn that way; the type's default value ({}: nullptr,
//   0, the all-zero colour, the first enumerator) for an empty or missing list.
// - Shuffle(list): n = size; while n > 1: k = random in [0, n), n -= 1, swap(list[k], list[n]).
//   A missing list is left alone.
// - IsNullOrEmpty: true for a missing (nullptr) or empty list or text.
// - RandomPercentage(p): a float drawn uniformly from [0, 99.99] is below p.
// - ToRadians(v): v * 0.017453292 (float), v * pi / 180 (double).
// - AddOrEditKeyFrame(curve, key): replaces the key at the same time (returns 1) or adds it
//   (returns 0).
// - SetLayerRecursively(object, layer): the object, then each child in turn, inactive included.
// - AddSaturated(value, delta): value + delta, held at the ends of int instead of overflowing
//   (stored values come from a save file and may sit at those ends).
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/tween/animation_curve.h"

struct TavikUtils {
  static int AddSaturated(int value, long long delta) {
    constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    delta = std::clamp(delta, 2 * kMin, 2 * kMax);
    return static_cast<int>(std::clamp(static_cast<long long>(value) + delta, kMin, kMax));
  }

  template <class T>
  static std::vector<T> GetRandomElements(const std::vector<T>& sequence, int count) {
    const std::size_t n = sequence.size();
    const std::size_t take = count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), n);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    engine::Random& rng = engine::Random::Shared();
    // Partial Fisher-Yates from the front: the first `take` slots are a uniform random pick.
    for (std::size_t i = 0; i < take; ++i) {
      const std::size_t j = i + static_cast<std::size_t>(rng.Range(0, static_cast<int>(n - i)));
      std::swap(order[i], order[j]);
    }
    std::vector<T> out;
    out.reserve(take);
    for (std::size_t i = 0; i < take; ++i) out.push_back(sequence[order[i]]);
    return out;
  }
  template <class T>
  static std::vector<T> GetRandomElements(const std::vector<T>* sequence, int count) {
    return sequence ? GetRandomElements(*sequence, count) : std::vector<T>{};
  }

  template <class T>
  static T GetRandomElement(const std::vector<T>& sequence) {
    std::vector<T> one = GetRandomElements(sequence, 1);
    return one.empty() ? T{} : std::move(one.front());
  }
  template <class T>
  static T GetRandomElement(const std::vector<T>* sequence) {
    return sequence ? GetRandomElement(*sequence) : T{};
  }

  template <class T>
  static void Shuffle(std::vector<T>& list) {
    engine::Random& rng = engine::Random::Shared();
    std::size_t n = list.size();
    while (n > 1) {
      const std::size_t k = static_cast<std::size_t>(rng.Range(0, static_cast<int>(n)));
      --n;
      using std::swap;
      swap(list[k], list[n]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (list) Shuffle(*list);
  }

  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* sequence) { return sequence == nullptr || sequence->empty(); }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& sequence) { return sequence.empty(); }
  static bool IsNullOrEmpty(const std::string* text) { return text == nullptr || text->empty(); }
  static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
  static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }

  static void SetLayerRecursively(engine::GameObject& object, int layer);
  static int AddOrEditKeyFrame(engine::AnimationCurve& curve, const engine::Keyframe& key);
  static bool RandomPercentage(float percent);
  static float ToRadians(float value) { return value * 0.017453292f; }
  static double ToRadians(double value) { return value * 3.14159265358979323846 / 180.0; }
};
