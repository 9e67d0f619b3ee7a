#pragma once
// PhysicsSystem: the world system that runs physics inside the frame loop.
//
// Usage: nothing to do for most code; the first collider, rigid body or joint that enters a
// world adds the system (PhysicsSystem::For(world) does the same explicitly). Content sets the
// layer matrix through layerMatrix() + RefilterLayers() or Physics::IgnoreLayerCollision.
//
// Each fixed step (none at time scale 0):
//   OnBeforeFixedStep  moved transforms go to the physics world: kinematic bodies get their
//                      targets, dynamic bodies whose transform was set are teleported, colliders
//                      without a body (and child colliders of bodies) follow their objects, layer
//                      changes are picked up, joints with changed settings are rebuilt. Objects
//                      whose Transform::version() did not change are skipped.
//   OnFixedStep        Bullet steps by the fixed step; awake dynamic bodies write their pose back
//                      to their transforms, parents before children.
//   OnAfterFixedStep   trigger enter/stay/exit and collision enter/stay/exit hooks, in a stable
//                      order, skipping colliders removed by earlier hooks of the same step.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/world_system.h"
#include "platform/physics/physics_world.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;
class World;

class PhysicsSystem final : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The world's physics system, added when missing.
  static PhysicsSystem& For(World& world);

  PhysicsWorld& physicsWorld() { return world_; }
  LayerMatrix& layerMatrix() { return world_.layerMatrix(); }
  void RefilterLayers() { world_.RefilterAll(); }

  // Pushes moved transforms, layers and attachments to the physics world now.
  void SyncTransforms();

  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool GetIgnoreCollision(Collider& a, Collider& b) const;

  // Registration (called by the components).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderShapeChanged(Collider& c);
  void ColliderTriggerChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);

  void OnBeforeFixedStep(float dt) override;
  void OnFixedStep(float dt) override;
  void OnAfterFixedStep(float dt) override;

 private:
  void SyncCollider(Collider& c);
  void ResolveAttachment(Collider& c);
  void BuildJoint(Joint& j);
  void ApplyIgnores(Collider& c);
  void Dispatch(const ContactEvent& e);

  PhysicsWorld world_;
  std::vector<ComponentHandle<Collider>> colliders_;
  std::vector<ComponentHandle<Rigidbody>> bodies_;
  std::vector<ComponentHandle<Joint>> joints_;
  std::vector<std::pair<HandleId, HandleId>> ignores_;  // collider component pairs
  std::vector<ContactEvent> pending_;
};

}  // namespace engine
