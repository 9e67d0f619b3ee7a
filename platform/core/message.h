#pragma once
// Calling component methods by name: message dispatch and data-bound action lists.
//
// A component type declares the methods that may be called by name once, at start-up (from the
// area's registration function; not from static initialisers, which a static library may drop):
//
//   engine::Methods::For<Door>("Door")
//       .Add("Open", &Door::Open)                 // void Open()
//       .Add("SetSpeed", &Door::SetSpeed);        // void SetSpeed(float)
//
// Registered methods apply to subclasses too (a method registered for the base class is found on
// a derived component; a registration for the derived class itself wins).
//
//   engine::SendMessage(obj, "Open");              // every component of obj with a method "Open"
//   engine::SendMessage(obj, "SetSpeed", 2.5f);    // with one argument
//   engine::BroadcastMessage(obj, "Open");         // obj and all its descendants
//
// Dispatch goes to every component (enabled or not) of an object active in the hierarchy, in
// component order, each call behind the exception barrier. A missing receiver is not an error:
// the call returns false (RequireReceiver logs an error as well). A method without a parameter
// accepts any argument (ignored); a method with one needs an argument convertible to its type
// (int <-> float <-> bool, string, object, component); a mismatch is logged and skipped.
//
// Action lists (buttons, animation events, callbacks bound in content) store target object +
// component type name + method name + optional argument, and invoke them in order:
//   engine::ActionList onClick;
//   onClick.Add({engine::MakeHandle(door), "Door", "Open"});
//   onClick.Invoke();
// A binding whose object is gone, whose component is missing or whose method is not registered
// logs a warning and the others still run. An empty component type name means "any component of
// the object that has the method".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class GameObject;
class Component;

// The optional argument of a by-name call.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, GameObject*, Component*>;

enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

namespace detail {
// Converts a message argument to a parameter type; false when not convertible.
template <class A>
bool ConvertArg(const MessageArg& arg, A& out) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                std::is_same_v<D, double>) {
    if (auto* b = std::get_if<bool>(&arg)) { out = static_cast<D>(*b); return true; }
    if (auto* i = std::get_if<int>(&arg)) { out = static_cast<D>(*i); return true; }
    if (auto* f = std::get_if<float>(&arg)) { out = static_cast<D>(*f); return true; }
    return false;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
    return false;
  } else if constexpr (std::is_same_v<D, GameObject*>) {
    if (auto* o = std::get_if<GameObject*>(&arg)) { out = *o; return true; }
    return false;
  } else if constexpr (std::is_pointer_v<D>) {
    if (auto* c = std::get_if<Component*>(&arg)) {
      out = dynamic_cast<D>(*c);
      return out != nullptr || *c == nullptr;
    }
    return false;
  } else {
    static_assert(sizeof(D) == 0, "unsupported by-name method parameter type");
  }
}
}  // namespace detail

class Methods {
public:
  // Invokes a registered method on a component known to be of the registered type. Returns
  // false (after logging) when the argument does not fit.
  using Invoker = std::function<bool(Component&, const MessageArg&)>;
  // True when the component is of the registered type.
  using Caster = bool (*)(Component&);

  template <class T>
  class Builder {
  public:
    template <class R, class C, class... P>
    Builder& Add(std::string_view method, R (C::*fn)(P...)) {
      static_assert(std::is_base_of_v<C, T>, "method of another class");
      static_assert(sizeof...(P) <= 1, "by-name methods take at most one parameter");
      Methods::AddMethod(typeid(T), method, [fn](Component& c, const MessageArg& arg) -> bool {
        T& self = dynamic_cast<T&>(c);
        if constexpr (sizeof...(P) == 0) {
          (void)arg;
          (self.*fn)();
          return true;
        } else {
          return CallWithOne<P...>(self, fn, arg);
        }
      });
      return *this;
    }

  private:
    template <class P, class R, class C>
    static bool CallWithOne(T& self, R (C::*fn)(P), const MessageArg& arg) {
      std::remove_cvref_t<P> value{};
      if (!detail::ConvertArg(arg, value)) return false;
      (self.*fn)(value);
      return true;
    }
  };

  // Registers T under a type name (used by action lists) and returns a builder for its methods.
  template <class T>
  static Builder<T> For(std::string_view typeName) {
    AddType(typeid(T), typeName, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
    return Builder<T>();
  }

  // The invoker for `method` on this component (most specific registration), or nullptr.
  static const Invoker* Find(Component& component, std::string_view method);
  // True when the component is of the type registered under typeName (subclasses included).
  static bool IsOfType(Component& component, std::string_view typeName);
  static bool HasType(std::string_view typeName);

  // Drops every registration (tests).
  static void ClearForTests();

private:
  static void AddType(std::type_index type, std::string_view typeName, Caster caster);
  static void AddMethod(std::type_index type, std::string_view method, Invoker invoker);
};

// Calls `method` on every component of the object. Returns true when at least one component had
// it. Inactive or destroyed objects receive nothing.
bool SendMessage(GameObject& object, std::string_view method, const MessageArg& arg = {},
                 SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
bool SendMessage(GameObject* object, std::string_view method, const MessageArg& arg = {},
                 SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
// The object and all its active descendants, depth-first.
bool BroadcastMessage(GameObject& object, std::string_view method, const MessageArg& arg = {},
                      SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
// The object and its ancestors.
bool SendMessageUpwards(GameObject& object, std::string_view method, const MessageArg& arg = {},
                        SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

struct ActionBinding {
  ObjectHandle target;
  std::string componentType;  // registered type name; empty: any component with the method
  std::string method;
  MessageArg argument;
};

class ActionList {
public:
  void Add(ActionBinding binding) { bindings_.push_back(std::move(binding)); }
  void Clear() { bindings_.clear(); }
  const std::vector<ActionBinding>& bindings() const { return bindings_; }
  std::vector<ActionBinding>& bindings() { return bindings_; }
  bool empty() const { return bindings_.empty(); }
  // Invokes every binding in order. Returns the number of calls made.
  int Invoke() const;

private:
  std::vector<ActionBinding> bindings_;
};

}  // namespace engine
