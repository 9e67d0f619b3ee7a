/*
 * Turns an impact or a marked object into one explosion, and runs the blasts that deal its damage.
 * GasBomb shows its pieces, effect and blast and then hides itself; the blast, a HitEnemyCollider,
 * does its own growing, grass cutting and damage once shown. DamageBoom is separate and only times
 * two objects. Tween and delay callbacks hold handles, so an object destroyed in the meantime is
 * skipped.
 */
#include "level/props/gas_bomb.h"

#include <glm/geometric.hpp>

#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "framework/core/extension_methods.h"
#include "framework/services/analytics.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/props/prop_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_shortcuts.h"
#include "squad/combat/damage.h"
#include "squad/units/baby.h"

// ---- GasBomb ------------------------------------------------------------------------------------

void GasBomb::OnCreate() {
  if (engine::GameObject* f = fragmentExplosion.get()) f->SetActive(false);
  if (engine::GameObject* fx = explostionFx.get()) fx->SetActive(false);
  rib = engine::MakeHandle(GetComponent<engine::Rigidbody>());
}

void GasBomb::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<TriggerGasBomb>() != nullptr) Explode();
}

void GasBomb::OnCollisionEnter(const engine::Collision& collision) {
  // Explode guards itself, but without the exploded_ test here a later contact in the same step
  // could still reach the log call below.
  if (exploded_ || collision.gameObject == nullptr) return;
  if (collision.gameObject->GetComponent<TriggerGasBomb>() != nullptr) {
    Explode();
    return;
  }
  engine::Rigidbody* body = collision.rigidbody;
  if (body == nullptr) return;
  const glm::vec3 v = body->velocity();
  // The speed is that of the other body alone, compared squared to save a root. At the default of
  // 4, a speed of 2 explodes the bomb and 1.9 (3.61) does not.
  if (glm::dot(v, v) < minSqrVelocityForExplosiionValue) return;
  Explode();
  engine::GameObject* parent = body->gameObject().parent();
  if (parent == nullptr || parent->GetComponent<HitEnemyCollider>() == nullptr) Tavik::PropServices::LogLevelEvent("level_{0}_gas ");
}

void GasBomb::Explode() {
  if (exploded_) return;
  // Set before anything is shown, so that a callback raised by showing the blast cannot start a
  // second explosion.
  exploded_ = true;
  if (engine::GameObject* f = fragmentExplosion.get()) {
    // The pieces and the effect leave the bomb before it is hidden; as children of it they would
    // vanish too.
    Tavik::PropServices::KeepLoose(*f);
    f->SetActive(true);
  }
  if (engine::GameObject* fx = explostionFx.get()) {
    Tavik::PropServices::KeepLoose(*fx);
    fx->SetActive(true);
  }
  // The blast moves itself out in its own OnCreate, so it has to be shown while the bomb is still
  // active.
  if (HitEnemyCollider* blast = damageCollider.get()) blast->gameObject().SetActive(true);
  gameObject().SetActive(false);
  const float pick = world().random().value();
  Tavik::PropServices::PlaySfx(pick > 0.5f ? "thungxang01" : "thungxang02", 1.0f);
}

// ---- HitEnemyCollider ---------------------------------------------------------------------------

void HitEnemyCollider::OnCreate() {
  Tavik::PropServices::KeepLoose(gameObject());
  // The scale must be read before the next line sets it to zero. Only x counts: a world scale of
  // (3, 1, 2) grows to 3.
  scale = transform().lossyScale().x;
  transform().SetLocalScale(glm::vec3(0.0f));
  engine::ComponentHandle<HitEnemyCollider> self = engine::MakeHandle(this);
  engine::tween::Scale(transform(), scale, timeScale).OnComplete([self] {
    if (HitEnemyCollider* blast = self.get()) blast->gameObject().SetActive(false);
  });
}

void HitEnemyCollider::OnEnable() {
  if (Tavik::Field* field = Tavik::PropServices::CurrentField()) {
    const glm::vec3 p = transform().position();
    // The radius comes from the stored scale because the transform has just been shrunk to nothing
    // on the first showing. A scale of 3 cuts 4.5 around the blast's x and z, at height 0.
    field->Carve(glm::vec3(p.x, 0.0f, p.z), scale * 1.5f);
  }
  engine::Log::Info("ClearGrass: " + Tavik::InvariantNumber(scale));
}

void HitEnemyCollider::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  Tavik::IDamage* target = o.GetComponent<Tavik::IDamage>();
  if (target == nullptr || o.GetComponent<Tavik::Baby>() != nullptr) return;
  glm::vec3 dir = o.transform().position() - transform().position();
  const float len = glm::length(dir);
  // A target at the blast's very centre has no direction, so it is pushed straight up instead of
  // dividing by zero.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  // Asked before TakeDamage, since the check is given the damage about to be dealt.
  if (Tavik::Gameplay* gp = Tavik::Gameplay::Instance(); gp != nullptr && gp->IsLastEnemy(&o, damageAmount)) {
    // Copied out so that the delayed callback does not need the Gameplay object.
    const float strength = gp->lastHitVibrate;
    gp->SlowMotion([strength] {
      if (engine::Camera* cam = Tavik::PropServices::Camera())
        engine::tween::ShakePosition(cam->transform(), 0.3f, strength, 10, 90.0f, true);
    });
  }
  target->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, dir, damageAmount));
  const bool guard = o.GetComponent<Tavik::RedMan>() != nullptr || o.GetComponent<Tavik::GunRedMan>() != nullptr;
  if (guard && target->GetHealth() <= 0) Tavik::PropServices::LogLevelEvent("level_{0}_gas_kill ");
}

// ---- DamageBoom ---------------------------------------------------------------------------------

namespace Tavik {

void DamageBoom::OnCreate() {
  if (engine::GameObject* d = damageCollider.get()) d->SetActive(true);
  if (engine::GameObject* f = forceBoom.get()) {
    f->transform().SetLocalScale(glm::vec3(0.0f));
    engine::ObjectHandle sphere = forceBoom;
    engine::tween::Scale(f->transform(), forceRadius, forceDuration).OnComplete([sphere] {
      if (engine::GameObject* o = sphere.get()) o->SetActive(false);
    });
  }
  engine::ObjectHandle blast = damageCollider;
  // The delay is fixed and independent of forceDuration: at the default 0.2 s the damage ends
  // halfway through the sphere's growth.
  ExtensionMethods::DelayRoutine(*this, 0.1f, [blast] {
    if (engine::GameObject* d = blast.get()) d->SetActive(false);
  });
}

}  // namespace Tavik
