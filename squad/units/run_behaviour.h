#pragma once
// RunBehaviour: the state behaviour on the unit animator's run state. Whenever the animator
// enters a state that carries it, it sets the integer parameter "RunType" to 1 and logs
// "Run_Care". Authored in a controller as {"type": "RunBehaviour"}; RegisterRunBehaviour adds the
// type to the animator's behaviour registry (once).
#include "platform/anim/animator_state_machine.h"

namespace Tavik {

class RunBehaviour : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::AnimatorStateMachine& machine, const engine::AnimatorStateInfo& state) override;
};

void RegisterRunBehaviour();

}  // namespace Tavik
