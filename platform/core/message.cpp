/*
 * Keeps one process-wide registry of component types and their by-name methods, and runs those
 * methods on game objects. Registration fills the registry and empties its lookup cache; a
 * delivery asks Methods::Find for an invoker and runs it inside Guarded. The send functions and
 * ActionList::Invoke differ in which objects and components they walk, but they all end in
 * Deliver. A called method may destroy objects or change component lists, so the walks hold
 * handles and count with indices instead of keeping iterators.
 */
#include "platform/core/message.h"

#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// What is known about one type. The name stays empty and the caster null if methods were added
// without a call to AddType.
struct TypeEntry {
  std::type_index type;
  std::string name;
  Methods::Caster caster = nullptr;
  std::unordered_map<std::string, Methods::Invoker> methods;
};

struct Registry {
  std::deque<TypeEntry> types;  // registration order; references stay valid
  // Remembers the result per dynamic type and method name, with null for a method that was looked
  // up and not found. The pointers aim into the method maps of the entries above, so the two
  // containers must be cleared together.
  std::map<std::pair<std::type_index, std::string>, const Methods::Invoker*, std::less<>> cache;

  TypeEntry* FindType(std::type_index t) {
    for (auto& e : types)
      if (e.type == t) return &e;
    return nullptr;
  }
  TypeEntry& Ensure(std::type_index t) {
    if (TypeEntry* e = FindType(t)) return *e;
    types.push_back(TypeEntry{t, std::string(), nullptr, {}});
    return types.back();
  }
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

}  // namespace

// Registering a type again updates its entry in place: its methods and its position in the search
// order stay, and an empty name keeps the earlier one.
void Methods::AddType(std::type_index type, std::string_view typeName, Caster caster) {
  Registry& r = Reg();
  TypeEntry& e = r.Ensure(type);
  if (!typeName.empty()) e.name = std::string(typeName);
  e.caster = caster;
  // The new type may be a base of classes already looked up, so cached results, misses included,
  // may no longer hold.
  r.cache.clear();
}

void Methods::AddMethod(std::type_index type, std::string_view method, Invoker invoker) {
  Registry& r = Reg();
  TypeEntry& e = r.Ensure(type);
  e.methods[std::string(method)] = std::move(invoker);
  r.cache.clear();
}

// The returned pointer aims into the registry and lasts until ClearForTests. If only a base class
// registered "Open", a derived component finds nothing under its own type and gets the base's
// invoker from the scan, whose casters test the inheritance.
const Methods::Invoker* Methods::Find(Component& component, std::string_view method) {
  Registry& r = Reg();
  const std::type_index dynamicType(typeid(component));
  auto key = std::make_pair(dynamicType, std::string(method));
  if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;
  const Invoker* found = nullptr;
  // The registration for the exact class wins, then the first registered base class.
  if (TypeEntry* exact = r.FindType(dynamicType)) {
    if (auto m = exact->methods.find(key.second); m != exact->methods.end()) found = &m->second;
  }
  if (found == nullptr) {
    for (auto& e : r.types) {
      if (e.caster == nullptr || !e.caster(component)) continue;
      if (auto m = e.methods.find(key.second); m != e.methods.end()) {
        found = &m->second;
        break;
      }
    }
  }
  r.cache.emplace(std::move(key), found);
  return found;
}

bool Methods::IsOfType(Component& component, std::string_view typeName) {
  for (auto& e : Reg().types)
    if (e.name == typeName && e.caster != nullptr && e.caster(component)) return true;
  return false;
}

bool Methods::HasType(std::string_view typeName) {
  for (auto& e : Reg().types)
    if (e.name == typeName) return true;
  return false;
}

void Methods::ClearForTests() {
  Registry& r = Reg();
  r.cache.clear();
  r.types.clear();
}

namespace {

// Calls the method on one component; true when the component had it.
bool Deliver(Component& c, std::string_view method, const MessageArg& arg) {
  const Methods::Invoker* invoker = Methods::Find(c, method);
  if (invoker == nullptr) return false;
  std::string where = "message '";
  where += method;
  where += "' to ";
  where += c.TypeName();
  Guarded(where, [&] {
    if (!(*invoker)(c, arg)) {
      Log::Error("Message '" + std::string(method) + "' to " + c.TypeName() + " on '" + c.gameObject().path() +
                 "': the argument does not fit the method's parameter");
    }
  });
  // True means the method was found, not that it ran to the end: a misfit argument or an exception
  // still counts as received.
  return true;
}

bool SendOne(GameObject& object, std::string_view method, const MessageArg& arg) {
  if (object.destroyed() || !object.activeInHierarchy()) return false;
  const ObjectHandle h = MakeHandle(object);
  bool any = false;
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    // The previous call may have destroyed the object, so the handle is tested before the object
    // is touched again.
    if (!h) break;
    Component& c = *object.components()[i];
    if (c.destroyed()) continue;
    // Deliver stands on the left of the || so that it runs even after an earlier component has
    // received the message.
    any = Deliver(c, method, arg) || any;
  }
  return any;
}

bool Report(bool any, GameObject& object, std::string_view method, SendMessageOptions options) {
  if (!any && options == SendMessageOptions::RequireReceiver) {
    Log::Error("Message '" + std::string(method) + "' has no receiver on '" + object.path() + "'");
  }
  return any;
}

void Broadcast(GameObject& object, std::string_view method, const MessageArg& arg, bool& any) {
  // Returning here cuts off the whole branch: nothing below an inactive object is visited.
  if (object.destroyed() || !object.activeInHierarchy()) return;
  const ObjectHandle h = MakeHandle(object);
  any = SendOne(object, method, arg) || any;
  for (std::size_t i = 0; h && i < object.childCount(); ++i) Broadcast(*object.GetChild(i), method, arg, any);
}

}  // namespace

bool SendMessage(GameObject& object, std::string_view method, const MessageArg& arg, SendMessageOptions options) {
  return Report(SendOne(object, method, arg), object, method, options);
}

bool SendMessage(GameObject* object, std::string_view method, const MessageArg& arg, SendMessageOptions options) {
  if (object == nullptr) {
    if (options == SendMessageOptions::RequireReceiver)
      Log::Error("Message '" + std::string(method) + "' sent to no object");
    return false;
  }
  return SendMessage(*object, method, arg, options);
}

bool BroadcastMessage(GameObject& object, std::string_view method, const MessageArg& arg, SendMessageOptions options) {
  bool any = false;
  Broadcast(object, method, arg, any);
  return Report(any, object, method, options);
}

bool SendMessageUpwards(GameObject& object, std::string_view method, const MessageArg& arg,
                        SendMessageOptions options) {
  bool any = false;
  // The ancestors are collected before the first call, so a method that reparents or destroys an
  // object cannot change the route; handles let the loop pass over those that are gone.
  std::vector<ObjectHandle> chain;
  for (GameObject* o = &object; o; o = o->parent()) chain.push_back(MakeHandle(o));
  for (const ObjectHandle& h : chain)
    if (GameObject* o = h.get()) any = SendOne(*o, method, arg) || any;
  return Report(any, object, method, options);
}

// Unlike SendOne, this does not ask whether the target is active in the hierarchy, so bindings to
// inactive objects run too.
int ActionList::Invoke() const {
  int calls = 0;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const ActionBinding b = bindings_[i];  // a call may edit the list
    GameObject* object = b.target.get();
    if (object == nullptr) {
      Log::Warning("Action '" + b.method + "': its target object is gone");
      continue;
    }
    bool done = false;
    const ObjectHandle h = b.target;
    // Stops at the first matching component that has the method. With two such components on the
    // target, one binding makes one call and adds 1 to the result.
    for (std::size_t k = 0; !done && h && k < object->components().size(); ++k) {
      Component& c = *object->components()[k];
      if (c.destroyed()) continue;
      if (!b.componentType.empty() && !Methods::IsOfType(c, b.componentType)) continue;
      if (Deliver(c, b.method, b.argument)) {
        done = true;
        ++calls;
      }
    }
    if (!done) {
      Log::Warning("Action '" + b.method + "': no " + (b.componentType.empty() ? std::string("component") : b.componentType) +
                   " with that method on '" + (h ? object->path() : std::string("?")) + "'");
    }
  }
  return calls;
}

}  // namespace engine
