#pragma once
// GunRedMan: the ranged guard (the least the level road needs). As RedMan: GunRedmanCount,
// ChangeState, ChangeStateOnRespawn, Die() (raises RedMan::OnDead, then the level's bookkeeping).
// Content ("GunRedMan" fields): patrol.
#include "platform/core/component.h"

namespace Tavik {

class GunRedMan : public engine::Component {
 public:
  enum class MState {
    None = 0, Idle = 1, IdleBack = 2, Hited = 3, PartolRotate = 4, Patrol = 5, Chasing = 6,
    BrainStorm = 7, QuickPatrol = 8, Attacking = 9, Dead = 10, Win = 11, Lose = 12, Freeze = 13,
  };

  static inline int GunRedmanCount = 0;

  bool patrol = false;
  template <class V>
  void Describe(V& v) {
    v("patrol", patrol);
  }

  MState State() const { return state_; }
  int Index() const { return index_; }
  bool ChangeState(MState next);
  void ChangeStateOnRespawn();
  void Die();

 protected:
  void OnStart() override;

 private:
  MState state_ = MState::None;
  int index_ = -1;
};

}  // namespace Tavik
