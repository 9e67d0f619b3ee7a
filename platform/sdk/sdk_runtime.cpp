#include "platform/sdk/sdk_runtime.h"

#include <atomic>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/storage/storage_paths.h"

namespace engine::sdk {

JsonLinesLog::JsonLinesLog(std::string fileName) : fileName_(std::move(fileName)) {}

void JsonLinesLog::Append(nlohmann::json record) {
  std::lock_guard<std::mutex> lock(mutex_);
  record["seq"] = sequence_++;
  records_.push_back(record);
  const SdkSettings& s = Settings();
  if (!s.writeEventFiles) return;
  std::string dirError;
  const std::filesystem::path folder = s.eventFolder.empty() ? PersistentDataPath(&dirError) : s.eventFolder;
  std::ofstream out(folder / fileName_, std::ios::app | std::ios::binary);
  if (out) out << record.dump() << '\n';
  if ((!out || !dirError.empty()) && !reportedFailure_) {
    reportedFailure_ = true;
    Log::Warning("sdk: cannot append to " + (folder / fileName_).string() +
                 (dirError.empty() ? "" : " (" + dirError + ")") + "; events are kept in memory only");
  }
}

std::vector<nlohmann::json> JsonLinesLog::records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

std::size_t JsonLinesLog::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_.size();
}

void JsonLinesLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
}

MainThreadQueue& MainThreadQueue::Shared() {
  // Never destroyed: SDK workers that finish while the process ends may still post.
  static MainThreadQueue* queue = new MainThreadQueue;
  return *queue;
}

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
  std::size_t ran = 0;
  for (;;) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(tasks_);
    }
    if (batch.empty()) return ran;
    for (auto& task : batch) {
      ++ran;
      try {
        if (task) task();
      } catch (const std::exception& e) {
        Log::Error(std::string("sdk: main-thread task threw: ") + e.what());
      } catch (...) {
        Log::Error("sdk: main-thread task threw");
      }
    }
  }
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.clear();
}

void SdkDispatchSystem::OnApplyAsyncResults() { MainThreadQueue::Shared().Drain(); }

void EnsureDispatch(World& world) {
  if (world.GetSystem<SdkDispatchSystem>() == nullptr) world.AddSystem(std::make_unique<SdkDispatchSystem>());
}

namespace {
std::atomic<bool> gInlineWorkers{false};

void RunGuarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    Log::Error(std::string("sdk: worker threw: ") + e.what());
  } catch (...) {
    Log::Error("sdk: worker threw");
  }
}
}  // namespace

void Workers::SetInline(bool value) { gInlineWorkers = value; }
bool Workers::Inline() { return gInlineWorkers; }

void Workers::Run(std::function<void()> body, bool mayBlock) {
  if (gInlineWorkers && !mayBlock) {
    RunGuarded(body);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  threads_.emplace_back([body = std::move(body)] { RunGuarded(body); });
}

void Workers::JoinAll() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(threads_);
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

}  // namespace engine::sdk
