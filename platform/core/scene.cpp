/*
 * Edits a scene's ordered list of root pointers and leaves the creation of objects to the world.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

GameObject* Scene::CreateObject(std::string_view name) { return world_->CreateObject(name, *this); }

void Scene::AddRoot(GameObject* object) { roots_.push_back(object); }

// An index past the end appends, so callers need not check the count.
void Scene::AddRootAt(GameObject* object, std::size_t index) {
  index = std::min(index, roots_.size());
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Scene::RemoveRoot(GameObject* object) { std::erase(roots_, object); }

}  // namespace engine
