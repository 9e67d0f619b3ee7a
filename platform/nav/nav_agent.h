#pragma once
// NavAgent: a component that walks its object over a navigation surface (DetourCrowd).
//
// Usage
//   auto& agent = unit.AddComponent<engine::NavAgent>();
//   agent.speed = 3.5f; agent.stoppingDistance = 0;
//   agent.SetDestination(target);             // the transform follows from the next frame on
//   agent.SetVelocity(dir * agent.speed);     // this frame only, path kept
//   agent.Warp(p);                            // jump (also while disabled: placed there on enable)
//
// Semantics
//   - Enabling joins the crowd of a surface of the agent's type at the transform's position,
//     snapped to the mesh; disabling leaves it. No mesh within reach: the agent is off the mesh
//     (isOnNavMesh false) and path operations do nothing, with one warning per agent until it is
//     placed. It is placed by Warp, by a direct transform write, or when tiles appear under it.
//   - Each frame (the crowd update, frame step 7) the agent moves the transform when
//     updatePosition is set and turns it toward its horizontal velocity at angularSpeed degrees
//     per second when updateRotation is set (angularSpeed 0 never turns).
//   - Writing the transform's position directly moves the agent there at the next update.
//   - The fields (speed, acceleration, radius, ...) may be changed at any time; the crowd sees
//     the change at the next update.
//   - With stoppingDistance 0 the agent arrives within 0.01 of a reachable destination.
//   - avoidancePriority: lower is more important (see nav_crowd.h).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_crowd.h"

namespace engine {

class NavMeshSurface;
class NavSystem;

class NavAgent : public Component {
 public:
  int agentTypeID = 0;
  float speed = 3.5f;
  float angularSpeed = 120.0f;
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  bool autoBraking = true;
  bool updatePosition = true;
  bool updateRotation = true;
  bool obstacleAvoidance = true;
  int avoidancePriority = 50;
  uint32_t areaMask = kNavAllAreas;
  bool keepPace = false;  // see NavAgentParams::keepPace

  template <class V>
  void Describe(V& v) {
    v("agentTypeID", agentTypeID);
    v("speed", speed);
    v("angularSpeed", angularSpeed);
    v("acceleration", acceleration);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
    v("height", height);
    v("autoBraking", autoBraking);
    v("updatePosition", updatePosition);
    v("updateRotation", updateRotation);
    v("obstacleAvoidance", obstacleAvoidance);
    v("avoidancePriority", avoidancePriority);
    v("areaMask", areaMask);
    v("keepPace", keepPace);
  }

  ~NavAgent() override;

  // False (with a warning once) when disabled or off the mesh, or when the point is off the mesh.
  bool SetDestination(const glm::vec3& destination);
  glm::vec3 destination() const;
  void ResetPath();
  // Moves the agent (and the transform) to the nearest mesh point. While disabled it only moves
  // the transform; the agent joins there when enabled. False when no mesh is near.
  bool Warp(const glm::vec3& position);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);  // overrides the steering for the next update
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);

  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  bool pathPartial() const;
  bool isOnNavMesh() const;
  // The simulated position (equals the transform's when updatePosition is set).
  glm::vec3 nextPosition() const;
  NavAgentParams CurrentParams() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavSystem;
  NavCrowd* crowd() const;
  bool Join();
  void Leave();
  void WarnOffMesh(const char* operation) const;

  NavSystem* system_ = nullptr;
  NavMeshSurface* surface_ = nullptr;  // valid while joined (the system clears it)
  uint64_t surfaceSerial_ = 0;
  NavAgentId id_ = kNavNoAgent;
  NavAgentParams applied_;
  uint64_t writtenVersion_ = 0;
  glm::vec3 writtenPosition_{0.0f};
  bool stopped_ = false;
  mutable bool warned_ = false;
};

}  // namespace engine
