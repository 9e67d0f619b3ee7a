// The navigation visibility test and path length on a small real navigation mesh.
#include <gtest/gtest.h>

#include "framework/core/extension_methods.h"
#include "framework/core/navmesh_util.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_source_provider.h"

namespace {

// Feeds one box to the mesh build. The object's transform gives the placement and the field gives
// the full edge lengths, so both must be set before the mesh is built.
class BoxSource : public engine::Component, public engine::INavSourceProvider {
 public:
  glm::vec3 size{1.0f};
  void CollectNavSources(std::vector<engine::NavBuildSource>& out) const override {
    out.push_back(engine::NavBuildSource::Box(transform().localToWorldMatrix(), size));
  }
};

// A 20 x 20 floor; a wall along x = 10 from z = 0 to z = 16 (a gap from 16 to 20); a closed pen
// around (15, 5).
class NavViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = world.CreateObject("NavRoot");
    surface = &root->AddComponent<engine::NavMeshSurface>();
    // The same radius is given to the agent below, so the mesh is cut back from the walls for the
    // body that will walk on it.
    surface->agentRadius = 0.3f;
    surface->agentHeight = 1.8f;
    surface->agentClimb = 0.3f;
    surface->overrideVoxelSize = surface->overrideTileSize = true;
    surface->voxelSize = 0.1f;
    surface->tileSize = 32;
    surface->minRegionArea = 0.5f;
    // Centred at y = -0.1 with a height of 0.2, the floor has its top at y = 0, the height of the
    // positions used in the tests.
    Box(root, {10, -0.1f, 10}, {20, 0.2f, 20});
    Box(root, {10, 1, 8}, {0.4f, 2, 16});
    // The four pen walls overlap at the corners and leave no gap: this one spans x from 12.8 to
    // 17.2, and the side walls reach exactly those outer edges.
    Box(root, {15, 1, 3}, {4.4f, 2, 0.4f});
    Box(root, {15, 1, 7}, {4.4f, 2, 0.4f});
    Box(root, {13, 1, 5}, {0.4f, 2, 4.4f});
    Box(root, {17, 1, 5}, {0.4f, 2, 4.4f});
    // The boxes have to exist by now, as the build collects them. A failed build ends the set-up
    // here, and the test body is then not run.
    ASSERT_TRUE(surface->BuildNavMesh());
    engine::GameObject* unit = world.CreateObject("Guard");
    unit->transform().SetPosition({3, 0, 3});
    agent = &unit->AddComponent<engine::NavAgent>();
    agent->radius = 0.3f;
    world.Step();
  }
  void Box(engine::GameObject* parent, glm::vec3 centre, glm::vec3 size) {
    engine::GameObject* o = world.CreateObject("Box", parent);
    o->transform().SetPosition(centre);
    o->AddComponent<BoxSource>().size = size;
  }
  engine::World world;
  engine::NavMeshSurface* surface = nullptr;
  engine::NavAgent* agent = nullptr;
};

TEST_F(NavViewTest, CanViewOnlyWhatIsReachableWithoutADetour) {
  EXPECT_TRUE(NavmeshUtil::CanView(*agent, {3, 0, 8})) << "straight ahead on flat ground";
  EXPECT_TRUE(NavmeshUtil::CanView(*agent, {8, 0, 9})) << "diagonal, same side of the wall";
  // The target can be reached through the gap, so this result depends on the shape of the route
  // and not on reachability alone.
  EXPECT_FALSE(NavmeshUtil::CanView(*agent, {12, 0, 3})) << "behind the wall: only a long detour";
  EXPECT_FALSE(NavmeshUtil::CanView(*agent, {15, 0, 5})) << "inside the closed pen";
  EXPECT_FALSE(NavmeshUtil::CanView(*agent, {3, 0, 3})) << "its own ground position";
}

TEST_F(NavViewTest, CanFindWayToAddsThePathLengthAndKeepsItOnFailure) {
  // Starting at 1 tells adding from overwriting: the path from z = 3 to z = 8 is 5 long, so the
  // sum must be about 6.
  float way = 1.0f;
  EXPECT_TRUE(ExtensionMethods::CanFindWayTo(*agent, {3, 0, 8}, way));
  EXPECT_NEAR(way, 1.0f + 5.0f, 0.15f);

  float detour = 0.0f;
  EXPECT_TRUE(ExtensionMethods::CanFindWayTo(*agent, {12, 0, 3}, detour));
  // The straight line is only 9 long. By way of the wall's end near (10, 16) it is roughly 15 + 13
  // = 28, so a bound of 20 separates the two without fixing the exact path.
  EXPECT_GT(detour, 20.0f) << "around the end of the wall";

  float unchanged = 2.5f;
  EXPECT_FALSE(ExtensionMethods::CanFindWayTo(*agent, {15, 0, 5}, unchanged));
  EXPECT_FLOAT_EQ(unchanged, 2.5f);
  agent->SetEnabled(false);
  // The same target succeeded at the start of the test, so only the disabled agent can cause this
  // failure.
  EXPECT_FALSE(ExtensionMethods::CanFindWayTo(*agent, {3, 0, 8}, unchanged));
  EXPECT_FLOAT_EQ(unchanged, 2.5f);
}

}  // namespace
