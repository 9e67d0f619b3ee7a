// Background work of the SDK stand-ins: threads normally, inside the call in simulated runs,
// except work that waits for a test's release.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/sdk/sdk_runtime.h"

namespace {

// Inline mode is one switch for all Workers, so the destructor sets it back even when an assertion
// leaves the test early. It restores thread mode, not the earlier value.
struct InlineScope {
  explicit InlineScope(bool on) { engine::sdk::Workers::SetInline(on); }
  ~InlineScope() { engine::sdk::Workers::SetInline(false); }
};

TEST(SdkWorkers, InlineModeFinishesTheWorkInsideTheCallExceptBlockingWork) {
  InlineScope scope(true);
  engine::sdk::Workers workers;
  const auto caller = std::this_thread::get_id();
  std::thread::id ranOn;
  workers.Run([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, caller) << "done before Run returned, on the caller's thread";

  std::atomic<bool> release{false};
  std::atomic<bool> done{false};
  // Run inline, this loop would never end, because release is set only after Run returns.
  workers.Run([&] {
    while (!release) std::this_thread::yield();
    done = true;
  }, /*mayBlock=*/true);
  EXPECT_FALSE(done) << "blocking work keeps its own thread, so the caller is not stuck";
  release = true;
  workers.JoinAll();
  EXPECT_TRUE(done);
}

TEST(SdkWorkers, ThreadModeRunsElsewhereAndAThrowIsContained) {
  InlineScope scope(false);
  engine::sdk::Workers workers;
  std::thread::id ranOn;
  workers.Run([&] { ranOn = std::this_thread::get_id(); });
  // An exception that escapes a std::thread terminates the process, so merely getting past JoinAll
  // proves that it was caught.
  workers.Run([] { throw std::runtime_error("boom"); });
  workers.JoinAll();
  // Read only after JoinAll, since the worker writes this plain variable.
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

}  // namespace
