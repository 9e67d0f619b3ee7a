#pragma once
// The level's state machine: GameStateManager and the five GameStates.
//
//   GameStateManager states;
//   states.ChangeState(&initState);   // Exit of the current state, swap, Enter of the new one
//   states.DoFrame();                 // Execute of the current state (the controller, each frame)
//
// ChangeState(next) refuses (returns false, no other effect) when `next` already is the current
// state. Otherwise it runs Exit of the current state (if any), makes `next` current, then runs
// Enter of `next` (if not null) and returns true. Because the swap happens before Enter, an
// Enter may change the state again: the inner change exits the state whose Enter is still
// running (InitState.Enter switches to PlayState that way).
//
// The states hold no data of their own; each talks to the controller it was made for.
//   InitState   Enter: hide splash and loading, Gameplay::Init, drop unused resources, Play().
//   PlayState   Enter: interstitials forbidden, music (boss track on a boss field), one
//               "sound_play_on"/"sound_play_off" event; Execute: the field's DoFrame;
//               Exit: interstitials allowed again.
//   PauseState  does nothing (the field is not ticked while it is current).
//   WinState    Enter: the win bookkeeping, then the reward screen (Gameplay::ShowRewardUI).
//   LoseState   Enter: the loss bookkeeping, then the lose popup after 1.5 s of real time.
//
// Threads: main thread only.

namespace Tavik {

class Gameplay;

class GameState {
 public:
  explicit GameState(Gameplay* owner = nullptr) : owner_(owner) {}
  virtual ~GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  virtual void Enter() {}
  virtual void Exit() {}
  virtual void Execute() {}

 protected:
  Gameplay* owner_;
};

class InitState final : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
  void Exit() override {}
  void Execute() override {}
};

class PlayState final : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
  void Exit() override;
  void Execute() override;
};

class PauseState final : public GameState {
 public:
  using GameState::GameState;
  void Enter() override {}
  void Exit() override {}
  void Execute() override {}
};

class WinState final : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
};

class LoseState final : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
};

class GameStateManager {
 public:
  GameState* CurrentState() const { return current_; }
  // See the note on top: false when `next` is already current.
  bool ChangeState(GameState* next);
  // Execute of the current state, if any.
  void DoFrame();

 private:
  GameState* current_ = nullptr;
};

}  // namespace Tavik
