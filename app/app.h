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
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/scripted_input.h"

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
  std::optional<std::uint64_t> seed;  // --seed N (default: drawn from the clock)
  std::string script;       // --script FILE (scripted input JSON)
  std::string dataDir;      // --data-dir DIR (persistent data and settings)
  std::string contentDir;   // --content DIR (default: the build's content folder)
  std::string scene = "GameManager";  // --scene NAME (the real boot; "Demo" is the engine's feature scene)
  bool dev = false;         // --dev: the developer shortcuts of a development build, in any build
};

// Bounds of the numeric options; a value outside is refused with a message.
inline constexpr long long kMaxFrames = 100'000'000;  // about 19 days of frames at 60 per second
inline constexpr double kMaxSeconds = 1'000'000.0;
inline constexpr double kMinStep = 0.0001;
// Exit code of a headless run that ended with the profile or the settings not saved.
inline constexpr int kExitUnsaved = 4;

// Parses argv. Returns false with a message for a bad argument (an unknown option, a number
// that does not parse or lies outside its bounds, --seconds that come to more than kMaxFrames).
bool ParseArgs(int argc, const char* const* argv, AppOptions& outOptions, std::string& outError);
std::string UsageText();
// The frames a headless run steps: --frames, else --seconds at --step, else 120.
long long FrameCount(const AppOptions& options);

// What both modes take from the options before their world exists.
struct RunSetup {
  std::filesystem::path contentRoot;  // --content, else the build's content folder
  std::filesystem::path dataDir;      // the persistent data folder in use (--data-dir applied)
  std::uint64_t seed = 0;             // --seed, else drawn from the clock
  std::unique_ptr<engine::ScriptedInput> script;  // --script, else null
};

// Applies the options that hold for the window and the headless run alike: the data folder
// and its settings store (--data-dir), the content folder's icons (its sounds resolve through
// the content itself), the seed of the shared generator, the scripted input and --dev
// (Tavik::DevBuild on; without it the build's default stands). Prints
// "game: seed N" to `out`, so that a run can be repeated with --seed N. Returns false with a
// message for a data folder that cannot be made or a bad script.
bool PrepareRun(const AppOptions& options, RunSetup& outSetup, std::ostream& out, std::string& outError);
// A seed from the clock, different from run to run.
std::uint64_t ClockSeed();

// Registers every area's component and data-asset types in the registry.
void RegisterAllComponents(engine::Registry& registry);

// Runs the frame loop headless and prints what happened to `out`. Returns the exit code: 0,
// 2 bad options or data folder, 3 content that does not load, kExitUnsaved.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);
// Loads every content file and prints every problem. Returns 0 when there is no error.
int ValidateContent(const AppOptions& options, std::ostream& out, std::ostream& err);
// The windowed game (provided by the presentation layer in GAME_WINDOWED builds).
int RunWindowed(const AppOptions& options);

}  // namespace Tavik
