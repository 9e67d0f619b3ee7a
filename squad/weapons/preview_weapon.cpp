/*
 * Shows one preview out of a list by comparing object names; the stepping test goes through the
 * same method.
 */
#include "squad/weapons/preview_weapon.h"

#include <string>

#include "platform/core/game_object.h"

void PreviewWeapon::ActiveFx(bool active) {
  if (engine::GameObject* o = fx.get()) o->SetActive(active);
}

PreviewWeapon* PreviewWeaponHolder::ShowWeapon(std::string_view name, bool showFx) {
  const std::string wanted = std::string(name) + "Preview";
  PreviewWeapon* match = nullptr;
  // The loop runs on after a match, because the remaining previews still have to be hidden.
  for (auto& handle : previewWeapons) {
    PreviewWeapon* preview = handle.get();
    if (!preview) continue;
    const bool is = preview->gameObject().name() == wanted;
    preview->gameObject().SetActive(is);
    preview->ActiveFx(showFx);
    if (is) match = preview;
  }
  return match;
}

void PreviewWeaponHolder::Test() {
  if (previewWeapons.empty()) return;
  // The index can come from content, so an out-of-range one restarts at 0: with three previews, 7
  // becomes 0.
  if (weaponTestIndex < 0 || weaponTestIndex >= static_cast<int>(previewWeapons.size())) weaponTestIndex = 0;
  // ShowWeapon appends the suffix itself, so it is cut off first: "DefaultPreview" has 14
  // characters, less 7 leaves "Default".
  if (PreviewWeapon* p = previewWeapons[weaponTestIndex].get()) ShowWeapon(
      std::string_view(p->gameObject().name()).substr(0, p->gameObject().name().size() - std::string_view("Preview").size()),
      showFxTest);
  weaponTestIndex = (weaponTestIndex + 1) % static_cast<int>(previewWeapons.size());
}
