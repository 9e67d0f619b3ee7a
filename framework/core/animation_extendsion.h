#pragma once
// AnimationExtendsion: animator helpers.
//
//   AnimationExtendsion::TryTrigger(animator, "Chase");
//
// TryTrigger sets the trigger (nothing for a missing animator). GetClipLength answers the length
// in seconds of the clip named clipName among the animator's clips, 0 when none has that name
// (the controller has one layer; `layer` is accepted for callers that pass the base layer 0).
#include <string>

namespace engine {
class Animator;
}

struct AnimationExtendsion {
  static void TryTrigger(engine::Animator* animator, const std::string& name);
  static void TryTrigger(engine::Animator& animator, const std::string& name) { TryTrigger(&animator, name); }
  static float GetClipLength(const engine::Animator& animator, const std::string& clipName, int layer = 0);
};
