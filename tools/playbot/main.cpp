// playbot: plays one level of the real game headless and says whether it was won.
//
//   playbot --level 3 [--max-seconds 120] [--data-dir DIR] [--seed N] [--content DIR] [--json]
//   playbot --level-id Level_003
//
// Exit code: 0 on a win, 1 on a loss or timeout, 2 for bad arguments or a run that could not start.
#include <charconv>
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/playbot/playbot.h"

namespace {

// Turns the command line into one options record, hands it to RunPlaythrough and maps the result
// to an exit code. Arguments are read left to right, and a bad one ends the program before
// RunPlaythrough is called, so no save file is touched. When an option is repeated, the last value
// stands. Complaints go to stderr, which leaves stdout to the result or the help text.
const char* kUsage =
    "usage: playbot [options]\n"
    "  --level N          start the profile at level N (default 1)\n"
    "  --level-id NAME    play the level list entry NAME (e.g. Level_004)\n"
    "  --max-seconds S    simulated seconds allowed for the level, up to 86400 (default 120)\n"
    "  --data-dir DIR     data folder (default: a fresh temporary one, removed afterwards)\n"
    "  --content DIR      content folder (default: the build's content folder)\n"
    "  --seed N           seed of the game's random generator (default 1)\n"
    "  --json             print the result as one JSON object\n"
    "  --trace            every 30 frames a line on stderr: leader, aim, stick, route\n"
    "  --help             this text\n";

// The whole text must be a number: "12s" is refused in both branches, and out keeps its old value
// on failure.
template <class T>
bool Parse(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // For empty text strtod stops at the start, which is also the end, so only the empty check
    // refuses it. The isfinite test turns away "inf", "nan" and overflow such as "1e999".
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = static_cast<T>(v);
    return true;
  } else {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Tavik::Playbot::BotOptions o;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Advances the loop's own i, so the value is not read again as an option. It takes whatever
    // comes next, so "--level -1" reaches the range check.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        std::cerr << "playbot: option " << a << " needs a value\n" << kUsage;
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--level") {
      if (!value(v)) return 2;
      if (!Parse(v, o.level) || o.level < 1) {
        std::cerr << "playbot: --level: expected a level number from 1, got '" << v << "'\n";
        return 2;
      }
    } else if (a == "--level-id") {
      if (!value(v)) return 2;
      // RunPlaythrough reads an empty name as "use the level number". A name given here wins over
      // --level in either order.
      if (v.empty()) {
        std::cerr << "playbot: --level-id: empty name\n";
        return 2;
      }
      o.levelId = v;
    } else if (a == "--max-seconds") {
      if (!value(v)) return 2;
      if (!Parse(v, o.maxSeconds) || !(o.maxSeconds > 0) || o.maxSeconds > 86400) {
        std::cerr << "playbot: --max-seconds: expected a number above 0 and at most 86400, got '" << v << "'\n";
        return 2;
      }
    } else if (a == "--data-dir") {
      if (!value(v)) return 2;
      // An empty path would select the temporary folder that is removed after the run.
      if (v.empty()) {
        std::cerr << "playbot: --data-dir: empty path\n";
        return 2;
      }
      o.dataDir = std::string(v);
    } else if (a == "--content") {
      if (!value(v)) return 2;
      // Empty is let through here and means the default content folder.
      o.contentDir = std::string(v);
    } else if (a == "--seed") {
      if (!value(v)) return 2;
      if (!Parse(v, o.seed)) {
        std::cerr << "playbot: --seed: expected a non-negative integer, got '" << v << "'\n";
        return 2;
      }
    } else {
      std::cerr << "playbot: unknown argument '" << a << "'\n" << kUsage;
      return 2;
    }
  }
  const Tavik::Playbot::BotResult r = Tavik::Playbot::RunPlaythrough(o);
  std::cout << (json ? Tavik::Playbot::ToJson(r) : Tavik::Playbot::ToText(r));
  if (r.outcome == "error") return 2;
  // A win whose reward screen never showed still returns 0.
  return r.won ? 0 : 1;
}
