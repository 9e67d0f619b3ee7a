// Doors and walls: the sliding door's cycle and rebuilds, the card door, the proximity doors'
// openness, the physics door's one push, and both glass walls breaking.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/dev_build.h"
#include "level/props/door.h"
#include "level/props/glass_wall.h"
#include "level/props/physics_door.h"
#include "level/props/prison.h"
#include "level/props/proximity_door.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/level/props/prop_world.h"
#include "tests/squad/units/baby_test_support.h"

namespace props_test {
namespace {

// ---- Sliding door ---------------------------------------------------------------------------------

struct DoorSample {
  // When open and closed are both false, the sample expects the wing strictly between its two
  // places. The test compares both flags as equalities, so a wing resting at an end too early
  // fails as well.
  double at;         // seconds since the cycle began
  bool open;         // the wing stands at its open place
  bool closed;       // the wing stands at its closed place and the blocker is up
};

// One cycle lasts 6.4 s: the wing opens over 0.2 s, stands open until 3.2, closes by 3.4 and stays
// shut until 6.4. The fixture's record of rebuild requests supplies the clock, and the wing's
// position supplies the state.
TEST_F(PropWorld, TheDoorIsOpenFromPoint2To3Point2AndClosedFrom3Point4To6Point4RebuildingAtEachTurn) {
  engine::GameObject* door = Make("Props/Door", {1.0f, 0.0f, 5.0f});
  engine::GameObject* wing = Find(door, "Wing");
  engine::GameObject* blocker = Find(door, "NavBlock");
  // The closed place must be read before the first frame, because the door begins its first
  // opening in that frame and the wing would already have moved.
  const glm::vec3 closedAt = wing->transform().position();
  const glm::vec3 openAt = Find(door, "WingOpen")->transform().position();
  Frames(1);
  ASSERT_EQ(rebuilds.size(), 1u) << "the first opening starts at once, with a rebuild";
  // Time zero is the moment of the first rebuild, not the creation of the door, so the sample
  // times stay aligned with the cycle whatever the first frame took.
  const double t0 = rebuilds[0].time;
  EXPECT_FALSE(blocker->activeSelf());

  // The first eight samples lie 0.1 s from a turn of the cycle. The last one checks that the cycle
  // repeats: 10.0 - 6.4 = 3.6 s into the second round, which falls in the closed stretch.
  const DoorSample samples[] = {{0.1, false, false}, {0.3, true, false},  {3.1, true, false},
                                {3.3, false, false}, {3.5, false, true},  {6.3, false, true},
                                {6.5, false, false}, {6.7, true, false},  {10.0, false, true}};
  // Times must be listed in ascending order, since the loop can only step the world forward. An
  // earlier time placed after a later one would be checked at the wrong moment.
  for (const DoorSample& s : samples) {
    while (Now() - t0 < s.at) Frames(1);
    const glm::vec3 p = wing->transform().position();
    EXPECT_EQ(glm::distance(p, openAt) < 1e-3f, s.open) << "at " << s.at << " s";
    EXPECT_EQ(glm::distance(p, closedAt) < 1e-3f && blocker->activeSelf(), s.closed) << "at " << s.at << " s";
  }
  // Rebuilt before each opening and after each closing, around the closed wing, half-side 2.
  const double expected[] = {0.0, 3.4, 6.4};
  // More than three rebuilds are allowed because the run goes on to 10 s, past the next closing at
  // 6.4 + 3.4 = 9.8. The assert also keeps the indexing below within bounds.
  ASSERT_GE(rebuilds.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(rebuilds[i].time - t0, expected[i], 0.1) << "rebuild " << i;
    EXPECT_FALSE(rebuilds[i].asked.whole);
    EXPECT_NEAR(rebuilds[i].asked.min.x, closedAt.x - 2.0f, 1e-3f);
    EXPECT_NEAR(rebuilds[i].asked.max.x, closedAt.x + 2.0f, 1e-3f);
    // The rebuild area is two-dimensional, so its y axis carries world z. For a door at z = 5 with
    // its wing at the same depth, the range would be 3 to 7.
    EXPECT_NEAR(rebuilds[i].asked.min.y, closedAt.z - 2.0f, 1e-3f);
    EXPECT_NEAR(rebuilds[i].asked.max.y, closedAt.z + 2.0f, 1e-3f);
  }
}

// ---- Card door ----------------------------------------------------------------------------------

class CardDoorWorld : public PropWorld {
 protected:
  // The base set-up has to run first, since the world and scene used below come from it. The unit
  // stands half a unit in front of the door, but the tests deliver its contact by hand.
  void SetUp() override {
    PropWorld::SetUp();
    door = Make("Props/CardDoor", {0.0f, 0.0f, 6.0f});
    card = door->GetComponent<Tavik::CardDoor>();
    unit = squad_test::MakeUnit(*world, {0.0f, 0.0f, 5.5f});
    unitCollider = &unit.object->AddComponent<engine::CapsuleCollider>();
    Frames(1);
  }
  // The tests call this at different moments on purpose: a unit holds no card until it runs, which
  // lets the refusal without a card be tried first.
  engine::GameObject* GiveCard() {
    engine::GameObject* c = world->CreateObject("DoorCard", *scene);
    unit.baby->TakeOpenDoorCard(c);
    return c;
  }
  engine::GameObject* door = nullptr;
  Tavik::CardDoor* card = nullptr;
  squad_test::Unit unit;
  engine::CapsuleCollider* unitCollider = nullptr;
};

// The card is spent and the opening starts within the trigger call itself, while the mesh rebuild
// follows on a timer. The checks therefore come in three stages: at once, at 0.5 s and at 1.1 s.
TEST_F(CardDoorWorld, AUnitWithACardOpensItSpendingTheCardAndTheMeshIsRebuiltOneSecondLater) {
  engine::GameObject* model = Find(door, "Model");
  engine::GameObject* block = Find(door, "NavBlock");
  const float top = model->transform().position().y;
  GiveCard();
  ASSERT_TRUE(unit.baby->HasCardOpenDoor());
  const double entered = Now();
  // The contact is sent directly, so no frame passes between it and the next two checks. They
  // prove that spending the card and starting to open do not wait for an update.
  engine::SendTriggerEnter(*door, *unitCollider);
  EXPECT_FALSE(unit.baby->HasCardOpenDoor()) << "the card is spent";
  EXPECT_TRUE(card->Opening());
  Seconds(0.5);
  EXPECT_LT(model->transform().position().y, top - 0.1f) << "the door sinks";
  EXPECT_TRUE(rebuilds.empty());
  Seconds(0.6);
  ASSERT_EQ(rebuilds.size(), 1u);
  EXPECT_NEAR(rebuilds[0].time - entered, 1.0, 0.05);
  EXPECT_NEAR(rebuilds[0].asked.max.x - rebuilds[0].asked.min.x, 4.0f, 1e-3f);
  // The middle of the area's y range is the door's world z, 6. Together with the width of 4 this
  // gives a half-side of 2, so the area spans 4 to 8.
  EXPECT_NEAR((rebuilds[0].asked.max.y + rebuilds[0].asked.min.y) * 0.5f, 6.0f, 1e-3f);
  EXPECT_FALSE(model->activeSelf());
  EXPECT_FALSE(block->activeSelf());
  EXPECT_FALSE(model->GetComponent<engine::BoxCollider>()->enabled());
  // The door sank by its own box's height: 1.2.
  EXPECT_TRUE(card->Opened());
}

// Two refusals share one door: a tagged unit without a card, then a unit with a card but the wrong
// tag. The card must come after the first contact, or that contact would open the door.
TEST_F(CardDoorWorld, AUnitWithoutACardOrSomethingNotTaggedAUnitPassesWithNoEffect) {
  engine::SendTriggerEnter(*door, *unitCollider);
  unit.object->SetTag("Untagged");
  GiveCard();
  engine::SendTriggerEnter(*door, *unitCollider);
  // The wait runs past the one-second delay that an opening door needs before its rebuild, so an
  // empty list here means that no rebuild was scheduled at all.
  Seconds(1.2);
  EXPECT_FALSE(card->Opening());
  EXPECT_TRUE(unit.baby->HasCardOpenDoor());
  EXPECT_TRUE(rebuilds.empty());
  EXPECT_TRUE(Find(door, "Model")->activeSelf());
}

// ---- Proximity doors ------------------------------------------------------------------------------

TEST_F(PropWorld, TheGlassDoorsWingsFollowTheirOpennessAsAUnitComesAndGoes) {
  engine::GameObject* door = Make("Props/AutoDoor", {0.0f, 0.0f, 4.0f});
  auto* auto2 = door->GetComponent<::AutoDoor2>();
  engine::GameObject* left = Find(door, "LeftHinge/Left");
  engine::GameObject* right = Find(door, "RightHinge/Right");
  engine::GameObject* visitor = world->CreateObject("Unit", *scene);
  // The visitor has no unit component. What the door can go by here is its layer, its collider and
  // its position, so removing any of these lines would change what is tested.
  visitor->SetLayer(10);
  visitor->AddComponent<engine::SphereCollider>().SetRadius(0.3f);
  visitor->transform().SetPosition({0.0f, 0.3f, 10.0f});
  Frames(2);
  // If the opening distance were zero, the wing positions checked below would match even for a
  // door that never moved.
  ASSERT_GT(auto2->openDistance, 0.1f);
  EXPECT_EQ(auto2->openness, 0.0f);

  visitor->transform().SetPosition({0.0f, 0.3f, 3.2f});
  Frames(6);  // 0.1 s near: half open
  // Six frames make 0.1 s, so a frame is 1/60 s and full opening takes about 12 frames. The
  // tolerance of 0.09 is just over one frame's step, 1/12 = 0.083, and so forgives a contact
  // noticed one frame late.
  EXPECT_NEAR(auto2->openness, 0.5f, 0.09f);
  Frames(12);
  // By now 18 frames have passed where about 12 suffice, so this also proves that openness stops
  // at 1 and does not run on to 1.5.
  EXPECT_FLOAT_EQ(auto2->openness, 1.0f);
  EXPECT_NEAR(left->transform().localPosition().x, -auto2->openDistance, 1e-4f);
  EXPECT_NEAR(right->transform().localPosition().x, auto2->openDistance, 1e-4f);
  EXPECT_TRUE(rebuilds.empty()) << "proximity doors never rebuild";

  visitor->transform().SetPosition({0.0f, 0.3f, 10.0f});
  // Closing takes the same 12 frames or so as opening, and two more are allowed for the door to
  // notice that the visitor left.
  Frames(14);
  EXPECT_FLOAT_EQ(auto2->openness, 0.0f);
  EXPECT_NEAR(glm::length(left->transform().localPosition()), 0.0f, 1e-4f);
}

// The chain is checked link by link: the visitor raises openness, openness is handed to the
// animator as its Blend parameter, and the animator turns the hinge.
TEST_F(PropWorld, TheSwingDoorDrivesItsAnimatorsBlendAndSwingsTheLeaf) {
  engine::GameObject* door = Make("Props/SwingDoor", {0.0f, 0.0f, 4.0f});
  auto* swing = door->GetComponent<::InteractOpenClose>();
  engine::GameObject* visitor = world->CreateObject("Unit", *scene);
  visitor->SetLayer(10);
  visitor->AddComponent<engine::SphereCollider>().SetRadius(0.3f);
  visitor->transform().SetPosition({0.0f, 0.3f, 3.4f});
  Seconds(0.5);
  EXPECT_FLOAT_EQ(swing->openness, 1.0f);
  engine::Animator* animator = door->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 1.0f);
  Seconds(0.5);
  const glm::vec3 e = Find(door, "Hinge")->transform().localEulerAngles();
  // The remainder folds the angle into -180 to 180, so either swing direction counts: 270 becomes
  // -90 and passes, while 350 becomes -10 and fails.
  EXPECT_GT(std::abs(std::remainder(e.y, 360.0f)), 45.0f) << "the leaf swung open";
}

// ---- Physics doors ------------------------------------------------------------------------------

TEST_F(PropWorld, TheForceDoorIsPushedOnceAtItsPositionPlusTheLocalForcePosition) {
  engine::GameObject* frame = Make("Props/PhysicsDoor", {0.0f, 0.0f, 4.0f});
  engine::GameObject* panel = Find(frame, "Panel");
  auto* door = panel->GetComponent<::ForceDoor>();
  Frames(1);
  // The offset is added to the panel's position as it stands, without being turned by the panel's
  // rotation.
  EXPECT_NEAR(glm::distance(door->ForcePoint(), panel->transform().position() + door->localForcePosition), 0.0f, 1e-5f);

  engine::GameObject* rock = world->CreateObject("Rock", *scene);
  engine::Collision untagged;
  untagged.gameObject = rock;
  engine::SendCollisionEnter(*panel, untagged);
  // The door pushes once, so a contact that does not qualify must leave the flag unset. Otherwise
  // the untagged rock would use up the push before the tagged one arrives.
  EXPECT_FALSE(door->triggered);

  rock->SetTag("Block");
  engine::Collision hit = untagged;
  engine::SendCollisionEnter(*panel, hit);
  EXPECT_TRUE(door->triggered);
  // The push shows up in the velocity only after the physics has stepped, so a frame is run before
  // it is read.
  Frames(1);
  const glm::vec3 v = panel->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(v.z, 0.1f) << "pushed along forceDirection (+z)";
  engine::SendCollisionEnter(*panel, hit);
  int pushes = 0;
  // The flag is already true after the first hit and cannot reveal a second push, so the log lines
  // written by the pushes are counted instead.
  for (const auto& l : logs) pushes += l.find("Collision Door") != std::string::npos ? 1 : 0;
  EXPECT_EQ(pushes, 1) << "a second block hit does not push";
}

TEST_F(PropWorld, TheFixedPhysicsDoorIgnoresItsPostsOnly) {
  engine::GameObject* frame = Make("Props/PhysicsDoor", {0.0f, 0.0f, 4.0f});
  auto* panel = Find(frame, "Panel")->GetComponent<engine::Collider>();
  auto* left = Find(frame, "PostLeft")->GetComponent<engine::Collider>();
  auto* right = Find(frame, "PostRight")->GetComponent<engine::Collider>();
  engine::GameObject* rock = world->CreateObject("Rock", *scene);
  // The rock's box is the control: it shows that the panel's collisions are switched off pair by
  // pair and not for the panel as a whole.
  auto& rockBox = rock->AddComponent<engine::BoxCollider>();
  Frames(1);
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*panel, *left));
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*panel, *right));
  EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*panel, rockBox));
}

// ---- Prison -------------------------------------------------------------------------------------

TEST_F(PropWorld, ThePrisonBlowsItsBarsOutwardHidesItsGlassAndSinksItsBase) {
  engine::GameObject* cage = Make("Props/Prison", {1.0f, 0.0f, 5.0f});
  auto* prison = cage->GetComponent<::Prison>();
  engine::GameObject* base = Find(cage, "Base");
  Frames(1);
  ASSERT_GE(prison->ribs.size(), 10u) << "every bar (and the roof) is collected";
  // Kinematic bodies are not moved by forces, which holds the cage together until the explosion.
  // The blast has to clear this flag, or the bars would stay where they are.
  for (const auto& h : prison->ribs) EXPECT_TRUE(h->isKinematic());
  prison->Explosion();
  Frames(1);
  EXPECT_FALSE(Find(cage, "Glass")->activeSelf());
  EXPECT_TRUE(Find(cage, "GlassFx")->activeSelf());
  const glm::vec3 centre = cage->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  for (const auto& h : prison->ribs) {
    EXPECT_FALSE(h->isKinematic());
    const glm::vec3 away = h->transform().position() - centre;
    // A positive dot product means the bar moves within 90 degrees of the line from the centre, a
    // point one unit above the cage's origin. It does not demand an exactly radial flight.
    EXPECT_GT(glm::dot(h->velocity(), away), 0.0f) << h->gameObject().name() << " flies away from the cage";
  }
  const float y = base->transform().localPosition().y;
  // The waits add up from the explosion: at 0.4 s the base is still resting, at 1.0 s it is
  // halfway through its sinking, and at 1.6 s it is past the end at 0.5 + 1.0 = 1.5 s.
  Seconds(0.4);
  EXPECT_NEAR(base->transform().localPosition().y, y, 1e-4f) << "the base waits 0.5 s";
  Seconds(0.6);
  EXPECT_LT(base->transform().localPosition().y, y - 0.01f);
  EXPECT_TRUE(base->activeSelf());
  Seconds(0.6);
  EXPECT_FALSE(base->activeSelf()) << "sunk by 0.2 in 1 s, then hidden";
}

// ---- Glass walls --------------------------------------------------------------------------------

TEST_F(PropWorld, AGlassWallOfScale3By4BreaksOnABreakGlassContactAndRebuildsHalfSide10) {
  engine::GameObject* wall = Make("Props/GlassWall", {1.0f, 0.0f, 8.0f});
  wall->transform().SetLocalScale({3.0f, 1.0f, 4.0f});
  auto* glass = wall->GetComponent<Tavik::GlassWall>();
  // The modifier and the pieces are looked up while the wall is whole, because breaking it
  // detaches the pieces and a search below the wall would no longer reach them.
  engine::NavMeshModifier* modifier = glass->navMeshModifier.get();
  engine::GameObject* pieces = Find(wall, "Shatter");
  Frames(1);
  EXPECT_FALSE(pieces->activeSelf());

  engine::GameObject* ball = world->CreateObject("Ball", *scene);
  engine::Collision touch;
  touch.gameObject = ball;
  engine::SendCollisionEnter(*wall, touch);
  EXPECT_FALSE(glass->Broken()) << "only a BreakGlass carrier breaks it";
  // The contact holds a pointer to the ball, so the same struct can be sent again and the wall
  // will see the newly added component.
  ball->AddComponent<::BreakGlass>();
  engine::SendCollisionEnter(*wall, touch);
  ASSERT_TRUE(glass->Broken());
  EXPECT_FALSE(wall->activeSelf());
  // This would be false if the pieces were still children of the wall, which has just been
  // deactivated.
  EXPECT_TRUE(pieces->activeInHierarchy()) << "the pieces live on outside the wall";
  ASSERT_EQ(rebuilds.size(), 1u);
  const Tavik::PropRebuild& r = rebuilds[0].asked;
  EXPECT_FALSE(r.whole);
  EXPECT_NEAR(r.max.x - r.min.x, 20.0f, 1e-3f);
  EXPECT_NEAR(r.max.y - r.min.y, 20.0f, 1e-3f);
  // Adding the half-side to the lower corner gives back the wall's position: -9 + 10 = 1 in x and
  // -2 + 10 = 8 in z.
  EXPECT_NEAR(r.min.x + 10.0f, 1.0f, 1e-3f);
  EXPECT_NEAR(r.min.y + 10.0f, 8.0f, 1e-3f);
  EXPECT_NEAR(modifier->transform().position().y, 100.0f, 1e-3f);
  EXPECT_EQ(modifier->area, engine::kNavAreaWalkable);
  engine::SendCollisionEnter(*wall, touch);
  EXPECT_EQ(rebuilds.size(), 1u) << "a broken wall breaks once";
}

TEST_F(PropWorld, TheFramedGlassWallBreaksIntoItsBrokenModelRebuildingTheWholeSurface) {
  engine::GameObject* wall = Make("Props/GlassWall02", {0.0f, 0.0f, 8.0f});
  auto* glass = wall->GetComponent<Tavik::GlassWall02>();
  Frames(1);
  // The break is called directly, so this covers its outcome and not what sets it off. As the
  // whole surface is asked for, no area bounds are checked.
  glass->Active();
  EXPECT_FALSE(Find(wall, "Glass")->activeSelf());
  EXPECT_TRUE(Find(wall, "Broken")->activeSelf());
  ASSERT_EQ(rebuilds.size(), 1u);
  EXPECT_TRUE(rebuilds[0].asked.whole);
}

TEST_F(PropWorld, TheUKeyBreaksFramedGlassWallsOnlyInADevelopmentBuild) {
  engine::GameObject* wall = Make("Props/GlassWall02", {0.0f, 0.0f, 8.0f});
  auto* glass = wall->GetComponent<Tavik::GlassWall02>();
  Frames(1);
  // The player build must come first. Breaking is not undone between the passes, so a wall broken
  // in the development pass would still read as broken in the other one.
  for (bool dev : {false, true}) {
    Tavik::DevBuild::SetEnabled(dev);
    Touch({engine::InputEvent::KeyPress(engine::KeyCode::U)});
    Frames(1);
    // Releasing the key gives the second pass a fresh press instead of a key that is still held
    // down.
    Touch({engine::InputEvent::KeyRelease(engine::KeyCode::U)});
    Frames(1);
    EXPECT_EQ(glass->Broken(), dev) << (dev ? "development build" : "player build");
  }
  // The switch is global and outlives the fixture, so it is turned off again for the tests that
  // run after this one in the same process.
  Tavik::DevBuild::SetEnabled(false);
}

}  // namespace
}  // namespace props_test
