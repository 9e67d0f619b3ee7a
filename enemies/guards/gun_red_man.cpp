#include "enemies/guards/gun_red_man.h"

#include "enemies/guards/red_man.h"
#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "platform/core/game_object.h"

namespace Tavik {

void GunRedMan::OnStart() { index_ = GunRedmanCount++; }

bool GunRedMan::ChangeState(MState next) {
  if (next == state_ || state_ == MState::Dead) return false;
  state_ = next;
  return true;
}

void GunRedMan::ChangeStateOnRespawn() { ChangeState(patrol ? MState::Patrol : MState::Idle); }

void GunRedMan::Die() {
  if (state_ == MState::Dead) return;
  ChangeState(MState::Dead);
  RedMan::OnDead.Raise(transform());
  if (Gameplay* gp = Gameplay::Instance()) {
    if (Level* level = gp->Level()) level->RemoveEnemy(&transform());
    gp->KillRedmans(1);
  }
}

}  // namespace Tavik
