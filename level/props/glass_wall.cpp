/*
 * Breaks glass walls through one shared path: a marked contact leads to Active, which lets the
 * derived class's Break run a single time. The two walls differ in what they show and in how much
 * of the mesh they rebuild. Both release the modifier before rebuilding, because the rebuild has
 * to find the place walkable.
 */
#include "level/props/glass_wall.h"

#include <cmath>

#include "framework/core/dev_build.h"
#include "level/props/prop_services.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

bool BreakGlass::Carries(const engine::Collision& collision) {
  if (collision.gameObject != nullptr && collision.gameObject->GetComponent<BreakGlass>() != nullptr) return true;
  // The collider may sit on a child of the marked body, so the body is tried when the collider's
  // own object lacks the marker.
  return collision.rigidbody != nullptr && collision.rigidbody->GetComponent<BreakGlass>() != nullptr;
}

namespace Tavik {

void GlassWallBase::OnStart() {
  engine::NavMeshModifier* modifier = navMeshModifier.get();
  engine::Transform* root = PropServices::OptimizingNav();
  if (modifier != nullptr && root != nullptr) modifier->transform().SetParent(root, true);
}

void GlassWallBase::OnCollisionEnter(const engine::Collision& collision) {
  if (BreakGlass::Carries(collision)) Active();
}

void GlassWallBase::ReleaseModifier() {
  engine::NavMeshModifier* modifier = navMeshModifier.get();
  if (modifier == nullptr) return;
  const glm::vec3 p = transform().position();
  modifier->transform().SetPosition({p.x, kModifierAway, p.z});
  modifier->area = engine::kNavAreaWalkable;
}

void GlassWallBase::Active() {
  if (broken_) return;
  // Set before Break, so that a contact arising during the break cannot start another.
  broken_ = true;
  Break();
}

// ---- GlassWall ----------------------------------------------------------------------------------

float GlassWall::RebuildRadius() const {
  const glm::vec3 s = transform().localScale();
  return 2.0f * std::sqrt(s.x * s.x + s.z * s.z);
}

void GlassWall::Break() {
  if (engine::GameObject* pieces = shatter.get()) {
    pieces->SetActive(true);
    PropServices::KeepLoose(*pieces);
  }
  ReleaseModifier();
  const float r = RebuildRadius();
  const glm::vec3 p = transform().position();
  // The wall is hidden before the rebuild, so its own shape no longer stands in the way.
  gameObject().SetActive(false);
  PropServices::RebuildAround(p, r);
}

// ---- GlassWall02 --------------------------------------------------------------------------------

void GlassWall02::OnUpdate() {
  if (DevBuild::Enabled() && engine::Input::GetKeyDown(engine::KeyCode::U)) Active();
}

// The wall's own object stays active here, so contacts and key presses can still arrive
// afterwards; broken_ in Active is what stops them.
void GlassWall02::Break() {
  if (engine::GameObject* g = glass.get()) g->SetActive(false);
  if (engine::GameObject* b = brokenGlass.get()) b->SetActive(true);
  if (engine::GameObject* pieces = shatter.get()) {
    pieces->SetActive(true);
    PropServices::KeepLoose(*pieces);
  }
  ReleaseModifier();
  PropServices::RebuildWhole();
}

}  // namespace Tavik
