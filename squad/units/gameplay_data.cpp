/*
 * Resolves the profile's skin and weapon ids to loaded definitions and keeps them behind a static
 * instance pointer. Creation loads both; later profile changes arrive through two links that look
 * the holder up when called and do nothing without one.
 */
#include "squad/units/gameplay_data.h"

#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "squad/skins/character_model.h"
#include "squad/units/baby.h"
#include "squad/weapons/weapon_controller.h"

namespace Tavik {

GameplayData::~GameplayData() {
  // Only the registered holder clears the pointer, so an older one destroyed after its replacement
  // was created leaves the new one in place.
  if (instance_ == this) instance_ = nullptr;
}

void GameplayData::OnCreate() {
  instance_ = this;
  UpdateCurrentSkin();
  UpdateCurrentWeapon();
}

std::string GameplayData::CurrentSkinId() {
  Profile* profile = Profile::Instance();
  std::string id = profile ? profile->CurrentSkin() : std::string();
  // The match is on any part of the id, and the whole id is replaced: with index 2, "baby7"
  // becomes "baby2". Other ids pass unchanged.
  if (id.find("baby") != std::string::npos) id = "baby" + std::to_string(ConfiguredCharacterIndex());
  return id;
}

void GameplayData::UpdateCurrentSkin() { currentSkin_ = LoadSkinData(CurrentSkinId()); }

void GameplayData::UpdateCurrentWeapon() {
  Profile* profile = Profile::Instance();
  const std::string id = profile ? profile->CurrentWeapon() : std::string();
  // A missing definition leaves the weapon empty, without a message.
  engine::Content* content = engine::Content::Current();
  const bool listed = content != nullptr && !id.empty() && content->Find("Data/" + id) != nullptr;
  currentWeapon_ = listed ? LoadWeaponData(id, content) : nullptr;
}

void GameplayData::ApplyTestWeapon() {
  if (TestWeapon.empty()) return;
  Gameplay* gameplay = Gameplay::Instance();
  Level* level = gameplay ? gameplay->Level() : nullptr;
  if (level == nullptr) return;
  for (Baby* baby : level->Babies) {
    WeaponController* weapons = baby ? baby->GetWeaponController() : nullptr;
    if (weapons == nullptr) continue;
    try {
      weapons->SetWeapon(TestWeapon, baby);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("GameplayData.ApplyTestWeapon: ") + e.what());
      // The first failure ends the pass, so a bad name is logged once and not per unit; units
      // already equipped keep the weapon.
      return;
    }
  }
}

std::shared_ptr<const SkinData> GameplayData::CurrentSkinOrLoad() {
  // An existing holder's answer is final: if its skin is empty, empty is returned and no load is
  // tried.
  if (GameplayData* data = Instance()) return data->CurrentSkin();
  return LoadSkinData(CurrentSkinId());
}

void GameplayData::LinkProfile() {
  ProfileLinks& links = GetProfileLinks();
  links.updateCurrentSkin = [] {
    if (GameplayData* data = Instance()) data->UpdateCurrentSkin();
  };
  links.updateCurrentWeapon = [] {
    if (GameplayData* data = Instance()) data->UpdateCurrentWeapon();
  };
}

}  // namespace Tavik
