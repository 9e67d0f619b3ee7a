// Frame cost of the presentation demo rendered offscreen at 720 x 1280 (Mesa llvmpipe in CI:
// this is CPU time), and the CPU side on its own: particle simulation and 2D batch building.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "platform/core/world.h"
#include "platform/render/demo/demo_scene.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer_2d.h"
#include "platform/render/screen.h"

namespace {

void BM_DemoFrameOffscreen720x1280(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowOptions o;
  o.hidden = true;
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
