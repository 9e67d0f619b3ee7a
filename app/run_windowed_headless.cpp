// The windowed entry point of a build without the window (GAME_WINDOWED off): it runs headless.
// It is a weak symbol, so the window's own Tavik::RunWindowed, linked into windowed builds,
// replaces it.
#include <iostream>

#include "app/app.h"

namespace Tavik {
__attribute__((weak)) int RunWindowed(const AppOptions& options) {
  std::cout << "game: this build has no window: running headless\n";
  return RunHeadless(options, std::cout, std::cerr);
}
}  // namespace Tavik
