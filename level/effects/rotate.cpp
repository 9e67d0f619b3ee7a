/*
 * Turns objects in two ways. Two classes add to the Euler angles frame by frame; the other two
 * start an endless tween on creation and keep its handle in `tween`. OnDestroy kills that tween,
 * since a loop count of -1 never ends by itself.
 */
#include "level/effects/rotate.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween_shortcuts.h"

void Rotate::OnUpdate() {
  engine::Transform& t = transform();
  t.SetLocalEulerAngles(t.localEulerAngles() + speed * world().time().smoothDeltaTime());
}

void RotateX::OnUpdate() {
  angle += speed * world().time().smoothDeltaTime();
  // At speed 90, a 0.02 s frame takes 359 to 360.8, stored as 0.8; exactly 360 stays.
  if (angle > 360.0f) angle -= 360.0f;
  transform().SetLocalEulerAngles({angle, 0.0f, 0.0f});
}

namespace Tavik {

void RotateBehavior::OnCreate() {
  engine::Transform& t = transform();
  glm::vec3 e = t.localEulerAngles();
  e.z = from;
  t.SetLocalEulerAngles(e);
  tween = engine::tween::LocalRotate(t, {e.x, e.y, to}, duration, engine::RotateMode::FastBeyond360)
              .SetLoops(-1, loopType)
              .SetEase(ease);
}

void RotateBehavior::OnDestroy() { tween.Kill(); }

void TikTokBehavior::OnCreate() {
  engine::TweenSequence s = engine::tween::NewSequence();
  // Zero or negative counts become one full turn, avoiding division by zero.
  const int n = segmentCount > 0 ? segmentCount : 1;
  for (int i = 1; i <= n; ++i) {
    s.Append(engine::tween::LocalRotate(transform(), {0.0f, 0.0f, 360.0f / float(n) * float(i)}, duration,
                                        engine::RotateMode::FastBeyond360)
                 .SetDelay(delay)
                 .SetEase(ease));
  }
  s.SetLoops(-1);
  s.SetLink(engine::tween::LinkTo(gameObject()));
  tween = s;
}

void TikTokBehavior::OnDestroy() { tween.Kill(); }

}  // namespace Tavik
