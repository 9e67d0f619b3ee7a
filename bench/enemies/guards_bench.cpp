// Twenty guards searching, in the real game booted headless (boot scene, gameplay screen) into a
// generated level of length 10: ten pairs of stay men face each other across the lane, each pair
// looking at a squad unit that stands on a small cut of its own in the tall grass between them,
// so every guard's sight test meets a unit and asks the navigation for a path it never finds
// (the grass hides the unit); the guards keep searching.
//
//   BM_GuardsSearch/20  what the 20 guards do in a searching frame: each turns a little (its
//                       sweep), runs the target and corpse checks (SearchStep: the sight test over
//                       the squad, the glass-wall ray, the path query) and rebuilds its live sector
//                       (UpdateMesh: the wall casts); main-thread time per frame
//   BM_GuardsFrame/20   whole world frames of the same level (input, the squad standing, the
//                       guards' own updates and sweeps, crowd, physics, grass), for context
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/app.h"
#include "platform/core/process_reset.h"
#include "enemies/guards/red_man.h"
#include "enemies/vision/arc_view.h"
#include "framework/core/navmesh_util.h"
#include "level/control/gameplay.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/sdk/sdk_runtime.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"
#include "tests/support/scratch_storage.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

nlohmann::json Circle(const std::string& name, float x, float z, float r) {
  return {{"name", name}, {"transform", {{"position", {x, 0, z}}, {"scale", {r, 1, r}}}},
          {"components", {{{"type", "CircleCarve"}}}}};
}

// The test level's field, finish and first unit; 10 pairs of guards and 10 units.
std::string MakeLevel(const fs::path& content, int pairs) {
  nlohmann::json level = nlohmann::json::parse(ReadFile(content / "Levels" / "Test" / "TestPlay.json"), nullptr, false);
  if (level.is_discarded()) return {};
  level["root"]["name"] = "BenchGuards";
  level["root"]["components"][0]["length"] = 10;
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : level["root"]["children"])
    if (child.value("name", "") == "StartCarve") children.push_back(child);
  for (int k = 0; k < pairs; ++k) {
    const float z = 4.0f + 5.5f * static_cast<float>(k);
    const std::string unit = "Baby" + std::to_string(k);
    children.push_back(Circle(unit + "Cut", 0.0f, z, 0.4f));
    children.push_back({{"name", unit}, {"template", "Characters/Baby"}, {"transform", {{"position", {0, 0, z}}}}});
    for (int side = 0; side < 2; ++side) {
      const float x = side == 0 ? -1.4f : 1.4f;
      const std::string name = "Guard" + std::to_string(2 * k + side);
      children.push_back(Circle(name + "Clearing", x, z, 0.6f));
      children.push_back({{"name", name},
                          {"template", "Enemies/RedMan"},
                          {"transform", {{"position", {x, 0, z}}, {"rotation", {0, side == 0 ? 90 : 270, 0}}}},
                          {"components", {{"RedMan", {{"stayMan", true}}}}},
                          {"overrides", {{"View", {{"components", {{"ArcView", {{"radius", 3.0}, {"angle", 60}}}}}}}}}});
    }
  }
  level["root"]["children"] = children;
  return level.dump(1);
}

struct Game {
  std::unique_ptr<test_support::ScratchStorage> scratch;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
  std::vector<Tavik::RedMan*> guards;
  bool ok = false;

  explicit Game(int count) {
    engine::sdk::Workers::SetInline(true);
    scratch = std::make_unique<test_support::ScratchStorage>("guards-bench");
    if (!scratch->ok()) return;
    const fs::path root = scratch->root();
    engine::ResetProcessState();
    fs::copy(GAME_CONTENT_DIR, root / "content", fs::copy_options::recursive);
    const std::string level = MakeLevel(root / "content", count / 2);
    if (level.empty()) return;
    std::ofstream(root / "content" / "Levels" / "BenchGuards.json", std::ios::binary) << level;
    std::ofstream(root / "content" / "Levels" / "LevelsList.csv", std::ios::binary) << "Level,Note\nBenchGuards,\n";
    Tavik::RegisterAllComponents(registry);
    content = std::make_unique<engine::Content>(root / "content", registry);
    world = std::make_unique<engine::World>();
    content->InstallSceneLoader(*world);
    engine::LogCapture quiet(false);
    if (world->LoadSceneAdditive("GameManager") == nullptr) return;
    for (int i = 0; i < 600 && !(Group() && Group()->Initialized()); ++i) world->Step();
    for (int i = 0; i < 30; ++i) world->Step();
    guards = world->FindObjectsOfType<Tavik::RedMan>();
    ok = static_cast<int>(guards.size()) == count;
    for (Tavik::RedMan* g : guards) ok = ok && g->GuardState() == Tavik::GuardBase::GState::Idle;
  }
  ~Game() {
    world.reset();
    content.reset();
    engine::ResetProcessState();
    scratch.reset();
  }
  static Tavik::BabyGroup* Group() { return Tavik::BabyGroup::Instance(); }
};

void BM_GuardsSearch(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)));
  if (!game.ok) {
    state.SkipWithError("the guards did not stand searching");
    return;
  }
  // Each frame every guard turns a little, as its sweep does, so its sight is taken afresh.
  const glm::quat turn = glm::angleAxis(glm::radians(0.25f), glm::vec3(0, 1, 0));
  long long frames = 0, seen = 0, idle = 0;
  for (auto _ : state) {
    const float sign = (frames / 40) % 2 == 0 ? 1.0f : -1.0f;
    const glm::quat step = sign > 0 ? turn : glm::inverse(turn);
    const auto t0 = Clock::now();
    for (Tavik::RedMan* g : game.guards) {
      g->transform().SetRotation(step * g->transform().rotation());
      g->SearchStep();
      if (ArcView* view = g->arcView.get()) {
        view->UpdateMesh();
        seen += view->InSideByRay() != nullptr;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    ++frames;
  }
  for (Tavik::RedMan* g : game.guards) idle += g->GuardState() == Tavik::GuardBase::GState::Idle;
  state.counters["sight_meets_unit_per_frame"] = frames ? double(seen) / double(frames) : 0.0;
  state.counters["guards_still_searching"] = double(idle);
}
BENCHMARK(BM_GuardsSearch)->Arg(20)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_GuardsFrame(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)));
  if (!game.ok) {
    state.SkipWithError("the guards did not stand searching");
    return;
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game.world->Step();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_GuardsFrame)->Arg(20)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
