/*
 * Relays trigger entry to a single callback, skipping it while unset.
 */
#include "level/effects/trigger_event.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

void TriggerDetect::OnTriggerEnter(engine::Collider& other) {
  if (EnterCallback) EnterCallback(other.gameObject());
}
