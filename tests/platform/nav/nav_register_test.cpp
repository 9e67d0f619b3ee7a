// The navigation components are readable from content.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/data/content_error.h"
#include "platform/data/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_register.h"

using namespace engine;

// Registers the navigation components, then creates two of them through the registry and fills
// them from JSON, as content loading would. The typed fields are checked afterwards, and one
// status shared by both reads must end without errors.
TEST(NavContent, ComponentsReadTheirFields) {
  Registry registry;
  RegisterNavComponents(registry);
  for (const char* name : {"NavMeshSurface", "NavMeshModifier", "NavMeshModifierVolume", "NavAgent", "NavObstacle"})
    EXPECT_NE(registry.FindComponent(name), nullptr) << name;

  World world;
  GameObject* obj = world.CreateObject("Unit");
  const Registry::ComponentType* agentType = registry.FindComponent("NavAgent");
  ASSERT_NE(agentType, nullptr);
  ContentStatus status;
  FieldContext ctx;
  ctx.status = &status;
  Component& c = agentType->add(*obj);
  agentType->read(c, Json::parse(R"({"type":"NavAgent","speed":5.5,"stoppingDistance":0,"avoidancePriority":1})"), ctx);
  // The cast holds because the component was added through the type registered as "NavAgent".
  auto& agent = static_cast<NavAgent&>(c);
  EXPECT_FLOAT_EQ(agent.speed, 5.5f);
  EXPECT_EQ(agent.avoidancePriority, 1);

  const Registry::ComponentType* surfaceType = registry.FindComponent("NavMeshSurface");
  Component& sc = surfaceType->add(*world.CreateObject("Surface"));
  // Covers an enum given by name as well as plain numbers.
  surfaceType->read(sc, Json::parse(R"({"type":"NavMeshSurface","useGeometry":"PhysicsColliders","tileSize":40,"voxelSize":0.05})"), ctx);
  auto& surface = static_cast<NavMeshSurface&>(sc);
  EXPECT_EQ(surface.useGeometry, NavCollectGeometry::PhysicsColliders);
  EXPECT_EQ(surface.tileSize, 40);
  // Checked last because both reads report into this status through ctx, so an error in either one
  // shows here.
  EXPECT_TRUE(status.ok()) << status.Summary();
}
