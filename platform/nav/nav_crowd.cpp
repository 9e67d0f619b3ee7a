/*
 * Runs a fixed table of agent slots on top of a DetourCrowd instance and corrects what the crowd
 * does after each step. Callers hold ids that Find resolves to a slot, and the slot holds the
 * wishes (parameters, destination, stop, one-step velocity) that ApplyParams and RequestTarget
 * pass on to the crowd. Update first repairs agents after tile changes, then steps the crowd, then
 * applies velocity overrides, the final approach, holding and priorities. Path state is read
 * straight from the crowd agent, so a new destination is planned only as later updates run.
 */
#include "platform/nav/nav_crowd.h"

#include <algorithm>
#include <cmath>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/nav_log.h"
#include "platform/nav/nav_surface.h"

namespace engine {

namespace {
// An id is the generation above a 10-bit slot number counted from 1. Slot index 4 with generation
// 3 gives 3 * 1024 + 5 = 3077. kMaxAgents must stay below 1024 for the number to fit.
constexpr uint32_t kIndexBits = 10;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr float kArriveEpsilon = 0.01f;

float DistXZ(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

// Without a mesh, or when init fails, crowd_ stays null. AddAgent then refuses every agent, so
// Find never returns a slot and the methods that go through it never touch the null crowd.
NavCrowd::NavCrowd(NavSurface& surface) : surface_(surface) {
  slots_.resize(kMaxAgents);
  if (!surface.detourMesh()) return;
  crowd_ = dtAllocCrowd();
  // The largest agent radius the crowd is sized for: a surface radius of 0.8 gives 1.6, and 0.3
  // gives the minimum of 1.
  const float maxRadius = std::max(1.0f, surface.settings().agentRadius * 2.0f);
  if (!crowd_ || !crowd_->init(kMaxAgents, maxRadius, surface.detourMesh())) {
    navlog::Error("navigation crowd: init failed");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  // Avoidance quality levels (the demo's low .. high presets); agents use level 1.
  dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &p);
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(1, &p);
  p.horizTime = 1.0f;  // level 2: the agents that keep pace
  crowd_->setObstacleAvoidanceParams(2, &p);
  // Entry i of filterMasks_ describes crowd filter i. Filter 0 must accept all areas, because
  // FilterIndex falls back to it.
  filterMasks_.push_back(kNavAllAreas);
  crowd_->getEditableFilter(0)->setIncludeFlags(kNavAllAreas);
  seenGeneration_ = surface.tileGeneration();
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

// Number 0 is rejected, which covers kNavNoAgent. The generation check turns away ids from an
// earlier use of the slot.
NavCrowd::Slot* NavCrowd::Find(NavAgentId id) {
  const uint32_t index = (id & kIndexMask);
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& s = slots_[index - 1];
  return (s.used && s.generation == (id >> kIndexBits)) ? &s : nullptr;
}

const NavCrowd::Slot* NavCrowd::Find(NavAgentId id) const { return const_cast<NavCrowd*>(this)->Find(id); }

bool NavCrowd::Valid(NavAgentId id) const { return Find(id) != nullptr; }

// The state alone is not enough: after a tile swap the agent can still count as walking while its
// first polygon reference is already stale.
bool NavCrowd::OnMesh(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && crowd_->getAgent(s->crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID &&
         surface_.detourMesh()->isValidPolyRef(crowd_->getAgent(s->crowdIndex)->corridor.getFirstPoly());
}

int NavCrowd::AgentCount() const {
  return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

// Finds the crowd filter for a mask or claims the next free one. Filters are shared by agents with
// equal masks and are not released, so the limit counts distinct masks over the crowd's whole
// life.
int NavCrowd::FilterIndex(uint32_t areaMask) {
  areaMask &= kNavAllAreas;
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    if (filterMasks_[i] == areaMask) return int(i);
  if (filterMasks_.size() >= size_t(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
    navlog::Warning("navigation crowd: too many distinct area masks; using all areas");
    return 0;
  }
  filterMasks_.push_back(areaMask);
  crowd_->getEditableFilter(int(filterMasks_.size() - 1))->setIncludeFlags((unsigned short)areaMask);
  return int(filterMasks_.size() - 1);
}

// Rebuilds the complete crowd parameters from the slot. Call it after changing params, stopped,
// holding or yields, since the crowd sees none of these by itself.
void NavCrowd::ApplyParams(Slot& s) {
  dtCrowdAgentParams p{};
  const NavAgentParams& a = s.params;
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  // Speed 0 makes the agent brake while its target and corridor stay in place, so restoring the
  // speed is enough to continue.
  p.maxSpeed = (s.stopped || s.holding) ? 0.0f : std::max(0.0f, a.speed);
  // With avoidance on, radius 0.5 looks 6 units around. With it off, the range of 0 leaves the
  // agent without neighbours to react to.
  p.collisionQueryRange = a.obstacleAvoidance ? p.radius * 12.0f : 0.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidance && s.yields)
    p.updateFlags |= a.keepPace ? DT_CROWD_OBSTACLE_AVOIDANCE : DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = a.keepPace ? 2 : 1;
  p.queryFilterType = (unsigned char)FilterIndex(a.areaMask);
  p.userData = nullptr;
  crowd_->updateAgentParameters(s.crowdIndex, &p);
}

NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
  if (!crowd_) return kNavNoAgent;
  auto it = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; });
  if (it == slots_.end()) {
    navlog::Warning("navigation crowd is full; agent not added");
    return kNavNoAgent;
  }
  const glm::vec3 ext = surface_.QueryExtents();
  const int filterIndex = FilterIndex(params.areaMask);
  // The nearest point is searched with the agent's own area mask, and nothing has been changed yet
  // if no polygon is found.
  dtPolyRef ref = 0;
  glm::vec3 pt;
  surface_.detourQuery()->findNearestPoly(&position.x, &ext.x, crowd_->getFilter(filterIndex), &ref, &pt.x);
  if (!ref) return kNavNoAgent;
  // Only provisional values to get a crowd index; ApplyParams below replaces them with the full
  // set, including the filter and avoidance flags.
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, params.radius);
  p.height = std::max(0.01f, params.height);
  p.maxSpeed = params.speed;
  p.maxAcceleration = params.acceleration;
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  const int idx = crowd_->addAgent(&pt.x, &p);
  if (idx < 0) return kNavNoAgent;
  Slot& s = *it;
  // The generation has to survive the reset: Slot{} would put it back to 1 and could make an old
  // id valid again.
  const uint32_t gen = s.generation;
  s = Slot{};
  s.generation = gen;
  s.used = true;
  s.crowdIndex = idx;
  s.params = params;
  ApplyParams(s);
  return (gen << kIndexBits) | uint32_t(it - slots_.begin() + 1);
}

// Frees the crowd agent and the slot. The id fails at once because used is false, and it still
// fails after the slot is reused because the generation has moved on.
void NavCrowd::RemoveAgent(NavAgentId id) {
  Slot* s = Find(id);
  if (!s) return;
  if (s->crowdIndex >= 0) crowd_->removeAgent(s->crowdIndex);
  s->used = false;
  s->crowdIndex = -1;
  // Keeps 22 bits and forces the value odd, so it goes 1, 3, 5 and is never 0; after the largest
  // value, 4194303, it wraps to 1.
  s->generation = ((s->generation + 1) & ((1u << (32 - kIndexBits)) - 1)) | 1u;
}

// Snaps the stored destination to the mesh and queues a path request. When no polygon is in reach
// it returns false before touching the crowd, so the previous target stays.
bool NavCrowd::RequestTarget(Slot& s) {
  const glm::vec3 ext = surface_.QueryExtents();
  const dtQueryFilter* filter = crowd_->getFilter(FilterIndex(s.params.areaMask));
  dtPolyRef ref = 0;
  glm::vec3 pt;
  surface_.detourQuery()->findNearestPoly(&s.destination.x, &ext.x, filter, &ref, &pt.x);
  if (!ref) return false;
  return crowd_->requestMoveTarget(s.crowdIndex, ref, &pt.x);
}

// Shared by Warp and OnTilesChanged. The polygon search comes first, so a failure leaves the agent
// exactly as it was.
bool NavCrowd::Place(Slot& s, const glm::vec3& position, bool keepVelocity) {
  const glm::vec3 ext = surface_.QueryExtents();
  dtPolyRef ref = 0;
  glm::vec3 pt;
  surface_.detourQuery()->findNearestPoly(&position.x, &ext.x, crowd_->getFilter(FilterIndex(s.params.areaMask)), &ref,
                                          &pt.x);
  if (!ref) return false;
  // What dtCrowd::addAgent does, in place, so the agent keeps its slot (and its speed if asked).
  dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
  ag->corridor.reset(ref, &pt.x);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0.0f;
  ag->targetReplanTime = 0.0f;
  ag->nneis = 0;
  ag->ncorners = 0;
  std::copy(&pt.x, &pt.x + 3, ag->npos);
  // A warp starts from rest, while an agent placed again after a tile swap keeps its motion and
  // does not stall.
  if (!keepVelocity) {
    std::fill(ag->vel, ag->vel + 3, 0.0f);
    std::fill(ag->nvel, ag->nvel + 3, 0.0f);
    std::fill(ag->dvel, ag->dvel + 3, 0.0f);
    std::fill(ag->disp, ag->disp + 3, 0.0f);
  }
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  s.hasOverride = false;
  // The reset corridor holds just the new polygon, so a kept destination must be planned again
  // from here.
  if (s.hasDestination) RequestTarget(s);
  else crowd_->resetMoveTarget(s.crowdIndex);
  return true;
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
  Slot* s = Find(id);
  return s && NavFinite(position) && Place(*s, position, false);
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& destination) {
  Slot* s = Find(id);
  if (!s || !NavFinite(destination)) return false;
  // RequestTarget reads the destination from the slot, so the new one is stored first and the old
  // one kept for restoring if the request fails.
  const glm::vec3 old = s->destination;
  const bool had = s->hasDestination;
  s->destination = destination;
  s->hasDestination = true;
  // A holding agent has speed 0, and Update reconsiders holding only after the crowd has stepped.
  // Releasing it here lets the agent move in the very next step.
  if (s->holding) {
    s->holding = false;
    ApplyParams(*s);
  }
  // A small move of a reachable target slides the corridor's end instead of planning again.
  dtCrowdAgent* ag = crowd_->getEditableAgent(s->crowdIndex);
  // With radius 0.5, a move of less than 1 unit qualifies. Partial or unfinished paths always go
  // through a new request.
  if (had && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
      glm::distance(old, destination) < s->params.radius * 2.0f) {
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    if (ag->corridor.moveTargetPosition(&destination.x, surface_.detourQuery(), filter)) {
      const glm::vec3 end = V(ag->corridor.getTarget());
      // The slide can be stopped by a mesh border. It counts only if the end lies within 0.01 of
      // the wish on the ground plane; otherwise a full request follows.
      if (DistXZ(end, destination) < kArriveEpsilon) {
        // The crowd agent's own target must follow the corridor's end, because Destination,
        // RemainingDistance and OnTilesChanged read it from there.
        ag->targetRef = ag->corridor.getLastPoly();
        std::copy(ag->corridor.getTarget(), ag->corridor.getTarget() + 3, ag->targetPos);
        return true;
      }
    }
  }
  if (RequestTarget(*s)) return true;
  s->destination = old;
  s->hasDestination = had;
  return false;
}

void NavCrowd::ResetPath(NavAgentId id) {
  Slot* s = Find(id);
  if (!s) return;
  s->hasDestination = false;
  // Holding set the speed to 0, so it is cleared before ApplyParams. A stop set by the caller
  // remains.
  s->holding = false;
  ApplyParams(*s);
  crowd_->resetMoveTarget(s->crowdIndex);
}

void NavCrowd::SetVelocity(NavAgentId id, const glm::vec3& velocity) {
  Slot* s = Find(id);
  if (!s || !NavFinite(velocity)) return;
  s->hasOverride = true;
  s->overrideVelocity = velocity;
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  Slot* s = Find(id);
  if (!s || s->stopped == stopped) return;
  s->stopped = stopped;
  ApplyParams(*s);
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  Slot* s = Find(id);
  if (!s) return;
  s->params = params;
  ApplyParams(*s);
}

const NavAgentParams* NavCrowd::Params(NavAgentId id) const {
  const Slot* s = Find(id);
  return s ? &s->params : nullptr;
}

// An unknown id gives the origin, which is also a possible position; use Valid to tell them apart.
glm::vec3 NavCrowd::Position(NavAgentId id) const {
  const Slot* s = Find(id);
  return s ? V(crowd_->getAgent(s->crowdIndex)->npos) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
  const Slot* s = Find(id);
  return s ? V(crowd_->getAgent(s->crowdIndex)->vel) : glm::vec3(0.0f);
}

// Gives the target as snapped to the mesh, which can differ from the point passed to
// SetDestination. Without a destination it is the agent's own position.
glm::vec3 NavCrowd::Destination(NavAgentId id) const {
  const Slot* s = Find(id);
  if (!s || !s->hasDestination) return s ? Position(id) : glm::vec3(0.0f);
  const dtCrowdAgent* ag = crowd_->getAgent(s->crowdIndex);
  return ag->targetState == DT_CROWDAGENT_TARGET_NONE ? s->destination : V(ag->targetPos);
}

// Also true while the path is still being planned; PathPending separates the two.
bool NavCrowd::HasPath(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && s->hasDestination && crowd_->getAgent(s->crowdIndex)->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavCrowd::PathPending(NavAgentId id) const {
  const Slot* s = Find(id);
  if (!s || !s->hasDestination) return false;
  const unsigned char st = crowd_->getAgent(s->crowdIndex)->targetState;
  return st == DT_CROWDAGENT_TARGET_REQUESTING || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::PathPartial(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && s->hasDestination && crowd_->getAgent(s->crowdIndex)->partial;
}

bool NavCrowd::IsStopped(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && s->stopped;
}

// Adds up the legs through the known corners. Until the target is valid it is the straight
// distance to the wished point.
float NavCrowd::RemainingDistance(NavAgentId id) const {
  const Slot* s = Find(id);
  if (!s || !s->hasDestination) return 0.0f;
  const dtCrowdAgent* ag = crowd_->getAgent(s->crowdIndex);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(V(ag->npos), s->destination);
  glm::vec3 prev = V(ag->npos);
  float d = 0.0f;
  for (int i = 0; i < ag->ncorners; ++i) {
    const glm::vec3 c = V(&ag->cornerVerts[i * 3]);
    d += glm::distance(prev, c);
    prev = c;
  }
  // The crowd knows only the next few corners. If the last one is not the path's end, a straight
  // leg to the target is added: legs of 3 and 4 plus 5 to the target give 12, a low estimate if
  // the path still bends.
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    d += glm::distance(prev, V(ag->targetPos));
  return d;
}

// Moves the agent straight to its target over the last stretch, when the path's end is the only
// corner left and lies within two radii. Update calls it after the crowd step, so this movement
// comes on top of the crowd's.
void NavCrowd::FinalApproach(Slot& s, float dt) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
  if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
      ag->partial || s.stopped || s.hasOverride || ag->ncorners != 1 || !(ag->cornerFlags[0] & DT_STRAIGHTPATH_END))
    return;
  const glm::vec3 pos = V(ag->npos);
  const glm::vec3 target = V(ag->targetPos);
  const float d = DistXZ(pos, target);
  const float slowDown = ag->params.radius * 2.0f;
  // The lower bound, at least 0.005, also keeps the division by d below away from zero.
  if (d <= std::max(s.params.stoppingDistance, kArriveEpsilon * 0.5f) || d > slowDown) return;
  if (s.params.stoppingDistance > 0.0f && s.params.autoBraking) return;  // the crowd's braking is fine
  const float step = std::min(d, s.params.speed * dt);
  glm::vec3 dir = target - pos;
  dir.y = 0.0f;
  dir /= d;
  // The step never passes the goal: at speed 3.5 and dt 0.02 it is 0.07, but with 0.05 left and no
  // stopping distance the agent moves 0.05.
  const glm::vec3 want = pos + dir * std::min(d - s.params.stoppingDistance, step);
  const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
  if (ag->corridor.movePosition(&want.x, surface_.detourQuery(), filter)) {
    std::copy(ag->corridor.getPos(), ag->corridor.getPos() + 3, ag->npos);
    // Velocity comes from the distance really covered, which is shorter than wished when the mesh
    // border stopped the move.
    const glm::vec3 v = dt > 0.0f ? (V(ag->npos) - pos) / dt : glm::vec3(0.0f);
    std::copy(&v.x, &v.x + 3, ag->vel);
  }
}

void NavCrowd::Update(float dt) {
  // Written as a negated comparison so that a NaN dt is turned away as well.
  if (!crowd_ || !(dt > 0.0f)) return;
  // Must precede the crowd step, which would otherwise start from polygon references that may no
  // longer exist.
  if (surface_.tileGeneration() != seenGeneration_) OnTilesChanged();

  std::vector<glm::vec3>& before = before_;
  before.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.used) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
    // Kept because the crowd step overwrites npos, and an overridden agent has to move from where
    // it stood before.
    before[i] = V(ag->npos);
  }
  crowd_->update(dt, nullptr);

  std::vector<int>& slotOf = slotOf_;
  // Neighbours are listed by crowd index, while priorities live in slots; this maps one to the
  // other.
  slotOf.assign(kMaxAgents, -1);
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used) slotOf[slots_[i].crowdIndex] = int(i);

  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.used) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
    if (s.hasOverride) {
      // The caller's velocity replaces the crowd's steering for this step.
      const glm::vec3 want = before[i] + s.overrideVelocity * dt;
      const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
      if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->corridor.movePosition(&want.x, surface_.detourQuery(), filter))
        std::copy(ag->corridor.getPos(), ag->corridor.getPos() + 3, ag->npos);
      std::copy(&s.overrideVelocity.x, &s.overrideVelocity.x + 3, ag->vel);
      s.hasOverride = false;
    } else {
      FinalApproach(s, dt);
    }
    // Hold within the stopping distance of a reached destination.
    const bool hold = s.hasDestination && s.params.stoppingDistance > 0.0f &&
                      ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial && ag->ncorners > 0 &&
                      (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                      RemainingDistance((s.generation << kIndexBits) | uint32_t(i + 1)) <= s.params.stoppingDistance;
    // ApplyParams runs only on a change. An agent pushed out of range gets hold false here and its
    // speed back.
    if (hold != s.holding) {
      s.holding = hold;
      ApplyParams(s);
    }
    // Priority: yield unless every neighbour is less important.
    bool yields = false;
    // Priority 50 beside neighbours of 60 and 70 does not yield. Beside another 50 both yield, so
    // equal agents avoid each other.
    for (int n = 0; n < ag->nneis; ++n) {
      const int other = slotOf[ag->neis[n].idx];
      if (other >= 0 && slots_[other].params.avoidancePriority <= s.params.avoidancePriority) yields = true;
    }
    // With nobody near, avoidance stays on.
    if (ag->nneis == 0) yields = true;
    if (yields != s.yields) {
      s.yields = yields;
      ApplyParams(s);
    }
  }
}

void NavCrowd::OnTilesChanged() {
  if (!crowd_) return;
  // Recorded first, so a direct call is not repeated by the next Update.
  seenGeneration_ = surface_.tileGeneration();
  const dtNavMesh* mesh = surface_.detourMesh();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.used) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID || !mesh->isValidPolyRef(ag->corridor.getFirstPoly())) {
      // The ground under the agent was swapped: place it again where it stands.
      Place(s, V(ag->npos), true);
      continue;
    }
    if (!s.hasDestination) continue;
    // Partial paths are planned again too, since the new tiles may have opened the rest of the
    // way.
    bool valid = !ag->partial && mesh->isValidPolyRef(ag->targetRef);
    const dtPolyRef* path = ag->corridor.getPath();
    for (int k = 0; valid && k < ag->corridor.getPathCount(); ++k) valid = mesh->isValidPolyRef(path[k]);
    if (!valid) RequestTarget(s);
  }
}

}  // namespace engine
