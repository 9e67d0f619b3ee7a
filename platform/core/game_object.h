#pragma once
// Scene objects.
//
// A GameObject has a name, a tag, a layer (0-31), an active flag, one Transform (with the
// parent/children hierarchy) and a list of components. Objects are created through the world or
// a scene and owned by the world; destroy them with engine::Destroy.
//
//   engine::GameObject& enemy = *world.CreateObject("Enemy");
//   enemy.SetTag("Enemy");
//   auto& ai = enemy.AddComponent<EnemyAI>(speed);   // OnCreate/OnEnable run here (object active)
//   engine::Destroy(enemy);                           // gone through handles now, freed at frame end
//
// Activation: activeInHierarchy() is activeSelf() of the object and all its ancestors. Turning it
// on runs OnCreate (first time) and OnEnable of the components below in hierarchy order (see
// component.h for the create order); turning it off runs OnDisable and tells the world's systems
// (sequences stop there). Components added to an inactive object wait for its first activation.
//
// Lookups (classes or interfaces; subclasses match; components marked destroyed are skipped):
//   GetComponent<T>()                      first on this object
//   GetComponents<T>()                     all on this object
//   GetComponentInChildren<T>(inactive)    this object, then descendants depth-first in
//                                          hierarchy order; inactive objects only when asked
//   GetComponentsInChildren<T>(inactive)   all of them, same order
//   GetComponentInParent<T>(inactive)      this object, then its ancestors upward
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;
class World;

namespace detail {
// Set while a component is being constructed, so its constructor sees its object.
GameObject*& ConstructingOwner();
template <class T>
constexpr int CreateOrderOf() {
  if constexpr (requires { T::kCreateOrder; }) {
    return static_cast<int>(T::kCreateOrder);
  } else {
    return 0;
  }
}
}  // namespace detail

class GameObject {
public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Path from the scene root, e.g. "Level/Field/Finish" (for messages).
  std::string path() const;

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  int layer() const { return layer_; }
  // 0..31; other values are refused (logged) and leave the layer unchanged.
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Destroy() was called on it or an ancestor (reads as gone through handles).
  bool destroyed() const { return destroyPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;
  std::size_t childCount() const { return transform_.childCount(); }
  GameObject* GetChild(std::size_t index) const;
  int siblingIndex() const { return transform_.GetSiblingIndex(); }
  // Same as transform().SetParent(parent ? &parent->transform() : nullptr, worldPositionStays).
  bool SetParent(GameObject* parent, bool worldPositionStays = true);
  // A descendant by name path ("Body/Head"), inactive ones included.
  GameObject* FindChild(std::string_view path) const;

  Scene& scene() const { return *scene_; }
  World& world() const { return *world_; }
  HandleId handleId() const { return handleId_; }

  // --- Components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component class");
    GameObject*& owner = detail::ConstructingOwner();
    GameObject* previous = owner;
    owner = this;
    std::unique_ptr<T> made;
    try {
      made = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
      owner = previous;
      throw;
    }
    owner = previous;
    T& ref = *made;
    int order = detail::CreateOrderOf<T>();
    Attach(std::move(made), order != 0 ? order : ref.CreateOrder());
    return ref;
  }
  // Adds a component made elsewhere (e.g. by a content registry); the create order is the
  // component's CreateOrder(). Its constructor could not see its object.
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyPending_) continue;
      if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->destroyPending_) continue;
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents<T>(out);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children())
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o != nullptr; o = o->parent()) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // All components in order of addition (including ones marked destroyed).
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
  friend class World;
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend struct detail::Lifecycle;
  GameObject(World& world, Scene& scene, std::string name);
  Component& Attach(std::unique_ptr<Component> component, int createOrder);

  World* world_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool everActive_ = false;
  bool finalized_ = false;      // destroy callbacks ran; released at the end of the pass
  std::size_t ownerIndex_ = 0;  // position in the world's object list
  HandleId handleId_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
inline Transform& Component::transform() const { return gameObject_->transform(); }

// --- Handles ---
inline ObjectHandle MakeHandle(GameObject* object) {
  return object ? ObjectHandle(object, object->handleId()) : ObjectHandle();
}
inline ObjectHandle MakeHandle(GameObject& object) { return ObjectHandle(&object, object.handleId()); }
// T: a component class, or an interface implemented by a component.
template <class T>
ComponentHandle<T> MakeHandle(T* component) {
  if (component == nullptr) return {};
  const Component* base;
  if constexpr (std::is_base_of_v<Component, T>) {
    base = component;
  } else {
    base = dynamic_cast<const Component*>(component);
    if (base == nullptr) return {};
  }
  return ComponentHandle<T>(component, base->handleId());
}
template <class T>
ComponentHandle<T> MakeHandle(T& component) {
  return MakeHandle(&component);
}

// --- Destruction ---
// Marks the object (with its descendants) or the component destroyed: handles read as gone at
// once; hooks stop; at the end of the frame OnDisable then OnDestroy run (parents before
// children) and the memory is released. Calling it again, or on nullptr, does nothing.
void Destroy(GameObject* object);
void Destroy(GameObject& object);
void Destroy(Component* component);
void Destroy(Component& component);
// Destroys after `delaySeconds` of scaled time (at the end of the frame in which it expires).
void Destroy(GameObject* object, float delaySeconds);
// Runs the whole destroy now. Not for use inside the object's own hooks; prefer Destroy.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Moves a root object (or the root of the given object's tree) to the world's
// "DontDestroyOnLoad" scene, so single-mode scene loads keep it.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
