#pragma once
// Material fades and blinking.
//
//   FadeLoop         when created collects every renderer under it (itself included).
//                    Fade(loops, duration, alpha): each collected renderer's material alpha fades
//                    to alpha over duration, looped back and forth `loops` times (an odd count
//                    ends at alpha). Fade(action): the same with the component's own values; the
//                    first completion of any of these fades runs the action, and only the first
//                    Fade(action) in the component's life ever runs its action (callBacked).
//   ColorFade        when created saves its renderer material's colour. Show(): the material's
//                    tweens are killed and its colour ping-pongs to fadeColor over duration,
//                    endlessly. Hide(): tweens killed, the saved colour restored.
//   FlickeringLight  once before the first frame: finds a light in its children and, when there
//                    is one, flickers it: wait a random time in [minWaitTime, maxWaitTime]
//                    (scaled), toggle the light, put onMaterial / offMaterial in slot
//                    materialIdx of its own mesh renderer's materials; repeat while it lives.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace engine {
class Renderer;
class MeshRenderer;
class Material;
class Light;
}  // namespace engine

class FadeLoop : public engine::Component {
 public:
  int loop = 5;
  float duration = 0.2f;
  float alpha = 0.2f;
  std::vector<engine::Renderer*> renderers;
  bool callBacked = false;
  template <class V>
  void Describe(V& v) {
    v("loop", loop);
    v("duration", duration);
    v("alpha", alpha);
  }

  void Fade(int _loop, float _duration, float _alpha);
  void Fade(std::function<void()> action);

 protected:
  void OnCreate() override;

 private:
  void FadeAll(int loops, float d, float a, std::function<void()> onFirstComplete);
};

class ColorFade : public engine::Component {
 public:
  engine::Renderer* renderer = nullptr;  // found on the object when not set
  glm::vec4 fadeColor{1.0f};
  float duration = 0.2f;
  glm::vec4 originColor{1.0f};
  template <class V>
  void Describe(V& v) {
    v("fadeColor", fadeColor);
    v("duration", duration);
  }
  void Show();
  void Hide();

 protected:
  void OnCreate() override;
};

class FlickeringLight : public engine::Component {
 public:
  engine::Light* light = nullptr;
  float minWaitTime = 0.1f;
  float maxWaitTime = 0.5f;
  int materialIdx = 0;
  std::shared_ptr<engine::Material> onMaterial;
  std::shared_ptr<engine::Material> offMaterial;
  engine::MeshRenderer* meshRenderer = nullptr;
  std::vector<std::shared_ptr<engine::Material>> materials;
  template <class V>
  void Describe(V& v) {
    v("minWaitTime", minWaitTime);
    v("maxWaitTime", maxWaitTime);
    v("materialIdx", materialIdx);
  }
  int toggles() const { return toggles_; }

 protected:
  void OnStart() override;

 private:
  void Next();
  int toggles_ = 0;
};
