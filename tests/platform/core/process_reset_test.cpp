// One reset for process-wide state: each piece registers its own reset where it is declared, and
// engine::ResetProcessState runs them all.
#include "platform/core/process_reset.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/event.h"
#include "platform/core/log.h"

namespace {

int gLevel = 1;
int gLevelResets = 0;
void ResetLevel() {
  gLevel = 1;
  ++gLevelResets;
}
const engine::ProcessReset resetLevel{&ResetLevel};
const engine::ProcessReset resetLevelAgain{&ResetLevel};  // the same function runs once

struct Counters {
  static inline int kills = 0;
  static inline engine::Event<int> OnKill;
  static inline const engine::ProcessReset resetCounters_{[] {
    kills = 0;
    OnKill.Clear();
  }};
};

// State that exists once it is first used, and registers then.
int& Lazy() {
  static int value = 5;
  static const engine::ProcessReset reset{[] { Lazy() = 5; }};
  return value;
}

TEST(ProcessReset, EveryRegisteredPieceStartsFreshAgainIncludingOnesFirstUsedDuringTheResets) {
  gLevel = 9;
  Counters::kills = 3;
  int heard = 0;
  Counters::OnKill.Subscribe([&](int) { ++heard; }).Detach();
  // A reset that is the first to touch some state registers that state's reset while the resets run.
  static bool lazyTouched = false;
  engine::RegisterProcessReset([] {
    if (!lazyTouched) Lazy() = 8;
    lazyTouched = true;
  });
  const std::size_t before = engine::ProcessResetCount();
  const int runs = gLevelResets;

  engine::ResetProcessState();
  EXPECT_EQ(gLevel, 1);
  EXPECT_EQ(gLevelResets, runs + 1) << "a function registered twice runs once";
  EXPECT_EQ(Counters::kills, 0);
  Counters::OnKill.Raise(1);
  EXPECT_EQ(heard, 0) << "the previous game's handlers are gone";
  EXPECT_EQ(Lazy(), 5) << "registered during the call, reset in the same call";
  EXPECT_EQ(engine::ProcessResetCount(), before + 1);

  engine::RegisterProcessReset(&ResetLevel);
  engine::RegisterProcessReset(nullptr);
  EXPECT_EQ(engine::ProcessResetCount(), before + 1) << "repeats and null are ignored";
}

TEST(ProcessReset, AResetThatThrowsIsLoggedAndTheOthersStillRun) {
  engine::RegisterProcessReset([] { throw std::runtime_error("the ferry's dock is gone"); });
  gLevel = 4;
  Counters::kills = 2;
  engine::LogCapture log;
  engine::ResetProcessState();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the ferry's dock is gone"));
  EXPECT_EQ(gLevel, 1);
  EXPECT_EQ(Counters::kills, 0);
}

}  // namespace
