/*
 * Drives the weapon HUD from two static events rather than by polling. A weapon change decides
 * whether the group shows and refreshes number and icons together; an amount change rewrites the
 * number alone. The subscriptions live from OnEnable to OnDisable, and each handle is tested
 * before use, so a missing widget skips only its own part.
 */
#include "squad/weapons/weapon_ui_controller.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

void WeaponUIController::OnCreate() {
  if (engine::GameObject* g = group.get()) g->SetActive(false);
}

void WeaponUIController::OnEnable() {
  amountSub_ = Weapon::OnAmountChanged().Subscribe([this](Weapon& w) { HandleAmountChanged(w); });
  weaponSub_ = WeaponController::OnWeaponChanged().Subscribe([this](Weapon& w) { HandleWeaponChanged(w); });
}

void WeaponUIController::OnDisable() {
  amountSub_.Reset();
  weaponSub_.Reset();
}

void WeaponUIController::HandleWeaponChanged(Weapon& weapon) {
  engine::GameObject* g = group.get();
  // Comes before either SetActive, so no tween still running on the group carries on into the new
  // state.
  if (g) engine::tween::Kill(&g->transform());
  if (!weapon.showAmountUI) {
    if (g) g->SetActive(false);
    return;
  }
  if (g) g->SetActive(true);
  if (engine::ui::Text* text = weaponNumberText.get()) text->SetText(std::to_string(weapon.M_Amount()));
  const std::string& weaponName = weapon.gameObject().name();
  if (engine::GameObject* icons = weaponIcons.get())
    for (engine::Transform* child : icons->transform().children()) {
      engine::GameObject& icon = child->gameObject();
      // A child with an empty name lights for every weapon, since find returns 0 for an empty
      // string.
      icon.SetActive(weaponName.find(icon.name()) != std::string::npos);
    }
}

void WeaponUIController::HandleAmountChanged(Weapon& weapon) {
  if (engine::ui::Text* text = weaponNumberText.get()) text->SetText(std::to_string(weapon.M_Amount()));
}

}  // namespace Tavik
