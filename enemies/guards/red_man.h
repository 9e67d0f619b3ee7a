#pragma once
// RedMan: the melee guard (the least the level road needs; the guard itself comes later).
//
// Level play relies on:
//   RedmanCount     numbers the red men of a level: each takes the next number at its first
//                   frame; Gameplay::Init resets it to 0 before the template is copied.
//   ChangeState(s)  ignored for the current state and once Dead; otherwise State = s.
//   ChangeStateOnRespawn()  after a revive: back to Patrol when the guard has a route, else Idle.
//   OnDead          static event with the dead guard's transform (red men and gunmen), raised
//                   before the level's bookkeeping of that death.
//   Die()           the death's bookkeeping: OnDead, Level::RemoveEnemy, Gameplay::KillRedmans(1).
//
// Content ("RedMan" fields): patrol (bool: the guard walks a route).
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine {
class Transform;
}

namespace Tavik {

class RedMan : public engine::Component {
 public:
  enum class MState {
    None = 0, Idle = 1, IdleBack = 2, Hited = 3, PartolRotate = 4, Patrol = 5, Chasing = 6,
    BrainStorm = 7, QuickPatrol = 8, Attacking = 9, Dead = 10, Win = 11, Lose = 12, Freeze = 13,
  };

  static inline int RedmanCount = 0;
  static inline engine::Event<engine::Transform&> OnDead;

  bool patrol = false;
  template <class V>
  void Describe(V& v) {
    v("patrol", patrol);
  }

  MState State() const { return state_; }
  MState LastFreezeState() const { return lastFreezeState_; }
  int Index() const { return index_; }
  // False when refused (current state, or dead).
  bool ChangeState(MState next);
  void ChangeStateOnRespawn();
  void Die();

 protected:
  void OnStart() override;

 private:
  MState state_ = MState::None;
  MState lastFreezeState_ = MState::None;
  int index_ = -1;
};

}  // namespace Tavik
