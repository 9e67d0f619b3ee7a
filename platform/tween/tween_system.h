#pragma once
// The world system that advances tweens and delayed calls at frame step 6
// (FramePhase::TweensAndDelays): scaled tweens by the scaled frame time, unscaled ones
// (SetUpdate(true)) by the unscaled frame time.
//
//   engine::TweenSystem::Of(world);      // added on first use by every tween builder
//   engine::tween::To(...);              // goes to World::Current()'s manager
//
// Without a world (small unit tests) builders use the most recent live TweenManager.
#include "platform/core/event.h"
#include "platform/core/world_system.h"
#include "platform/tween/tween.h"

namespace engine {

class World;

class TweenSystem final : public WorldSystem {
 public:
  static TweenSystem& Of(World& world);
  TweenManager& manager() { return manager_; }

 protected:
  void OnAdded() override;

 private:
  TweenManager manager_;
  Subscription hook_;
};

}  // namespace engine
