#include "framework/core/singleton.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Tavik {
namespace {

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

std::mutex& ResetsLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

namespace detail {

std::string SingletonTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
  // "Tavik::EventManager" -> "Tavik.EventManager"
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

void RegisterSingletonReset(void (*reset)()) {
  std::lock_guard<std::mutex> guard(ResetsLock());
  auto& resets = Resets();
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

}  // namespace detail

void ResetSingletons() {
  std::vector<void (*)()> copy;
  {
    std::lock_guard<std::mutex> guard(ResetsLock());
    copy = Resets();
  }
  for (auto* reset : copy) reset();
}

}  // namespace Tavik
