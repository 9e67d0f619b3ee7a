// Navigation components in a world: surfaces collecting sources, agents moving transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nav_test_scenes.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_source_provider.h"
#include "platform/nav/nav_system.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

using namespace engine;

namespace {

// Gives an object a box of navigation geometry without any render mesh. The matrix is read when
// sources are collected, so moving the object takes effect at the next build.
class BoxSource : public Component, public INavSourceProvider {
 public:
  glm::vec3 size{1.0f};
  void CollectNavSources(std::vector<NavBuildSource>& out) const override {
    out.push_back(NavBuildSource::Box(transform().localToWorldMatrix(), size));
  }
};

// Height is left out, so a small offset between the mesh surface and the target does not count as
// distance.
float DistXZ(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavWorldTest : public ::testing::Test {
 protected:
  // The surface sits on the root, and the floor is its child with its top at y = 0, spanning 0 to
  // 20 in x and z. Nothing is built here: each test calls BuildNavMesh itself once its scene is
  // ready.
  void SetUp() override {
    root = world.CreateObject("NavRoot");
    surface = &root->AddComponent<NavMeshSurface>();
    const NavBuildSettings s = navtest::TestSettings();
    surface->agentRadius = s.agentRadius;
    surface->agentHeight = s.agentHeight;
    surface->agentClimb = s.agentClimb;
    surface->overrideVoxelSize = surface->overrideTileSize = true;
    surface->voxelSize = s.voxelSize;
    surface->tileSize = s.tileSize;
    surface->minRegionArea = s.minRegionArea;
    AddBox("Floor", {10, -0.1f, 10}, {20, 0.2f, 20});
  }
  // The position is the middle of the box, so a box of height 1 standing on the floor needs y =
  // 0.5. Without a parent it goes under the root, where the surface collects it.
  GameObject* AddBox(const char* name, glm::vec3 center, glm::vec3 size, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent ? parent : root);
    o->transform().SetPosition(center);
    o->AddComponent<BoxSource>().size = size;
    return o;
  }
  // The unit is created outside the root, so it survives when a test destroys the surface. The
  // fields are set after the component is added, so they must still take effect from there.
  NavAgent& AddAgent(glm::vec3 at) {
    GameObject* o = world.CreateObject("Unit");
    o->transform().SetPosition(at);
    NavAgent& a = o->AddComponent<NavAgent>();
    a.radius = 0.3f;
    a.height = 1.8f;
    a.acceleration = 20.0f;
    a.angularSpeed = 720.0f;
    return a;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  World world;
  GameObject* root = nullptr;
  NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(NavWorldTest, AgentWalksItsTransformToTheDestinationAndTurnsToward) {
  ASSERT_TRUE(surface->BuildNavMesh());
  NavAgent& agent = AddAgent({2, 0, 2});
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({2, 0, 14}));
  // Thirty steps are enough to start moving and turn, but not to arrive. The next 300 finish the
  // 12 units.
  Steps(30);
  const Transform& t = agent.transform();
  EXPECT_GT(t.position().z, 3.0f);
  EXPECT_GT(t.forward().z, 0.95f) << "faces its way (+z)";
  Steps(300);
  EXPECT_LE(DistXZ(t.position(), {2, 0, 14}), 0.05f);
  EXPECT_LE(agent.remainingDistance(), 0.05f);
  EXPECT_FALSE(agent.pathPending());
}

TEST_F(NavWorldTest, OffMeshAgentWarnsOnceAndJoinsWhenWarpedOntoTheMesh) {
  ASSERT_TRUE(surface->BuildNavMesh());
  // Capturing starts after the build, so the count below covers only what the agent logs.
  LogCapture log;
  NavAgent& agent = AddAgent({100, 0, 100});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  agent.ResetPath();
  agent.SetVelocity({1, 0, 0});
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  Steps(3);
  // The refused destination, the other calls and three steps off the mesh together give a single
  // warning, not one per call or frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("not on a navigation mesh"));
  EXPECT_TRUE(agent.Warp({5, 0, 5}));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({8, 0, 5}));
}

TEST_F(NavWorldTest, DirectTransformWritesAndDisabledWarpsAreAdopted) {
  ASSERT_TRUE(surface->BuildNavMesh());
  NavAgent& agent = AddAgent({2, 0, 2});
  ASSERT_TRUE(agent.SetDestination({2, 0, 18}));
  Steps(20);
  // Writing the transform directly bypasses Warp. The agent has to notice the jump on its next
  // step and continue from there instead of pulling the object back.
  agent.transform().SetPosition({15, 0, 10});  // teleported by game code
  Steps(1);
  // The tolerance leaves room for the distance the agent may already walk during that one step.
  EXPECT_LT(DistXZ(agent.nextPosition(), {15, 0, 10}), 0.2f);
  Steps(400);
  EXPECT_LE(DistXZ(agent.transform().position(), {2, 0, 18}), 0.05f) << "kept its destination";

  agent.SetEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  // While disabled the agent is off the mesh, so Warp only moves the transform, exactly to the
  // given point. Enabling it again joins the mesh at that place.
  EXPECT_TRUE(agent.Warp({6, 0, 6}));
  EXPECT_EQ(agent.transform().position(), glm::vec3(6, 0, 6));
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_LT(DistXZ(agent.nextPosition(), {6, 0, 6}), 0.01f);
}

TEST_F(NavWorldTest, FieldChangesReachTheCrowd) {
  ASSERT_TRUE(surface->BuildNavMesh());
  NavAgent& agent = AddAgent({2, 0, 10});
  // A very high acceleration keeps the ramp out of the way, so ten steps are enough to settle at
  // the new speed or come to rest.
  agent.acceleration = 1000.0f;
  ASSERT_TRUE(agent.SetDestination({18, 0, 10}));
  Steps(10);
  agent.speed = 1.0f;
  Steps(10);
  EXPECT_NEAR(glm::length(agent.velocity()), 1.0f, 0.05f);
  agent.SetStopped(true);
  Steps(10);
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
  EXPECT_TRUE(agent.isStopped());
}

TEST_F(NavWorldTest, RegionUpdateCollectsUnderTheGroupRootWithMarkups) {
  ASSERT_TRUE(surface->BuildNavMesh());
  // A group root with three pieces above the floor: plain, not walkable, ignored.
  GameObject* group = world.CreateObject("OptimizingNav", root);
  GameObject* plain = AddBox("Plain", {4, 0.5f, 4}, {2, 1, 2}, group);
  GameObject* blocked = AddBox("Blocked", {10, 0.5f, 4}, {2, 1, 2}, group);
  GameObject* ignored = AddBox("Ignored", {16, 0.5f, 4}, {2, 1, 2}, group);
  auto& m1 = blocked->AddComponent<NavMeshModifier>();
  m1.overrideArea = true;
  // The area override keeps the box among the sources but makes its surface unwalkable, while
  // ignoreFromBuild below removes the box altogether.
  m1.area = kNavAreaNotWalkable;
  auto& m2 = ignored->AddComponent<NavMeshModifier>();
  m2.ignoreFromBuild = true;
  auto& inactive = plain->AddComponent<NavMeshModifier>();  // switched off: no effect
  inactive.ignoreFromBuild = true;
  inactive.SetEnabled(false);
  // The group holds only the pieces: the floor is outside it, so the region loses its floor.
  const NavBounds bounds{{0, -1, 0}, {20, 2, 8}};
  // Only objects under the group are collected, and the modifiers are handed over explicitly,
  // including the disabled one, to show that it has no effect.
  surface->UpdateNavMeshRegion({&m1, &m2, &inactive}, bounds, group);
  // Plain and Blocked count, Ignored does not, and the floor lies outside the group.
  EXPECT_EQ(surface->lastSourceCount(), 2u);
  // Tiles are built by background jobs. Waiting finishes them but does not install them, so both
  // this and the step are needed before sampling.
  surface->navSurface()->WaitForBuilds();
  world.Step();  // the frame's navigation step applies the tiles
  EXPECT_EQ(surface->navSurface()->stats().inFlight, 0);
  NavMeshHit hit;
  NavSystem& nav = NavSystem::Ensure(world);
  // The pieces are 1 high and centred at 0.5, so their tops are at y = 1. The refused points use a
  // wider radius of 0.5, which still cannot reach down to y = 0.
  EXPECT_TRUE(nav.SamplePosition({4, 1, 4}, 0.2f, hit)) << "plain piece is walkable on top";
  EXPECT_FALSE(nav.SamplePosition({10, 1, 4}, 0.5f, hit)) << "override to not walkable";
  EXPECT_FALSE(nav.SamplePosition({16, 1, 4}, 0.5f, hit)) << "ignored from build";
  EXPECT_TRUE(nav.SamplePosition({10, 0, 15}, 0.2f, hit)) << "tiles outside the bounds are kept";
}

// Held sources stand in for objects under their holder: they take part, and get their area,
// exactly as such an object would.
struct HeldCase {
  const char* name;
  enum Setup { Plain, HolderIgnored, ParentNotWalkable, LayerMasked, HolderInactive, HolderOutsideRoot } setup;
  bool counted;   // among the collected sources
  bool walkable;  // the top of the held box
};

// NavWorldTest already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class NavHeldSourcesTest : public NavWorldTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(NavHeldSourcesTest, TakePartAsAnObjectUnderTheHolderWould) {
  const HeldCase& c = GetParam();
  ASSERT_TRUE(surface->BuildNavMesh());
  GameObject* group = world.CreateObject("OptimizingNav", root);
  // Hanging the middle object on the root puts the holder outside the group, which is the
  // collection root, so its sources must be dropped.
  GameObject* middle = world.CreateObject("Middle", c.setup == HeldCase::HolderOutsideRoot ? root : group);
  GameObject* holder = world.CreateObject("ActiveWalkable", middle);
  std::vector<NavMeshModifier*> modifiers;
  if (c.setup == HeldCase::HolderIgnored) {
    auto& m = holder->AddComponent<NavMeshModifier>();
    m.ignoreFromBuild = true;
    modifiers.push_back(&m);
  } else if (c.setup == HeldCase::ParentNotWalkable) {
    // The modifier goes on the parent and not on the holder, to show that an area override is
    // inherited down the hierarchy.
    auto& m = middle->AddComponent<NavMeshModifier>();
    m.overrideArea = true;
    m.area = kNavAreaNotWalkable;
    modifiers.push_back(&m);
  }
  if (c.setup == HeldCase::HolderInactive) holder->SetActive(false);
  NavHeldSources held;
  held.holder = &holder->transform();
  // The layer is taken from the held record, not from the holder object. The mask clears only bit
  // 5, so layer 0 still passes.
  held.layer = c.setup == HeldCase::LayerMasked ? 5 : 0;
  surface->layerMask = ~(1u << 5);
  held.sources.push_back(NavBuildSource::Box(glm::vec3(4, 0.5f, 4), glm::vec3(2, 1, 2)));
  surface->UpdateNavMeshRegion(modifiers, NavBounds{{0, -1, 0}, {8, 2, 8}}, group, &held);
  // The group has no geometry of its own, so the count is 1 for the held box or 0.
  EXPECT_EQ(surface->lastSourceCount(), c.counted ? 1u : 0u);
  surface->navSurface()->WaitForBuilds();
  world.Step();
  NavMeshHit hit;
  // The box top is at 0.5 + 0.5 = 1. When the box is left out, nothing lies within 0.2 of that
  // point.
  EXPECT_EQ(NavSystem::Ensure(world).SamplePosition({4, 1, 4}, 0.2f, hit), c.walkable);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavHeldSourcesTest,
    ::testing::Values(HeldCase{"Plain", HeldCase::Plain, true, true},
                      HeldCase{"HolderIgnored", HeldCase::HolderIgnored, false, false},
                      HeldCase{"ParentNotWalkable", HeldCase::ParentNotWalkable, true, false},
                      HeldCase{"LayerMasked", HeldCase::LayerMasked, false, false},
                      HeldCase{"HolderInactive", HeldCase::HolderInactive, false, false},
                      HeldCase{"HolderOutsideRoot", HeldCase::HolderOutsideRoot, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavWorldTest, LayerMaskAgentsAndRenderMeshes) {
  // This box fills y 0 to 2 above (5, 5). If it were collected, the floor beneath it could not be
  // sampled at y = 0.
  GameObject* other = AddBox("OtherLayer", {5, 1, 5}, {2, 2, 2});
  other->SetLayer(5);
  surface->layerMask = ~(1u << 5);
  // A render mesh (a quad of a mesh filter) on the default layer adds ground far away.
  GameObject* quad = world.CreateObject("Walkable", root);
  // The quad spans x 28 to 32 while the floor ends at 20, so a hit there can only come from the
  // render mesh.
  quad->transform().SetPosition({30, 0, 10});
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  quad->AddComponent<MeshFilter>().sharedMesh = mesh;
  ASSERT_TRUE(surface->BuildNavMesh());
  NavSystem& nav = NavSystem::Ensure(world);
  NavMeshHit hit;
  EXPECT_TRUE(nav.SamplePosition({5, 0, 5}, 0.2f, hit)) << "the box on layer 5 is left out";
  EXPECT_TRUE(nav.SamplePosition({30, 0, 10}, 0.2f, hit)) << "the render mesh is ground";
  // With ignoreNavMeshAgent the agent's own geometry is left out.
  GameObject* unit = AddBox("UnitWithBody", {5, 1, 15}, {2, 2, 2});
  // The agent sits on the same object as the box, which marks that box as the agent's own body.
  // The surface must be built again for this to show.
  unit->AddComponent<NavAgent>();
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(nav.SamplePosition({5, 0, 15}, 0.2f, hit));
}

TEST_F(NavWorldTest, DestroyingTheSurfaceWithJobsAndAgentsIsClean) {
  ASSERT_TRUE(surface->BuildNavMesh());
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 5; ++i) {
    agents.push_back(&AddAgent({2.0f + i, 0, 2}));
    agents.back()->SetDestination({2.0f + i, 0, 18});
  }
  // Several updates are requested in a row so that the surface may be destroyed while work is
  // still pending.
  for (int i = 0; i < 5; ++i) surface->UpdateNavMesh();
  Steps(2);
  // The surface and the floor go with the root. The agents stand outside it, so the pointers kept
  // above remain valid and can be queried.
  Destroy(root);
  Steps(2);
  for (NavAgent* a : agents) {
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
  }
  NavPath path;
  // With no mesh left, a path query must fail cleanly by returning false.
  EXPECT_FALSE(NavSystem::Ensure(world).CalculatePath({1, 0, 1}, {2, 0, 2}, kNavAllAreas, path));
}


// The gap from x = 28.8 to 30 separates the islands. The link sits at 29.4 and reaches 1.1 each
// way, to 28.3 and 30.5, so both ends land 0.5 inside an island.
TEST_F(NavWorldTest, AgentCrossesAGapByAnOffMeshLink) {
  AddBox("IslandA", {25.4f, -0.1f, 10}, {6.8f, 0.2f, 6});  // x 22 .. 28.8
  AddBox("IslandB", {33.0f, -0.1f, 10}, {6.0f, 0.2f, 6});  // x 30 .. 36
  GameObject* linkObj = world.CreateObject("Teleport", root);
  linkObj->transform().SetPosition({29.4f, 0, 10});
  auto& link = linkObj->AddComponent<NavMeshLink>();
  link.startPoint = {-1.1f, 0, 0};
  link.endPoint = {1.1f, 0, 0};
  // A second link whose ends are far apart cannot be joined: the build says so.
  GameObject* far = world.CreateObject("FarLink", root);
  auto& farLink = far->AddComponent<NavMeshLink>();
  farLink.startPoint = {1, 0, 1};
  farLink.endPoint = {18, 0, 18};
  // The capture must exist before the build, because that is when the warning about the far link
  // is logged.
  LogCapture log;
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "more than one tile apart"));

  NavPath path;
  ASSERT_TRUE(NavSystem::Ensure(world).CalculatePath({24, 0, 10}, {34, 0, 10}, kNavAllAreas, path));
  // Complete, not merely found: the islands touch neither each other nor the main floor, so only
  // the link can connect the two points.
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  NavAgent& agent = AddAgent({24, 0, 10});
  ASSERT_TRUE(agent.SetDestination({34, 0, 10}));
  // The planned path alone does not prove the crossing, so the agent walks all 10 units and must
  // end on the second island.
  Steps(60 * 8);
  EXPECT_LE(DistXZ(agent.transform().position(), {34, 0, 10}), 0.05f);
}
