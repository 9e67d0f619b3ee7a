#pragma once
// The slowing shell and the ground it leaves.
//
// Tavik::SlowBullet: flies on through everything but the ground; at its first trigger contact
// with an object tagged "Ground" it makes its slow-area template under the level controller at
// its position on the ground (height 0), grows the area from scale 1 to the area's own scale in
// 0.5 s, and is destroyed.
// SlowArea: while a squad unit stays inside (every physics step) the unit walks at its run speed
// x its slow factor (Baby::CheckSlow(true)); when it leaves, at its run speed again. `lifeTime`
// scaled seconds after the area is made its colour fades to transparent over 0.5 s and the area
// switches off (3.5 s in all by default). When the area goes (switched off or destroyed) every
// unit still inside gets its run speed back, since no exit is raised then.
// Content: "SlowBullet" (slowArea: the template), "SlowArea" (lifeTime).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/tween/tween.h"

namespace engine {
class Rigidbody;
class Collider;
class Renderer;
}  // namespace engine

namespace Tavik {

class Baby;

class SlowBullet : public engine::Component {
 public:
  engine::ResourceRef slowArea;
  template <class V>
  void Describe(V& v) {
    v("slowArea", slowArea);
  }
  // The area made at the landing, while it exists.
  engine::GameObject* MadeArea() const { return made_.get(); }

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::ComponentHandle<engine::Rigidbody> rib_;
  engine::ObjectHandle made_;
  bool landed_ = false;
};

}  // namespace Tavik

class SlowArea : public engine::Component {
 public:
  float lifeTime = 3.0f;
  template <class V>
  void Describe(V& v) {
    v("lifeTime", lifeTime);
  }
  // The units inside now (entries read null once a unit is gone).
  std::size_t InsideCount() const;

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Track(Tavik::Baby& unit);
  void Release();
  engine::ComponentHandle<engine::Renderer> render_;
  std::vector<engine::ComponentHandle<Tavik::Baby>> inside_;
  engine::TweenHandle fade_;
};
