#pragma once
// NavSystem: the navigation part of the frame, and global queries over the surfaces.
//
// Usage
//   engine::NavSystem& nav = engine::NavSystem::Ensure(world);   // components do this themselves
//   NavPath path; nav.CalculatePath(a, b, kNavAllAreas, path);
//
// The frame: OnAnimate (step 7) adopts direct transform writes, passes field changes to the
// crowd, runs each surface's crowd update and writes agent transforms; OnApplyAsyncResults
// (step 8) applies finished tile rebuilds of every surface (agents on swapped tiles are placed
// again and re-plan) and places off-mesh agents once tiles appear under them.
// Queries use the first enabled surface of the agent type that has a mesh.

#include <vector>

#include "platform/core/world.h"
#include "platform/core/world_system.h"
#include "platform/nav/nav_surface.h"

namespace engine {

class NavAgent;
class NavMeshLink;
class NavMeshModifierVolume;
class NavMeshSurface;

class NavSystem final : public WorldSystem {
 public:
  // The world's navigation system, added on first use.
  static NavSystem& Ensure(World& world);

  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, uint32_t areaMask, NavPath& outPath,
                     int agentTypeId = 0) const;
  bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& outHit,
                      uint32_t areaMask = kNavAllAreas, int agentTypeId = 0) const;
  bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& outHit,
               uint32_t areaMask = kNavAllAreas, int agentTypeId = 0) const;

  // A surface of the agent type whose mesh is within reach of `position`, else nullptr.
  NavMeshSurface* FindSurface(int agentTypeId, const glm::vec3& position) const;
  const std::vector<NavMeshSurface*>& surfaces() const { return surfaces_; }
  // Enabled modifier volumes and links (in order of enabling).
  const std::vector<NavMeshModifierVolume*>& volumes() const { return volumes_; }
  const std::vector<NavMeshLink*>& links() const { return links_; }

  void OnAnimate(float dt) override;
  void OnApplyAsyncResults() override;

 private:
  friend class NavAgent;
  friend class NavMeshSurface;
  friend class NavMeshModifierVolume;
  friend class NavMeshLink;
  void AddSurface(NavMeshSurface* surface);
  void RemoveSurface(NavMeshSurface* surface);  // its agents leave first
  void AddAgent(NavAgent* agent);
  void RemoveAgent(NavAgent* agent);
  const NavSurface* QuerySurface(int agentTypeId) const;

  std::vector<NavMeshSurface*> surfaces_;
  std::vector<NavAgent*> agents_;
  std::vector<NavMeshModifierVolume*> volumes_;
  std::vector<NavMeshLink*> links_;
};

}  // namespace engine
