// A frame of the squad group steering its units through fresh grass, in the real game booted
// headless (boot scene, gameplay screen, a generated level), with the grass field's own part of
// that frame (the cuts, the region rebuild request, the redraw) measured apart.
// Arguments: units, level length (root blocks of 6.4 m).
//
//   BM_SquadFrame/U/L      world frames while the stick is held up the lane: main-thread time of
//                          the frame (mean, and p50 / p99 counters); the wait for the region
//                          rebuild's worker threads is a counter (the frame's rebuild lands before
//                          the next frame, as on a phone at 60 Hz)
//   BM_SquadGrassPart/U/L  the same squad moved by a frame's step each iteration, then exactly what
//                          the group asks of the grass per frame (BabyGroup::Crave: one cut per
//                          unit, one region rebuild request) and the redraw (Field::DoFrame), each
//                          part timed on its own (p50 / p99 counters)
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_storage.h"
#include "app/app.h"
#include "framework/assets/asset_manager.h"
#include "framework/core/game_manager.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/grass_field.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_surface.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Renames the unit's object paths ("Baby0/..." -> "BabyN/...") everywhere in its tree.
void Rename(nlohmann::json& j, const std::string& to) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "Baby0" || s.rfind("Baby0/", 0) == 0) j = to + s.substr(5);
  } else if (j.is_array() || j.is_object()) {
    for (auto& v : j) Rename(v, to);
  }
}

// The level: a long lane (`length` root blocks of grass), `units` units on a start cut, each a
// copy of the test level's first unit: rows of 3, 0.6 apart, up to 12 units; rows of 5, 0.5
// apart, beyond (so 30 units still stand on the start cut).
std::string MakeLevel(const fs::path& content, int units, int length) {
  nlohmann::json play = nlohmann::json::parse(ReadFile(content / "Levels" / "Test" / "TestPlay.json"), nullptr, false);
  if (play.is_discarded()) return {};
  nlohmann::json unit;
  for (const auto& child : play["root"]["children"])
    if (child.value("name", "") == "Baby0") unit = child;
  if (unit.is_null()) return {};
  nlohmann::json level = play;
  level["root"]["name"] = "Bench12";
  level["root"]["components"][0]["length"] = length;
  nlohmann::json children = nlohmann::json::array();
  children.push_back({{"name", "StartCarve"},
                      {"transform", {{"position", {0, 0, 0.2}}, {"scale", {4.4, 1, 4.4}}}},
                      {"components", {{{"type", "Carve"}}}}});
  for (int i = 0; i < units; ++i) {
    nlohmann::json u = unit;
    const std::string name = "Baby" + std::to_string(i);
    Rename(u, name);
    u["name"] = name;
    if (units <= 12)
      u["transform"]["position"] = {-0.6f + 0.6f * float(i % 3), 0.0f, 1.0f - 0.6f * float(i / 3)};
    else
      u["transform"]["position"] = {-1.0f + 0.5f * float(i % 5), 0.0f, 1.0f - 0.5f * float(i / 5)};
    children.push_back(u);
  }
  level["root"]["children"] = children;
  return level.dump(1);
}

// The real game booted headless into the generated level, the stick held up the lane.
struct Game {
  std::unique_ptr<test_support::ScratchStorage> scratch;
  fs::path root;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
  engine::InputState input;
  engine::ScriptedInput script;
  engine::Subscription inputHook;
  bool ok = false;

  Game(int units, int length) {
    engine::sdk::Workers::SetInline(true);
    scratch = std::make_unique<test_support::ScratchStorage>("squad-bench");
    if (!scratch->ok()) return;
    root = scratch->root();
    engine::ResetProcessState();
    // SQUAD_BENCH_CONTENT: another content folder (e.g. a copy with other navigation settings).
    const char* from = std::getenv("SQUAD_BENCH_CONTENT");
    fs::copy(from && *from ? fs::path(from) : fs::path(GAME_CONTENT_DIR), root / "content", fs::copy_options::recursive);
    const std::string level = MakeLevel(root / "content", units, length);
    if (level.empty()) return;
    std::ofstream(root / "content" / "Levels" / "Bench12.json", std::ios::binary) << level;
    std::ofstream(root / "content" / "Levels" / "LevelsList.csv", std::ios::binary) << "Level,Note\nBench12,\n";
    // The screen's surface erodes 0.2 (below a unit's 0.5 cut reach) unless it says otherwise.
    const fs::path scene = root / "content" / "scenes" / "Gameplay.scene.json";
    std::string text = ReadFile(scene);
    const std::string key = "\"type\": \"NavMeshSurface\",";
    if (const size_t at = text.find(key); at != std::string::npos && text.find("\"agentRadius\"", at) == std::string::npos) {
      text.insert(at + key.size(), " \"agentRadius\": 0.2,");
      std::ofstream(scene, std::ios::binary) << text;
    }
    Tavik::RegisterAllComponents(registry);
    content = std::make_unique<engine::Content>(root / "content", registry);
    world = std::make_unique<engine::World>();
    content->InstallSceneLoader(*world);
    input.SetSource(&script);
    inputHook = world->AddFrameHook(engine::FramePhase::Input, [this] {
      input.BeginFrame({world->time().frameCount() - 1, world->time().realtimeSinceStartupAsDouble()});
    });
    engine::LogCapture quiet(false);
    if (world->LoadSceneAdditive("GameManager") == nullptr) return;
    for (int i = 0; i < 600 && !(Group() && Group()->Initialized()); ++i) world->Step();
    if (!Group() || Group()->Babies().size() != size_t(units)) return;
    const int64_t f = world->time().frameCount();
    script.AtFrame(f, engine::InputEvent::Down({360, 900}));
    script.AtFrame(f + 1, engine::InputEvent::Up({360, 900}));
    script.AtFrame(f + 10, engine::InputEvent::Down({360, 900}));
    script.AtFrame(f + 12, engine::InputEvent::Move({360, 750}));
    for (int i = 0; i < 40; ++i) Frame();
    ok = Group()->IsRunning();
    // From here the benchmark waits for the rebuilds itself, outside the frame it times.
    engine::sdk::Workers::SetInline(false);
  }
  ~Game() {
    engine::sdk::Workers::SetInline(true);
    inputHook.Reset();
    world.reset();
    content.reset();
    engine::ResetProcessState();
    scratch.reset();
  }
  static Tavik::BabyGroup* Group() { return Tavik::BabyGroup::Instance(); }
  // One frame and the wait for its rebuild; returns the wait in seconds.
  double Frame() {
    world->Step();
    const auto t0 = Clock::now();
    Tavik::GrassField::WaitForNavRebuilds();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
};

// Milliseconds of CPU time the calling thread has used (the machine is shared: wall time
// includes the waits of a thread that is ready but not running).
double ThreadCpuMs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double Pct(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_SquadFrame(benchmark::State& state) {
  const int units = int(state.range(0));
  Game game(units, int(state.range(1)));
  if (!game.ok) {
    state.SkipWithError("the squad did not start running");
    return;
  }
  Tavik::Baby* leader = Game::Group()->LeaderBaby();
  const float z0 = leader->transform().position().z;
  engine::NavSurface* nav = Tavik::GrassField::Nav().surface ? Tavik::GrassField::Nav().surface->navSurface() : nullptr;
  const engine::NavRebuildStats navBefore = nav ? nav->stats() : engine::NavRebuildStats{};
  double waits = 0.0;
  int frames = 0;
  std::vector<double> frameMs, frameCpuMs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    game.world->Step();
    frameCpuMs.push_back(ThreadCpuMs() - c0);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    frameMs.push_back(1000.0 * s);
    const auto w0 = Clock::now();
    Tavik::GrassField::WaitForNavRebuilds();
    waits += std::chrono::duration<double>(Clock::now() - w0).count();
    ++frames;
  }
  const float walked = leader->transform().position().z - z0;
  state.counters["frame_ms_p50"] = Pct(frameMs, 0.5);
  state.counters["frame_ms_p99"] = Pct(frameMs, 0.99);
  state.counters["frame_cpu_ms_p50"] = Pct(frameCpuMs, 0.5);
  state.counters["frame_cpu_ms_p99"] = Pct(frameCpuMs, 0.99);
  state.counters["rebuild_wait_ms"] = frames ? 1000.0 * waits / frames : 0.0;
  if (nav && frames) {
    const engine::NavRebuildStats st = nav->stats();
    state.counters["tiles_built_per_frame"] = double(st.tilesBuilt - navBefore.tilesBuilt) / frames;
    state.counters["tiles_skipped_per_frame"] = double(st.tilesSkipped - navBefore.tilesSkipped) / frames;
    state.counters["tiles_built_on_apply_per_frame"] = double(st.tilesBuiltOnApply - navBefore.tilesBuiltOnApply) / frames;
  }
  state.counters["leader_m_per_s"] = frames ? walked / (frames / 60.0) : 0.0;
  state.counters["units_running"] = double(Game::Group()->ActionBabyCount());
  state.counters["world_objects"] = double(game.world->objectCount());
  state.counters["world_components"] = double(game.world->componentCount());
}
// 1200 frames (20 s at 60 Hz) keep the leader inside the 64 m of grass of a length-10 level.
BENCHMARK(BM_SquadFrame)->Args({12, 10})->Args({30, 10})->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_SquadGrassPart(benchmark::State& state) {
  const int units = int(state.range(0));
  Game game(units, int(state.range(1)));
  if (!game.ok) {
    state.SkipWithError("the squad did not start running");
    return;
  }
  // Release the stick: the units stand; this loop moves them itself, a frame's walk at a time.
  const int64_t f = game.world->time().frameCount();
  game.script.AtFrame(f, engine::InputEvent::Up({360, 750}));
  for (int i = 0; i < 5; ++i) game.Frame();
  Tavik::BabyGroup* group = Game::Group();
  Tavik::Field* field = Tavik::Gameplay::Instance()->Level()->Field();
  const float step = 2.6f / 60.0f;
  std::vector<double> cutMs, requestMs, redrawMs, requestCpuMs, redrawCpuMs;
  double waits = 0.0;
  int frames = 0;
  for (auto _ : state) {
    for (Tavik::Baby* b : group->Babies()) {
      glm::vec3 p = b->transform().position();
      p.z += step;
      b->transform().SetPosition(p);
      b->transform().SetForward({0.0f, 0.0f, 1.0f});
    }
    // What BabyGroup::Crave does, with the cuts and the rebuild request timed apart.
    const auto t0 = Clock::now();
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    bool cut = false;
    for (Tavik::Baby* b : group->Babies()) {
      const glm::vec3 p = b->transform().position();
      const glm::vec3 fw = b->transform().forward();
      cut = field->Carve(glm::vec3(p.x + 0.1f * fw.x, 0.0f, p.z + 0.1f * fw.z), nullptr) || cut;
      mn = glm::min(mn, glm::vec2(p.x, p.z));
      mx = glm::max(mx, glm::vec2(p.x, p.z));
    }
    const auto t1 = Clock::now();
    const double c1 = ThreadCpuMs();
    if (cut) Tavik::Field::UpdateNavRegion(mn, mx);
    const auto t2 = Clock::now();
    const double c2 = ThreadCpuMs();
    field->DoFrame();
    const auto t3 = Clock::now();
    const double c3 = ThreadCpuMs();
    if (cut) requestCpuMs.push_back(c2 - c1);
    redrawCpuMs.push_back(c3 - c2);
    state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
    cutMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (cut) requestMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    redrawMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    const auto w0 = Clock::now();
    Tavik::GrassField::WaitForNavRebuilds();
    if (engine::NavMeshSurface* s = Tavik::GrassField::Nav().surface.get(); s && s->navSurface()) s->navSurface()->ApplyAsyncResults();
    waits += std::chrono::duration<double>(Clock::now() - w0).count();
    ++frames;
  }
  state.counters["cut_ms_p50"] = Pct(cutMs, 0.5);
  state.counters["request_ms_p50"] = Pct(requestMs, 0.5);
  state.counters["request_ms_p99"] = Pct(requestMs, 0.99);
  state.counters["request_cpu_ms_p50"] = Pct(requestCpuMs, 0.5);
  state.counters["request_cpu_ms_p99"] = Pct(requestCpuMs, 0.99);
  state.counters["redraw_ms_p50"] = Pct(redrawMs, 0.5);
  state.counters["redraw_ms_p99"] = Pct(redrawMs, 0.99);
  state.counters["redraw_cpu_ms_p50"] = Pct(redrawCpuMs, 0.5);
  state.counters["redraw_cpu_ms_p99"] = Pct(redrawCpuMs, 0.99);
  state.counters["rebuild_wait_ms"] = frames ? 1000.0 * waits / frames : 0.0;
}
BENCHMARK(BM_SquadGrassPart)->Args({12, 10})->Args({30, 10})->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
