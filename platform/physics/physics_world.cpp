/*
 * Wraps a Bullet dynamics world behind generation-checked ids for colliders, bodies and joints. A
 * collider starts as its own static or trigger collision object; attaching a solid one moves its
 * shape into the body's compound, while an attached trigger keeps its own object and rides along.
 * Changes of layer, trigger state or attachment take objects out of the world and add them again,
 * so that Bullet drops cached pairs and asks the pair filter afresh. Step advances the simulation
 * once, moves the riders, then compares the touching pairs with those of the previous step to fill
 * events_. Queries go through Bullet callbacks that map a hit object and child index back to a
 * collider before testing it.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {
namespace {

// The kind is kept in Bullet's user index 2 and the slot index in the user index, so that a
// callback holding a bare btCollisionObject can find its record. An object with neither kind, such
// as the probe in OverlapSphere, maps to no collider.
constexpr int kKindCollider = 1;  // a collider with its own collision object
constexpr int kKindBody = 2;      // a rigid body (compound of its solid colliders)
// Contact points farther apart than this do not count as touching.
constexpr float kTouchTolerance = 0.01f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion constructor takes w last and glm's takes it first. All components are
// scalars, so a mixed-up order would still compile and give wrong rotations.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Besides non-finite parts this rejects a quaternion shorter than about 1e-6 (squared length
// 1e-12), which has no usable direction for ToBt to normalize.
bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
         glm::dot(q, q) > 1e-12f;
}

// Slot storage behind the ids. An id is an index plus a generation, and Get returns null unless
// the record is alive and the generations match. Example: slot 3 is handed out with generation 1,
// freed and handed out again with generation 2; the old id {3, 1} then finds nothing instead of
// the new owner.
template <class Rec>
struct Slots {
  std::vector<Rec> items;
  std::vector<uint32_t> freeList;

  template <class Id>
  Rec* Get(Id id) {
    if (id.index >= items.size()) return nullptr;
    Rec& r = items[id.index];
    return (r.alive && r.generation == id.generation) ? &r : nullptr;
  }
  template <class Id>
  const Rec* Get(Id id) const {
    if (id.index >= items.size()) return nullptr;
    const Rec& r = items[id.index];
    return (r.alive && r.generation == id.generation) ? &r : nullptr;
  }
  // May grow the vector, so pointers and references to records taken before this call can dangle;
  // the callers fetch their record afterwards. Freed slots are reused first, the latest one first.
  uint32_t Allocate() {
    uint32_t i;
    if (!freeList.empty()) {
      i = freeList.back();
      freeList.pop_back();
    } else {
      i = static_cast<uint32_t>(items.size());
      items.emplace_back();
    }
    Rec& r = items[i];
    uint32_t gen = r.generation + 1;
    // The generation skips 0 when it wraps, so no live record carries generation 0.
    if (gen == 0) gen = 1;
    // Assigning a fresh record releases whatever the previous owner left in the slot and resets
    // the fields to their defaults. The generation is written back after it because this line
    // clears that too.
    r = Rec{};
    r.generation = gen;
    r.alive = true;
    return i;
  }
  // Marks the slot reusable but releases nothing else. Callers must have taken the Bullet objects
  // out of the world first.
  void Free(uint32_t i) {
    items[i].alive = false;
    freeList.push_back(i);
  }
};

}  // namespace

// A solid attached to a body is simulated through the body's compound, and its own object, if it
// has one, stays out of the world. Static solids and triggers are simulated or tested through
// their own object, with inWorld telling whether Bullet currently holds it.
struct ColliderRec {
  uint32_t generation = 0;
  bool alive = false;
  ShapeDesc shape;
  bool trigger = false;
  int layer = 0;
  void* user = nullptr;
  PhysicsPose pose;
  // Built geometry (scale baked in).
  std::unique_ptr<btCollisionShape> btShape;
  // The triangle array stores raw pointers into meshVerts and meshIdx, so neither vector may be
  // resized while a triangle mesh shape built from them is in use. Moving the record is fine,
  // because a moved vector keeps its buffer.
  std::vector<btScalar> meshVerts;
  std::vector<int> meshIdx;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // Own collision object: static solids and all triggers.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  // Attachment.
  uint32_t body = UINT32_MAX;
  btTransform local = btTransform::getIdentity();  // shape transform relative to the body
};

// Bullet's rigid body holds raw pointers to the motion state and the compound. Members are
// destroyed in reverse order, so rb has to stay declared after them.
struct BodyRec {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rb;
  // The position in this list is the child index in the compound. ColliderOf and SetColliderPose
  // rely on that, so a change to the list must be followed by RebuildCompound.
  std::vector<uint32_t> solids;    // collider indices, compound child order
  std::vector<uint32_t> triggers;  // riders
  // Kept while the body is kinematic too, when Bullet is given mass 0, so that the value is there
  // again once the body turns dynamic.
  float mass = 1.0f;
  bool kinematic = false;
  bool useGravity = true;
  uint32_t constraints = 0;
  void* user = nullptr;
  // Linear velocity sampled before the solver runs. Contact events use it because the solver has
  // already removed the approach speed by the time they are built.
  glm::vec3 preStepVelocity{0.0f};
};

// The constraint can be null on a live joint: BuildJoint removes the old one before it checks that
// the connected body still exists.
struct JointRec {
  uint32_t generation = 0;
  bool alive = false;
  JointDesc desc;
  std::unique_ptr<btTypedConstraint> constraint;
};

using PairKey = std::pair<ColliderId, ColliderId>;

// The Impl is itself the broadphase pair filter. Declaration order matters: the world points to
// the dispatcher, broadphase, solver and config above it, and the slots below it are destroyed
// before it.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
  PhysicsWorld* owner = nullptr;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Slots<ColliderRec> colliders;
  Slots<BodyRec> bodies;
  Slots<JointRec> joints;
  // Keyed by slot index without a generation, so DestroyCollider has to erase the entries;
  // otherwise the next collider in that slot would inherit them.
  std::set<std::pair<uint32_t, uint32_t>> ignored;  // collider index pairs (low, high)
  // Pairs that touched at the end of the last step, which is what tells enter from stay and finds
  // exits. In a pair of trigger and solid the trigger comes first; two triggers are ordered by id.
  std::map<PairKey, bool> triggerPairs;
  std::map<PairKey, bool> collisionPairs;
  PhysicsWorld::QueryFilter queryFilter = nullptr;

  Impl() {
    // With this callback set, Bullet asks needBroadphaseCollision instead of comparing the group
    // and mask bits of the proxies.
    world.getPairCache()->setOverlapFilterCallback(this);
    // Static colliders only change AABB when moved (SetColliderPose updates them).
    world.setForceUpdateAllAabbs(false);
  }
  // Unlinks everything while the world still exists. The slots are destroyed before the world, so
  // without this the world's destructor would walk over dangling pointers. Constraints go first
  // because they refer to the bodies.
  ~Impl() override {
    for (auto& j : joints.items)
      if (j.alive && j.constraint) world.removeConstraint(j.constraint.get());
    for (auto& c : colliders.items)
      if (c.alive && c.inWorld) world.removeCollisionObject(c.object.get());
    for (auto& b : bodies.items)
      if (b.alive && b.rb) world.removeRigidBody(b.rb.get());
  }

  // Builds the id from the slot's current generation. The index must be in range; liveness is not
  // checked here.
  ColliderId IdOf(uint32_t i) const { return ColliderId{i, colliders.items[i].generation}; }
  BodyId BodyIdOf(uint32_t i) const { return BodyId{i, bodies.items[i].generation}; }

  bool Ignored(uint32_t a, uint32_t b) const {
    if (ignored.empty()) return false;
    return ignored.count({std::min(a, b), std::max(a, b)}) != 0;
  }

  bool PairAllowed(uint32_t a, uint32_t b) const {
    const ColliderRec& ca = colliders.items[a];
    const ColliderRec& cb = colliders.items[b];
    if (!owner->matrix_.Collides(ca.layer, cb.layer)) return false;
    return !Ignored(a, b);
  }

  // --- broadphase filter: layers, ignores, at least one dynamic body, no triggers -------
  bool IsDynamicObject(const btCollisionObject* o) const {
    return o->getUserIndex2() == kKindBody && !bodies.items[o->getUserIndex()].kinematic;
  }
  // Decides whether Bullet may create a contact pair, asked when two boxes start to overlap and
  // not on each step. That is why changes to layers, ignores or kinematic state must remove and
  // add the objects again. Triggers are refused because ComputeTriggers tests them separately, and
  // two objects that are both static or kinematic have nothing to solve.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return false;
    for (auto* o : {o0, o1})
      if (o->getUserIndex2() == kKindCollider && colliders.items[o->getUserIndex()].trigger) return false;
    if (!IsDynamicObject(o0) && !IsDynamicObject(o1)) return false;
    std::vector<uint32_t> s0 = SolidsOf(o0), s1 = SolidsOf(o1);
    // One allowed pair of solids is enough to let two compounds meet. A body without solids yields
    // no pair at all, which keeps its placeholder sphere from colliding. ComputeCollisions asks
    // PairAllowed again for the exact colliders before it reports a contact.
    for (uint32_t a : s0)
      for (uint32_t b : s1)
        if (PairAllowed(a, b)) return true;
    return false;
  }
  std::vector<uint32_t> SolidsOf(const btCollisionObject* o) const {
    if (o->getUserIndex2() == kKindBody) return bodies.items[o->getUserIndex()].solids;
    if (o->getUserIndex2() == kKindCollider) return {static_cast<uint32_t>(o->getUserIndex())};
    return {};
  }

  // The collider a hit on object `o` with compound child `child` belongs to; UINT32_MAX if none.
  uint32_t ColliderOf(const btCollisionObject* o, int child) const {
    if (o->getUserIndex2() == kKindCollider) return static_cast<uint32_t>(o->getUserIndex());
    if (o->getUserIndex2() == kKindBody) {
      const BodyRec& b = bodies.items[o->getUserIndex()];
      if (b.solids.empty()) return UINT32_MAX;
      // A missing or out-of-range child index falls back to the first solid. With two solids,
      // child 1 gives the second, while -1 or 5 gives the first.
      if (child < 0 || child >= static_cast<int>(b.solids.size())) child = 0;
      return b.solids[child];
    }
    return UINT32_MAX;
  }
  static int ChildIndexOf(const btCollisionObjectWrapper* w) {
    // The wrapper right under the root compound carries the child index.
    while (w && w->m_parent && w->m_parent->m_parent) w = w->m_parent;
    if (w && w->m_parent && w->m_parent->getCollisionShape()->isCompound()) return w->m_index;
    return -1;
  }

  // --- shapes ---------------------------------------------------------------------------
  static bool BuildShape(ColliderRec& c, bool forceConvex, std::string* err) {
    const ShapeDesc& s = c.shape;
    glm::vec3 sc = glm::abs(c.pose.scale);
    if (!Finite(sc) || !Finite(s.center) || !Finite(s.size) || !std::isfinite(s.radius) ||
        !std::isfinite(s.height)) {
      if (err) *err = "collider shape has non-finite values";
      return false;
    }
    c.btShape.reset();
    c.meshArray.reset();
    switch (s.type) {
      case ShapeType::Box: {
        // Negative sizes and scales count by their magnitude and a flat box keeps a minimal
        // thickness. Example: size 2 at scale 0.5 gives a half extent of 0.5, and size 0 gives
        // 0.0001.
        glm::vec3 half = glm::max(glm::abs(s.size) * sc * 0.5f, glm::vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet keeps the outer size of a box and shrinks its core by the margin. A margin above
        // the half extent would turn the core inside out, so a box with half extent 0.01 gets
        // margin 0.01 instead of 0.04.
        box->setMargin(std::min({0.04f, half.x, half.y, half.z}));
        c.btShape = std::move(box);
        break;
      }
      case ShapeType::Sphere: {
        // A sphere cannot be stretched, so the largest axis of the scale wins: radius 0.5 at scale
        // (1, 2, 1) becomes 1.
        float r = std::max(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}), 1e-4f);
        c.btShape = std::make_unique<btSphereShape>(r);
        break;
      }
      case ShapeType::Capsule: {
        int d = std::clamp(s.direction, 0, 2);
        // The radius follows the larger scale of the two axes across the capsule, the height the
        // scale along it.
        float other = d == 0 ? std::max(sc.y, sc.z) : d == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
        float r = std::max(std::abs(s.radius) * other, 1e-4f);
        float h = std::abs(s.height) * sc[d];
        // The height covers the caps, whereas Bullet wants the length between the cap centres.
        // Example along y: radius 0.5, height 2, scale (1, 3, 1) gives r = 0.5, h = 6 and a
        // cylinder of 5. If the caps use up the whole height, the length is 0 and the capsule is a
        // sphere.
        float cyl = std::max(0.0f, h - 2.0f * r);
        if (d == 0) c.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d == 1) c.btShape = std::make_unique<btCapsuleShape>(r, cyl);
        else c.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        break;
      }
      case ShapeType::Mesh: {
        if (!s.mesh || s.mesh->positions.empty() || s.mesh->indices.size() < 3) {
          if (err) *err = "mesh collider has no triangles";
          return false;
        }
        const auto& m = *s.mesh;
        for (const auto& p : m.positions)
          if (!Finite(p)) {
            if (err) *err = "mesh collider has non-finite positions";
            return false;
          }
        if (s.convex || forceConvex) {
          auto hull = std::make_unique<btConvexHullShape>();
          // Vertices take the signed scale, not its magnitude, so a negative scale mirrors the
          // mesh. The box is left alone per point and computed once below.
          for (const auto& p : m.positions) hull->addPoint(ToBt(p * c.pose.scale), false);
          hull->recalcLocalAabb();
          c.btShape = std::move(hull);
          break;
        }
        // Indices that do not fill a triangle are dropped: 7 indices give 2 triangles and 6 used
        // entries.
        size_t tris = m.indices.size() / 3;
        c.meshIdx.resize(tris * 3);
        for (size_t i = 0; i < tris * 3; ++i) {
          // Bullet reads vertices through these indices without a bounds check, so a bad index has
          // to be caught here.
          if (m.indices[i] >= m.positions.size()) {
            if (err) *err = "mesh collider index out of range";
            return false;
          }
          c.meshIdx[i] = static_cast<int>(m.indices[i]);
        }
        c.meshVerts.resize(m.positions.size() * 3);
        for (size_t i = 0; i < m.positions.size(); ++i) {
          glm::vec3 p = m.positions[i] * c.pose.scale;
          c.meshVerts[i * 3] = p.x;
          c.meshVerts[i * 3 + 1] = p.y;
          c.meshVerts[i * 3 + 2] = p.z;
        }
        c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(tris), c.meshIdx.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(m.positions.size()), c.meshVerts.data(), 3 * static_cast<int>(sizeof(btScalar)));
        c.btShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
        break;
      }
    }
    return true;
  }

  // Shape transform relative to the owner pose (the centre offset, scaled).
  static btTransform CenterOffset(const ColliderRec& c) {
    if (c.shape.type == ShapeType::Mesh) return btTransform::getIdentity();
    return btTransform(btQuaternion::getIdentity(), ToBt(c.shape.center * c.pose.scale));
  }
  static btTransform OwnerTransform(const ColliderRec& c) { return ToBt(c.pose.position, c.pose.rotation); }
  // An attached solid is asked for first because its own object may still exist from before the
  // attachment and hold an old transform.
  btTransform ShapeWorld(const ColliderRec& c) const {
    if (c.body != UINT32_MAX && !c.trigger) return bodies.items[c.body].rb->getWorldTransform() * c.local;
    if (c.object) return c.object->getWorldTransform();
    return OwnerTransform(c) * CenterOffset(c);
  }

  // --- world membership -----------------------------------------------------------------
  void AddStandalone(uint32_t ci) {
    ColliderRec& c = colliders.items[ci];
    if (!c.object) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setUserIndex(static_cast<int>(ci));
      c.object->setUserIndex2(kKindCollider);
    }
    // Set on each call because BuildShape may have replaced the shape since the object was last in
    // the world.
    c.object->setCollisionShape(c.btShape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    // Static colliders rest (as Bullet's static bodies do); triggers stay awake so that the
    // per-step AABB update follows their riders.
    c.object->forceActivationState(c.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // A rider is placed from the body's current transform, since its stored pose dates from before
    // the body moved.
    if (c.body != UINT32_MAX)
      c.object->setWorldTransform(bodies.items[c.body].rb->getWorldTransform() * c.local);
    else
      c.object->setWorldTransform(OwnerTransform(c) * CenterOffset(c));
    world.addCollisionObject(c.object.get(), static_cast<int>(LayerBit(c.layer)),
                             static_cast<int>(owner->matrix_.Row(c.layer)));
    c.inWorld = true;
  }
  void RemoveStandalone(uint32_t ci) {
    ColliderRec& c = colliders.items[ci];
    if (c.inWorld) world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  }

  // Union over the solids, 0 for a body without any. The pair filter above looks at the solids
  // themselves and does not read these bits.
  uint32_t BodyGroup(const BodyRec& b) const {
    uint32_t g = 0;
    for (uint32_t s : b.solids) g |= LayerBit(colliders.items[s].layer);
    return g;
  }
  uint32_t BodyMask(const BodyRec& b) const {
    uint32_t m = 0;
    for (uint32_t s : b.solids) m |= owner->matrix_.Row(colliders.items[s].layer);
    return m;
  }
  // Removing the body makes Bullet drop its cached pairs and manifolds, and adding it runs the
  // pair filter again. Gravity comes last because addRigidBody gives world gravity to a dynamic
  // body that is not flagged otherwise, which would undo useGravity = false on the first add.
  void ReaddBody(uint32_t bi) {
    BodyRec& b = bodies.items[bi];
    if (b.rb->isInWorld()) world.removeRigidBody(b.rb.get());
    world.addRigidBody(b.rb.get(), static_cast<int>(BodyGroup(b)), static_cast<int>(BodyMask(b)));
    ApplyGravity(b);
  }
  void ApplyGravity(BodyRec& b) {
    if (b.kinematic) return;
    if (b.useGravity) {
      // The flag and the value go together: the flag keeps Bullet from handing out world gravity
      // on a later add or gravity change, the value is what acts on the body now.
      b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      b.rb->setGravity(world.getGravity());
    } else {
      b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.rb->setGravity(btVector3(0, 0, 0));
    }
  }
  void UpdateMassProps(BodyRec& b) {
    if (b.kinematic) {
      // Bullet treats mass 0 as infinite, so contacts cannot push a kinematic body.
      b.rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      if (!b.solids.empty()) b.compound->calculateLocalInertia(b.mass, inertia);
      else inertia = btVector3(1, 1, 1) * (b.mass * 0.1f);
      b.rb->setMassProps(b.mass, inertia);
    }
    b.rb->updateInertiaTensor();
  }
  // Refills the compound from the solids list in list order, which is what keeps child indices and
  // list positions equal. Mass properties follow because the inertia depends on the children.
  void RebuildCompound(uint32_t bi) {
    BodyRec& b = bodies.items[bi];
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (uint32_t s : b.solids) b.compound->addChildShape(colliders.items[s].local, colliders.items[s].btShape.get());
    // An empty compound has an inverted AABB that Bullet would flag as overflow: keep a
    // tiny placeholder child that takes part in no pair (the filter sees no solids).
    if (b.solids.empty()) b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    b.compound->recalculateLocalAabb();
    UpdateMassProps(b);
    ReaddBody(bi);  // drops manifolds that refer to old child indices
  }

  bool BuildJoint(JointRec& j);
  void ForgetPairsOfBody(uint32_t bi) {
    BodyRec& b = bodies.items[bi];
    for (uint32_t s : b.solids) ForgetPairs(IdOf(s));
    for (uint32_t t : b.triggers) ForgetPairs(IdOf(t));
  }
  // Removes the collider from the remembered pairs without an event. Whatever it touched gets no
  // exit, and if the two still touch at the next step they are reported as an enter.
  void ForgetPairs(ColliderId id) {
    for (auto* pairs : {&triggerPairs, &collisionPairs})
      for (auto it = pairs->begin(); it != pairs->end();)
        it = (it->first.first == id || it->first.second == id) ? pairs->erase(it) : std::next(it);
  }

  // Bullet moves the body but knows nothing of the triggers that ride on it, since those are
  // separate objects. They are placed here from the body transform and their local offset.
  void UpdateRiders() {
    for (auto& b : bodies.items) {
      if (!b.alive) continue;
      for (uint32_t t : b.triggers) {
        ColliderRec& c = colliders.items[t];
        if (c.object) c.object->setWorldTransform(b.rb->getWorldTransform() * c.local);
      }
    }
  }

  // --- contacts -------------------------------------------------------------------------
  struct PairCollector : btCollisionWorld::ContactResultCallback {
    const Impl* impl;
    const btCollisionObject* self;
    uint32_t selfCollider;
    std::set<uint32_t>* out;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Bullet can report points that are close but not touching; those beyond the tolerance do
      // not count as an overlap.
      if (cp.getDistance() > kTouchTolerance) return 0;
      // Bullet may swap the two objects to suit its algorithm, so the other side is found by
      // comparison and not by position.
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
      uint32_t c = impl->ColliderOf(other->getCollisionObject(), ChildIndexOf(other));
      // A direct pair test bypasses the broadphase filter, so layers and ignores are checked here.
      if (c != UINT32_MAX && c != selfCollider && impl->PairAllowed(selfCollider, c)) out->insert(c);
      return 0;
    }
  };

  // Finds the overlaps of each trigger in the world and turns the difference from the last step
  // into events. The broadphase supplies candidates by box, then an exact pair test fills the set
  // of hits. Poses and boxes must be current, so Step runs UpdateRiders and updateAabbs first. The
  // ordered maps make the event order depend on ids rather than on Bullet's internal order.
  void ComputeTriggers(std::vector<ContactEvent>& events) {
    std::map<PairKey, bool> now;
    for (uint32_t ti = 0; ti < colliders.items.size(); ++ti) {
      ColliderRec& t = colliders.items[ti];
      if (!t.alive || !t.trigger || !t.inWorld) continue;
      struct Cands : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> list;
        bool process(const btBroadphaseProxy* p) override {
          list.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
          return true;
        }
      } cands;
      btVector3 mn, mx;
      t.object->getCollisionShape()->getAabb(t.object->getWorldTransform(), mn, mx);
      broadphase.aabbTest(mn, mx, cands);
      std::set<uint32_t> hits;
      for (btCollisionObject* o : cands.list) {
        if (o == t.object.get()) continue;
        // A trigger does not report the body it rides on, nor, below, the other triggers on that
        // body.
        if (o->getUserIndex2() == kKindBody && static_cast<uint32_t>(o->getUserIndex()) == t.body) continue;
        if (o->getUserIndex2() == kKindCollider) {
          const ColliderRec& oc = colliders.items[o->getUserIndex()];
          if (t.body != UINT32_MAX && oc.body == t.body) continue;  // same body
        }
        PairCollector pc;
        pc.impl = this;
        pc.self = t.object.get();
        pc.selfCollider = ti;
        pc.out = &hits;
        world.contactPairTest(t.object.get(), o, pc);
      }
      for (uint32_t h : hits) {
        ColliderId a = IdOf(ti), b = IdOf(h);
        bool otherTrigger = colliders.items[h].trigger;
        // Two triggers find each other once from either side. Sorting the ids gives both finds the
        // same key, so one event results. With a solid the trigger stays in front even if its id
        // is larger.
        if (otherTrigger && b < a) std::swap(a, b);  // trigger-trigger: one event per pair
        now[{a, b}] = true;
      }
    }
    for (auto& [k, v] : now) {
      ContactEvent e;
      e.type = triggerPairs.count(k) ? ContactEventType::TriggerStay : ContactEventType::TriggerEnter;
      e.a = k.first;
      e.b = k.second;
      events.push_back(std::move(e));
    }
    // Pairs of the last step that are missing now have ended. Colliders destroyed in between were
    // already taken out by ForgetPairs, so no exit names a dead collider.
    for (auto& [k, v] : triggerPairs)
      if (!now.count(k)) {
        ContactEvent e;
        e.type = ContactEventType::TriggerExit;
        e.a = k.first;
        e.b = k.second;
        events.push_back(std::move(e));
      }
    triggerPairs = std::move(now);
  }

  glm::vec3 PreVelocityOf(uint32_t ci) const {
    // A standalone collider does not move by simulation and counts as velocity zero.
    const ColliderRec& c = colliders.items[ci];
    if (c.body == UINT32_MAX) return glm::vec3(0.0f);
    return bodies.items[c.body].preStepVelocity;
  }

  // Reads the manifolds that the step left in the dispatcher, groups their points by collider pair
  // and compares the pairs with the last step. Several solids on one body give separate events
  // because the child index picks the collider.
  void ComputeCollisions(std::vector<ContactEvent>& events) {
    std::map<PairKey, std::vector<ContactPointData>> now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.getDistance() > kTouchTolerance) continue;
        uint32_t c0 = ColliderOf(o0, pt.m_index0);
        uint32_t c1 = ColliderOf(o1, pt.m_index1);
        if (c0 == UINT32_MAX || c1 == UINT32_MAX || c0 == c1) continue;
        if (!PairAllowed(c0, c1)) continue;
        ColliderId a = IdOf(c0), b = IdOf(c1);
        glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from 1 toward 0
        glm::vec3 point = ToGlm(pt.getPositionWorldOnB());
        // The key is sorted so that a pair keeps its identity whichever object Bullet puts first.
        // After a swap the normal is flipped and the point is taken from the other surface, so in
        // both cases the normal runs from b toward a and the point lies on b.
        if (b < a) {
          std::swap(a, b);
          normal = -normal;
          point = ToGlm(pt.getPositionWorldOnA());
        }
        now[{a, b}].push_back({point, normal, pt.getDistance()});
      }
    }
    for (auto& [k, pts] : now) {
      ContactEvent e;
      e.type = collisionPairs.count(k) ? ContactEventType::CollisionStay : ContactEventType::CollisionEnter;
      e.a = k.first;
      e.b = k.second;
      // Velocity of a relative to b before the step. A ball falling at (0, -5, 0) onto a static
      // floor gives (0, -5, 0) when the ball is a, and (0, 5, 0) when the floor is.
      e.relativeVelocity = PreVelocityOf(k.first.index) - PreVelocityOf(k.second.index);
      e.points = std::move(pts);
      events.push_back(std::move(e));
    }
    for (auto& [k, v] : collisionPairs)
      if (!now.count(k)) {
        ContactEvent e;
        e.type = ContactEventType::CollisionExit;
        e.a = k.first;
        e.b = k.second;
        e.relativeVelocity = PreVelocityOf(k.first.index) - PreVelocityOf(k.second.index);
        events.push_back(std::move(e));
      }
    // The points were moved into the events above, but the keys of the map are intact and become
    // the memory for the next step.
    collisionPairs.clear();
    for (auto& [k, v] : now) collisionPairs[k] = true;
  }

  // --- queries --------------------------------------------------------------------------
  bool QueryAccepts(uint32_t ci, uint32_t mask, QueryTriggers trig) const {
    if (ci == UINT32_MAX) return false;
    const ColliderRec& c = colliders.items[ci];
    if (!(LayerBit(c.layer) & mask)) return false;
    if (c.trigger && trig == QueryTriggers::Ignore) return false;
    return !queryFilter || queryFilter(c.user);
  }
  // Coarse test that lets Bullet skip whole objects. A body passes if one of its solids would, so
  // the hit callbacks still have to test the collider that was actually hit. A body without solids
  // is refused, which hides the placeholder from queries.
  bool ObjectMayAccept(const btCollisionObject* o, uint32_t mask, QueryTriggers trig) const {
    if (o->getUserIndex2() == kKindCollider) return QueryAccepts(o->getUserIndex(), mask, trig);
    if (o->getUserIndex2() == kKindBody) {
      for (uint32_t s : bodies.items[o->getUserIndex()].solids)
        if (QueryAccepts(s, mask, trig)) return true;
    }
    return false;
  }
  // True when `p` lies strictly inside the collider's convex primitive.
  bool PointInside(uint32_t ci, const glm::vec3& p) const {
    const ColliderRec& c = colliders.items[ci];
    // Moves the point into the shape's own space, where the primitives are centred and aligned
    // with the axes.
    btVector3 lp = ShapeWorld(c).inverse() * ToBt(p);
    switch (c.shape.type) {
      case ShapeType::Box: {
        btVector3 h = static_cast<const btBoxShape*>(c.btShape.get())->getHalfExtentsWithMargin();
        return std::abs(lp.x()) < h.x() && std::abs(lp.y()) < h.y() && std::abs(lp.z()) < h.z();
      }
      case ShapeType::Sphere:
        return lp.length() < static_cast<const btSphereShape*>(c.btShape.get())->getRadius();
      case ShapeType::Capsule: {
        auto* cap = static_cast<const btCapsuleShape*>(c.btShape.get());
        int up = cap->getUpAxis();
        float hh = cap->getHalfHeight();
        btVector3 q(0, 0, 0);  // nearest point of the core segment
        // Clamping to the segment turns the test into a sphere test around the nearest core point.
        // Example with half height 1 and radius 0.5: a point 1.3 up the axis is 0.3 from the
        // segment end and inside, one at 1.6 is 0.6 away and outside.
        q[up] = std::clamp<btScalar>(lp[up], -hh, hh);
        return (lp - q).length() < cap->getRadius();
      }
      case ShapeType::Mesh: {
        // Concave meshes: back faces are filtered instead. Hulls: signed distance.
        if (!c.btShape->isConvex()) return false;
        btGjkEpaSolver2::sResults res;
        return btGjkEpaSolver2::SignedDistance(ToBt(p), 0, static_cast<const btConvexShape*>(c.btShape.get()),
                                               ShapeWorld(c), res) < 0;
      }
    }
    return false;
  }

  // Collects ray hits in one of two modes. In closest mode the ray is shortened at each accepted
  // hit so that Bullet can skip what lies behind it; in all mode its length is left alone and the
  // nearest hit per collider is kept.
  struct RayCollector : btCollisionWorld::RayResultCallback {
    const Impl* impl;
    uint32_t mask;
    QueryTriggers trig;
    glm::vec3 from, to;
    bool all = false;
    std::map<uint32_t, PhysicsHit> hits;  // all mode: per collider, nearest
    bool have = false;
    PhysicsHit best;                      // closest mode
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl->ObjectMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, trig);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      const btCollisionObject* o = r.m_collisionObject;
      // For a compound Bullet puts the child index into m_triangleIndex; for a standalone mesh the
      // same field holds a triangle number, which must not be taken for a child.
      if (o->getUserIndex2() != kKindBody) child = -1;
      uint32_t ci = impl->ColliderOf(o, child);
      // Returning the current fraction leaves the ray as long as it was, so a refused collider
      // does not hide the ones behind it.
      if (!impl->QueryAccepts(ci, mask, trig)) return m_closestHitFraction;
      // A ray that starts inside a convex shape does not hit that shape.
      if (impl->PointInside(ci, from)) return m_closestHitFraction;
      float len = glm::length(to - from);
      PhysicsHit h;
      h.collider = impl->IdOf(ci);
      uint32_t b = impl->colliders.items[ci].body;
      if (b != UINT32_MAX) h.body = impl->BodyIdOf(b);
      h.distance = r.m_hitFraction * len;
      h.point = from + (to - from) * r.m_hitFraction;
      // Bullet delivers the normal in object space for some shapes and says so in the flag.
      btVector3 nrm = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      h.normal = nrm.length2() > 0 ? ToGlm(nrm.normalized()) : glm::vec3(0.0f);
      m_collisionObject = o;
      if (!all) {
        if (!have || h.distance < best.distance) best = h;
        have = true;
        m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
      }
      auto it = hits.find(ci);
      if (it == hits.end() || h.distance < it->second.distance) hits[ci] = h;
      // Fraction 1 keeps the ray at full length, so colliders behind this one are still reported.
      return btScalar(1);
    }
  };

  // Validates a ray and computes its end point. The direction need not be unit length: (0, 0, 2)
  // with distance 5 ends 5 units along z. Zero directions, NaN and distances of zero or less are
  // refused.
  bool PrepareRay(const glm::vec3& origin, const glm::vec3& dir, float maxDist, glm::vec3& outTo) const {
    if (!Finite(origin) || !Finite(dir) || std::isnan(maxDist) || maxDist <= 0) return false;
    float l = glm::length(dir);
    if (!(l > 1e-12f)) return false;
    float d = std::min(maxDist, 1e6f);  // infinite rays are clamped to a kilometre of kilometres
    outTo = origin + dir / l * d;
    return true;
  }
};

// ============================================================================================

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->world.setGravity(btVector3(0, -9.81f, 0));
}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }
// Bullet passes new gravity on to awake bodies without the disable flag. The loop covers sleeping
// ones as well and wakes them, since a resting body may have to start moving.
void PhysicsWorld::SetGravity(const glm::vec3& g) {
  if (!Finite(g)) return;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies.items)
    if (b.alive) {
      impl_->ApplyGravity(b);
      b.rb->activate(true);
    }
}

// Must run after the layer matrix changes, because existing pairs were filtered with the old rows.
// The remembered event pairs are kept, so a touching pair that is no longer allowed reports an
// exit at the next step.
void PhysicsWorld::RefilterAll() {
  for (uint32_t i = 0; i < impl_->colliders.items.size(); ++i) {
    auto& c = impl_->colliders.items[i];
    if (c.alive && c.inWorld) {
      impl_->RemoveStandalone(i);
      impl_->AddStandalone(i);
    }
  }
  for (uint32_t i = 0; i < impl_->bodies.items.size(); ++i)
    if (impl_->bodies.items[i].alive) impl_->ReaddBody(i);
}

// Clears the events first, so a zero, negative or NaN dt leaves an empty list rather than the
// events of the step before.
void PhysicsWorld::Step(float dt) {
  events_.clear();
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  for (auto& b : m.bodies.items)
    if (b.alive) b.preStepVelocity = ToGlm(b.rb->getLinearVelocity());
  // With 0 substeps Bullet advances once by exactly dt and does no accumulation or interpolation
  // of its own; the caller owns the fixed step.
  m.world.stepSimulation(dt, 0, dt);
  m.UpdateRiders();
  // Bullet refreshed the boxes before it moved the bodies, so they are out of date after the step.
  // The trigger search looks up candidates by box and needs the new ones, including those of the
  // riders placed just above.
  m.world.updateAabbs();
  m.ComputeTriggers(events_);
  m.ComputeCollisions(events_);
}

// --- colliders ------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, std::string* outError) {
  Impl& m = *impl_;
  if (!Finite(desc.pose.position) || !Finite(desc.pose.rotation)) {
    if (outError) *outError = "collider pose has non-finite values";
    return {};
  }
  uint32_t i = m.colliders.Allocate();
  ColliderRec& c = m.colliders.items[i];
  c.shape = desc.shape;
  c.trigger = desc.isTrigger;
  c.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
  c.user = desc.userData;
  c.pose = desc.pose;
  if (!Impl::BuildShape(c, false, outError)) {
    m.colliders.Free(i);
    return {};
  }
  m.AddStandalone(i);
  return m.IdOf(i);
}

// The order matters. Detaching takes the shape out of the body's compound and puts the collider
// back into the world as a standalone object, which is then removed. Only after that can the
// object and its shape be deleted, since Bullet holds raw pointers to both.
void PhysicsWorld::DestroyCollider(ColliderId id) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.Get(id);
  if (!c) return;
  DetachCollider(id);
  m.RemoveStandalone(id.index);
  m.ForgetPairs(id);
  for (auto it = m.ignored.begin(); it != m.ignored.end();)
    it = (it->first == id.index || it->second == id.index) ? m.ignored.erase(it) : std::next(it);
  c->object.reset();
  c->btShape.reset();
  c->meshArray.reset();
  m.colliders.Free(id.index);
}

bool PhysicsWorld::IsAlive(ColliderId id) const { return impl_->colliders.Get(id) != nullptr; }

void PhysicsWorld::SetColliderPose(ColliderId id, const PhysicsPose& pose) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.Get(id);
  if (!c || !Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) return;
  bool scaleChanged = pose.scale != c->pose.scale;
  c->pose = pose;
  if (scaleChanged) {
    SetColliderShape(id, c->shape);
    return;
  }
  if (c->body != UINT32_MAX) {
    BodyRec& b = m.bodies.items[c->body];
    // The pose is in world space and is turned into an offset from the body's current transform.
    // Example without rotation or centre offset: body at x = 10 and collider at x = 12 give a
    // local x of 2.
    btTransform local = b.rb->getWorldTransform().inverse() * Impl::OwnerTransform(*c) * Impl::CenterOffset(*c);
    c->local = local;
    if (c->trigger) {
      c->object->setWorldTransform(b.rb->getWorldTransform() * local);
      m.world.updateSingleAabb(c->object.get());
    } else {
      auto it = std::find(b.solids.begin(), b.solids.end(), id.index);
      // The list position is the child index. The last argument makes the compound refresh its own
      // bounds.
      b.compound->updateChildTransform(static_cast<int>(it - b.solids.begin()), local, true);
      m.world.updateSingleAabb(b.rb.get());
    }
  } else if (c->object) {
    c->object->setWorldTransform(Impl::OwnerTransform(*c) * Impl::CenterOffset(*c));
    // Static colliders are marked as sleeping, so the update in Step passes them by and the box
    // must be refreshed here.
    if (c->inWorld) m.world.updateSingleAabb(c->object.get());
  }
}

bool PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& shape, std::string* outError) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.Get(id);
  if (!c) return false;
  ShapeDesc old = c->shape;
  c->shape = shape;
  uint32_t body = c->body;
  bool dynamicBody = body != UINT32_MAX && !c->trigger && !m.bodies.items[body].kinematic;
  // Rebuild off-world: detach, rebuild, attach again.
  if (body != UINT32_MAX) DetachCollider(id);
  m.RemoveStandalone(id.index);
  std::string err;
  bool ok = Impl::BuildShape(*c, dynamicBody, &err);
  // A mesh error has already thrown away the old geometry, so the previous description is built
  // again. The collider stays usable with its old shape, and the caller gets false plus the
  // message.
  if (!ok) {
    if (outError) *outError = err;
    c->shape = old;
    Impl::BuildShape(*c, dynamicBody, nullptr);
  }
  m.AddStandalone(id.index);
  if (body != UINT32_MAX) AttachCollider(id, m.BodyIdOf(body));
  return ok;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.Get(id);
  if (!c || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
  c->layer = layer;
  if (c->inWorld) {
    m.RemoveStandalone(id.index);
    m.AddStandalone(id.index);
  }
  // An attached solid has no object of its own in the world; its layer takes effect through the
  // body, which is added again so that its pairs are filtered anew.
  if (c->body != UINT32_MAX) m.ReaddBody(c->body);
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.Get(id);
  if (!c || c->trigger == isTrigger) return;
  uint32_t body = c->body;
  // Must happen before the flag changes, because DetachCollider uses the flag to choose between
  // the solids and the triggers list. Attaching again afterwards files the collider in the other
  // one.
  if (body != UINT32_MAX) DetachCollider(id);
  m.RemoveStandalone(id.index);
  m.ForgetPairs(id);
  c->trigger = isTrigger;
  m.AddStandalone(id.index);
  if (body != UINT32_MAX) AttachCollider(id, m.BodyIdOf(body));
}

// Binds the collider at its present pose: the offset to the body is computed once and from then on
// the body carries it. Repeating the call for the same body changes nothing, and another body is
// left first. Remembered pairs are dropped, so ongoing contacts start again with an enter.
bool PhysicsWorld::AttachCollider(ColliderId id, BodyId bodyId) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.Get(id);
  BodyRec* b = m.bodies.Get(bodyId);
  if (!c || !b) return false;
  if (c->body == bodyId.index) return true;
  if (c->body != UINT32_MAX) DetachCollider(id);
  m.ForgetPairs(id);
  c->body = bodyId.index;
  c->local = b->rb->getWorldTransform().inverse() * Impl::OwnerTransform(*c) * Impl::CenterOffset(*c);
  if (c->trigger) {
    b->triggers.push_back(id.index);
    // Removing and adding the object places it through its new body and refreshes its broadphase
    // entry.
    m.RemoveStandalone(id.index);
    m.AddStandalone(id.index);
    return true;
  }
  m.RemoveStandalone(id.index);
  if (!b->kinematic && c->shape.type == ShapeType::Mesh && !c->shape.convex) {
    // Bullet cannot simulate a concave mesh on a dynamic body: use its hull.
    Impl::BuildShape(*c, true, nullptr);
  }
  b->solids.push_back(id.index);
  m.RebuildCompound(bodyId.index);
  return true;
}

void PhysicsWorld::DetachCollider(ColliderId id) {
  Impl& m = *impl_;
  ColliderRec* c = m.colliders.Get(id);
  if (!c || c->body == UINT32_MAX) return;
  uint32_t bi = c->body;
  BodyRec& b = m.bodies.items[bi];
  m.ForgetPairs(id);
  // The owner stays where the body carried it.
  btTransform owner = b.rb->getWorldTransform() * c->local * Impl::CenterOffset(*c).inverse();
  c->pose.position = ToGlm(owner.getOrigin());
  c->pose.rotation = ToGlm(owner.getRotation());
  // Cleared before AddStandalone below, which would otherwise still place the object through the
  // body.
  c->body = UINT32_MAX;
  if (c->trigger) {
    b.triggers.erase(std::remove(b.triggers.begin(), b.triggers.end(), id.index), b.triggers.end());
    m.RemoveStandalone(id.index);
  } else {
    b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), id.index), b.solids.end());
    // The compound has to let go of the child before the next line deletes its hull. On its own
    // again, a concave mesh gets its real triangles back.
    m.RebuildCompound(bi);
    if (c->shape.type == ShapeType::Mesh && !c->shape.convex) Impl::BuildShape(*c, false, nullptr);
  }
  m.AddStandalone(id.index);
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  if (!c || c->body == UINT32_MAX) return {};
  return impl_->BodyIdOf(c->body);
}
int PhysicsWorld::ColliderLayer(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c ? c->layer : -1;
}
bool PhysicsWorld::ColliderIsTrigger(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c && c->trigger;
}
void* PhysicsWorld::ColliderUserData(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  return c ? c->user : nullptr;
}
Bounds PhysicsWorld::ColliderBounds(ColliderId id) const {
  const ColliderRec* c = impl_->colliders.Get(id);
  if (!c || !c->btShape) return {};
  btVector3 mn, mx;
  // World bounds at the current transform, so an attached collider is measured where its body has
  // carried it.
  c->btShape->getAabb(impl_->ShapeWorld(*c), mn, mx);
  return Bounds::FromMinMax(ToGlm(mn), ToGlm(mx));
}

void PhysicsWorld::IgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
  Impl& m = *impl_;
  if (!m.colliders.Get(a) || !m.colliders.Get(b) || a == b) return;
  // Sorted so that (a, b) and (b, a) are the same entry.
  auto key = std::make_pair(std::min(a.index, b.index), std::max(a.index, b.index));
  if (ignore) m.ignored.insert(key);
  else m.ignored.erase(key);
  // Drop cached pairs of both so the filter decides again.
  for (ColliderId id : {a, b}) {
    ColliderRec& c = *m.colliders.Get(id);
    if (c.inWorld) {
      m.RemoveStandalone(id.index);
      m.AddStandalone(id.index);
    }
    // The remembered event pairs stay, so a touching pair that is now ignored reports an exit at
    // the next step.
    if (c.body != UINT32_MAX && !c.trigger) m.ReaddBody(c.body);
  }
}
bool PhysicsWorld::GetIgnoreCollision(ColliderId a, ColliderId b) const {
  if (!impl_->colliders.Get(a) || !impl_->colliders.Get(b)) return false;
  return impl_->Ignored(a.index, b.index);
}

// --- bodies ---------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  Impl& m = *impl_;
  uint32_t i = m.bodies.Allocate();
  BodyRec& b = m.bodies.items[i];
  b.mass = (desc.mass > 0 && std::isfinite(desc.mass)) ? desc.mass : 1.0f;
  b.kinematic = desc.isKinematic;
  b.useGravity = desc.useGravity;
  b.user = desc.userData;
  b.compound = std::make_unique<btCompoundShape>();
  b.placeholder = std::make_unique<btSphereShape>(0.01f);
  b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  glm::vec3 p = Finite(desc.pose.position) ? desc.pose.position : glm::vec3(0.0f);
  glm::quat q = Finite(desc.pose.rotation) ? desc.pose.rotation : glm::quat(1, 0, 0, 0);
  b.motion = std::make_unique<btDefaultMotionState>(ToBt(p, q));
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, b.motion.get(), b.compound.get());
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(static_cast<int>(i));
  b.rb->setUserIndex2(kKindBody);
  b.rb->setFriction(0.6f);
  b.rb->setRollingFriction(0.0f);
  // SetKinematic normally returns when nothing changes, but a body that is not yet in the world
  // always runs through it.
  SetKinematic(m.BodyIdOf(i), desc.isKinematic);  // sets flags, mass props, adds to the world
  SetDrag(m.BodyIdOf(i), desc.drag, desc.angularDrag);
  SetConstraints(m.BodyIdOf(i), desc.constraints);
  return m.BodyIdOf(i);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.Get(id);
  if (!b) return;
  // Joints go first because their constraints hold references to the rigid body. DestroyJoint
  // frees the slot without shrinking the vector, so the loop stays valid.
  for (auto& j : m.joints.items)
    if (j.alive && (j.desc.body == id || j.desc.connectedBody == id)) DestroyJoint(JointId{static_cast<uint32_t>(&j - m.joints.items.data()), j.generation});
  // Copied because DetachCollider removes entries from both lists while this loop runs.
  std::vector<uint32_t> all = b->solids;
  all.insert(all.end(), b->triggers.begin(), b->triggers.end());
  for (uint32_t c : all) DetachCollider(m.IdOf(c));  // left static where the body put them
  if (b->rb->isInWorld()) m.world.removeRigidBody(b->rb.get());
  b->rb.reset();
  b->motion.reset();
  b->compound.reset();
  m.bodies.Free(id.index);
}

bool PhysicsWorld::IsAlive(BodyId id) const { return impl_->bodies.Get(id) != nullptr; }
void* PhysicsWorld::BodyUserData(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? b->user : nullptr;
}
int PhysicsWorld::ColliderCount(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? static_cast<int>(b->solids.size() + b->triggers.size()) : 0;
}

PhysicsPose PhysicsWorld::BodyPose(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  if (!b) return {};
  const btTransform& t = b->rb->getWorldTransform();
  PhysicsPose p;
  p.position = ToGlm(t.getOrigin());
  p.rotation = ToGlm(t.getRotation());
  return p;
}

void PhysicsWorld::SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.Get(id);
  if (!b || !Finite(position) || !Finite(rotation)) return;
  btTransform t = ToBt(position, rotation);
  if (b->kinematic) {
    b->motion->setWorldTransform(t);  // read by Bullet at the next step
    // The interpolation transform is left at the old pose on purpose: Bullet takes the difference
    // as the velocity of the kinematic body. A platform moved by 0.1 before a step of 0.02 s
    // pushes others with a speed of 5.
    b->rb->setWorldTransform(t);
  } else {
    b->rb->setWorldTransform(t);
    // A teleport of a dynamic body must not look like motion, so the interpolation pose jumps
    // along. The velocities are kept.
    b->rb->setInterpolationWorldTransform(t);
    b->motion->setWorldTransform(t);
    b->rb->activate(true);
  }
  if (b->rb->isInWorld()) m.world.updateSingleAabb(b->rb.get());
  // Riders follow at once, so that queries made before the next step find them at the new place.
  for (uint32_t tr : b->triggers) {
    ColliderRec& c = m.colliders.items[tr];
    c.object->setWorldTransform(t * c.local);
    if (c.inWorld) m.world.updateSingleAabb(c.object.get());
  }
}

// Switches between the two modes and also performs the first add to the world. Contact pairs of
// the body are forgotten, so contacts that continue are reported as an enter again.
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  Impl& m = *impl_;
  BodyRec* b = m.bodies.Get(id);
  if (!b) return;
  bool first = !b->rb->isInWorld();
  if (!first && b->kinematic == kinematic) return;
  b->kinematic = kinematic;
  int flags = b->rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setCollisionFlags(flags);
    // Forced, because the plain setter refuses to leave the state that disables sleeping. A
    // kinematic body must stay awake so that Bullet reads its motion state each step.
    b->rb->forceActivationState(DISABLE_DEACTIVATION);
    // Bullet takes the pose of a kinematic body from the motion state; a stale one would make the
    // body jump at the next step.
    b->motion->setWorldTransform(b->rb->getWorldTransform());
  } else {
    b->rb->setCollisionFlags(flags);
    b->rb->forceActivationState(ACTIVE_TAG);
    b->rb->setDeactivationTime(0);
  }
  // A concave mesh child cannot stay on a dynamic body.
  bool rebuilt = false;
  for (uint32_t s : b->solids) {
    ColliderRec& c = m.colliders.items[s];
    if (c.shape.type == ShapeType::Mesh && !c.shape.convex) {
      // Dynamic bodies get the hull, kinematic ones the real triangles. The compound still points
      // to the deleted shape until RebuildCompound runs below.
      Impl::BuildShape(c, !kinematic, nullptr);
      rebuilt = true;
    }
  }
  if (rebuilt) m.RebuildCompound(id.index);
  m.UpdateMassProps(*b);
  m.ForgetPairsOfBody(id.index);
  // The pair filter depends on whether the body is dynamic, so its pairs must be decided again.
  m.ReaddBody(id.index);
  b->rb->activate(true);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b && b->kinematic;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b) return;
  b->useGravity = use;
  impl_->ApplyGravity(*b);
  b->rb->activate(true);
}
bool PhysicsWorld::UseGravity(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b && b->useGravity;
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyRec* b = impl_->bodies.Get(id);
  // Written as a negated comparison so that NaN is refused too. On a kinematic body the value is
  // stored and takes effect when it turns dynamic.
  if (!b || !(mass > 0) || !std::isfinite(mass)) return;
  b->mass = mass;
  impl_->UpdateMassProps(*b);
}
float PhysicsWorld::Mass(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b) return;
  // Bullet multiplies the velocity by (1 - damping)^dt. With damping = 1 - e^-d that becomes e^(-d
  // * dt), an exponential decay that does not depend on the step size. Drag 1 gives damping 0.632,
  // and after one second 37 percent of the speed is left.
  auto damping = [](float d) {
    if (!(d > 0) || !std::isfinite(d)) return 0.0f;
    return 1.0f - std::exp(-d);
  };
  b->rb->setDamping(damping(drag), damping(angularDrag));
}
void PhysicsWorld::SetConstraints(BodyId id, uint32_t c) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b) return;
  b->constraints = c;
  b->rb->setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                   (c & kFreezePositionZ) ? 0 : 1));
  b->rb->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                    (c & kFreezeRotationZ) ? 0 : 1));
  // The factors limit later changes but do not touch present motion, so the frozen components are
  // removed here. With x frozen, (3, 2, 0) becomes (0, 2, 0).
  btVector3 v = b->rb->getLinearVelocity() * b->rb->getLinearFactor();
  btVector3 w = b->rb->getAngularVelocity() * b->rb->getAngularFactor();
  b->rb->setLinearVelocity(v);
  b->rb->setAngularVelocity(w);
}
uint32_t PhysicsWorld::Constraints(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? b->constraints : 0;
}
glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& v) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->kinematic || !Finite(v)) return;
  // The factor keeps frozen axes at zero; without it a direct assignment would get around the
  // constraints.
  b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
  b->rb->activate(true);
}
glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& w) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->kinematic || !Finite(w)) return;
  b->rb->setAngularVelocity(ToBt(w) * b->rb->getAngularFactor());
  b->rb->activate(true);
}

void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->kinematic || !Finite(force)) return;
  btVector3 f = ToBt(force);
  // Bullet divides by the mass, so the two modes that ignore mass multiply by it first. For a mass
  // of 2 and a value of 10: Force accelerates by 5, Acceleration by 10, Impulse changes the speed
  // by 5 and VelocityChange by 10. Forces act during the next step, impulses change the velocity
  // at once.
  switch (mode) {
    case ForceMode::Force: b->rb->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->rb->applyCentralForce(f * b->mass); break;
    case ForceMode::Impulse: b->rb->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->rb->applyCentralImpulse(f * b->mass); break;
  }
  b->rb->activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->kinematic || !Finite(force) || !Finite(position)) return;
  btVector3 f = ToBt(force);
  // Bullet wants the lever arm from the centre of mass in world axes, not the world point itself.
  btVector3 rel = ToBt(position) - b->rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->rb->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->rb->applyForce(f * b->mass, rel); break;
    case ForceMode::Impulse: b->rb->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->rb->applyImpulse(f * b->mass, rel); break;
  }
  b->rb->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->kinematic || !Finite(torque)) return;
  btVector3 t = ToBt(torque);
  // Acceleration and velocity change ignore the inertia: scale by the world inertia tensor.
  btMatrix3x3 inertia = b->rb->getInvInertiaTensorWorld();
  bool invertible = std::abs(inertia.determinant()) > 1e-12f;
  // The tensor above is the inverse one, so inverting it gives the inertia. With inertia 4 about
  // an axis, a velocity change of 3 becomes a torque impulse of 12, which Bullet divides by 4
  // again.
  btVector3 scaled = invertible ? inertia.inverse() * t : t;
  switch (mode) {
    case ForceMode::Force: b->rb->applyTorque(t); break;
    case ForceMode::Acceleration: b->rb->applyTorque(scaled); break;
    case ForceMode::Impulse: b->rb->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->rb->applyTorqueImpulse(scaled); break;
  }
  b->rb->activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, const glm::vec3& position, float radius,
                                     float upwardsModifier, ForceMode mode) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->kinematic || !std::isfinite(force) || !Finite(position) || std::isnan(radius)) return;
  glm::vec3 com = ToGlm(b->rb->getCenterOfMassPosition());
  float dist = glm::length(com - position);
  float scale = 1.0f;
  // Linear falloff from the centre to the edge: at distance 4 of radius 10 the scale is 0.6, so
  // force 100 pushes with 60. At the edge and beyond nothing happens, and a radius of zero or less
  // means no falloff and no limit.
  if (radius > 0) {
    if (dist >= radius) return;
    scale = 1.0f - dist / radius;
  }
  // Lowering the origin tilts the push upward, while the falloff still uses the real position.
  // Example: a body 3 to the right with modifier 4 gives d = (3, 4, 0) and the direction (0.6,
  // 0.8, 0).
  glm::vec3 from = position - glm::vec3(0, std::isfinite(upwardsModifier) ? upwardsModifier : 0.0f, 0);
  glm::vec3 d = com - from;
  float len = glm::length(d);
  // A body exactly at the origin has no direction to be pushed in and goes straight up.
  glm::vec3 dir = len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
  AddForce(id, dir * (force * scale), mode);
}

void PhysicsWorld::Sleep(BodyId id) {
  BodyRec* b = impl_->bodies.Get(id);
  if (!b || b->kinematic) return;
  // Zeroed so that the body does not resume its old motion when something wakes it.
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->setActivationState(ISLAND_SLEEPING);
}
bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodyRec* b = impl_->bodies.Get(id);
  return b && !b->kinematic && b->rb->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::WakeUp(BodyId id) {
  BodyRec* b = impl_->bodies.Get(id);
  if (b && !b->kinematic) b->rb->activate(true);
}

// --- joints ---------------------------------------------------------------------------------

namespace {
// Frame with x = axis, y = swing axis (made orthogonal), z = x cross y.
btMatrix3x3 AxisBasis(glm::vec3 axis, glm::vec3 swing) {
  if (!(glm::length(axis) > 1e-6f)) axis = {1, 0, 0};
  axis = glm::normalize(axis);
  swing = swing - axis * glm::dot(swing, axis);
  if (!(glm::length(swing) > 1e-6f)) {
    swing = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    swing = glm::normalize(swing - axis * glm::dot(swing, axis));
  } else {
    swing = glm::normalize(swing);
  }
  glm::vec3 z = glm::cross(axis, swing);
  // Bullet's constructor takes rows, so axis, swing and z end up as the columns.
  return btMatrix3x3(axis.x, swing.x, z.x, axis.y, swing.y, z.y, axis.z, swing.z, z.z);
}
}  // namespace

// Replaces the constraint with one built from the description and the current body poses. Returns
// false if a named body is gone, and then the joint is left without a constraint.
bool PhysicsWorld::Impl::BuildJoint(JointRec& j) {
  if (j.constraint) {
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  BodyRec* a = bodies.Get(j.desc.body);
  if (!a) return false;
  BodyRec* c = j.desc.connectedBody ? bodies.Get(j.desc.connectedBody) : nullptr;
  if (j.desc.connectedBody && !c) return false;
  btRigidBody& rbA = *a->rb;
  btRigidBody& rbB = c ? *c->rb : btTypedConstraint::getFixedBody();
  btTransform frameA(AxisBasis(j.desc.axis, j.desc.swingAxis), ToBt(j.desc.anchor));
  btTransform world_ = rbA.getWorldTransform() * frameA;
  // Both frames describe the same place in the world now, so the present relative pose of the
  // bodies becomes the rest pose, and rebuilding a joint sets it anew. Without a connected body
  // the other side is Bullet's fixed body at the origin, whose local space is world space.
  btTransform frameB = c ? rbB.getWorldTransform().inverse() * world_ : world_;
  const float rad = glm::pi<float>() / 180.0f;
  switch (j.desc.type) {
    case JointType::Character: {
      auto ct = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB);
      // The cone twist constraint takes one symmetric twist span, so the wider of the two limits
      // is used: -20 and 70 give 70 degrees in both directions.
      float twist = std::max(std::abs(j.desc.lowTwistLimit), std::abs(j.desc.highTwistLimit));
      ct->setLimit(std::max(j.desc.swing1Limit, 0.0f) * rad, std::max(j.desc.swing2Limit, 0.0f) * rad, twist * rad);
      j.constraint = std::move(ct);
      break;
    }
    case JointType::Hinge: {
      // Bullet hinges turn about the frame's z: rotate the frame so z = axis.
      btMatrix3x3 basis = AxisBasis(j.desc.axis, j.desc.swingAxis);
      // Columns (swing, axis x swing, axis): right-handed with z along the hinge axis.
      btMatrix3x3 toZ(0, 0, 1, 1, 0, 0, 0, 1, 0);
      btTransform fa(basis * toZ, ToBt(j.desc.anchor));
      btTransform w = rbA.getWorldTransform() * fa;
      btTransform fb = c ? rbB.getWorldTransform().inverse() * w : w;
      auto h = std::make_unique<btHingeConstraint>(rbA, rbB, fa, fb);
      if (j.desc.useLimits) h->setLimit(j.desc.minLimit * rad, j.desc.maxLimit * rad);
      j.constraint = std::move(h);
      break;
    }
    case JointType::Fixed:
      j.constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
      break;
  }
  // Bullet's parameter asks whether to disable collision between the linked bodies, hence the
  // negation.
  world.addConstraint(j.constraint.get(), !j.desc.enableCollision);
  // Sleeping bodies would not react to the new constraint until something else woke them.
  rbA.activate(true);
  if (c) c->rb->activate(true);
  return true;
}

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
  Impl& m = *impl_;
  // A body cannot be joined to itself. Whether the connected body is alive is checked by
  // BuildJoint, and a failure there returns the slot.
  if (!m.bodies.Get(desc.body) || desc.body == desc.connectedBody) return {};
  uint32_t i = m.joints.Allocate();
  m.joints.items[i].desc = desc;
  if (!m.BuildJoint(m.joints.items[i])) {
    m.joints.Free(i);
    return {};
  }
  return JointId{i, m.joints.items[i].generation};
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& m = *impl_;
  JointRec* j = m.joints.Get(id);
  if (!j) return;
  if (j->constraint) m.world.removeConstraint(j->constraint.get());
  j->constraint.reset();
  m.joints.Free(id.index);
}

bool PhysicsWorld::IsAlive(JointId id) const { return impl_->joints.Get(id) != nullptr; }

bool PhysicsWorld::SetJointDesc(JointId id, const JointDesc& desc) {
  Impl& m = *impl_;
  JointRec* j = m.joints.Get(id);
  // A refusal here leaves the existing constraint as it was, unlike a failure inside BuildJoint.
  if (!j || !m.bodies.Get(desc.body) || desc.body == desc.connectedBody) return false;
  j->desc = desc;
  return m.BuildJoint(*j);
}

// --- queries --------------------------------------------------------------------------------

void PhysicsWorld::SetQueryFilter(QueryFilter filter) { impl_->queryFilter = filter; }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           PhysicsHit* outHit, uint32_t layerMask, QueryTriggers triggers) const {
  const Impl& m = *impl_;
  glm::vec3 to;
  if (!m.PrepareRay(origin, direction, maxDistance, to)) return false;
  Impl::RayCollector rc;
  rc.impl = &m;
  rc.mask = layerMask;
  rc.trig = triggers;
  rc.from = origin;
  rc.to = to;
  // Back faces of triangles are skipped. Together with the PointInside test this means that a ray
  // starting within a shape does not report leaving it.
  rc.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  m.world.rayTest(ToBt(origin), ToBt(to), rc);
  if (!rc.have) return false;
  // Written on success alone, so the caller's value survives a miss.
  if (outHit) *outHit = rc.best;
  return true;
}

// Gives at most one hit per collider, nearest first. The list is emptied even if the ray is
// refused.
int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::vector<PhysicsHit>& outHits, uint32_t layerMask, QueryTriggers triggers) const {
  const Impl& m = *impl_;
  outHits.clear();
  glm::vec3 to;
  if (!m.PrepareRay(origin, direction, maxDistance, to)) return 0;
  Impl::RayCollector rc;
  rc.impl = &m;
  rc.mask = layerMask;
  rc.trig = triggers;
  rc.from = origin;
  rc.to = to;
  rc.all = true;
  rc.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  m.world.rayTest(ToBt(origin), ToBt(to), rc);
  for (auto& [k, h] : rc.hits) outHits.push_back(h);
  // The map hands the hits over in slot order and the sort is stable, so equal distances keep a
  // repeatable order.
  std::stable_sort(outHits.begin(), outHits.end(),
                   [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
  return static_cast<int>(outHits.size());
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<ColliderId> out,
                                uint32_t layerMask, QueryTriggers triggers) const {
  Impl& m = *impl_;
  // A radius of zero is valid and tested as a tiny sphere; a negative or NaN radius finds nothing.
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius) || out.empty()) return 0;
  btSphereShape sphere(std::max(radius, 1e-4f));
  // A temporary object that is not added to the world, so it needs no cleanup and takes part in no
  // step.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Cb : btCollisionWorld::ContactResultCallback {
    const Impl* impl;
    const btCollisionObject* probe;
    uint32_t mask;
    QueryTriggers trig;
    // A set, because one collider can produce several contact points but must be returned once.
    std::set<uint32_t> found;
    bool needsCollision(btBroadphaseProxy* p) const override {
      return impl->ObjectMayAccept(static_cast<const btCollisionObject*>(p->m_clientObject), mask, trig);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() > kTouchTolerance) return 0;
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
      uint32_t c = impl->ColliderOf(other->getCollisionObject(), Impl::ChildIndexOf(other));
      if (impl->QueryAccepts(c, mask, trig)) found.insert(c);
      return 0;
    }
  } cb;
  cb.impl = &m;
  cb.probe = &probe;
  cb.mask = layerMask;
  cb.trig = triggers;
  m.world.contactTest(&probe, cb);
  int n = 0;
  for (uint32_t c : cb.found) {
    // Results are cut to the size of the span, lowest slot indices first: 5 found with room for 3
    // returns 3, without a sign that more exist.
    if (n >= static_cast<int>(out.size())) break;
    out[n++] = m.IdOf(c);
  }
  return n;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              PhysicsHit* outHit, uint32_t layerMask, QueryTriggers triggers) const {
  const Impl& m = *impl_;
  glm::vec3 to;
  if (!m.PrepareRay(origin, direction, maxDistance, to) || !(radius > 0) || !std::isfinite(radius)) return false;
  btSphereShape sphere(radius);
  struct Cb : btCollisionWorld::ConvexResultCallback {
    const Impl* impl;
    uint32_t mask;
    QueryTriggers trig;
    glm::vec3 from, to;
    bool have = false;
    PhysicsHit best;
    bool needsCollision(btBroadphaseProxy* p) const override {
      return impl->ObjectMayAccept(static_cast<const btCollisionObject*>(p->m_clientObject), mask, trig);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      const btCollisionObject* o = r.m_hitCollisionObject;
      int child = (o->getUserIndex2() == kKindBody && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
      uint32_t ci = impl->ColliderOf(o, child);
      if (!impl->QueryAccepts(ci, mask, trig)) return m_closestHitFraction;
      float len = glm::length(to - from);
      // A shape the sphere already overlaps at the start would be reported at distance 0; it is
      // skipped and the sweep goes on to what lies ahead.
      if (r.m_hitFraction * len < 1e-4f) return m_closestHitFraction;  // overlapping at the start
      if (have && r.m_hitFraction * len >= best.distance) return m_closestHitFraction;
      have = true;
      best.collider = impl->IdOf(ci);
      uint32_t b = impl->colliders.items[ci].body;
      best.body = b != UINT32_MAX ? impl->BodyIdOf(b) : BodyId{};
      // This is how far the sphere's centre travels, not the distance to the touching point. A
      // sphere of radius 0.5 moving straight at a wall 5 away stops at about 4.5.
      best.distance = r.m_hitFraction * len;
      best.point = ToGlm(r.m_hitPointLocal);
      btVector3 nrm = normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      best.normal = nrm.length2() > 0 ? ToGlm(nrm.normalized()) : glm::vec3(0.0f);
      // Shortens the sweep to this hit so that Bullet can ignore anything farther away.
      m_closestHitFraction = r.m_hitFraction;
      return r.m_hitFraction;
    }
  } cb;
  cb.impl = &m;
  cb.mask = layerMask;
  cb.trig = triggers;
  cb.from = origin;
  cb.to = to;
  btTransform a(btQuaternion::getIdentity(), ToBt(origin)), b(btQuaternion::getIdentity(), ToBt(to));
  m.world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.have) return false;
  if (outHit) *outHit = cb.best;
  return true;
}

}  // namespace engine
