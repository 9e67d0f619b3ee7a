#pragma once
// Small behaviours of level objects and effect templates.
//
//   PositionAnimationCurve  when created stores the local position (sign -1 with flip). Every
//                           frame: disables itself once `finished`; else local position = stored
//                           + up x curve(time / duration) x Height x sign, and time grows by the
//                           scaled frame time (past `duration` the curve is read beyond 1).
//   ChildFixRotate          after every frame's updates the world rotation becomes the identity.
//   StarrySky               every frame the x offset of the sky material's main texture grows by
//                           0.01 x the smoothed frame time.
//   VatCan                  once before the first frame: an endless back-and-forth move of the
//                           world x to 3 over 2 s.
//   TimeDestroy             each time it is enabled, its object is destroyed Duration s later.
//   SelfDestruct            once before the first frame, unless selfdestruct_in is 0, its object
//                           is destroyed that many seconds later.
//   ItemController          SetItem(name): each item is active exactly when its name matches.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/tween.h"

namespace engine {
class Renderer;
}

class PositionAnimationCurve : public engine::Component {
 public:
  float Height = 2.0f;
  float duration = 2.0f;
  engine::AnimationCurve animationCurve;
  bool flip = false;
  bool finished = false;
  float time = 0.0f;
  float sign = 1.0f;
  glm::vec3 localPosition{0.0f};
  template <class V>
  void Describe(V& v) {
    v("Height", Height);
    v("duration", duration);
    v("flip", flip);
  }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

class ChildFixRotate : public engine::Component {
 public:
  glm::quat rotate{1.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
};

namespace Tavik {
class StarrySky : public engine::Component {
 public:
  engine::Renderer* skyRenderer = nullptr;  // found on the object when not set

 protected:
  void OnUpdate() override;
};
}  // namespace Tavik

class VatCan : public engine::Component {
 protected:
  void OnStart() override;
};

class TimeDestroy : public engine::Component {
 public:
  float Duration = 3.0f;
  template <class V>
  void Describe(V& v) {
    v("Duration", Duration);
  }

 protected:
  void OnEnable() override;
};

class SelfDestruct : public engine::Component {
 public:
  float selfdestruct_in = 4.0f;
  template <class V>
  void Describe(V& v) {
    v("selfdestruct_in", selfdestruct_in);
  }

 protected:
  void OnStart() override;
};

class ItemController : public engine::Component {
 public:
  std::vector<engine::ObjectHandle> items;
  template <class V>
  void Describe(V& v) {
    v("items", items);
  }
  void SetItem(const std::string& itemName);
};
