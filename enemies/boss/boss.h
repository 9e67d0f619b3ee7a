#pragma once
// Boss: the large enemy of a boss level, or a mini-boss beside other enemies (isBoss false).
// It holds its state, its health and its death; it does not fight.
//
//   isBoss           read by the field's boss detection, the kill total and Gameplay::Lose.
//   Health()         health left.
//   ChangeState(s)   ignored for the current state and once Dead. Entering Dead runs the death:
//                    the level boss sets Gameplay::WinLevel, counts KillRedmans(5), removes
//                    itself from the living enemies, and after DELAY_WIN_DURATION s of real time
//                    (owned by the gameplay screen) raises Profile.Level by 1, calls
//                    Gameplay::Win() and raises OnDead; a mini-boss counts KillRedmans(1).
//   AppearSound()    the sound key of its appearance (the camera intro plays it).
//
// Content ("Boss" fields): isBoss, health, appearSound.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/process_reset.h"

namespace Tavik {

class Boss : public engine::Component {
 public:
  enum class State { None = 0, Idle = 1, Hit = 2, Attack = 3, Move = 4, Dead = 5, Win = 6 };
  static constexpr int DELAY_WIN_DURATION = 2;
  static constexpr int RedmanValue = 5;
  static inline engine::Event<> OnDead;
  static inline const engine::ProcessReset resetOnDead_{[] { OnDead.Clear(); }};

  bool isBoss = true;
  int health = 100;
  std::string appearSound = "boss_appear";
  template <class V>
  void Describe(V& v) {
    v("isBoss", isBoss);
    v("health", health);
    v("appearSound", appearSound);
  }

  bool IsBoss() const { return isBoss; }
  int Health() const { return health; }
  const std::string& AppearSound() const { return appearSound; }
  State _State() const { return state_; }
  bool ChangeState(State next);

 private:
  void EnterDead();
  State state_ = State::None;
};

}  // namespace Tavik
