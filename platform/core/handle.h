#pragma once
// Generation-checked handles to objects and components.
//
// Objects and components are owned by the world (through their scene and object). Anything that
// must survive their destruction holds a handle instead of a pointer. A handle reads as gone
// (get() == nullptr, operator bool false) from the moment Destroy() is called, even though the
// memory is only released at the end of the frame.
//
//   engine::ComponentHandle<Enemy> target = engine::MakeHandle(enemy);
//   ...
//   if (Enemy* e = target.get()) e->TakeDamage(1);   // safe after the enemy was destroyed
//
// Handles are plain values (copyable, comparable, 16 bytes); checking one is an array lookup.
// Main thread only.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;

// Identity of a live object or component: a slot in the handle table plus its generation.
struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const HandleId&, const HandleId&) = default;
};

namespace detail {
// The process-wide slot table. Slot 0 is never used, so a default HandleId is never live.
class HandleTable {
public:
  static HandleId Allocate();
  // Marks the slot dead (its generation moves on) and makes it reusable.
  static void Release(HandleId id);
  static bool IsLive(HandleId id) {
    const auto& gens = Generations();
    return id.index != 0 && id.index < gens.size() && gens[id.index] == id.generation;
  }

private:
  static std::vector<std::uint32_t>& Generations();
};
}  // namespace detail

class ObjectHandle {
public:
  ObjectHandle() = default;
  ObjectHandle(std::nullptr_t) {}
  ObjectHandle(GameObject* object, HandleId id) : ptr_(object), id_(id) {}

  GameObject* get() const { return detail::HandleTable::IsLive(id_) ? ptr_ : nullptr; }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  HandleId id() const { return id_; }
  void Reset() { *this = ObjectHandle(); }

  friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) { return a.id_ == b.id_; }

private:
  GameObject* ptr_ = nullptr;
  HandleId id_;
};

// A handle to a component seen as T (a component class or an interface a component implements).
template <class T>
class ComponentHandle {
public:
  ComponentHandle() = default;
  ComponentHandle(std::nullptr_t) {}
  ComponentHandle(T* component, HandleId id) : ptr_(component), id_(id) {}
  // Up-casts (Derived -> Base) convert implicitly.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  ComponentHandle(const ComponentHandle<U>& other) : ptr_(other.unsafePointer()), id_(other.id()) {}

  T* get() const { return detail::HandleTable::IsLive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  HandleId id() const { return id_; }
  void Reset() { *this = ComponentHandle(); }
  // The pointer without the liveness check (for conversions; do not dereference).
  T* unsafePointer() const { return ptr_; }

  template <class U>
  friend bool operator==(const ComponentHandle& a, const ComponentHandle<U>& b) {
    return a.id_ == b.id();
  }

private:
  T* ptr_ = nullptr;
  HandleId id_;
};

// MakeHandle(GameObject*) / MakeHandle(T* component) are declared in game_object.h.

}  // namespace engine

template <>
struct std::hash<engine::HandleId> {
  std::size_t operator()(const engine::HandleId& id) const noexcept {
    return std::hash<std::uint64_t>()((std::uint64_t(id.generation) << 32) | id.index);
  }
};
