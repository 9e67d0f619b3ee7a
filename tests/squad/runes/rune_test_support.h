// The squad of the packaged content (units made from "Characters/Baby") in a SquadWorld, with
// its group, the power-up manager and the scene's unit template holder; no level, no physics
// contact needed (the tests hand the unit to the rune).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/profile/profile.h"
#include "framework/profile/save_passphrase.h"
#include "level/field/grass_registration.h"
#include "level/level_registration.h"
#include "level/props/props_registration.h"
#include "platform/anim/animator.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics_content.h"
#include "platform/nav/nav_register.h"
#include "squad/group/baby_group.h"
#include "squad/runes/powerup_manager.h"
#include "squad/runes/rune_flags.h"
#include "squad/units/baby.h"
#include "squad/units/gameplay_data.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {

class PackagedSquad : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    if (HasFatalFailure()) return;
    Tavik::ClearRuneFlags();
    engine::sdk::DesignAnalytics::ResetShared();
    engine::RegisterNavComponents(registry());
    Tavik::RegisterLevelComponents(registry());
    Tavik::RegisterGrassComponents(registry());  // the runes' effects and behaviours
    Tavik::RegisterPropComponents(registry());   // the cage model
    engine::RegisterPhysicsComponents(registry());
    Tavik::SetSavePassphraseOverride(std::string("Test4321"));
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry());
    world->CreateObject("GameplayData")->AddComponent<Tavik::GameplayData>();
    manager = &world->CreateObject("PowerupManager")->AddComponent<Tavik::PowerupManager>();
    group = &world->CreateObject("BabyGroup")->AddComponent<Tavik::BabyGroup>();
  }
  void TearDown() override {
    Tavik::ClearRuneFlags();
    Tavik::SetSavePassphraseOverride(std::nullopt);
    SquadWorld::TearDown();
  }


 public:  // the tables' checks read the squad
  using SquadWorld::Logged;
  // A unit of the packaged template at `position` (not in the squad yet).
  Tavik::Baby* MakeBaby(glm::vec3 position) {
    engine::ContentStatus status;
    engine::GameObject* o = content->Instantiate("Characters/Baby", nullptr, &status);
    EXPECT_TRUE(status.ok()) << status.Summary();
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    return o->GetComponent<Tavik::Baby>();
  }
  // `n` units in a row, the first leads; two frames for their set-up.
  void MakeSquad(int n) {
    std::vector<Tavik::Baby*> list;
    for (int i = 0; i < n; ++i) list.push_back(MakeBaby({0.6f * float(i), 0, 0}));
    group->SetBabies(list);
    units = list;
    Frames(2);
  }
  // A rune of the packaged template `id`, placed at `position`.
  template <class T>
  T* MakeRune(const std::string& id, glm::vec3 position = {0, 0, 3}) {
    engine::ContentStatus status;
    engine::GameObject* o = content->Instantiate(id, nullptr, &status);
    EXPECT_TRUE(status.ok()) << id << ": " << status.Summary();
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    T* rune = o->GetComponent<T>();
    EXPECT_NE(rune, nullptr) << id;
    return rune;
  }
  // Steps `seconds` of scaled time, 60 frames per real second (the time scale stretches it).
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f / world->time().timeScale() + 0.5f)); }
  void RealSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  void Run(Tavik::Baby* b) { b->ChangeState(Tavik::Baby::BabyState::Running, true); }
  // The profile's level as the events name it.
  static std::string ProfileLevel() {
    Tavik::Profile* p = Tavik::Profile::Instance();
    return std::to_string(p ? p->Level() : 0);
  }
  // The analytics events logged so far.
  static std::vector<std::string> Events() { return engine::sdk::DesignAnalytics::Shared().eventNames(); }

  Tavik::PowerupManager* manager = nullptr;
  Tavik::BabyGroup* group = nullptr;
  std::vector<Tavik::Baby*> units;
};

}  // namespace squad_test
