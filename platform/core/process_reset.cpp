#include "platform/core/process_reset.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/core/guard.h"

namespace engine {
namespace {

struct Resets {
  std::mutex lock;
  std::vector<ProcessResetFn> list;
};

// Made on first use, so registrations from any file's static initialisation find it; never
// destroyed, so registrations and resets during exit find it too.
Resets& Registered() {
  static Resets* resets = new Resets();
  return *resets;
}

}  // namespace

void RegisterProcessReset(ProcessResetFn reset) {
  if (reset == nullptr) return;
  Resets& r = Registered();
  std::lock_guard<std::mutex> guard(r.lock);
  if (std::find(r.list.begin(), r.list.end(), reset) == r.list.end()) r.list.push_back(reset);
}

void ResetProcessState() {
  Resets& r = Registered();
  for (std::size_t i = 0;; ++i) {
    ProcessResetFn reset = nullptr;
    {
      std::lock_guard<std::mutex> guard(r.lock);
      if (i >= r.list.size()) break;
      reset = r.list[i];
    }
    Guarded("process reset", reset);
  }
}

std::size_t ProcessResetCount() {
  Resets& r = Registered();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.list.size();
}

}  // namespace engine
