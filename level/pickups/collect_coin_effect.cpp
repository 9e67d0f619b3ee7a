/*
 * Draws a coin count from the range its flags select and credits it to the running gameplay, if
 * there is one.
 */
#include "level/pickups/collect_coin_effect.h"

#include <algorithm>

#include "level/control/gameplay.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

CollectCoinEffect::~CollectCoinEffect() {
  // A newer instance may have taken the slot, and must not be cleared by an older one's
  // destruction.
  if (instance_ == this) instance_ = nullptr;
}

void CollectCoinEffect::OnCreate() { instance_ = this; }

int CollectCoinEffect::Collect(const glm::vec3&, engine::Transform*, bool bonusGuy, bool bonusBoss) {
  const int lo = bonusBoss ? coinNumberMinBossBonus : bonusGuy ? coinNumberMinBonusGuy : coinNumberMin;
  const int hi = bonusBoss ? coinNumberMaxBossBonus : bonusGuy ? coinNumberMaxBonusGuy : coinNumberMax;
  // Bounds 5 and 8 give 5, 6 or 7; an empty range gives its lower bound, raised to 0 if negative.
  const int count = hi > lo ? world().random().Range(lo, hi) : std::max(lo, 0);
  if (Tavik::Gameplay* gp = Tavik::Gameplay::Instance()) gp->EarnCoin(count);
  return count;
}
