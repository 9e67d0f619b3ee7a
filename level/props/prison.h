#pragma once
// Prison: the cage model around caged white units, with a blinking light. The squad's rescue
// cage (WhiteBabies) calls Explosion once when a unit frees them; the rescue itself belongs there.
//
//   created     ribs = the rigid bodies (the bars) on the object and its active descendants;
//               led's material blinks to white and back, 1 s each way, for ever
//   Explosion   with C = the cage's position + (0, 1, 0), every bar stops being kinematic and gets
//               an impulse of `force` along the direction from C to it; glassFx's object shown,
//               `glass` hidden; 0.5 s later (scaled) baseObject sinks 0.2 in its local frame over
//               1 s (default ease) and is hidden when it arrives. Only the first call acts.
// Content ("Prison" fields): force, glassFx, glass, baseObject, led.
// Main thread only.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class ParticleSystem;
class Renderer;
class Rigidbody;
}  // namespace engine

class Prison : public engine::Component {
 public:
  float force = 10.0f;
  engine::ComponentHandle<engine::ParticleSystem> glassFx;
  engine::ObjectHandle glass;
  engine::ObjectHandle baseObject;
  engine::ComponentHandle<engine::Renderer> led;
  std::vector<engine::ComponentHandle<engine::Rigidbody>> ribs;

  template <class V>
  void Describe(V& v) {
    v("force", force);
    v("glassFx", glassFx);
    v("glass", glass);
    v("baseObject", baseObject);
    v("led", led);
  }

  void Explosion();
  bool Exploded() const { return exploded_; }

 protected:
  void OnCreate() override;

 private:
  bool exploded_ = false;
};
