// The frame loop allocates nothing in steady state. This program replaces the global
// allocation functions to count calls, so it is a test binary of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/core.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Ticker : engine::Component {
  long frames = 0;
  void OnUpdate() override { ++frames; }
  void OnFixedUpdate() override { ++frames; }
  void OnLateUpdate() override { ++frames; }
};

struct Hooks : engine::WorldSystem {
  long calls = 0;
  void OnFixedStep(float) override { ++calls; }
  void OnAnimate(float) override { ++calls; }
};

TEST(CoreAllocations, SteadyStateFramesDoNotAllocate) {
  engine::World world;
  world.AddSystem(std::make_unique<Hooks>());
  long hookCalls = 0;
  auto hook = world.AddFrameHook(engine::FramePhase::Sequences, [&] { ++hookCalls; });
  for (int i = 0; i < 50; ++i) {
    auto* o = world.CreateObject("T");
    o->AddComponent<Ticker>();
    o->AddComponent<Ticker>().SetEnabled(i % 2 == 0);
  }
  for (int i = 0; i < 5; ++i) world.Step();  // starts, first fixed steps, vector growth
  const long before = gAllocations.load();
  for (int i = 0; i < 120; ++i) world.Step();
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(hookCalls, 125);
  // The counter is live: creating an object allocates.
  const long mark = gAllocations.load();
  world.CreateObject("More")->AddComponent<Ticker>();
  EXPECT_GT(gAllocations.load(), mark);
}

}  // namespace
