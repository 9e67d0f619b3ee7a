#pragma once
// PhysicsWorld: the Bullet adapter. Knows nothing of scene objects; the component layer
// (collider.h, rigidbody.h, physics_system.h) drives it. Everything is identified by small
// generation-checked handles that read as gone after a destroy.
//
// Usage:
//   engine::PhysicsWorld world;
//   engine::ColliderDesc ground; ground.shape.type = engine::ShapeType::Box;
//   ground.shape.size = {20, 1, 20}; ground.pose.position = {0, -0.5f, 0};
//   engine::ColliderId g = world.CreateCollider(ground);          // static collider
//   engine::BodyId b = world.CreateBody(engine::BodyDesc{});      // dynamic, mass 1
//   engine::ColliderId s = world.CreateCollider(sphereDesc);
//   world.AttachCollider(s, b);                                   // s now moves with b
//   world.Step(1.0f / 50.0f);                                     // then read world.Events()
//   engine::PhysicsHit hit;
//   if (world.Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit)) { ... }
//
// Model
// - A collider is a shape on an owner pose (position, rotation, lossy scale of its object).
//   Scale is baked into the shape; changing it rebuilds the shape.
// - A collider with no body is static (it still follows SetColliderPose: "transform-driven").
// - Solid colliders attached to a body are the children of the body's compound shape. Trigger
//   colliders are never part of a compound: they ride along with their body and take no part
//   in the solver.
// - Layers: each collider has a layer 0..31. Solid pairs and trigger pairs are considered only
//   when the layer matrix lets the two layers collide and the pair is not ignored. Solid pairs
//   also need at least one dynamic body. Bullet solves a body as one compound, so two bodies
//   (or a body and a static collider) touch physically when ANY pair of their solid colliders
//   may collide; contact events are still reported per allowed collider pair only.
// - Contacts (computed by Step, read through Events()):
//     trigger pairs are found by overlap of a trigger with any other collider (trigger or solid,
//     with or without bodies, static ones included); Enter when a pair starts, Stay every step
//     while it lasts, Exit when it ends. Collision pairs come from the solver's contact manifolds
//     (Enter / Stay / Exit). Destroying a collider drops its pairs WITHOUT Exit events, so a
//     collider created again over the same spot raises Enter again.
// - Queries take a layer mask ("the other collider's layer is in the mask") and whether trigger
//   colliders are hit. A ray that starts inside a box, sphere or capsule does not hit it; mesh
//   colliders are hit on their front faces only.
//
// Threading: main thread only. Costs: Step is Bullet's step plus one broadphase query and one
// narrowphase test per trigger and candidate; a raycast is one broadphase ray walk.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/bounds.h"

#include "platform/physics/layers.h"

namespace engine {

template <class Tag>
struct PhysicsHandle {
  uint32_t index = std::numeric_limits<uint32_t>::max();
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const PhysicsHandle&, const PhysicsHandle&) = default;
  friend auto operator<=>(const PhysicsHandle&, const PhysicsHandle&) = default;
};
struct ColliderTag {};
struct BodyTag {};
struct JointTag {};
using ColliderId = PhysicsHandle<ColliderTag>;
using BodyId = PhysicsHandle<BodyTag>;
using JointId = PhysicsHandle<JointTag>;

// World placement of an object: position, rotation and lossy scale.
struct PhysicsPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};


enum class ShapeType { Box, Sphere, Capsule, Mesh };

// A runtime mesh for mesh colliders: positions and 32-bit triangle indices (3 per triangle).
struct CollisionMesh {
  std::vector<glm::vec3> positions;
  std::vector<uint32_t> indices;
};

// Shape in the owner's local space (before scale). Box: `size` is the full size. Sphere:
// `radius`. Capsule: `radius`, total `height` (caps included) along `direction` (0 x, 1 y,
// 2 z). Mesh: `mesh`; `convex` builds its convex hull (required on dynamic bodies: a concave
// mesh on a dynamic body is turned into its hull with a warning).
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  std::shared_ptr<const CollisionMesh> mesh;
  bool convex = false;
};

struct ColliderDesc {
  ShapeDesc shape;
  bool isTrigger = false;
  int layer = 0;
  PhysicsPose pose;
  void* userData = nullptr;
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Freeze flags (world axes), combinable.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct BodyDesc {
  PhysicsPose pose;
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;          // linear: velocity falls by about e^(-drag) per second
  float angularDrag = 0.05f;
  uint32_t constraints = kFreezeNone;
  void* userData = nullptr;
};

enum class JointType { Character, Hinge, Fixed };

// A joint between `body` and `connectedBody` (null: the world). Anchor and axes are in
// `body`'s local space; the connected side's frame is taken from the bodies' poses when the
// joint is created or its description is set again (SetJointDesc re-reads the frames).
// Character joint: twist about `axis`, swing limits about `swingAxis` (swing1) and the axis
// perpendicular to both (swing2); Bullet's twist span is symmetric, so the larger magnitude
// of the low/high twist limits is used. Hinge: rotation about `axis`, limited to
// [minLimit, maxLimit] when `useLimits`. Angles in degrees.
struct JointDesc {
  JointType type = JointType::Character;
  BodyId body;
  BodyId connectedBody;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
  bool useLimits = false;
  float minLimit = 0.0f;
  float maxLimit = 0.0f;
  bool enableCollision = false;
};

enum class QueryTriggers { Ignore, Collide };

struct PhysicsHit {
  ColliderId collider;
  BodyId body;  // null for a static collider
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

enum class ContactEventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

// One contact point of a collision pair: `normal` points from `b` toward `a`.
struct ContactPointData {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float separation = 0.0f;
};

// A contact event between colliders `a` and `b` (a < b for collisions; for trigger events
// `a` is a trigger). `relativeVelocity` is a's body velocity minus b's, taken before the step.
struct ContactEvent {
  ContactEventType type = ContactEventType::TriggerEnter;
  ColliderId a;
  ColliderId b;
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPointData> points;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Simulation ------------------------------------------------------------------------
  // Steps Bullet by exactly `dt` seconds (dt <= 0 or not finite: nothing), updates riders,
  // then computes this step's contact events.
  void Step(float dt);
  const std::vector<ContactEvent>& Events() const { return events_; }
  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);
  LayerMatrix& layerMatrix() { return matrix_; }
  const LayerMatrix& layerMatrix() const { return matrix_; }
  // Call after changing layerMatrix(): existing pairs are filtered again.
  void RefilterAll();

  // --- Colliders -------------------------------------------------------------------------
  // Returns a null id and fills `outError` for a broken shape (mesh indices out of range,
  // non-finite values, no triangles).
  ColliderId CreateCollider(const ColliderDesc& desc, std::string* outError = nullptr);
  void DestroyCollider(ColliderId id);
  bool IsAlive(ColliderId id) const;
  // The owner's world pose. For a collider on a body this also moves it relative to the body.
  void SetColliderPose(ColliderId id, const PhysicsPose& pose);
  bool SetColliderShape(ColliderId id, const ShapeDesc& shape, std::string* outError = nullptr);
  void SetColliderLayer(ColliderId id, int layer);
  void SetColliderTrigger(ColliderId id, bool isTrigger);
  // Attaches to a body (the collider's current owner pose is kept as its place on the body).
  bool AttachCollider(ColliderId id, BodyId body);
  void DetachCollider(ColliderId id);  // becomes static at its pose
  BodyId ColliderBody(ColliderId id) const;
  int ColliderLayer(ColliderId id) const;
  bool ColliderIsTrigger(ColliderId id) const;
  void* ColliderUserData(ColliderId id) const;
  Bounds ColliderBounds(ColliderId id) const;  // world AABB (zero bounds when gone)
  void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool GetIgnoreCollision(ColliderId a, ColliderId b) const;

  // --- Bodies ----------------------------------------------------------------------------
  BodyId CreateBody(const BodyDesc& desc);
  void DestroyBody(BodyId id);  // its colliders become static at their poses
  bool IsAlive(BodyId id) const;
  void* BodyUserData(BodyId id) const;
  PhysicsPose BodyPose(BodyId id) const;
  // Kinematic: the target for the next step (velocity follows from the move). Dynamic: a
  // teleport (velocities are kept).
  void SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
  void SetKinematic(BodyId id, bool kinematic);
  bool IsKinematic(BodyId id) const;
  void SetUseGravity(BodyId id, bool use);
  bool UseGravity(BodyId id) const;
  void SetMass(BodyId id, float mass);
  float Mass(BodyId id) const;
  void SetDrag(BodyId id, float drag, float angularDrag);
  void SetConstraints(BodyId id, uint32_t constraints);
  uint32_t Constraints(BodyId id) const;
  glm::vec3 Velocity(BodyId id) const;
  void SetVelocity(BodyId id, const glm::vec3& v);
  glm::vec3 AngularVelocity(BodyId id) const;  // radians per second
  void SetAngularVelocity(BodyId id, const glm::vec3& w);
  void AddForce(BodyId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& position,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`: magnitude falls linearly from `force` at the centre to 0 at
  // `radius` (radius <= 0: no falloff); the direction is taken from a point `upwardsModifier`
  // below the centre, which lifts the push. Bodies beyond the radius get nothing.
  void AddExplosionForce(BodyId id, float force, const glm::vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  void Sleep(BodyId id);
  bool IsSleeping(BodyId id) const;
  void WakeUp(BodyId id);
  int ColliderCount(BodyId id) const;

  // --- Joints ----------------------------------------------------------------------------
  JointId CreateJoint(const JointDesc& desc);
  void DestroyJoint(JointId id);
  bool IsAlive(JointId id) const;
  // Replaces the description and re-reads both frames from the bodies' current poses.
  bool SetJointDesc(JointId id, const JointDesc& desc);

  // --- Queries ---------------------------------------------------------------------------
  // Colliders whose user data fails the filter are invisible to queries (the component layer
  // hides colliders already marked for destruction). nullptr: no filter.
  using QueryFilter = bool (*)(void* userData);
  void SetQueryFilter(QueryFilter filter);
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               PhysicsHit* outHit, uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Collide) const;
  // Every collider hit (one entry per collider, nearest point), sorted by distance.
  int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::vector<PhysicsHit>& outHits, uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide) const;
  // Colliders touching or inside the sphere, written into `outColliders` (at most its size);
  // returns the count written. Order: by collider id.
  int OverlapSphere(const glm::vec3& center, float radius, std::span<ColliderId> outColliders,
                    uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide) const;
  // Sweeps a sphere; colliders the sphere overlaps at its start are not hit.
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                  float maxDistance, PhysicsHit* outHit, uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::Collide) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  LayerMatrix matrix_;
  std::vector<ContactEvent> events_;
};

}  // namespace engine
