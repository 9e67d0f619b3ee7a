#pragma once
// The game executable's entry points.
//
//   game                                   the window: boots GameManager -> Gameplay -> the level
//   game --headless --frames 120           run the frame loop without a window and report
//   game --validate-content                load every content file, print every error
//   game --help                            every option
//
// main() parses the options (ParseArgs), registers the content types of every area
// (RegisterAllComponents: each area adds its Register...Components function to the list in
// app.cpp), then runs RunHeadless, ValidateContent or, in builds with GAME_WINDOWED, RunWindowed.
// Without a display, a plain `game` runs headless and says so.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace engine {
class Registry;
}

namespace Tavik {

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool validateContent = false;
  long long frames = -1;    // --frames N (default: 120 when neither frames nor seconds given)
  double seconds = -1.0;    // --seconds S (of real time, at the fixed step)
  double step = 1.0 / 60.0; // --step DT real seconds per frame
  std::uint64_t seed = 1;   // --seed N
  std::string script;       // --script FILE (scripted input JSON)
  std::string dataDir;      // --data-dir DIR (persistent data and settings)
  std::string contentDir;   // --content DIR (default: the build's content folder)
  std::string scene = "GameManager";  // --scene NAME (the real boot; "Demo" is the engine's feature scene)
};

// Parses argv. Returns false with a message for a bad argument.
bool ParseArgs(int argc, const char* const* argv, AppOptions& outOptions, std::string& outError);
std::string UsageText();

// Registers every area's component and data-asset types in the registry.
void RegisterAllComponents(engine::Registry& registry);

// Runs the frame loop headless and prints what happened to `out`. Returns the exit code.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);
// Loads every content file and prints every problem. Returns 0 when there is no error.
int ValidateContent(const AppOptions& options, std::ostream& out, std::ostream& err);
// The windowed game (provided by the presentation layer in GAME_WINDOWED builds).
int RunWindowed(const AppOptions& options);

}  // namespace Tavik
