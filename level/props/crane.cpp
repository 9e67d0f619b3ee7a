/*
 * Runs a crane's animation from a trigger: Propeller switches on the animator that Crane switched
 * off at creation, and an empty handle is skipped quietly.
 */
#include "level/props/crane.h"

#include "framework/core/layers.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

void Crane::OnCreate() { EnableAnimator(false); }

void Crane::EnableAnimator(bool active) {
  if (engine::Animator* a = anim.get()) a->SetEnabled(active);
}

void Propeller::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().layer() != Tavik::Layers::Baby) return;
  if (Crane* c = crane.get()) c->EnableAnimator(true);
}
