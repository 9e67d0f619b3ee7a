// The authored grass look: the skin's variants load and validate, the noise asset is the table.
#include <gtest/gtest.h>

#include "level/field/grass_noise.h"
#include "level/field/grass_registration.h"
#include "level/field/grass_skin.h"
#include "level/field/grass_unit.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"

namespace {

TEST(GrassContent, SkinVariantsAndNoiseTable) {
  engine::Registry registry;
  Tavik::RegisterGrassComponents(registry);
  engine::Content content(GAME_CONTENT_DIR, registry);
  auto skin = content.LoadData<Tavik::GrassSkin>("Grass/GrassSkin");
  ASSERT_TRUE(skin);
  ASSERT_GE(skin->unitSkins.size(), 2u);
  for (const auto& u : skin->unitSkins) {
    EXPECT_EQ(u.mesh.Validate(), "");
    EXPECT_EQ(u.meshNew.Validate(), "");
  }
  // LoadMeshes gets a copy, so the loaded skin stays as it was for the size comparison.
  Tavik::GrassSkin copy = *skin;
  EXPECT_EQ(Tavik::GrassUnit::LoadMeshes(copy), int(skin->unitSkins.size()));
  // With two or more variants, a last chance of 1 fits a running total rather than separate
  // shares.
  EXPECT_FLOAT_EQ(Tavik::GrassUnit::meshes.back().chance, 1.0f);

  auto noise = content.LoadData<Tavik::GrassNoiseData>("Grass/GrassNoise");
  ASSERT_TRUE(noise);
  ASSERT_EQ(noise->x.size(), 4096u);
  // The size check above keeps the index in range. ASSERT stops at the first differing entry and
  // prints its index, instead of reporting up to 4096 failures.
  for (size_t i = 0; i < 4096; ++i) ASSERT_FLOAT_EQ(noise->x[i], GrassNoise::x()[i]) << i;
}

}  // namespace
