#pragma once
// WeaponUIController: the HUD indicator of a limited weapon's remaining amount.
//
// When created `group` is hidden. While enabled it listens to WeaponController::OnWeaponChanged
// and Weapon::OnAmountChanged.
//   Weapon changed (any unit): the group's tweens are killed; a weapon without showAmountUI
//     hides the group; otherwise the group shows, the text is the weapon's M_Amount, and each
//     child of weaponIcons is active exactly when its name occurs within the equipped weapon
//     object's name (containment, not equality: "Gun" lights for "MachineGun").
//   Amount changed (any weapon): the text is that weapon's M_Amount.
// Content ("WeaponUIController" fields): group, weaponIcons, weaponIcon, weaponNumberText.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Tavik {

class Weapon;

class WeaponUIController : public engine::Component {
 public:
  static inline WeaponUIController* Instance = nullptr;  // nothing sets or reads it

  engine::ObjectHandle group;
  engine::ObjectHandle weaponIcons;
  engine::ComponentHandle<engine::ui::Image> weaponIcon;
  engine::ComponentHandle<engine::ui::Text> weaponNumberText;

  template <class V>
  void Describe(V& v) {
    v("group", group);
    v("weaponIcons", weaponIcons);
    v("weaponIcon", weaponIcon);
    v("weaponNumberText", weaponNumberText);
  }

  void HandleWeaponChanged(Weapon& weapon);
  void HandleAmountChanged(Weapon& weapon);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription weaponSub_;
  engine::Subscription amountSub_;
};

}  // namespace Tavik
