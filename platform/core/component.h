#pragma once
// The component base class and its lifecycle.
//
// Game behaviour lives in classes derived from engine::Component, attached to a GameObject with
// object.AddComponent<T>(args...). The world calls the protected hooks at fixed moments:
//
//   OnCreate()       once, when the object is first active in the hierarchy: at once inside
//                    AddComponent / Instantiate when the object is active, otherwise at the
//                    object's first activation. Runs whether or not the component is enabled.
//   OnEnable()       each time the component becomes enabled AND its object active in the
//                    hierarchy (right after OnCreate the first time).
//   OnStart()        once, before the component's first OnUpdate/OnFixedUpdate/OnLateUpdate, at
//                    step 2 of the first frame that begins while it is active and enabled. A
//                    component created during a frame gets it at the next frame's step 2.
//   OnFixedUpdate()  every fixed step (frame step 3), in creation order.
//   OnUpdate()       every frame (step 4), in creation order (the order of AddComponent calls).
//   OnLateUpdate()   every frame after animation (step 7), in creation order.
//   OnDisable()      each time it stops being enabled-and-active (SetEnabled(false), the object or
//                    an ancestor deactivated, or before OnDestroy).
//   OnDestroy()      once, at the end of the frame in which it or its object was destroyed, after
//                    OnDisable; only for components whose OnCreate ran.
//   OnTrigger*/OnCollision*   contacts, raised by the physics system after each physics step.
//   OnCameraRendered/OnCameraImage  raised by the renderer on components of a camera's object.
//   OnApplicationQuit/Pause/Focus   raised by World::SendApplication*.
//
// A component added during an update loop runs from the next frame. Destroying anything during
// any loop is safe. Per-frame hooks are skipped for disabled components, inactive objects and
// anything marked destroyed. Every hook runs behind the exception barrier.
//
// Per-frame cost: the world keeps one list per per-frame hook (fixed update, update, late update)
// of the components that are enabled, active in the hierarchy and started, and whose class has
// that hook, so a loop touches only what it calls. It learns that a class has no such hook when
// the empty one below runs (once per component): an override may call its parent class's hook,
// but never Component's own (Component::OnUpdate()), or the component leaves that loop.
//
// Created-call order: when several components become active together (one SetActive or one
// Instantiate), OnCreate runs in hierarchy order (parents before children, siblings in order,
// components in order of addition), stably re-ordered by the type's create order: declare
//   static constexpr int kCreateOrder = -100;      // in the class; lower runs earlier; default 0
// (picked up by AddComponent<T>) or override CreateOrder().
//
// The constructor of a derived class may already use gameObject() and transform().
#include <cstdint>
#include <string>

#include "platform/core/handle.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Scene;
// Defined by platform/physics.
class Collider;
struct Collision;
// Defined by platform/render.
class Camera;
class RenderTexture;

namespace detail {
struct ComponentAccess;
struct Lifecycle;
}  // namespace detail

class Component {
public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;

  // The enabled flag (default true). Changing it calls OnEnable/OnDisable when the object is
  // active in the hierarchy.
  bool enabled() const { return enabled_; }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  // Destroy() was called on it or its object (it reads as gone through handles).
  bool destroyed() const { return destroyPending_; }

  HandleId handleId() const { return handleId_; }
  // The class name (demangled), for logs.
  std::string TypeName() const;

  // Lower runs OnCreate earlier among components activated together. Default: the class's
  // kCreateOrder when declared, else 0.
  virtual int CreateOrder() const { return 0; }

  // Convenience lookups on the owning object (see GameObject).
  template <class T>
  T* GetComponent() const;

protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { hooksAbsent_ |= kHasNoUpdate; }
  virtual void OnFixedUpdate() { hooksAbsent_ |= kHasNoFixedUpdate; }
  virtual void OnLateUpdate() { hooksAbsent_ |= kHasNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

  virtual void OnCameraRendered(Camera& camera) {}
  virtual void OnCameraImage(RenderTexture* source, RenderTexture* destination) {}

  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

private:
  friend class GameObject;
  friend class World;
  friend struct detail::ComponentAccess;
  friend struct detail::Lifecycle;

  // Bits of hooksAbsent_ and listed_, by the world's per-frame list (fixed update, update, late).
  static constexpr std::uint8_t kHasNoFixedUpdate = 1, kHasNoUpdate = 2, kHasNoLateUpdate = 4;

  GameObject* gameObject_ = nullptr;
  HandleId handleId_;
  std::uint64_t sequence_ = 0;   // creation sequence in the world: the order of the per-frame lists
  int listIndex_[3] = {-1, -1, -1};  // place in each per-frame list (-1: not there, or just joining)
  std::uint8_t hooksAbsent_ = 0; // per-frame hooks the class turned out not to have
  std::uint8_t listed_ = 0;      // per-frame lists it is in or joining
  int createOrder_ = 0;
  int orderIndex_ = -1;        // position in the world's creation-order list
  bool enabled_ = true;
  bool created_ = false;       // OnCreate ran
  bool enabledActive_ = false; // OnEnable ran without a matching OnDisable
  bool started_ = false;       // OnStart ran
  bool startQueued_ = false;   // waiting in the world's start queue
  bool destroyPending_ = false;
};

// Raising contact and camera hooks on an object (for platform/physics and platform/render).
// Each calls the hook on every component of `object` that is active and enabled, behind the
// exception barrier, and tolerates components destroyed or added by the hooks themselves.
void SendTriggerEnter(GameObject& object, Collider& other);
void SendTriggerStay(GameObject& object, Collider& other);
void SendTriggerExit(GameObject& object, Collider& other);
void SendCollisionEnter(GameObject& object, const Collision& collision);
void SendCollisionStay(GameObject& object, const Collision& collision);
void SendCollisionExit(GameObject& object, const Collision& collision);
void SendCameraRendered(GameObject& object, Camera& camera);
void SendCameraImage(GameObject& object, RenderTexture* source, RenderTexture* destination);

}  // namespace engine
