/*
 * Keeps two maps for component types, name to registration and C++ type to name, so a lookup by
 * object goes through the name map too.
 */
#include "platform/data/registry.h"

namespace engine {

Registry& Registry::Global() {
  static Registry r;
  return r;
}

void Registry::AddComponentType(ComponentType t) {
  // Must run before the move below, which empties t. Registering a name again replaces its entry
  // in both maps' path.
  byType_[t.type] = t.name;
  components_[t.name] = std::move(t);
}

const Registry::ComponentType* Registry::FindComponent(std::string_view name) const {
  auto it = components_.find(name);
  return it == components_.end() ? nullptr : &it->second;
}

const Registry::ComponentType* Registry::FindComponent(const Component& component) const {
  auto it = byType_.find(typeid(component));
  return it == byType_.end() ? nullptr : FindComponent(it->second);
}

const Registry::DataAssetType* Registry::FindDataAsset(std::string_view name) const {
  auto it = dataTypes_.find(name);
  return it == dataTypes_.end() ? nullptr : &it->second;
}

std::string Registry::ComponentNames() const {
  std::string s;
  for (const auto& [name, t] : components_) s += (s.empty() ? "" : ", ") + name;
  return s;
}

}  // namespace engine
