// Grass field costs: bake + display + full navigation build; a squad mowing fresh grass with
// one region rebuild per frame (main-thread split, worker time, apply latency); quadtree cuts
// against a brute-force scan of every tuft.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "level/field/grass_field.h"
#include "level/field/grass_skin.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "level/field/grass_registration.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_source_provider.h"
#include "platform/nav/nav_system.h"

using Clock = std::chrono::steady_clock;

namespace {

// The registry and content live only inside this call, so the skin is returned by value. If the
// data does not load, a default-constructed skin comes back and the benchmarks run on with that.
Tavik::GrassSkin LoadSkin() {
  engine::Registry registry;
  Tavik::RegisterGrassComponents(registry);
  engine::Content content(GAME_CONTENT_DIR, registry);
  auto skin = content.LoadData<Tavik::GrassSkin>("Grass/GrassSkin");
  return skin ? *skin : Tavik::GrassSkin{};
}

// One complete grass world per measurement. The navigation statics and the bake settings are given
// pointers to this object's own skin, field and surface, so a Scene must stay where it was built,
// and only one may be alive at a time. Members are destroyed in reverse order, so the grass goes
// before the world that holds its objects.
struct Scene {
  engine::World world;
  engine::NavMeshSurface* surface = nullptr;
  engine::GameObject* fieldObject = nullptr;
  Tavik::GrassSkin skin;
  Tavik::GrassField grass;

  explicit Scene(const Tavik::GrassSkin& s) : skin(s) {
    engine::ResetProcessState();
    engine::GameObject* root = world.CreateObject("Nav");
    surface = &root->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.2f;
    surface->agentHeight = 1.0f;
    surface->agentClimb = 0.2f;
    surface->overrideVoxelSize = surface->overrideTileSize = true;
    surface->voxelSize = 0.1f;
    surface->tileSize = 32;
    surface->minRegionArea = 0.1f;
    engine::GameObject* optimizing = world.CreateObject("OptimizingNav", root);
    engine::GameObject* active = world.CreateObject("ActiveWalkable", optimizing);
    engine::GameObject* inactive = world.CreateObject("InactiveWalkable", root);
    fieldObject = world.CreateObject("Field", root);
    // Nav() is shared by the whole process, so it is filled after the reset above and before any
    // bake or build.
    auto& nav = Tavik::GrassField::Nav();
    nav.surface = surface;
    nav.activeWalkable = &active->transform();
    nav.inactiveWalkable = &inactive->transform();
    nav.optimizingNav = optimizing;
    nav.field = &grass;
    engine::NavSystem::Ensure(world);
  }
  ~Scene() {
    // A destructor's body runs before its members are destroyed, so rebuilds are cancelled while
    // the world, surface and field still exist.
    Tavik::GrassField::CancelNavRebuilds();
    engine::ResetProcessState();
  }
  void Bake(int length) {
    Tavik::GrassField::BakeSettings b;
    b.skin = &skin;
    b.length = length;
    b.parent = fieldObject;
    grass.BakeGrass(b);
  }
};

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
// Picks the sample at the rounded rank, without interpolating. With 600 samples, p = 0.99 gives
// 0.99 * 599 + 0.5 = 593.51, so index 593. The vector is taken by value, so sorting leaves the
// caller's order alone, and an empty one gives 0.
double Pct(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_BakeDisplayBuild(benchmark::State& state) {
  const Tavik::GrassSkin skin = LoadSkin();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>(skin);
    state.ResumeTiming();
    scene->Bake(int(state.range(0)));
    scene->grass.UpdateGrassDisplay();
    Tavik::GrassField::BuildNavMeshNow();
    state.PauseTiming();
    // Torn down here by hand, while the clock is paused; left to the end of the loop body, the
    // destructor would be timed.
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BakeDisplayBuild)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// 12 units in a 3 x 4 block, 0.45 apart, walking +z at 4 units/s for 10 s at 60 frames/s.
void BM_SquadMowing(benchmark::State& state) {
  const Tavik::GrassSkin skin = LoadSkin();
  for (auto _ : state) {
    Scene scene(skin);
    scene.Bake(8);
    scene.grass.UpdateGrassDisplay();
    Tavik::GrassField::BuildNavMeshNow();
    std::vector<double> cut, submit, redraw, total, latency;
    const int frames = 600;
    auto frameStart = Clock::now();
    for (int f = 0; f < frames; ++f) {
      // Frames are paced at 60 per second of real time, as on the phone, so the apply latency
      // in frames means what it says.
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
      // Read again after the sleep, so a frame that overruns shifts the later ones instead of
      // making them hurry to catch up.
      frameStart = Clock::now();
      const float z = -2.5f + 4.0f * float(f) / 60.0f;
      const auto t0 = Clock::now();
      bool any = false;
      // Starts inside out, so the first unit sets both corners. The box then grows over all 12
      // units, whether or not each of them cut anything.
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (int u = 0; u < 12; ++u) {
        // u % 3 is the column and u / 3 the row: unit 7 is in column 1, row 2, so it stands at x =
        // 0 and 0.9 behind the front row.
        const glm::vec3 p(-0.45f + 0.45f * float(u % 3), 0.0f, z - 0.45f * float(u / 3));
        // Carve stands left of the ||, so it runs for every unit; the other way round, the first
        // successful cut would skip the rest.
        any = scene.grass.Carve(p + glm::vec3(0, 0, 0.1f), nullptr) || any;
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
      }
      const auto t1 = Clock::now();
      if (any) Tavik::GrassField::UpdateNavRegion(lo, hi);
      const auto t2 = Clock::now();
      scene.grass.DoFrame();
      const auto t3 = Clock::now();
      cut.push_back(Ms(t0, t1));
      submit.push_back(Ms(t1, t2));
      redraw.push_back(Ms(t2, t3));
      total.push_back(Ms(t0, t3));
      // The world step lies outside the four timings, so main_p50_ms and main_p99_ms cover the
      // cut, submit and redraw only.
      scene.world.Step();
      const auto st = scene.surface->navSurface()->stats();
      // Negative latencies are left out, so they do not pull the percentiles down.
      if (st.lastApplyMaxLatencyFrames >= 0) latency.push_back(double(st.lastApplyMaxLatencyFrames));
    }
    // Called before the totals are read, so that rebuilds still pending after the last frame count
    // in them.
    scene.surface->navSurface()->CompleteAsyncRebuilds();
    const auto st = scene.surface->navSurface()->stats();
    state.counters["cut_p50_ms"] = Pct(cut, 0.5);
    state.counters["cut_p99_ms"] = Pct(cut, 0.99);
    state.counters["submit_p50_ms"] = Pct(submit, 0.5);
    state.counters["submit_p99_ms"] = Pct(submit, 0.99);
    state.counters["redraw_p50_ms"] = Pct(redraw, 0.5);
    state.counters["redraw_p99_ms"] = Pct(redraw, 0.99);
    state.counters["main_p50_ms"] = Pct(total, 0.5);
    state.counters["main_p99_ms"] = Pct(total, 0.99);
    state.counters["latency_p50_frames"] = Pct(latency, 0.5);
    state.counters["latency_p99_frames"] = Pct(latency, 0.99);
    state.counters["tiles_per_rebuild"] = st.submitted ? double(st.tilesBuilt) / double(st.submitted) : 0.0;
    state.counters["rebuilds"] = double(st.submitted);
    state.counters["merged"] = double(st.merged);
  }
}
// The counters are assigned, not summed, so a second iteration would overwrite the first one's
// figures.
BENCHMARK(BM_SquadMowing)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The squad's cuts over a length-10 field, quadtree against a scan of every tuft.
std::vector<glm::vec3> SquadCuts() {
  std::vector<glm::vec3> cuts;
  // 900 frames of 12 units make 10,800 cuts, the front row ending near z = 57.4. Both cut
  // benchmarks replay this same list.
  for (int f = 0; f < 900; ++f)
    for (int u = 0; u < 12; ++u)
      cuts.emplace_back(-0.45f + 0.45f * float(u % 3), 0.0f, -2.5f + 4.0f * float(f) / 60.0f - 0.45f * float(u / 3));
  return cuts;
}

void BM_CutsQuadtree(benchmark::State& state) {
  const Tavik::GrassSkin skin = LoadSkin();
  const std::vector<glm::vec3> cuts = SquadCuts();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>(skin);
    // Carving uses up the grass, so each iteration bakes a fresh field, with the clock paused.
    scene->Bake(10);
    state.ResumeTiming();
    for (const glm::vec3& p : cuts) benchmark::DoNotOptimize(scene->grass.Carve(p, nullptr));
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["cuts"] = double(cuts.size());
}
BENCHMARK(BM_CutsQuadtree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CutsBruteForce(benchmark::State& state) {
  const Tavik::GrassSkin skin = LoadSkin();
  const std::vector<glm::vec3> cuts = SquadCuts();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>(skin);
    scene->Bake(10);
    // Every tuft in one flat list, scanned whole for every cut.
    struct Tuft {
      glm::vec3 p;
      bool standing;
    };
    std::vector<Tuft> tufts;
    // A std::function, because the lambda has to call itself by name. Tufts are gathered from the
    // leaves only, and empty child slots are skipped.
    std::function<void(const Tavik::GrassBlock&)> collect = [&](const Tavik::GrassBlock& b) {
      if (b.IsLeaf()) {
        for (const Tavik::GrassUnit* u = b.Units(); u; u = u->next) tufts.push_back({u->position, true});
        return;
      }
      for (const auto& c : b.Children())
        if (c) collect(*c);
    };
    for (const auto& root : scene->grass.blocks()) collect(*root);
    state.ResumeTiming();
    size_t removed = 0;
    for (const glm::vec3& p : cuts) {
      for (Tuft& t : tufts) {
        if (!t.standing) continue;
        const glm::vec3 d = t.p - p;
        // Compares squared distances, 0.16 being 0.4 squared, which spares a square root. A tuft
        // off by (0.3, 0, 0.2) gives 0.13 and falls; one off by (0.3, 0, 0.3) gives 0.18 and
        // stands.
        if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.16f) {
          // Fallen tufts are flagged, not erased, so the list keeps its length for every cut and
          // no tuft is counted twice.
          t.standing = false;
          ++removed;
        }
      }
    }
    // Uses the count, so the compiler cannot drop the scan as dead code.
    benchmark::DoNotOptimize(removed);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CutsBruteForce)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
