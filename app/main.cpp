// The game executable: parses the options and runs the headless loop, the content check or
// (in windowed builds, with a display) the window.
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/app.h"

int main(int argc, char** argv) {
  Tavik::AppOptions options;
  std::string error;
  if (!Tavik::ParseArgs(argc, argv, options, error)) {
    std::cerr << "game: " << error << "\n" << Tavik::UsageText();
    return 2;
  }
  if (options.help) {
    std::cout << Tavik::UsageText();
    return 0;
  }
  if (options.validateContent) return Tavik::ValidateContent(options, std::cout, std::cerr);
#ifdef GAME_WINDOWED
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool offscreen = driver && std::string_view(driver) == "offscreen";
  if (!options.headless && ((display && *display) || (wayland && *wayland) || offscreen))
    return Tavik::RunWindowed(options);
#endif
  if (!options.headless) std::cout << "game: no window in this run (no display or headless build): running headless\n";
  return Tavik::RunHeadless(options, std::cout, std::cerr);
}
