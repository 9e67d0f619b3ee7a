#pragma once
// The exception barrier.
//
// Every engine callback (component lifecycle hooks, event handlers, frame hooks, system hooks,
// sequence steps, tween callbacks, delayed calls) runs inside Guarded: an exception escaping the
// callback is logged as an error with its what() text, prefixed by `where`, and the frame goes on.
//
//   engine::Guarded("tween on-complete", [&] { onComplete(); });
//
// Returns true when fn returned normally, false when it threw.
#include <exception>
#include <string_view>
#include <utility>

namespace engine {

namespace detail {
void LogCaughtException(std::string_view where, const char* what);
}

template <class F>
bool Guarded(std::string_view where, F&& fn) noexcept {
  try {
    std::forward<F>(fn)();
    return true;
  } catch (const std::exception& e) {
    detail::LogCaughtException(where, e.what());
  } catch (...) {
    detail::LogCaughtException(where, nullptr);
  }
  return false;
}

}  // namespace engine
