/*
 * Gives a door body a single impulse on its first hit by a block, and switches off collisions
 * between a door and chosen colliders. Both components look up their own parts in OnCreate.
 */
#include "level/props/physics_door.h"

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

// ---- ForceDoor ----------------------------------------------------------------------------------

void ForceDoor::OnCreate() { rib = engine::MakeHandle(GetComponent<engine::Rigidbody>()); }

glm::vec3 ForceDoor::ForcePoint() const { return transform().position() + localForcePosition; }

bool ForceDoor::Push() {
  if (triggered) return false;
  // Set before the body is looked up, so a door without a rigid body also uses up its one push.
  triggered = true;
  if (engine::Rigidbody* body = rib.get()) {
    const float len = glm::length(forceDirection);
    // A zero direction gives a zero impulse instead of a division by 0; (0, 0, 2) with amount 0.3
    // gives (0, 0, 0.3).
    const glm::vec3 dir = len > 0.0f ? forceDirection / len : glm::vec3(0.0f);
    body->AddForceAtPosition(dir * forceAmount, ForcePoint(), engine::ForceMode::Impulse);
  }
  engine::Log::Info("Collision Door");
  return true;
}

void ForceDoor::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag("Block")) return;
  Push();
}

// ---- FixPhysicDoor ------------------------------------------------------------------------------

void FixPhysicDoor::OnCreate() {
  engine::Collider* own = GetComponent<engine::Collider>();
  thisCollider = engine::MakeHandle(own);
  if (own == nullptr) return;
  for (const auto& handle : ignoreColliders)
    if (engine::Collider* other = handle.get(); other != nullptr && other != own)
      engine::Physics::IgnoreCollision(*own, *other, true);
}
