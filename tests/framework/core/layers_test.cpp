// The game's layer numbers must agree with the physics layer table, since content and code name
// layers by number and the physics filter reads masks.
#include <gtest/gtest.h>

#include "framework/core/layers.h"
#include "platform/physics/layers.h"

namespace {

TEST(Layers, EveryNamedLayerMatchesThePhysicsTableAndItsMask) {
  for (const auto& named : Tavik::Layers::All) {
    SCOPED_TRACE(std::string(named.name));
    EXPECT_EQ(Tavik::Layers::Mask(named.layer), 1u << named.layer);
    EXPECT_EQ(engine::LayerNames::NameToLayer(named.name), named.layer);
  }
}

TEST(Layers, MaskOutsideTheRangeIsEmpty) {
  EXPECT_EQ(Tavik::Layers::Mask(-1), 0u);
  EXPECT_EQ(Tavik::Layers::Mask(32), 0u);
  EXPECT_EQ(Tavik::Layers::Mask(31), 1u << 31);
  EXPECT_EQ(Tavik::Layers::GlassWallMask, 1u << 30);
}

}  // namespace
