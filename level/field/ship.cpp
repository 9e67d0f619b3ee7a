/*
 * Settles on one model at creation, fixes the boarding point at start, then plays the door and
 * departure on that model. OpenDoor and Fly each latch a flag of their own, and neither checks the
 * other's. The model is reached through a handle that may come up empty, in which case its
 * triggers are skipped.
 */
#include "level/field/ship.h"

#include "framework/audio/sound_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween_shortcuts.h"

void Ship::OnCreate() {
  engine::Animator* first = shipAnimator.get();
  engine::Animator* second = shipAnimator2.get();
  model_ = shipAnimator;
  if (first != second && second != nullptr) {
    if (first != nullptr) first->gameObject().SetActive(false);
    second->gameObject().SetActive(true);
    model_ = shipAnimator2;
  }
  // The smoke is looked up only after the model choice, so it comes from the model that stays
  // visible.
  if (engine::Animator* model = model_.get()) {
    if (auto* ps = model->gameObject().GetComponentInChildren<engine::ParticleSystem>(true))
      smokeFx_ = engine::MakeHandle(&ps->gameObject());
  }
}

void Ship::OnStart() {
  posInside_ = inside ? inside->transform().position() : transform().position();
  posTaken_ = true;
}

glm::vec3 Ship::PosInside() const {
  if (posTaken_) return posInside_;
  return inside ? inside->transform().position() : transform().position();
}

engine::Transform* Ship::SmokeFx() const { return smokeFx_ ? &smokeFx_->transform() : nullptr; }

void Ship::OpenDoor() {
  if (opened) return;
  // Latched before the model lookup, so the door counts as opened even without a model.
  opened = true;
  if (engine::Animator* model = model_.get()) model->SetTrigger("Open");
}

void Ship::Fly() {
  if (flying_) return;
  flying_ = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("ship01", 1.0f);
  engine::StartSequence(*this, IE_Fly(), "IE_Fly");
}

engine::Coroutine Ship::IE_Fly() {
  if (engine::Animator* model = model_.get()) model->SetTrigger("Close");
  co_await engine::Seconds{0.3f};
  if (engine::GameObject* smoke = smokeFx_.get()) smoke->SetActive(true);
  if (engine::Animator* model = model_.get()) model->SetTrigger("Fly");
  co_await engine::Seconds{1.0f};
  // The handle is resolved again after each wait, because the model may have gone in the meantime.
  engine::Animator* model = model_.get();
  if (model == nullptr) co_return;
  model->SetEnabled(false);
  engine::Transform& t = model->transform();
  // The target is absolute, taken from the height at this moment: a model at local y 2 rises to
  // 12.
  engine::TweenHandle rise = engine::tween::LocalMoveY(t, t.localPosition().y + 10.0f, 1.3f);
  rise.SetEase(engine::Ease::InOutSine);
  co_await rise;
}
