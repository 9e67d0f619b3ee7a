/*
 * Takes a weapon from creation through binding to its unit, attacking and dropping as a loose
 * physics object. Attacks end in HitOnce, which sends one damage message to the enemy; guns and
 * bombs first spend a shot and afterwards raise a static event shared by all weapons. The unit and
 * the model are held as handles and tested before use.
 */
#include "squad/weapons/weapon.h"

#include <glm/geometric.hpp>

#include "framework/core/layers.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "squad/units/baby.h"
#include "squad/units/baby_attack_collider.h"
#include "squad/units/squad_level_link.h"

namespace Tavik {

engine::Event<Weapon&>& Weapon::OnAmountChanged() {
  static engine::Event<Weapon&> event;
  // The seeding hangs on a static initialiser, so it runs once however often the event is fetched.
  static bool seeded = [] {
    event.Subscribe([](Weapon&) {}).Detach();
    return true;
  }();
  (void)seeded;
  return event;
}
namespace {
// A new game's event starts as the first game's: with one empty handler.
const engine::ProcessReset resetAmountChanged{[] {
  Weapon::OnAmountChanged().Clear();
  // Clear also removes the empty handler, and the static flag in OnAmountChanged will not seed it
  // again, so it is added back here.
  Weapon::OnAmountChanged().Subscribe([](Weapon&) {}).Detach();
}};
}  // namespace

Baby* Weapon::Owner() const { return baby_.get(); }

void Weapon::CreationStep() {
  engine::GameObject* m = model.get();
  if (!m) return;
  m->SetActive(true);
  m->SetLayer(Layers::Armor);
  // While held, the model must follow the unit and not physics; Fall undoes this and the collider
  // change.
  if (auto* body = m->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
  if (auto* collider = m->GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void Weapon::Init(Baby* baby) {
  baby_ = engine::MakeHandle(baby);
  // The scan interval lives on the unit's attack collider, so attackRate has to be copied there to
  // have effect. A null baby leaves the weapon without an owner.
  if (baby)
    if (BabyAttackCollider* picker = baby->AttackCollider()) picker->checkAttackInterval = attackRate;
}

void Weapon::Fall() {
  engine::GameObject* m = model.get();
  if (!m) return;
  m->transform().SetParent(SquadLevelLink::GameplayTransform(), true);
  m->SetActive(true);
  auto* body = m->GetComponent<engine::Rigidbody>();
  if (body) {
    // The body must be dynamic before the push, since a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    engine::Random& random = world().random();
    const float r = random.Range(4.0f, 5.0f);
    const int k = random.Range(-1, 1);  // -1 or 0
    const glm::vec3 up(0.0f, 1.0f, 0.0f), left(-1.0f, 0.0f, 0.0f);
    // With r = 4.5 and k = -1 the two negatives cancel and the impulse is (1, 4.5, 0); with k = 0
    // it is (0, 4.5, 0).
    body->AddForce(up * r + left * static_cast<float>(k), engine::ForceMode::Impulse);
  }
  if (auto* collider = m->GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

namespace {
void HitOnce(Baby* baby, engine::GameObject* enemy, DamageType type) {
  if (!enemy) return;
  auto* target = enemy->GetComponent<IDamage>();
  if (!target) return;
  glm::vec3 dir = baby ? baby->AttackDirection : glm::vec3(0.0f);
  // Without an attack direction, the hit points from the unit to the enemy on the ground plane. A
  // unit at (0, 0, 0) and an enemy at (3, 2, 4) give (3, 0, 4), normalised to (0.6, 0, 0.8). The
  // second length test avoids normalising a zero vector when one stands right above the other.
  if (baby && glm::length(dir) < 1e-5f) {
    glm::vec3 d = enemy->transform().position() - baby->transform().position();
    d.y = 0.0f;
    if (glm::length(d) > 1e-5f) dir = glm::normalize(d);
  }
  target->TakeDamage(DamageInfo(type, dir, 1));
}
}  // namespace

void MeleeWeapon::Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) {
  HitOnce(baby, enemy, damageType);
}
bool MeleeWeapon::CanAttack(Baby* baby) {
  if (!baby) return false;
  engine::GameObject* enemy = baby->Enemy();
  auto* target = enemy ? enemy->GetComponent<IDamage>() : nullptr;
  // No enemy, or one without IDamage, does not block the attack; an enemy that already has an
  // attacker does, whoever that is.
  return !target || target->GetAttacker() == nullptr;
}

void DragonKickWeapon::Attack(Baby* baby, engine::GameObject* enemy, DamageType) {
  // The requested damage type is dropped: this weapon's hits are kicks.
  HitOnce(baby, enemy, DamageType::Kick);
}
bool DragonKickWeapon::CanAttack(Baby* baby) { return baby != nullptr; }

void RangeWeapon::Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) {
  HitOnce(baby, enemy, damageType == DamageType::Normal ? DamageType::Normal : damageType);
}
void RangeWeapon::ShootOrbit(BabyProjectile*, engine::GameObject*, float) {}
void Shuriken::Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) {
  RangeWeapon::Attack(baby, enemy, damageType);
}
void BoomerangWeapon::ShootOrbit(BabyProjectile*, engine::GameObject*, float) {}

// DoShoot is virtual, so a subclass changes the shot without touching Attack. The baby argument is
// not passed on; the shot uses the owner set by Init.
void GunWeapon::Attack(Baby*, engine::GameObject* enemy, DamageType damageType) { DoShoot(enemy, damageType); }
void GunWeapon::DoShoot(engine::GameObject* enemy, DamageType damageType) {
  if (amount <= 0) return;
  // The shot is spent before the hit, even when the enemy is null, and listeners already read the
  // lowered count. From amount 1 the event reports 0, and the next call returns above with no hit
  // and no event.
  --amount;
  HitOnce(Owner(), enemy, damageType);
  OnAmountChanged().Raise(*this);
}
void GunWeapon::ShootOrbit(BabyProjectile*, engine::GameObject*, float) {}
void MachineGun::DoShoot(engine::GameObject* enemy, DamageType damageType) { GunWeapon::DoShoot(enemy, damageType); }

void BombWeapon::Attack(Baby* baby, engine::GameObject* enemy, DamageType damageType) {
  if (amount <= 0) return;
  --amount;
  // Unlike a gun, the bomb takes its direction from the unit passed in, so it does not depend on
  // Init.
  HitOnce(baby, enemy, damageType);
  OnAmountChanged().Raise(*this);
}

}  // namespace Tavik
