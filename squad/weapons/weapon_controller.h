#pragma once
// WeaponController: the weapon slot of a squad unit (and of the shop's showcase units).
//
//   unit.GetWeaponController()->SetWeapon("Default", &unit);   // throws on a missing weapon
//   engine::Subscription s = Tavik::WeaponController::OnWeaponChanged().Subscribe([](Weapon& w) {});
//
// SetWeapon(id, baby): loads "Data/" + id (else throws "weapon data not exist NAME:" + id), then
//   the weapon template named like the definition, from the resource root (else throws
//   "weapon model not exist NAME:" + id; a template without a Weapon component counts as
//   missing). Only then: every child of weaponHolder is destroyed (last first), the template is
//   made under weaponHolder with a zero local pose, the animator takes the definition's attack
//   animations (WeaponAttackAnimation is on) and OnWeaponChanged is raised. A throw leaves the
//   holder, its weapon and the animator as they were. `baby` is not used; the new weapon is not
//   initialised (the unit's scan interval stays).
// SetPreviewWeapon(id, baby): the same with the template "ShopPreview/" + name; no event.
// EquipProfileWeapon(): the unit's equip at creation and the giant leader's restore: the
//   profile's current weapon, or "Default" (with a log line) when that id has no weapon or the
//   profile has none; the stored id is left alone.
// When created (equipOnCreate, default on): EquipProfileWeapon, then the holder's local position
//   and rotation are remembered for ResetWeaponPosition.
// WeaponList(): the catalogue's definitions ("WeaponList"), loaded once per content.
// Animator override form (the WeaponData Animator resource, a JSON text):
//   {"clips": [{"original": "attack", "name": "attack_sword", "length": 0.6, "loop": false}]}
//   (a clip with a field of another type is skipped with a warning; the rest still apply)
// Content ("WeaponController" fields): weaponHolder, animator, equipOnCreate.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Tavik {

class Baby;
class Weapon;
struct WeaponData;

class WeaponController : public engine::Component {
 public:
  static constexpr const char* kDefaultWeapon = "Default";
  static engine::Event<Weapon&>& OnWeaponChanged();

  engine::ObjectHandle weaponHolder;
  engine::ComponentHandle<engine::Animator> animator;
  bool equipOnCreate = true;
  glm::vec3 weaponLocalPoint{0.0f};
  glm::quat weaponLocalRoate{1.0f, 0.0f, 0.0f, 0.0f};

  template <class V>
  void Describe(V& v) {
    v("weaponHolder", weaponHolder);
    v("animator", animator);
    v("equipOnCreate", equipOnCreate);
  }

  Weapon* GetWeapon() const { return weapon_.get(); }

  void SetWeapon(const std::string& weaponName, Baby* baby);
  void SetPreviewWeapon(const std::string& weaponName, Baby* baby);
  // Returns the id equipped.
  std::string EquipProfileWeapon(Baby* baby);
  void ResetWeaponPosition();

  static const std::vector<std::shared_ptr<const WeaponData>>& WeaponList();
  static engine::GameObject* LoadWeapon(const std::string& modelPath, engine::GameObject* parent);
  static engine::GameObject* LoadWeaponPreview(const std::string& name, engine::GameObject* parent);
  // True when both the definition and the template of that id exist.
  static bool WeaponExists(const std::string& weaponName);

 protected:
  void OnCreate() override;

 private:
  void Equip(const std::string& weaponName, const std::string& templatePrefix, bool raise);
  engine::ComponentHandle<Weapon> weapon_;
};

}  // namespace Tavik
