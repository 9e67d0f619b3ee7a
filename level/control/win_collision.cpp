/*
 * Filters trigger contacts down to squad units and forwards each to the content's action list
 * before the group, when one exists.
 */
#include "level/control/win_collision.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace Tavik {

void WinCollision::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponentInParent<Baby>(true) == nullptr) return;
  event.Invoke();
  if (BabyGroup* group = BabyGroup::Instance()) group->TriggerWin();
}

}  // namespace Tavik
