#pragma once
// Weapon: the abstract weapon on a weapon's object template (whose name equals its WeaponData
// id). It decides how the unit's attack plays out, its reach and scan interval, and whether it
// has a limited amount of shots.
//
// Creation step (OnCreate, overridable through CreationStep): the model is activated and moved to
// layer 27 (Armor); its rigid body made kinematic and its collider disabled, when present.
// Init(baby): once, one frame after the unit starts: remembers the unit and sets the unit's
// target-scan interval to attackRate. A weapon equipped later is not initialised again.
// Fall(): the unit died: the model goes under the gameplay root keeping its pose, is activated,
// its body made dynamic and pushed once (impulse) by up x r + left x k, r in [4, 5], k in
// {-1, 0} (to world right or straight up, never left); its collider enabled.
// OnAmountChanged: raised after a limited weapon fires (starts with one empty handler).
//
// The class tree (each concrete weapon equips, reports its reach and rate, and hits as below;
// none has its own attack move or projectile):
//   MeleeWeapon, DragonKickWeapon, RangeWeapon (Shuriken, BoomerangWeapon, ElectricGunWeapon),
//   GunWeapon (PistolGun, LaserGun, MachineGun), BombWeapon.
// Content: "Weapon" fields showAmountUI, hasInvidualLasthit, attackRate, attackRange, model.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "squad/combat/damage.h"

namespace engine {
class GameObject;
}

namespace Tavik {

class Baby;
class BabyProjectile;

class Weapon : public engine::Component {
 public:
  static engine::Event<Weapon&>& OnAmountChanged();

  bool showAmountUI = false;
  bool hasInvidualLasthit = false;
  float attackRate = 2.0f;
  float attackRange = 0.8f;
  engine::ObjectHandle model;

  template <class V>
  void Describe(V& v) {
    v("showAmountUI", showAmountUI);
    v("hasInvidualLasthit", hasInvidualLasthit);
    v("attackRate", attackRate);
    v("attackRange", attackRange);
    v("model", model);
  }

  float AttackRate() const { return attackRate; }
  float AttackRange() const { return attackRange; }
  Baby* Owner() const;

  virtual bool IsMelee() const { return false; }
  virtual int M_Amount() const { return 0; }
  virtual void Reload() = 0;
  virtual void Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) = 0;
  virtual void StopAttackDamage() {}
  virtual bool CanAttack(Baby* baby) { (void)baby; return true; }

  void Init(Baby* baby);
  void Fall();

 protected:
  void OnCreate() override { CreationStep(); }
  virtual void CreationStep();

  engine::ComponentHandle<Baby> baby_;
};

// The hit the melee and kick weapons share: one DamageInfo of damage 1 on the enemy's IDamage.
class MeleeWeapon : public Weapon {
 public:
  bool IsMelee() const override { return true; }
  void Reload() override {}
  void Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) override;
  void StopAttackDamage() override {}
  bool CanAttack(Baby* baby) override;
};

class DragonKickWeapon : public Weapon {
 public:
  void Reload() override {}
  void Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) override;
  void StopAttackDamage() override {}
  bool CanAttack(Baby* baby) override;
};

class RangeWeapon : public Weapon {
 public:
  void Reload() override {}
  void Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) override;
  void StopAttackDamage() override {}
  virtual void ShootOrbit(BabyProjectile* bullet, engine::GameObject* enemy, float speed);
};

class Shuriken : public RangeWeapon {
 public:
  void Reload() override {}
  void Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) override;
};

class BoomerangWeapon : public RangeWeapon {
 public:
  void ShootOrbit(BabyProjectile* bullet, engine::GameObject* enemy, float speed) override;
};

class ElectricGunWeapon : public RangeWeapon {};

class GunWeapon : public Weapon {
 public:
  int amount = 0;  // shots left
  template <class V>
  void Describe(V& v) {
    Weapon::Describe(v);
    v("amount", amount);
  }
  int M_Amount() const override { return amount; }
  void Reload() override {}
  void Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) override;
  void StopAttackDamage() override {}
  virtual void DoShoot(engine::GameObject* enemy, DamageType damageType);
  virtual void ShootOrbit(BabyProjectile* bullet, engine::GameObject* enemy, float speed);
};

class PistolGun : public GunWeapon {};
class LaserGun : public GunWeapon {};
class MachineGun : public GunWeapon {
 public:
  void DoShoot(engine::GameObject* enemy, DamageType damageType) override;
};

class BombWeapon : public Weapon {
 public:
  int amount = 0;
  template <class V>
  void Describe(V& v) {
    Weapon::Describe(v);
    v("amount", amount);
  }
  int M_Amount() const override { return amount; }
  void Reload() override {}
  void Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) override;
  void StopAttackDamage() override {}
};

}  // namespace Tavik
