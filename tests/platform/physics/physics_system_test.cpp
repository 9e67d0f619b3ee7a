// Physics inside the frame loop: components, contacts delivered to hooks, queries, ragdolls.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;

// Writes one mark per physics step and one letter per contact hook, e.g. "|E(ball)|S(ball)".
class Recorder final : public Component {
 public:
  // The bar is written in OnFixedUpdate, before that step's contacts are delivered, so marks after
  // the nth bar belong to step n: "||E(ball)" is an enter in the second step.
  std::string log;
  int steps = 0;
  std::function<void(Collider&)> onEnter;

 protected:
  void OnFixedUpdate() override {
    ++steps;
    log += "|";
  }
  void OnTriggerEnter(Collider& o) override {
    log += "E(" + o.gameObject().name() + ")";
    if (onEnter) onEnter(o);
  }
  void OnTriggerStay(Collider& o) override { log += "S(" + o.gameObject().name() + ")"; }
  void OnTriggerExit(Collider& o) override { log += "X(" + o.gameObject().name() + ")"; }
  void OnCollisionEnter(const Collision& c) override {
    log += "CE(" + c.gameObject->name() + ")";
    lastEnter = c;
  }
  void OnCollisionExit(const Collision& c) override { log += "CX(" + c.gameObject->name() + ")"; }

 public:
  // Copy of the latest collision enter, kept so tests can read it after the hook has returned; a
  // later enter replaces it.
  Collision lastEnter;
};

class PhysicsScene : public ::testing::Test {
 protected:
  // Equal real and fixed deltas give one physics step per frame, which the log strings and frame
  // counts below depend on.
  PhysicsScene() : world(Options()) { world.time().SetFixedDeltaTime(kStep); }
  static WorldOptions Options() {
    WorldOptions o;
    o.fixedRealDelta = kStep;
    return o;
  }
  // Size is the full edge length: a box of size 1 at z = 5 has its near face at z = 4.5. Position
  // and layer are set before the collider is added, so it starts out in the right place.
  GameObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger = false, int layer = 0) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->SetLayer(layer);
    auto& b = o->AddComponent<BoxCollider>();
    b.SetSize(size);
    b.SetIsTrigger(trigger);
    return o;
  }
  GameObject* Ball(const char* name, glm::vec3 pos, float r = 0.5f, int layer = 0) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->SetLayer(layer);
    o->AddComponent<SphereCollider>().SetRadius(r);
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  World world;
};

TEST_F(PhysicsScene, OneFixedStepPerFrame) {
  auto& rec = world.CreateObject("r")->AddComponent<Recorder>();
  Frames(10);
  EXPECT_EQ(rec.steps, 10);
}

// --- Trigger lifecycle table ------------------------------------------------------------------

enum class Action { None, MoveIn, MoveOut, DisableCollider, EnableCollider, Deactivate, Activate, Destroy };

struct LifecycleCase {
  const char* name;
  bool ballKinematicBody;  // the visitor carries a kinematic Rigidbody
  std::map<int, Action> script;  // before frame N (0-based); the log has one '|' per frame
  const char* expected;          // the trigger's log
};

class TriggerLifecycle : public PhysicsScene, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(TriggerLifecycle, HooksFollowTheScript) {
  const LifecycleCase& c = GetParam();
  // The zone reaches from -1 to 1. The ball starts at x = 10, and MoveIn puts its centre at x =
  // 0.5, well inside.
  GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& rec = zone->AddComponent<Recorder>();
  GameObject* ball = Ball("ball", {10, 0, 0});
  if (c.ballKinematicBody) ball->AddComponent<Rigidbody>().SetIsKinematic(true);
  for (int f = 0; f < 7; ++f) {
    auto it = c.script.find(f);
    Action a = it == c.script.end() ? Action::None : it->second;
    switch (a) {
      case Action::None: break;
      case Action::MoveIn: ball->transform().SetPosition({0.5f, 0, 0}); break;
      case Action::MoveOut: ball->transform().SetPosition({10, 0, 0}); break;
      case Action::DisableCollider: ball->GetComponent<Collider>()->SetEnabled(false); break;
      case Action::EnableCollider: ball->GetComponent<Collider>()->SetEnabled(true); break;
      case Action::Deactivate: ball->SetActive(false); break;
      case Action::Activate: ball->SetActive(true); break;
      case Action::Destroy: engine::Destroy(ball); break;
    }
    world.Step();
  }
  EXPECT_EQ(rec.log, c.expected);
}

// First row traced: MoveIn before frame 2 gives E after the third bar, frames 3 and 4 give S,
// MoveOut before frame 5 gives X after the sixth bar, and frame 6 adds a lone bar. In these rows
// only movement raises an exit; disabling the collider, deactivating or destroying the object ends
// the contact silently, and coming back raises a new enter.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLifecycle,
    ::testing::Values(
        LifecycleCase{"StaticColliderInAndOut", false, {{2, Action::MoveIn}, {5, Action::MoveOut}},
                      "|||E(ball)|S(ball)|S(ball)|X(ball)|"},
        LifecycleCase{"KinematicBodyInAndOut", true, {{2, Action::MoveIn}, {5, Action::MoveOut}},
                      "|||E(ball)|S(ball)|S(ball)|X(ball)|"},
        LifecycleCase{"ReEnableRaisesEnterAgain", false,
                      {{1, Action::MoveIn}, {3, Action::DisableCollider}, {5, Action::EnableCollider}},
                      "||E(ball)|S(ball)|||E(ball)|S(ball)"},
        LifecycleCase{"DeactivateRaisesNoExit", true,
                      {{1, Action::MoveIn}, {3, Action::Deactivate}, {5, Action::Activate}},
                      "||E(ball)|S(ball)|||E(ball)|S(ball)"},
        LifecycleCase{"DestroyRaisesNoExit", false, {{1, Action::MoveIn}, {3, Action::Destroy}},
                      "||E(ball)|S(ball)||||"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, TriggerOnAKinematicBodyMeetsAStaticCollider) {
  GameObject* wall = Box("wall", {0, 0, 0}, {1, 3, 3});
  auto& wallRec = wall->AddComponent<Recorder>();
  GameObject* guard = world.CreateObject("guard");
  guard->transform().SetPosition({-5, 0, 0});
  guard->AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& rec = guard->AddComponent<Recorder>();
  GameObject* view = world.CreateObject("view", guard);  // child trigger rides on the body
  auto& s = view->AddComponent<SphereCollider>();
  s.SetRadius(1);
  s.SetIsTrigger(true);
  Frames(2);
  // The wall's near face is at x = -0.5 and the child sphere of radius 1 now reaches x = -0.2, so
  // they overlap by 0.3.
  guard->transform().SetPosition({-1.2f, 0, 0});
  Frames(2);
  // The body's object hears about contacts of its child collider, while the wall is told the name
  // of the collider's own object, "view", and not "guard".
  EXPECT_EQ(rec.log, "|||E(wall)|S(wall)");
  EXPECT_EQ(wallRec.log, "|||E(view)|S(view)");
  EXPECT_EQ(view->GetComponent<Collider>()->attachedRigidbody(), guard->GetComponent<Rigidbody>());
}

TEST_F(PhysicsScene, DestroyingTheOtherInsideAnEnterHookIsSafe) {
  GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& rec = zone->AddComponent<Recorder>();
  rec.onEnter = [](Collider& o) { engine::Destroy(&o.gameObject()); };
  // Overlaps the zone from the start, so the enter comes in the first step. The ball has a
  // Recorder too, so the object destroyed inside the hook is itself a hook receiver for the same
  // contact.
  GameObject* ball = Ball("ball", {0, 0, 0});
  auto& ballRec = ball->AddComponent<Recorder>();
  (void)ballRec;
  Frames(3);
  // After the destroy neither a stay nor an exit arrives: the remaining two steps are bare bars.
  EXPECT_EQ(rec.log, "|E(ball)||");
}

TEST_F(PhysicsScene, TimeScaleZeroRunsNoPhysics) {
  GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& rec = zone->AddComponent<Recorder>();
  GameObject* ball = Ball("ball", {0, 5, 0});
  ball->AddComponent<Rigidbody>();
  world.time().SetTimeScale(0);
  Frames(20);
  EXPECT_EQ(rec.log, "");
  EXPECT_EQ(ball->transform().position(), glm::vec3(0, 5, 0));
  world.time().SetTimeScale(1);
  Frames(2);
  EXPECT_LT(ball->transform().position().y, 5.0f);
}

// --- Bodies -----------------------------------------------------------------------------------

TEST_F(PhysicsScene, FallingBodyLandsWritesBackAndReportsTheCollision) {
  // The top face is at y = 0, so a ball of radius 0.5 comes to rest at y = 0.5.
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto& groundRec = ground->AddComponent<Recorder>();
  GameObject* ball = Ball("ball", {0, 2, 0});
  ball->AddComponent<Rigidbody>();
  auto& rec = ball->AddComponent<Recorder>();
  Frames(100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(groundRec.log.find("CE(ball)") != std::string::npos, true);
  ASSERT_NE(rec.log.find("CE(ground)"), std::string::npos);
  EXPECT_EQ(rec.log.find("CX("), std::string::npos) << "resting: no exit";
  const Collision& c = rec.lastEnter;
  EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_GT(c.GetContact(0).normal.y, 0.9f) << "normal points from the ground toward the ball";
  EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<Collider>());
  // Speed after a drop of 1.5 m is sqrt(2 * 9.81 * 1.5), about 5.4 m/s. The value is seen from the
  // object that gets the hook, so the ball reads it as negative and the ground as positive.
  EXPECT_LT(c.relativeVelocity.y, -4.0f) << "falling at about 6 m/s when it hit";
  EXPECT_GT(groundRec.lastEnter.relativeVelocity.y, 4.0f);
}

TEST_F(PhysicsScene, SettingTheTransformTeleportsADynamicBody) {
  GameObject* ball = Ball("ball", {0, 0, 0});
  auto& rb = ball->AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  Frames(1);
  // Changed between steps: the next step must take the transform over into the body rather than
  // write the old body position back.
  ball->transform().SetPosition({3, 4, 5});
  Frames(1);
  EXPECT_NEAR(glm::length(rb.position() - glm::vec3(3, 4, 5)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(ball->transform().position() - glm::vec3(3, 4, 5)), 0.0f, 1e-4f);
}

// The cage's bars: kinematic in an inactive part of the scene, then freed with an impulse.
TEST_F(PhysicsScene, KinematicSwitchAndImpulseLikeABlastCage) {
  GameObject* cage = world.CreateObject("cage");
  GameObject* bar = Box("bar", {1, 1, 0}, {0.1f, 2, 0.1f});
  bar->SetParent(cage);
  auto& rb = bar->AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  Frames(5);
  EXPECT_EQ(bar->transform().position(), glm::vec3(1, 1, 0)) << "kinematic: stays";
  cage->transform().SetPosition({0, 0, 2});  // a kinematic body follows its transform
  Frames(1);
  EXPECT_NEAR(rb.position().z, 2.0f, 1e-4f);
  rb.SetIsKinematic(false);
  // The cage moved to z = 2, so the bar is at (1, 1, 2) and the direction comes out as (1, 0, 0).
  glm::vec3 dir = glm::normalize(bar->transform().position() - glm::vec3(0, 1, 2));
  rb.AddForce(dir * 10.0f, ForceMode::Impulse);
  // Read with no step in between: the impulse changes the velocity at once, 10 over the default
  // mass of 1.
  EXPECT_NEAR(glm::dot(rb.velocity(), dir), 10.0f, 1e-3f);
  Frames(10);
  EXPECT_GT(bar->transform().position().x, 2.0f) << "flies away from the centre";
}

TEST_F(PhysicsScene, SettingsMadeBeforeTheBodyEntersAreKept) {
  GameObject* o = world.CreateObject("o");
  o->SetActive(false);
  auto& rb = o->AddComponent<Rigidbody>();
  o->AddComponent<SphereCollider>();
  rb.SetUseGravity(false);
  rb.SetMass(3);
  rb.AddForce({0, 0, 1}, ForceMode::Impulse);  // not in the world: ignored
  o->SetActive(true);
  Frames(5);
  // Gravity was off and the early impulse was dropped rather than queued, so the object has not
  // moved at all.
  EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
  // Impulse 3 over mass 3 gives 1 m/s, which shows that the mass set while inactive was kept; a
  // mass of 1 would give 3.
  rb.AddForce({0, 0, 3}, ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-4f);
}

// --- Queries ----------------------------------------------------------------------------------

TEST_F(PhysicsScene, RaycastReportsTheObjectAndFollowsLayerChanges) {
  GameObject* enemy = Box("enemy", {0, 0, 5}, {1, 1, 1}, false, 13);
  RaycastHit hit;
  const uint32_t enemyMask = 1u << 13;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit, enemyMask));
  EXPECT_EQ(hit.gameObject(), enemy);
  EXPECT_EQ(hit.collider, enemy->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  enemy->SetLayer(23);  // the corpse layer
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit, enemyMask));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit, 1u << 23));
  enemy->transform().SetPosition({0, 0, 8});
  // Pushes the transform change to physics without a step, so the ray sees the box at once: its
  // near face is at 8 - 0.5 = 7.5.
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit, 1u << 23));
  EXPECT_NEAR(hit.distance, 7.5f, 0.02f);
}

TEST_F(PhysicsScene, OverlapIntoAFixedBufferOfTen) {
  // The centres run from x = 0 to 0.65, so all 14 balls overlap the query sphere of radius 1.
  for (int i = 0; i < 14; ++i) Ball("unit", {0.05f * i, 0, 0}, 0.3f, 10);
  std::array<Collider*, 10> buf{};
  // The result is the number written, capped by the buffer size, not the number found; the
  // allocating query below returns all 14.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buf, 1u << 10), 10);
  for (Collider* c : buf) ASSERT_NE(c, nullptr);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, 1u << 10).size(), 14u);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buf, 1u << 13), 0);
}

TEST_F(PhysicsScene, IgnoreCollisionSurvivesDisableAndEnable) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Ball("ball", {0, 1, 0});
  ball->AddComponent<Rigidbody>();
  Physics::IgnoreCollision(*ground->GetComponent<Collider>(), *ball->GetComponent<Collider>());
  ball->GetComponent<Collider>()->SetEnabled(false);
  ball->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::GetIgnoreCollision(*ground->GetComponent<Collider>(), *ball->GetComponent<Collider>()));
  Frames(60);
  // 60 frames are 1.2 s, about 7 m of free fall, so the ball ends near y = -6; on the ground it
  // would rest at 0.5.
  EXPECT_LT(ball->transform().position().y, -1.0f) << "fell through the ignored ground";
}

TEST_F(PhysicsScene, LayerMatrixFromContent) {
  Physics::IgnoreLayerCollision(23, 10);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 23));
  GameObject* unit = Box("unit", {0, -0.5f, 0}, {10, 1, 10}, false, 10);
  (void)unit;
  GameObject* corpse = Ball("corpse", {0, 1, 0}, 0.5f, 23);
  corpse->AddComponent<Rigidbody>();
  Frames(60);
  EXPECT_LT(corpse->transform().position().y, -1.0f);
}

TEST_F(PhysicsScene, BrokenMeshIsLoggedAndLeftOut) {
  LogCapture capture;
  GameObject* o = world.CreateObject("mesh");
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // The mesh has three vertices, so 2 is the highest valid index and 7 must be refused.
  mesh->indices = {0, 1, 7};
  auto& mc = o->AddComponent<MeshCollider>();
  mc.SetSharedMesh(mesh);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "index out of range"));
  EXPECT_FALSE(mc.id());
  auto good = std::make_shared<CollisionMesh>(*mesh);
  // Winding 0, 2, 1 makes the triangle face up, toward the ray that comes down at (0.2, 0.2).
  good->indices = {0, 2, 1};
  mc.SetSharedMesh(good);
  EXPECT_TRUE(mc.id());
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5, &hit));
  Frames(2);
}

// --- Ragdoll ----------------------------------------------------------------------------------

// A corpse authored inactive with kinematic parts (pelvis > chest > head), thrown at death.
TEST_F(PhysicsScene, RagdollOfThreePartsFallsSettlesAndSleeps) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* corpse = world.CreateObject("corpse");
  // Inactive while it is put together, so the bodies and joints enter the world fully configured
  // once the corpse is activated.
  corpse->SetActive(false);
  GameObject* pelvis = world.CreateObject("pelvis", corpse);
  pelvis->transform().SetPosition({0, 1.0f, 0});
  GameObject* chest = world.CreateObject("chest", pelvis);
  chest->transform().SetLocalPosition({0, 0.45f, 0});
  GameObject* head = world.CreateObject("head", chest);
  head->transform().SetLocalPosition({0, 0.4f, 0});
  GameObject* parts[3] = {pelvis, chest, head};
  for (GameObject* p : parts) {
    p->AddComponent<Rigidbody>().SetIsKinematic(true);
    if (p == head) p->AddComponent<SphereCollider>().SetRadius(0.15f);
    else p->AddComponent<BoxCollider>().SetSize({0.3f, 0.35f, 0.2f});
  }
  // Starts at 1 because the pelvis is the root: the chest is joined to the pelvis and the head to
  // the chest.
  for (int i = 1; i < 3; ++i) {
    auto& j = parts[i]->AddComponent<CharacterJoint>();
    j.SetConnectedBody(parts[i - 1]->GetComponent<Rigidbody>());
    // In the child's local space: 0.2 below the centre, which puts the chest joint at world y =
    // 1.25 and the head joint at 1.65.
    j.SetAnchor({0, -0.2f, 0});
    j.SetAxis({0, 1, 0});
    j.SetSwingAxis({1, 0, 0});
    j.SetSwing1Limit(35);
    j.SetSwing2Limit(35);
  }
  corpse->SetActive(true);
  for (GameObject* p : parts) p->GetComponent<Rigidbody>()->SetIsKinematic(false);
  // Comes after activation and after the bodies stop being kinematic, since an impulse on a body
  // outside the world is ignored. Just the pelvis is pushed; the joints pull the rest along.
  pelvis->GetComponent<Rigidbody>()->AddForce(glm::vec3(0.5f, 1, 0) * 4.32f, ForceMode::Impulse);
  bool asleep = false;
  // Runs for at most 1000 frames, 20 seconds, and stops at the first frame in which all three
  // bodies sleep.
  for (int f = 0; f < 50 * 20 && !asleep; ++f) {
    world.Step();
    asleep = true;
    for (GameObject* p : parts) asleep = asleep && p->GetComponent<Rigidbody>()->IsSleeping();
  }
  EXPECT_TRUE(asleep);
  for (GameObject* p : parts) {
    auto* rb = p->GetComponent<Rigidbody>();
    // Written back parents first: every transform sits where its body is.
    EXPECT_NEAR(glm::length(p->transform().position() - rb->position()), 0.0f, 1e-3f) << p->name();
    EXPECT_GT(p->transform().position().y, 0.0f);
    EXPECT_LT(p->transform().position().y, 0.6f) << p->name() << " lies on the ground";
  }
  EXPECT_LT(glm::length(head->transform().position() - chest->transform().position()), 0.6f);
  EXPECT_TRUE(chest->GetComponent<CharacterJoint>()->id());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(PhysicsScene, DestroyedColliderIsInvisibleToQueriesAtOnce) {
  GameObject* near = Box("near", {0, 0, 3}, {1, 1, 1});
  GameObject* far = Box("far", {0, 0, 6}, {1, 1, 1});
  Frames(1);
  engine::Destroy(near);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit));
  EXPECT_EQ(hit.gameObject(), far) << "same frame as the destroy";
  std::array<Collider*, 4> buf{};
  // The sphere reaches z = 3.8 and the far box starts at 5.5, so near is the one object it could
  // have found.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 3}, 0.8f, buf), 0);
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 15, &hit));
  EXPECT_EQ(hit.gameObject(), far);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(PhysicsScene, GravityDefaultsToMinus981AndCanBeChanged) {
  EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
  GameObject* ball = Ball("ball", {0, 0, 0});
  auto& rb = ball->AddComponent<Rigidbody>();
  Physics::SetGravity({0, 0, 2});
  Frames(50);  // one second
  // 2 m/s per second over 50 frames of 0.02 s gives 2 m/s. y stays 0 because the new vector
  // replaces the default gravity instead of adding to it.
  EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-3f);
  EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-5f);
  rb.SetUseGravity(false);
  rb.SetVelocity({0, 0, 0});
  Frames(10);
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace engine
