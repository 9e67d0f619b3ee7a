// Crowd agents: arrival, velocity override, stop, warp, off-mesh placement, tile swaps.
#include <gtest/gtest.h>

#include <cmath>

#include "nav_test_scenes.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_surface.h"

using namespace engine;
using navtest::Scene;
using navtest::TestSettings;

namespace {
// Drives crowd agents over a small navigation mesh and checks where they end up. A test gives an
// agent a destination, steps the crowd, usually in slices of 1/60 s, and compares positions in the
// XZ plane, so height errors don't count. Tests that change the ground request a rebuild from the
// surface, land its results and only then step the crowd, so agents meet the new tiles on their
// next update.
constexpr float kDt = 1.0f / 60.0f;
float DistXZ(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavCrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = std::make_unique<NavSurface>(TestSettings());
    scene.Floor().WallWithGap();
    // A fatal failure in SetUp makes gtest skip the test body, so no test steps agents on a
    // surface that failed to build.
    ASSERT_TRUE(surface->Build(scene.Snapshot()));
  }
  NavAgentParams Params() const {
    NavAgentParams p;
    p.radius = 0.3f;
    p.height = 1.8f;
    p.speed = 3.5f;
    p.acceleration = 20.0f;
    return p;
  }
  void Run(float seconds) {
    // The cast drops the fraction, so a run can come out one step short of the time asked. Time
    // limits in the tests need slack for that.
    for (int i = 0; i < int(seconds / kDt); ++i) {
      surface->ApplyAsyncResults();
      surface->crowd().Update(kDt);
    }
  }
  Scene scene;
  std::unique_ptr<NavSurface> surface;
};
}  // namespace

TEST_F(NavCrowdTest, TwentyAgentsReachTheirGoalsAcrossTheWall) {
  NavCrowd& crowd = surface->crowd();
  std::vector<NavAgentId> ids;
  std::vector<glm::vec3> goals;
  for (int i = 0; i < 20; ++i) {
    const glm::vec3 start(2.0f + (i % 5) * 1.2f, 0.0f, 2.0f + (i / 5) * 1.2f);
    // Starts lie at x 2 to 6.8 and goals at x 12 to 18, on either side of the wall near x = 10.
    // Agent 7 is column 2, row 1: it goes from (4.4, 3.2) to (15, 4.5). Goals are 1.5 m apart,
    // more than two radii (0.6 m), so agents at rest don't push each other off.
    const glm::vec3 goal(12.0f + (i % 5) * 1.5f, 0.0f, 3.0f + (i / 5) * 1.5f);
    NavAgentId id = crowd.AddAgent(start, Params());
    ASSERT_NE(id, kNavNoAgent);
    ASSERT_TRUE(crowd.SetDestination(id, goal));
    ids.push_back(id);
    goals.push_back(goal);
  }
  bool all = false;
  for (int frame = 0; frame < 60 * 40 && !all; ++frame) {
    crowd.Update(kDt);
    // Reset every frame, so the loop ends early only when all agents are within 5 cm in the same
    // frame. Otherwise it gives up after 2400 frames and the checks below name the agents that
    // fell short.
    all = true;
    for (size_t i = 0; i < ids.size(); ++i) all &= DistXZ(crowd.Position(ids[i]), goals[i]) <= 0.05f;
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_LE(DistXZ(crowd.Position(ids[i]), goals[i]), 0.05f) << "agent " << i;
    EXPECT_LE(crowd.RemainingDistance(ids[i]), 0.05f);
    EXPECT_FALSE(crowd.PathPending(ids[i]));
  }
}

TEST_F(NavCrowdTest, VelocityOverrideMovesForOneFrameAndKeepsThePath) {
  NavCrowd& crowd = surface->crowd();
  NavAgentId id = crowd.AddAgent({5, 0, 5}, Params());
  ASSERT_NE(id, kNavNoAgent);
  const glm::vec3 p0 = crowd.Position(id);
  crowd.SetVelocity(id, {0, 0, 2});
  crowd.Update(0.1f);
  // 2 m/s over a single 0.1 s step gives 0.2 m, with no ramp-up from the acceleration limit.
  EXPECT_NEAR(crowd.Position(id).z - p0.z, 0.2f, 1e-3f);
  EXPECT_NEAR(crowd.Position(id).x, p0.x, 1e-3f);
  EXPECT_NEAR(crowd.Velocity(id).z, 2.0f, 1e-4f);
  // With a destination the override wins for its frame only.
  ASSERT_TRUE(crowd.SetDestination(id, {5, 0, 2}));
  // Points across the path, which runs towards -z, so movement along x can only come from the
  // override.
  crowd.SetVelocity(id, {1, 0, 0});
  const glm::vec3 p1 = crowd.Position(id);
  crowd.Update(0.1f);
  EXPECT_NEAR(crowd.Position(id).x - p1.x, 0.1f, 1e-3f);
  // No further override is set, so the agent must find its own way over the remaining 3.2 m or so.
  Run(3.0f);
  EXPECT_LE(DistXZ(crowd.Position(id), {5, 0, 2}), 0.05f);
}

TEST_F(NavCrowdTest, StoppedAgentHoldsAndResumes) {
  NavCrowd& crowd = surface->crowd();
  NavAgentId id = crowd.AddAgent({2, 0, 10}, Params());
  ASSERT_TRUE(crowd.SetDestination(id, {8, 0, 10}));
  Run(0.5f);
  crowd.SetStopped(id, true);
  Run(0.5f);  // brakes
  // Sampled after the braking time, so the drift while slowing down is not counted as movement.
  const glm::vec3 held = crowd.Position(id);
  Run(1.0f);
  EXPECT_LT(DistXZ(crowd.Position(id), held), 1e-3f);
  // Stopping must not drop the path: the agent resumes below without a new SetDestination.
  EXPECT_TRUE(crowd.HasPath(id));
  crowd.SetStopped(id, false);
  Run(3.0f);
  EXPECT_LE(DistXZ(crowd.Position(id), {8, 0, 10}), 0.05f);
}

TEST_F(NavCrowdTest, WarpKeepsDestinationAndOffMeshPlacesNothing) {
  NavCrowd& crowd = surface->crowd();
  EXPECT_EQ(crowd.AddAgent({5, 0, -10}, Params()), kNavNoAgent);
  NavAgentId id = crowd.AddAgent({2, 0, 18}, Params());
  ASSERT_TRUE(crowd.SetDestination(id, {18, 0, 18}));
  // Walking the 16 m from x = 2 would take over 4.5 s at 3.5 m/s. From the warp point about 3.2 m
  // are left, which fits the 2 s run below.
  ASSERT_TRUE(crowd.Warp(id, {15, 0, 17}));
  EXPECT_LE(DistXZ(crowd.Position(id), {15, 0, 17}), 0.01f);
  // Both refused calls must leave the agent and its earlier destination as they were; the arrival
  // at (18, 18) depends on it.
  EXPECT_FALSE(crowd.Warp(id, {50, 0, 50}));
  EXPECT_FALSE(crowd.SetDestination(id, {50, 0, 50}));
  Run(2.0f);
  EXPECT_LE(DistXZ(crowd.Position(id), {18, 0, 18}), 0.05f);
  crowd.RemoveAgent(id);
  EXPECT_FALSE(crowd.Valid(id));
  EXPECT_FALSE(crowd.SetDestination(id, {5, 0, 5}));
  // The slot is reused under a new id; the old id stays dead.
  NavAgentId again = crowd.AddAgent({2, 0, 18}, Params());
  EXPECT_NE(again, id);
  EXPECT_FALSE(crowd.Valid(id));
}

TEST_F(NavCrowdTest, AgentsSurviveTileSwapsUnderThem) {
  NavCrowd& crowd = surface->crowd();
  NavAgentId id = crowd.AddAgent({2, 0, 18}, Params());
  ASSERT_TRUE(crowd.SetDestination(id, {18, 0, 18}));
  // Rebuild the tiles around the agent every frame while it walks, as grass cuts do.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    const glm::vec3 p = crowd.Position(id);
    // The bounds follow the agent, 1 m to each side, so the tiles it walks on are the ones
    // rebuilt.
    surface->RequestRebuild(scene.Snapshot(), NavBounds{{p.x - 1, -1, p.z - 1}, {p.x + 1, 1, p.z + 1}});
    if (frame % 4 == 0) surface->CompleteAsyncRebuilds();  // some frames swap the very tile it stands on
    else surface->ApplyAsyncResults();
    crowd.Update(kDt);
  }
  // Lands the requests still open from the last frames, so the final second runs on a settled
  // mesh.
  surface->CompleteAsyncRebuilds();
  Run(1.0f);
  EXPECT_LE(DistXZ(crowd.Position(id), {18, 0, 18}), 0.05f);
}

TEST_F(NavCrowdTest, NewObstacleOnThePathIsWalkedAround) {
  NavCrowd& crowd = surface->crowd();
  NavAgentId id = crowd.AddAgent({11, 0, 2}, Params());
  ASSERT_TRUE(crowd.SetDestination(id, {19, 0, 2}));
  // At most about 1 m of walking, so the agent is under way but still short of the block at x =
  // 14.
  Run(0.3f);
  scene.Block(14, 0, 15, 5);  // blocks the straight way; the agent must go around at z > 5
  surface->RequestRebuild(scene.Snapshot(), NavBounds{{13, -1, -1}, {16, 3, 6}});
  surface->CompleteAsyncRebuilds();
  float maxZ = 0.0f;
  for (int i = 0; i < 60 * 8; ++i) {
    crowd.Update(kDt);
    maxZ = std::max(maxZ, crowd.Position(id).z);
  }
  // The block spans z 0 to 5 and the floor starts at z = 0, so the only way past is above z = 5.
  EXPECT_GT(maxZ, 5.0f);
  EXPECT_LE(DistXZ(crowd.Position(id), {19, 0, 2}), 0.05f);
}

// Priority: the more important agent (lower number) keeps its line; the other steps aside.
TEST_F(NavCrowdTest, LowerPriorityNumberKeepsItsWay) {
  // Returns the leader's largest sideways distance from the line z = 10. Each call builds its own
  // surface without the wall, so the two runs differ only in the leader's priority.
  auto deviation = [&](int leaderPriority) {
    NavSurface s(TestSettings());
    s.Build(Scene().Floor().Snapshot());
    NavCrowd& crowd = s.crowd();
    NavAgentParams p = Params();
    p.avoidancePriority = leaderPriority;
    NavAgentId leader = crowd.AddAgent({3, 0, 10}, p);
    p.avoidancePriority = 50;
    // 5 cm off the leader's line is far less than the two radii together (0.6 m), so one of them
    // has to give way.
    NavAgentId other = crowd.AddAgent({10, 0, 10.05f}, p);  // stands in the way
    crowd.SetDestination(leader, {17, 0, 10});
    crowd.SetDestination(other, {10, 0, 10.05f});
    float maxDev = 0.0f;
    for (int i = 0; i < 60 * 6; ++i) {
      crowd.Update(kDt);
      maxDev = std::max(maxDev, std::fabs(crowd.Position(leader).z - 10.0f));
    }
    EXPECT_LE(DistXZ(crowd.Position(leader), {17, 0, 10}), 0.05f);
    return maxDev;
  };
  const float equal = deviation(50);
  const float important = deviation(1);
  // The comparison is relative: if equal priorities push the leader 0.4 m aside, the important one
  // must stay under 0.2 m.
  EXPECT_LT(important, equal * 0.5f) << "equal " << equal << " important " << important;
}

TEST_F(NavCrowdTest, StoppingDistanceHoldsShortOfTheDestination) {
  NavCrowd& crowd = surface->crowd();
  NavAgentParams p = Params();
  p.stoppingDistance = 1.0f;
  NavAgentId id = crowd.AddAgent({2, 0, 10}, p);
  ASSERT_TRUE(crowd.SetDestination(id, {8, 0, 10}));
  Run(4.0f);
  const float d = DistXZ(crowd.Position(id), {8, 0, 10});
  EXPECT_LE(d, 1.0f);
  // The lower bound catches an agent that ignores the stopping distance and walks on to the goal;
  // up to 0.3 m of overshoot is accepted.
  EXPECT_GE(d, 0.7f);
  EXPECT_LT(glm::length(crowd.Velocity(id)), 0.05f);
  // A new destination walks again, all the way with stopping distance 0.
  p.stoppingDistance = 0.0f;
  crowd.SetParams(id, p);
  ASSERT_TRUE(crowd.SetDestination(id, {8, 0, 12}));
  Run(3.0f);
  EXPECT_LE(DistXZ(crowd.Position(id), {8, 0, 12}), 0.05f);
}

TEST_F(NavCrowdTest, AgentWhoseGroundVanishesIsPlacedAgainWhenItReturns) {
  NavCrowd& crowd = surface->crowd();
  NavAgentId id = crowd.AddAgent({5, 0, 5}, Params());
  ASSERT_TRUE(crowd.OnMesh(id));
  surface->RequestFullRebuild(Scene().Snapshot());  // nothing left
  surface->CompleteAsyncRebuilds();
  EXPECT_EQ(surface->TileCount(), 0);
  crowd.Update(kDt);
  EXPECT_FALSE(crowd.OnMesh(id));
  surface->RequestFullRebuild(scene.Snapshot());
  surface->CompleteAsyncRebuilds();
  // The same id is back on the mesh once the tiles land, before any further crowd update.
  EXPECT_TRUE(crowd.OnMesh(id));
  ASSERT_TRUE(crowd.SetDestination(id, {5, 0, 8}));
  Run(2.0f);
  EXPECT_LE(DistXZ(crowd.Position(id), {5, 0, 8}), 0.05f);
}
