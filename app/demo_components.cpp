/*
 * Drives the demo scene: a spinner turns by frame time, a counter fires its action list once, a
 * receiver counts calls, and a riser waits and tweens in a coroutine. Their public fields hold the
 * results the headless report prints.
 */
#include "app/demo_components.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/tween/tween_shortcuts.h"

namespace Tavik {

void DemoSpinner::OnUpdate() {
  const float dt = world().time().deltaTime();
  const float step = degreesPerSecond * dt;
  // A zero axis cannot be normalised (the division gives NaN), so it falls back to straight up.
  glm::vec3 a = glm::length(axis) > 0 ? glm::normalize(axis) : glm::vec3(0, 1, 0);
  transform().SetLocalRotation(glm::angleAxis(glm::radians(step), a) * transform().localRotation());
  totalDegrees += step;
}

void DemoCounter::OnStart() { startFrame = static_cast<long long>(world().time().frameCount()); }

void DemoCounter::OnUpdate() {
  ++updates;
  // The count rises first, so goal 60 fires in the 60th update and goal 0 in the first.
  if (!goalReached && updates >= goal) {
    goalReached = true;
    onGoal.Invoke();
  }
}

void DemoReceiver::OnGoal() {
  ++calls;
  engine::Log::Info("DemoReceiver: " + message);
}

void DemoRiser::OnStart() { engine::StartSequence(*this, IE_Rise(), "IE_Rise"); }

engine::Coroutine DemoRiser::IE_Rise() {
  co_await engine::Seconds{delay};
  tweenStartedAt = world().time().timeAsDouble();
  engine::TweenHandle t = engine::tween::LocalMoveY(transform(), height, duration);
  // Until the tween ends finishedAt stays -1, which the demo report prints as "not finished".
  co_await t;
  finishedAt = world().time().timeAsDouble();
}

void RegisterDemoComponents(engine::Registry& registry) {
  registry.AddComponent<DemoSpinner>("DemoSpinner");
  registry.AddComponent<DemoCounter>("DemoCounter");
  registry.AddComponent<DemoReceiver>("DemoReceiver");
  registry.AddComponent<DemoRiser>("DemoRiser");
  engine::Methods::For<DemoReceiver>("DemoReceiver").Add("OnGoal", &DemoReceiver::OnGoal);
}

}  // namespace Tavik
