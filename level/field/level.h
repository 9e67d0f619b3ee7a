#pragma once
// Level: the root component of a level template (with Field on the same object).
//
// When the template is copied into the gameplay screen, the Field on the root sets itself up
// first (finish line, boss detection, grass, navigation) and then Level takes its counts — the
// Field declares an earlier create order so this holds whatever the component order in the file:
//   StarController   the finish watcher on the root (added when missing)
//   NumberPowerUp    active Rune components under the root (a pickup lowers it)
//   hasKey           an active Key pickup under the root
//   Lakes (switched-off ones too: a lake cut with disableAfterCarve is still water), Redmans,
//   GunRedmans (the active ones) under the root
//   LivingEnemies    every active object tagged "Enemy" in the loaded scenes
//   BonusGroupPosition  on a bonus level with red men, their mean world position
//   Babies, BlueBabies, MaxBabyNumber, MaxWhiteBabyNumber   the active squad units
//   MaxRedmanNumber  the kill total: 5 on a boss field, plus red men, gunmen, suicide men and
//                    mini-bosses (a boss whose isBoss is false) under the root
// While it exists the level listens to RedMan::OnDead and shows its release-to-hide hint.
//
// Content ("Level" component fields): sideColor, field, hasCar, textReachToAttack,
// textReleaseToHide, captureSprite, shipName ("Ship", "ShipBoss", ..., "ShipTest", ...: the
// finish template "Finishes/" + name; "ShipTest" also means no grass). A shipName out of range
// is rejected at load.
//
// Threads: main thread only.
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace Tavik {

class Field;
class Baby;
class RedMan;
class GunRedMan;
class Lake;
class StarController;

class Level : public engine::Component {
 public:
  enum class ShipType {
    Ship = 0,
    ShipBoss = 1,
    ShipBonus = 2,
    ShipTest = 3,
    ShipChap1 = 4,
    ShipChap2 = 5,
    ShipChap3 = 6,
    ShipChap4 = 7,
    ShipChap5 = 8,
    ShipChap6 = 9,
    ShipChap7 = 10,
    ShipChap9 = 11,
  };
  static constexpr int kShipTypeCount = 12;
  // The name of a ship type (also its template name under "Finishes/"); "" when out of range.
  static const char* ShipTypeName(ShipType type);

  // ---- Content fields -------------------------------------------------------------------------
  glm::vec4 sideColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::ComponentHandle<Tavik::Field> field;
  bool hasCar = false;
  engine::ObjectHandle textReachToAttack;
  engine::ObjectHandle textReleaseToHide;
  engine::ResourceRef captureSprite;
  ShipType shipName = ShipType::Ship;

  template <class V>
  void Describe(V& v) {
    v("sideColor", sideColor);
    v("field", field);
    v("hasCar", hasCar);
    v("textReachToAttack", textReachToAttack);
    v("textReleaseToHide", textReleaseToHide);
    v("captureSprite", captureSprite);
    v("shipName", shipName);
  }

  // ---- Counts (fixed when the level wakes unless noted) ---------------------------------------
  std::vector<Baby*> Babies;        // every active unit, blue and white, in template order
  int MaxBabyNumber = 0;
  int MaxWhiteBabyNumber = 0;
  int MaxRedmanNumber = 0;
  int NumberPowerUp = 0;            // falls with each rune picked up

  // ---- Views ----------------------------------------------------------------------------------
  Tavik::Field* Field() const;
  const glm::vec4& SideColor() const { return sideColor; }
  bool HasCar() const { return hasCar; }
  bool HasKey() const { return hasKey_; }
  const engine::ResourceRef& CaptureSprite() const { return captureSprite; }
  const std::vector<Baby*>& BlueBabies() const { return blueBabies_; }
  const std::vector<Lake*>& Lakes() const { return lakes_; }
  Tavik::StarController* StarController() const;
  const std::vector<RedMan*>& Redmans() const { return redmans_; }
  const std::vector<GunRedMan*>& GunRedmans() const { return gunRedmans_; }
  const glm::vec3& BonusGroupPosition() const { return bonusGroupPosition_; }
  // The enemies alive (handles read null once an enemy's object is destroyed).
  const std::vector<engine::ObjectHandle>& LivingEnemies() const { return livingEnemies_; }

  std::string ShipName() const { return ShipTypeName(shipName); }
  bool noGrass() const { return shipName == ShipType::ShipTest; }
  // The template's name holds "bonus" or "Bonus" (a copy keeps the name with a suffix).
  bool Bonus() const;
  bool IsSpecial() const { return hasCar || hasKey_ || Bonus(); }

  // Removes that enemy from LivingEnemies; nothing when it is not there.
  void RemoveEnemy(engine::Transform* enemy);
  void RemoveEnemy(engine::GameObject* enemy);
  void ShowTextTutorial();
  // True when a lake of the current level (Gameplay's) contains the position.
  bool InWater(const glm::vec3& position) const;
  void DoFrame();

  // The level counts (run from OnCreate; public for tests that build a level by hand).
  void CountLevel();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool hasKey_ = false;
  std::vector<Baby*> blueBabies_;
  std::vector<Lake*> lakes_;
  engine::ComponentHandle<Tavik::StarController> starController_;
  std::vector<RedMan*> redmans_;
  std::vector<GunRedMan*> gunRedmans_;
  glm::vec3 bonusGroupPosition_{0.0f};
  std::vector<engine::ObjectHandle> livingEnemies_;
  engine::Subscription deadSub_;
  bool counted_ = false;
};

constexpr std::array<const char*, Level::kShipTypeCount> EnumNames(Level::ShipType) {
  return {"Ship",      "ShipBoss",  "ShipBonus", "ShipTest",  "ShipChap1", "ShipChap2",
          "ShipChap3", "ShipChap4", "ShipChap5", "ShipChap6", "ShipChap7", "ShipChap9"};
}

}  // namespace Tavik
