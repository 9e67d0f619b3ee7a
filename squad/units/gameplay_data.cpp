#include "squad/units/gameplay_data.h"

#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "squad/skins/character_model.h"

namespace Tavik {

GameplayData::~GameplayData() {
  if (instance_ == this) instance_ = nullptr;
}

void GameplayData::OnCreate() {
  instance_ = this;
  UpdateCurrentSkin();
}

std::string GameplayData::CurrentSkinId() {
  Profile* profile = Profile::Instance();
  std::string id = profile ? profile->CurrentSkin() : std::string();
  if (id.find("baby") != std::string::npos) id = "baby" + std::to_string(ConfiguredCharacterIndex());
  return id;
}

void GameplayData::UpdateCurrentSkin() { currentSkin_ = LoadSkinData(CurrentSkinId()); }

std::shared_ptr<const SkinData> GameplayData::CurrentSkinOrLoad() {
  if (GameplayData* data = Instance()) return data->CurrentSkin();
  return LoadSkinData(CurrentSkinId());
}

}  // namespace Tavik
