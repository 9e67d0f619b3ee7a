/*
 * Resolves a skin and hands it to the linked character model. Creation and the plain setter both
 * funnel into SetSkinCapture, while the shared-material setter calls the model directly. Both
 * paths test the skin before the model, so a null skin is logged even when there is no model.
 */
#include "squad/skins/skin_controller.h"

#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "platform/core/log.h"
#include "squad/skins/character_model.h"

namespace Tavik {

void SkinController::OnCreate() {
  if (!initAwake) return;
  Profile* profile = Profile::Instance();
  const std::string id = profile ? profile->CurrentSkin() : std::string();
  std::shared_ptr<const SkinData> skin = LoadSkinData(id);
  if (!skin) {
    engine::Log::Warning("Missing skin:" + id);
    return;
  }
  // The pointer is borrowed: `skin` keeps the data alive until this function returns.
  SetSkin(skin.get());
}

bool SkinController::SetSkin(const SkinData* skinData) {
  return SetSkinCapture(skinData, ConfiguredCharacterIndex());
}

bool SkinController::SetSkinCapture(const SkinData* skinData, int modelIndex) {
  if (!skinData) {
    engine::Log::Warning("Missing skin:");
    return false;
  }
  CharacterModel* m = model.get();
  if (!m) return false;
  m->ChangeSkin(skinData, modelIndex);
  return true;
}

bool SkinController::SetSkinShareMaterial(const SkinData* skinData) {
  if (!skinData) {
    engine::Log::Warning("Missing skin:");
    return false;
  }
  CharacterModel* m = model.get();
  if (!m) return false;
  m->ChangeSkinShared(skinData);
  return true;
}

}  // namespace Tavik
