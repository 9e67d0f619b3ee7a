/*
 * Gives bounds-checked access to the list's texts and a linear search over them.
 */
#include "framework/assets/string_list.h"

#include <stdexcept>

namespace Tavik {

const std::string& StringList::operator[](int index) const {
  // Negative positions are refused here, before the cast to size_t would turn -1 into a huge
  // index.
  if (index < 0 || index >= Count())
    throw std::out_of_range("StringList: position " + std::to_string(index) + " outside " + std::to_string(Count()) + " string(s)");
  return strings[static_cast<std::size_t>(index)];
}

bool StringList::Contains(const std::string& name) const {
  for (const auto& s : strings)
    if (s == name) return true;
  return false;
}

}  // namespace Tavik
