/*
 * Supplies a cut marker's radius and hides marker displays on creation, searching the object for a
 * renderer when none is set.
 */
#include "level/field/carve.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace Tavik {

// Local scale 3 gives 1.5; parent scale is not counted.
float Carve::Radius() const { return transform().localScale().x * 0.5f; }

void Carve::OnCreate() {
  if (!circle) circle = gameObject().GetComponent<engine::SpriteRenderer>();
  if (circle) circle->SetEnabled(false);
}

void CarvePoly::OnCreate() {
  if (!renderer) renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (renderer) renderer->SetEnabled(false);
}

}  // namespace Tavik
