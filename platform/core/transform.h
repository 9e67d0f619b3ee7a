#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Every GameObject has exactly one Transform (object.transform()); it is not a component.
// Conventions: y up, +z forward, +x right; rotations are unit quaternions (glm::quat); Euler
// angles are in degrees and applied z, then x, then y (roll, pitch, yaw), reported in [0, 360).
// Positive yaw turns +z toward +x; positive pitch turns +z toward -y.
//
//   auto& t = object.transform();
//   t.SetPosition({0, 1, 0});                  // world space
//   t.SetLocalEulerAngles({0, 90, 0});         // now faces +x (if the parent is unrotated)
//   t.SetParent(&other.transform(), true);     // keeps the world pose
//   glm::vec3 p = t.TransformPoint({0, 0, 1}); // one unit ahead, in world space
//
// World values are computed lazily from the parent chain and cached. version() changes whenever
// the world pose of this transform may have changed (its own setters, or any ancestor's, or a
// re-parent), so physics, navigation and rendering can skip unmoved objects.
// lossyScale() is parent lossy scale times local scale per axis (exact without rotated,
// non-uniformly scaled parents).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
namespace detail {
struct Lifecycle;
}

class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // --- World space ---
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& rotation);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

  // --- Local space (relative to the parent) ---
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& position);
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& scale);

  // --- Axes in world space ---
  glm::vec3 forward() const;  // rotation * +z
  glm::vec3 right() const;    // rotation * +x
  glm::vec3 up() const;       // rotation * +y
  // Rotates so forward points along `direction` (no change for a zero direction).
  void SetForward(const glm::vec3& direction);

  // Rotates so forward points at the target, with up as close to worldUp as possible. Does
  // nothing when the target is at this position.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  // Moves by `delta` along the own axes (relativeToSelf true, the default) or in world space.
  void Translate(const glm::vec3& delta, bool relativeToSelf = true);
  // Rotates by Euler degrees, about the own axes (relativeToSelf true) or the world axes.
  void Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf = true);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

  // --- Conversions ---
  glm::vec3 TransformPoint(const glm::vec3& localPoint) const;        // with scale
  glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
  glm::vec3 TransformDirection(const glm::vec3& localDirection) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;
  glm::vec3 TransformVector(const glm::vec3& localVector) const;      // rotation and scale
  glm::vec3 InverseTransformVector(const glm::vec3& worldVector) const;
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  // --- Hierarchy ---
  Transform* parent() const { return parent_; }
  Transform& root();
  // Re-parents (nullptr: becomes a root of its scene). worldPositionStays keeps the world pose
  // (local values recomputed); false keeps the local values. Refused (logged, returns false)
  // when the new parent is this transform or one of its descendants, or belongs to another world.
  // The object joins the parent's scene; active-in-hierarchy and lifecycle calls follow.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by name path ("Body/Head"); inactive children included. nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  // Changes whenever the world pose may have changed.
  std::uint64_t version() const { return version_; }

private:
  friend class GameObject;
  friend class World;
  friend struct detail::Lifecycle;
  void MarkMoved();  // bumps the version of this subtree and drops cached world values
  void UpdateWorld() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t version_ = 1;
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldLossyScale_{1.0f};
  mutable bool worldDirty_ = true;
};

// Degrees <-> quaternion with the engine's Euler convention (z, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);  // each angle in [0, 360)

}  // namespace engine
