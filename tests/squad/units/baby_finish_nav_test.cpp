// Five units walk on a real navigation mesh into one boarding point: each boards (within 0.05)
// and raises OnFinish once; nothing holds one outside the boarding radius.
#include <gtest/gtest.h>

#include <map>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_source_provider.h"
#include "tests/squad/units/baby_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;

// Gives the navigation build a plain box to walk on without any mesh or collider.
class FloorSource : public engine::Component, public engine::INavSourceProvider {
 public:
  glm::vec3 size{1.0f};
  void CollectNavSources(std::vector<engine::NavBuildSource>& out) const override {
    // The matrix carries the object's position, so the floor must be placed before the build reads
    // it.
    out.push_back(engine::NavBuildSource::Box(transform().localToWorldMatrix(), size));
  }
};

// Builds a real mesh over a flat 20 by 20 floor and answers the two level questions that the
// finish walk asks.
class NavFinish : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    engine::GameObject* root = world->CreateObject("NavRoot");
    auto& surface = root->AddComponent<engine::NavMeshSurface>();
    surface.agentRadius = 0.3f;
    surface.agentHeight = 1.8f;
    surface.agentClimb = 0.3f;
    // Both override flags are raised together, so the voxel and tile sizes set below replace the
    // default ones.
    surface.overrideVoxelSize = surface.overrideTileSize = true;
    surface.voxelSize = 0.1f;
    surface.tileSize = 32;
    surface.minRegionArea = 0.5f;
    engine::GameObject* floor = world->CreateObject("Floor", root);
    // With the box centred on its object, the top lies at -0.1 + 0.2 / 2 = 0, the height at which
    // units start and board. Along x and z it covers 0 to 20, which contains the whole walk.
    floor->transform().SetPosition({10, -0.1f, 10});
    floor->AddComponent<FloorSource>().size = {20, 0.2f, 20};
    ASSERT_TRUE(surface.BuildNavMesh());
    Tavik::SquadLevelLink::Overrides().shipPosInside = [this] { return std::optional<glm::vec3>(inside); };
    // The finish line at z 13 lies between the start near z 8 and the boarding point at z 16, so
    // each unit must cross it on its way.
    Tavik::SquadLevelLink::Overrides().finishPos = [this] { return std::optional<glm::vec3>(glm::vec3(10, 0, 13)); };
  }
  glm::vec3 inside{10.0f, 0.0f, 16.0f};
};

TEST_F(NavFinish, FiveUnitsConvergingOnOnePointAllBoardOnce) {
  std::vector<Unit> units;
  for (int i = 0; i < 5; ++i) {
    // Starts are one apart in x, from 8 to 12, and alternate between z 8.0 and 8.3, so the units
    // arrive from different sides and crowd each other at the end.
    Unit u = MakeUnit(*world, {8.0f + i, 0.0f, 8.0f + 0.3f * (i % 2)});
    u.agent->stoppingDistance = 0.5f;  // whatever the template says, the finish walk stops at 0
    u.agent->acceleration = 20.0f;
    units.push_back(u);
  }
  // Gives the agents time to settle on the mesh; the check that follows makes sure they can walk
  // at all.
  Frames(2);
  for (Unit& u : units) ASSERT_TRUE(u.agent->isOnNavMesh());
  std::map<Tavik::Baby*, int> finished;
  // The subscription lasts as long as sub. The map is declared before it, so it outlives the
  // handler that writes to it.
  auto sub = Tavik::Baby::OnFinish.Subscribe([&](Tavik::Baby& b) { ++finished[&b]; });
  for (Unit& u : units) ASSERT_TRUE(u.baby->ChangeState(State::Finish, true));
  int frames = 0;
  // Ends when each unit has raised the event at least once, or after 1200 frames, so that a unit
  // stuck outside the radius fails the test instead of hanging it. An earlier repeat shows up
  // below as a count above 1.
  while (finished.size() < units.size() && frames < 1200) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(finished.size(), units.size()) << "after " << frames << " frames";
  for (auto& [baby, count] : finished) EXPECT_EQ(count, 1);
  for (Unit& u : units) EXPECT_FALSE(u.object->activeSelf());
  EXPECT_EQ(coins, 5 * Tavik::Baby::kFinishBonusGems) << "each crossed the finish line once";
}

}  // namespace
}  // namespace squad_test
