#pragma once
// NavCrowd: the agents of one navigation surface, moved together by DetourCrowd.
//
// Usage
//   NavCrowd& crowd = surface.crowd();
//   NavAgentId id = crowd.AddAgent(position, params);   // kNavNoAgent when off the mesh
//   crowd.SetDestination(id, goal);
//   each frame: crowd.Update(dt); read crowd.Position(id) / crowd.Velocity(id)
//
// Semantics
//   - Arrival: with stoppingDistance 0 an agent ends within 0.01 of a reachable destination:
//     once it is inside its slow-down circle the crowd's braking is replaced by a direct
//     approach at full speed along the mesh surface. With stoppingDistance > 0 it brakes and
//     holds once the remaining distance is within it (and walks again if pushed further away).
//   - SetVelocity overrides the agent's velocity for the next Update only; the path is kept.
//   - Stopped agents keep their path and brake; resuming continues the path.
//   - keepPace (NavAgentParams): short-sighted avoidance, no separation; see the field.
//   - avoidancePriority: lower is more important. An agent whose neighbours all have a higher
//     number steers straight on (the others steer around it). With obstacle avoidance off an
//     agent neither steers around nor is pushed by others.
//   - Tile swaps: after tiles change, agents whose polygon went away are placed again on the
//     nearest polygon and paths through changed tiles are planned again (OnTilesChanged).
//   Main thread only. Ids are generation-checked: a removed agent's id stays invalid.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/nav_types.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavSurface;

using NavAgentId = uint32_t;
constexpr NavAgentId kNavNoAgent = 0;

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  bool obstacleAvoidance = true;
  int avoidancePriority = 50;
  uint32_t areaMask = kNavAllAreas;
  // Walking in a group that opens its own way (a squad mowing into standing grass): avoidance
  // looks 1 s ahead instead of 2.5 s, so the edge of the ground just ahead is no wall to brake
  // for, and no separation force holds the agent back from the ones it follows (avoidance and
  // the crowd's overlap push still keep the agents apart).
  bool keepPace = false;
};

class NavCrowd {
 public:
  static constexpr int kMaxAgents = 256;

  explicit NavCrowd(NavSurface& surface);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent on the nearest mesh point within its reach; kNavNoAgent when there is none
  // (or the crowd is full).
  NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params);
  void RemoveAgent(NavAgentId id);
  bool Valid(NavAgentId id) const;
  // The agent stands on a mesh polygon (false after its ground went away, until tiles return).
  bool OnMesh(NavAgentId id) const;
  int AgentCount() const;

  // Moves the agent at once to the mesh point nearest `position`, keeping its destination.
  // False (agent unchanged) when no mesh is within reach.
  bool Warp(NavAgentId id, const glm::vec3& position);
  // False when the destination is not near the mesh (the agent then keeps its old path).
  bool SetDestination(NavAgentId id, const glm::vec3& destination);
  void ResetPath(NavAgentId id);
  void SetVelocity(NavAgentId id, const glm::vec3& velocity);  // for the next Update
  void SetStopped(NavAgentId id, bool stopped);
  void SetParams(NavAgentId id, const NavAgentParams& params);

  const NavAgentParams* Params(NavAgentId id) const;
  glm::vec3 Position(NavAgentId id) const;
  glm::vec3 Velocity(NavAgentId id) const;
  glm::vec3 Destination(NavAgentId id) const;
  bool HasPath(NavAgentId id) const;
  bool PathPending(NavAgentId id) const;
  bool PathPartial(NavAgentId id) const;
  bool IsStopped(NavAgentId id) const;
  // Distance along the known corners to the destination; 0 without a path.
  float RemainingDistance(NavAgentId id) const;

  // One crowd step (frame step 7). Nothing moves for dt <= 0.
  void Update(float dt);
  // Re-validates agents after the surface swapped tiles.
  void OnTilesChanged();

 private:
  struct Slot {
    uint32_t generation = 1;
    int crowdIndex = -1;
    bool used = false;
    NavAgentParams params;
    bool hasDestination = false;
    glm::vec3 destination{0.0f};
    bool stopped = false;
    bool hasOverride = false;
    glm::vec3 overrideVelocity{0.0f};
    bool yields = true;
    bool holding = false;  // within stoppingDistance of the destination
  };

  Slot* Find(NavAgentId id);
  const Slot* Find(NavAgentId id) const;
  int FilterIndex(uint32_t areaMask);
  void ApplyParams(Slot& slot);
  bool RequestTarget(Slot& slot);
  bool Place(Slot& slot, const glm::vec3& position, bool keepVelocity);
  void FinalApproach(Slot& slot, float dt);

  NavSurface& surface_;
  dtCrowd* crowd_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<uint32_t> filterMasks_;  // filter index -> area mask
  uint64_t seenGeneration_ = 0;
  std::vector<glm::vec3> before_;  // per-update scratch, kept to avoid allocations
  std::vector<int> slotOf_;
};

}  // namespace engine
