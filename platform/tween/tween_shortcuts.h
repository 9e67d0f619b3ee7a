#pragma once
// Shortcut tweens of transforms: moves, scales, rotations, jumps, punches, shakes and paths,
// plus delayed calls bound to an owner.
//
// Usage:
//   using namespace engine;
//   tween::LocalMoveY(door.transform(), 2.0f, 0.5f).SetRelative();          // up by 2
//   tween::Rotate(t, {0, 0, 360}, 2.0f, RotateMode::FastBeyond360)
//       .SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);          // endless spin
//   tween::PunchScale(t, glm::vec3(1.3f), 0.3f, 10, 1.0f);
//   tween::ShakePosition(cam, 0.3f, 0.1f, 10, 90.0f, true);
//   tween::LocalPath(t, points, 4.0f, {.type = PathType::CatmullRom, .lookAhead = 0.0f})
//       .SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
//   tween::DelayedCall(*this, 1.5f, [this] { Close(); }, /*ignoreTimeScale*/ true);
//
// Every shortcut tags its tween with the transform (tween::Kill(&transform) kills them) and links
// it to the transform's object: once the object is destroyed the tween ends silently. All read
// their start values when they start (after their delay) unless From() is used.
//
// Rotation modes
//   Fast           to the given rotation along the shortest arc (quaternion slerp)
//   FastBeyond360  Euler angles interpolated as numbers: 0 -> 360 is one full turn, 0 -> 720 two
//   WorldAxisAdd   turns BY the given Euler angles about the world axes (any amount)
//   LocalAxisAdd   turns BY the given Euler angles about the own axes (any amount)
// Incremental loops add the whole turn again each loop.
//
// Jumps: the horizontal and the base height follow the ease from start to end; on top, numJumps
// parabolic hops of height jumpPower (world units) are spread over the eased progress, each
// landing on the base line, the last exactly on the end.
//
// Punches oscillate around the start value: first towards start + punch, then back past the
// start by elasticity (0: never below the start, 1: as far as the swing out), `vibrato` swings in
// all, decaying linearly, ending exactly on the start value.
//
// Shakes: `vibrato` random offsets (strength per axis, each direction within `randomness`
// degrees of the reverse of the previous one, from the shared random generator at start), fading
// linearly to 0 when fadeOut, then back to the start value.
//
// Paths go from the current position through the points (relative: the points are offsets from
// the start; closed: back to the start at the end), at constant speed along the sampled curve
// (`resolution` samples per segment for Catmull-Rom). lookAhead < 0 leaves the rotation alone;
// 0 faces along the path; > 0 faces the point that far ahead (as a fraction of the path length).
// Facing follows the direction of travel (yoyo loops face backwards on the way back).
// Incremental loops shift each pass by (last point - first point), so a closed path repeats.

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/tween.h"

namespace engine {

class Transform;
class GameObject;
class Component;

enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };
enum class PathType { Linear, CatmullRom };

struct PathOptions {
  PathType type = PathType::Linear;
  bool closed = false;
  int resolution = 10;
  float lookAhead = -1.0f;
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

namespace tween {

// A liveness check for SetLink: true while the object (or component) exists.
std::function<bool()> LinkTo(const GameObject& object);
std::function<bool()> LinkTo(const Component& component);

TweenHandle Move(Transform& t, glm::vec3 end, float duration);
TweenHandle MoveX(Transform& t, float end, float duration);
TweenHandle MoveY(Transform& t, float end, float duration);
TweenHandle MoveZ(Transform& t, float end, float duration);
TweenHandle LocalMove(Transform& t, glm::vec3 end, float duration);
TweenHandle LocalMoveX(Transform& t, float end, float duration);
TweenHandle LocalMoveY(Transform& t, float end, float duration);
TweenHandle LocalMoveZ(Transform& t, float end, float duration);

TweenHandle Scale(Transform& t, glm::vec3 end, float duration);
TweenHandle Scale(Transform& t, float end, float duration);
TweenHandle ScaleX(Transform& t, float end, float duration);
TweenHandle ScaleY(Transform& t, float end, float duration);
TweenHandle ScaleZ(Transform& t, float end, float duration);

// World rotation (Euler degrees) / local rotation, in the given mode.
TweenHandle Rotate(Transform& t, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle RotateQuaternion(Transform& t, glm::quat end, float duration);
TweenHandle LocalRotateQuaternion(Transform& t, glm::quat end, float duration);

TweenHandle Jump(Transform& t, glm::vec3 end, float jumpPower, int numJumps, float duration);
TweenHandle LocalJump(Transform& t, glm::vec3 end, float jumpPower, int numJumps, float duration);

// Local position / local scale / local rotation (Euler degrees) punches.
TweenHandle PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Local position / local rotation (Euler degrees) / local scale shakes.
TweenHandle ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                          bool fadeOut = true);
TweenHandle ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                          bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
TweenHandle ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true);
TweenHandle ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true);

// World / local position along a path. An empty point list is refused (logged, empty handle).
TweenHandle Path(Transform& t, std::vector<glm::vec3> points, float duration, PathOptions options = {});
TweenHandle LocalPath(Transform& t, std::vector<glm::vec3> points, float duration, PathOptions options = {});

// A delayed call that dies silently with its owner.
TweenHandle DelayedCall(const GameObject& owner, float delay, std::function<void()> fn, bool ignoreTimeScale = false);
TweenHandle DelayedCall(const Component& owner, float delay, std::function<void()> fn, bool ignoreTimeScale = false);

// Point on a path for a normalised distance (exposed for tests and gizmos).
class PathCurve {
 public:
  PathCurve() = default;
  PathCurve(const std::vector<glm::vec3>& waypoints, PathType type, bool closed, int resolution);
  float length() const { return length_; }
  glm::vec3 PointAt(float fraction) const;  // fraction of the length, clamped to [0, 1]
  const std::vector<glm::vec3>& samples() const { return samples_; }

 private:
  std::vector<glm::vec3> samples_;
  std::vector<float> distances_;
  float length_ = 0.0f;
};

}  // namespace tween
}  // namespace engine
