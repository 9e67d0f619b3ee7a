// The Bullet adapter on its own: queries, layers, contacts, bodies and joints.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace engine {
namespace {

// Checks the physics adapter by building small scenes and reading back hits, events, poses and
// velocities. Apart from the LayerNames test, which works on shared static state, a test owns its
// PhysicsWorld, so nothing carries over between scenes. The usual path is to create a collider,
// create a body, attach one to the other, push or place it, call Step, then read Events or
// BodyPose. Events are read after each Step, before the next one runs. Expected numbers follow
// from the fixed step of 0.02 s and from sizes given as full edge lengths.
constexpr float kDt = 1.0f / 50.0f;

// The position is in world space even for a collider attached to a body later, so callers give the
// body and the collider matching positions. The size is the full extent: a wall 0.2 thick at z = 5
// has its near face at 4.9.
ColliderDesc Box(glm::vec3 pos, glm::vec3 size, int layer = 0, bool trigger = false) {
  ColliderDesc d;
  d.shape.type = ShapeType::Box;
  d.shape.size = size;
  d.pose.position = pos;
  d.layer = layer;
  d.isTrigger = trigger;
  return d;
}
ColliderDesc Sphere(glm::vec3 pos, float r, int layer = 0, bool trigger = false) {
  ColliderDesc d;
  d.shape.type = ShapeType::Sphere;
  d.shape.radius = r;
  d.pose.position = pos;
  d.layer = layer;
  d.isTrigger = trigger;
  return d;
}

// --- Raycast masks ----------------------------------------------------------------------------

struct MaskCase {
  // The name becomes the suffix of the generated test, so googletest needs it unique within the
  // suite and made of letters and digits.
  const char* name;
  int wallLayer;
  uint32_t mask;
  bool hits;
};

class RaycastMask : public ::testing::TestWithParam<MaskCase> {};

// The hit fields are checked only when something was hit. The wall's near face is at 5 - 0.2 / 2 =
// 4.9, and its normal points back at the ray, hence -1 on z.
TEST_P(RaycastMask, HitsOnlyLayersInTheMask) {
  const MaskCase& c = GetParam();
  PhysicsWorld w;
  w.CreateCollider(Box({0, 0, 5}, {2, 2, 0.2f}, c.wallLayer));
  PhysicsHit hit;
  bool got = w.Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit, c.mask);
  EXPECT_EQ(got, c.hits);
  if (got) {
    EXPECT_NEAR(hit.distance, 4.9f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.9f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.02f);
  }
}

// Bit n of the mask selects layer n. The shifts use 1u because bit 31 is the sign bit of a signed
// int. Layers 30 and 31 are tested against each other's bit to show that the top two bits are told
// apart.
INSTANTIATE_TEST_SUITE_P(
    Layers, RaycastMask,
    ::testing::Values(MaskCase{"GlassWallOnly", 30, 1u << 30, true},
                      MaskCase{"GlassWallMissedByEnemyBlock", 30, (1u << 13) | (1u << 17), false},
                      MaskCase{"Bit31", 31, 1u << 31, true},
                      MaskCase{"Bit31MissedByBit30", 31, 1u << 30, false},
                      MaskCase{"Layer30MissedByBit31", 30, 1u << 31, false},
                      MaskCase{"DefaultMaskSkipsIgnoreRaycast", 2, kDefaultRaycastLayers, false},
                      MaskCase{"DefaultMaskHitsDefault", 0, kDefaultRaycastLayers, true},
                      MaskCase{"AllLayersHitIgnoreRaycast", 2, kAllLayers, true},
                      MaskCase{"ZeroMask", 0, 0u, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, FirstHitIsNearestAndRaycastAllSortsAll) {
  PhysicsWorld w;
  // The far wall is created first, so a query that answered in creation order would fail both the
  // single hit and the sorted list.
  ColliderId far = w.CreateCollider(Box({0, 0, 8}, {2, 2, 0.2f}));
  ColliderId near = w.CreateCollider(Box({0, 0, 3}, {2, 2, 0.2f}));
  PhysicsHit hit;
  ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 2}, 15, &hit));  // direction need not be unit
  EXPECT_EQ(hit.collider, near);
  std::vector<PhysicsHit> all;
  ASSERT_EQ(w.RaycastAll({0, 0, 0}, {0, 0, 1}, 15, all), 2);
  EXPECT_EQ(all[0].collider, near);
  EXPECT_EQ(all[1].collider, far);
  // The nearest face is at 3 - 0.1 = 2.9, just beyond the 2.5 allowed.
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 2.5f, &hit)) << "max distance respected";
}

struct TriggerChoiceCase {
  const char* name;
  QueryTriggers triggers;
  bool hitsTrigger;
};
class RaycastTriggerChoice : public ::testing::TestWithParam<TriggerChoiceCase> {};

// The trigger stands between the ray's start and the wall, so the collider that is returned shows
// whether the trigger was counted or passed through.
TEST_P(RaycastTriggerChoice, TriggerInFrontIsHitOrPassed) {
  PhysicsWorld w;
  ColliderId trig = w.CreateCollider(Box({0, 0, 3}, {2, 2, 0.2f}, 0, true));
  ColliderId wall = w.CreateCollider(Box({0, 0, 6}, {2, 2, 0.2f}));
  PhysicsHit hit;
  ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit, kAllLayers, GetParam().triggers));
  EXPECT_EQ(hit.collider, GetParam().hitsTrigger ? trig : wall);
  std::array<ColliderId, 4> buf;
  // The sphere reaches only to z = 3.5 and the wall starts at 5.9, so the count depends on the
  // trigger alone.
  EXPECT_EQ(w.OverlapSphere({0, 0, 3}, 0.5f, buf, kAllLayers, GetParam().triggers),
            GetParam().hitsTrigger ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Choice, RaycastTriggerChoice,
                         ::testing::Values(TriggerChoiceCase{"Collide", QueryTriggers::Collide, true},
                                           TriggerChoiceCase{"Ignore", QueryTriggers::Ignore, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InsideCase {
  const char* name;
  ColliderDesc desc;
};
class RayFromInside : public ::testing::TestWithParam<InsideCase> {};

// Each shape encloses the origin. A ray that reported the shape's far side on its way out would
// return inner instead of the wall behind it. The second ray starts outside, which proves that the
// shape can be hit at all.
TEST_P(RayFromInside, DoesNotHitTheColliderItStartsIn) {
  PhysicsWorld w;
  ColliderId inner = w.CreateCollider(GetParam().desc);
  ColliderId wall = w.CreateCollider(Box({0, 0, 6}, {4, 4, 0.2f}));
  PhysicsHit hit;
  ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NE(hit.collider, inner);
  // From outside the same collider is hit.
  ASSERT_TRUE(w.Raycast({0, 0, -5}, {0, 0, 1}, 15, &hit));
  EXPECT_EQ(hit.collider, inner);
}
ColliderDesc CapsuleAt0() {
  ColliderDesc d;
  d.shape.type = ShapeType::Capsule;
  d.shape.radius = 0.5f;
  d.shape.height = 2;
  return d;
}
// A cube from -1 to 1 with two triangles per side. Keep the winding when editing the indices: a
// ray from the origin meets only the backs of these triangles, and RayFromInside expects it to
// pass them.
ColliderDesc MeshCubeAt0() {
  auto m = std::make_shared<CollisionMesh>();
  m->positions = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  // Outward-facing (counter-clockwise seen from outside).
  m->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
  ColliderDesc d;
  d.shape.type = ShapeType::Mesh;
  d.shape.mesh = m;
  return d;
}
// Same points as the mesh cube; the convex flag alone selects the hull, so the two cases differ in
// nothing but the kind of shape.
ColliderDesc HullAt0() {
  ColliderDesc d = MeshCubeAt0();
  d.shape.convex = true;
  return d;
}
INSTANTIATE_TEST_SUITE_P(Shapes, RayFromInside,
                         ::testing::Values(InsideCase{"Box", Box({0, 0, 0}, {2, 2, 2})},
                                           InsideCase{"ConvexHull", HullAt0()},
                                           InsideCase{"Sphere", Sphere({0, 0, 0}, 1)},
                                           InsideCase{"Capsule", CapsuleAt0()},
                                           InsideCase{"Mesh", MeshCubeAt0()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero direction, a NaN direction and a negative distance must all return false, although a box
// stands in the ray's way. An infinite distance is valid input and still finds that box.
TEST(Raycast, BadInputIsNoHit) {
  PhysicsWorld w;
  w.CreateCollider(Box({0, 0, 5}, {2, 2, 2}));
  PhysicsHit hit;
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 0}, 15, &hit));
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, NAN}, 15, &hit));
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, -1, &hit));
  EXPECT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, INFINITY, &hit));
}

TEST(MeshCollider, BrokenMeshIsRefusedWithAMessage) {
  PhysicsWorld w;
  ColliderDesc d = MeshCubeAt0();
  auto m = std::make_shared<CollisionMesh>(*d.shape.mesh);
  // The cube has 8 positions, so valid indices are 0 to 7 and 99 is out of range. The change is
  // made on a copy of the mesh, and only the last index differs.
  m->indices.back() = 99;
  d.shape.mesh = m;
  std::string err;
  EXPECT_FALSE(w.CreateCollider(d, &err));
  EXPECT_NE(err.find("index out of range"), std::string::npos);
  // A mesh shape with no mesh is refused as well; here only the refusal is checked, not the text
  // of the message.
  d.shape.mesh = nullptr;
  EXPECT_FALSE(w.CreateCollider(d, &err));
}

// --- Overlaps ---------------------------------------------------------------------------------

TEST(OverlapSphere, CountsTouchingCollidersAndRespectsTheBuffer) {
  PhysicsWorld w;
  // The centres run from x = 0 to 1.1, so all twelve lie within the query sphere, which covers x
  // from -0.5 to 1.5.
  for (int i = 0; i < 12; ++i) w.CreateCollider(Sphere({i * 0.1f, 0, 0}, 0.2f, 13));
  w.CreateCollider(Sphere({0, 0, 0}, 0.2f, 10));       // wrong layer
  w.CreateCollider(Sphere({5, 0, 0}, 0.2f, 13));       // too far
  std::array<ColliderId, 10> buf;
  // Twelve colliders match but the buffer holds ten, and the return value is the number written,
  // not the number found.
  EXPECT_EQ(w.OverlapSphere({0.5f, 0, 0}, 1.0f, buf, 1u << 13), 10) << "capped at the buffer";
  std::array<ColliderId, 32> big;
  EXPECT_EQ(w.OverlapSphere({0.5f, 0, 0}, 1.0f, big, 1u << 13), 12);
  // With all layers allowed the sphere on layer 10 joins the twelve, giving 13. The one at x = 5
  // stays out of reach.
  EXPECT_EQ(w.OverlapSphere({0.5f, 0, 0}, 1.0f, big, kAllLayers), 13);
  EXPECT_EQ(w.OverlapSphere({20, 0, 0}, 1.0f, big), 0);
}

// Two colliders on one body must still be found one by one, each with its own layer. A hit names
// the child in collider and the shared owner in body. No Step is run, so the body does not move
// between the queries.
TEST(OverlapSphere, FindsEachColliderOfACompoundBody) {
  PhysicsWorld w;
  BodyId b = w.CreateBody(BodyDesc{});
  ColliderId left = w.CreateCollider(Sphere({-2, 0, 0}, 0.5f, 13));
  ColliderId right = w.CreateCollider(Sphere({2, 0, 0}, 0.5f, 17));
  w.AttachCollider(left, b);
  w.AttachCollider(right, b);
  std::array<ColliderId, 4> buf;
  ASSERT_EQ(w.OverlapSphere({2, 0, 0}, 0.2f, buf), 1);
  EXPECT_EQ(buf[0], right);
  PhysicsHit hit;
  ASSERT_TRUE(w.Raycast({-2, 5, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.collider, left);
  EXPECT_EQ(hit.body, b);
  EXPECT_FALSE(w.Raycast({-2, 5, 0}, {0, -1, 0}, 10, &hit, 1u << 17)) << "the other child's layer";
}

// The wall spans x from 0.7 to 0.9. The ray runs along x = 0 and misses it, while a sphere of
// radius 0.8 overlaps it by 0.1. The sphere first touches the near edge when its centre is at
// about z = 4.9 - sqrt(0.64 - 0.49) = 4.51, inside the wide bounds checked below.
TEST(SphereCast, HitsWhatTheSweptSphereMeets) {
  PhysicsWorld w;
  ColliderId wall = w.CreateCollider(Box({0.8f, 0, 5}, {0.2f, 2, 0.2f}));
  PhysicsHit hit;
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 10, &hit)) << "a thin ray passes beside it";
  ASSERT_TRUE(w.SphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, 10, &hit));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_GT(hit.distance, 3.5f);
  EXPECT_LT(hit.distance, 5.0f);
}

// --- Layer matrix and ignores -----------------------------------------------------------------

struct MatrixCase {
  const char* name;
  int fallingLayer;
  bool matrixOff;
  bool ignorePair;
  bool landsOnGround;
};
class LayerMatrixFall : public ::testing::TestWithParam<MatrixCase> {};

// The ball starts half a unit above the slab and falls for 100 steps, or 2 s. The matrix entry and
// the ignored pair are both set before the first Step, so no contact can arise earlier.
TEST_P(LayerMatrixFall, FallingBodyMeetsTheGroundOnlyWhenAllowed) {
  const MatrixCase& c = GetParam();
  PhysicsWorld w;
  if (c.matrixOff) {
    w.layerMatrix().SetCollides(c.fallingLayer, 0, false);
    w.RefilterAll();
  }
  ColliderId ground = w.CreateCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
  BodyDesc bd;
  bd.pose.position = {0, 1, 0};
  BodyId b = w.CreateBody(bd);
  ColliderDesc s = Sphere({0, 1, 0}, 0.5f, c.fallingLayer);
  ColliderId ball = w.CreateCollider(s);
  w.AttachCollider(ball, b);
  if (c.ignorePair) w.IgnoreCollision(ground, ball);
  int enters = 0;
  for (int i = 0; i < 100; ++i) {
    w.Step(kDt);
    // The comparison adds 1 or 0. Summing over all steps shows that landing gives one enter event,
    // not one for each step of resting contact.
    for (auto& e : w.Events()) enters += e.type == ContactEventType::CollisionEnter;
  }
  float y = w.BodyPose(b).position.y;
  if (c.landsOnGround) {
    // The top of the slab is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
    EXPECT_NEAR(y, 0.5f, 0.05f);
    EXPECT_EQ(enters, 1);
  } else {
    // The slab's underside is at y = -1, so a centre below that has gone right through.
    EXPECT_LT(y, -1.0f);
    EXPECT_EQ(enters, 0);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Pairs, LayerMatrixFall,
    ::testing::Values(MatrixCase{"Default", 0, false, false, true},
                      MatrixCase{"RedmanDeadOnGround", 23, false, false, true},
                      MatrixCase{"MatrixOff", 23, true, false, false},
                      MatrixCase{"IgnoredPair", 0, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine names no layer; names given at start-up map both ways and build masks.
TEST(LayerNames, NamedAtStartUpOnly) {
  // The names are static and shared by the whole process, so the test clears them before it starts
  // and again at the end. Without the last reset, "Block" would stay registered for later tests.
  LayerNames::Reset();
  EXPECT_EQ(LayerNames::NameToLayer("Enemy"), -1);
  EXPECT_EQ(LayerNames::LayerToName(0), "");
  ASSERT_TRUE(LayerNames::SetName(13, "Enemy"));
  ASSERT_TRUE(LayerNames::SetName(17, "Block"));
  EXPECT_EQ(LayerNames::NameToLayer("Enemy"), 13);
  EXPECT_EQ(LayerNames::LayerToName(17), "Block");
  // 8192 for bit 13 plus 131072 for bit 17 makes 139264. The unknown name adds no bit.
  EXPECT_EQ(LayerNames::GetMask({"Enemy", "Block", "Nope"}), 139264u);
  EXPECT_EQ(LayerNames::NameToLayer(""), -1);
  EXPECT_EQ(LayerNames::LayerToName(3), "");
  EXPECT_EQ(LayerNames::LayerToName(99), "");
  // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 and -1 are both refused.
  EXPECT_FALSE(LayerNames::SetName(32, "x"));
  EXPECT_FALSE(LayerNames::SetName(-1, "x"));
  // A name belongs to one layer: giving it to another changes nothing.
  EXPECT_FALSE(LayerNames::SetName(14, "Enemy"));
  EXPECT_EQ(LayerNames::LayerToName(14), "");
  EXPECT_EQ(LayerNames::NameToLayer("Enemy"), 13);
  EXPECT_TRUE(LayerNames::SetName(13, "Enemy"));  // the same name again is fine
  EXPECT_TRUE(LayerNames::SetName(13, ""));       // and an empty name frees the layer
  EXPECT_EQ(LayerNames::NameToLayer("Enemy"), -1);
  LayerNames::Reset();
  EXPECT_EQ(LayerNames::NameToLayer("Block"), -1);
}

// --- Triggers ---------------------------------------------------------------------------------

struct TriggerCase {
  const char* name;
  bool otherHasBody;
  bool otherKinematic;
  bool otherIsTrigger;
};
class TriggerPairs : public ::testing::TestWithParam<TriggerCase> {};

// A trigger box at the origin; the other collider moves in at step 3, stays to step 6, leaves.
TEST_P(TriggerPairs, EnterStayExitInOrder) {
  const TriggerCase& c = GetParam();
  PhysicsWorld w;
  ColliderId trig = w.CreateCollider(Box({0, 0, 0}, {2, 2, 2}, 0, true));
  ColliderDesc od = Sphere({10, 0, 0}, 0.5f, 0, c.otherIsTrigger);
  ColliderId other = w.CreateCollider(od);
  // Stays a null id when the case has no body; the lambda below tests it to choose what to move.
  BodyId body;
  if (c.otherHasBody) {
    BodyDesc bd;
    bd.pose.position = {10, 0, 0};
    bd.isKinematic = c.otherKinematic;
    // With gravity on, the dynamic case would fall out of the trigger before its stay events were
    // seen.
    bd.useGravity = false;
    body = w.CreateBody(bd);
    w.AttachCollider(other, body);
  }
  // A collider with a body is moved through the body, and one without is moved directly. Both
  // routes must lead to the same events.
  auto place = [&](glm::vec3 p) {
    PhysicsPose pose;
    pose.position = p;
    if (body) w.SetBodyPose(body, p, glm::quat(1, 0, 0, 0));
    else w.SetColliderPose(other, pose);
  };
  // Each step adds its events and then a dot, so the string shows what happened and in which step.
  // Steps 0 to 2 give "...", step 3 gives "E.", steps 4 and 5 give "S." each, step 6 gives "X.",
  // and steps 7 and 8 are silent. The enter and exit steps carry no stay event.
  std::string log;
  for (int step = 0; step < 9; ++step) {
    if (step == 3) place({0.5f, 0, 0});
    if (step == 6) place({10, 0, 0});
    w.Step(kDt);
    for (auto& e : w.Events()) {
      // The pair may come in either order, so code that handles these events must not assume that
      // the trigger is in a.
      ASSERT_TRUE((e.a == trig && e.b == other) || (e.a == other && e.b == trig));
      log += e.type == ContactEventType::TriggerEnter  ? "E"
             : e.type == ContactEventType::TriggerStay ? "S"
             : e.type == ContactEventType::TriggerExit ? "X"
                                                       : "?";
    }
    log += ".";
  }
  EXPECT_EQ(log, "...E.S.S.X...");
}
// Neither side needs a body and both may be triggers; every combination listed must give the same
// log.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairs,
    ::testing::Values(TriggerCase{"StaticCollider", false, false, false},
                      TriggerCase{"KinematicBody", true, true, false},
                      TriggerCase{"DynamicBodyNoGravity", true, false, false},
                      TriggerCase{"KinematicTrigger", true, true, true},
                      TriggerCase{"StaticTrigger", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerPairs, DestroyDropsThePairWithoutExitAndRecreateEntersAgain) {
  PhysicsWorld w;
  ColliderId trig = w.CreateCollider(Box({0, 0, 0}, {2, 2, 2}, 0, true));
  ColliderId ball = w.CreateCollider(Sphere({0, 0, 0}, 0.5f));
  w.Step(kDt);
  ASSERT_EQ(w.Events().size(), 1u);
  EXPECT_EQ(w.Events()[0].type, ContactEventType::TriggerEnter);
  // Destroying the collider drops the pair silently, so code that tracks who is inside a trigger
  // gets no exit event for it.
  w.DestroyCollider(ball);
  w.Step(kDt);
  EXPECT_TRUE(w.Events().empty()) << "no exit for a removed collider";
  ColliderId again = w.CreateCollider(Sphere({0, 0, 0}, 0.5f));
  w.Step(kDt);
  ASSERT_EQ(w.Events().size(), 1u);
  EXPECT_EQ(w.Events()[0].type, ContactEventType::TriggerEnter);
  EXPECT_EQ(w.Events()[0].b, again);
  // The old id stays dead even though a new collider has been created since; it must not come to
  // mean the new one.
  EXPECT_FALSE(w.IsAlive(ball));
  (void)trig;
}

TEST(TriggerPairs, LayerMatrixFiltersTriggers) {
  PhysicsWorld w;
  // Set before the colliders exist. Both spheres overlap the trigger, but layers 10 and 14 no
  // longer meet, so only the sphere on layer 13 reports.
  w.layerMatrix().SetCollides(10, 14, false);
  w.CreateCollider(Box({0, 0, 0}, {2, 2, 2}, 14, true));
  w.CreateCollider(Sphere({0, 0, 0}, 0.5f, 10));
  w.CreateCollider(Sphere({0.2f, 0, 0}, 0.5f, 13));
  w.Step(kDt);
  ASSERT_EQ(w.Events().size(), 1u);
  EXPECT_EQ(w.ColliderLayer(w.Events()[0].b), 13);
}

// --- Bodies -----------------------------------------------------------------------------------

struct ForceCase {
  const char* name;
  ForceMode mode;
  float mass;
  float expectedSpeed;  // after one step of 0.02 s with a push of 10
};
class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Gravity is off so that the push is the only source of speed.
TEST_P(ForceModes, VelocityAfterOneStep) {
  PhysicsWorld w;
  BodyDesc bd;
  bd.mass = GetParam().mass;
  bd.useGravity = false;
  BodyId b = w.CreateBody(bd);
  ColliderId s = w.CreateCollider(Sphere({0, 0, 0}, 0.5f));
  w.AttachCollider(s, b);
  w.AddForce(b, {10, 0, 0}, GetParam().mode);
  w.Step(kDt);
  EXPECT_NEAR(w.Velocity(b).x, GetParam().expectedSpeed, 1e-3f);
}
// With a push of 10 on a mass of 2, Force gives 10 / 2 * 0.02 = 0.1 and Acceleration leaves out
// the mass for 0.2. Impulse gives 10 / 2 = 5 and VelocityChange gives 10, neither scaled by the
// step.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 2, 10.0f / 2 * kDt},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 2, 10.0f * kDt},
                      ForceCase{"Impulse", ForceMode::Impulse, 2, 5.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 2, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Kinematic, SwitchToDynamicThenImpulseMovesIt) {
  PhysicsWorld w;
  BodyDesc bd;
  bd.isKinematic = true;
  bd.pose.position = {0, 3, 0};
  BodyId b = w.CreateBody(bd);
  w.AttachCollider(w.CreateCollider(Sphere({0, 3, 0}, 0.5f)), b);
  w.AddForce(b, {0, 0, 100}, ForceMode::Impulse);  // ignored while kinematic
  for (int i = 0; i < 10; ++i) w.Step(kDt);
  // Compared exactly, since a kinematic body must not drift at all.
  EXPECT_EQ(w.BodyPose(b).position, glm::vec3(0, 3, 0)) << "kinematic: no gravity, no impulse";
  w.SetKinematic(b, false);
  w.AddForce(b, {0, 0, 5}, ForceMode::Impulse);
  w.Step(kDt);
  // Exactly 5 also shows that the impulse of 100 given earlier was discarded, not saved up until
  // the body became dynamic.
  EXPECT_NEAR(w.Velocity(b).z, 5.0f, 1e-3f);
  EXPECT_LT(w.Velocity(b).y, 0.0f) << "gravity applies once dynamic";
  // Going back to kinematic clears the velocity at once, before any Step, and the next Step must
  // leave the pose untouched.
  w.SetKinematic(b, true);
  EXPECT_EQ(w.Velocity(b), glm::vec3(0.0f));
  glm::vec3 p = w.BodyPose(b).position;
  w.Step(kDt);
  EXPECT_EQ(w.BodyPose(b).position, p);
}

TEST(Kinematic, PushesADynamicBodyItMovesInto) {
  PhysicsWorld w;
  BodyDesc kd;
  kd.isKinematic = true;
  kd.pose.position = {-2, 0, 0};
  BodyId pusher = w.CreateBody(kd);
  ColliderDesc pc = Box({-2, 0, 0}, {1, 1, 1});
  w.AttachCollider(w.CreateCollider(pc), pusher);
  BodyDesc bd;
  bd.useGravity = false;
  BodyId box = w.CreateBody(bd);
  w.AttachCollider(w.CreateCollider(Box({0, 0, 0}, {1, 1, 1})), box);
  for (int i = 0; i < 50; ++i) {
    // The pusher moves 0.05 per step and ends at x = 0.45. The two unit boxes touch when it
    // reaches x = -1, at i = 20, and from there on the other box has to give way.
    w.SetBodyPose(pusher, {-2 + i * 0.05f, 0, 0}, glm::quat(1, 0, 0, 0));
    w.Step(kDt);
  }
  EXPECT_GT(w.BodyPose(box).position.x, 0.3f);
}

TEST(Body, ConstraintsFreezeAxes) {
  PhysicsWorld w;
  BodyDesc bd;
  bd.constraints = kFreezePositionY | kFreezeRotation;
  BodyId b = w.CreateBody(bd);
  w.AttachCollider(w.CreateCollider(Box({0, 0, 0}, {1, 1, 1})), b);
  // The impulse acts 0.5 above the centre, so it would spin a free body. That makes the rotation
  // check below meaningful.
  w.AddForceAtPosition(b, {10, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
  for (int i = 0; i < 10; ++i) w.Step(kDt);
  PhysicsPose p = w.BodyPose(b);
  EXPECT_NEAR(p.position.y, 0.0f, 1e-5f) << "no fall";
  // Moving at 10 units per second for 10 steps covers about 2 units, so the axis that was not
  // frozen is still free.
  EXPECT_GT(p.position.x, 1.0f);
  EXPECT_NEAR(glm::dot(p.rotation, glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f) << "no spin";
}

struct ExplosionCase {
  const char* name;
  glm::vec3 bodyPos;
  float upwards;
  bool pushed;
};
class Explosion : public ::testing::TestWithParam<ExplosionCase> {};

// The velocity is read without a Step, because the impulse acts at once. Its length equals the
// impulse only because the body keeps the default mass, so setting a mass here would break the
// comparison.
TEST_P(Explosion, PushesAwayFromTheCentreWithLinearFalloff) {
  const ExplosionCase& c = GetParam();
  PhysicsWorld w;
  BodyDesc bd;
  bd.useGravity = false;
  bd.pose.position = c.bodyPos;
  BodyId b = w.CreateBody(bd);
  w.AttachCollider(w.CreateCollider(Sphere(c.bodyPos, 0.2f)), b);
  const float force = 10, radius = 4;
  w.AddExplosionForce(b, force, {0, 0, 0}, radius, c.upwards, ForceMode::Impulse);
  glm::vec3 v = w.Velocity(b);
  if (!c.pushed) {
    EXPECT_EQ(v, glm::vec3(0.0f));
    return;
  }
  float dist = glm::length(c.bodyPos);
  // At distance 2 of radius 4 the push is 10 * (1 - 0.5) = 5. At distance 5 the body is outside
  // the radius and gets nothing.
  EXPECT_NEAR(glm::length(v), force * (1 - dist / radius), 1e-3f);
  // The upwards value bends the direction but not the strength: for {2, 0, 0} with upwards 1 the
  // push points along {2, 1, 0}, yet still has length 5.
  glm::vec3 expectedDir = glm::normalize(c.bodyPos + glm::vec3(0, c.upwards, 0));
  EXPECT_GT(glm::dot(glm::normalize(v), expectedDir), 0.999f);
  if (c.upwards > 0) {
    EXPECT_GT(v.y, 0.0f);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Explosion,
    ::testing::Values(ExplosionCase{"AlongX", {2, 0, 0}, 0, true},
                      ExplosionCase{"Diagonal", {1, 0, -1}, 0, true},
                      ExplosionCase{"UpwardsModifierLifts", {2, 0, 0}, 1, true},
                      ExplosionCase{"BeyondRadius", {5, 0, 0}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Body, DestroyingABodyLeavesItsCollidersStaticWhereItPutThem) {
  PhysicsWorld w;
  BodyDesc bd;
  bd.useGravity = false;
  BodyId b = w.CreateBody(bd);
  ColliderId c = w.CreateCollider(Sphere({0, 0, 0}, 0.5f));
  w.AttachCollider(c, b);
  w.SetVelocity(b, {5, 0, 0});
  for (int i = 0; i < 10; ++i) w.Step(kDt);
  w.DestroyBody(b);
  EXPECT_FALSE(w.IsAlive(b));
  EXPECT_FALSE(w.ColliderBody(c));
  // 5 units per second for 0.2 s moves the collider to x = 1. It must stay there rather than jump
  // back to where it was created, and the Step that follows must not carry it further.
  EXPECT_NEAR(w.ColliderBounds(c).center.x, 1.0f, 1e-3f);
  w.Step(kDt);
  EXPECT_NEAR(w.ColliderBounds(c).center.x, 1.0f, 1e-3f);
}

// --- Ragdoll ----------------------------------------------------------------------------------

// Pelvis, chest and head joined by cone-twist joints, dropped on the ground.
TEST(Ragdoll, ThreePartsSettleAndSleep) {
  PhysicsWorld w;
  w.CreateCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
  BodyId parts[3];
  // Pelvis, chest and head stand in a column with small gaps, so no two parts overlap at the
  // start.
  const glm::vec3 pos[3] = {{0, 1.0f, 0}, {0, 1.5f, 0}, {0, 1.95f, 0}};
  for (int i = 0; i < 3; ++i) {
    BodyDesc bd;
    bd.pose.position = pos[i];
    bd.mass = i == 2 ? 0.5f : 1.0f;
    parts[i] = w.CreateBody(bd);
    ColliderDesc cd = i == 2 ? Sphere(pos[i], 0.15f) : Box(pos[i], {0.3f, 0.4f, 0.2f});
    w.AttachCollider(w.CreateCollider(cd), parts[i]);
  }
  for (int i = 1; i < 3; ++i) {
    JointDesc j;
    j.type = JointType::Character;
    j.body = parts[i];
    j.connectedBody = parts[i - 1];
    // Measured from the part's own centre, this puts the chest joint at 1.5 - 0.25 = 1.25, midway
    // between the two boxes, and the head joint at 1.95 - 0.25 = 1.7, the top of the chest.
    j.anchor = {0, -0.25f, 0};
    j.axis = {0, 1, 0};
    j.swingAxis = {1, 0, 0};
    j.swing1Limit = 30;
    j.swing2Limit = 30;
    ASSERT_TRUE(w.CreateJoint(j));
  }
  // The sideways part of the push topples the column; dropped straight down it might stay upright
  // and fail the height check.
  w.AddForce(parts[0], {2, 4, 1}, ForceMode::Impulse);
  bool asleep = false;
  // Up to 1000 steps, or 20 s, ending early once all three parts sleep. Sleep is expected for the
  // parts together, so one that keeps jittering fails the test.
  for (int i = 0; i < 50 * 20 && !asleep; ++i) {
    w.Step(kDt);
    asleep = w.IsSleeping(parts[0]) && w.IsSleeping(parts[1]) && w.IsSleeping(parts[2]);
  }
  EXPECT_TRUE(asleep);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(w.BodyPose(parts[i]).position.y, 0.0f) << "above the ground";
    EXPECT_LT(w.BodyPose(parts[i]).position.y, 0.7f) << "fallen over";
  }
  // The joints held: neighbours stay close.
  for (int i = 1; i < 3; ++i)
    EXPECT_LT(glm::length(w.BodyPose(parts[i]).position - w.BodyPose(parts[i - 1]).position), 0.7f);
}

// The same spin is tried twice on one joint. It is blocked while the hinge axis is y and kept once
// SetJointDesc has turned the axis to z, which shows that the joint was updated under its existing
// id.
TEST(Joint, SetJointDescReReadsTheFrames) {
  PhysicsWorld w;
  BodyDesc bd;
  bd.useGravity = false;
  BodyId a = w.CreateBody(bd);
  w.AttachCollider(w.CreateCollider(Box({0, 0, 0}, {0.2f, 0.2f, 0.2f})), a);
  JointDesc j;
  j.type = JointType::Hinge;
  j.body = a;
  j.axis = {0, 1, 0};
  JointId id = w.CreateJoint(j);
  ASSERT_TRUE(id);
  w.SetAngularVelocity(a, {0, 0, 3});  // across the hinge: blocked
  for (int i = 0; i < 10; ++i) w.Step(kDt);
  EXPECT_LT(std::abs(w.AngularVelocity(a).z), 0.3f);
  j.axis = {0, 0, 1};
  ASSERT_TRUE(w.SetJointDesc(id, j));
  w.SetAngularVelocity(a, {0, 0, 3});  // now along the hinge: free
  for (int i = 0; i < 10; ++i) w.Step(kDt);
  EXPECT_NEAR(w.AngularVelocity(a).z, 3.0f, 0.3f);
  w.DestroyJoint(id);
  EXPECT_FALSE(w.IsAlive(id));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The box hangs below the sphere and rotation is frozen, so only the box can reach the ground. The
// single enter event must name that child, not the sphere that shares its body.
TEST(Collision, ReportsTheChildColliderOfACompoundThatTouched) {
  PhysicsWorld w;
  ColliderId ground = w.CreateCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
  BodyDesc bd;
  bd.pose.position = {0, 1, 0};
  bd.constraints = kFreezeRotation;
  BodyId b = w.CreateBody(bd);
  ColliderId top = w.CreateCollider(Sphere({0, 2, 0}, 0.3f, 13));
  ColliderId bottom = w.CreateCollider(Box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, 17));
  w.AttachCollider(top, b);
  w.AttachCollider(bottom, b);
  std::vector<std::pair<ColliderId, ColliderId>> enters;
  for (int i = 0; i < 100; ++i) {
    w.Step(kDt);
    for (auto& e : w.Events())
      if (e.type == ContactEventType::CollisionEnter) enters.emplace_back(e.a, e.b);
  }
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_TRUE((enters[0].first == ground && enters[0].second == bottom) ||
              (enters[0].first == bottom && enters[0].second == ground));
  // The box is 0.5 tall and centred on the body, so it rests at a height of 0.25.
  EXPECT_NEAR(w.BodyPose(b).position.y, 0.25f, 0.05f);
}

// Two runs of the same pile give the same poses bit for bit.
TEST(Determinism, SameSceneSameSteps) {
  auto run = [] {
    PhysicsWorld w;
    w.CreateCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 12; ++i) {
      BodyDesc bd;
      // Heights step by 0.55 for boxes 0.5 tall, so none overlap at the start. The small shifts in
      // x and z make the stack uneven, so the boxes collide off centre and any difference in
      // solving order would show up in the poses.
      bd.pose.position = {0.1f * (i % 3), 0.6f + 0.55f * i, 0.07f * (i % 2)};
      BodyId b = w.CreateBody(bd);
      w.AttachCollider(w.CreateCollider(Box(bd.pose.position, {0.5f, 0.5f, 0.5f})), b);
      bodies.push_back(b);
    }
    for (int s = 0; s < 150; ++s) w.Step(kDt);
    std::vector<float> out;
    for (BodyId b : bodies) {
      PhysicsPose p = w.BodyPose(b);
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w});
    }
    return out;
  };
  // Exact equality with no tolerance. Each call builds a new world, so the result may not depend
  // on anything left behind by the first run.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
