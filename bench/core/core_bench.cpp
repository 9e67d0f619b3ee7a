// Frame-loop overhead: per-component cost of a frame, and the combined frame of components,
// tweens and sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/core.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"

namespace {

using namespace engine;

// A typical light per-frame component: reads the frame time, touches its own state.
struct Ticker : Component {
  float elapsed = 0;
  long frames = 0;
  void OnUpdate() override {
    elapsed += Time::Current().deltaTime();
    ++frames;
  }
};

struct Looper : Component {
  long frames = 0;
  Coroutine Loop() {
    for (;;) {
      co_await NextFrame{};
      ++frames;
    }
  }
};

// n components with an OnUpdate, 10 per object, plus 10% disabled ones that the loop skips.
void AddTickers(World& world, int n) {
  GameObject* owner = nullptr;
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0) owner = world.CreateObject("Ticker");
    owner->AddComponent<Ticker>();
  }
  owner = world.CreateObject("Disabled");
  for (int i = 0; i < n / 10; ++i) owner->AddComponent<Ticker>().SetEnabled(false);
}

void BM_FrameComponents(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  AddTickers(world, n);
  world.Step();  // starts
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameComponents)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The target frame: 2,000 components, 500 tweens, 200 sequences.
void BM_FrameCombined(benchmark::State& state) {
  World world;
  AddTickers(world, 2000);
  for (int i = 0; i < 500; ++i) {
    GameObject* o = world.CreateObject("Tweened");
    switch (i % 3) {
      case 0: tween::Move(o->transform(), glm::vec3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::Yoyo); break;
      case 1: tween::Scale(o->transform(), 2.0f, 0.7f).SetLoops(-1, LoopType::Restart); break;
      default:
        tween::LocalRotate(o->transform(), {0, 360, 0}, 2.0f, RotateMode::FastBeyond360)
            .SetLoops(-1, LoopType::Incremental);
    }
  }
  GameObject* seqOwner = world.CreateObject("Sequences");
  for (int i = 0; i < 200; ++i) {
    Looper& l = seqOwner->AddComponent<Looper>();
    StartSequence(l, l.Loop());
  }
  world.Step();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_FrameCombined)->Unit(benchmark::kMicrosecond);

// Cost of creating and destroying objects with a component each frame (churn).
void BM_FrameChurn(benchmark::State& state) {
  World world;
  AddTickers(world, 2000);
  const int churn = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < churn; ++i) {
      GameObject* o = world.CreateObject("Bullet");
      o->AddComponent<Ticker>();
      Destroy(o);
    }
    world.Step();
  }
  state.SetItemsProcessed(state.iterations() * churn);
}
BENCHMARK(BM_FrameChurn)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
