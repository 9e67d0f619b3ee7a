/*
 * Keeps non-owning lists of a world's surfaces, agents, modifier volumes and links, and drives the
 * agents once per frame. Components add and remove themselves, so each list holds a pointer at
 * most once and in order of registration, which decides the surface that answers a query.
 * OnAnimate works in three passes whose order matters: transforms into the crowd, the crowd step,
 * then crowd results back into the transforms. The position and version stored at the end of one
 * frame let the next frame tell outside writes from its own.
 */
#include "platform/nav/nav_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_mesh_surface.h"

namespace engine {

namespace {
// Exact comparison on purpose: a field of NavAgentParams not compared here would not reach the
// crowd from OnAnimate when it alone changes.
bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.speed == b.speed && a.acceleration == b.acceleration &&
         a.stoppingDistance == b.stoppingDistance && a.autoBraking == b.autoBraking &&
         a.obstacleAvoidance == b.obstacleAvoidance && a.avoidancePriority == b.avoidancePriority &&
         a.areaMask == b.areaMask && a.keepPace == b.keepPace;
}
}  // namespace

NavSystem& NavSystem::Ensure(World& world) {
  if (NavSystem* s = world.GetSystem<NavSystem>()) return *s;
  return world.AddSystem(std::make_unique<NavSystem>());
}

void NavSystem::AddSurface(NavMeshSurface* s) {
  if (std::find(surfaces_.begin(), surfaces_.end(), s) == surfaces_.end()) surfaces_.push_back(s);
}

// Agents leave while the surface is still registered, so none keeps pointing at it afterwards.
void NavSystem::RemoveSurface(NavMeshSurface* s) {
  for (NavAgent* a : agents_)
    if (a->surface_ == s) a->Leave();
  std::erase(surfaces_, s);
}

void NavSystem::AddAgent(NavAgent* a) {
  if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}

void NavSystem::RemoveAgent(NavAgent* a) { std::erase(agents_, a); }

// Erasing an entry that OnDisable already took out does nothing, so the destructor may run after
// it or without it.
NavMeshModifierVolume::~NavMeshModifierVolume() {
  if (system_) std::erase(system_->volumes_, this);
}
// Enabling again moves the volume to the end of the list if it was disabled in between.
void NavMeshModifierVolume::OnEnable() {
  system_ = &NavSystem::Ensure(world());
  if (std::find(system_->volumes_.begin(), system_->volumes_.end(), this) == system_->volumes_.end())
    system_->volumes_.push_back(this);
}
void NavMeshModifierVolume::OnDisable() {
  if (system_) std::erase(system_->volumes_, this);
}

NavMeshLink::~NavMeshLink() {
  if (system_) std::erase(system_->links_, this);
}
void NavMeshLink::OnEnable() {
  system_ = &NavSystem::Ensure(world());
  if (std::find(system_->links_.begin(), system_->links_.end(), this) == system_->links_.end())
    system_->links_.push_back(this);
}
void NavMeshLink::OnDisable() {
  if (system_) std::erase(system_->links_, this);
}

NavMeshSurface* NavSystem::FindSurface(int agentTypeId, const glm::vec3& position) const {
  for (NavMeshSurface* s : surfaces_) {
    NavSurface* ns = s->navSurface();
    if (!ns || s->agentTypeID != agentTypeId || ns->TileCount() == 0) continue;
    NavMeshHit hit;
    const glm::vec3 ext = ns->QueryExtents();
    // The larger of the horizontal and vertical reach becomes the radius: extents of 1 and 4
    // search a sphere of 4. The first surface that matches wins, not the nearest.
    if (ns->SamplePosition(position, std::max(ext.x, ext.y), hit)) return s;
  }
  return nullptr;
}

// Unlike FindSurface this ignores the position, so with two surfaces of one agent type only the
// first with tiles is queried.
const NavSurface* NavSystem::QuerySurface(int agentTypeId) const {
  for (NavMeshSurface* s : surfaces_)
    if (s->agentTypeID == agentTypeId && s->navSurface() && s->navSurface()->TileCount() > 0) return s->navSurface();
  return nullptr;
}

bool NavSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to, uint32_t areaMask, NavPath& outPath,
                              int agentTypeId) const {
  const NavSurface* s = QuerySurface(agentTypeId);
  if (!s) {
    outPath.Clear();
    return false;
  }
  return s->CalculatePath(from, to, areaMask, outPath);
}

bool NavSystem::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& outHit, uint32_t areaMask,
                               int agentTypeId) const {
  const NavSurface* s = QuerySurface(agentTypeId);
  // Reset first, so a caller never reads an old hit when no surface exists.
  outHit = NavMeshHit{};
  return s && s->SamplePosition(point, maxDistance, outHit, areaMask);
}

bool NavSystem::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& outHit, uint32_t areaMask,
                        int agentTypeId) const {
  const NavSurface* s = QuerySurface(agentTypeId);
  outHit = NavMeshHit{};
  return s && s->Raycast(from, to, outHit, areaMask);
}

void NavSystem::OnAnimate(float dt) {
  // 1. Agents: join when off the mesh, pass field changes on, adopt direct transform writes.
  const std::vector<NavAgent*> agents = agents_;
  // Passes 1 and 3 walk the copy, so a call that changes agents_ cannot invalidate the loop.
  for (NavAgent* a : agents) {
    if (!a->isActiveAndEnabled()) continue;
    NavCrowd* c = a->crowd();
    if (!c) {
      // An agent that cannot join is skipped for this frame and tried again in the next.
      if (!a->Join()) continue;
      c = a->crowd();
    }
    const NavAgentParams p = a->CurrentParams();
    if (!SameParams(p, a->applied_)) {
      c->SetParams(a->id_, p);
      a->applied_ = p;
    }
    Transform& t = a->transform();
    // The version is the cheap test; the distance then filters out writes that only turned the
    // agent or moved it by no more than 0.0001.
    if (a->updatePosition && t.version() != a->writtenVersion_) {
      const glm::vec3 pos = t.position();
      if (glm::distance(pos, a->writtenPosition_) > 1e-4f && !c->Warp(a->id_, pos)) {
        a->Leave();  // moved off the mesh
        a->WarnOffMesh("move");
        continue;
      }
    }
  }
  // 2. The crowd step of every surface.
  if (dt > 0.0f) {
    // With dt at zero the crowd stands still, yet pass 3 still writes positions, so a warp made
    // above shows at once.
    for (NavMeshSurface* s : surfaces_)
      if (NavSurface* ns = s->navSurface()) ns->crowd().Update(dt);
  }
  // 3. Write the transforms.
  for (NavAgent* a : agents) {
    NavCrowd* c = a->isActiveAndEnabled() ? a->crowd() : nullptr;
    if (!c) continue;
    Transform& t = a->transform();
    // The turn first (it reads only the rotation), then one write of both: an agent's model is
    // a tree of many transforms, and each write marks all of them moved.
    bool turn = false;
    glm::quat rotation;
    if (a->updateRotation && a->angularSpeed > 0.0f && dt > 0.0f) {
      const glm::vec3 v = c->Velocity(a->id_);
      // Squared speed, so the limit is 0.01 units per second; slower agents keep their facing
      // instead of turning after noise.
      if (v.x * v.x + v.z * v.z > 1e-4f) {
        const glm::vec3 f = t.forward();
        const float current = std::atan2(f.x, f.z);
        const float wanted = std::atan2(v.x, v.z);
        // Wraps the turn to the short way round: from 170 to -170 degrees the raw difference is
        // -340, the remainder +20.
        float delta = std::remainder(wanted - current, 2.0f * float(M_PI));
        // At 120 degrees per second and dt 0.05 the agent turns at most 6 degrees in this frame.
        const float maxStep = glm::radians(a->angularSpeed) * dt;
        delta = std::clamp(delta, -maxStep, maxStep);
        // Built from yaw alone, so any pitch or roll of the transform is dropped.
        rotation = glm::angleAxis(current + delta, glm::vec3(0, 1, 0));
        turn = true;
      }
    }
    if (a->updatePosition && turn) t.SetPositionAndRotation(c->Position(a->id_), rotation);
    else if (a->updatePosition) t.SetPosition(c->Position(a->id_));
    else if (turn) t.SetRotation(rotation);
    // Read back after the write, so the next frame compares with what the transform really holds.
    a->writtenPosition_ = t.position();
    a->writtenVersion_ = t.version();
  }
}

void NavSystem::OnApplyAsyncResults() {
  for (NavMeshSurface* s : surfaces_)
    if (NavSurface* ns = s->navSurface()) ns->ApplyAsyncResults();
}

}  // namespace engine
