/*
 * Converts between a transform's local values and its world pose, and edits the parent and child
 * links. Local position, rotation and scale are what is stored; the world values are a cache that
 * UpdateWorld() rebuilds through the parent chain on the first read after a change. Setters that
 * take world values convert them into the parent's space, write the local fields and finish with
 * MarkMoved(), which invalidates the whole subtree. New code that writes a local field or a parent
 * link has to do the same, or readers keep stale matrices. Re-parenting also carries scene
 * membership and active state along.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

namespace detail {
// Defined in world.cpp: re-evaluates active-in-hierarchy below `object` and runs the hooks.
void RefreshActiveInHierarchy(GameObject& object);
// Marks the object's tree destroyed and queues it; used when an object is attached below a parent
// that is already marked.
void MarkDestroyedBecauseOfParent(GameObject& object);
}  // namespace detail

namespace {

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here, while 450 becomes 90.
float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which has to read as 0.
  if (r >= 360.0f) r -= 360.0f;
  // Values a hair below 360 read as 0 (e.g. -1e-6 after wrapping).
  if (360.0f - r < 1e-4f) r = 0.0f;
  return r;
}

// Builds a right, up, forward basis and converts it to a quaternion. Forward +z with up +y gives
// right +x and up +y, the identity. `forward` must not be zero; both callers check that first.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& worldUp) {
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(worldUp, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Looking straight along the up axis: any right vector perpendicular to f will do.
    r = glm::cross(std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace

// The rightmost factor acts on a vector first, so this product applies z, then x, then y.
// QuatToEuler() depends on the same order.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// Reads the angles off the rotated axes: for this order f.y is -sin(x), f.x / f.z is tan(y) and
// r.y / u.y is tan(z).
glm::vec3 QuatToEuler(const glm::quat& rotationIn) {
  const glm::quat q = glm::normalize(rotationIn);
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  const glm::vec3 r = q * glm::vec3(1, 0, 0);
  const glm::vec3 u = q * glm::vec3(0, 1, 0);
  // Rounding can push the value slightly past 1, where asin gives NaN.
  const float sx = std::clamp(-f.y, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Pitch at +-90 degrees: yaw and roll share an axis; put it all in yaw.
    z = 0.0f;
    // Here f.x and f.z are close to zero and carry no usable yaw. With roll taken as 0 the right
    // axis is (cos y, 0, -sin y), which still does.
    y = std::atan2(-r.z, r.x);
  }
  // asin limits pitch to -90..90 before wrapping, so angles may come back in another, equivalent
  // form: (120, 0, 0) reads as (60, 180, 180).
  return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z)));
}

// --- World values ---

void Transform::UpdateWorld() const {
  // Returning early is enough because MarkMoved() dirties all descendants: a clean transform has
  // no changed ancestor.
  if (!worldDirty_) return;
  // Scale acts first, then rotation, then translation: with scale 2 and position (0, 1, 0), the
  // point (1, 0, 0) maps to (2, 1, 0).
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_ != nullptr) {
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldLossyScale_ = parent_->worldLossyScale_ * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldLossyScale_ = localScale_;
  }
  worldDirty_ = false;
}

// Does not stop at children that are already dirty: a caller may have stored their version since,
// and must still see it change.
void Transform::MarkMoved() {
  ++version_;
  worldDirty_ = true;
  for (Transform* c : children_) c->MarkMoved();
}

glm::vec3 Transform::position() const {
  UpdateWorld();
  return glm::vec3(localToWorld_[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkMoved();
}

glm::quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

// World rotation is parent times local, hence the inverse on the left. Under a parent yawed 90
// degrees, a world yaw of 90 gives a local identity.
void Transform::SetRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkMoved();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
  UpdateWorld();
  return worldLossyScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // One pass over the subtree instead of two (the parent's pose does not depend on this one).
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkMoved();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkMoved();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkMoved();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkMoved();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& direction) {
  // Too short to normalize: the limit is a length of one millionth of a unit.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, glm::vec3(0, 1, 0)));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 d = target - position();
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

// The own-axes case uses rotation only, so `delta` keeps its length whatever the scale.
void Transform::Translate(const glm::vec3& delta, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf) {
  const glm::quat q = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the own axes, on the left about the world axes.
  if (relativeToSelf) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

// Position and rotation are both read before either is written. Turning (0, 0, 1) by 90 degrees
// about the y axis through the origin gives (1, 0, 0).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  if (glm::dot(axis, axis) < 1e-12f) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  const glm::vec3 p = position();
  const glm::quat r = rotation();
  SetPosition(point + q * (p - point));
  SetRotation(q * r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  UpdateWorld();
  return glm::vec3(localToWorld_ * glm::vec4(p, 1.0f));
}

// Needs an invertible matrix; a zero scale on an axis anywhere up the chain leaves no finite
// inverse.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  UpdateWorld();
  return glm::vec3(glm::inverse(localToWorld_) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

// The zero fourth component drops the translation.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  UpdateWorld();
  return glm::vec3(localToWorld_ * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
  UpdateWorld();
  return glm::vec3(glm::inverse(localToWorld_) * glm::vec4(v, 0.0f));
}

const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// --- Hierarchy ---

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  const auto& list = owner_->scene().roots();
  auto it = std::find(list.begin(), list.end(), owner_);
  return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    std::erase(list, this);
    // The index counts positions after removal: moving A to 1 in [A, B, C] gives [B, A, C].
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  } else {
    Scene& scene = owner_->scene();
    scene.RemoveRoot(owner_);
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(scene.roots_.size())));
    scene.AddRootAt(owner_, at);
  }
}

// Far beyond a real list length, so the clamp turns it into the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first child with a matching name at each level and does not go back: if only the
// second of two "Body" children has a "Head", "Body/Head" is not found.
Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Transform* t = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (segment.empty()) return nullptr;
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->owner_->name() == segment) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (slash != std::string_view::npos && path.empty()) return nullptr;  // trailing slash
  }
  return const_cast<Transform*>(t);
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = *owner_;
  if (newParent == parent_) return true;
  if (newParent != nullptr) {
    if (newParent->IsChildOf(*this)) {
      Log::Error("SetParent: '" + self.path() + "' cannot become a child of itself or of its own descendant");
      return false;
    }
    if (&newParent->owner_->world() != &self.world()) {
      Log::Error("SetParent: '" + self.path() + "' and the new parent belong to different worlds");
      return false;
    }
  }
  if (self.destroyed()) {
    Log::Warning("SetParent: '" + self.path() + "' is destroyed; ignored");
    return false;
  }
  // Has to be read before the links change, because the world values are computed through parent_.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  // Detach. A child appears once in its parent's list; searching from the back makes taking
  // children off the end (the common case: emptying a holder) constant-time.
  if (parent_) {
    auto& siblings = parent_->children_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // base() of the next reverse iterator points at the element `it` refers to.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
  } else {
    self.scene().RemoveRoot(&self);
  }
  // Attach.
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    Scene* scene = newParent->owner_->scene_;
    if (scene != self.scene_) {
      // Descendants must share the scene of their root, so the whole subtree is switched.
      std::vector<Transform*> stack{this};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->owner_->scene_ = scene;
        for (Transform* c : t->children_) stack.push_back(c);
      }
    }
  } else {
    self.scene().AddRoot(&self);
  }

  if (worldPositionStays) {
    worldDirty_ = true;
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
      const glm::vec3 ps = newParent->lossyScale();
      // World scale 6 under parent scale 2 gives local scale 3. A zero parent axis keeps the old
      // local value instead of dividing by zero.
      localScale_ = glm::vec3(ps.x != 0.0f ? worldScale.x / ps.x : localScale_.x,
                              ps.y != 0.0f ? worldScale.y / ps.y : localScale_.y,
                              ps.z != 0.0f ? worldScale.z / ps.z : localScale_.z);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkMoved();

  // The object joins its parent's fate and no activation hooks run for it.
  if (newParent && newParent->owner_->destroyed()) {
    detail::MarkDestroyedBecauseOfParent(self);
    return true;
  }
  // Comes last because it can run component hooks, which should find links, scene and pose already
  // updated.
  detail::RefreshActiveInHierarchy(self);
  return true;
}

}  // namespace engine
