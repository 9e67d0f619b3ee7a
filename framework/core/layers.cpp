/*
 * Copies the constexpr layer table into the engine's name list, one call per entry.
 */
#include "framework/core/layers.h"

#include <string>

#include "platform/physics/layers.h"

namespace Tavik {

void RegisterLayerNames() {
  for (const Layers::Named& named : Layers::All) engine::LayerNames::SetName(named.layer, std::string(named.name));
}

}  // namespace Tavik
