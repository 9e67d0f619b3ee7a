/*
 * Builds tweens that move, rotate, scale, jump, punch, shake or send a Transform along a path, and
 * owner-bound delayed calls. The Transform functions choose world or local space, add a tween to
 * the current manager and pass the handle through Bind, which sets the target and the lifetime
 * link; without a manager they return an empty handle. The tween classes capture the start pose in
 * Startup and compute the pose from it in Render, so Startup has to run first. They hold the
 * Transform by reference, which is why the link matters. PathCurve turns points into samples with
 * running distances, which PathTween queries by fraction of length.
 */
#include "platform/tween/tween_shortcuts.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace engine {
namespace tween {
namespace {

// The tween's link and target for a transform.
TweenHandle Bind(TweenHandle h, Transform& t) {
  // The target is the transform's own address, so that is the pointer to hand to Kill or
  // IsTweening. The link follows the game object that owns the transform.
  return h.SetTarget(&t).SetLink(LinkTo(t.gameObject()));
}

// The callers' closures hold the transform by reference, so a tween made here must not go without
// the link that Bind adds.
template <class T>
TweenHandle Value(Transform& t, std::function<T()> get, std::function<void(const T&)> set, T end, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  return Bind(m->Add(std::make_unique<ValueTween<T>>(std::move(get), std::move(set), end, duration)), t);
}

// The result is not clamped: an ease that overshoots returns values outside 0..1, and callers that
// need the range clamp it themselves.
float Progress(const Tween& tw, float position, bool forward) {
  const float p = tw.duration() > 0.0f ? position / tw.duration() : 1.0f;
  return tw.Evaluate(forward ? p : 1.0f - p);
}

glm::quat EulerQuat(const glm::vec3& degrees) { return glm::quat(glm::radians(degrees)); }

// Rotation whose +z points along `dir`, with up as close to `up` as possible.
glm::quat LookRotation(glm::vec3 dir, glm::vec3 up) {
  // A direction of almost no length cannot be normalised, so the result is the identity rotation.
  if (glm::dot(dir, dir) < 1e-12f) return glm::quat(1, 0, 0, 0);
  dir = glm::normalize(dir);
  // An up vector parallel to dir leaves the roll undefined. Looking along (0,1,0) with the same up
  // switches to (0,0,1), and looking along z switches to the x axis.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  // quatLookAtRH points -z along its argument, so dir is negated to bring +z onto it.
  return glm::quatLookAtRH(-dir, up);
}

// --- rotations ---------------------------------------------------------------------------
class RotationTween final : public Tween {
 public:
  // Both forms of the goal are stored, but the mode decides which is read: Fast uses the
  // quaternion, the other modes use the Euler angles.
  RotationTween(Transform& t, bool local, RotateMode mode, glm::vec3 euler, glm::quat target, float duration)
      : Tween(duration), t_(t), local_(local), mode_(mode), euler_(euler), targetQ_(target) {}

 protected:
  glm::quat Get() const { return local_ ? t_.localRotation() : t_.rotation(); }
  void Set(const glm::quat& q) {
    if (local_) t_.SetLocalRotation(q); else t_.SetRotation(q);
  }
  void Startup() override {
    // Once MakeFrom has captured and swapped the ends, a second capture would take the displayed
    // "from" pose as the start and lose the real one.
    if (fromApplied_) return;
    startQ_ = Get();
    startE_ = local_ ? t_.localEulerAngles() : t_.eulerAngles();
    if (mode_ == RotateMode::Fast) {
      // Multiplying on the right applies a relative turn about the object's own axes.
      endQ_ = relative_ ? startQ_ * targetQ_ : targetQ_;
      // q and -q are the same rotation. Choosing the sign here also makes the per-loop delta in
      // Render the short turn.
      if (glm::dot(startQ_, endQ_) < 0.0f) endQ_ = -endQ_;  // shortest arc
    } else if (mode_ == RotateMode::FastBeyond360) {
      // The axis modes need no end value, since Render derives their pose from startQ_ and euler_.
      endE_ = relative_ ? startE_ + euler_ : euler_;
    }
  }
  bool MakeFrom(bool relative) override {
    // The order matters: Startup reads relative_, so it is set first, and Startup returns early
    // once fromApplied_ is set, so that comes after the capture. The Render call then shows the
    // "from" pose immediately.
    relative_ = relative;
    Startup();
    if (mode_ == RotateMode::Fast) std::swap(startQ_, endQ_);
    else if (mode_ == RotateMode::FastBeyond360) std::swap(startE_, endE_);
    else { reversed_ = true; }
    fromApplied_ = true;
    Render(0, 0.0f, true);
    return true;
  }
  void Render(int loop, float position, bool forward) override {
    const float k = Progress(*this, position, forward);
    // The loop number counts only for Incremental; the other loop types repeat the same range.
    const float turns = loopType() == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    switch (mode_) {
      case RotateMode::Fast: {
        glm::quat q = glm::slerp(startQ_, endQ_, k);
        if (turns > 0.0f) {
          // delta is the turn of one loop, applied once per finished loop and then in part. With
          // 90 degrees per loop, loop 2 at k = 0.5 stands at 225 degrees from the start. The work
          // per frame grows with the loop number.
          const glm::quat delta = glm::inverse(startQ_) * endQ_;
          glm::quat acc(1, 0, 0, 0);
          for (int i = 0; i < loop; ++i) acc = acc * delta;
          q = startQ_ * acc * glm::slerp(glm::quat(1, 0, 0, 0), delta, k);
        }
        // Products of many quaternions drift away from unit length, so the result is normalised
        // before it is stored.
        Set(glm::normalize(q));
        break;
      }
      // Angles are interpolated instead of quaternions, so whole turns survive: y from 0 to 720
      // turns twice and stands at 180 at k = 0.25. A quaternion would see no difference between 0
      // and 720.
      case RotateMode::FastBeyond360: {
        const glm::vec3 e = startE_ + (endE_ - startE_) * (k + turns);
        if (local_) t_.SetLocalEulerAngles(e); else t_.SetEulerAngles(e);
        break;
      }
      case RotateMode::WorldAxisAdd:
      case RotateMode::LocalAxisAdd: {
        const float f = reversed_ ? (1.0f - k) + turns : k + turns;
        // The turn is recomputed from the full angles and applied to startQ_ each time, so no
        // error builds up between frames. With y = 720 and f = 0.25 the turn is 180 degrees.
        const glm::quat delta = EulerQuat(euler_ * f);
        if (mode_ == RotateMode::LocalAxisAdd) {
          Set(glm::normalize(startQ_ * delta));
        } else {
          // About world axes: for a local rotation, express the world turn in parent space.
          glm::quat parentQ(1, 0, 0, 0);
          // Without a parent, or for a world rotation, parentQ stays the identity and the product
          // below reduces to delta * startQ_.
          if (local_ && t_.parent()) parentQ = t_.parent()->rotation();
          Set(glm::normalize(glm::inverse(parentQ) * delta * parentQ * startQ_));
        }
        break;
      }
    }
  }

 private:
  Transform& t_;
  bool local_;
  RotateMode mode_;
  glm::vec3 euler_;
  glm::quat targetQ_;
  glm::quat startQ_{1, 0, 0, 0}, endQ_{1, 0, 0, 0};
  glm::vec3 startE_{0.0f}, endE_{0.0f};
  // The axis modes have no end pose to swap, so a "from" tween runs its fraction from 1 down to 0
  // instead.
  bool reversed_ = false;
};

TweenHandle MakeRotation(Transform& t, bool local, RotateMode mode, glm::vec3 euler, glm::quat q, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  return Bind(m->Add(std::make_unique<RotationTween>(t, local, mode, euler, q, duration)), t);
}

// --- jumps -------------------------------------------------------------------------------
class JumpTween final : public Tween {
 public:
  // At least one jump is kept, since zero jumps would flatten the arc.
  JumpTween(Transform& t, bool local, glm::vec3 end, float power, int jumps, float duration)
      : Tween(duration), t_(t), local_(local), endArg_(end), power_(power), jumps_(std::max(1, jumps)) {}

 protected:
  void Startup() override {
    if (fromApplied_) return;
    start_ = local_ ? t_.localPosition() : t_.position();
    // A relative end is an offset from the position found when the tween starts, not when it was
    // created.
    end_ = relative_ ? start_ + endArg_ : endArg_;
  }
  void Render(int loop, float position, bool forward) override {
    const float k = Progress(*this, position, forward);
    glm::vec3 p = start_ + (end_ - start_) * k;
    if (loopType() == LoopType::Incremental) p += (end_ - start_) * static_cast<float>(loop);
    // The whole part of hops is the jump number and the fraction is the place within it. With 3
    // jumps, k = 0.5 gives 1.5, the top of the second. The clamp keeps an overshooting ease from
    // beginning another jump.
    const float hops = std::clamp(k, 0.0f, 1.0f) * static_cast<float>(jumps_);
    const float f = hops - std::floor(hops);
    // 4f(1 - f) is 0 at both ends and 1 at f = 0.5, so power_ is the peak height above the
    // straight line and each jump lands on that line.
    p.y += power_ * 4.0f * f * (1.0f - f);
    if (local_) t_.SetLocalPosition(p); else t_.SetPosition(p);
  }

 private:
  Transform& t_;
  bool local_;
  glm::vec3 endArg_;
  float power_;
  int jumps_;
  glm::vec3 start_{0.0f}, end_{0.0f};
};

TweenHandle MakeJump(Transform& t, bool local, glm::vec3 end, float power, int jumps, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  return Bind(m->Add(std::make_unique<JumpTween>(t, local, end, power, jumps, duration)), t);
}

// --- punches and shakes ----------------------------------------------------------------------
enum class Channel { LocalPosition, LocalScale, LocalRotation };

// Plays a list of offsets (waypoints) from 0 through each waypoint and back to 0, each leg the
// same share of the time, smoothed within the leg.
class WaypointTween : public Tween {
 public:
  WaypointTween(Transform& t, Channel channel, float duration) : Tween(duration), t_(t), channel_(channel) {}

 protected:
  // Implementations append their offsets to the emptied waypoints_ and leave out the closing zero,
  // which Startup adds.
  virtual void BuildWaypoints() = 0;
  void Startup() override {
    // The offsets are added to these captured values in Render, so changes others make to the same
    // property during the tween are overwritten.
    baseV_ = channel_ == Channel::LocalScale ? t_.localScale() : t_.localPosition();
    baseQ_ = t_.localRotation();
    waypoints_.clear();
    BuildWaypoints();
    // It also guarantees at least one leg, so legs - 1 in Render cannot wrap around.
    waypoints_.push_back(glm::vec3(0.0f));  // always end on the start value
  }
  void Render(int, float position, bool forward) override {
    const float k = std::clamp(Progress(*this, position, forward), 0.0f, 1.0f);
    const std::size_t legs = waypoints_.size();
    // With 4 legs, k = 0.625 gives x = 2.5: leg 2, halfway from waypoint 1 to waypoint 2.
    const float x = k * static_cast<float>(legs);
    // At k = 1, x equals the number of legs, and without the limit the index would lie one past
    // the last waypoint.
    std::size_t leg = std::min(legs - 1, static_cast<std::size_t>(x));
    const float f = x - static_cast<float>(leg);
    const glm::vec3 from = leg == 0 ? glm::vec3(0.0f) : waypoints_[leg - 1];
    const glm::vec3 to = waypoints_[leg];
    // At the very end the offset is set to the last waypoint exactly, whatever rounding the ease
    // has.
    const float s = k >= 1.0f ? 1.0f : EaseValue(Ease::InOutSine, f);
    const glm::vec3 offset = from + (to - from) * s;
    switch (channel_) {
      case Channel::LocalPosition: t_.SetLocalPosition(baseV_ + offset); break;
      case Channel::LocalScale: t_.SetLocalScale(baseV_ + offset); break;
      // For rotation the offset is read as Euler degrees and applied about the object's own axes.
      case Channel::LocalRotation: t_.SetLocalRotation(glm::normalize(baseQ_ * EulerQuat(offset))); break;
    }
  }

  std::vector<glm::vec3> waypoints_;

 private:
  Transform& t_;
  Channel channel_;
  glm::vec3 baseV_{0.0f};
  glm::quat baseQ_{1, 0, 0, 0};
};

class PunchTween final : public WaypointTween {
 public:
  // vibrato divides in BuildWaypoints, so it is raised to at least 1.
  PunchTween(Transform& t, Channel c, glm::vec3 punch, float duration, int vibrato, float elasticity)
      : WaypointTween(t, c, duration), punch_(punch), vibrato_(std::max(1, vibrato)),
        elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

 protected:
  void BuildWaypoints() override {
    for (int i = 0; i < vibrato_; ++i) {
      const float decay = static_cast<float>(vibrato_ - i) / static_cast<float>(vibrato_);
      // Even swings go along the punch and odd ones against it, scaled by the elasticity. With
      // vibrato 4 and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125; with elasticity 0
      // the odd swings stop at the start value.
      const float sign = (i % 2 == 0) ? 1.0f : -elasticity_;
      waypoints_.push_back(punch_ * (decay * sign));
    }
  }

 private:
  glm::vec3 punch_;
  int vibrato_;
  float elasticity_;
};

class ShakeTween final : public WaypointTween {
 public:
  ShakeTween(Transform& t, Channel c, glm::vec3 strength, float duration, int vibrato, float randomness, bool fadeOut)
      : WaypointTween(t, c, duration), strength_(strength), vibrato_(std::max(1, vibrato)),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)), fadeOut_(fadeOut) {}

 protected:
  void BuildWaypoints() override {
    // The random offsets are drawn once per Startup, so Render gives the same pose for the same
    // position. The draws advance the shared generator, which affects its other users.
    Random& rng = Random::Shared();
    glm::vec3 dir = rng.onUnitSphere();
    for (int i = 0; i < vibrato_; ++i) {
      if (i > 0) {
        // Roughly reverse the previous direction, off by up to `randomness` degrees.
        glm::vec3 axis = glm::cross(dir, rng.onUnitSphere());
        // If the random vector lies along dir, the cross product is nearly zero and normalising it
        // would produce NaN. The replacement is chosen so that it is not parallel to dir.
        if (glm::dot(axis, axis) < 1e-8f) axis = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        axis = glm::normalize(axis);
        const float angle = glm::radians(rng.Range(-randomness_, randomness_));
        // With randomness 0 the angle is 0 and the shake swings back and forth along a single
        // line; larger values spread the directions.
        dir = glm::normalize(glm::angleAxis(angle, axis) * -dir);
      }
      // With vibrato 4 a fading shake has strengths 1, 0.75, 0.5 and 0.25. Without fading it keeps
      // full strength until the last leg returns to the start.
      const float decay = fadeOut_ ? static_cast<float>(vibrato_ - i) / static_cast<float>(vibrato_) : 1.0f;
      // The strength multiplies each axis separately, so a zero component keeps that axis still.
      waypoints_.push_back(dir * strength_ * decay);
    }
  }

 private:
  glm::vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
};

// Works for tween classes whose constructor takes the transform first. Forwarding the rest lets a
// point list be moved in instead of copied.
template <class T, class... A>
TweenHandle MakeOn(Transform& t, A&&... args) {
  TweenManager* m = Manager();
  if (!m) return {};
  return Bind(m->Add(std::make_unique<T>(t, std::forward<A>(args)...)), t);
}

// --- paths ---------------------------------------------------------------------------------
class PathTween final : public Tween {
 public:
  PathTween(Transform& t, bool local, std::vector<glm::vec3> points, float duration, PathOptions options)
      : Tween(duration), t_(t), local_(local), points_(std::move(points)), options_(options) {}

 protected:
  void Startup() override {
    const glm::vec3 start = local_ ? t_.localPosition() : t_.position();
    std::vector<glm::vec3> waypoints;
    waypoints.reserve(points_.size() + 1);
    // The path begins where the transform is at start, so the given points are only the stops
    // after that.
    waypoints.push_back(start);
    // Relative points are each measured from the start position, not from the point before: start
    // 10 with points 1 and 3 gives 10, 11 and 13.
    for (const auto& p : points_) waypoints.push_back(relative_ ? start + p : p);
    curve_ = PathCurve(waypoints, options_.type, options_.closed, options_.resolution);
    // Incremental loops move the whole curve by this distance, so that the next one begins where
    // the last ended. A closed path already ends at its start and needs no shift.
    shift_ = options_.closed ? glm::vec3(0.0f) : waypoints.back() - waypoints.front();
  }
  void Render(int loop, float position, bool forward) override {
    const float k = Progress(*this, position, forward);
    const glm::vec3 offset = loopType() == LoopType::Incremental ? shift_ * static_cast<float>(loop) : glm::vec3(0.0f);
    const glm::vec3 p = curve_.PointAt(k) + offset;
    if (local_) t_.SetLocalPosition(p); else t_.SetPosition(p);
    // A negative lookAhead switches the turning off, and a path without length has no direction to
    // face.
    if (options_.lookAhead < 0.0f || curve_.length() <= 0.0f) return;
    // Direction of travel: towards a point ahead (or a small step for "along the path").
    const float step = options_.lookAhead > 0.0f ? options_.lookAhead : 0.001f;
    // On a backward pass the look-ahead point lies at a smaller fraction, so the object faces the
    // way it is moving.
    const float sign = forward ? 1.0f : -1.0f;
    float k2 = k + sign * step;
    glm::vec3 dir;
    if (options_.closed) {
      // On a closed path the look-ahead point wraps around: 0.95 + 0.1 becomes 0.05.
      k2 -= std::floor(k2);
      dir = curve_.PointAt(k2) + offset - p;
    } else if (k2 > 1.0f || k2 < 0.0f) {
      // Past an end: keep the direction of the last stretch.
      const float e = k2 > 1.0f ? 1.0f : 0.0f;
      // b lies just before the end that is being approached: going forward past 1 the direction
      // runs from 0.999 to 1, going backward past 0 from 0.001 to 0.
      const float b = std::clamp(e - sign * 0.001f, 0.0f, 1.0f);
      dir = curve_.PointAt(e) - curve_.PointAt(b);
    } else {
      dir = curve_.PointAt(k2) + offset - p;
    }
    // When the two points practically coincide, the rotation of the previous frame is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    if (local_) {
      t_.SetLocalRotation(LookRotation(dir, options_.up));
    } else {
      t_.SetRotation(LookRotation(dir, options_.up));
    }
  }

 private:
  Transform& t_;
  bool local_;
  std::vector<glm::vec3> points_;
  PathOptions options_;
  PathCurve curve_;
  glm::vec3 shift_{0.0f};
};

TweenHandle MakePath(Transform& t, bool local, std::vector<glm::vec3> points, float duration, PathOptions options) {
  if (points.empty()) {
    Log::Error("tween: a path tween needs at least one point");
    return {};
  }
  for (const auto& p : points) {
    // The curve adds up its distances, so a single NaN or infinite point would spoil the length
    // and with it the positions along the path.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      Log::Error("tween: a path point is not finite");
      return {};
    }
  }
  return MakeOn<PathTween>(t, local, std::move(points), duration, options);
}

// The curve runs from p1 at s = 0 to p2 at s = 1, while p0 and p3 only shape the tangents. Evenly
// spaced values 0, 1, 2, 3 give 1.5 at s = 0.5.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float s) {
  const float s2 = s * s;
  const float s3 = s2 * s;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

}  // namespace

PathCurve::PathCurve(const std::vector<glm::vec3>& input, PathType type, bool closed, int resolution) {
  std::vector<glm::vec3> w = input;
  // Empty input leaves no samples, a case that PointAt answers with the origin.
  if (w.empty()) return;
  // Repeating the first point at the end creates the leg that closes the loop.
  if (closed && w.size() > 1) w.push_back(w.front());
  // Two points describe only a straight line, so they take the linear branch whatever the type.
  if (type == PathType::Linear || w.size() < 3) {
    samples_ = w;
  } else {
    const int res = std::clamp(resolution, 1, 1000);
    const std::size_t n = w.size();
    auto at = [&](std::ptrdiff_t i) -> glm::vec3 {
      if (closed) {
        // w.back() == w.front(): wrap over the n - 1 distinct points.
        const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(n) - 1;
        // % keeps the sign of a negative index, hence the second addition. With 4 distinct points,
        // index -1 maps to 3 and index 5 to 1.
        return w[static_cast<std::size_t>(((i % m) + m) % m)];
      }
      // An open path has no neighbour beyond its ends, so one is made by reflection: points 0 and
      // 2 give a control at -2.
      if (i < 0) return w.front() + (w.front() - w[1]);  // mirrored end controls
      if (i >= static_cast<std::ptrdiff_t>(n)) return w.back() + (w.back() - w[n - 2]);
      return w[static_cast<std::size_t>(i)];
    };
    samples_.push_back(w.front());
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const auto si = static_cast<std::ptrdiff_t>(i);
      // s starts at 1 because the start of a leg is already the end of the one before. Three legs
      // at resolution 10 give 1 + 30 = 31 samples.
      for (int s = 1; s <= res; ++s) {
        samples_.push_back(CatmullRom(at(si - 1), at(si), at(si + 1), at(si + 2),
                                      static_cast<float>(s) / static_cast<float>(res)));
      }
    }
    // Pins the end to the exact waypoint, free of rounding from the spline formula.
    samples_.back() = w.back();
  }
  // distances_[i] is the length from the start to samples_[i]. The two lists stay parallel, and
  // the values never decrease, as the binary search in PointAt requires.
  distances_.resize(samples_.size());
  distances_[0] = 0.0f;
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    distances_[i] = distances_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
  }
  length_ = distances_.back();
}

glm::vec3 PathCurve::PointAt(float fraction) const {
  if (samples_.empty()) return glm::vec3(0.0f);
  if (samples_.size() == 1 || length_ <= 0.0f) return samples_.front();
  // The fraction is one of length, not of sample index, so unevenly spaced waypoints do not change
  // the speed.
  const float d = std::clamp(fraction, 0.0f, 1.0f) * length_;
  // Finds the first sample at or beyond d. With distances 0, 2, 6 and fraction 0.5, d is 3, the
  // index is 2 and f is (3 - 2) / 4 = 0.25.
  auto it = std::lower_bound(distances_.begin(), distances_.end(), d);
  // At d = 0 the first sample is found, and the i - 1 below would wrap around.
  if (it == distances_.begin()) return samples_.front();
  if (it == distances_.end()) return samples_.back();
  const std::size_t i = static_cast<std::size_t>(it - distances_.begin());
  const float seg = distances_[i] - distances_[i - 1];
  const float f = seg > 0.0f ? (d - distances_[i - 1]) / seg : 1.0f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f;
}

std::function<bool()> LinkTo(const GameObject& object) {
  // The closure keeps a handle instead of a reference, so it can be asked later without touching
  // the object itself; a null result means the link is broken.
  return [h = MakeHandle(const_cast<GameObject&>(object))] { return h.get() != nullptr; };
}
std::function<bool()> LinkTo(const Component& component) {
  // This follows the component itself, not the game object it belongs to.
  return [h = MakeHandle(const_cast<Component&>(component))] { return h.get() != nullptr; };
}

// --- moves and scales ------------------------------------------------------------------------
TweenHandle Move(Transform& t, glm::vec3 end, float d) {
  return Value<glm::vec3>(t, [&t] { return t.position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, end, d);
}
TweenHandle LocalMove(Transform& t, glm::vec3 end, float d) {
  return Value<glm::vec3>(t, [&t] { return t.localPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); },
                          end, d);
}

namespace {
// One axis of a vector property; the other axes are left as they are at each step.
template <int Axis, bool Local>
TweenHandle MoveAxis(Transform& t, float end, float d) {
  return Value<float>(
      t, [&t] { return (Local ? t.localPosition() : t.position())[Axis]; },
      [&t](const float& v) {
        // The vector is read afresh at each step, so tweens on different axes of the same
        // transform can run together without undoing each other.
        glm::vec3 p = Local ? t.localPosition() : t.position();
        p[Axis] = v;
        if (Local) t.SetLocalPosition(p); else t.SetPosition(p);
      },
      end, d);
}
template <int Axis>
TweenHandle ScaleAxis(Transform& t, float end, float d) {
  return Value<float>(
      t, [&t] { return t.localScale()[Axis]; },
      [&t](const float& v) {
        // As with MoveAxis, only the chosen component is replaced in a fresh reading.
        glm::vec3 s = t.localScale();
        s[Axis] = v;
        t.SetLocalScale(s);
      },
      end, d);
}
}  // namespace

TweenHandle MoveX(Transform& t, float end, float d) { return MoveAxis<0, false>(t, end, d); }
TweenHandle MoveY(Transform& t, float end, float d) { return MoveAxis<1, false>(t, end, d); }
TweenHandle MoveZ(Transform& t, float end, float d) { return MoveAxis<2, false>(t, end, d); }
TweenHandle LocalMoveX(Transform& t, float end, float d) { return MoveAxis<0, true>(t, end, d); }
TweenHandle LocalMoveY(Transform& t, float end, float d) { return MoveAxis<1, true>(t, end, d); }
TweenHandle LocalMoveZ(Transform& t, float end, float d) { return MoveAxis<2, true>(t, end, d); }

TweenHandle Scale(Transform& t, glm::vec3 end, float d) {
  return Value<glm::vec3>(t, [&t] { return t.localScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, end, d);
}
// The single number becomes the goal for all three axes, so a non-uniform scale ends up uniform.
TweenHandle Scale(Transform& t, float end, float d) { return Scale(t, glm::vec3(end), d); }
TweenHandle ScaleX(Transform& t, float end, float d) { return ScaleAxis<0>(t, end, d); }
TweenHandle ScaleY(Transform& t, float end, float d) { return ScaleAxis<1>(t, end, d); }
TweenHandle ScaleZ(Transform& t, float end, float d) { return ScaleAxis<2>(t, end, d); }

TweenHandle Rotate(Transform& t, glm::vec3 euler, float d, RotateMode mode) {
  // Both forms are passed because the quaternion cannot carry whole turns: 360 degrees becomes no
  // rotation at all, while the raw angles keep it for the other modes.
  return MakeRotation(t, false, mode, euler, EulerQuat(euler), d);
}
TweenHandle LocalRotate(Transform& t, glm::vec3 euler, float d, RotateMode mode) {
  return MakeRotation(t, true, mode, euler, EulerQuat(euler), d);
}
TweenHandle RotateQuaternion(Transform& t, glm::quat end, float d) {
  // Slerp expects unit quaternions, so the goal is normalised first. The mode has to be Fast, as
  // the others would read the zero Euler angles.
  return MakeRotation(t, false, RotateMode::Fast, glm::vec3(0.0f), glm::normalize(end), d);
}
TweenHandle LocalRotateQuaternion(Transform& t, glm::quat end, float d) {
  return MakeRotation(t, true, RotateMode::Fast, glm::vec3(0.0f), glm::normalize(end), d);
}

TweenHandle Jump(Transform& t, glm::vec3 end, float power, int jumps, float d) {
  return MakeJump(t, false, end, power, jumps, d);
}
TweenHandle LocalJump(Transform& t, glm::vec3 end, float power, int jumps, float d) {
  return MakeJump(t, true, end, power, jumps, d);
}

TweenHandle PunchPosition(Transform& t, glm::vec3 punch, float d, int vibrato, float elasticity) {
  return MakeOn<PunchTween>(t, Channel::LocalPosition, punch, d, vibrato, elasticity);
}
TweenHandle PunchScale(Transform& t, glm::vec3 punch, float d, int vibrato, float elasticity) {
  // The punch is added to the scale, not multiplied: 0.5 on a scale of 1 peaks at 1.5.
  return MakeOn<PunchTween>(t, Channel::LocalScale, punch, d, vibrato, elasticity);
}
TweenHandle PunchRotation(Transform& t, glm::vec3 punch, float d, int vibrato, float elasticity) {
  return MakeOn<PunchTween>(t, Channel::LocalRotation, punch, d, vibrato, elasticity);
}

TweenHandle ShakePosition(Transform& t, float d, glm::vec3 s, int vibrato, float randomness, bool fadeOut) {
  // The public functions take the duration before the strength, but the ShakeTween constructor
  // takes the strength first.
  return MakeOn<ShakeTween>(t, Channel::LocalPosition, s, d, vibrato, randomness, fadeOut);
}
TweenHandle ShakePosition(Transform& t, float d, float s, int vibrato, float randomness, bool fadeOut) {
  return ShakePosition(t, d, glm::vec3(s), vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform& t, float d, glm::vec3 s, int vibrato, float randomness, bool fadeOut) {
  // The strength is in degrees per axis here.
  return MakeOn<ShakeTween>(t, Channel::LocalRotation, s, d, vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform& t, float d, float s, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, d, glm::vec3(s), vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform& t, float d, glm::vec3 s, int vibrato, float randomness, bool fadeOut) {
  return MakeOn<ShakeTween>(t, Channel::LocalScale, s, d, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform& t, float d, float s, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(t, d, glm::vec3(s), vibrato, randomness, fadeOut);
}

TweenHandle Path(Transform& t, std::vector<glm::vec3> points, float d, PathOptions options) {
  return MakePath(t, false, std::move(points), d, options);
}
TweenHandle LocalPath(Transform& t, std::vector<glm::vec3> points, float d, PathOptions options) {
  return MakePath(t, true, std::move(points), d, options);
}

TweenHandle DelayedCall(const GameObject& owner, float delay, std::function<void()> fn, bool ignoreTimeScale) {
  // With the owner as target, Kill(&owner) cancels a pending call, and the link ties the call to
  // the owner's lifetime.
  return DelayedCall(delay, std::move(fn), ignoreTimeScale).SetTarget(&owner).SetLink(LinkTo(owner));
}
TweenHandle DelayedCall(const Component& owner, float delay, std::function<void()> fn, bool ignoreTimeScale) {
  // The target is the component's address, so the call has to be looked up by the component and
  // not by its game object.
  return DelayedCall(delay, std::move(fn), ignoreTimeScale).SetTarget(&owner).SetLink(LinkTo(owner));
}

}  // namespace tween
}  // namespace engine
