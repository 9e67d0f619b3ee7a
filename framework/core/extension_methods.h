#pragma once
// ExtensionMethods: the game's delay helper and small transform, path and animator helpers.
//
//   ExtensionMethods::DelayRoutine(*this, 0.5f, [this] { Explode(); });
//   float way = 0;
//   if (ExtensionMethods::CanFindWayTo(agent, target, way) && way < noticeRange) ...
//
// DelayRoutine(owner, seconds, action): starts on `owner` the timed sequence IE_Delay, which
//   waits `seconds` of scaled game time (slow motion stretches it, a time scale of 0 holds it)
//   and then runs the action once (nothing for an empty action). The action never runs inside
//   the call, also for 0 seconds (it runs in a later frame's sequence step). When the owner's
//   object is deactivated or destroyed first, the action never runs; disabling the component
//   alone does not stop it. An inactive owner is refused (logged; the action never runs).
//   The sequence is started without a name, so KillAllDelayRoutine does not stop it.
// KillAllDelayRoutine(owner): stops the owner's sequences started by the name "IE_Delay".
// CanFindWayTo(agent, destination, ioRemainingDistance): false when the agent is disabled or no
//   complete path with at least two corners exists (the distance is then unchanged); else adds
//   the corner-to-corner length (heights included) to ioRemainingDistance and answers true.
//   Reuses one path object (not re-entrant; main thread only).
// GetDistance(points): the polyline length; 0 for no points or one point.
// Contains(array, item): true when an element is the very same object (pointer identity).
// ReplaceClip(animator, stateName, clip): nothing for a missing clip; else installs an override
//   controller over the animator's controller that maps every clip whose name contains
//   stateName to `clip`.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/sequence/sequence.h"

namespace engine {
class Component;
class Transform;
class NavAgent;
class Animator;
class SpriteRenderer;
struct AnimationClip;
}  // namespace engine

struct ExtensionMethods {
  static engine::SequenceHandle DelayRoutine(engine::Component& owner, float seconds, std::function<void()> action);
  static int KillAllDelayRoutine(engine::Component& owner);

  static void SetAlpha(engine::SpriteRenderer& sprite, float alpha);
  static void ClearChilds(engine::Transform& transform);
  static void ResetLocalRotateAndPosition(engine::Transform& transform);
  static glm::vec2 ToXZ(const glm::vec3& v) { return {v.x, v.z}; }
  static void SetLocalY(engine::Transform& transform, float y);
  static float GetDistance(const std::vector<glm::vec3>* points);
  static float GetDistance(const std::vector<glm::vec3>& points) { return GetDistance(&points); }
  static bool CanFindWayTo(engine::NavAgent& agent, const glm::vec3& destination, float& ioRemainingDistance);
  template <class T>
  static bool Contains(const std::vector<T*>& array, const T* item) {
    for (const T* e : array)
      if (e == item) return true;
    return false;
  }
  static void ReplaceClip(engine::Animator& animator, const std::string& stateName, const engine::AnimationClip* clip);

  // The body of DelayRoutine (exposed so code can start it by name when it wants to stop it).
  static engine::Coroutine IE_Delay(float seconds, std::function<void()> action);
};
