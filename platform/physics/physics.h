#pragma once
// Physics queries and settings of the current world (World::Current()).
//
// Usage:
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(eye, dir, 15.0f, &hit, 1u << 30)) { hit.collider->... }
//   std::array<engine::Collider*, 10> buf;
//   int n = engine::Physics::OverlapSphereNonAlloc(center, 1.0f, buf, doorLayers);
//   engine::Physics::IgnoreLayerCollision(10, 13);      // Baby vs Enemy never collide
//
// Layer masks select the other collider's layer (bit N = layer N); the default mask of the
// casts leaves out layer 2 (kIgnoreRaycastLayer). QueryTriggers says whether trigger colliders are hit.
// A ray that starts inside a box, sphere or capsule collider does not hit it.
// Queries see colliders as of the last physics step, plus colliders enabled since; call
// SyncTransforms() to push moved transforms to the physics world at once.
// With no current world every query reports nothing and logs an error.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

class GameObject;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  GameObject* gameObject() const;  // the collider's object
  Transform* transform() const;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Physics {
 public:
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                      RaycastHit* outHit = nullptr, uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider on the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  static int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, std::span<RaycastHit> outHits,
                             float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                             QueryTriggers triggers = QueryTriggers::Collide);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  // Writes at most outColliders.size() colliders; returns the count written.
  static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> outColliders,
                                   uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* outHit,
                         float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Collide);

  // Contacts between the two colliders are skipped (kept while both live, also across
  // disable/enable).
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(Collider& a, Collider& b);
  // The layer collision matrix.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);
  static void SyncTransforms();
};

}  // namespace engine
