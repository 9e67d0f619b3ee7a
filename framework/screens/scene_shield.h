#pragma once
// Shields: the dimming shield behind popups and the loading shield with its spinning icon.
//
//   shield.Show(0.8f, [] { ... });   // activates, fades the image's alpha to 0.8 over 0.5 s
//   shield.Hide();                   // fades to 0 over 0.5 s, then deactivates the object
//   loading.Show(true, 1.0f, {});    // also shows the icon, restarts its spin, fades it in
//
// Each shield draws on its own overlay canvas (added when missing) at a fixed sort order, so it
// lies above the full screens and below the popups (popup shield), or above everything but the
// splash (loading shield): see SceneManager's sort-order constants. The full-screen image and
// the icon are made when the object does not carry them (content files only name the shields).
// SceneShield when created makes its image transparent black; LoadingShield keeps its image
// colour and builds the icon's spin (360 degrees per second about local z, linear, endless),
// paused. Fades use the default ease and scaled time.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/tween/tween.h"

namespace engine::ui {
class Image;
}

namespace Tavik {

class SceneShield : public engine::Component {
 public:
  engine::ComponentHandle<engine::ui::Image> image;
  engine::TweenHandle tween;
  int sortOrder = 100;

  void Show(float opacity, std::function<void()> onComplete = {});
  void Hide();
  void StopTween();

  template <class V>
  void Describe(V& v) {
    v("sortOrder", sortOrder);
  }

 protected:
  void OnCreate() override;
  // Finds or makes the canvas and the full-screen image.
  void EnsureVisuals();
};

class LoadingShield : public SceneShield {
 public:
  engine::ComponentHandle<engine::ui::Image> icon;
  engine::TweenHandle rotateTween;
  engine::TweenHandle iconTween;

  LoadingShield() { sortOrder = 1000; }
  void Show(bool loadingAnimationEnabled, float opacity, std::function<void()> onComplete = {});
  void Hide();
  void StopIconTween();

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
