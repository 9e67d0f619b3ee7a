/*
 * Keeps the layer names in one process-wide table indexed by layer number, where an empty string
 * marks an unnamed layer.
 */
#include "platform/physics/layers.h"

#include <utility>

namespace engine {
namespace {

std::array<std::string, kLayerCount>& Table() {
  static std::array<std::string, kLayerCount> table;
  return table;
}

}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
  // Unnamed slots are empty strings, so an empty name would otherwise match the first free layer.
  if (name.empty()) return -1;
  const auto& t = Table();
  for (int i = 0; i < kLayerCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kLayerCount) return empty;
  return Table()[layer];
}

uint32_t LayerNames::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

bool LayerNames::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return false;
  // An empty name yields -1 here, so several layers can be freed; a layer may also get its own
  // name again.
  const int holder = NameToLayer(name);
  if (holder >= 0 && holder != layer) return false;
  Table()[layer] = std::move(name);
  return true;
}

void LayerNames::Reset() { Table().fill(std::string()); }

}  // namespace engine
