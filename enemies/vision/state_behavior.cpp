/*
 * Passes animator state changes on to the animator's host as a named message with a true or false
 * flag. The registered factory builds each behaviour from its JSON settings, and
 * RegisterStateBehavior has to run before a controller can name the type.
 */
#include "enemies/vision/state_behavior.h"

#include <nlohmann/json.hpp>

void StateBehavior::OnStateEnter(engine::AnimatorStateMachine& machine, const engine::AnimatorStateInfo&) {
  if (machine.host() != nullptr && !State.empty()) machine.host()->OnAnimatorStateMessage(State, true);
}

void StateBehavior::OnStateExit(engine::AnimatorStateMachine& machine, const engine::AnimatorStateInfo&) {
  if (machine.host() != nullptr && !State.empty()) machine.host()->OnAnimatorStateMessage(State, false);
}

void RegisterStateBehavior() {
  // Makes repeated calls harmless: the first registration stays.
  if (engine::StateBehaviourRegistry::Has("StateBehavior")) return;
  engine::StateBehaviourRegistry::Register(
      "StateBehavior", [](const nlohmann::json& s, std::string* err) -> std::unique_ptr<engine::StateMachineBehaviour> {
        auto b = std::make_unique<StateBehavior>();
        if (s.contains("State") && s["State"].is_string()) b->State = s["State"].get<std::string>();
        // A missing, non-text or empty "State" all end here, and the null result tells the
        // registry's caller that nothing was built.
        if (b->State.empty()) {
          if (err) *err = "StateBehavior needs 'State' (the message to send)";
          return nullptr;
        }
        return b;
      });
}
