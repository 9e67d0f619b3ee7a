/*
 * Ties a component to its object through a static owner pointer, which AddComponent<T> sets just
 * before the constructor runs and restores afterwards, so derived constructors can already use
 * gameObject().
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

namespace detail {
GameObject*& ConstructingOwner() {
  static GameObject* owner = nullptr;
  return owner;
}
}  // namespace detail

Component::Component() : gameObject_(detail::ConstructingOwner()) {}

// Release ignores an id that is no longer live, so a slot given up earlier is not released twice.
Component::~Component() { detail::HandleTable::Release(handleId_); }

World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy() && !destroyPending_;
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its result with malloc, so std::free has to release it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace engine
