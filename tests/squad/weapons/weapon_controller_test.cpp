// The weapon slot: equip by id, its exact errors, re-equip, the profile's weapon, the HUD
// indicator, the previews and the dropped weapon.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/profile/profile.h"
#include "framework/profile/save_passphrase.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "squad/weapons/preview_weapon.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"
#include "squad/weapons/weapon_ui_controller.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {
namespace {

// Equips weapons from small JSON templates written in the test and checks what the hand, the
// change event, the HUD and the previews show afterwards. WeaponWorld stores data records and
// templates, loads them, then builds a unit whose controller holds its weapon under "Hand". A test
// calls the controller and compares its current weapon with the children of the hand and with the
// list filled by the event. WeaponHud adds an indicator that follows the same event. Files have to
// be Put before LoadContent, so a test that adds its own loads again.
std::string WeaponTemplate(const std::string& name, const std::string& component, const std::string& extra = "") {
  return R"({"kind": "template", "root": {"name": ")" + name + R"(", "components": [{"type": ")" + component + "\"" +
         extra + R"(, "model": "Model"}], "children": [{"name": "Model"}]}})";
}

class WeaponWorld : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    const char* data = R"({"kind": "data", "type": "WeaponData"})";
    // A weapon needs both a data record and a template. "Orphan" has a record but gets no template
    // below, and "Broken" gets a template without a weapon component, so both reach the "model not
    // exist" error. "Missing" has no record at all and fails a step earlier.
    for (const char* id : {"Default", "Sword", "Orphan", "Broken", "MachineGun", "Gun"}) Put(std::string("Data/") + id + ".json", data);
    Put("Default.json", WeaponTemplate("Default", "MeleeWeapon"));
    Put("Sword.json", WeaponTemplate("Sword", "MeleeWeapon", R"(, "attackRate": 1.5)"));
    Put("MachineGun.json", WeaponTemplate("MachineGun", "MachineGun", R"(, "showAmountUI": true, "amount": 30)"));
    Put("Gun.json", WeaponTemplate("Gun", "PistolGun", R"(, "showAmountUI": true, "amount": 7)"));
    Put("Broken.json", R"({"kind": "template", "root": {"name": "Broken"}})");
    // Sword alone has a shop template, and its root has another name, so a test can tell which of
    // the two templates was used.
    Put("ShopPreview/Sword.json", WeaponTemplate("SwordShop", "MeleeWeapon"));
    LoadContent();
    unit = world->CreateObject("Unit");
    holder = world->CreateObject("Hand", unit);
    // The offset makes a wrong parenting visible: with the unit at the origin, a weapon left at
    // the world origin would have local position (-0.2, -0.5, -0.1) instead of zero.
    holder->transform().SetLocalPosition({0.2f, 0.5f, 0.1f});
    controller = &unit->AddComponent<Tavik::WeaponController>();
    // The weapon in the hand is then the one a test asked for.
    controller->equipOnCreate = false;
    controller->weaponHolder = engine::MakeHandle(holder);
    // The event is static and so not tied to one controller. The list keeps the order of the
    // changes.
    changedSub = Tavik::WeaponController::OnWeaponChanged().Subscribe([this](Tavik::Weapon& w) {
      changed.push_back(&w);
    });
  }
  // The callback captures this fixture and the event is static, so the subscription ends before
  // the world is torn down.
  void TearDown() override {
    changedSub.Reset();
    SquadWorld::TearDown();
  }
  // Counts the children that are not marked destroyed. A destroyed weapon can stay in the child
  // list until a frame has run, so childCount is the right measure only after Frames(1).
  size_t LiveChildren() const {
    size_t n = 0;
    for (engine::Transform* c : holder->transform().children())
      if (!c->gameObject().destroyed()) ++n;
    return n;
  }
  engine::GameObject* unit = nullptr;
  engine::GameObject* holder = nullptr;
  Tavik::WeaponController* controller = nullptr;
  // Pointers for comparison and counting; a later equip may have destroyed the weapon behind an
  // earlier entry.
  std::vector<Tavik::Weapon*> changed;
  engine::Subscription changedSub;
};

TEST_F(WeaponWorld, EquipPlacesTheTemplateUnderTheHolderAndRaisesTheChange) {
  controller->SetWeapon("Sword", nullptr);
  Tavik::Weapon* w = controller->GetWeapon();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsMelee());
  EXPECT_EQ(w->gameObject().parent(), holder);
  EXPECT_EQ(w->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(w->model->layer(), 27);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], w);
}

struct EquipErrorCase {
  const char* id;
  const char* message;
};

class EquipErrors : public WeaponWorld, public testing::WithParamInterface<EquipErrorCase> {};

// A Sword is equipped first so that the failing call has something to lose. The controller has to
// find both the data and a usable template before it gives up the old weapon.
TEST_P(EquipErrors, ThrowTheExactMessageAndLeaveTheHolderAsItWas) {
  controller->SetWeapon("Sword", nullptr);
  Tavik::Weapon* before = controller->GetWeapon();
  // Drops the entry raised by the Sword, so any entry left at the end comes from the failed call.
  changed.clear();
  try {
    controller->SetWeapon(GetParam().id, nullptr);
    FAIL() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_EQ(controller->GetWeapon(), before);
  EXPECT_EQ(LiveChildren(), 1u);
  EXPECT_FALSE(before->gameObject().destroyed());
  EXPECT_TRUE(changed.empty());
  // Before this frame a half-made object could hide as destroyed but still attached; afterwards
  // the plain child count must be 1 as well.
  Frames(1);
  EXPECT_EQ(holder->childCount(), 1u) << "nothing half-made is left behind";
}

// The last two rows guard the lookup by id. "../Sword" joined to "Data/" would lead to the
// Sword.json template, yet it must be refused as unknown, with the id repeated unchanged in the
// message.
INSTANTIATE_TEST_SUITE_P(Table, EquipErrors,
                         testing::Values(EquipErrorCase{"Missing", "weapon data not exist NAME:Missing"},
                                         EquipErrorCase{"Orphan", "weapon model not exist NAME:Orphan"},
                                         EquipErrorCase{"Broken", "weapon model not exist NAME:Broken"},
                                         EquipErrorCase{"", "weapon data not exist NAME:"},
                                         EquipErrorCase{"../Sword", "weapon data not exist NAME:../Sword"}),
                         [](const testing::TestParamInfo<EquipErrorCase>& i) {
                           // Test names may hold only letters, digits and underscores, so the rows
                           // at index 3 and 4 get names by hand. Reordering the table means
                           // changing these numbers too.
                           return std::string(i.index == 3 ? "Empty" : i.index == 4 ? "PathLike" : i.param.id);
                         });

// The weapon's animator file replaces the unit's attack clip; a file it cannot use (clips nested
// thousands deep, fields of the wrong type) changes nothing and throws nothing.
struct OverrideCase {
  std::string name;
  std::string file;
  float kickLength;  // of the clip "attack_kick" afterwards (-1: there is none)
};
// Prints the case name in test output in place of the raw bytes of the struct.
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }

class WeaponAnimator : public WeaponWorld, public testing::WithParamInterface<OverrideCase> {};

TEST_P(WeaponAnimator, EquipReadsTheAttackClipFromTheWeaponsFile) {
  Put("Data/Kick.json", R"({"kind": "data", "type": "WeaponData", "Animator": "Animators/Kick"})");
  Put("Kick.json", WeaponTemplate("Kick", "MeleeWeapon"));
  Put("Animators/Kick.json", GetParam().file);
  // SetUp has already loaded once; the three Kick files came after that, so the content is loaded
  // again.
  LoadContent();
  auto& animator = unit->AddComponent<engine::Animator>();
  std::string error;
  animator.SetController(engine::AnimatorController::FromJsonText(
      R"({"name": "unit", "states": [{"name": "Attack", "clip": "attack", "length": 1}]})", &error));
  ASSERT_TRUE(animator.runtimeAnimatorController()) << error;
  controller->animator = engine::MakeHandle(&animator);
  // The equip must succeed in each row, including those whose animator file is unusable: the
  // weapon counts, the clip is extra.
  EXPECT_NO_THROW(controller->SetWeapon("Kick", nullptr));
  EXPECT_FLOAT_EQ(animator.GetClipLength("attack_kick"), GetParam().kickLength);
  // The two lengths exclude each other, since a replaced clip loses its old name. With the 0.6
  // file "attack_kick" is 0.6 and "attack" gives -1; with an unusable file "attack_kick" gives -1
  // and "attack" keeps 1.0.
  EXPECT_FLOAT_EQ(animator.GetClipLength("attack"), GetParam().kickLength < 0 ? 1.0f : -1.0f);
}

// DeepClips(2) gives {"clips": [[]]}: valid JSON whose depth is the only problem, so a reader that
// recurses per level is put to the test.
std::string DeepClips(int levels) { return R"({"clips": )" + std::string(levels, '[') + std::string(levels, ']') + "}"; }

INSTANTIATE_TEST_SUITE_P(Table, WeaponAnimator,
                         testing::Values(OverrideCase{"Replaces", R"({"clips": [{"original": "attack", "name": "attack_kick", "length": 0.6}]})", 0.6f},
                                         OverrideCase{"ClipsNested20000Deep", DeepClips(20000), -1.0f},
                                         OverrideCase{"FieldsOfTheWrongType",
                                                      R"({"clips": [{"original": "attack", "name": ["x"], "length": "long"}, {"original": 5}]})",
                                                      -1.0f},
                                         OverrideCase{"ClipsNotAList", R"({"clips": {"original": "attack"}})", -1.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WeaponWorld, ReEquippingTheSameIdMakesAFreshWeaponAndRaisesAgain) {
  controller->SetWeapon("Sword", nullptr);
  Tavik::Weapon* first = controller->GetWeapon();
  controller->SetWeapon("Sword", nullptr);
  Tavik::Weapon* second = controller->GetWeapon();
  EXPECT_NE(first, second);
  // Read before the next frame, while the destroyed weapon's object can still be asked.
  EXPECT_TRUE(first->gameObject().destroyed());
  EXPECT_EQ(changed.size(), 2u);
  Frames(1);
  EXPECT_EQ(holder->childCount(), 1u);
}

TEST_F(WeaponWorld, PreviewUsesTheShopTemplateWithoutRaising) {
  controller->SetPreviewWeapon("Sword", nullptr);
  ASSERT_NE(controller->GetWeapon(), nullptr);
  EXPECT_EQ(controller->GetWeapon()->gameObject().name(), "SwordShop");
  EXPECT_TRUE(changed.empty());
  // MachineGun can be equipped in play but has no shop template, and the preview does not fall
  // back to the play one.
  EXPECT_THROW(controller->SetPreviewWeapon("MachineGun", nullptr), std::runtime_error);
}

TEST_F(WeaponWorld, TheProfilesUnknownWeaponFallsBackToDefaultAndKeepsTheStoredId) {
  // Set before the profile is first asked for here, and cleared at the end so that later tests do
  // not inherit it.
  Tavik::SetSavePassphraseOverride(std::string("Test4321"));
  Tavik::Profile* profile = Tavik::Profile::Instance();
  ASSERT_NE(profile, nullptr);
  profile->SetCurrentWeapon("Ghost");
  EXPECT_EQ(controller->EquipProfileWeapon(nullptr), "Default");
  EXPECT_EQ(controller->GetWeapon()->gameObject().name(), "Default");
  // The fallback affects the hand only. Writing "Default" back would lose the player's choice for
  // good, and the log line is what tells that it was not found.
  EXPECT_EQ(profile->CurrentWeapon(), "Ghost");
  EXPECT_TRUE(Logged("Ghost"));
  profile->SetCurrentWeapon("Sword");
  EXPECT_EQ(controller->EquipProfileWeapon(nullptr), "Sword");
  Tavik::SetSavePassphraseOverride(std::nullopt);
}

// The pose is recorded while the controller is being created, so its holder must be known by then.
// The fixture's controller gets its holder only after AddComponent has returned, so this test
// builds a second one and sets the holder inside the callback. The hand goes from (1, 2, 3) to
// zero and back.
TEST_F(WeaponWorld, ResetWeaponPositionRestoresTheHolderPoseTakenAtCreation) {
  engine::GameObject* other = world->CreateObject("Unit2");
  engine::GameObject* hand = world->CreateObject("Hand", other);
  hand->transform().SetLocalPosition({1, 2, 3});
  world->Instantiate(other, "Slot", true, [&](engine::GameObject& slot) {
    auto& wc = slot.AddComponent<Tavik::WeaponController>();
    wc.equipOnCreate = false;
    wc.weaponHolder = engine::MakeHandle(hand);
  });
  auto* wc = other->GetComponentInChildren<Tavik::WeaponController>();
  hand->transform().SetLocalPosition({0, 0, 0});
  wc->ResetWeaponPosition();
  EXPECT_EQ(hand->transform().localPosition(), glm::vec3(1, 2, 3));
}

// ---- The HUD indicator -------------------------------------------------------------------------

class WeaponHud : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    // Created inactive and switched on once the handles are set, so the indicator starts with its
    // group, icons and text in place.
    engine::GameObject* hud = world->Instantiate(nullptr, "Hud", false, [&](engine::GameObject& root) {
      group = world->CreateObject("Group", &root);
      icons = world->CreateObject("Icons", group);
      for (const char* n : {"Gun", "MachineGun", "Sword"}) world->CreateObject(n, icons);
      engine::GameObject* label = world->CreateObject("Amount", group);
      text = &label->AddComponent<engine::ui::Text>();
      ui = &root.AddComponent<Tavik::WeaponUIController>();
      ui->group = engine::MakeHandle(group);
      ui->weaponIcons = engine::MakeHandle(icons);
      ui->weaponNumberText = engine::MakeHandle(text);
    });
    hud->SetActive(true);
  }
  // Reads the icon's own flag, so the answer does not depend on whether the group above it is
  // shown.
  bool Lit(const char* name) const { return icons->FindChild(name)->activeSelf(); }
  engine::GameObject* group = nullptr;
  engine::GameObject* icons = nullptr;
  engine::ui::Text* text = nullptr;
  Tavik::WeaponUIController* ui = nullptr;
};

TEST_F(WeaponHud, HiddenAtStartAndForAWeaponWithoutAmount) {
  EXPECT_FALSE(group->activeSelf());
  controller->SetWeapon("Gun", nullptr);
  EXPECT_TRUE(group->activeSelf());
  // Going from Gun to Sword proves that the group is hidden again, not merely left hidden from the
  // start.
  controller->SetWeapon("Sword", nullptr);
  EXPECT_FALSE(group->activeSelf());
}

struct IconCase {
  const char* weapon;
  bool gun, machineGun, sword;
  const char* amount;
};

class HudIcons : public WeaponHud, public testing::WithParamInterface<IconCase> {};

// The match is one-way: "Gun" occurs in "MachineGun", so that weapon lights both icons, while
// "MachineGun" does not occur in "Gun", which lights one.
TEST_P(HudIcons, AnIconLightsWhenItsNameOccursInTheWeaponsName) {
  controller->SetWeapon(GetParam().weapon, nullptr);
  EXPECT_EQ(Lit("Gun"), GetParam().gun);
  EXPECT_EQ(Lit("MachineGun"), GetParam().machineGun);
  EXPECT_EQ(Lit("Sword"), GetParam().sword);
  EXPECT_EQ(text->GetText(), GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(Table, HudIcons,
                         testing::Values(IconCase{"MachineGun", true, true, false, "30"},
                                         IconCase{"Gun", true, false, false, "7"}),
                         [](const testing::TestParamInfo<IconCase>& i) { return std::string(i.param.weapon); });

// The amount goes from 7 to 6 with one shot, then back to 7 because a re-equip makes a fresh
// weapon from the template.
TEST_F(WeaponHud, TheAmountFollowsTheLastShotAndReEquipRefreshes) {
  controller->SetWeapon("Gun", nullptr);
  auto* gun = dynamic_cast<Tavik::GunWeapon*>(controller->GetWeapon());
  ASSERT_NE(gun, nullptr);
  gun->DoShoot(nullptr, Tavik::DamageType::Normal);
  EXPECT_EQ(text->GetText(), "6");
  controller->SetWeapon("Gun", nullptr);
  EXPECT_EQ(text->GetText(), "7");
  // With the indicator off, the MachineGun's 30 must not reach the text, which stays at 7.
  ui->gameObject().SetActive(false);
  controller->SetWeapon("MachineGun", nullptr);
  EXPECT_EQ(text->GetText(), "7") << "a disabled indicator hears nothing";
}

// ---- Previews and the dropped weapon -----------------------------------------------------------

TEST_F(WeaponWorld, ShowWeaponShowsOnlyTheNamedPreview) {
  engine::GameObject* o = world->CreateObject("Previews");
  auto& previews = o->AddComponent<::PreviewWeaponHolder>();
  // Filled in the order of the names below, so fx[1] belongs to "DefaultPreview".
  std::vector<engine::GameObject*> fx;
  for (const char* n : {"SwordPreview", "DefaultPreview"}) {
    engine::GameObject* p = world->CreateObject(n, o);
    auto& pw = p->AddComponent<::PreviewWeapon>();
    fx.push_back(world->CreateObject("Fx", p));
    pw.fx = engine::MakeHandle(fx.back());
    previews.previewWeapons.push_back(engine::MakeHandle(&pw));
  }
  ::PreviewWeapon* shown = previews.ShowWeapon("Default", false);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->gameObject().name(), "DefaultPreview");
  EXPECT_FALSE(o->FindChild("SwordPreview")->activeSelf());
  // The second argument was false, so the preview appears with its effect switched off.
  EXPECT_FALSE(fx[1]->activeSelf());
  // An unknown name returns null and also hides the preview that was showing, so nothing stale
  // stays on screen.
  EXPECT_EQ(previews.ShowWeapon("Axe", true), nullptr);
  EXPECT_FALSE(o->FindChild("SwordPreview")->activeSelf());
  EXPECT_FALSE(o->FindChild("DefaultPreview")->activeSelf());
}

TEST_F(WeaponWorld, ADroppedWeaponFallsUnderTheGameplayRootPushedUpAndNeverLeft) {
  // The push is checked against a range, not one value, so several drops are tried. Each needs a
  // new weapon because Fall moves the model out of the old one.
  for (int run = 0; run < 8; ++run) {
    controller->SetWeapon("Sword", nullptr);
    Tavik::Weapon* w = controller->GetWeapon();
    engine::GameObject* model = w->model.get();
    auto& body = model->AddComponent<engine::Rigidbody>();
    // Sets the model up as held: moved by its parent, without gravity or collisions. Fall has to
    // undo this, or the model would hang in the air.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& box = model->AddComponent<engine::BoxCollider>();
    box.SetEnabled(false);
    w->Fall();
    // The model now hangs under the gameplay root, so it no longer moves with the hand or goes
    // away with the weapon's object.
    EXPECT_EQ(model->transform().parent(), &gameplayRoot->transform());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(box.enabled());
    // One frame lets the physics step run before the velocity is read.
    Frames(1);
    const glm::vec3 v = body.velocity();
    EXPECT_GE(v.y, 3.9f);
    EXPECT_LE(v.y, 5.1f);
    EXPECT_GE(v.x, -0.01f) << "never to world left";
    EXPECT_LE(v.x, 1.01f);
  }
}

}  // namespace
}  // namespace squad_test
