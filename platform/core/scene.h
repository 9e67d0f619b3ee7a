#pragma once
// Scenes: named lists of root objects.
//
// The world keeps the loaded scenes in load order, an active scene (where objects created with
// no parent and no scene go) and the "DontDestroyOnLoad" scene, which is never unloaded.
// Loading a scene by name goes through the loader hook that platform/data installs
// (World::SetSceneLoader); the loader fills the fresh Scene it is given.
//
//   engine::Scene* s = world.LoadSceneAdditive("Gameplay");   // nullptr (and logged) on failure
//   world.UnloadScene("Gameplay");                            // destroys its objects
//   world.MoveObjectToScene(obj, world.activeScene());        // roots only
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;
namespace detail {
struct Lifecycle;
}

class Scene {
public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  // Root objects in order (including ones marked destroyed until the frame ends).
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t rootCount() const { return roots_.size(); }
  // False once UnloadScene was called for it.
  bool isLoaded() const { return loaded_; }
  bool isDontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  // Creates an active root object in this scene (OnCreate calls run when components are added).
  GameObject* CreateObject(std::string_view name);

private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  friend struct detail::Lifecycle;
  Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  void AddRoot(GameObject* object);
  void AddRootAt(GameObject* object, std::size_t index);
  void RemoveRoot(GameObject* object);

  World* world_;
  std::string name_;
  std::vector<GameObject*> roots_;
  bool loaded_ = true;
  bool dontDestroyOnLoad_ = false;
};

}  // namespace engine
