// The squad's authored content: the unit template, the revive group, the eight skins, the
// weapons, the catalogue.
#include <gtest/gtest.h>

#include "framework/profile/save_passphrase.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_register.h"
#include "platform/physics/rigidbody.h"
#include "squad/combat/dead_body.h"
#include "squad/skins/character_model.h"
#include "squad/skins/skin_texture.h"
#include "squad/units/baby.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {
namespace {

// Loads the packaged content into a test world and checks that what it describes is complete:
// references resolve, lists match in length, skins find their textures, weapons equip. The
// registry has to know the navigation components before templates that use them are instantiated,
// so the set-up registers them first and then creates the content. The save passphrase override is
// set through a free function and outlives the fixture object, which is why the tear-down clears
// it.
class SquadContent : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    engine::RegisterNavComponents(registry());
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry());
    Tavik::SetSavePassphraseOverride(std::string("Test4321"));
  }
  void TearDown() override {
    // An empty optional removes the override, so that later tests in the same process do not
    // inherit it.
    Tavik::SetSavePassphraseOverride(std::nullopt);
    SquadWorld::TearDown();
  }
  // Instantiates a template into the active scene. A bad status is recorded with EXPECT because
  // ASSERT cannot be used in a function that returns a value, so the test goes on and the caller
  // has to check the pointer for null.
  engine::GameObject* Make(const std::string& id) {
    engine::ContentStatus status;
    engine::GameObject* o = content->Instantiate(id, world->activeScene(), &status);
    EXPECT_TRUE(status.ok()) << status.Summary();
    return o;
  }
};

TEST_F(SquadContent, TheUnitTemplateIsACompleteCharacter) {
  engine::GameObject* o = Make("Characters/Baby");
  ASSERT_NE(o, nullptr);
  auto* baby = o->GetComponent<Tavik::Baby>();
  ASSERT_NE(baby, nullptr);
  EXPECT_EQ(o->tag(), "Baby");
  EXPECT_EQ(o->layer(), 10);
  // The list holds pointers to the handles, so the unit's own fields are tested, not copies. One
  // unresolved reference fails its own pass of the loop and the others are still checked.
  for (const engine::ObjectHandle* h : {&baby->dummyObject, &baby->arrowGo, &baby->weaponHolder, &baby->animationGem,
                                        &baby->beo, &baby->follower2, &baby->equipEffect, &baby->electricFx})
    EXPECT_TRUE(static_cast<bool>(*h));
  EXPECT_TRUE(baby->agent);
  EXPECT_EQ(baby->agent->stoppingDistance, 0.0f);
  EXPECT_TRUE(baby->animator);
  EXPECT_TRUE(baby->animator->runtimeAnimatorController());
  EXPECT_TRUE(baby->deadGo);
  EXPECT_TRUE(baby->attackCollider);
  auto* model = o->GetComponentInChildren<Tavik::CharacterModel>(true);
  ASSERT_NE(model, nullptr);
  EXPECT_GE(model->IndexCount(), 8) << "room for the configured character index";
  // The tail, head and mandatory-head lists must be equally long, so that an index valid in one is
  // valid in all three.
  EXPECT_EQ(model->tailFeatures.size(), model->headFeatures.size());
  EXPECT_EQ(model->mandatoryHeadFeatures.size(), model->headFeatures.size());
  EXPECT_TRUE(model->skinMoreItem);
  // The profile's weapon (none in a new profile: "Default") is in the hand at creation.
  Tavik::Weapon* weapon = baby->GetWeaponController()->GetWeapon();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->gameObject().name(), "Default");
  Frames(3);  // the unit's first frame: skin applied, weapon initialised
  ASSERT_NE(baby->Skin(), nullptr);
  EXPECT_EQ(baby->State(), Tavik::Baby::BabyState::LookAround);
  // Its corpse is a ragdoll of joined parts that only wakes when hit.
  baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  Tavik::DeadBody* corpse = baby->deadGo.get();
  // No frame runs between the damage and this check: the corpse has to be active by the time
  // TakeDamage returns.
  ASSERT_TRUE(corpse->gameObject().activeInHierarchy());
  EXPECT_GE(corpse->parts.size(), 3u);
  for (auto& p : corpse->parts) EXPECT_FALSE(p->isKinematic());
}

TEST_F(SquadContent, TheReviveGroupHoldsWholeUnits) {
  engine::GameObject* o = Make("BabyGroup");
  ASSERT_NE(o, nullptr);
  auto units = o->GetComponentsInChildren<Tavik::Baby>(true);
  ASSERT_GE(units.size(), 3u);
  for (Tavik::Baby* b : units) {
    EXPECT_TRUE(b->deadGo);
    EXPECT_TRUE(b->dummyObject);
    // A reference that resolved to a neighbour's object would pass the two checks above. Being
    // below the unit's own transform is what rules that out.
    EXPECT_TRUE(b->dummyObject->transform().IsChildOf(b->transform())) << "each unit's references stay its own";
  }
}

class SkinContent : public SquadContent, public testing::WithParamInterface<const char*> {};

// The parameter is the skin's id. The skin data is loaded first and then names the textures and
// the splash template to look for, so a failed load has to end the test here.
TEST_P(SkinContent, EachBuiltInSkinHasItsTexturesAndItsSplash) {
  auto skin = Tavik::LoadSkinData(GetParam(), content.get());
  ASSERT_TRUE(skin);
  EXPECT_FALSE(skin->Locked);
  EXPECT_TRUE(skin->DefaultSkin);
  EXPECT_TRUE(Tavik::LoadSkinTexture(skin->BodyTexture, content.get()));
  EXPECT_TRUE(Tavik::LoadSkinTexture(skin->HandTexture, content.get()));
  engine::GameObject* fx = Make(skin->DeadFx.id);
  ASSERT_NE(fx, nullptr);
}

// The ids are written out by hand, so a further built-in skin is covered only once it is added to
// this list.
INSTANTIATE_TEST_SUITE_P(BuiltIn, SkinContent,
                         testing::Values("baby", "baby1", "baby2", "baby3", "baby4", "baby5", "baby6", "baby7"));

TEST_F(SquadContent, TheNamedWeaponsEquipAndTheCatalogueLoads) {
  engine::GameObject* unit = world->CreateObject("Unit");
  engine::GameObject* hand = world->CreateObject("Hand", unit);
  // The controller sits on a bare object with nothing but a hand, which shows that equipping needs
  // no complete unit around it.
  auto& wc = unit->AddComponent<Tavik::WeaponController>();
  wc.weaponHolder = engine::MakeHandle(hand);
  // The same controller takes the three weapons in turn, so from the second one on a weapon is
  // already held when the next is set.
  for (const char* id : {"Default", "DragonKick", "BombWeapon"}) {
    EXPECT_NO_THROW(wc.SetWeapon(id, nullptr)) << id;
    EXPECT_NE(wc.GetWeapon(), nullptr);
  }
  EXPECT_NO_THROW(wc.SetPreviewWeapon("Default", nullptr));
  // Called on the class: loading a preview needs neither a controller nor a hand.
  EXPECT_NE(Tavik::WeaponController::LoadWeaponPreview("Default", nullptr), nullptr);
  EXPECT_FALSE(Tavik::WeaponController::WeaponList().empty());
}

}  // namespace
}  // namespace squad_test
