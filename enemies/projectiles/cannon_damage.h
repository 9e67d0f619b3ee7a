#pragma once
// CannonDamage: the damage trigger on explosions, shells and bullets.
//
// On each trigger contact: with clearGrass the level's grass is cut in a circle of `radius`
// around the trigger (Field::Carve, which also rebuilds the navigation there), whatever was
// touched; then an IDamage on the touched object takes DamageInfo(damageType, the normalised way
// from the trigger to it, 1), a hit that leaves 0 health or less logging
// "level_{level}_{KillEvent}"; after a hurt the trigger's object stays active exactly when
// deActiveWhenCollision is clear (by default it switches itself off after its first hurt).
// Content ("CannonDamage" fields): damageType, deActiveWhenCollision, clearGrass, radius.
#include <string>

#include "platform/core/component.h"
#include "squad/combat/damage.h"

namespace engine {
class Collider;
}

namespace Tavik {

class CannonDamage : public engine::Component {
 public:
  DamageType damageType = DamageType::Normal;
  bool deActiveWhenCollision = true;
  bool clearGrass = false;
  float radius = 1.0f;
  std::string KillEvent;

  template <class V>
  void Describe(V& v) {
    v("damageType", damageType);
    v("deActiveWhenCollision", deActiveWhenCollision);
    v("clearGrass", clearGrass);
    v("radius", radius);
  }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Tavik
