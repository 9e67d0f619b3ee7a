/*
 * Stages a hint with three scene objects: the box contact swaps the box for the latch's collider
 * and shows the hand, and the latch event hides it again.
 */
#include "level/control/tutorial_trigger.h"

#include "level/props/latch.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "squad/units/baby.h"

namespace Tavik {

void TutorialTrigger::OnCreate() {
  if (engine::GameObject* h = hand.get()) h->SetActive(false);
  latchSub_ = ::Latch::OnLatchTriggered.Subscribe([this] {
    if (engine::GameObject* h = hand.get()) h->SetActive(false);
  });
  if (engine::SphereCollider* head = headLatchCollider.get()) head->SetEnabled(false);
}

void TutorialTrigger::OnDestroy() { latchSub_.Reset(); }

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponentInParent<Baby>() == nullptr) return;
  if (engine::SphereCollider* head = headLatchCollider.get()) head->SetEnabled(true);
  // Disabling the box keeps the units that follow from showing the hand again.
  if (engine::BoxCollider* box = colliderBox.get()) box->SetEnabled(false);
  if (engine::GameObject* h = hand.get()) h->SetActive(true);
}

}  // namespace Tavik
