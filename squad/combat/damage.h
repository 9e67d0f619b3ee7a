#pragma once
// The damage protocol: every attack in the game hurts its target through IDamage with one
// DamageInfo value.
//
//   if (auto* target = other.gameObject().GetComponent<Tavik::IDamage>()) {
//     glm::vec3 dir = glm::normalize(target->...position - attackerPosition);
//     int left = target->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, dir, 1));
//     if (left <= 0) { /* the hit killed it */ }
//   }
//
// Contract of IDamage (each implementer documents its own acceptance rule):
//   TakeDamage(info)  applies one hit and returns the health after it; 0 or less: the hit
//                     killed the target. A refused hit (immune, in its cooldown, already hit this
//                     frame, already dead) changes nothing and returns the unchanged health. For a
//                     squad unit whose armour took the whole hit: health plus the armour left.
//   GetHealth()       the current health (a squad unit answers 1).
//   Attacker          the transform of whoever claimed this target (may be empty). No attacker
//                     ever sets a squad unit's.
//   Attacking()       true while the target attacks (a squad unit: while in Attack).
// An object without an IDamage component is not hurt. Main thread only.
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace Tavik {

enum class DamageType : std::int32_t {
  Normal = 0,        // every ordinary hit
  Electric = 1,      // the squad's electric bullet (a unit killed by it shows its electric effect)
  UFO = 2,           // the flying saucer's pull: squad units, guards and gunmen leave no corpse
  Stealth = 3,       // a squad unit attacking out of its dummy pose
  WaterStealth = 4,  // a squad unit attacking out of the swim
  Kick = 5,          // the kick weapon (enemy corpses are pushed harder)
};
constexpr std::array<const char*, 6> EnumNames(DamageType) {
  return {"Normal", "Electric", "UFO", "Stealth", "WaterStealth", "Kick"};
}

// One hit, passed and stored by copy.
struct DamageInfo {
  DamageType damageType = DamageType::Normal;
  glm::vec3 Direction{0.0f};  // the way the hit pushes the target (corpse push)
  int Damage = 0;             // health points to remove

  DamageInfo() = default;
  DamageInfo(DamageType inDamageType, const glm::vec3& inDirection, int inDamage)
      : damageType(inDamageType), Direction(inDirection), Damage(inDamage) {}

  DamageType GetDamageType() const { return damageType; }
};

// Implemented by components (the squad unit, guards, gunmen, bosses, the suicide man); find it
// with GetComponent<Tavik::IDamage>() on the touched or targeted object.
class IDamage {
 public:
  virtual ~IDamage() = default;
  virtual int GetHealth() = 0;
  virtual int TakeDamage(DamageInfo damageInfo) = 0;
  virtual engine::Transform* GetAttacker() const = 0;
  virtual void SetAttacker(engine::Transform* attacker) = 0;
  virtual bool Attacking() const = 0;
};

}  // namespace Tavik
