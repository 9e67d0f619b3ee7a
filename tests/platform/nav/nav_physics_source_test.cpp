// Physics colliders as navigation build sources (kept apart from the render headers).
#include <gtest/gtest.h>

#ifdef GAME_NAV_TEST_PHYSICS
#include "nav_test_scenes.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"

using namespace engine;

// Builds a navigation mesh from box colliders in a world and samples it through the navigation
// system. Each box tests one rule: solid ones shape the mesh, while triggers and boxes on a
// masked-out layer leave the ground beneath them walkable.
TEST(NavPhysicsSources, SolidCollidersAreGroundTriggersAndOtherLayersAreNot) {
  World world;
  GameObject* root = world.CreateObject("NavRoot");
  auto& surface = root->AddComponent<NavMeshSurface>();
  const NavBuildSettings s = navtest::TestSettings();
  surface.agentRadius = s.agentRadius;
  surface.overrideVoxelSize = surface.overrideTileSize = true;
  surface.voxelSize = s.voxelSize;
  surface.tileSize = s.tileSize;
  surface.minRegionArea = s.minRegionArea;
  surface.useGeometry = NavCollectGeometry::PhysicsColliders;
  // Clears bit 13 only, the layer given to the "Enemy" box below.
  surface.layerMask = ~(1u << 13);
  auto place = [&](const char* name, glm::vec3 at, glm::vec3 size) {
    GameObject* o = world.CreateObject(name, root);
    o->transform().SetPosition(at);
    auto& box = o->AddComponent<BoxCollider>();
    box.SetSize(size);
    return std::pair{o, &box};
  };
  // Centre -0.1 with height 0.2 puts the top at y = 0, the height sampled below.
  place("Ground", {5, -0.1f, 5}, {10, 0.2f, 10});
  place("Trigger", {2, 1, 2}, {2, 2, 2}).second->SetIsTrigger(true);
  place("Wall", {8, 1, 8}, {2, 2, 2});
  place("Enemy", {2, 1, 8}, {2, 2, 2}).first->SetLayer(13);
  ASSERT_TRUE(surface.BuildNavMesh());
  NavSystem& nav = NavSystem::Ensure(world);
  NavMeshHit hit;
  EXPECT_TRUE(nav.SamplePosition({5, 0, 5}, 0.2f, hit)) << "ground";
  EXPECT_TRUE(nav.SamplePosition({2, 0, 2}, 0.2f, hit)) << "a trigger is no obstacle";
  // The wall covers 7 to 9 on both axes, so the nearest open ground is at least 1 m away, beyond
  // the 0.5 m search.
  EXPECT_FALSE(nav.SamplePosition({8, 0, 8}, 0.5f, hit)) << "a solid box is";
  EXPECT_TRUE(nav.SamplePosition({2, 0, 8}, 0.2f, hit)) << "layer outside the mask";
}
#endif
