// Guards built by hand on a small walkable floor: a scratch storage folder, a navigation surface
// over a 30 x 30 floor (top at height 0), physics, the squad group with units built by hand, and
// the enemies' statics reset. Positions are world units; the floor spans x -15..15, z -10..20.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/vision/arc_view.h"
#include "framework/core/singleton.h"
#include "framework/profile/profile_links.h"
#include "level/field/game_path.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_source_provider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/sdk/analytics_sdk.h"
#include "squad/combat/dead_body.h"
#include "squad/group/baby_group.h"
#include "squad/runes/rune_flags.h"
#include "squad/units/baby.h"
#include "squad/units/squad_level_link.h"
#include "tests/support/scratch_storage.h"

namespace enemy_test {

using GState = Tavik::GuardBase::GState;
using Unit = Tavik::Baby;
using UnitState = Tavik::Baby::BabyState;

// These are layer numbers, not masks; the masks below shift 1 by them, so kWalls is 1 << 17 =
// 131072. kSight joins units, corpses and blocks but leaves out kEnemy, so the view's hit mask
// does not cover other guards.
constexpr int kBaby = 10, kEnemy = 13, kBlock = 17, kDead = 23, kGlass = 30;
constexpr std::uint32_t kWalls = 1u << kBlock;
constexpr std::uint32_t kSight = (1u << kBaby) | (1u << kDead) | (1u << kBlock);

// Feeds the navigation build one box made from the object's own matrix and size. It adds nothing
// to physics, so SetUp also creates a Ground object with a box collider.
class FloorSource : public engine::Component, public engine::INavSourceProvider {
 public:
  glm::vec3 size{1.0f};
  void CollectNavSources(std::vector<engine::NavBuildSource>& out) const override {
    out.push_back(engine::NavBuildSource::Box(transform().localToWorldMatrix(), size));
  }
};

// Each name becomes a trigger, a one-second looping state and a zero-duration transition from any
// state. For "Idle", setting the trigger Idle moves straight to the state Idle, whatever state was
// playing.
inline std::shared_ptr<const engine::AnimatorController> TriggerController(const std::vector<std::string>& names) {
  nlohmann::json j;
  j["name"] = "Test";
  j["parameters"] = nlohmann::json::array();
  j["states"] = nlohmann::json::array();
  j["anyState"] = nlohmann::json::array();
  for (const std::string& n : names) {
    j["parameters"].push_back({{"name", n}, {"type", "trigger"}});
    j["states"].push_back({{"name", n}, {"clip", n}, {"length", 1.0}, {"loop", true}});
    // The extra brace level makes nlohmann build a list holding one condition object; one level
    // fewer would give a bare object.
    j["anyState"].push_back({{"to", n}, {"duration", 0}, {"conditions", {{{"parameter", n}, {"mode", "if"}}}}});
  }
  std::string error;
  auto c = engine::AnimatorController::FromJson(j, &error);
  // EXPECT is used because gtest's fatal assertions cannot appear in a function that returns a
  // value. On a parse failure the test is marked failed with the parser's text, and the empty
  // pointer is still returned.
  EXPECT_TRUE(c) << error;
  return c;
}

// Tests fill this with designated initialisers, which C++ requires in declaration order (.yaw,
// then .stay, then .radius), so reordering fields can stop call sites from compiling.
struct GuardOptions {
  float yaw = 0.0f;                    // facing, degrees (0: +z)
  std::vector<glm::vec3> route;        // patrol offsets from the guard
  std::vector<glm::vec3> alarm;        // alarm offsets
  bool stay = false;
  int health = 1;
  float radius = 3.0f;
  float angle = 60.0f;
  bool card = false;
  bool bonus = false;
};

// MakeUnit and MakeGuard place actors in the world, Frames and FramesUntil step it by hand, and
// the tests then read states, captured log lines and analytics names. SetUp must have finished
// before either maker is called. The pointers they return belong to the world and end with it or
// with engine::Destroy.
class EnemyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<test_support::ScratchStorage>("enemies");
    // A fatal failure here ends SetUp; gtest then skips the test body but still runs TearDown,
    // which must cope with a world that was not created.
    ASSERT_TRUE(scratch->ok());
    engine::ResetProcessState();
    Tavik::GetProfileLinks().playSfx = [](std::string_view, float) {};
    Tavik::SquadLevelLink::Overrides().sound = [](const std::string&, float) {};
    // The sink holds this fixture's address, so TearDown has to remove it before the fixture goes.
    // Each message is copied into a string, because a string_view does not own its text.
    engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    world = std::make_unique<engine::World>();
    engine::GameObject* navRoot = world->CreateObject("NavRoot");
    surface = &navRoot->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.2f;
    surface->agentHeight = 1.8f;
    surface->agentClimb = 0.3f;
    surface->overrideVoxelSize = surface->overrideTileSize = true;
    surface->voxelSize = 0.1f;
    surface->tileSize = 64;
    surface->minRegionArea = 0.5f;
    engine::GameObject* floor = world->CreateObject("Floor", navRoot);
    // With a thickness of 0.2, a centre at y -0.1 puts the top at 0; a centre at z 5 with a depth
    // of 30 gives z -10 to 20.
    floor->transform().SetPosition({0, -0.1f, 5});
    floor->AddComponent<FloorSource>().size = {30, 0.2f, 30};
    engine::GameObject* ground = world->CreateObject("Ground");
    ground->SetTag("Ground");
    ground->transform().SetPosition({0, -0.5f, 5});
    ground->AddComponent<engine::BoxCollider>().SetSize({30, 1, 30});
    // Comes after the floor source is in place, since the build needs it to find any ground.
    ASSERT_TRUE(surface->BuildNavMesh());
    group = &world->CreateObject("Squad")->AddComponent<Tavik::BabyGroup>();
  }
  void TearDown() override {
    // The world goes first, while the log sink and the storage folder still exist for whatever its
    // objects do on destruction. The folder goes last. Resetting an empty pointer does nothing, so
    // this also works after a failed SetUp.
    world.reset();
    engine::Log::SetSink({});
    engine::ResetProcessState();
    scratch.reset();
  }
  void Frames(int n) {
    // The timing checks in the tests count 60 steps to the second, so Frames(20) is about 0.33 s.
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Steps until `done` holds (checked before each frame) or `max` frames ran.
  bool FramesUntil(const std::function<bool()>& done, int max) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      world->Step();
    }
    // Checks once more after the last step, so a condition met on frame `max` still counts.
    return done();
  }
  bool Logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> Events() const { return engine::sdk::DesignAnalytics::Shared().eventNames(); }

  // A squad unit (tag "Baby", layer Baby) with a body collider, standing at `position`.
  Unit* MakeUnit(glm::vec3 position, bool join = true) {
    Unit* made = nullptr;
    world->Instantiate(nullptr, "Baby", true, [&](engine::GameObject& root) {
      root.SetTag("Baby");
      root.SetLayer(kBaby);
      root.transform().SetPosition(position);
      auto& agent = root.AddComponent<engine::NavAgent>();
      agent.radius = 0.25f;
      auto& body = root.AddComponent<engine::CapsuleCollider>();
      body.SetRadius(0.25f);
      body.SetHeight(0.8f);
      // Half of the 0.8 height, so the capsule's bottom sits at the unit's position.
      body.SetCenter({0, 0.4f, 0});
      engine::GameObject* model = world->CreateObject("Model", &root);
      auto& anim = model->AddComponent<engine::Animator>();
      anim.SetController(TriggerController({"Idle", "Run_Normal", "Run_Carefully", "Attack", "LookAround", "Win", "Wave"}));
      made = &root.AddComponent<Unit>();
      made->agent = engine::MakeHandle(&agent);
      made->animator = engine::MakeHandle(&anim);
      made->collider = engine::MakeHandle(static_cast<engine::Collider*>(&body));
    });
    if (join) {
      // The group is handed the full list on each join, so earlier units stay in it. With `join`
      // false the unit stands in the world without being given to the group.
      squad.push_back(made);
      group->SetBabies(squad);
    }
    return made;
  }

  // T can be any guard class that has the fields wired below. The parts are built first and the
  // guard component is added after them, so its handles can be filled at once.
  template <class T>
  T* MakeGuard(glm::vec3 position, const GuardOptions& o = {}) {
    T* guard = nullptr;
    world->Instantiate(nullptr, "Guard", true, [&](engine::GameObject& root) {
      root.SetTag("Enemy");
      root.SetLayer(kEnemy);
      root.transform().SetPosition(position);
      // A yaw of 180 looks along -z, which is how tests face a guard toward units standing at a
      // smaller z.
      root.transform().SetRotation(glm::angleAxis(glm::radians(o.yaw), glm::vec3(0, 1, 0)));
      auto& agent = root.AddComponent<engine::NavAgent>();
      agent.radius = 0.25f;
      agent.acceleration = 40.0f;
      agent.angularSpeed = 720.0f;
      auto& body = root.AddComponent<engine::CapsuleCollider>();
      body.SetRadius(0.22f);
      body.SetHeight(0.9f);
      body.SetCenter({0, 0.45f, 0});
      engine::GameObject* model = world->CreateObject("Model", &root);
      auto& anim = model->AddComponent<engine::Animator>();
      anim.SetController(TriggerController({"Idle", "Patrol", "Chase", "PatrolQuick", "Attack", "Hit", "Win"}));
      engine::GameObject* viewObject = world->CreateObject("View", &root);
      viewObject->transform().SetLocalPosition({0, 0.03f, 0});
      auto& view = viewObject->AddComponent<ArcView>();
      view.radius = o.radius;
      view.angle = o.angle;
      view.hitLayer = kSight;
      view.wallLayer = kWalls;
      view.notRender = true;
      auto make = [&](const char* name, bool active) {
        engine::GameObject* g = world->CreateObject(name, &root);
        g->SetActive(active);
        return g;
      };
      engine::GameObject* caution = make("Caution", false);
      engine::GameObject* angry = make("Angry", false);
      engine::GameObject* bar = make("HealthBar", false);
      // Fill2 is itself active but hidden by its inactive parent, so a test that finds its
      // activeSelf false knows the guard switched it off.
      engine::GameObject* fill2 = world->CreateObject("Fill2", bar);
      engine::GameObject* card = make("Card", o.card);
      engine::GameObject* hat = make("Hat", true);
      hat->transform().SetLocalPosition({0, 1.0f, 0});
      // Kinematic, so physics does not pull the hat off before the guard releases it.
      hat->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
      hat->AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.2f, 0.3f});
      engine::GameObject* weaponObject = make("Weapon", true);
      weaponObject->transform().SetLocalPosition({0.25f, 0.4f, 0.1f});
      auto& weaponBody = weaponObject->AddComponent<engine::Rigidbody>();
      weaponBody.SetIsKinematic(true);
      auto& weaponCollider = weaponObject->AddComponent<engine::BoxCollider>();
      weaponCollider.SetSize({0.05f, 0.05f, 0.4f});
      weaponCollider.SetEnabled(false);
      engine::GameObject* dead = make("Dead", false);
      auto& corpse = dead->AddComponent<Tavik::DeadBody>();
      // The one rigid body under Dead; the ragdoll test reads its speed after a kill.
      engine::GameObject* hips = world->CreateObject("Hips", dead);
      hips->SetTag("RedmanDead");
      hips->transform().SetLocalPosition({0, 0.3f, 0});
      hips->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
      hips->AddComponent<engine::SphereCollider>().SetRadius(0.2f);
      engine::GameObject* deadFx = make("DeadFx", false);
      engine::GameObject* patrol = world->CreateObject("Patrol", &root);
      auto& patrolPath = patrol->AddComponent<Tavik::GamePath>();
      // The path object has no offset of its own, so these points are relative to where the guard
      // is created.
      patrolPath.editor_points = o.route;
      engine::GameObject* quick = world->CreateObject("Quick", &root);
      auto& quickPath = quick->AddComponent<Tavik::GamePath>();
      quickPath.editor_points = o.alarm;

      guard = &root.AddComponent<T>();
      guard->agent = engine::MakeHandle(&agent);
      guard->animator = engine::MakeHandle(&anim);
      guard->arcView = engine::MakeHandle(&view);
      guard->cautionIcon = engine::MakeHandle(caution);
      guard->angryIcon = engine::MakeHandle(angry);
      guard->healthBar = engine::MakeHandle(bar);
      guard->healthFill2 = engine::MakeHandle(fill2);
      guard->cardOpenDoor = engine::MakeHandle(card);
      guard->hatGo = engine::MakeHandle(hat);
      guard->weapon = engine::MakeHandle(&weaponBody);
      guard->deadGo = engine::MakeHandle(&corpse);
      guard->deadFx = engine::MakeHandle(deadFx);
      guard->patrolPath = engine::MakeHandle(&patrolPath);
      guard->quickPath = engine::MakeHandle(&quickPath);
      guard->stayMan = o.stay;
      guard->health = o.health;
      // In a template the untaken branch is not instantiated, so guard types without bonusGuy
      // still compile; for them `bonus` has no effect.
      if constexpr (std::is_same_v<T, Tavik::RedMan>) guard->bonusGuy = o.bonus;
    });
    return guard;
  }

  std::unique_ptr<test_support::ScratchStorage> scratch;
  std::unique_ptr<engine::World> world;
  engine::NavMeshSurface* surface = nullptr;
  Tavik::BabyGroup* group = nullptr;
  // Raw pointers to units owned by the world; the list only grows during a test.
  std::vector<Unit*> squad;
  std::vector<std::string> logs;
};

// The enum's value is used as the index, so the names must be listed in the order of the values,
// starting from 0.
inline const char* Name(GState s) { return EnumNames(s)[static_cast<std::size_t>(s)]; }

}  // namespace enemy_test
