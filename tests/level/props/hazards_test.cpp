// Hazards, breakables and blasts: the spike trap's cycle and damage, the gas bomb's trigger and
// its once-only explosion, the blast's damage to enemies only, kickable props that shatter or are
// pushed, their pieces, the props' colours and the crane.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/guards/red_man.h"
#include "enemies/projectiles/boom.h"
#include "level/props/baby_kick.h"
#include "level/props/crane.h"
#include "level/props/gas_bomb.h"
#include "level/props/obstacle.h"
#include "level/props/shatter.h"
#include "level/props/spike_trap.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "tests/level/props/prop_world.h"
#include "tests/squad/units/baby_test_support.h"

namespace props_test {
namespace {

// ---- Spike trap ---------------------------------------------------------------------------------

TEST_F(PropWorld, TheSpikeRisesStaysUpTwoSecondsSinksAndStaysDownTwoSeconds) {
  // The expected cycle is 4.4 s long: 0.2 s rising, 2 s up, 0.2 s sinking and 2 s down, after
  // which it starts over.
  engine::GameObject* trap = Make("Props/SpikeTrap", {0.0f, 0.0f, 3.0f});
  auto* spike = trap->GetComponent<::SpikeTrap>();
  // With a height of 1 the measured rise doubles as a fraction of the full stroke, which is what
  // the sample table holds. It is set before the first frame, ahead of any movement.
  spike->high = 1.0f;
  engine::GameObject* spikes = Find(trap, "Spikes");
  // The resting height is taken before any frame runs, since the first rise is already under way
  // at 0.1 s.
  const float rest = spikes->transform().position().y;
  Frames(1);
  const double t0 = Now();
  struct Sample {
    double at;
    float height;  // above rest; < 0: between
  };
  // Movement is expected at 0.1, 2.3 and 4.5 s, the middles of the three strokes. The last two
  // samples belong to the second cycle: 4.5 - 4.4 = 0.1 and 4.7 - 4.4 = 0.3. Times must ascend, as
  // the loop only steps forward.
  for (const Sample& s : {Sample{0.1, -1.0f}, Sample{0.3, 1.0f}, Sample{2.1, 1.0f}, Sample{2.3, -1.0f},
                          Sample{2.5, 0.0f}, Sample{4.3, 0.0f}, Sample{4.5, -1.0f}, Sample{4.7, 1.0f}}) {
    while (Now() - t0 < s.at) Frames(1);
    const float h = spikes->transform().position().y - rest;
    if (s.height < 0.0f) {
      // The two bounds rule out both resting places, so a spike that jumps from one end to the
      // other without passing between them fails.
      EXPECT_GT(h, 0.01f) << "moving at " << s.at;
      EXPECT_LT(h, 0.99f) << "moving at " << s.at;
    } else {
      EXPECT_NEAR(h, s.height, 1e-3f) << "at " << s.at;
    }
  }
}

TEST_F(PropWorld, TheSpikesDealTenThousandToWhateverCanBeHurtUnitsIncluded) {
  // The trigger belongs to the child that moves, so the contacts below are sent to the spikes and
  // not to the trap.
  engine::GameObject* trap = Make("Props/SpikeTrap", {0.0f, 0.0f, 3.0f});
  engine::GameObject* spikes = Find(trap, "Spikes");
  squad_test::Unit unit = squad_test::MakeUnit(*world, {0.0f, 0.0f, 3.0f});
  auto& unitBox = unit.object->AddComponent<engine::CapsuleCollider>();
  engine::GameObject* guard = world->CreateObject("Guard", *scene);
  auto& target = guard->AddComponent<Target>();
  // The guard has more health than the 10000 it is dealt, so the recorded damage is not confused
  // with the health it had left.
  target.health = 20000;
  auto& guardBox = guard->AddComponent<engine::BoxCollider>();
  engine::GameObject* rock = world->CreateObject("Rock", *scene);
  auto& rockBox = rock->AddComponent<engine::BoxCollider>();
  Frames(1);
  engine::SendTriggerEnter(*spikes, unitBox);
  engine::SendTriggerEnter(*spikes, guardBox);
  // The rock carries nothing that can be hurt. Nothing is asserted about it: the point is that the
  // contact passes without upsetting the other results.
  engine::SendTriggerEnter(*spikes, rockBox);
  EXPECT_EQ(unit.baby->State(), Tavik::Baby::BabyState::Dead);
  EXPECT_EQ(target.hits, 1);
  EXPECT_EQ(target.last.Damage, 10000);
  // The damage points straight up, the way the spikes travel, and not from the trap towards the
  // victim.
  EXPECT_NEAR(target.last.Direction.y, 1.0f, 1e-6f);
}

// ---- Gas bomb -----------------------------------------------------------------------------------

class GasBombWorld : public PropWorld {
 protected:
  void SetUp() override {
    PropWorld::SetUp();
    bombObject = Make("Props/GasBomb", {0.0f, 0.0f, 4.0f});
    bomb = bombObject->GetComponent<::GasBomb>();
    // The bomb gets one frame before each test body, so contacts meet a bomb that has already been
    // through an update.
    Frames(1);
  }
  // A body striking the bomb at `speed`, under `parent` when one is given.
  engine::Collision Strike(float speed, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = world->CreateObject("Stone", *scene);
    // The parent is set before the position, so the stone ends up at the stated world position
    // whichever parent it was given.
    if (parent != nullptr) o->SetParent(parent, true);
    o->transform().SetPosition({0.0f, 2.0f, 4.0f});
    auto& body = o->AddComponent<engine::Rigidbody>();
    o->AddComponent<engine::SphereCollider>();
    // Without gravity the body keeps exactly the velocity set below, which matters for cases as
    // close to the limit as 1.999.
    body.SetUseGravity(false);
    body.SetVelocity({speed, 0.0f, 0.0f});
    engine::Collision c;
    // No physics step produces this contact, so the fields are filled in by hand. The body comes
    // along because its velocity is what decides whether a strike is hard enough.
    c.gameObject = o;
    c.rigidbody = &body;
    c.collider = o->GetComponent<engine::Collider>();
    return c;
  }
  // This hides the fixture's own two-argument count and always looks at the events logged so far.
  int Count(const std::string& name) const { return PropWorld::Count(Events(), name); }
  engine::GameObject* bombObject = nullptr;
  ::GasBomb* bomb = nullptr;
};

struct StrikeCase {
  const char* name;
  float speed;
  bool explodes;
};

// The fixture and the parameter interface are combined so that every speed gets its own freshly
// built bomb. An exploded bomb could not be used again.
class GasBombStrike : public GasBombWorld, public testing::WithParamInterface<StrikeCase> {};

// The values 1.999 and 2.0 pin the limit from both sides and show that exactly 2 counts as a hit.
TEST_P(GasBombStrike, ABodyMustStrikeAtASpeedOfTwoOrMore) {
  engine::Collision c = Strike(GetParam().speed);
  engine::SendCollisionEnter(*bombObject, c);
  EXPECT_EQ(bomb->Exploded(), GetParam().explodes);
  EXPECT_EQ(Count("level_1_gas "), GetParam().explodes ? 1 : 0);
  // Names are matched in full, so the lookup without the blank finds nothing even when the event
  // was sent. Trimming the name would break this check and the one above.
  EXPECT_EQ(Count("level_1_gas"), 0) << "the event name keeps its trailing blank";
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Speeds, GasBombStrike,
                         testing::Values(StrikeCase{"JustUnderTwo", 1.999f, false}, StrikeCase{"Two", 2.0f, true},
                                         StrikeCase{"Three", 3.0f, true}, StrikeCase{"Still", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three contacts that could each set the bomb off arrive with no frame between them. The first one
// wins, and the exploded state has to turn the others away.
TEST_F(GasBombWorld, ATriggerAndACollisionInOneStepExplodeItOnce) {
  engine::GameObject* mower = world->CreateObject("Mower", *scene);
  mower->AddComponent<::TriggerGasBomb>();
  auto& box = mower->AddComponent<engine::BoxCollider>();
  engine::Collision c;
  c.gameObject = mower;
  c.collider = &box;
  engine::SendTriggerEnter(*bombObject, box);
  engine::SendCollisionEnter(*bombObject, c);
  // At speed 5 this stone would explode a fresh bomb and log the event. The event count of zero
  // below therefore also proves that the stone came too late to matter.
  engine::Collision fast = Strike(5.0f);
  engine::SendCollisionEnter(*bombObject, fast);
  ASSERT_TRUE(bomb->Exploded());
  EXPECT_FALSE(bombObject->activeSelf());
  Frames(1);
  int cuts = 0;
  // The blast writes one such line when it cuts the grass, so the number of lines is the number of
  // blasts.
  for (const auto& l : logs) cuts += l.find("ClearGrass: ") != std::string::npos ? 1 : 0;
  EXPECT_EQ(cuts, 1) << "one blast";
  EXPECT_EQ(Count("level_1_gas "), 0) << "a marker sets it off without the event";
  // The bomb itself is inactive by now, so its effects have to be active in their own right to be
  // seen.
  EXPECT_TRUE(bomb->fragmentExplosion->activeSelf());
  EXPECT_TRUE(bomb->explostionFx->activeSelf());
}

TEST_F(GasBombWorld, APieceOfAnotherBlastSetsItOffWithoutTheEvent) {
  engine::GameObject* otherBlast = world->CreateObject("OtherBlast", *scene);
  otherBlast->AddComponent<::HitEnemyCollider>();
  // The stone flies at 6, well above the limit of 2, and would normally log the event. Belonging
  // to a blast takes precedence over speed, and that is recognised from the parent, as the stone
  // itself carries no blast component.
  engine::Collision piece = Strike(6.0f, otherBlast);
  engine::SendCollisionEnter(*bombObject, piece);
  EXPECT_TRUE(bomb->Exploded());
  EXPECT_EQ(Count("level_1_gas "), 0);
}

TEST_F(GasBombWorld, TheBlastGrowsInPoint2SecondsThenHidesAndHurtsEnemiesOnly) {
  // The explosion is called directly, so no event for the trigger is involved and the events
  // counted below come from the blast's victims.
  bomb->Explode();
  ::HitEnemyCollider* blast = bomb->damageCollider.get();
  ASSERT_NE(blast, nullptr);
  EXPECT_TRUE(blast->gameObject().activeInHierarchy()) << "the blast outlives the bomb";
  EXPECT_TRUE(Logged("ClearGrass: "));

  squad_test::Unit unit = squad_test::MakeUnit(*world, {0.0f, 0.0f, 4.5f});
  auto& unitBox = unit.object->AddComponent<engine::CapsuleCollider>();
  engine::GameObject* guard = world->CreateObject("Guard", *scene);
  // The guard stands one unit along x from the bomb, which makes the expected direction close to
  // (1, 0, 0). The limit of 0.8 leaves room for a difference in height.
  guard->transform().SetPosition({1.0f, 0.0f, 4.0f});
  auto& target = guard->AddComponent<Target>();  // first: the one the blast hurts
  target.health = 1;
  guard->AddComponent<Tavik::RedMan>();
  auto& guardBox = guard->AddComponent<engine::BoxCollider>();
  engine::GameObject* tough = world->CreateObject("Tough", *scene);
  auto& toughTarget = tough->AddComponent<Target>();
  // The blast deals 1, so this guard is left with 4 of its 5 health while the first one, with 1,
  // dies. One kill event for two guards hit shows that survivors are not counted.
  toughTarget.health = 5;
  tough->AddComponent<Tavik::RedMan>();
  auto& toughBox = tough->AddComponent<engine::BoxCollider>();
  // A single frame keeps the contacts well inside the 0.2 s during which the blast grows.
  Frames(1);
  engine::SendTriggerEnter(blast->gameObject(), unitBox);
  engine::SendTriggerEnter(blast->gameObject(), guardBox);
  engine::SendTriggerEnter(blast->gameObject(), toughBox);
  EXPECT_NE(unit.baby->State(), Tavik::Baby::BabyState::Dead) << "the squad is not hurt by the blast";
  EXPECT_EQ(target.hits, 1);
  EXPECT_EQ(target.last.Damage, 1);
  EXPECT_GT(target.last.Direction.x, 0.8f) << "away from the blast's centre";
  EXPECT_EQ(Count("level_1_gas_kill "), 1) << "only the guard that died";
  Seconds(0.3);
  EXPECT_FALSE(blast->gameObject().activeSelf());
  // Hiding the blast does not reset its size, so the scale reached at the end of the growth can
  // still be read here.
  EXPECT_NEAR(blast->transform().localScale().x, blast->scale, 1e-3f);
}

// ---- Blast timing -------------------------------------------------------------------------------

TEST_F(PropWorld, ABlastsPushingSphereGrowsAndItsDamageTriggerLastsATenthOfASecond) {
  engine::GameObject* boom = Make("Props/Blast", {0.0f, 0.0f, 2.0f});
  engine::GameObject* force = Find(boom, "Force");
  // The damage trigger is a blast collider: it let go of the blast when it was first shown.
  engine::GameObject* damage = boom->GetComponent<Tavik::DamageBoom>()->damageCollider.get();
  ASSERT_NE(damage, nullptr);
  EXPECT_TRUE(damage->activeSelf());
  // The checks fall on both sides of the damage trigger's 0.1 s: at 0.05 s it is on and at 0.15 s
  // it is off. The pushing sphere lives longer and is gone by 0.25 s.
  Seconds(0.05);
  EXPECT_TRUE(damage->activeSelf());
  EXPECT_GT(force->transform().localScale().x, 0.0f);
  Seconds(0.1);
  EXPECT_FALSE(damage->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(force->activeSelf());
}

// ---- Kickable props -----------------------------------------------------------------------------

class KickWorld : public PropWorld {
 protected:
  // The object gets a collider but no rigidbody. Cases that need a moving body add one afterwards,
  // and the others show what the tag alone does.
  engine::GameObject* Thing(const std::string& tag) {
    engine::GameObject* o = world->CreateObject("Thing", *scene);
    o->transform().SetPosition({0.0f, 0.3f, 2.0f});
    o->SetTag(tag);
    o->AddComponent<engine::SphereCollider>();
    return o;
  }
  // The components are read when this is called, so anything the contact should carry must be
  // added to the object beforehand.
  static engine::Collision Hit(engine::GameObject* o) {
    engine::Collision c;
    c.gameObject = o;
    c.collider = o->GetComponent<engine::Collider>();
    c.rigidbody = o->GetComponent<engine::Rigidbody>();
    return c;
  }
};

// Each case combines a way of touching, a tag and an extra component, because the same object may
// break a prop through one kind of contact and not through the other.
struct ShatterCase {
  const char* name;
  bool collision;  // a collision, else a trigger entry
  const char* tag;
  int kind;        // 0 nothing more, 1 a unit, 2 a blast timing, 3 a blast collider, 4 a fast body,
                   // 5 a slow body, 6 an enemy bomb
  bool shatters;
};

class KickShatter : public KickWorld, public testing::WithParamInterface<ShatterCase> {};

TEST_P(KickShatter, APropWithPiecesShattersOnTheContactsThatBreakIt) {
  const ShatterCase& c = GetParam();
  engine::GameObject* crate = Make("Props/Crate", {0.0f, 0.0f, 3.0f});
  auto* kick = crate->GetComponent<::BabyKick>();
  // The crate must have pieces and have shattering switched on. Otherwise the cases that expect no
  // effect would pass for the wrong reason.
  ASSERT_TRUE(kick->HasPieces());
  ASSERT_TRUE(kick->usingShatter);
  Frames(1);
  engine::GameObject* other = nullptr;
  squad_test::Unit unit;
  if (c.kind == 1) {
    // A real unit keeps the tag it was made with, so the tag in the case is not applied here. It
    // also needs a collider of its own, since the trigger path below dereferences one.
    unit = squad_test::MakeUnit(*world, {0.0f, 0.0f, 2.0f});
    unit.object->AddComponent<engine::CapsuleCollider>();
    other = unit.object;
  } else {
    other = Thing(c.tag);
    if (c.kind == 2) other->AddComponent<Tavik::DamageBoom>();
    if (c.kind == 6) other->AddComponent<Tavik::Boom>();
    if (c.kind == 3) other->AddComponent<::HitEnemyCollider>();
    if (c.kind == 4 || c.kind == 5) {
      auto& body = other->AddComponent<engine::Rigidbody>();
      body.SetUseGravity(false);
      // The two speeds lie on either side of the limit, somewhere between 0.04 and 0.5. The exact
      // value is not pinned by this test.
      body.SetVelocity({0.0f, 0.0f, c.kind == 4 ? 0.5f : 0.04f});
    }
  }
  if (c.collision) {
    engine::SendCollisionEnter(*crate, Hit(other));
  } else {
    engine::SendTriggerEnter(*crate, *other->GetComponent<engine::Collider>());
  }
  EXPECT_EQ(kick->Shattered(), c.shatters);
  // No frame is run after the contact, so the crate has to be hidden in the same call that
  // shatters it.
  EXPECT_EQ(crate->activeSelf(), !c.shatters);
}

// A unit breaks the crate by collision but not through a trigger, whereas an enemy bomb does so
// both ways. The plain object and the slow body are the controls that must leave it whole.
INSTANTIATE_TEST_SUITE_P(
    Contacts, KickShatter,
    testing::Values(ShatterCase{"UnitWalksIn", true, "Baby", 1, true},
                    ShatterCase{"GuardsCorpse", true, "RedmanDead", 0, true},
                    ShatterCase{"ForceBomb", true, "ForceBomb", 0, true},
                    ShatterCase{"BlastTimingBumps", true, "Untagged", 2, true},
                    ShatterCase{"PlainObjectBumps", true, "Untagged", 0, false},
                    ShatterCase{"EnemyBombBumps", true, "Untagged", 6, true},
                    ShatterCase{"EnemyBombThroughATrigger", false, "Untagged", 6, true},
                    ShatterCase{"BossBullet", false, "BossBullet", 0, true},
                    ShatterCase{"BlastCollider", false, "Untagged", 3, true},
                    ShatterCase{"FastBody", false, "Untagged", 4, true},
                    ShatterCase{"SlowBody", false, "Untagged", 5, false},
                    ShatterCase{"UnitThroughATrigger", false, "Baby", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KickWorld, ShatteredPiecesFlyOutAndDownCarryThePropsColourAndAreGoneOnceWellBelowTheGround) {
  engine::GameObject* crate = Make("Props/Crate", {0.0f, 0.0f, 3.0f});
  const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
  // The colour is given to the whole prop before the first frame, and the plank is then read while
  // the prop is still intact. The pieces thus have their colour before they are ever shown.
  crate->GetComponent<Tavik::Obstacle>()->SetColors({red});
  Frames(1);
  // The pieces are looked up before the crate shatters, and the pointer is kept for the checks
  // that follow the burst.
  engine::GameObject* pieces = Find(crate, "Pieces");
  auto* plank = Find(crate, "Pieces/Plank0")->GetComponent<Tavik::Obstacle>();
  ASSERT_EQ(plank->Colors().size(), 1u);
  EXPECT_EQ(plank->Colors()[0], red) << "the pieces take the prop's colours";

  crate->GetComponent<::BabyKick>()->DoShatter();
  Frames(1);
  ASSERT_TRUE(pieces->activeInHierarchy());
  auto* burst = pieces->GetComponent<::Shatter>();
  ASSERT_TRUE(burst->Burst());
  int outward = 0;
  for (const auto& h : burst->ribs) {
    engine::Rigidbody* r = h.get();
    ASSERT_NE(r, nullptr);
    const glm::vec3 v = r->velocity();
    const glm::vec3 away = r->transform().position() - pieces->transform().position();
    // Only the horizontal part is compared, because the pieces also fly downwards and the height
    // would blur the result.
    outward += glm::dot(glm::vec2(v.x, v.z), glm::vec2(away.x, away.z)) > 0.0f ? 1 : 0;
  }
  // One piece may miss the test. A piece exactly above or below the centre, for example, has a
  // horizontal offset of (0, 0), so its dot product is 0 and it is not counted.
  EXPECT_GE(outward, static_cast<int>(burst->ribs.size()) - 1);
  // The waits straddle the random 3 to 5 s span: at about 2.9 s no collider may be off yet, and at
  // about 5.1 s none may still be on. Without colliders the pieces fall through the ground and are
  // hidden by about 8.1 s.
  Seconds(2.9);
  for (const auto& h : burst->ribs) EXPECT_TRUE(h->GetComponent<engine::Collider>()->enabled());
  Seconds(2.2);
  for (const auto& h : burst->ribs) EXPECT_FALSE(h->GetComponent<engine::Collider>()->enabled()) << "after 3 to 5 s";
  Seconds(3.0);
  for (const auto& h : burst->ribs) EXPECT_FALSE(h->gameObject().activeSelf()) << "sunk out of the world";
}

struct PushCase {
  const char* name;
  bool forceScale;
  // This is mass times velocity, so the expectation holds whatever the ball weighs.
  float impulse;  // expected, along the unit's facing
};

class KickPush : public KickWorld, public testing::WithParamInterface<PushCase> {};

TEST_P(KickPush, AUnitRunningIntoAPropWithoutPiecesPushesItAlongItsFacing) {
  engine::GameObject* ball = Make("Props/Ball", {0.0f, 0.0f, 3.0f});
  auto* kick = ball->GetComponent<::BabyKick>();
  ASSERT_FALSE(kick->HasPieces());
  squad_test::Unit unit = squad_test::MakeUnit(*world, {0.0f, 0.0f, 2.4f});
  // The component's presence alone selects the gentler push, 2.4 instead of 6.0. Its own settings
  // are left untouched.
  if (GetParam().forceScale) unit.object->AddComponent<Tavik::ForceScale>();
  unit.object->transform().LookAt(glm::vec3(1.0f, 0.0f, 2.4f));  // faces +x, not toward the ball
  Frames(1);
  engine::Rigidbody* body = ball->GetComponent<engine::Rigidbody>();
  engine::SendCollisionEnter(*ball, Hit(unit.object));
  Frames(1);
  const glm::vec3 v = body->velocity();
  // Velocity is turned back into impulse: a ball of mass 2 would have to move at 1.2 to give 2.4.
  // The tolerance covers what a frame of physics takes away.
  EXPECT_NEAR(v.x * body->mass(), GetParam().impulse, 0.15f);
  // The ball lies along +z from the unit, so any sideways speed here would mean that the push
  // followed the contact and not the facing.
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  EXPECT_FALSE(kick->Shattered());
}

INSTANTIATE_TEST_SUITE_P(Pushes, KickPush,
                         testing::Values(PushCase{"WithForceScale", true, 2.4f}, PushCase{"WithoutForceScale", false, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KickWorld, APropWithoutPiecesIgnoresBulletsBlastsAndOtherBodies) {
  engine::GameObject* ball = Make("Props/Ball", {0.0f, 0.0f, 3.0f});
  Frames(1);
  engine::Rigidbody* body = ball->GetComponent<engine::Rigidbody>();
  // The bullet and the corpse are contacts that shatter a crate in the cases above, sent in the
  // same way. Here they meet a prop that has no pieces to break into.
  engine::GameObject* bullet = Thing("BossBullet");
  engine::SendTriggerEnter(*ball, *bullet->GetComponent<engine::Collider>());
  engine::GameObject* corpse = Thing("RedmanDead");
  engine::SendCollisionEnter(*ball, Hit(corpse));
  Frames(1);
  const glm::vec3 v = body->velocity();
  EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), 0.0f, 1e-4f) << "not pushed (it only falls)";
  EXPECT_TRUE(ball->activeSelf());
}

// ---- Prop colours -------------------------------------------------------------------------------

TEST_F(PropWorld, PropColoursAreSlotBlocksOnOneSharedMaterialOrColouredCopies) {
  engine::GameObject* crate = Make("Props/Crate", {0.0f, 0.0f, 3.0f});
  engine::GameObject* ball = Make("Props/Ball", {2.0f, 0.0f, 3.0f});
  Frames(1);
  auto* box = Find(crate, "Model/Box")->GetComponent<engine::Renderer>();
  auto* plank = Find(crate, "Pieces/Plank0")->GetComponent<engine::Renderer>();
  ASSERT_FALSE(box->sharedMaterials.empty());
  // The same material object is compared by identity. Since the crate's box and its plank share
  // it, a colour cannot be stored in it without tinting both, which is why it sits in a block per
  // renderer slot.
  EXPECT_EQ(box->sharedMaterials[0], plank->sharedMaterials[0]) << "instanced: one shared material";
  ASSERT_NE(box->propertyBlock(0), nullptr);
  const glm::vec4 wood = box->propertyBlock(0)->GetColor("_Color");
  // The byte is scaled to the 0 to 1 range: 0xC8 is 200, and 200 / 255 is about 0.784.
  EXPECT_NEAR(wood.r, 0xC8 / 255.0f, 1e-3f);

  auto* skin = Find(ball, "Model")->GetComponent<engine::Renderer>();
  ASSERT_FALSE(skin->sharedMaterials.empty());
  EXPECT_NE(skin->sharedMaterials[0], box->sharedMaterials[0]) << "not instanced: a copy";
  EXPECT_NEAR(skin->sharedMaterials[0]->color().r, 0xF4 / 255.0f, 1e-3f);
  // The ball's colour is in its own copy of the material, so a block as well would be a second
  // source for the same colour.
  EXPECT_EQ(skin->propertyBlock(0), nullptr);
}

// ---- Crane --------------------------------------------------------------------------------------

TEST_F(PropWorld, TheCraneStartsSwingingWhenAUnitWalksUnderItAndNeverStops) {
  engine::GameObject* crane = Make("Props/Crane", {3.0f, 0.0f, 5.0f});
  auto* c = crane->GetComponent<::Crane>();
  engine::GameObject* mast = Find(crane, "Mast");
  Frames(1);
  ASSERT_NE(c->anim.get(), nullptr);
  // The animator starts switched off, and that is what keeps the crane still. Starting the swing
  // means enabling it.
  EXPECT_FALSE(c->anim->enabled());
  engine::GameObject* trigger = Find(crane, "Trigger");
  engine::GameObject* rock = world->CreateObject("Rock", *scene);
  auto& rockBox = rock->AddComponent<engine::BoxCollider>();
  engine::SendTriggerEnter(*trigger, rockBox);
  EXPECT_FALSE(c->anim->enabled()) << "only a squad unit starts it";
  // The same rock is reused with only its layer changed, so the layer must be what makes it count
  // as a unit. The contact goes to the child trigger, while the crane component sits on the
  // parent.
  rock->SetLayer(10);
  engine::SendTriggerEnter(*trigger, rockBox);
  EXPECT_TRUE(c->anim->enabled());
  const glm::quat before = mast->transform().localRotation();
  Seconds(1.0);
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  // A dot product below 0.9999 means a turn of more than about 1.6 degrees.
  EXPECT_LT(std::abs(glm::dot(before, mast->transform().localRotation())), 0.9999f) << "the mast swings";
}

}  // namespace
}  // namespace props_test
