/*
 * Plays a popup's entrance and exit and tells the scene manager when each is over. The base
 * reports at once, the popping kind from its tween's completion callback and the flying kind from
 * OnUpdate. A report names the popup found by Target(). The manager keeps its current request open
 * until the report arrives, so an animation that never reports would hold up the queue.
 */
#include "framework/screens/popup_animation.h"

#include <algorithm>

#include "framework/screens/scene_base.h"
#include "framework/screens/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/tween_shortcuts.h"

namespace Tavik {

Popup* PopupAnimation::Target() const {
  if (Popup* p = popup.get()) return p;
  return gameObject().GetComponentInParent<Popup>(true);
}

void PopupAnimation::ReportIn() {
  Popup* p = Target();
  if (SceneManager* m = SceneManager::Instance()) m->OnSceneAnimatedIn(p);
}

void PopupAnimation::ReportOut() {
  Popup* p = Target();
  if (SceneManager* m = SceneManager::Instance()) m->OnSceneAnimatedOut(p);
}

void PopupAnimation::AnimateIn() { ReportIn(); }
void PopupAnimation::AnimateOut() { ReportOut(); }

// --- Popping ---------------------------------------------------------------------------------

void PopupPoppingAnimation::AnimateIn() {
  tween_.Kill();
  transform().SetLocalScale(glm::vec3(0.0f));
  tween_ = engine::tween::Scale(transform(), 1.0f, duration).SetEase(engine::Ease::OutBack);
  tween_.OnComplete([this] { ReportIn(); });
}

void PopupPoppingAnimation::AnimateOut() {
  tween_.Kill();
  transform().SetLocalScale(glm::vec3(1.0f));
  tween_ = engine::tween::Scale(transform(), 0.0f, duration).SetEase(engine::Ease::InBack);
  tween_.OnComplete([this] { ReportOut(); });
}

// --- Flying ----------------------------------------------------------------------------------

void PopupFlyingAnimation::OnCreate() {
  // A flight that began before OnCreate must stay enabled.
  if (!flying_) SetEnabled(false);
}

void PopupFlyingAnimation::AnimateIn() {
  // The duration test also protects OnUpdate, which divides by duration.
  if (!target || duration <= 0.0f) {
    ReportIn();
    return;
  }
  transform().SetLocalPosition(glm::vec3(from, 0.0f));
  time = 0.0f;
  direction = 1.0f;
  targetTime = duration;
  flying_ = true;
  SetEnabled(true);
}

void PopupFlyingAnimation::AnimateOut() {
  if (!target || duration <= 0.0f) {
    ReportOut();
    return;
  }
  transform().SetLocalPosition(glm::vec3(to, 0.0f));
  // The way out counts time down from duration to 0, so OnUpdate can use one formula for both
  // directions.
  time = duration;
  direction = -1.0f;
  targetTime = 0.0f;
  flying_ = true;
  SetEnabled(true);
}

void PopupFlyingAnimation::OnUpdate() {
  if (!flying_) {
    SetEnabled(false);
    return;
  }
  time += world().time().smoothDeltaTime() * direction;
  const bool reached = direction > 0.0f ? time >= targetTime : time <= targetTime;
  if (reached) time = targetTime;
  if (engine::GameObject* t = target.get()) {
    // With duration 0.5 and time 0.25, u is 0.5 and k is 0.25, so the target is already three
    // quarters of the way to its "to" point.
    const float u = 1.0f - time / duration;
    const float k = std::clamp(u * u, 0.0f, 1.0f);
    t->transform().SetLocalPosition(glm::vec3(to + k * (from - to), 0.0f));
  }
  if (reached) {
    // Cleared before the report, so a flight started from inside the report keeps running.
    flying_ = false;
    SetEnabled(false);
    if (direction > 0.0f) ReportIn();
    else ReportOut();
  }
}

}  // namespace Tavik
