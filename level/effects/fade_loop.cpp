/*
 * Changes material colours and a light's state over time through tweens, with no per-frame update
 * method. Each fade reads and writes a material's colour through a getter and setter, carries that
 * material as its target and is linked to the renderer. The flicker keeps itself going, since each
 * delayed call toggles the light and then schedules the next one.
 */
#include "level/effects/fade_loop.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/light.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween_shortcuts.h"

void FadeLoop::OnCreate() {
  renderers.clear();
  gameObject().GetComponentsInChildren<engine::Renderer>(renderers, true);
}

void FadeLoop::FadeAll(int loops, float d, float a, std::function<void()> onFirstComplete) {
  // One flag per call, shared by all its tweens and kept alive by their callbacks, so with three
  // renderers only the first completion runs the action.
  auto fired = std::make_shared<bool>(false);
  for (engine::Renderer* r : renderers) {
    if (!r || !r->material()) continue;
    engine::Material* m = r->material();
    engine::TweenHandle t =
        engine::tween::ToAlpha([m] { return m->color(); }, [m](const glm::vec4& c) { m->color(c); }, a, d)
            .SetLoops(loops, engine::LoopType::Yoyo)
            .SetTarget(m)
            .SetLink(engine::tween::LinkTo(*r));
    if (onFirstComplete) {
      t.OnComplete([fired, onFirstComplete] {
        if (*fired) return;
        *fired = true;
        onFirstComplete();
      });
    }
  }
}

void FadeLoop::Fade(int _loop, float _duration, float _alpha) { FadeAll(_loop, _duration, _alpha, nullptr); }

void FadeLoop::Fade(std::function<void()> action) {
  // callBacked is tested at completion, not at the start: a later call still fades but skips its
  // action. With no usable renderer there is no tween, so the action does not run.
  FadeAll(loop, duration, alpha, [this, action] {
    if (callBacked) return;
    callBacked = true;
    if (action) action();
  });
}

void ColorFade::OnCreate() {
  if (!renderer) renderer = gameObject().GetComponent<engine::Renderer>();
  if (renderer && renderer->material()) originColor = renderer->material()->color();
}

void ColorFade::Show() {
  if (!renderer || !renderer->material()) return;
  engine::Material* m = renderer->material();
  // Without this, a second Show would leave two endless tweens writing the same colour.
  engine::tween::Kill(m);
  engine::tween::To<glm::vec4>([m] { return m->color(); }, [m](const glm::vec4& c) { m->color(c); }, fadeColor, duration)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetTarget(m)
      .SetLink(engine::tween::LinkTo(*renderer));
}

void ColorFade::Hide() {
  if (!renderer || !renderer->material()) return;
  engine::Material* m = renderer->material();
  // The tween goes first, or its next step would overwrite the restored colour.
  engine::tween::Kill(m);
  m->color(originColor);
}

void FlickeringLight::OnStart() {
  if (!light) light = gameObject().GetComponentInChildren<engine::Light>(true);
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (meshRenderer) materials = meshRenderer->sharedMaterials;
  if (light) Next();
}

void FlickeringLight::Next() {
  const float wait = engine::Random::Shared().Range(minWaitTime, maxWaitTime);
  engine::tween::DelayedCall(*this, wait, [this] {
    if (!light) return;
    const bool on = !light->enabled();
    light->SetEnabled(on);
    ++toggles_;
    // An index outside the list, such as 2 with two materials, skips the swap while the light
    // still toggles.
    if (meshRenderer && materialIdx >= 0 && size_t(materialIdx) < materials.size()) {
      materials[size_t(materialIdx)] = on ? onMaterial : offMaterial;
      // materials is this component's own copy of the list, so the change shows only once it is
      // written back.
      meshRenderer->sharedMaterials = materials;
    }
    Next();
  });
}
