#pragma once
// CollectCoinEffect: the gameplay scene's coin-burst service (one per scene, reached through the
// static Instance, set when created).
//
//   if (auto* coins = CollectCoinEffect::Instance()) coins->Collect(guardPosition, &leader, false, false);
//
// Collect(position, target, bonusGuy, bonusBoss): the burst of a killed guard, gunman or
// mini-boss. Its coin count is drawn from [coinNumberMin, coinNumberMax) (a bonus guard:
// [coinNumberMinBonusGuy, coinNumberMaxBonusGuy); a boss bonus: [coinNumberMinBossBonus,
// coinNumberMaxBossBonus)) from the engine's shared generator; the coins are credited to the
// level's earnings at once (Gameplay::EarnCoin), one gem each, and the count is returned. No
// coin flies yet: the burst shows only as the gem counter.
// Content ("CollectCoinEffect" fields): coinNumberMin, coinNumberMax, coinNumberMinBonusGuy,
// coinNumberMaxBonusGuy, coinNumberMinBossBonus, coinNumberMaxBossBonus.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace engine {
class Transform;
}

class CollectCoinEffect : public engine::Component {
 public:
  int coinNumberMin = 5;
  int coinNumberMax = 8;
  int coinNumberMinBonusGuy = 5;
  int coinNumberMaxBonusGuy = 8;
  int coinNumberMinBossBonus = 15;
  int coinNumberMaxBossBonus = 20;

  template <class V>
  void Describe(V& v) {
    v("coinNumberMin", coinNumberMin);
    v("coinNumberMax", coinNumberMax);
    v("coinNumberMinBonusGuy", coinNumberMinBonusGuy);
    v("coinNumberMaxBonusGuy", coinNumberMaxBonusGuy);
    v("coinNumberMinBossBonus", coinNumberMinBossBonus);
    v("coinNumberMaxBossBonus", coinNumberMaxBossBonus);
  }

  static CollectCoinEffect* Instance() { return instance_; }
  ~CollectCoinEffect() override;

  int Collect(const glm::vec3& position, engine::Transform* target, bool bonusGuy, bool bonusBoss);

 protected:
  void OnCreate() override;

 private:
  static inline CollectCoinEffect* instance_ = nullptr;
};
