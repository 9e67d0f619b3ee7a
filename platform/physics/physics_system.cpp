/*
 * Mirrors enabled colliders, bodies and joints into a PhysicsWorld and carries the results back.
 * Components register on enable; before a fixed step SyncTransforms pushes changed transforms,
 * layers and joints, the step writes awake dynamic bodies back to their transforms, and contacts
 * are sent to the objects afterwards. A stored transform version on each body and collider tells a
 * change made by the game from one already known to physics. Component setters keep their value
 * and forward it while the component has an id, and the static queries go through the current
 * world's system.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

PhysicsPose PoseOf(const Transform& t) {
  PhysicsPose p;
  p.position = t.position();
  p.rotation = t.rotation();
  p.scale = t.lossyScale();
  return p;
}

// Compares ids rather than resolved pointers, so an entry is found even when its handle no longer
// resolves.
template <class T>
void EraseHandle(std::vector<ComponentHandle<T>>& v, const T& c) {
  HandleId id = c.handleId();
  v.erase(std::remove_if(v.begin(), v.end(), [&](const ComponentHandle<T>& h) { return h.id() == id; }), v.end());
}

template <class T>
void DropGone(std::vector<ComponentHandle<T>>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const ComponentHandle<T>& h) { return !h; }), v.end());
}

// Orders the two ids so that a pair has one key whichever way it is given: indices 7 and 3 give
// {3, 7}, and so do 3 and 7. The generation decides when the indices are equal.
std::pair<HandleId, HandleId> IgnoreKey(const Collider& a, const Collider& b) {
  HandleId x = a.handleId(), y = b.handleId();
  if (std::tie(y.index, y.generation) < std::tie(x.index, x.generation)) std::swap(x, y);
  return {x, y};
}

// The nearest enabled Rigidbody on the object or above it.
Rigidbody* NearestBody(const GameObject& object) {
  // A disabled body does not end the search; the walk goes on to the parent.
  for (const GameObject* o = &object; o; o = o->parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// Number of ancestors: 0 for a root, 2 for a grandchild of a root.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// --- PhysicsSystem ------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() {
  // A collider destroyed this frame stays in Bullet until the end of the frame, but reads as
  // gone at once: queries skip it.
  world_.SetQueryFilter([](void* user) {
    auto* c = static_cast<Collider*>(user);
    return c != nullptr && !c->destroyed();
  });
}
PhysicsSystem::~PhysicsSystem() = default;

// Creates the system on first use. The OnDisable methods call GetSystem instead, so that leaving a
// world does not create one.
PhysicsSystem& PhysicsSystem::For(World& world) {
  if (PhysicsSystem* s = world.GetSystem<PhysicsSystem>()) return *s;
  return world.AddSystem(std::make_unique<PhysicsSystem>());
}

void PhysicsSystem::AddCollider(Collider& c) {
  if (c.id_) return;
  ColliderDesc d;
  d.shape = c.Shape();
  d.isTrigger = c.isTrigger_;
  d.layer = c.gameObject().layer();
  d.pose = PoseOf(c.transform());
  // Stored as a Collider*, not as the derived type, because the readers cast the void pointer
  // straight back to Collider*.
  d.userData = &c;
  std::string err;
  c.id_ = world_.CreateCollider(d, &err);
  if (!c.id_) {
    Log::Error("Collider on '" + c.gameObject().path() + "' left out of physics: " + err);
    return;
  }
  // Records what was just pushed, so the next SyncCollider does not push it again.
  c.syncedVersion_ = c.transform().version();
  c.syncedLayer_ = d.layer;
  EraseHandle(colliders_, c);
  colliders_.push_back(MakeHandle(&c));
  // Needs the id set above: ResolveAttachment returns early for a collider without one.
  ResolveAttachment(c);
  ApplyIgnores(c);
}

// Pairs in ignores_ are left alone, so ApplyIgnores can restore them when the collider is enabled
// again.
void PhysicsSystem::RemoveCollider(Collider& c) {
  EraseHandle(colliders_, c);
  if (c.id_) world_.DestroyCollider(c.id_);
  c.id_ = {};
  c.body_.Reset();
  c.attachDirty_ = true;
}

void PhysicsSystem::ColliderShapeChanged(Collider& c) {
  if (!c.id_) {
    // A collider refused for a broken shape may be fine now.
    if (c.isActiveAndEnabled()) AddCollider(c);
    return;
  }
  std::string err;
  if (!world_.SetColliderShape(c.id_, c.Shape(), &err))
    Log::Error("Collider on '" + c.gameObject().path() + "' keeps its old shape: " + err);
}

void PhysicsSystem::ColliderTriggerChanged(Collider& c) {
  if (c.id_) world_.SetColliderTrigger(c.id_, c.isTrigger_);
}

// Attaches the collider to its nearest enabled body, or detaches it when there is none. It may
// create that body, and AddBody in turn calls back here for the colliders below it; the recursion
// ends because AddBody sets the body's id before doing so.
void PhysicsSystem::ResolveAttachment(Collider& c) {
  c.attachDirty_ = false;
  if (!c.id_) return;
  Rigidbody* want = NearestBody(c.gameObject());
  if (want && !want->id_) AddBody(*want);  // enabled together with its collider: create it now
  // Read after AddBody, which may already have attached this collider during its own pass over the
  // children.
  Rigidbody* have = c.body_.get();
  // Skips the work when the handle and the physics world agree on the body, or when there was no
  // body and none is wanted.
  if (want == have && (!want || world_.ColliderBody(c.id_) == want->id_)) return;
  world_.SetColliderPose(c.id_, PoseOf(c.transform()));
  if (want && want->id_) {
    if (auto* mc = dynamic_cast<MeshCollider*>(&c); mc && !mc->convex() && !want->isKinematic() && !c.isTrigger())
      Log::Warning("MeshCollider on '" + c.gameObject().path() +
                   "' is concave on a dynamic body: simulated as its convex hull");
    world_.AttachCollider(c.id_, want->id_);
    c.body_ = MakeHandle(want);
  } else {
    world_.DetachCollider(c.id_);
    c.body_.Reset();
  }
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
  if (rb.id_) return;
  BodyDesc d = rb.Desc();
  d.pose = PoseOf(rb.transform());
  d.userData = &rb;
  rb.id_ = world_.CreateBody(d);
  rb.syncedVersion_ = rb.transform().version();
  // Removes an older entry first, so a body is listed once however often it is enabled.
  EraseHandle(bodies_, rb);
  bodies_.push_back(MakeHandle(&rb));
  // Colliders below that should now ride on this body.
  std::vector<Collider*> below;
  // A collider with a nearer enabled body of its own keeps it, since ResolveAttachment searches
  // upward from the collider. Colliders without an id yet are skipped and resolve themselves in
  // AddCollider.
  rb.gameObject().GetComponentsInChildren<Collider>(below, false);
  for (Collider* c : below)
    if (c->id_) ResolveAttachment(*c);
  // Joints that were waiting for this body are retried at the next SyncTransforms. All joints are
  // marked, not just those that use it.
  for (auto& h : joints_)
    if (Joint* j = h.get()) j->dirty_ = true;
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
  EraseHandle(bodies_, rb);
  if (!rb.id_) return;
  world_.DestroyBody(rb.id_);  // its colliders stay, static, until re-resolved
  rb.id_ = {};
  // Also marks colliders whose handle is empty or no longer resolves. The new attachment, perhaps
  // to a body further up, is looked up in the next SyncCollider.
  for (auto& h : colliders_)
    if (Collider* c = h.get())
      if (c->body_.get() == &rb || !c->body_) {
        c->body_.Reset();
        c->attachDirty_ = true;
      }
  for (auto& h : joints_)
    if (Joint* j = h.get()) {
      // Drops the id of a joint that went away with the body, so that BuildJoint creates a new one
      // instead of updating a dead one.
      if (j->id_ && !world_.IsAlive(j->id_)) j->id_ = {};
      j->dirty_ = true;
    }
}

// Tries to build at once. If a body is not in the world yet, the joint stays listed and dirty, and
// each SyncTransforms tries again.
void PhysicsSystem::AddJoint(Joint& j) {
  EraseHandle(joints_, j);
  joints_.push_back(MakeHandle(&j));
  j.dirty_ = true;
  BuildJoint(j);
}

void PhysicsSystem::RemoveJoint(Joint& j) {
  EraseHandle(joints_, j);
  if (j.id_) world_.DestroyJoint(j.id_);
  j.id_ = {};
}

void PhysicsSystem::BuildJoint(Joint& j) {
  if (!j.dirty_) return;
  Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
  Rigidbody* other = j.connected_.get();
  // The joint's own body must be on the same object; parents are not searched. A connected body
  // that was set but is gone keeps the joint out, rather than tying it to the world as an unset
  // one does.
  bool ready = own && own->id_ && (!j.hasConnectedBody() || (other && other->id_));
  if (!ready) {
    if (j.id_) world_.DestroyJoint(j.id_);
    j.id_ = {};
    return;  // stays dirty: joins when both bodies are in the world
  }
  // Body ids go into a copy, since they change whenever a body is re-enabled while desc_ holds
  // just the settings.
  JointDesc d = j.desc_;
  d.body = own->id_;
  d.connectedBody = j.hasConnectedBody() ? other->id_ : BodyId{};
  // A live joint is updated in place and keeps its id; otherwise a new one is created.
  if (j.id_ && world_.IsAlive(j.id_)) world_.SetJointDesc(j.id_, d);
  else j.id_ = world_.CreateJoint(d);
  j.dirty_ = false;
}

// The list is the lasting record and the physics world gets the pair just while both colliders
// have ids. For a disabled collider the pair waits in the list until ApplyIgnores. A collider
// paired with itself is ignored.
void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto key = IgnoreKey(a, b);
  auto it = std::find(ignores_.begin(), ignores_.end(), key);
  if (ignore && it == ignores_.end()) ignores_.push_back(key);
  if (!ignore && it != ignores_.end()) ignores_.erase(it);
  if (a.id_ && b.id_) world_.IgnoreCollision(a.id_, b.id_, ignore);
}

// Answers from the list, so the result is the same while either collider is disabled.
bool PhysicsSystem::GetIgnoreCollision(Collider& a, Collider& b) const {
  return std::find(ignores_.begin(), ignores_.end(), IgnoreKey(a, b)) != ignores_.end();
}

void PhysicsSystem::ApplyIgnores(Collider& c) {
  if (ignores_.empty()) return;
  // Forget pairs whose colliders are gone.
  ignores_.erase(std::remove_if(ignores_.begin(), ignores_.end(),
                                [](const auto& k) {
                                  // Destroyed colliders leave their pairs behind until the next
                                  // collider is added; this is where they are dropped.
                                  return !detail::HandleTable::IsLive(k.first) ||
                                         !detail::HandleTable::IsLive(k.second);
                                }),
                 ignores_.end());
  for (const auto& k : ignores_) {
    HandleId mine = c.handleId();
    if (!(k.first == mine) && !(k.second == mine)) continue;
    HandleId other = k.first == mine ? k.second : k.first;
    // A partner that is not in the world yet is skipped. When it is added later, its own call
    // finds this collider, so the order of enabling does not matter.
    for (auto& h : colliders_)
      if (Collider* o = h.get(); o && o->handleId() == other && o->id_) world_.IgnoreCollision(c.id_, o->id_, true);
  }
}

// Pushes what changed since the last sync: first a pending attachment, then the layer, then the
// pose. Attachment and layer come before the version test because both can change while the
// transform stays put.
void PhysicsSystem::SyncCollider(Collider& c) {
  if (!c.id_) return;
  if (c.attachDirty_) ResolveAttachment(c);
  int layer = c.gameObject().layer();
  if (layer != c.syncedLayer_) {
    world_.SetColliderLayer(c.id_, layer);
    c.syncedLayer_ = layer;
  }
  const Transform& t = c.transform();
  if (t.version() == c.syncedVersion_) return;
  c.syncedVersion_ = t.version();
  // A re-parent may change which body the collider rides on.
  ResolveAttachment(c);
  Rigidbody* rb = c.body_.get();
  if (rb && &rb->gameObject() == &c.gameObject()) {
    // Same object as its body: only a scale change matters.
    PhysicsPose p = PoseOf(t);
    PhysicsPose cur = world_.BodyPose(rb->id_);
    // The body's simulated position and rotation replace the transform's, so the collider stays
    // aligned with its body and just the scale is taken from the transform.
    p.position = cur.position;
    p.rotation = cur.rotation;
    world_.SetColliderPose(c.id_, p);
    return;
  }
  // Reached by colliders without a body and by those on a child of the body's object, where the
  // whole pose matters.
  world_.SetColliderPose(c.id_, PoseOf(t));
}

// Bodies go first because SyncCollider reads body poses, and because resolving an attachment can
// add to bodies_, which must not happen during the loop over it. Joints go last, when the bodies
// and poses they depend on are up to date.
void PhysicsSystem::SyncTransforms() {
  DropGone(bodies_);
  DropGone(colliders_);
  DropGone(joints_);
  for (auto& h : bodies_) {
    Rigidbody* rb = h.get();
    if (!rb || !rb->id_) continue;
    const Transform& t = rb->transform();
    // An equal version means nobody moved the transform since the last push or write-back, so the
    // simulated pose is left alone.
    if (t.version() == rb->syncedVersion_) continue;
    rb->syncedVersion_ = t.version();
    // Scale is not passed here; it reaches physics through the collider poses.
    world_.SetBodyPose(rb->id_, t.position(), t.rotation());
  }
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (Collider* c = colliders_[i].get()) SyncCollider(*c);
  for (size_t i = 0; i < joints_.size(); ++i)
    if (Joint* j = joints_[i].get()) BuildJoint(*j);
}

void PhysicsSystem::OnBeforeFixedStep(float) { SyncTransforms(); }

void PhysicsSystem::OnFixedStep(float dt) {
  world_.Step(dt);
  // Held back until OnAfterFixedStep, so that contact hooks run after the new poses are in the
  // transforms.
  pending_ = world_.Events();
  // Write back awake dynamic bodies, parents first so children end where their bodies are.
  std::vector<std::pair<int, Rigidbody*>> moved;
  for (auto& h : bodies_) {
    Rigidbody* rb = h.get();
    // Kinematic bodies are left out because they follow their transforms, not the other way round.
    if (!rb || !rb->id_ || rb->isKinematic_ || world_.IsSleeping(rb->id_)) continue;
    moved.emplace_back(Depth(rb->transform()), rb);
  }
  // Moving a parent transform drags its children along, so a child's own body pose has to be
  // written after it.
  std::stable_sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [d, rb] : moved) {
    PhysicsPose p = world_.BodyPose(rb->id_);
    rb->transform().SetPositionAndRotation(p.position, p.rotation);
  }
  // Marks the write-back as known. Without this the next SyncTransforms would take it for a move
  // by the game and set the body poses again.
  for (auto& [d, rb] : moved) rb->syncedVersion_ = rb->transform().version();
  // Colliders carried by those bodies moved with them: nothing to push.
  for (auto& h : colliders_) {
    Collider* c = h.get();
    if (!c || !c->id_) continue;
    Rigidbody* rb = c->body_.get();
    // Colliders of kinematic bodies keep their old version, so SyncCollider still handles their
    // moves.
    if (rb && !rb->isKinematic_) c->syncedVersion_ = c->transform().version();
  }
}

void PhysicsSystem::OnAfterFixedStep(float) {
  std::vector<ContactEvent> events;
  // Empties pending_ before any hook runs, so the list being walked is local and hooks cannot
  // alter it.
  events.swap(pending_);
  for (const ContactEvent& e : events) Dispatch(e);
}

namespace {

// The objects that hear about a collider's contacts: its own, and its body's when elsewhere.
int Receivers(Collider& c, GameObject* out[2]) {
  int n = 0;
  out[n++] = &c.gameObject();
  // A body on the collider's own object adds no second entry, so that object hears of the contact
  // once per side.
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) out[n++] = &rb->gameObject();
  return n;
}

// Describes the contact as seen from `self`. The event is stored from A's side, so for B the
// velocity and the normals change sign: (0, 1, 0) for A becomes (0, -1, 0) for B. Separation has
// no direction and stays.
Collision MakeCollision(Collider& self, Collider& other, const ContactEvent& e, bool selfIsA) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attachedRigidbody();
  col.gameObject = &other.gameObject();
  col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
  col.contacts.reserve(e.points.size());
  for (const auto& p : e.points) {
    ContactPoint cp;
    cp.point = p.point;
    cp.normal = selfIsA ? p.normal : -p.normal;
    cp.separation = p.separation;
    cp.thisCollider = &self;
    cp.otherCollider = &other;
    col.contacts.push_back(cp);
  }
  return col;
}

}  // namespace

// Sends one contact event to A's receivers, then to B's. Any hook may destroy or disable objects,
// so everything is held by handle and looked up again before each call.
void PhysicsSystem::Dispatch(const ContactEvent& e) {
  // Earlier hooks may have removed either collider: skip what is gone.
  auto live = [&](ColliderId id) -> Collider* {
    if (!world_.IsAlive(id)) return nullptr;
    auto* c = static_cast<Collider*>(world_.ColliderUserData(id));
    // Disabled counts as gone. When either side is gone the event is dropped for both.
    return (c && c->isActiveAndEnabled()) ? c : nullptr;
  };
  Collider* a = live(e.a);
  Collider* b = live(e.b);
  if (!a || !b) return;
  ComponentHandle<Collider> ha = MakeHandle(a), hb = MakeHandle(b);
  auto send = [&](ComponentHandle<Collider>& selfH, ComponentHandle<Collider>& otherH, bool selfIsA) {
    Collider* self = selfH.get();
    Collider* other = otherH.get();
    // Checked again because the first side's hooks have run by the time the second side is served.
    // Testing the event's ids also rules out a collider that was disabled and enabled in between,
    // which now has another id.
    if (!self || !other || !world_.IsAlive(e.a) || !world_.IsAlive(e.b)) return;
    GameObject* targets[2];
    int n = Receivers(*self, targets);
    // Taken before the first hook, since the raw targets may not outlive it.
    std::vector<ObjectHandle> handles;
    for (int i = 0; i < n; ++i) handles.push_back(MakeHandle(targets[i]));
    switch (e.type) {
      case ContactEventType::TriggerEnter:
      case ContactEventType::TriggerStay:
      case ContactEventType::TriggerExit:
        for (auto& h : handles) {
          GameObject* g = h.get();
          Collider* o = otherH.get();
          // Stops altogether when either is gone, so a remaining receiver is not told about a
          // collider that no longer exists.
          if (!g || !o) return;
          if (e.type == ContactEventType::TriggerEnter) SendTriggerEnter(*g, *o);
          else if (e.type == ContactEventType::TriggerStay) SendTriggerStay(*g, *o);
          else SendTriggerExit(*g, *o);
        }
        break;
      default: {
        // Built once and shared by the receivers of this side. It holds raw pointers to both
        // colliders, hence the handle checks before each send.
        Collision col = MakeCollision(*self, *other, e, selfIsA);
        for (auto& h : handles) {
          GameObject* g = h.get();
          if (!g || !selfH || !otherH) return;
          if (e.type == ContactEventType::CollisionEnter) SendCollisionEnter(*g, col);
          else if (e.type == ContactEventType::CollisionStay) SendCollisionStay(*g, col);
          else SendCollisionExit(*g, col);
        }
        break;
      }
    }
  };
  send(ha, hb, true);
  send(hb, ha, false);
}

// --- Collider -----------------------------------------------------------------------------------

void Collider::OnEnable() { PhysicsSystem::For(world()).AddCollider(*this); }
void Collider::OnDisable() {
  if (PhysicsSystem* s = world().GetSystem<PhysicsSystem>()) s->RemoveCollider(*this);
}
// While disabled there is nothing to update: AddCollider reads Shape() afresh on enable.
void Collider::ShapeChanged() {
  if (!isActiveAndEnabled()) return;
  PhysicsSystem::For(world()).ColliderShapeChanged(*this);
}
void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // Without an id the stored flag is enough, as AddCollider copies it into the description.
  if (id_) PhysicsSystem::For(world()).ColliderTriggerChanged(*this);
}
// A collider that is not in the physics world gives a default Bounds.
Bounds Collider::bounds() const {
  if (!id_) return {};
  PhysicsSystem* s = world().GetSystem<PhysicsSystem>();
  return s ? s->physicsWorld().ColliderBounds(id_) : Bounds{};
}
// Clamps each axis by itself: with x bounds 0 to 2, x = 5 gives 2 and x = 1 stays 1. A point
// inside the box comes back unchanged.
glm::vec3 Collider::ClosestPointOnBounds(const glm::vec3& point) const {
  Bounds b = bounds();
  return glm::clamp(point, b.min(), b.max());
}
// In the world this is the body actually attached, as of the last resolve. Outside it, the nearest
// enabled body is searched for instead.
Rigidbody* Collider::attachedRigidbody() const {
  if (id_) return body_.get();
  return NearestBody(gameObject());
}

// Sizes here and in the other Shape methods are unscaled; the object's scale travels in the pose
// from PoseOf.
ShapeDesc BoxCollider::Shape() const {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.center = center_;
  s.size = size_;
  return s;
}
ShapeDesc SphereCollider::Shape() const {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}
ShapeDesc CapsuleCollider::Shape() const {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}
ShapeDesc MeshCollider::Shape() const {
  ShapeDesc s;
  s.type = ShapeType::Mesh;
  s.mesh = mesh_;
  s.convex = convex_;
  return s;
}

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

// --- Rigidbody ----------------------------------------------------------------------------------

namespace {
// Null while the body is not in a physics world. Setters then just store their value, and AddBody
// passes it on through Desc().
PhysicsWorld* WorldOf(const Rigidbody& rb) {
  if (!rb.id()) return nullptr;
  PhysicsSystem* s = rb.gameObject().world().GetSystem<PhysicsSystem>();
  return s ? &s->physicsWorld() : nullptr;
}
}  // namespace

// Covers the settings only; AddBody fills in the pose and the user data.
BodyDesc Rigidbody::Desc() const {
  BodyDesc d;
  d.mass = mass_;
  d.isKinematic = isKinematic_;
  d.useGravity = useGravity_;
  d.drag = drag_;
  d.angularDrag = angularDrag_;
  d.constraints = constraints_;
  return d;
}
void Rigidbody::OnEnable() { PhysicsSystem::For(world()).AddBody(*this); }
void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = world().GetSystem<PhysicsSystem>()) s->RemoveBody(*this);
}
void Rigidbody::SetMass(float mass) {
  // Written as !(mass > 0) so that NaN is refused too, as a test for mass <= 0 would let it
  // through. Infinity is caught by isfinite.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody mass must be positive; ignored on '" + gameObject().path() + "'");
    return;
  }
  mass_ = mass;
  if (auto* w = WorldOf(*this)) w->SetMass(id_, mass);
}
void Rigidbody::SetIsKinematic(bool k) {
  isKinematic_ = k;
  if (auto* w = WorldOf(*this)) {
    if (k) {
      // Start following the transform from where the body is now.
      syncedVersion_ = transform().version();
    }
    w->SetKinematic(id_, k);
  }
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (auto* w = WorldOf(*this)) w->SetUseGravity(id_, use);
}
void Rigidbody::SetDrag(float d) {
  drag_ = d;
  // The physics world takes both drags in one call, so each setter passes the other's stored value
  // along.
  if (auto* w = WorldOf(*this)) w->SetDrag(id_, drag_, angularDrag_);
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = d;
  if (auto* w = WorldOf(*this)) w->SetDrag(id_, drag_, angularDrag_);
}
void Rigidbody::SetConstraints(uint32_t c) {
  constraints_ = c;
  if (auto* w = WorldOf(*this)) w->SetConstraints(id_, c);
}
glm::vec3 Rigidbody::velocity() const {
  auto* w = WorldOf(*this);
  return w ? w->Velocity(id_) : glm::vec3(0.0f);
}
// Velocity has no field on the component: without a body in the world the value is dropped, and
// velocity() reads zero.
void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (auto* w = WorldOf(*this)) w->SetVelocity(id_, v);
}
glm::vec3 Rigidbody::angularVelocity() const {
  auto* w = WorldOf(*this);
  return w ? w->AngularVelocity(id_) : glm::vec3(0.0f);
}
void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
  if (auto* w = WorldOf(*this)) w->SetAngularVelocity(id_, v);
}
// Reads the simulated pose, which differs from the transform after a transform move that has not
// been synced yet.
glm::vec3 Rigidbody::position() const {
  auto* w = WorldOf(*this);
  return w ? w->BodyPose(id_).position : transform().position();
}
glm::quat Rigidbody::rotation() const {
  auto* w = WorldOf(*this);
  return w ? w->BodyPose(id_).rotation : transform().rotation();
}
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (auto* w = WorldOf(*this)) w->AddForce(id_, f, mode);
}
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) {
  // Turns the force from the body's local axes to world axes. For a body rotated 90 degrees about
  // Y, a local (0, 0, 1) pushes along world (1, 0, 0).
  if (auto* w = WorldOf(*this)) w->AddForce(id_, w->BodyPose(id_).rotation * f, mode);
}
void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
  if (auto* w = WorldOf(*this)) w->AddForceAtPosition(id_, f, p, mode);
}
void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (auto* w = WorldOf(*this)) w->AddTorque(id_, t, mode);
}
void Rigidbody::AddExplosionForce(float force, const glm::vec3& p, float radius, float up, ForceMode mode) {
  if (auto* w = WorldOf(*this)) w->AddExplosionForce(id_, force, p, radius, up, mode);
}
void Rigidbody::Sleep() {
  if (auto* w = WorldOf(*this)) w->Sleep(id_);
}
bool Rigidbody::IsSleeping() const {
  auto* w = WorldOf(*this);
  return w && w->IsSleeping(id_);
}
void Rigidbody::WakeUp() {
  if (auto* w = WorldOf(*this)) w->WakeUp(id_);
}

// --- Joint --------------------------------------------------------------------------------------

Rigidbody* Joint::connectedBody() const { return connected_.get(); }
void Joint::SetConnectedBody(Rigidbody* body) {
  // Null stores an empty handle, which ties the joint to the world. That differs from a body
  // destroyed later, whose id stays in the handle and keeps the joint out.
  connected_ = body ? MakeHandle(body) : ComponentHandle<Rigidbody>();
  MarkDirty();
}
void Joint::OnEnable() { PhysicsSystem::For(world()).AddJoint(*this); }
void Joint::OnDisable() {
  if (PhysicsSystem* s = world().GetSystem<PhysicsSystem>()) s->RemoveJoint(*this);
}

// --- Physics (static queries) -------------------------------------------------------------------

namespace {

// Logs on every call made without a current world. With one, it may create the world's
// PhysicsSystem.
PhysicsSystem* Current() {
  World* w = World::Current();
  if (!w) {
    Log::Error("Physics query with no current world");
    return nullptr;
  }
  return &PhysicsSystem::For(*w);
}

Collider* ColliderOf(PhysicsSystem& s, ColliderId id) {
  return static_cast<Collider*>(s.physicsWorld().ColliderUserData(id));
}

RaycastHit Convert(PhysicsSystem& s, const PhysicsHit& h) {
  RaycastHit r;
  r.collider = ColliderOf(s, h.collider);
  // A hit on a collider without a body leaves the rigidbody null.
  r.rigidbody = h.body ? static_cast<Rigidbody*>(s.physicsWorld().BodyUserData(h.body)) : nullptr;
  r.point = h.point;
  r.normal = h.normal;
  r.distance = h.distance;
  return r;
}

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* outHit,
                      uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* s = Current();
  if (!s) return false;
  PhysicsHit h;
  if (!s->physicsWorld().Raycast(origin, direction, maxDistance, &h, layerMask, triggers)) return false;
  // On a miss the caller's hit is left untouched; a null outHit asks just for the yes or no.
  if (outHit) *outHit = Convert(*s, h);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  PhysicsSystem* s = Current();
  if (!s) return out;
  std::vector<PhysicsHit> hits;
  s->physicsWorld().RaycastAll(origin, direction, maxDistance, hits, layerMask, triggers);
  for (const auto& h : hits) out.push_back(Convert(*s, h));
  return out;
}

int Physics::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, std::span<RaycastHit> outHits,
                             float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* s = Current();
  if (!s) return 0;
  std::vector<PhysicsHit> hits;
  s->physicsWorld().RaycastAll(origin, direction, maxDistance, hits, layerMask, triggers);
  // All hits are gathered in a temporary vector and then cut to the caller's span: 10 hits with
  // room for 4 return the nearest 4.
  size_t n = std::min(hits.size(), outHits.size());
  for (size_t i = 0; i < n; ++i) outHits[i] = Convert(*s, hits[i]);
  return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  // This size is also the limit on the result, which is trimmed to the real count below.
  std::vector<Collider*> out(4096);  // more than any level holds around one point
  int n = OverlapSphereNonAlloc(center, radius, out, layerMask, triggers);
  out.resize(static_cast<size_t>(n));
  return out;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> out,
                                   uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* s = Current();
  if (!s || out.empty()) return 0;
  ColliderId small[64];
  // Declared outside the branch because `ids` may view it until the end of the function. Up to 64
  // results fit in the stack array: a span of 10 uses 10 of its entries, one of 4096 allocates.
  std::vector<ColliderId> big;
  std::span<ColliderId> ids(small, std::min<size_t>(out.size(), 64));
  if (out.size() > 64) {
    big.resize(out.size());
    ids = big;
  }
  int n = s->physicsWorld().OverlapSphere(center, radius, ids, layerMask, triggers);
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = ColliderOf(*s, ids[static_cast<size_t>(i)]);
  return n;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* outHit,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* s = Current();
  if (!s) return false;
  PhysicsHit h;
  if (!s->physicsWorld().SphereCast(origin, radius, direction, maxDistance, &h, layerMask, triggers)) return false;
  if (outHit) *outHit = Convert(*s, h);
  return true;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Uses the world of `a` rather than the current one, so no current world is needed.
  PhysicsSystem::For(a.gameObject().world()).IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(Collider& a, Collider& b) {
  return PhysicsSystem::For(a.gameObject().world()).GetIgnoreCollision(a, b);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsSystem* s = Current();
  if (!s) return;
  s->layerMatrix().SetCollides(a, b, !ignore);
  // Changing the matrix affects later filtering; this call applies it to pairs already in the
  // world.
  s->RefilterLayers();
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* s = Current();
  // Collides() is false for a layer outside 0..31, so such a layer is reported as ignored. Without
  // a current world the answer is false.
  return s && !s->layerMatrix().Collides(a, b);
}
glm::vec3 Physics::gravity() {
  PhysicsSystem* s = Current();
  // Without a current world the error is logged and a fixed downward default is returned.
  return s ? s->physicsWorld().gravity() : glm::vec3(0, -9.81f, 0);
}
void Physics::SetGravity(const glm::vec3& g) {
  if (PhysicsSystem* s = Current()) s->physicsWorld().SetGravity(g);
}
void Physics::SyncTransforms() {
  if (PhysicsSystem* s = Current()) s->SyncTransforms();
}

}  // namespace engine
