#pragma once
// How deeply a JSON text nests its arrays and objects, read without building anything.
//
// Usage:
//   if (engine::JsonNestingDepth(text, engine::kMaxJsonDepth + 1) > engine::kMaxJsonDepth) reject;
//   if (engine::JsonValueNestingDepth(parsedValue, limit + 1) > limit) reject;
//
// Loaded data is walked by recursive code (the JSON library's dump, copy and compare, the object
// builder, hierarchy walks over the objects built from it), so every loader refuses a text
// nested deeper than kMaxJsonDepth before it builds anything: a file nested 30,000 deep is a
// clear error, never a stack overflow. Both forms are iterative and stop counting at `stopAt`
// (the depth is then reported as `stopAt`), so they cost at most one pass and no deep stack.
// The text form ignores brackets inside strings; it does not check the syntax (the parser does).
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any content we author (a level is about 12 deep) and far shallower than what the
// recursive walks over loaded data can afford on a thread's stack.
inline constexpr int kMaxJsonDepth = 256;

inline int JsonNestingDepth(std::string_view text, int stopAt) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest >= stopAt) return stopAt;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

namespace detail {
template <class BasicJson>
int JsonValueDepth(const BasicJson& value, int stopAt) {
  int deepest = 0;
  std::vector<std::pair<const BasicJson*, int>> stack{{&value, value.is_structured() ? 1 : 0}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    if (depth > deepest) deepest = depth;
    if (deepest >= stopAt) return stopAt;
    if (!v->is_structured()) continue;
    for (const auto& child : *v)
      if (child.is_structured()) stack.emplace_back(&child, depth + 1);
  }
  return deepest;
}
}  // namespace detail

inline int JsonValueNestingDepth(const nlohmann::json& value, int stopAt) { return detail::JsonValueDepth(value, stopAt); }
inline int JsonValueNestingDepth(const nlohmann::ordered_json& value, int stopAt) {
  return detail::JsonValueDepth(value, stopAt);
}

}  // namespace engine
