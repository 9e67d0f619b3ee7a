/*
 * Fades overlay shields in and out by tweening the alpha of one image. Showing activates the
 * object first, which on the first occasion builds the canvas and image, and only then starts the
 * fade; hiding fades to zero and deactivates the object when the fade completes. Both directions
 * share one tween handle and kill the previous fade before starting theirs. The loading variant
 * runs the same fade and adds an icon with its own fade and an endless spin that is restarted and
 * paused, not rebuilt.
 */
#include "framework/screens/scene_shield.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

// The getter reads the current colour, so an interrupted fade goes on from the alpha it had
// reached. The lambdas hold a raw image pointer; the link to the image's object ties the tween's
// life to it.
engine::TweenHandle FadeAlpha(engine::ui::Image& image, float alpha, float duration) {
  engine::ui::Image* im = &image;
  return engine::tween::ToAlpha([im] { return im->color; }, [im](const glm::vec4& c) { im->color = c; }, alpha, duration)
      .SetTarget(im)
      .SetLink(engine::tween::LinkTo(im->gameObject()));
}

// A small ring with a gap, drawn in code so the spinner needs no file.
std::shared_ptr<engine::ui::Sprite> SpinnerSprite() {
  // Three quarter arcs, 8 units wide, run clockwise from the top with alpha ff, 80 and 40; the
  // empty top-left quarter is the gap that makes the rotation visible.
  static const char* kIcon =
      R"({"size": [64, 64], "layers": [
          {"fill": "#ffffffff", "path": "M 32 4 C 47 4 60 17 60 32 L 52 32 C 52 21 43 12 32 12 Z"},
          {"fill": "#ffffff80", "path": "M 60 32 C 60 47 47 60 32 60 L 32 52 C 43 52 52 43 52 32 Z"},
          {"fill": "#ffffff40", "path": "M 32 60 C 17 60 4 47 4 32 L 12 32 C 12 43 21 52 32 52 Z"}]})";
  // Rasterised on the first call only; later calls share the same sprite.
  static std::shared_ptr<engine::ui::Sprite> sprite = [] {
    std::string error;
    std::shared_ptr<engine::ui::Sprite> s = engine::ui::RasteriseIcon(kIcon, 64, &error);
    return s;
  }();
  return sprite;
}

}  // namespace

// Can be called again without making duplicates. A canvas already on the object keeps its own sort
// order; sortOrder applies only to one added here.
void SceneShield::EnsureVisuals() {
  engine::GameObject& self = gameObject();
  engine::ui::Canvas* canvas = self.GetComponent<engine::ui::Canvas>();
  if (canvas == nullptr) {
    canvas = &self.AddComponent<engine::ui::Canvas>();
    canvas->sortOrder = sortOrder;
  }
  if (!image) {
    engine::ui::Image* im = self.GetComponent<engine::ui::Image>();
    if (im == nullptr) {
      engine::GameObject* child = world().CreateObject("Image", &self);
      child->AddComponent<engine::ui::RectTransform>().Stretch();
      im = &child->AddComponent<engine::ui::Image>();
      im->color = glm::vec4(0.0f);
    }
    image = engine::MakeHandle(im);
  }
}

void SceneShield::OnCreate() {
  EnsureVisuals();
  if (engine::ui::Image* im = image.get()) im->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
}

void SceneShield::Show(float opacity, std::function<void()> onComplete) {
  // Kill before activating: a fade-out still running would otherwise finish and deactivate the
  // shield that is being shown.
  tween.Kill();
  gameObject().SetActive(true);  // the first activation runs the creation step
  engine::ui::Image* im = image.get();
  // With no image there is nothing to fade, so the callback runs at once and the caller is not
  // left waiting.
  if (im == nullptr) {
    if (onComplete) onComplete();
    return;
  }
  tween = FadeAlpha(*im, opacity, 0.5f);
  if (onComplete) tween.OnComplete(std::move(onComplete));
}

void SceneShield::Hide() {
  tween.Kill();
  engine::ui::Image* im = image.get();
  if (im == nullptr) {
    gameObject().SetActive(false);
    return;
  }
  engine::GameObject* self = &gameObject();
  tween = FadeAlpha(*im, 0.0f, 0.5f);
  tween.OnComplete([self] { self->SetActive(false); });
}

void SceneShield::StopTween() { tween.Kill(); }

void LoadingShield::OnCreate() {
  // Replaces the shield's creation step: the image colour is kept.
  EnsureVisuals();
  if (!icon) {
    engine::GameObject* child = world().CreateObject("Icon", &gameObject());
    auto& rt = child->AddComponent<engine::ui::RectTransform>();
    rt.SetSizeDelta({96.0f, 96.0f});
    auto& im = child->AddComponent<engine::ui::Image>();
    im.SetSprite(SpinnerSprite());
    im.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    im.raycastTarget = false;
    icon = engine::MakeHandle(&im);
  }
  if (engine::ui::Image* ic = icon.get()) {
    // LocalAxisAdd adds a full turn instead of aiming at 360 degrees, which is the starting angle.
    // Linear ease keeps the speed even where one loop meets the next.
    rotateTween = engine::tween::LocalRotate(ic->transform(), {0.0f, 0.0f, 360.0f}, 1.0f, engine::RotateMode::LocalAxisAdd)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart);
    rotateTween.Pause();
  }
}

void LoadingShield::Show(bool loadingAnimationEnabled, float opacity, std::function<void()> onComplete) {
  // This must come first: the activation inside it makes the icon and the spin used below.
  SceneShield::Show(opacity, std::move(onComplete));
  engine::ui::Image* ic = icon.get();
  if (ic == nullptr) return;
  ic->gameObject().SetActive(loadingAnimationEnabled);
  if (!loadingAnimationEnabled) return;
  rotateTween.Restart();
  iconTween.Kill();
  FadeAlpha(*ic, 1.0f, 0.5f);  // not recorded as the running icon fade
}

void LoadingShield::Hide() {
  SceneShield::Hide();
  iconTween.Kill();
  engine::ui::Image* ic = icon.get();
  if (ic == nullptr) return;
  // The callback holds its own copy of the handle, and the icon keeps turning until it has faded
  // out.
  engine::TweenHandle spin = rotateTween;
  FadeAlpha(*ic, 0.0f, 0.5f).OnComplete([spin]() mutable { spin.Pause(); });
}

void LoadingShield::StopIconTween() { iconTween.Kill(); }

}  // namespace Tavik
