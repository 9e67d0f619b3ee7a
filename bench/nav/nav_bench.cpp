// Navigation costs: tile builds, region rebuilds (main-thread cost and apply latency), crowd.
//
// The ground is what grass cutting leaves: a 10 m x 10 m region covered by 0.4 m walkable
// squares (one per mown grass leaf, the worst case before blocks merge), on 0.05 m voxels
// with 40-voxel (2 m) tiles and a 0.3 m agent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_tile_builder.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

NavBuildSettings GrassSettings() {
  NavBuildSettings s;
  s.agentRadius = 0.3f;
  s.agentHeight = 1.8f;
  s.agentClimb = 0.3f;
  s.voxelSize = 0.05f;
  s.tileSize = 40;
  s.minRegionArea = 0.5f;
  s.maxTiles = 4096;
  return s;
}

// Walkable leaf squares over [x0, x0 + size) x [z0, z0 + size), plus a few props.
std::vector<NavBuildSource> MownField(float x0, float z0, float size, int salt = 0) {
  static auto quad = NavTriangleMesh::Create({{-0.2f, 0, -0.2f}, {0.2f, 0, -0.2f}, {0.2f, 0, 0.2f}, {-0.2f, 0, 0.2f}},
                                             {0, 1, 2, 0, 2, 3});
  std::vector<NavBuildSource> out;
  for (float z = z0 + 0.2f; z < z0 + size; z += 0.4f) {
    for (float x = x0 + 0.2f; x < x0 + size; x += 0.4f) {
      glm::mat4 m(1.0f);
      m[3] = glm::vec4(x, 0.0f, z, 1.0f);
      out.push_back(NavBuildSource::Mesh(quad, m));
    }
  }
  for (int i = 0; i < 6; ++i) {
    const float x = x0 + 1.0f + float((i * 37 + salt) % 8), z = z0 + 1.0f + float((i * 53 + salt * 3) % 8);
    out.push_back(NavBuildSource::Box(glm::vec3(x, 0.5f, z), glm::vec3(0.6f, 1.0f, 0.6f)));
  }
  return out;
}

std::shared_ptr<const NavSourceSnapshot> Snap(std::vector<NavBuildSource> s) {
  return NavSourceSnapshot::Make(std::move(s), {}, {}, 0);
}

// Worker time of one tile in the middle of the field.
void BM_TileBuild(benchmark::State& state) {
  const NavBuildSettings settings = GrassSettings();
  auto snap = Snap(MownField(0, 0, 10));
  for (auto _ : state) {
    NavTileData tile = BuildNavTile(settings, *snap, 2, 2);
    benchmark::DoNotOptimize(tile.size);
  }
  state.SetLabel("one 40-voxel tile, 0.05 m voxels");
}
BENCHMARK(BM_TileBuild)->Unit(benchmark::kMicrosecond);

// Worker time of one tile as the gameplay screen builds it (agent radius 0.2) over mown ground
// (0.4 m leaf squares and a few props). Args: voxel size in millimetres, voxels per tile side,
// partition (0 watershed, 1 monotone).
void BM_GameplayTileBuild(benchmark::State& state) {
  NavBuildSettings s;
  s.agentRadius = 0.2f;
  s.voxelSize = float(state.range(0)) / 1000.0f;
  s.tileSize = int(state.range(1));
  s.partition = state.range(2) == 1 ? NavPartition::Monotone : NavPartition::Watershed;
  auto snap = Snap(MownField(0, 0, 10));
  for (auto _ : state) {
    NavTileData tile = BuildNavTile(s, *snap, 1, 1);
    benchmark::DoNotOptimize(tile.size);
  }
  state.SetLabel(std::to_string(s.TileWorldSize()).substr(0, 4) + " m tile");
}
BENCHMARK(BM_GameplayTileBuild)
    ->Args({50, 64, 0})->Args({50, 32, 0})->Args({50, 24, 0})->Args({50, 64, 1})->Args({50, 32, 1})
    ->Args({100, 32, 0})->Args({100, 16, 0})->Args({80, 40, 0})->Args({67, 48, 0})
    ->Unit(benchmark::kMicrosecond);

// Main thread: making the snapshot (copying ~630 sources) and submitting the request.
// Wall time of those two calls only (the workers' time is not the main thread's).
void BM_RegionSubmit(benchmark::State& state) {
  NavSurface surface(GrassSettings());
  const auto sources = MownField(0, 0, 10);
  surface.Build(Snap(MownField(-10, -10, 30)));
  const NavBounds bounds{{0, -0.5f, 0}, {10, 0.5f, 10}};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    surface.RequestRebuild(Snap(sources), bounds);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    surface.CompleteAsyncRebuilds();
  }
  state.SetLabel("snapshot + submit of a 10 x 10 m region");
}
BENCHMARK(BM_RegionSubmit)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Main thread: applying the finished tiles of one region rebuild. Arg 0: the geometry changed
// in every tile (each tile swapped); arg 1: the same geometry (tiles compare equal, kept).
void BM_RegionApply(benchmark::State& state) {
  NavSurface surface(GrassSettings());
  surface.Build(Snap(MownField(-10, -10, 30)));
  const NavBounds bounds{{0, -0.5f, 0}, {10, 0.5f, 10}};
  const bool same = state.range(0) == 1;
  int tiles = 0, i = 0;
  for (auto _ : state) {
    surface.RequestRebuild(Snap(MownField(0, 0, 10, same ? 0 : ++i)), bounds);  // props move: ~10 tiles change
    surface.WaitForBuilds();
    const auto t0 = Clock::now();
    tiles = surface.ApplyAsyncResults();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["tiles_swapped"] = tiles;
  state.SetLabel(same ? "apply, unchanged tiles" : "apply, changed tiles");
}
BENCHMARK(BM_RegionApply)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

// Frames at 60 fps, one region request per frame (the squad cuts grass every frame), the
// request made mid-frame and results applied at the frame's navigation step. Reports the
// submit-to-apply latency in frames (p50, p99, max) and the main-thread cost per frame.
void BM_RegionLatency60fps(benchmark::State& state) {
  const int frames = int(state.range(0));
  for (auto _ : state) {
    NavSurface surface(GrassSettings());
    surface.Build(Snap(MownField(-10, -10, 40)));
    std::vector<int> latencies;
    double mainMs = 0.0, mainMaxMs = 0.0, submitMs = 0.0, applyMs = 0.0;
    std::vector<double> frameMs;
    const auto frameLen = std::chrono::microseconds(16667);
    auto frameStart = Clock::now();
    for (int f = 0; f < frames; ++f) {
      // The squad walks along x: the region follows it.
      const float x = float(f) * 0.05f;
      const auto t0 = Clock::now();
      surface.RequestRebuild(Snap(MownField(x, 0, 10, f)), NavBounds{{x, -0.5f, 0}, {x + 10, 0.5f, 10}});
      const auto t1 = Clock::now();
      std::this_thread::sleep_until(frameStart + frameLen / 2);  // the rest of the update
      const auto t2 = Clock::now();
      const uint64_t appliedBefore = surface.stats().applied;
      surface.ApplyAsyncResults();
      const auto t3 = Clock::now();
      const NavRebuildStats st = surface.stats();
      if (st.applied != appliedBefore) latencies.push_back(st.lastApplyMaxLatencyFrames);
      const double ms = std::chrono::duration<double, std::milli>((t1 - t0) + (t3 - t2)).count();
      submitMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
      applyMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
      frameMs.push_back(ms);
      mainMs += ms;
      mainMaxMs = std::max(mainMaxMs, ms);
      frameStart += frameLen;
      std::this_thread::sleep_until(frameStart);
    }
    surface.CompleteAsyncRebuilds();
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
      return latencies.empty() ? -1.0 : double(latencies[std::min(latencies.size() - 1, size_t(p * latencies.size()))]);
    };
    state.counters["latency_p50_frames"] = pct(0.50);
    state.counters["latency_p99_frames"] = pct(0.99);
    state.counters["latency_max_frames"] = latencies.empty() ? -1.0 : latencies.back();
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["main_ms_per_frame_avg"] = mainMs / frames;
    state.counters["main_ms_per_frame_p99"] = frameMs[size_t(0.99 * frameMs.size())];
    state.counters["submit_ms_avg"] = submitMs / frames;
    state.counters["apply_ms_avg"] = applyMs / frames;
    state.counters["tiles_unchanged"] = double(surface.stats().tilesUnchanged);
    state.counters["tiles_built"] = double(surface.stats().tilesBuilt);
    state.counters["tiles_skipped"] = double(surface.stats().tilesSkipped);
    state.counters["main_ms_per_frame_max"] = mainMaxMs;
    state.counters["merged_requests"] = double(surface.stats().merged);
    state.counters["tile_worker_ms_last"] = surface.stats().lastTileBuildMs;
  }
}
BENCHMARK(BM_RegionLatency60fps)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Crowd update with 30 agents walking to goals across a 20 x 20 m floor.
void BM_CrowdUpdate30(benchmark::State& state) {
  NavBuildSettings s = GrassSettings();
  s.voxelSize = 0.1f;
  s.tileSize = 32;
  NavSurface surface(s);
  std::vector<NavBuildSource> floor{NavBuildSource::Box(glm::vec3(10, -0.1f, 10), glm::vec3(20, 0.2f, 20))};
  for (int i = 0; i < 8; ++i)
    floor.push_back(NavBuildSource::Box(glm::vec3(3.0f + 2.0f * i, 1, 10), glm::vec3(0.8f, 2, 0.8f)));
  surface.Build(Snap(floor));
  NavCrowd& crowd = surface.crowd();
  std::vector<NavAgentId> ids;
  NavAgentParams p;
  p.radius = 0.3f;
  p.height = 1.8f;
  p.speed = 3.5f;
  p.acceleration = 20.0f;
  for (int i = 0; i < 30; ++i) ids.push_back(crowd.AddAgent({2.0f + (i % 6) * 1.0f, 0, 2.0f + (i / 6) * 1.0f}, p));
  int frame = 0;
  double updateUs = 0.0;
  for (auto _ : state) {
    if (frame % 240 == 0) {
      state.PauseTiming();
      for (size_t i = 0; i < ids.size(); ++i) {
        const bool far = (frame / 240) % 2 == 0;
        crowd.SetDestination(ids[i], {(far ? 13.0f : 2.0f) + (i % 6) * 1.0f, 0, (far ? 13.0f : 2.0f) + (i / 6) * 1.0f});
      }
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    crowd.Update(1.0f / 60.0f);
    updateUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    ++frame;
  }
  state.counters["us_per_agent"] = updateUs / (double(state.iterations()) * double(ids.size()));
}
BENCHMARK(BM_CrowdUpdate30)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_SnapshotOnly(benchmark::State& state) {
  const auto sources = MownField(0, 0, 10);
  for (auto _ : state) benchmark::DoNotOptimize(Snap(sources));
}
BENCHMARK(BM_SnapshotOnly)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {
double ThreadMs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}
// Main-thread CPU time (not wall time: the machine may be shared) of snapshot, submit, apply.
void BM_RegionMainThreadCpu(benchmark::State& state) {
  NavSurface surface(GrassSettings());
  surface.Build(Snap(MownField(-10, -10, 30)));
  const NavBounds bounds{{0, -0.5f, 0}, {10, 0.5f, 10}};
  const auto sources = MownField(0, 0, 10);
  std::vector<double> snapUs, submitUs, applyUs, totalUs;
  int i = 0, swapped = 0;
  for (auto _ : state) {
    const bool change = state.range(0) == 0;
    std::vector<NavBuildSource> src = sources;
    if (change) src.push_back(NavBuildSource::Box(glm::vec3(1 + (i % 8), 0.5f, 5), glm::vec3(0.6f, 1, 0.6f)));
    ++i;
    const double t0 = ThreadMs();
    auto snap = Snap(std::move(src));  // the collection hands its fresh list over
    const double t1 = ThreadMs();
    surface.RequestRebuild(std::move(snap), bounds);
    const double t2 = ThreadMs();
    surface.WaitForBuilds();
    const double t3 = ThreadMs();
    swapped += surface.ApplyAsyncResults();
    const double t4 = ThreadMs();
    snapUs.push_back((t1 - t0) * 1e3);
    submitUs.push_back((t2 - t1) * 1e3);
    applyUs.push_back((t4 - t3) * 1e3);
    totalUs.push_back((t2 - t0 + t4 - t3) * 1e3);
  }
  auto pct = [](std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * v.size()))];
  };
  state.counters["snapshot_us_p50"] = pct(snapUs, 0.5);
  state.counters["submit_us_p50"] = pct(submitUs, 0.5);
  state.counters["apply_us_p50"] = pct(applyUs, 0.5);
  state.counters["main_total_us_p50"] = pct(totalUs, 0.5);
  state.counters["main_total_us_p90"] = pct(totalUs, 0.9);
  state.counters["tiles_swapped_avg"] = swapped / double(state.iterations());
}
BENCHMARK(BM_RegionMainThreadCpu)->Arg(0)->Arg(1)->Iterations(200);
}  // namespace

// The game's path: a region update through the NavMeshSurface component, collecting ~630 walkable
// pieces (objects with a mesh filter) under a group root. Main-thread CPU time of the call.
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace {
void BM_ComponentRegionUpdate(benchmark::State& state) {
  World world;
  GameObject* root = world.CreateObject("NavSurface");
  auto& surface = root->AddComponent<NavMeshSurface>();
  surface.agentRadius = 0.3f;
  surface.agentHeight = 1.8f;
  surface.overrideVoxelSize = surface.overrideTileSize = true;
  surface.voxelSize = 0.05f;
  surface.tileSize = 40;
  surface.minRegionArea = 0.5f;
  GameObject* group = world.CreateObject("OptimizingNav", root);
  auto quad = std::make_shared<Mesh>();
  quad->vertices = {{-0.2f, 0, -0.2f}, {0.2f, 0, -0.2f}, {0.2f, 0, 0.2f}, {-0.2f, 0, 0.2f}};
  quad->SetTriangles({0, 1, 2, 0, 2, 3});
  for (float z = 0.2f; z < 10.0f; z += 0.4f)
    for (float x = 0.2f; x < 10.0f; x += 0.4f) {
      GameObject* piece = world.CreateObject("Walkable", group);
      piece->transform().SetPosition({x, 0, z});
      piece->AddComponent<MeshFilter>().sharedMesh = quad;
    }
  surface.BuildNavMesh();
  std::vector<double> us, collectUs;
  for (auto _ : state) {
    std::vector<NavBuildSource> probe;
    probe.reserve(700);
    const double c0 = ThreadMs();
    CollectNavSources(group, surface.CollectSettings(), {}, probe);
    collectUs.push_back((ThreadMs() - c0) * 1e3);
    const double t0 = ThreadMs();
    surface.UpdateNavMeshRegion({}, NavBounds{{0, -0.5f, 0}, {10, 0.5f, 10}}, group);
    us.push_back((ThreadMs() - t0) * 1e3);
    surface.navSurface()->WaitForBuilds();
    world.Step();
  }
  std::sort(us.begin(), us.end());
  std::sort(collectUs.begin(), collectUs.end());
  state.counters["collect_only_us_p50"] = collectUs[collectUs.size() / 2];
  state.counters["collect_submit_us_p50"] = us[us.size() / 2];
  state.counters["collect_submit_us_p90"] = us[size_t(us.size() * 0.9)];
  state.counters["sources"] = double(surface.lastSourceCount());
}
BENCHMARK(BM_ComponentRegionUpdate)->Iterations(100)->Unit(benchmark::kMillisecond);
}  // namespace
