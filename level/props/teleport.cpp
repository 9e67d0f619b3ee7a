/*
 * Sets a navigation link's end points for Teleport and carries a squad unit through a portal for
 * TeleportIn. The trip is a chain of callbacks (shrink, place at the exit, grow back, agent on),
 * each step run from the callback of the one before.
 */
#include "level/props/teleport.h"

#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/physics/collider.h"
#include "squad/units/baby.h"

// ---- Teleport -----------------------------------------------------------------------------------

glm::vec3 Teleport::StartPos() const { return start ? start->transform().position() : transform().position(); }
glm::vec3 Teleport::EndPos() const { return end ? end->transform().position() : transform().position(); }

void Teleport::OnCreate() {
  engine::NavMeshLink* link = meshLink.get();
  if (link == nullptr) return;
  // The link's points are in its own frame.
  link->startPoint = link->transform().InverseTransformPoint(StartPos());
  link->endPoint = link->transform().InverseTransformPoint(EndPos());
}

// ---- TeleportIn ---------------------------------------------------------------------------------

namespace Tavik {

void TeleportIn::OnTriggerEnter(engine::Collider& other) {
  Baby* baby = other.gameObject().GetComponent<Baby>();
  if (baby == nullptr || baby->IsWhite()) return;
  engine::GameObject* exit = outPosTrans.get();
  if (exit == nullptr) return;
  const glm::vec3 out = exit->transform().position();
  // Read before the shrink: afterwards it would be 0 and the unit could not grow back.
  const float scale = baby->transform().localScale().x;
  // A handle, not the pointer: if the unit goes mid-trip it reads as null and the chain stops
  // there.
  engine::ComponentHandle<Baby> unit = engine::MakeHandle(baby);
  baby->ScaleAndMoveToPortal(0.0f, out, 0.0f, [unit, out, scale] {
    Baby* b = unit.get();
    if (b == nullptr) return;
    b->transform().SetPosition(out);
    b->ScaleAndMoveToPortal(scale, out, 0.1f, [unit] {
      if (Baby* u = unit.get()) u->EnableAgent();
    });
  });
}

}  // namespace Tavik
