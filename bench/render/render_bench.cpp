// Frame cost of the game's level 1 and of the presentation demo rendered offscreen at 720 x 1280
// (Mesa llvmpipe in CI: this is CPU time), and the CPU side on its own: particle simulation and
// 2D batch building.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <time.h>

#include "app/app.h"
#include "framework/screens/scene_base.h"
#include "framework/screens/scene_manager.h"
#include "level/control/gameplay.h"
#include "platform/core/process_reset.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/storage/storage_paths.h"
#include "squad/group/baby_group.h"

#include "platform/core/world.h"
#include "platform/render/demo/demo_scene.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer_2d.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/ui/sprite.h"

namespace {

// CPU seconds of the whole process (every thread: the game's and llvmpipe's rasteriser threads)
// and of the calling thread alone.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Offscreen there is nothing to show; under an X server (Xvfb) the window is mapped, so the
// swap copies the picture to it as it would on a desktop.
bool OffscreenDriver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::string(driver) == "offscreen";
}

void BM_DemoFrameOffscreen720x1280(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowOptions o;
  o.hidden = OffscreenDriver();
  std::string error;
  auto window = engine::Window::Create(o, &error);
  if (!window) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  engine::Screen::SetSize(720, 1280);
  {
    engine::World world;
    auto gl = std::make_unique<engine::GlRenderer>();
    engine::GlRenderer* renderer = gl.get();
    engine::RenderSystem::Of(world).SetBackend(std::move(gl));
    engine::DemoOptions demo;
    demo.withSound = false;
    demo.contentRoot = GAME_CONTENT_DIR;
    engine::BuildDemoScene(world, demo);
    for (int i = 0; i < 10; ++i) world.Step();  // uploads and warm-up
    glFinish();
    for (auto _ : state) {
      world.Step();
      glFinish();  // count the rasterisation too, not only the submission
    }
    state.counters["draws"] = renderer->lastStats().drawCalls;
    state.counters["triangles"] = double(renderer->lastStats().triangles);
  }
}
BENCHMARK(BM_DemoFrameOffscreen720x1280)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The real game: boot through GameManager into level 1 (fresh data folder, fixed step, seed 1),
// wait for the home overlay, start the level and swing the stick, so the squad runs and mows
// (and stays in the level). Each iteration is one World::Step() (the whole frame including rendering),
// the window's buffer swap (as the game presents) and glFinish(); the counters give the per-frame
// wall time's median and 99th percentile, the frames per second of the mean, and the CPU time per
// frame of the whole process (rasteriser threads included) and of the game thread.
void BM_Level1GameplayOffscreen720x1280(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowOptions o;
  o.hidden = OffscreenDriver();
  std::string error;
  auto window = engine::Window::Create(o, &error);
  if (!window) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  engine::Screen::SetSize(720, 1280);
  engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
  engine::sdk::Workers::SetInline(true);
  std::string tmpl = (std::filesystem::temp_directory_path() / "render-bench-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    state.SkipWithError("no temp folder");
    return;
  }
  engine::StorageConfig c;
  c.dataDir = std::filesystem::path(tmpl) / "data";
  c.settingsFile = std::filesystem::path(tmpl) / "settings.json";
  engine::SetStorageConfig(c);
  engine::ResetProcessState();
  std::vector<double> ms;
  int draws = 0;
  double triangles = 0, cpuAll = 0, cpuGame = 0;
  {
    engine::Registry registry;
    Tavik::RegisterAllComponents(registry);
    engine::Content content(GAME_CONTENT_DIR, registry);
    engine::WorldOptions wo;
    wo.seed = 1;
    engine::World world(wo);
    auto gl = std::make_unique<engine::GlRenderer>();
    engine::GlRenderer* renderer = gl.get();
    engine::RenderSystem::Of(world).SetBackend(std::move(gl));
    content.InstallSceneLoader(world);
    engine::InputState input;
    engine::ScriptedInput script;
    input.SetSource(&script);
    auto hook = world.AddFrameHook(engine::FramePhase::Input, [&] {
      input.BeginFrame({world.time().frameCount() - 1, world.time().realtimeSinceStartupAsDouble()});
    });
    if (!world.LoadSceneAdditive("GameManager")) {
      state.SkipWithError("the boot scene did not load");
      return;
    }
    for (int i = 0; i < 600 && !Tavik::BabyGroup::Instance(); ++i) world.Step();
    for (int i = 0; i < 90; ++i) world.Step();  // home overlay, squad appears
    const int64_t f = world.time().frameCount();
    script.AtFrame(f, engine::InputEvent::Down({360, 1000}));
    script.AtFrame(f + 2, engine::InputEvent::Move({360, 900}));
    for (int i = 0; i < 10; ++i) world.Step();
    glFinish();
    int frame = 0;
    const double cpu0 = ProcessCpuMs(), thread0 = ThreadCpuMs();
    for (auto _ : state) {
      // The stick swings left and right every 1.5 s, so the squad mows across the field and
      // stays on the gameplay screen for the whole measurement.
      if (frame++ % 90 == 0)
        script.AtFrame(world.time().frameCount(), engine::InputEvent::Move({(frame / 90) % 2 ? 200.0f : 520.0f, 1000.0f}));
      const auto t0 = std::chrono::steady_clock::now();
      world.Step();
      window->SwapBuffers();
      glFinish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    cpuAll = (ProcessCpuMs() - cpu0) / double(std::max<size_t>(1, ms.size()));
    cpuGame = (ThreadCpuMs() - thread0) / double(std::max<size_t>(1, ms.size()));
    draws = renderer->lastStats().drawCalls;
    triangles = double(renderer->lastStats().triangles);
    // RENDER_BENCH_SCREENSHOT=file.png: one more frame, written as a picture (to compare builds).
    if (const char* shot = std::getenv("RENDER_BENCH_SCREENSHOT"); shot && *shot) {
      world.Step();
      if (!renderer->CaptureScreenshot(shot)) state.SkipWithError("the screenshot was not written");
    }
    if (!Tavik::Gameplay::Instance() || Tavik::Gameplay::Instance()->gameEnded)
      state.SkipWithError("the level ended during the measurement");
    world.SendApplicationQuit();
  }
  engine::ResetProcessState();
  engine::SetStorageConfig({});
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["fps"] = sum > 0 ? 1000.0 * double(ms.size()) / sum : 0.0;
  }
  state.counters["cpu_all_ms"] = cpuAll;
  state.counters["cpu_game_ms"] = cpuGame;
  state.counters["draws"] = draws;
  state.counters["triangles"] = triangles;
}
BENCHMARK(BM_Level1GameplayOffscreen720x1280)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_ParticleStep1000(benchmark::State& state) {
  engine::World world;
  auto* o = world.CreateObject("Fx");
  auto& ps = o->AddComponent<engine::ParticleSystem>();
  ps.main.maxParticles = 1000;
  ps.main.startLifetime = 1e6f;
  ps.main.gravityModifier = 1.0f;
  ps.Emit(1000);
  for (auto _ : state) ps.Step(1.0f / 60.0f);
  benchmark::DoNotOptimize(ps.particles().data());
}
BENCHMARK(BM_ParticleStep1000)->Unit(benchmark::kMicrosecond);

void BM_Renderer2DThousandClippedQuads(benchmark::State& state) {
  engine::Texture atlas(256, 256, engine::TextureFormat::Alpha8);
  engine::Renderer2D r;
  for (auto _ : state) {
    r.Begin({720, 1280});
    r.PushClip(engine::Rect(40, 100, 640, 900));
    for (int i = 0; i < 1000; ++i)
      r.DrawQuad(engine::Rect(float(i % 40) * 18.0f, float(i / 40) * 40.0f, 16, 32), engine::Rect(0, 0, 0.1f, 0.1f), &atlas,
                 {1, 1, 1, 1});
    r.PopClip();
    benchmark::DoNotOptimize(r.vertices().data());
  }
}
BENCHMARK(BM_Renderer2DThousandClippedQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
