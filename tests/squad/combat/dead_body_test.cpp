// The ragdoll corpse: hit, sinking in lakes, deactivation below -1.5, the white overlay.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "squad/combat/dead_body.h"
#include "squad/combat/ragdoll_part.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {
namespace {

// Builds a two-part ragdoll, hits it and follows what becomes of it in the physics world. A hit
// moves the corpse under the given parent, activates it and makes its parts dynamic; from then on
// a root that is low enough inside a lake switches the corpse to sinking, and once deep it is
// deactivated. The tests replace the inWater function to decide where lakes are, and must do so
// before the frames that look for water. Gravity is turned off on the parts wherever a test needs
// the root to stay at a chosen height.
class CorpseWorld : public SquadWorld {
 protected:
  // A corpse of two joined parts authored as in the unit template (inactive, kinematic),
  // its root at `rootPosition`.
  Tavik::DeadBody* MakeCorpse(glm::vec3 rootPosition) {
    Tavik::DeadBody* body = nullptr;
    // The children are built inside the set-up callback, and the corpse component comes last, when
    // both parts already exist. Its pointer leaves the callback through the captured local.
    engine::GameObject* corpse = world->Instantiate(nullptr, "Character", true, [&](engine::GameObject& character) {
      engine::GameObject* dead = world->CreateObject("Dead", &character);
      dead->SetActive(false);
      engine::GameObject* hips = world->CreateObject("Hips", dead);
      hips->transform().SetPosition(rootPosition);
      auto& hipsPart = hips->AddComponent<Tavik::RagdollPart>();
      hipsPart.radius = 0.15f;
      engine::GameObject* head = world->CreateObject("Head", hips);
      head->transform().SetLocalPosition({0, 0.35f, 0});
      auto& headPart = head->AddComponent<Tavik::RagdollPart>();
      headPart.connectedBody = engine::MakeHandle(hips);
      headPart.anchor = {0, -0.15f, 0};
      body = &dead->AddComponent<Tavik::DeadBody>();
    });
    (void)corpse;
    return body;
  }
  // Takes the first part as the root, which holds because the hips sit above the head. The list
  // must not be empty, so the tests call this after a hit.
  engine::Rigidbody* Root(Tavik::DeadBody* body) { return body->parts.front().get(); }
};

TEST_F(CorpseWorld, HitActivatesUnderTheParentMakesThePartsDynamicAndPushesTheRoot) {
  Tavik::DeadBody* body = MakeCorpse({0, 1, 0});
  ASSERT_FALSE(body->gameObject().activeInHierarchy());
  body->Hit(&gameplayRoot->transform(), {0, 3, 2});
  EXPECT_TRUE(body->gameObject().activeInHierarchy());
  EXPECT_EQ(body->transform().parent(), &gameplayRoot->transform());
  ASSERT_EQ(body->parts.size(), 2u);
  EXPECT_EQ(body->Body()->name(), "Hips");
  for (auto& p : body->parts) EXPECT_FALSE(p->isKinematic());
  EXPECT_NE(body->parts[1]->gameObject().GetComponent<engine::CharacterJoint>(), nullptr);
  Frames(2);
  // The push has a z of 2. The bound of 0.5 leaves room for what the joint and two physics steps
  // take from it.
  EXPECT_GT(Root(body)->velocity().z, 0.5f);
}

TEST_F(CorpseWorld, HitWithALayerMovesEveryPartAndLogsTheirVelocity) {
  Tavik::DeadBody* body = MakeCorpse({0, 1, 0});
  body->Hit(&gameplayRoot->transform(), {0, 1, 0}, 23);
  for (auto& p : body->parts) EXPECT_EQ(p->gameObject().layer(), 23);
  EXPECT_TRUE(Logged("v: "));
}

// One row of the sinking table: whether there is a lake, how high the root starts, and whether the
// corpse is expected to sink.
struct SinkCase {
  bool lake;
  float rootHeight;
  bool sinks;
  const char* name;
};

class CorpseSinking : public CorpseWorld, public testing::WithParamInterface<SinkCase> {};

TEST_P(CorpseSinking, OnlyInALakeAndBelowATenth) {
  const SinkCase& c = GetParam();
  // The lake covers x from -5 to 5 and the corpse stands at x = 0, so the flag alone decides
  // whether it is over water. Capturing by reference is fine because the parameter lives as long
  // as the test.
  inWater = [&](const glm::vec3& p) { return c.lake && p.x > -5.0f && p.x < 5.0f; };
  Tavik::DeadBody* body = MakeCorpse({0, c.rootHeight, 0});
  body->Hit(&gameplayRoot->transform(), {0, 0, 0});
  for (auto& p : body->parts) p->SetUseGravity(false);  // hold the height the case names
  Frames(2);
  EXPECT_EQ(body->falledWater, c.sinks);
  if (c.sinks) {
    for (auto& p : body->parts) {
      EXPECT_FALSE(p->useGravity());
      for (engine::Collider* col : p->gameObject().GetComponents<engine::Collider>()) EXPECT_FALSE(col->enabled());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CorpseSinking,
                         testing::Values(SinkCase{true, 0.05f, true, "LakeBelowATenth"},
                                         SinkCase{true, 0.1f, false, "LakeAtATenth"},
                                         SinkCase{true, 0.6f, false, "LakeAbove"},
                                         SinkCase{false, 0.05f, false, "DryGround"},
                                         SinkCase{false, -0.5f, false, "NoLakesAtAll"}),
                         [](const testing::TestParamInfo<SinkCase>& i) { return std::string(i.param.name); });

TEST_F(CorpseWorld, ASunkCorpseGoesDownAtItsOwnGravityAndIsDeactivatedBelowMinusOneAndAHalf) {
  inWater = [](const glm::vec3&) { return true; };
  Tavik::DeadBody* body = MakeCorpse({0, 0.05f, 0});
  body->Hit(&gameplayRoot->transform(), {0, 0, 0});
  for (auto& p : body->parts) p->SetUseGravity(false);
  Frames(2);
  ASSERT_TRUE(body->falledWater);
  EXPECT_NEAR(body->waterFallGravity.y, -1.962f, 1e-4f);
  float lowest = 10.0f;
  int frames = 0;
  // The cap of 600 frames ends the loop if the corpse is never deactivated; the check after the
  // loop then fails instead of the test hanging.
  while (body->gameObject().activeSelf() && frames < 600) {
    // Read before the step, so this keeps the last height seen while the corpse was active. Near
    // the end it falls at about 2.5 per second, or 0.04 a frame, so the last reading lies close to
    // -1.5 and well under the bound of -1.3.
    lowest = Root(body)->gameObject().transform().position().y;
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(body->gameObject().activeSelf());
  EXPECT_LT(lowest, -1.3f) << "deactivated only once it is deep";
  // About sqrt(2 * 1.55 / 1.962) = 1.26 s at 1.962 per second squared.
  EXPECT_NEAR(frames / 60.0f, 1.26f, 0.25f);
}

TEST_F(CorpseWorld, ANeverHitCorpseNeverSinks) {
  inWater = [](const glm::vec3&) { return true; };
  Tavik::DeadBody* body = MakeCorpse({0, 0.0f, 0});
  body->gameObject().SetActive(true);  // shown, but still kinematic
  Frames(3);
  // Water is everywhere and the root at 0 is below a tenth, so the missing hit is the one thing
  // that keeps this corpse from sinking.
  EXPECT_FALSE(body->falledWater);
}

TEST_F(CorpseWorld, WhiteEffectTwiceWithinItsTimeDoesNotExtendTheOverlay) {
  Tavik::DeadBody* body = MakeCorpse({0, 1, 0});
  engine::GameObject* white = world->CreateObject("White", &body->gameObject());
  // Starts hidden, so that finding it active later proves the effect switched it on.
  white->SetActive(false);
  body->white = engine::MakeHandle(white);
  body->Hit(&gameplayRoot->transform(), {0, 0, 0});
  body->WhiteEffect();
  EXPECT_TRUE(white->activeSelf());
  Frames(12);  // 0.2 s
  // Had this call restarted the timer, the overlay would be just 7 frames, or about 0.117 s, into
  // a new run at the final check and still visible.
  body->WhiteEffect();
  Frames(7);   // 0.317 s after the first call
  EXPECT_FALSE(white->activeSelf());
  EXPECT_FALSE(body->IsActivedWhite);
}

}  // namespace
}  // namespace squad_test
