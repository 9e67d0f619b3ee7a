#pragma once
// Collider components: BoxCollider, SphereCollider, CapsuleCollider, MeshCollider.
//
// Usage:
//   auto& box = obj->AddComponent<engine::BoxCollider>();
//   box.SetSize({1, 2, 1});
//   box.SetIsTrigger(true);      // enter/stay/exit on the components of obj (and of the other)
//
// A collider takes part in physics while it is enabled and its object active in the hierarchy;
// it leaves the world when disabled, deactivated or destroyed, without raising exit contacts,
// and a collider enabled again raises enter again for what it overlaps. The collider follows
// its object's transform (position, rotation, lossy scale) before every physics step; under a
// Rigidbody (on the same object or an ancestor, the nearest enabled one) it moves with that
// body instead. The object's layer is the collider's layer (read before every physics step).
//
// Contact hooks on components (see component.h): OnTriggerEnter/Stay/Exit(Collider& other) for
// trigger pairs, OnCollisionEnter/Stay/Exit(const Collision&) for solid contacts, raised after
// each physics step on the objects of both colliders (and of their rigid bodies when those sit
// on another object).
//
// Content fields (physics_content.h registers the types): every collider reads "isTrigger" and
// "enabled"; BoxCollider "center", "size"; SphereCollider "center", "radius"; CapsuleCollider
// "center", "radius", "height", "direction"; MeshCollider "convex" (its mesh comes from a
// MeshFilter on the same object when none was set in code). Fields go through the setters, and
// only changed values are set, so saving an object has no side effects.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/physics_world.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;
class Transform;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // World-space bounding box; zero bounds while the collider is not in the world.
  Bounds bounds() const;
  // The body this collider moves with (nearest enabled Rigidbody on its object or above).
  Rigidbody* attachedRigidbody() const;
  // The world id while in the world (null otherwise).
  ColliderId id() const { return id_; }
  // Point on (or in) the collider's bounds nearest to `point`.
  glm::vec3 ClosestPointOnBounds(const glm::vec3& point) const;

  // The shape in the object's local space (unscaled).
  virtual ShapeDesc Shape() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this after a shape setter.
  void ShapeChanged();
  // The content fields every collider has.
  template <class V>
  void DescribeCollider(V& v) {
    bool trigger = isTrigger_, on = enabled();
    v("isTrigger", trigger);
    v("enabled", on);
    if (trigger != isTrigger_) SetIsTrigger(trigger);
    if (on != enabled()) SetEnabled(on);
  }

 private:
  friend class PhysicsSystem;
  bool isTrigger_ = false;
  ColliderId id_;
  // Sync state kept by the system.
  uint64_t syncedVersion_ = 0;
  int syncedLayer_ = -1;
  ComponentHandle<Rigidbody> body_;
  bool attachDirty_ = true;
};

class BoxCollider final : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& c) { center_ = c; ShapeChanged(); }
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& s) { size_ = s; ShapeChanged(); }
  ShapeDesc Shape() const override;
  template <class V>
  void Describe(V& v) {
    glm::vec3 c = center_, s = size_;
    v("center", c);
    v("size", s);
    if (c != center_) SetCenter(c);
    if (s != size_) SetSize(s);
    DescribeCollider(v);
  }

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& c) { center_ = c; ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; ShapeChanged(); }
  ShapeDesc Shape() const override;
  template <class V>
  void Describe(V& v) {
    glm::vec3 c = center_;
    float r = radius_;
    v("center", c);
    v("radius", r);
    if (c != center_) SetCenter(c);
    if (r != radius_) SetRadius(r);
    DescribeCollider(v);
  }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

// Capsule along `direction` (0 x, 1 y, 2 z); `height` includes both caps.
class CapsuleCollider final : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& c) { center_ = c; ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; ShapeChanged(); }
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h; ShapeChanged(); }
  int direction() const { return direction_; }
  void SetDirection(int d) { direction_ = d; ShapeChanged(); }
  ShapeDesc Shape() const override;
  template <class V>
  void Describe(V& v) {
    glm::vec3 c = center_;
    float r = radius_, h = height_;
    int d = direction_;
    v("center", c);
    v("radius", r);
    v("height", h);
    v("direction", d);
    if (c != center_) SetCenter(c);
    if (r != radius_) SetRadius(r);
    if (h != height_) SetHeight(h);
    if (d != direction_) SetDirection(d);
    DescribeCollider(v);
  }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A runtime mesh (positions + 32-bit indices). A broken mesh (indices out of range, non-finite
// positions, no triangles) logs an error and leaves the collider out of the world.
//
// When the collider enters the world without a mesh, it asks the mesh source (installed by
// RegisterPhysicsComponents: the mesh of a MeshFilter on the same object) for one, so content
// can say {"type": "MeshCollider", "convex": true} next to a MeshFilter.
class MeshCollider final : public Collider {
 public:
  using MeshSource = std::function<std::shared_ptr<const CollisionMesh>(const MeshCollider&)>;
  static void SetMeshSource(MeshSource source) { meshSource_ = std::move(source); }

  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) { mesh_ = std::move(mesh); ShapeChanged(); }
  bool convex() const { return convex_; }
  void SetConvex(bool c) { convex_ = c; ShapeChanged(); }
  ShapeDesc Shape() const override;
  template <class V>
  void Describe(V& v) {
    bool c = convex_;
    v("convex", c);
    if (c != convex_) SetConvex(c);
    DescribeCollider(v);
  }

 protected:
  void OnEnable() override {
    if (!mesh_ && meshSource_) mesh_ = meshSource_(*this);
    Collider::OnEnable();
  }

 private:
  inline static MeshSource meshSource_;
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
};

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // points from the other collider toward this one
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component's OnCollision* hook receives: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, or nullptr
  GameObject* gameObject = nullptr;
  glm::vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's, before the step
  std::vector<ContactPoint> contacts;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
  Transform* transform() const;
};

}  // namespace engine
