// The squad steered by a scripted stick on a flat 20 x 20 navigation floor.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/random.h"

#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_source_provider.h"
#include "squad/group/baby_group.h"
#include "squad/input/joystick.h"
#include "tests/squad/units/baby_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;

// Provides the floor from which a navigation mesh is built, so that real agents can be steered by
// a scripted stick. The fixture below builds the mesh, then creates the joystick and the squad
// group; a test places its units, sets a stick direction and runs frames, in which the group turns
// the stick into destinations and states. Units need a few frames on the finished mesh before they
// are handed to the group. The later tests kill units by damage and check who leads next.
class SteerFloor : public engine::Component, public engine::INavSourceProvider {
 public:
  // Adds one box, 20 wide and deep and 0.2 thick, placed by the object's transform. With the floor
  // at (10, -0.1, 10) it covers 0 to 20 in x and z, and its top is at y = 0, where the units are
  // placed.
  void CollectNavSources(std::vector<engine::NavBuildSource>& out) const override {
    out.push_back(engine::NavBuildSource::Box(transform().localToWorldMatrix(), {20, 0.2f, 20}));
  }
};

// Holds the mesh, the stick and a group that has no units until Squad is called.
class Steering : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    engine::GameObject* root = world->CreateObject("NavRoot");
    auto& surface = root->AddComponent<engine::NavMeshSurface>();
    surface.agentRadius = 0.3f;
    surface.agentHeight = 1.8f;
    surface.agentClimb = 0.3f;
    surface.overrideVoxelSize = surface.overrideTileSize = true;
    surface.voxelSize = 0.1f;
    surface.tileSize = 32;
    surface.minRegionArea = 0.5f;
    engine::GameObject* floor = world->CreateObject("Floor", root);
    floor->transform().SetPosition({10, -0.1f, 10});
    floor->AddComponent<SteerFloor>();
    // Must come after the floor object has its component, since the mesh is built from the sources
    // that exist at this moment.
    ASSERT_TRUE(surface.BuildNavMesh());
    Tavik::BabyGroup::levelStartedHook = [] { return true; };
    joystick = &world->CreateObject("Joystick")->AddComponent<::Joystick>();
    group = &world->CreateObject("BabyGroup")->AddComponent<Tavik::BabyGroup>();
  }
  // Units at the given places; the first leads.
  void Squad(std::initializer_list<glm::vec3> places) {
    // The order of the places is the order in the squad, so the first entry becomes the leader and
    // the tests can refer to units by index.
    for (const glm::vec3& p : places) units.push_back(MakeUnit(*world, p));
    // Gives the agents time to settle on the mesh, which the loop below requires of each unit
    // before the group gets the list.
    Frames(2);
    std::vector<Tavik::Baby*> list;
    for (Unit& u : units) {
      ASSERT_TRUE(u.agent->isOnNavMesh());
      list.push_back(u.baby);
    }
    group->SetBabies(list);
    group->AppearEffect();
  }
  ::Joystick* joystick = nullptr;
  Tavik::BabyGroup* group = nullptr;
  std::vector<Unit> units;
};

TEST_F(Steering, AStickInsideTheDeadZoneMovesNothing) {
  Squad({{10, 0, 10}, {11, 0, 10}});
  std::vector<glm::vec3> start;
  for (Unit& u : units) start.push_back(u.object->transform().position());
  joystick->SetScriptedDirection({0.19f, 0.0f});  // past the stick's own dead zone (0), short of 0.2
  Frames(30);
  // The stick itself reports a touch at 0.19, so the stillness checked next comes from the group's
  // own threshold of 0.2 and not from a missing input.
  EXPECT_TRUE(joystick->Touching());
  EXPECT_FALSE(group->IsRunning());
  EXPECT_EQ(group->Direction(), glm::vec3(0.0f));
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_NE(units[i].baby->State(), State::Running);
    const glm::vec3 p = units[i].object->transform().position();
    // Only x and z are compared, so a small change of height on the mesh does not count as
    // movement.
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(start[i].x, start[i].z)), 0.1f) << "a running unit covers metres";
  }
}

TEST_F(Steering, TheLeaderRunsAlongTheStickAndReleaseStopsEveryoneAsDummies) {
  Squad({{10, 0, 6}, {11, 0, 5}, {9, 0, 5}});
  joystick->SetScriptedDirection({0.0f, 1.0f});
  // 60 frames are one second: the leader has to get from z = 6 past 7, and the followers from 5
  // past 5.5.
  Frames(60);
  EXPECT_TRUE(group->IsRunning());
  EXPECT_GT(units[0].object->transform().position().z, 7.0f) << "stick up is world +z";
  EXPECT_NEAR(units[0].object->transform().forward().z, 1.0f, 1e-3f);
  for (Unit& u : units) EXPECT_EQ(u.baby->State(), State::Running);
  for (int i = 1; i < 3; ++i) EXPECT_GT(units[i].object->transform().position().z, 5.5f) << "followers come along";
  joystick->ClearScriptedDirection();
  // One frame is enough: the release has to stop the squad in the same frame in which the stick
  // reports it.
  Frames(1);
  EXPECT_FALSE(group->IsRunning());
  for (Unit& u : units) {
    EXPECT_EQ(u.baby->State(), State::Dummy);
    // A stopped agent is recognised by a destination at its own position, not by its speed.
    EXPECT_LT(glm::distance(u.agent->destination(), u.object->transform().position()), 0.2f) << "stopped";
  }
}

TEST_F(Steering, FollowersBehindHeadForTheLeaderThoseAheadKeepTheirWay) {
  // With the stick along +z the leader at z = 10 has one follower behind it at 7 and one ahead at
  // 13. The one ahead gets a goal of its own, well away from the leader, so that a redirect would
  // be noticed.
  Squad({{10, 0, 10}, {10, 0, 7}, {12, 0, 13}});
  const glm::vec3 aheadGoal(14, 0, 16);
  units[2].agent->SetDestination(aheadGoal);
  joystick->SetScriptedDirection({0.0f, 1.0f});
  // After a single frame the leader has hardly moved, so its current position can still be
  // compared with the destination the follower was given.
  Frames(1);
  EXPECT_LT(glm::distance(units[1].agent->destination(), units[0].object->transform().position()), 0.3f);
  EXPECT_LT(glm::distance(units[2].agent->destination(), aheadGoal), 0.1f);
}

TEST_F(Steering, AnAttackingLeaderIsNotSteeredButTheFollowersAre) {
  Squad({{10, 0, 10}, {10, 0, 7}});
  ASSERT_TRUE(units[0].baby->ChangeState(State::Attack, true));
  // Read after the change to Attack and before the stick moves, so the exact comparison further
  // down covers the steering frame and nothing else.
  const glm::vec3 before = units[0].agent->destination();
  joystick->SetScriptedDirection({0.0f, 1.0f});
  Frames(1);
  EXPECT_EQ(units[0].baby->State(), State::Attack);
  EXPECT_EQ(units[0].agent->destination(), before);
  EXPECT_EQ(units[1].baby->State(), State::Running);
}

// ---- Leader succession ---------------------------------------------------------------------------

TEST_F(Steering, WithTheMiniImposterAndOneOtherLeftTheOtherAlwaysLeads) {
  // Repeated over twelve seeds because one right choice could be luck. If two units were drawn
  // with equal chance, twelve hits in a row would happen once in 4096 runs.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    units.clear();
    Squad({{10, 0, 10}, {11, 0, 10}, {12, 0, 10}});
    // The small scale is what makes the unit count as the spare, as the next line confirms, so it
    // has to be set before the leader dies.
    units[2].object->transform().SetLocalScale(glm::vec3(0.1f));  // the tiny spare
    ASSERT_TRUE(units[2].baby->IsMiniImposter());
    // Seeded after the squad is set up, so that random numbers drawn during the set-up cannot
    // shift the sequence used for the succession.
    engine::Random::Shared().Seed(seed);
    units[0].baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
    EXPECT_EQ(group->LeaderBaby(), units[1].baby) << "seed " << seed;
    EXPECT_EQ(group->Babies().size(), 2u);
  }
}

TEST_F(Steering, TheActivatedMiniImposterTakesOverWhenItIsTheLastUnit) {
  Squad({{10, 0, 10}, {12, 0, 10}});
  units[1].object->transform().SetLocalScale(glm::vec3(0.1f));
  // Has to be set before the leader dies. The takeover uses the flag up, so it is false again
  // afterwards.
  group->miniImposterActived = true;
  units[0].baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  EXPECT_EQ(group->LeaderBaby(), units[1].baby);
  EXPECT_FALSE(group->miniImposterActived);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "mini_imposter"), sounds.end());
}

TEST_F(Steering, AFollowersDeathLeavesTheLeadAndTheLastDeathLeavesNone) {
  Squad({{10, 0, 10}, {12, 0, 10}});
  // The follower goes first, so the lead must stay where it is while the squad shrinks from two to
  // one. The leader's death then empties the squad.
  units[1].baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  EXPECT_EQ(group->LeaderBaby(), units[0].baby);
  EXPECT_EQ(group->Babies().size(), 1u);
  units[0].baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  EXPECT_TRUE(group->Babies().empty());
  EXPECT_EQ(group->ActionBabyCount(), 0);
  Frames(2);  // steering with a dead leader does nothing
}

TEST_F(Steering, ACardWithoutALeaderOnlyLogs) {
  // The group has no units here. The missing leader has to be noticed before the card is used,
  // because the card is null.
  group->TakeOpenDoorCard(nullptr);
  EXPECT_TRUE(Logged("Cant Take Card without Leader baby!"));
}

}  // namespace
}  // namespace squad_test
