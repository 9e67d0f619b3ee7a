// The game's layer table: its numbers and masks, and the names it gives the engine at start-up
// so that content can name layers.
#include <gtest/gtest.h>

#include "framework/core/layers.h"
#include "framework/core/register_core_types.h"
#include "platform/data/registry.h"
#include "platform/physics/layers.h"

namespace {

TEST(Layers, RegisteringTheTypesNamesEveryLayerOfTheTable) {
  engine::LayerNames::Reset();
  engine::Registry registry;
  Tavik::RegisterFrameworkCoreTypes(registry);
  for (const auto& named : Tavik::Layers::All) {
    SCOPED_TRACE(std::string(named.name));
    EXPECT_EQ(Tavik::Layers::Mask(named.layer), 1u << named.layer);
    EXPECT_EQ(engine::LayerNames::NameToLayer(named.name), named.layer);
    EXPECT_EQ(engine::LayerNames::LayerToName(named.layer), named.name);
  }
  EXPECT_EQ(engine::LayerNames::LayerToName(3), "");  // the game leaves 3, 6, 7, 19 and 31 free
  EXPECT_EQ(engine::LayerNames::LayerToName(31), "");
  Tavik::RegisterLayerNames();  // again: nothing changes
  EXPECT_EQ(engine::LayerNames::NameToLayer("GlassWall"), Tavik::Layers::GlassWall);
}

TEST(Layers, MaskOutsideTheRangeIsEmpty) {
  EXPECT_EQ(Tavik::Layers::Mask(-1), 0u);
  EXPECT_EQ(Tavik::Layers::Mask(32), 0u);
  EXPECT_EQ(Tavik::Layers::Mask(31), 1u << 31);
  EXPECT_EQ(Tavik::Layers::GlassWallMask, 1u << 30);
}

}  // namespace
