#include "platform/sdk/sdk_runtime.h"

#include <atomic>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/storage/storage_paths.h"

namespace engine::sdk {

JsonLinesLog::JsonLinesLog(std::string fileName) : fileName_(std::move(fileName)) {}

// One lock spans numbering, file write and window, so lines in the file follow "seq" order even
// when several threads append at once.
void JsonLinesLog::Append(nlohmann::json record) {
  std::lock_guard<std::mutex> lock(mutex_);
  record["seq"] = sequence_++;
  ++appended_;
  if (Settings().writeEventFiles) AppendToFile(record.dump() + '\n');
  records_.push_back(std::move(record));
  while (records_.size() > kMemoryWindow) records_.pop_front();
}

// Append calls this with mutex_ held, which is what protects openedPath_, fileBytes_ and
// reportedFailure_; locking again here would deadlock.
void JsonLinesLog::AppendToFile(const std::string& line) {
  const SdkSettings& s = Settings();
  std::string dirError;
  const std::filesystem::path folder = s.eventFolder.empty() ? PersistentDataPath(&dirError) : s.eventFolder;
  const std::filesystem::path path = folder / fileName_;
  std::error_code ec;
  if (path != openedPath_) {  // first line, or the folder changed: count what is there
    openedPath_ = path;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    fileBytes_ = ec ? 0 : size;
  }
  // The limit is 262144 bytes: at 262000, a 144-byte line still fits, while a 145-byte line
  // rotates the file first. The test for a non-empty file lets a single line longer than the limit
  // be written whole instead of rotating nothing.
  if (fileBytes_ > 0 && fileBytes_ + line.size() > kMaxFileBytes) {
    std::filesystem::path older = path;
    older += ".1";
    std::filesystem::rename(path, older, ec);
    if (ec) std::filesystem::remove(path, ec);  // never let the file grow without bound
    fileBytes_ = 0;
  }
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line;
  if (out) fileBytes_ += line.size();
  if ((!out || !dirError.empty()) && !reportedFailure_) {
    reportedFailure_ = true;
    Log::Warning("sdk: cannot append to " + path.string() + (dirError.empty() ? "" : " (" + dirError + ")") +
                 "; events are kept in memory only");
  }
}

std::vector<nlohmann::json> JsonLinesLog::records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {records_.begin(), records_.end()};
}

std::size_t JsonLinesLog::appended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return appended_;
}

std::size_t JsonLinesLog::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_.size();
}

void JsonLinesLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
  appended_ = 0;
  sequence_ = 0;
  openedPath_.clear();
  reportedFailure_ = false;
}

MainThreadQueue& MainThreadQueue::Shared() {
  // Never destroyed: SDK workers that finish while the process ends may still post.
  static MainThreadQueue* queue = new MainThreadQueue;
  return *queue;
}
namespace {
// Work a previous game's SDK calls left for the main thread is dropped.
const ProcessReset resetQueue{[] { MainThreadQueue::Shared().Clear(); }};
}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

// Each batch is swapped out so tasks run without the lock and may call Post themselves. If A posts
// B, the first pass runs A, the second runs B, the third finds nothing and 2 is returned. A task
// that reposts itself every time would keep this loop from ending.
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

// An exception that leaves a thread's function ends the process, so both worker and inline bodies
// go through here.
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
  std::vector<std::thread> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->done->load()) {
        // Only moved out under the lock; the join comes after it is released, so other callers
        // don't wait on a thread's exit.
        finished.push_back(std::move(it->thread));
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
    // The flag lives on the heap, shared with the thread, because the entry holding it moves when
    // the vector grows or erases.
    auto done = std::make_shared<std::atomic<bool>>(false);
    threads_.push_back({std::thread([body = std::move(body), done] {
                          RunGuarded(body);
                          done->store(true);
                        }),
                        done});
  }
  for (auto& t : finished) t.join();
}

void Workers::JoinAll() {
  std::vector<Thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the list out first leaves the mutex free during the joins, so a body still running
    // can call Run. A body must not call JoinAll on its own Workers, as a thread cannot join
    // itself.
    threads.swap(threads_);
  }
  for (auto& t : threads)
    if (t.thread.joinable()) t.thread.join();
}

}  // namespace engine::sdk
