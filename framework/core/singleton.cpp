/*
 * Turns a type's mangled name into the dotted form that singleton.h puts in object names and log
 * messages.
 */
#include "framework/core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tavik {
namespace detail {

std::string SingletonTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
  // "Tavik::EventManager" -> "Tavik.EventManager"
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      // Skips the second colon, so a pair yields one dot.
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

}  // namespace detail
}  // namespace Tavik
