// Cost of the tween update (frame step 6) and of sequence resumption (frame step 5).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/sequence/sequence.h"
#include "platform/sequence/sequence_runner.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_shortcuts.h"

namespace {

using namespace engine;

// 500 endless transform tweens (moves, scales, rotations), advanced by the manager directly.
void BM_TweenUpdate500(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects;
  for (int i = 0; i < n; ++i) {
    GameObject* o = world.CreateObject("T");
    objects.push_back(o);
    // With 500 objects this gives 167 moves, 167 scales and 166 rotations. Endless loops keep any
    // tween from finishing, so the load stays at n for the whole run.
    switch (i % 3) {
      case 0: tween::Move(o->transform(), glm::vec3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::Yoyo); break;
      case 1: tween::Scale(o->transform(), 2.0f, 0.7f).SetLoops(-1, LoopType::Restart); break;
      default:
        tween::LocalRotate(o->transform(), {0, 360, 0}, 2.0f, RotateMode::FastBeyond360)
            .SetLoops(-1, LoopType::Incremental);
    }
  }
  TweenManager& m = *tween::Manager();
  for (auto _ : state) m.Update(1.0f / 60.0f, 1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
  // The flags multiply n by the iterations, divide by the elapsed time and invert, which leaves
  // seconds per tween: 500 tweens in 50 us give 1e-7, shown as 100n.
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate500)->Arg(500)->Unit(benchmark::kMicrosecond);

struct Looper : Component {
  long frames = 0;
  // The coroutine reaches frames through this, so the component must outlive the sequence. It
  // never returns; each resume adds one and suspends again.
  Coroutine Loop() {
    for (;;) {
      co_await NextFrame{};
      ++frames;
    }
  }
};

// 200 sequences waiting for the next frame; one full world frame per iteration, minus the cost
// of the same frame without sequences (measured by BM_EmptyFrame).
void BM_SequenceResume200(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  GameObject* o = world.CreateObject("Owner");
  std::vector<Looper*> loopers;
  for (int i = 0; i < n; ++i) {
    Looper& l = o->AddComponent<Looper>();
    StartSequence(l, l.Loop());
    loopers.push_back(&l);
  }
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * n);
  // Needs at least one looper, since front() on an empty vector is undefined.
  benchmark::DoNotOptimize(loopers.front()->frames);
}
BENCHMARK(BM_SequenceResume200)->Arg(200)->Unit(benchmark::kMicrosecond);

// The baseline for BM_SequenceResume200: the same 200 components, but Loop is never started. If
// the two took 30 us and 10 us, a resume would cost 20 us / 200 = 100 ns. Keep this count equal to
// that benchmark's argument, or the difference also includes components.
void BM_EmptyFrameWith200Components(benchmark::State& state) {
  World world;
  GameObject* o = world.CreateObject("Owner");
  for (int i = 0; i < 200; ++i) o->AddComponent<Looper>();
  SequenceRunner::Of(world);
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrameWith200Components)->Unit(benchmark::kMicrosecond);

}  // namespace
