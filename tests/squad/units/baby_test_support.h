// Squad units built by hand in a SquadWorld: an animator with the unit's triggers, a dummy
// model, a swim float and a finish gem; no navigation surface, so positions are set by the test.
#pragma once

#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/nav/nav_agent.h"
#include "squad/units/baby.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {

// Builds one Baby at a time from code, with an animation graph made from a list of names. The
// graph is created on first use and shared by each later unit, so a test must not change it. Each
// name becomes a trigger, a looping one-second state and a transition from any state: firing "Win"
// leads to the state "Win", which AnimState then reads back. MakeUnit hangs the parts under one
// root and returns raw pointers to them, valid as long as the world keeps the objects.
inline std::shared_ptr<const engine::AnimatorController> UnitController() {
  static std::shared_ptr<const engine::AnimatorController> controller = [] {
    const char* names[] = {"Idle", "Run_Normal", "Run_Carefully", "Attack", "LookAround", "Win", "Wave"};
    nlohmann::json j;
    j["name"] = "TestUnit";
    j["parameters"] = nlohmann::json::array();
    j["states"] = nlohmann::json::array();
    j["anyState"] = nlohmann::json::array();
    for (const char* n : names) {
      j["parameters"].push_back({{"name", n}, {"type", "trigger"}});
      j["states"].push_back({{"name", n}, {"clip", n}, {"length", 1.0}, {"loop", true}});
      // With a duration of 0 there is no blend, so the state name changes as soon as the animator
      // takes the transition.
      j["anyState"].push_back({{"to", n}, {"duration", 0}, {"conditions", {{{"parameter", n}, {"mode", "if"}}}}});
    }
    // No transition here tests RunType; it is declared so that the graph has an int of that name.
    j["parameters"].push_back({{"name", "RunType"}, {"type", "int"}, {"default", 0}});
    std::string error;
    auto c = engine::AnimatorController::FromJson(j, &error);
    EXPECT_TRUE(c) << error;
    return c;
  }();
  return controller;
}

struct Unit {
  Tavik::Baby* baby = nullptr;
  engine::GameObject* object = nullptr;
  engine::GameObject* model = nullptr;
  engine::GameObject* dummy = nullptr;
  engine::GameObject* beo = nullptr;
  engine::GameObject* gem = nullptr;
  engine::NavAgent* agent = nullptr;
  engine::Animator* animator = nullptr;
  std::string AnimState() const { return animator->GetCurrentAnimatorStateInfo().name; }
};

inline Unit MakeUnit(engine::World& world, glm::vec3 position, bool white = false, int health = 1) {
  Unit u;
  // The callback fills u by reference while Instantiate runs, so the pointers are set once it
  // returns.
  u.object = world.Instantiate(nullptr, "Baby", true, [&](engine::GameObject& root) {
    root.SetTag("Baby");
    root.transform().SetPosition(position);
    u.agent = &root.AddComponent<engine::NavAgent>();
    u.agent->radius = 0.3f;
    u.model = world.CreateObject("Model", &root);
    u.animator = &u.model->AddComponent<engine::Animator>();
    u.animator->SetController(UnitController());
    u.dummy = world.CreateObject("Dummy", &root);
    u.beo = world.CreateObject("Beo", &root);
    u.gem = world.CreateObject("Gem", &root);
    u.baby = &root.AddComponent<Tavik::Baby>();
    u.baby->isWhite = white;
    u.baby->healthMax = health;
    // The unit's own links are handles, while the test keeps plain pointers to the same objects.
    u.baby->agent = engine::MakeHandle(u.agent);
    u.baby->animator = engine::MakeHandle(u.animator);
    u.baby->dummyObject = engine::MakeHandle(u.dummy);
    u.baby->beo = engine::MakeHandle(u.beo);
    u.baby->animationGem = engine::MakeHandle(u.gem);
  });
  return u;
}

}  // namespace squad_test
