// A long session in one process: the bot plays the listed levels in a loop (win, reward screen,
// continue, the next listed level) for a given wall time, and the resident set size is read
// after every level, to show whether memory grows with the length of the session.
//
// Environment:
//   SOAK_SECONDS   wall seconds to play (default 60; the recorded run uses 3600)
//   SOAK_LEVELS    stop after this many levels instead (0: no limit)
//   SOAK_CSV       a file for one line per level:
//                  level,list entry,frames,rss_kb,heap_kb,objects,components,seconds
//   SOAK_EXIT      1: end the process right after the last level, the game still up, so a heap
//                  profiler's end-of-run report lists everything the session holds (run it for
//                  two lengths and compare the reports to see what grows)
// Counters: levels played, RSS after the 10th level and at the end (MB), the largest RSS after
// the 10th level, and the growth from the 10th level to the end in per cent (the aim is under 1).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/assets/level_list.h"
#include "framework/profile/profile.h"
#include "tools/playbot/playbot.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavik::Playbot;

double ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

double HeapInUseKb() { return static_cast<double>(::mallinfo2().uordblks) / 1024.0; }

int ListedLevels() {
  std::ifstream in(fs::path(GAME_CONTENT_DIR) / "Levels" / "LevelsList.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return static_cast<int>(Tavik::ReadLevelColumn(Tavik::ParseCsv(text.str())).size());
}

void BM_Soak(benchmark::State& state) {
  double seconds = 60.0;
  if (const char* s = std::getenv("SOAK_SECONDS"); s && *s) seconds = std::strtod(s, nullptr);
  long levelLimit = 0;
  if (const char* s = std::getenv("SOAK_LEVELS"); s && *s) levelLimit = std::strtol(s, nullptr, 10);
  const char* exitEarly = std::getenv("SOAK_EXIT");
  std::ofstream csv;
  if (const char* path = std::getenv("SOAK_CSV"); path && *path) {
    csv.open(path, std::ios::trunc);
    csv << "level,entry,frames,rss_kb,heap_kb,objects,components,seconds\n";
  }
  const int listed = ListedLevels();
  if (listed <= 0) {
    state.SkipWithError("no listed levels");
    return;
  }
  for (auto _ : state) {
    std::string tmpl = (fs::temp_directory_path() / "soak-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const fs::path dir = tmpl;
    std::string why;
    if (!WriteStartLevel(dir, 1, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    std::vector<double> rss;
    {
      SessionOptions o;
      o.dataDir = dir;
      GameSession game(o);
      if (!game.ok()) {
        state.SkipWithError(game.error().c_str());
        return;
      }
      PlayBot bot(game);
      const auto start = std::chrono::steady_clock::now();
      auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
      int played = 0;
      while (elapsed() < seconds && (levelLimit <= 0 || played < levelLimit)) {
        const BotResult r = bot.PlayLevel(120.0);
        if (!r.won) {
          state.SkipWithError(("level " + std::to_string(played + 1) + " not won: " + r.outcome + " " + r.error).c_str());
          return;
        }
        if (!bot.WaitForReward(30.0)) {
          state.SkipWithError(bot.lastError().c_str());
          return;
        }
        ++played;
        // The next listed level, round and round the list.
        if (Tavik::Profile* p = Tavik::Profile::CachedInstance()) p->SetLevel(played % listed + 1);
        if (!bot.ContinueFromReward(30.0)) {
          state.SkipWithError(bot.lastError().c_str());
          return;
        }
        rss.push_back(ResidentKb());
        if (csv) {
          csv << played << ',' << r.levelName << ',' << r.levelFrames << ',' << rss.back() << ',' << HeapInUseKb() << ','
              << game.world().objectCount() << ',' << game.world().componentCount() << ',' << elapsed() << '\n';
          csv.flush();
        }
      }
      if (exitEarly && *exitEarly == '1') std::exit(0);  // statics go, the session stays
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    const std::size_t base = rss.size() >= 10 ? 9 : (rss.empty() ? 0 : rss.size() - 1);
    double peak = 0.0;
    for (std::size_t i = base; i < rss.size(); ++i) peak = std::max(peak, rss[i]);
    state.counters["levels"] = static_cast<double>(rss.size());
    state.counters["rss_level10_mb"] = rss.empty() ? 0.0 : rss[base] / 1024.0;
    state.counters["rss_end_mb"] = rss.empty() ? 0.0 : rss.back() / 1024.0;
    state.counters["rss_peak_after10_mb"] = peak / 1024.0;
    state.counters["growth_after10_pct"] = rss.empty() ? 0.0 : (rss.back() - rss[base]) / rss[base] * 100.0;
  }
}

}  // namespace

BENCHMARK(BM_Soak)->Unit(benchmark::kSecond)->Iterations(1);
