#pragma once
// Extension points of the frame loop for the other engine areas (physics, navigation, animation,
// rendering, sequences).
//
//   class PhysicsSystem final : public engine::WorldSystem {
//     void OnFixedStep(float dt) override { dynamicsWorld->stepSimulation(dt, 0); }
//   };
//   world.AddSystem(std::make_unique<PhysicsSystem>());
//   auto* physics = world.GetSystem<PhysicsSystem>();
//
// Systems run in the order they were added, each hook behind the exception barrier. The frame:
//   1 Input hooks              5 Sequences hooks        8 OnApplyAsyncResults
//   2 OnStart of components    6 TweensAndDelays hooks  9 OnRender, EndOfFrame hooks,
//   3 fixed steps (below)      7 OnAnimate(dt), then       deferred destroys
//   4 OnUpdate of components     OnLateUpdate
// Each fixed step: OnBeforeFixedStep, components' OnFixedUpdate, OnFixedStep, OnAfterFixedStep,
// then FixedStepDone hooks. dt arguments are the fixed step (fixed hooks) or the scaled frame
// time (OnAnimate).
// Systems are destroyed after every object of the world, in reverse order of addition.
namespace engine {

class World;
class Scene;
class GameObject;
class Component;

class WorldSystem {
public:
  virtual ~WorldSystem() = default;

  World& world() const { return *world_; }

  // Called once by AddSystem.
  virtual void OnAdded() {}

  virtual void OnBeforeFixedStep(float dt) {}  // kinematic sync
  virtual void OnFixedStep(float dt) {}        // the physics step
  virtual void OnAfterFixedStep(float dt) {}   // contact callbacks
  virtual void OnAnimate(float dt) {}          // crowd update, animators
  virtual void OnApplyAsyncResults() {}        // results of worker threads
  virtual void OnRender() {}

  // The object stopped being active in the hierarchy (called for each object of a deactivated
  // subtree, after its components' OnDisable). Also called before an active object is destroyed.
  virtual void OnObjectDeactivated(GameObject& object) {}
  // During deferred destruction, after the object's components got OnDestroy, before the memory
  // is released (once per object of a destroyed tree, parents first).
  virtual void OnObjectDestroyed(GameObject& object) {}
  // A component is about to be released (alone or with its object), after its OnDestroy.
  virtual void OnComponentDestroyed(Component& component) {}
  // A scene's objects have all been destroyed and the scene is about to be released.
  virtual void OnSceneUnloaded(Scene& scene) {}

private:
  friend class World;
  World* world_ = nullptr;
};

}  // namespace engine
