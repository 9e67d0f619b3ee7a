#pragma once
// GameplayData: the per-scene holder of the squad's current skin and weapon definitions, the
// squad unit template and the guards' colour palette.
//
//   const Tavik::SkinData* skin = Tavik::GameplayData::CurrentSkinOrLoad().get();
//   Tavik::GameplayData::Instance()->UpdateCurrentWeapon();   // after Profile.CurrentWeapon changed
//
// CurrentSkin: "Skins/" + Profile.CurrentSkin, where an id containing "baby" becomes "baby"
// followed by the configured character index. CurrentWeapon: "Data/" + Profile.CurrentWeapon.
// Either is empty when its resource is missing. Both are loaded when the holder is created;
// UpdateCurrentSkin and UpdateCurrentWeapon reload them (the profile's ChangeSkin and
// ChangeWeapon call them through its links, set by the squad's registration). Instance() is the
// scene's holder (set when created, cleared when destroyed).
// CurrentSkinOrLoad(): the holder's skin when there is a holder, else the same lookup made now.
// ApplyTestWeapon(): a developer aid: with TestWeapon set, every unit of the level equips it.
// Content ("GameplayData" fields): RandomRedmanColors, TestSkin, TestWeapon, babyTemplate (the
// squad unit template).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/data/fields.h"

namespace engine {
class Registry;
}

namespace Tavik {

struct SkinData;
struct WeaponData;

class GameplayData : public engine::Component {
 public:
  std::vector<glm::vec4> RandomRedmanColors;  // the guards' random colours (levels above 33)
  std::string TestSkin;                       // a developer skin name; nothing reads it
  std::string TestWeapon;                     // the weapon ApplyTestWeapon hands out
  engine::ResourceRef babyTemplate{"Characters/Baby"};

  template <class V>
  void Describe(V& v) {
    v("RandomRedmanColors", RandomRedmanColors);
    v("TestSkin", TestSkin);
    v("TestWeapon", TestWeapon);
    v("babyTemplate", babyTemplate);
  }

  static GameplayData* Instance() { return instance_; }
  const std::shared_ptr<const SkinData>& CurrentSkin() const { return currentSkin_; }
  const std::shared_ptr<const WeaponData>& CurrentWeapon() const { return currentWeapon_; }
  // Nothing sets it.
  const std::shared_ptr<const SkinData>& LeaderSkin() const { return leaderSkin_; }
  const engine::ResourceRef& BabyTemplate() const { return babyTemplate; }
  void UpdateCurrentSkin();
  void UpdateCurrentWeapon();
  void ApplyTestWeapon();

  // The skin id the current skin is loaded from ("" without a profile).
  static std::string CurrentSkinId();
  static std::shared_ptr<const SkinData> CurrentSkinOrLoad();
  // Points the profile's skin and weapon reload links at the scene's holder.
  static void LinkProfile();

  ~GameplayData() override;

 protected:
  void OnCreate() override;

 private:
  static inline GameplayData* instance_ = nullptr;
  std::shared_ptr<const SkinData> currentSkin_;
  std::shared_ptr<const WeaponData> currentWeapon_;
  std::shared_ptr<const SkinData> leaderSkin_;
};

}  // namespace Tavik
