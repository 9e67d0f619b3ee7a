#pragma once
// BabyAttackCollider: a squad unit's target picker: every checkAttackInterval seconds (scaled)
// after a hand-over, while enabled, it hands the nearest living enemy of the level within the
// unit's weapon reach to its callback.
//
//   picker.Init([&](engine::GameObject* enemy) { unit.CollisionEnemy(enemy); }, &unit);
//
// checkAttackInterval: 2 by default; the unit's weapon sets it to its attack rate in Init.
// Content ("BabyAttackCollider" fields): checkAttackInterval.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class GameObject;
}

namespace Tavik {

class Baby;

class BabyAttackCollider : public engine::Component {
 public:
  float checkAttackInterval = 2.0f;
  float checkAttackTime = 0.0f;

  template <class V>
  void Describe(V& v) {
    v("checkAttackInterval", checkAttackInterval);
  }

  void Init(std::function<void(engine::GameObject*)> callback, Baby* baby);

 protected:
  void OnUpdate() override;

 private:
  std::function<void(engine::GameObject*)> callback_;
  engine::ComponentHandle<Baby> baby_;
};

}  // namespace Tavik
