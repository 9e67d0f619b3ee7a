/*
 * Swaps the level's current state and passes frames on to it, with null meaning that no state is
 * current.
 */
#include "level/control/game_state.h"

namespace Tavik {

bool GameStateManager::ChangeState(GameState* next) {
  if (next == current_) return false;
  GameState* previous = current_;
  if (previous != nullptr) previous->Exit();
  current_ = next;
  if (next != nullptr) next->Enter();
  return true;
}

void GameStateManager::DoFrame() {
  if (current_ != nullptr) current_->Execute();
}

}  // namespace Tavik
