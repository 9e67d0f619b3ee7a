#pragma once
// Popup in and out animations.
//
// PopupAnimation (base): AnimateIn / AnimateOut report `popup` to the scene manager at once.
// PopupPoppingAnimation: in: own scale 0 -> 1 over `duration` (out-back); out: 1 -> 0 (in-back);
//   reports when the tween completes. Scaled time.
// PopupFlyingAnimation: in: places its own object at (from, 0), then each frame moves `target`
//   from `from` to `to` along the out-quad curve over `duration` seconds of smoothed scaled
//   frame time, and reports once at the end; out runs the same curve backwards (own object first
//   placed at (to, 0)). With no target or duration <= 0 it reports at once. The component is
//   enabled only while it flies.
// `popup` defaults to the Popup on this object or above it when not set.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/tween/tween.h"

namespace Tavik {

class Popup;

class PopupAnimation : public engine::Component {
 public:
  engine::ComponentHandle<Popup> popup;

  virtual void AnimateIn();
  virtual void AnimateOut();

  template <class V>
  void Describe(V& v) {
    v("popup", popup);
  }

 protected:
  Popup* Target() const;
  void ReportIn();
  void ReportOut();
};

class PopupPoppingAnimation : public PopupAnimation {
 public:
  float duration = 0.3f;
  void AnimateIn() override;
  void AnimateOut() override;
  template <class V>
  void Describe(V& v) {
    PopupAnimation::Describe(v);
    v("duration", duration);
  }

 private:
  engine::TweenHandle tween_;
};

class PopupFlyingAnimation : public PopupAnimation {
 public:
  engine::ObjectHandle target;
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  float duration = 0.5f;
  // Running state.
  float time = 0;
  float direction = 1;
  float targetTime = 0;

  void AnimateIn() override;
  void AnimateOut() override;
  template <class V>
  void Describe(V& v) {
    PopupAnimation::Describe(v);
    v("target", target);
    v("from", from);
    v("to", to);
    v("duration", duration);
  }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool flying_ = false;
};

}  // namespace Tavik
