/*
 * Finds or adds a world's tween system, whose frame hook passes both the scaled and the unscaled
 * frame time to its manager.
 */
#include "platform/tween/tween_system.h"

#include <memory>

#include "platform/core/world.h"

namespace engine {

TweenSystem& TweenSystem::Of(World& world) {
  if (TweenSystem* s = world.GetSystem<TweenSystem>()) return *s;
  return world.AddSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::OnAdded() {
  hook_ = world().AddFrameHook(FramePhase::TweensAndDelays, [this] {
    const Time& t = world().time();
    manager_.Update(t.deltaTime(), t.unscaledDeltaTime());
  });
}

}  // namespace engine
