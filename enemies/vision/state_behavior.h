#pragma once
// StateBehavior: an animator state behaviour that tells the animator's object when its state is
// entered and left, by sending the message named `State` with true on entering and false on
// leaving (a missing receiver is not an error).
// Authored in a controller as {"type": "StateBehavior", "State": "OnAttackSwing"};
// RegisterStateBehavior adds the type to the animator's behaviour registry (once).
#include <string>

#include "platform/anim/animator_state_machine.h"

class StateBehavior : public engine::StateMachineBehaviour {
 public:
  std::string State;
  void OnStateEnter(engine::AnimatorStateMachine& machine, const engine::AnimatorStateInfo& state) override;
  void OnStateExit(engine::AnimatorStateMachine& machine, const engine::AnimatorStateInfo& state) override;
};

void RegisterStateBehavior();
