// Stand-in for the windowed entry point until the presentation layer provides one: it is a weak
// symbol, so a strong Tavik::RunWindowed linked in elsewhere replaces it.
#include <iostream>

#include "app/app.h"

namespace Tavik {
__attribute__((weak)) int RunWindowed(const AppOptions& options) {
  std::cout << "game: the window is not built yet: running headless\n";
  return RunHeadless(options, std::cout, std::cerr);
}
}  // namespace Tavik
