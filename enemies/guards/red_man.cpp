#include "enemies/guards/red_man.h"

#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"

namespace Tavik {

void RedMan::OnStart() { index_ = RedmanCount++; }

bool RedMan::ChangeState(MState next) {
  if (next == state_ || state_ == MState::Dead) return false;
  lastFreezeState_ = state_;
  state_ = next;
  return true;
}

void RedMan::ChangeStateOnRespawn() { ChangeState(patrol ? MState::Patrol : MState::Idle); }

void RedMan::Die() {
  if (state_ == MState::Dead) return;
  ChangeState(MState::Dead);
  OnDead.Raise(transform());
  if (Gameplay* gp = Gameplay::Instance()) {
    if (Level* level = gp->Level()) level->RemoveEnemy(&transform());
    gp->KillRedmans(1);
  }
}

}  // namespace Tavik
