#pragma once
// Boom: the enemy bomb or cannon shell that lands, shows its blast area with a countdown and
// explodes. The cannon, the boss's lob and the squad's bomb make it from a template, set its
// KillEvent where they have one and give it a velocity or a throw.
//
// Road: in the air -> landed (first trigger contact with an object tagged "Ground"): the body
// turns kinematic, the blast marking `damageArea` lies on the ground under the bomb (moved under
// the level controller, keeping its world pose), "boomSound" plays and the marking pops up from
// nothing to its size in 0.2 s (out-bounce); then the countdown `fillImage` fills to 1 over
// `activeTime` scaled seconds (shown 0.3 above the bomb's ground point) while the bomb pulses
// (yoyo of its scale to x `scale`, 0.1 s each way), and the bomb explodes: camera shake, the
// countdown, the marking and the bomb hidden, the explosion template made under the level
// controller at the bomb, KillEvent handed to every CannonDamage in it, "explodeSound". From
// landing to the explosion: 0.2 s + activeTime (3.2 s by default). A bomb that never touches the
// ground never explodes; later ground contacts change nothing.
// killWhenTouchBaby: a squad unit that touches the bomb (tagged "Baby") takes 1000 damage at once
// (type Normal, direction up), the bomb hides with a shake and "boomSound", its countdown and
// marking stop; it never explodes nor lands afterwards and no kill event is logged.
// ExplosionAwake: explodes as soon as it is created.
// Content ("Boom" fields): activeTime, fillProgessGroup, fillImage, damageArea, explosion,
// scale, boomSound, explodeSound, killWhenTouchBaby, ExplosionAwake.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"
#include "platform/tween/tween.h"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

namespace Tavik {

class RadialFill;

class Boom : public engine::Component {
 public:
  float activeTime = 3.0f;
  engine::ObjectHandle fillProgessGroup;
  engine::ComponentHandle<RadialFill> fillImage;
  engine::ObjectHandle damageArea;
  engine::ResourceRef explosion;
  float scale = 1.1f;
  std::string boomSound;
  std::string explodeSound;
  bool killWhenTouchBaby = false;
  bool ExplosionAwake = false;
  std::string KillEvent;

  template <class V>
  void Describe(V& v) {
    v("activeTime", activeTime);
    v("fillProgessGroup", fillProgessGroup);
    v("fillImage", fillImage);
    v("damageArea", damageArea);
    v("explosion", explosion);
    v("scale", scale);
    v("boomSound", boomSound);
    v("explodeSound", explodeSound);
    v("killWhenTouchBaby", killWhenTouchBaby);
    v("ExplosionAwake", ExplosionAwake);
  }

  bool Actived() const { return actived_; }
  bool Landed() const { return landed_; }
  bool Exploded() const { return exploded_; }
  const engine::TweenHandle& FillTween() const { return fillTwen_; }
  // The explosion made, while it exists.
  engine::GameObject* ExplosionObject() const { return explosion_.get(); }
  void Explode();

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

 private:
  void StartCountdown();
  engine::ComponentHandle<engine::Rigidbody> rib_;
  engine::TweenHandle fillTwen_;
  engine::TweenHandle pulse_;
  engine::ObjectHandle explosion_;
  bool actived_ = false;
  bool landed_ = false;
  bool exploded_ = false;
};

// RadialFill: a flat disc drawn as a pie of `fillAmount` (0..1), clockwise from +z seen from
// above, rebuilt when the amount changes: the bomb's countdown on the ground. Needs a mesh filter
// on its object. Content ("RadialFill" fields): radius, segments, fillAmount.
class RadialFill : public engine::Component {
 public:
  float radius = 0.5f;
  int segments = 32;
  template <class V>
  void Describe(V& v) {
    v("radius", radius);
    v("segments", segments);
    float f = fillAmount_;
    v("fillAmount", f);
    if (f != fillAmount_) SetFillAmount(f);
  }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 protected:
  void OnCreate() override;

 private:
  void Rebuild();
  float fillAmount_ = 0.0f;
};

}  // namespace Tavik
