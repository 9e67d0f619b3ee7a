/*
 * Runs a boss's death exactly once: ChangeState refuses to leave Dead, so the kill count and the
 * delayed win in EnterDead cannot be started twice.
 */
#include "framework/core/tavik_utils.h"
#include "enemies/boss/boss.h"

#include "framework/profile/profile.h"
#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"

namespace Tavik {

bool Boss::ChangeState(State next) {
  if (next == state_ || state_ == State::Dead) return false;
  state_ = next;
  if (next == State::Dead) EnterDead();
  return true;
}

void Boss::EnterDead() {
  health = 0;
  Gameplay* gp = Gameplay::Instance();
  // Without a gameplay screen the death ends here, with no count, no win and no OnDead.
  if (gp == nullptr) return;
  if (Level* level = gp->Level()) level->RemoveEnemy(&transform());
  if (!isBoss) {
    gp->KillRedmans(1);
    return;
  }
  gp->WinLevel = true;
  gp->KillRedmans(RedmanValue);
  // Owned by the gameplay screen: a replay or close inside the wait drops it.
  gp->DelayRealtime(static_cast<float>(DELAY_WIN_DURATION), [] {
    // Raised, say from 7 to 8, before Win() runs.
    if (Profile* profile = Profile::Instance()) profile->SetLevel(TavikUtils::AddSaturated(profile->Level(), 1));
    if (Gameplay* now = Gameplay::Instance()) now->Win();
    OnDead.Raise();
  });
}

}  // namespace Tavik
