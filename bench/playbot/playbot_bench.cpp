// A whole level played by the bot, headless: boot, tap, steer, board (or the time limit).
// Counters: simulated frames per second of wall time over the attempt, and main-thread
// milliseconds per frame at the median and the 99th percentile. The boot is not timed.
// Environment: PLAYBOT_BENCH_CONTENT names another content folder (default: the build's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/playbot/playbot.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavik::Playbot;

void BM_PlayLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::vector<double> frameMs;
  long long frames = 0;
  double seconds = 0.0, botSeconds = 0.0;
  int wins = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string tmpl = (fs::temp_directory_path() / "playbot-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const fs::path dir = tmpl;
    std::string why;
    if (!WriteStartLevel(dir, level, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    {
      SessionOptions o;
      o.dataDir = dir;
      // PLAYBOT_BENCH_CONTENT: another content folder (e.g. a copy with a level under study).
      if (const char* content = std::getenv("PLAYBOT_BENCH_CONTENT"); content && *content) o.contentDir = content;
      GameSession game(o);
      if (!game.ok()) {
        state.SkipWithError(game.error().c_str());
        return;
      }
      PlayBot bot(game);
      state.ResumeTiming();
      const BotResult r = bot.PlayLevel(120.0);
      state.PauseTiming();
      frameMs.insert(frameMs.end(), r.frameMs.begin(), r.frameMs.end());
      frames += static_cast<long long>(r.frameMs.size());
      for (double ms : r.frameMs) seconds += ms / 1000.0;
      botSeconds += r.botMs / 1000.0;
      wins += r.won ? 1 : 0;
      ++runs;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.ResumeTiming();
  }
  state.counters["sim_fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
  state.counters["frame_ms_p50"] = Quantile(frameMs, 0.5);
  state.counters["frame_ms_p99"] = Quantile(frameMs, 0.99);
  state.counters["bot_ms_per_frame"] = frames ? botSeconds * 1000.0 / static_cast<double>(frames) : 0.0;
  state.counters["frames_per_run"] = runs ? static_cast<double>(frames) / runs : 0.0;
  state.counters["won"] = runs ? static_cast<double>(wins) / runs : 0.0;
}

}  // namespace

// Every level of the packaged list (Level_001 to Level_010).
BENCHMARK(BM_PlayLevel)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(3);
