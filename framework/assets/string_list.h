#pragma once
// StringList: a component holding a list of texts set in content.
//
//   {"type": "StringList", "strings": ["a", "b"]}
//   list.Count();  list[1];  list.Contains("b");
// The indexer throws std::out_of_range for a position outside the list; Contains compares
// exactly, in order.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace Tavik {

class StringList : public engine::Component {
 public:
  std::vector<std::string> strings;

  int Count() const { return static_cast<int>(strings.size()); }
  const std::string& operator[](int index) const;
  bool Contains(const std::string& name) const;

  template <class V>
  void Describe(V& v) {
    v("strings", strings);
  }
};

}  // namespace Tavik
