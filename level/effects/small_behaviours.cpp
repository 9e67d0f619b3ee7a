/*
 * Small independent behaviours that move, turn, scroll, destroy or switch objects. Each works from
 * its own engine callback, except the item switch, which runs when SetItem is called. Per-frame
 * ones do their work anew each update, while the tween and the timed destroys are started once and
 * then left to the engine.
 */
#include "level/effects/small_behaviours.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"

void PositionAnimationCurve::OnCreate() {
  // Stored once as the base of every later offset, so offsets don't accumulate over frames.
  localPosition = transform().localPosition();
  sign = flip ? -1.0f : 1.0f;
}

void PositionAnimationCurve::OnUpdate() {
  if (finished) {
    SetEnabled(false);
    return;
  }
  // A zero duration counts as 1 s, keeping the division defined.
  const float d = duration != 0.0f ? duration : 1.0f;
  transform().SetLocalPosition(localPosition + glm::vec3(0, 1, 0) * animationCurve.Evaluate(time / d) * Height * sign);
  time += world().time().deltaTime();
}

void ChildFixRotate::OnCreate() { rotate = transform().rotation(); }

void ChildFixRotate::OnLateUpdate() { transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

namespace Tavik {
void StarrySky::OnUpdate() {
  if (!skyRenderer) skyRenderer = gameObject().GetComponent<engine::Renderer>();
  if (!skyRenderer) return;
  engine::Material* m = skyRenderer->material();
  if (!m) return;
  glm::vec2 offset = m->mainTextureOffset();
  offset.x += 0.01f * world().time().smoothDeltaTime();
  m->mainTextureOffset(offset);
}
}  // namespace Tavik

void VatCan::OnStart() { engine::tween::MoveX(transform(), 3.0f, 2.0f).SetLoops(-1, engine::LoopType::Yoyo); }

void TimeDestroy::OnEnable() { engine::Destroy(&gameObject(), Duration); }

void SelfDestruct::OnStart() {
  if (selfdestruct_in != 0.0f) engine::Destroy(&gameObject(), selfdestruct_in);
}

void ItemController::SetItem(const std::string& itemName) {
  // Empty handles are skipped; an unmatched name hides all items.
  for (const engine::ObjectHandle& h : items)
    if (engine::GameObject* o = h.get()) o->SetActive(o->name() == itemName);
}
