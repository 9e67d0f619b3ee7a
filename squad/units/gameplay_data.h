#pragma once
// GameplayData: the per-scene holder of the squad unit template and of the scene's current skin.
//
//   const Tavik::SkinData* skin = Tavik::GameplayData::CurrentSkinOrLoad().get();
//
// CurrentSkin: "Skins/" + Profile.CurrentSkin, where an id containing "baby" becomes "baby"
// followed by the configured character index. UpdateCurrentSkin reloads it. Instance() is the
// scene's holder (set when created, cleared when destroyed).
// CurrentSkinOrLoad(): the holder's skin when there is a holder, else the same lookup made now.
// Content ("GameplayData" fields): babyTemplate (the squad unit template).
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/data/fields.h"

namespace Tavik {

struct SkinData;

class GameplayData : public engine::Component {
 public:
  engine::ResourceRef babyTemplate{"Characters/Baby"};

  template <class V>
  void Describe(V& v) {
    v("babyTemplate", babyTemplate);
  }

  static GameplayData* Instance() { return instance_; }
  const std::shared_ptr<const SkinData>& CurrentSkin() const { return currentSkin_; }
  void UpdateCurrentSkin();

  // The skin id the current skin is loaded from ("" without a profile).
  static std::string CurrentSkinId();
  static std::shared_ptr<const SkinData> CurrentSkinOrLoad();

  ~GameplayData() override;

 protected:
  void OnCreate() override;

 private:
  static inline GameplayData* instance_ = nullptr;
  std::shared_ptr<const SkinData> currentSkin_;
};

}  // namespace Tavik
