/*
 * Ties a component to one agent in the crowd of a navigation surface. Join finds a surface through
 * the system, adds the agent and stores the surface, its serial and the agent id. Later calls
 * reach the crowd through crowd(), which checks those three again each time; when it gives null,
 * queries fall back to the transform or a neutral value. Enabling registers with the system before
 * joining, and disabling leaves the crowd before unregistering.
 */
#include "platform/nav/nav_agent.h"

#include "platform/core/world.h"
#include "platform/nav/nav_log.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_system.h"

namespace engine {

// system_ stays set after OnDisable, so RemoveAgent can run a second time for the same agent here.
NavAgent::~NavAgent() {
  if (system_) system_->RemoveAgent(this);
}

NavAgentParams NavAgent::CurrentParams() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  p.autoBraking = autoBraking;
  p.obstacleAvoidance = obstacleAvoidance;
  p.avoidancePriority = avoidancePriority;
  p.areaMask = areaMask;
  p.keepPace = keepPace;
  return p;
}

NavCrowd* NavAgent::crowd() const {
  if (!surface_ || id_ == kNavNoAgent) return nullptr;
  NavSurface* s = surface_->navSurface();
  // A changed serial means the stored id belongs to an earlier state of the surface, so the agent
  // counts as off the mesh.
  if (!s || surface_->surfaceSerial() != surfaceSerial_) return nullptr;
  NavCrowd& c = s->crowd();
  return c.Valid(id_) ? &c : nullptr;
}

bool NavAgent::isOnNavMesh() const {
  NavCrowd* c = crowd();
  return c && c->OnMesh(id_);
}

void NavAgent::WarnOffMesh(const char* operation) const {
  if (warned_) return;
  // Mutable, because const queries warn too; a successful Join clears it so a later loss is
  // reported again.
  warned_ = true;
  navlog::Warning(std::string("NavAgent on '") + gameObject().name() + "': " + operation +
                  " ignored: the agent is not on a navigation mesh");
}

bool NavAgent::Join() {
  if (crowd()) return true;
  // Drops stale handles first, so each early return below leaves the agent plainly unjoined.
  surface_ = nullptr;
  id_ = kNavNoAgent;
  if (!system_) return false;
  const glm::vec3 pos = transform().position();
  NavMeshSurface* s = system_->FindSurface(agentTypeID, pos);
  if (!s) return false;
  NavCrowd& c = s->navSurface()->crowd();
  applied_ = CurrentParams();
  const NavAgentId id = c.AddAgent(pos, applied_);
  if (id == kNavNoAgent) return false;
  surface_ = s;
  surfaceSerial_ = s->surfaceSerial();
  id_ = id;
  // stopped_ outlives crowd membership, so a stop requested while off the mesh takes effect here.
  if (stopped_) c.SetStopped(id, true);
  warned_ = false;
  if (updatePosition) transform().SetPosition(c.Position(id));
  // Recorded after the write above, so the stored position and version include the snap to the
  // mesh.
  writtenPosition_ = transform().position();
  writtenVersion_ = transform().version();
  return true;
}

void NavAgent::Leave() {
  if (NavCrowd* c = crowd()) c->RemoveAgent(id_);
  surface_ = nullptr;
  id_ = kNavNoAgent;
}

void NavAgent::OnEnable() {
  // Must come before Join, which gives up without a system. A failed Join leaves the agent
  // registered.
  system_ = &NavSystem::Ensure(world());
  system_->AddAgent(this);
  if (!Join()) WarnOffMesh("placement");
}

void NavAgent::OnDisable() {
  Leave();
  if (system_) system_->RemoveAgent(this);
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
  NavCrowd* c = crowd();
  if (!c) {
    WarnOffMesh("SetDestination");
    return false;
  }
  return c->SetDestination(id_, destination);
}

glm::vec3 NavAgent::destination() const {
  NavCrowd* c = crowd();
  return c ? c->Destination(id_) : transform().position();
}

void NavAgent::ResetPath() {
  if (NavCrowd* c = crowd()) c->ResetPath(id_);
  else WarnOffMesh("ResetPath");
}

bool NavAgent::Warp(const glm::vec3& position) {
  if (!NavFinite(position)) return false;
  if (!isActiveAndEnabled()) {
    transform().SetPosition(position);  // joins here when enabled
    return true;
  }
  NavCrowd* c = crowd();
  if (!c) {
    // Join reads the transform, so it has to move first; it stays moved even when Join fails.
    transform().SetPosition(position);
    return Join();
  }
  // A refused warp leaves the transform where it was.
  if (!c->Warp(id_, position)) return false;
  if (updatePosition) transform().SetPosition(c->Position(id_));
  writtenPosition_ = transform().position();
  writtenVersion_ = transform().version();
  return true;
}

glm::vec3 NavAgent::velocity() const {
  NavCrowd* c = crowd();
  return c ? c->Velocity(id_) : glm::vec3(0.0f);
}

void NavAgent::SetVelocity(const glm::vec3& v) {
  if (NavCrowd* c = crowd()) c->SetVelocity(id_, v);
  else WarnOffMesh("velocity");
}

void NavAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (NavCrowd* c = crowd()) c->SetStopped(id_, stopped);
}

float NavAgent::remainingDistance() const {
  NavCrowd* c = crowd();
  if (!c) {
    WarnOffMesh("remainingDistance");
    return 0.0f;
  }
  return c->RemainingDistance(id_);
}

bool NavAgent::pathPending() const {
  NavCrowd* c = crowd();
  return c && c->PathPending(id_);
}

bool NavAgent::hasPath() const {
  NavCrowd* c = crowd();
  return c && c->HasPath(id_);
}

bool NavAgent::pathPartial() const {
  NavCrowd* c = crowd();
  return c && c->PathPartial(id_);
}

glm::vec3 NavAgent::nextPosition() const {
  NavCrowd* c = crowd();
  return c ? c->Position(id_) : transform().position();
}

}  // namespace engine
