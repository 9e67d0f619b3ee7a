/*
 * Tags entry to an animator state with a number and a log line, and supplies the factory that
 * builds the behaviour, which ignores its JSON and error arguments.
 */
#include "squad/units/run_behaviour.h"

#include "platform/core/log.h"

namespace Tavik {

void RunBehaviour::OnStateEnter(engine::AnimatorStateMachine& machine, const engine::AnimatorStateInfo&) {
  machine.SetInteger("RunType", 1);
  engine::Log::Info("Run_Care");
}

void RegisterRunBehaviour() {
  // A repeated call stops here and leaves the first factory in place.
  if (engine::StateBehaviourRegistry::Has("RunBehaviour")) return;
  engine::StateBehaviourRegistry::Register(
      "RunBehaviour", [](const nlohmann::json&, std::string*) { return std::make_unique<RunBehaviour>(); });
}

}  // namespace Tavik
