#pragma once
// Plumbing shared by the SDK stand-ins: event files, hand-over to the main thread, workers.
//
// JsonLinesLog: each stand-in records what it was asked to do as one JSON object per line in a
// file of the data folder ("analytics_primary.jsonl", ...) and keeps the latest records in memory
// for tests (a window of kMemoryWindow records; the oldest go first, and the sequence numbers go
// on counting). When a line would take the file past kMaxFileBytes, the file is renamed to
// "<name>.1" (replacing an older one) and a new file starts, so the files of a long session stay
// within twice that size. A file that cannot be written is reported once (warning) and the
// memory record goes on. Thread-safe.
//
// MainThreadQueue: work finished on an SDK thread is posted here and run on the main thread by
// Drain(), which the SdkDispatchSystem calls once per frame (frame step 8, with the other
// results of worker threads). Each task runs behind a barrier: an exception is logged and the
// others still run. Post is thread-safe; Drain runs tasks posted before and during it.
//
//   engine::sdk::EnsureDispatch(world);             // once; GameManager does it at boot
//   engine::sdk::MainThreadQueue::Shared().Post([] { ... });   // from any thread
//
// Workers: the threads of a stand-in, joined by JoinAll() and by the destructor; threads that
// have finished are joined by the next Run, so a long session holds only the running ones.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/world_system.h"

namespace engine {
class World;
}

namespace engine::sdk {

class JsonLinesLog {
 public:
  static constexpr std::size_t kMemoryWindow = 128;
  static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u;

  // `fileName` in Settings().eventFolder (or the persistent data folder when that is empty).
  explicit JsonLinesLog(std::string fileName);

  // Stamps the record with a sequence number ("seq"), keeps it and appends it to the file.
  void Append(nlohmann::json record);
  // The records in memory, oldest first (at most kMemoryWindow).
  std::vector<nlohmann::json> records() const;
  std::size_t size() const;
  // Records appended since construction or the last Clear (counting those out of the window).
  std::size_t appended() const;
  // Forgets the records kept in memory and numbers the next from 0 again (the file keeps its
  // lines, and its size is counted again at the next line).
  void Clear();
  const std::string& fileName() const { return fileName_; }

 private:
  void AppendToFile(const std::string& line);

  std::string fileName_;
  mutable std::mutex mutex_;
  std::deque<nlohmann::json> records_;
  std::size_t sequence_ = 0;
  std::size_t appended_ = 0;
  std::filesystem::path openedPath_;  // the file fileBytes_ counts
  std::uintmax_t fileBytes_ = 0;
  bool reportedFailure_ = false;
};

class MainThreadQueue {
 public:
  static MainThreadQueue& Shared();
  void Post(std::function<void()> task);
  // Runs the posted tasks in order of posting; returns how many ran.
  std::size_t Drain();
  std::size_t pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

// Drains MainThreadQueue::Shared() at every frame's step 8.
class SdkDispatchSystem final : public WorldSystem {
 public:
  void OnApplyAsyncResults() override;
};
// Adds the dispatch system to the world unless it has one.
void EnsureDispatch(World& world);

class Workers {
 public:
  Workers() = default;
  ~Workers() { JoinAll(); }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  // Runs `body` on a new thread; in inline mode, in the calling thread unless `mayBlock` (a body
  // that waits for a test's release must keep its own thread).
  void Run(std::function<void()> body, bool mayBlock = false);
  void JoinAll();
  // Inline mode, for simulated (headless) runs: the stand-ins' background work finishes inside
  // the call, so what a run does no longer depends on thread scheduling. Continuations still
  // reach the game through MainThreadQueue at a later frame, as with a real SDK.
  static void SetInline(bool value);
  static bool Inline();

 private:
  struct Thread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex_;
  std::vector<Thread> threads_;
};

}  // namespace engine::sdk
