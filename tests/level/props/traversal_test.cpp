// The mowing machine (route timing, running over things, its switch and wheels), the vents'
// timed travel of the squad, the teleport pad and the move path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/effects/rotate.h"
#include "level/props/gas_bomb.h"
#include "level/props/grass_machine.h"
#include "level/props/move_path.h"
#include "level/props/teleport.h"
#include "level/props/vents.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/physics/collider.h"
#include "squad/group/baby_group.h"
#include "squad/input/joystick.h"
#include "tests/level/props/prop_world.h"
#include "tests/squad/units/baby_test_support.h"

namespace props_test {
namespace {

// ---- Mowing machine -----------------------------------------------------------------------------

class MowerWorld : public PropWorld {
 protected:
  // The machine count is static and numbers the machines as they are made. It is set back to 0 so
  // that the numbers in a test don't depend on the tests before it.
  void SetUp() override {
    PropWorld::SetUp();
    ::GrassMachine::GrassMachineCount = 0;
  }
  // A bare machine (no switch) on the given route, started when created.
  ::GrassMachine* MakeMachine(std::vector<glm::vec3> route, GrassMachineType type = GrassMachineType::Once,
                              glm::vec3 at = glm::vec3(0.0f)) {
    ::GrassMachine* machine = nullptr;
    // The callback fills in the component while the object is being created. The route, type and
    // speed must be set there, because the machine starts driving on creation and would otherwise
    // find no route.
    world->Instantiate(*scene, "Mower", true, [&](engine::GameObject& root) {
      root.transform().SetPosition(at);
      machine = &root.AddComponent<::GrassMachine>();
      machine->points = std::move(route);
      machine->Type = type;
      machine->Velocity = 5.0f;
    });
    return machine;
  }
};

// The route points are offsets from where the machine stands. The legs are 4 and 3, and the way
// back from (3, 0, 4) is 5, so the length is 12 and the run takes 2.4 s at speed 5.
TEST_F(MowerWorld, AOnceRouteTakesItsLengthWithTheLegBackToTheStartThenStopsForGood) {
  EXPECT_FLOAT_EQ(::GrassMachine::RouteLength({{0, 0, 4}, {3, 0, 4}}), 12.0f);
  ::GrassMachine* m = MakeMachine({{0, 0, 4}, {3, 0, 4}}, GrassMachineType::Once, {1.0f, 0.0f, 2.0f});
  ASSERT_TRUE(m->Actived());
  const double started = Now();
  while (m->Actived() && Now() - started < 5.0) Frames(1);
  EXPECT_NEAR(Now() - started, 2.4, 0.05) << "(4 + 3 + 5) / 5";
  EXPECT_FALSE(m->enabled()) << "an ended run disables the machine";
  // The start (1, 0, 2) plus the last point (3, 0, 4).
  EXPECT_NEAR(glm::distance(m->transform().position(), glm::vec3(4.0f, 0.0f, 6.0f)), 0.0f, 1e-3f)
      << "it stops at its last point, the leg back is only timed";
  Seconds(1.0);
  EXPECT_FALSE(m->Actived());
}

// Looks for the machine near its start around the end of the first lap, then again well into the
// second.
TEST_F(MowerWorld, ALoopRouteReturnsToTheStartAndGoesOn) {
  ::GrassMachine* m = MakeMachine({{0, 0, 4}, {3, 0, 4}}, GrassMachineType::Loop, {1.0f, 0.0f, 2.0f});
  const double t0 = Now();
  float closest = 1e9f;
  while (Now() - t0 < 2.7) {
    Frames(1);
    // Only the frames after 2.0 s count, since the machine is also near its start just after
    // setting off. It moves 5 / 60 = 0.083 per frame, so some frame must fall within 0.1 of the
    // start.
    if (Now() - t0 > 2.0) closest = std::min(closest, glm::distance(m->transform().position(), glm::vec3(1.0f, 0.0f, 2.0f)));
  }
  EXPECT_LT(closest, 0.1f) << "back at the start after one lap of 2.4 s";
  // This brings the time to about 4.5 s, or 2.1 s into the second lap. The machine has then driven
  // 10.5 of 12 and is still about 1.5 from the start.
  Seconds(1.8);
  EXPECT_TRUE(m->Actived());
  EXPECT_GT(glm::distance(m->transform().position(), glm::vec3(1.0f, 0.0f, 2.0f)), 1.0f) << "on its second lap";
}

// Two routes of length 0, one without points and one whose only point is the start itself.
TEST_F(MowerWorld, ARouteThatCannotBeDrivenLeavesTheMachineIdleWithAMessage) {
  ::GrassMachine* none = MakeMachine({});
  EXPECT_FALSE(none->Actived());
  EXPECT_TRUE(Logged("GrassMachine not setup path"));
  // Cleared so that the message checked below can only come from the second machine.
  logs.clear();
  ::GrassMachine* still = MakeMachine({{0, 0, 0}});  // length 0: an error, and no exception
  Frames(2);
  EXPECT_FALSE(still->Actived());
  EXPECT_TRUE(Logged("GrassMachine not setup path"));
  EXPECT_TRUE(Logged("Grassmachine audiosource null"));
}

// The trigger messages are sent by hand to the second machine, whose number 1 must appear at the
// end of the event's name.
TEST_F(MowerWorld, ItHurtsWhatItRunsOverAndLogsTheKillOfAUnitOnlyWithItsNumber) {
  ::GrassMachine* first = MakeMachine({{0, 0, 4}});
  ::GrassMachine* second = MakeMachine({{0, 0, 4}}, GrassMachineType::Once, {3.0f, 0.0f, 0.0f});
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(second->index, 1);

  engine::GameObject* guard = world->CreateObject("Guard", *scene);
  guard->transform().SetPosition({3.0f, 0.0f, 1.0f});
  auto& target = guard->AddComponent<Target>();
  // One hit of 100 kills it, which makes this a real death that could have been logged.
  target.health = 50;
  auto& guardBox = guard->AddComponent<engine::BoxCollider>();
  engine::SendTriggerEnter(second->gameObject(), guardBox);
  EXPECT_EQ(target.hits, 1);
  EXPECT_EQ(target.last.Damage, 100);
  EXPECT_LE(target.health, 0);

  squad_test::Unit unit = squad_test::MakeUnit(*world, {3.0f, 0.0f, 1.5f});
  auto& unitBox = unit.object->AddComponent<engine::CapsuleCollider>();
  Frames(1);
  engine::SendTriggerEnter(second->gameObject(), unitBox);
  const std::vector<std::string> events = Events();
  EXPECT_EQ(Count(events, "level_1_grass_machine_kill_1"), 1);
  int machineEvents = 0;
  // Matches a kill by any machine, so an extra event under another number would be caught as well.
  for (const auto& e : events) machineEvents += e.find("grass_machine_kill") != std::string::npos ? 1 : 0;
  EXPECT_EQ(machineEvents, 1) << "the guard's death logs nothing";
}

// The machine's body and its bumper are separate trigger receivers. The body hurts only while the
// machine runs; the bumper hits even when it is idle.
TEST_F(MowerWorld, AnIdleMachineHurtsNothingButItsBumperThrowsNonUnitsUpward) {
  engine::GameObject* mower = Make("Props/GrassMachine", {0.0f, 0.0f, 0.0f});
  auto* m = mower->GetComponent<::GrassMachine>();
  ASSERT_FALSE(m->Actived()) << "the template waits for its switch";
  engine::GameObject* guard = world->CreateObject("Guard", *scene);
  guard->transform().SetPosition({0.0f, 0.0f, 1.5f});
  auto& target = guard->AddComponent<Target>();
  // Enough for the five bumper hits of 100, which bring it to exactly 0.
  target.health = 500;
  auto& box = guard->AddComponent<engine::BoxCollider>();
  engine::SendTriggerEnter(*mower, box);
  EXPECT_EQ(target.hits, 0);

  engine::GameObject* bumper = Find(mower, "Bumper");
  // The upward part varies from hit to hit. The target keeps only the last hit, so the direction
  // checks below see the fifth one.
  for (int i = 0; i < 5; ++i) engine::SendTriggerEnter(*bumper, box);
  EXPECT_EQ(target.hits, 5);
  EXPECT_EQ(target.last.Damage, 100);
  const glm::vec3 d = target.last.Direction;
  EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
  EXPECT_GT(d.z, 0.0f) << "away from the machine";
  // After scaling to length 1, a push of 1 with 1.5 upward gives y = 1.5 / sqrt(3.25), about 0.83,
  // and with 3 upward 3 / sqrt(10), about 0.95. Both fit between the limits.
  EXPECT_GE(d.y, 0.75f) << "and upward by 1.5 to 3 times the push";
  EXPECT_LE(d.y, 0.96f);

  // Only the tag changes: the same object, collider and target are now passed over.
  guard->SetTag("Baby");
  engine::SendTriggerEnter(*bumper, box);
  EXPECT_EQ(target.hits, 5) << "a squad unit is ignored by the bumper";
}

// Follows the chain from a unit stepping on the switch to the machine starting, and from there to
// the blades and wheels.
TEST_F(MowerWorld, TheSwitchFiresOnceStartingTheMachineAndTheWheelsTurnOnlyWhileItRuns) {
  engine::GameObject* mower = Make("Props/GrassMachine", {0.0f, 0.0f, 0.0f});
  auto* m = mower->GetComponent<::GrassMachine>();
  Tavik::Switcher* sw = m->switcher.get();
  ASSERT_NE(sw, nullptr);
  // A switch below the machine in the tree would be carried along when it drives off.
  EXPECT_EQ(sw->gameObject().parent(), mower->parent()) << "the switch stays where it lies";
  engine::GameObject* wheel = Find(mower, "WheelBL");
  const glm::quat rest = wheel->transform().localRotation();
  auto* blade = Find(mower, "Deck/BladeL")->GetComponent<::Rotate>();
  Seconds(0.2);
  EXPECT_FALSE(blade->enabled());
  // The dot product of two equal rotations is 1, so the wheel has not turned during the idle 0.2
  // s.
  EXPECT_NEAR(glm::dot(rest, wheel->transform().localRotation()), 1.0f, 1e-5f);

  int fired = 0;
  engine::Subscription s = sw->OnTriggered.Subscribe([&] { ++fired; });
  // Two units reach the switch one after the other, and the second must not fire it again.
  squad_test::Unit a = squad_test::MakeUnit(*world, sw->transform().position());
  squad_test::Unit b = squad_test::MakeUnit(*world, sw->transform().position());
  auto& boxA = a.object->AddComponent<engine::CapsuleCollider>();
  auto& boxB = b.object->AddComponent<engine::CapsuleCollider>();
  engine::GameObject* lever = sw->num.get();
  const glm::vec3 leverRest = lever->transform().localEulerAngles();
  engine::SendTriggerEnter(sw->gameObject(), boxA);
  engine::SendTriggerEnter(sw->gameObject(), boxB);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(sw->trigged);
  EXPECT_TRUE(m->Actived());
  EXPECT_TRUE(blade->enabled());
  Seconds(0.9);
  // Euler angles may come back a full turn apart. The remainder brings the difference into -180 to
  // 180, so a lever read as 300 degrees further counts as -60.
  EXPECT_NEAR(std::remainder(lever->transform().localEulerAngles().z - leverRest.z, 360.0f), -60.0f, 0.5f);
  // A dot product of 0.99 stands for a turn of about 16 degrees, so less than that means the wheel
  // has clearly moved.
  EXPECT_LT(glm::dot(rest, wheel->transform().localRotation()), 0.99f) << "the wheels turn";
}

// Here the hit has to come from the physics, as no trigger message is sent by hand. The machine
// drives from z 8.5 to 8.5 + 4.9 = 13.4 and so stops 0.15 short of the barrel's centre, with the
// barrel 0.1 to the side.
TEST_F(MowerWorld, TheRunningMachineSetsOffAGasBarrelInItsWay) {
  engine::GameObject* mower = Make("Props/GrassMachine", {2.0f, 0.0f, 8.5f});
  auto* m = mower->GetComponent<::GrassMachine>();
  // Replaces the template's route while the machine is still idle; Trigger then starts it without
  // the switch.
  m->points = {{0.0f, 0.0f, 4.9f}};
  engine::GameObject* barrel = Make("Props/GasBomb", {1.9f, 0.0f, 13.55f});
  engine::GameObject* ground = world->CreateObject("Ground", *scene);
  ground->transform().SetPosition({0.0f, -0.1f, 10.0f});
  ground->transform().SetLocalScale({10.0f, 0.2f, 30.0f});
  ground->AddComponent<engine::BoxCollider>();
  Frames(2);
  m->Trigger();
  ASSERT_TRUE(m->Actived());
  auto* bomb = barrel->GetComponent<::GasBomb>();
  // Gives up after 400 frames, about 6.7 s, while the drive itself covers less than 5.
  for (int i = 0; i < 400 && !bomb->Exploded(); ++i) Frames(1);
  EXPECT_TRUE(bomb->Exploded()) << "the machine stopped at z " << m->transform().position().z << ", the barrel at z "
                                << barrel->transform().position().z;
}

// ---- Vents --------------------------------------------------------------------------------------

class VentsWorld : public PropWorld {
 protected:
  // Builds a squad of three standing 1 in front of opening A, with B moved to (2, 0, 10). units[0]
  // is first in the list given to the group and thus the leader.
  void SetUp() override {
    PropWorld::SetUp();
    engine::GameObject* j = world->CreateObject("Joystick", *scene);
    j->AddComponent<::Joystick>();
    engine::GameObject* g = world->CreateObject("BabyGroup", *scene);
    group = &g->AddComponent<Tavik::BabyGroup>();
    // The hook is static and makes the group take the level as started. TearDown has to clear it,
    // or it would carry over into later tests.
    Tavik::BabyGroup::levelStartedHook = [] { return true; };
    vents = Make("Props/Vents", {0.0f, 0.0f, 5.0f});
    Find(vents, "B")->transform().SetPosition({2.0f, 0.0f, 10.0f});
    for (int i = 0; i < 3; ++i) {
      units.push_back(squad_test::MakeUnit(*world, {-0.5f + 0.5f * float(i), 0.0f, 4.0f}));
      units.back().object->SetLayer(10);  // the squad's layer, which the openings look for
      colliders.push_back(&units.back().object->AddComponent<engine::CapsuleCollider>());
    }
    // The units get two frames to start up before the group takes them over.
    Frames(2);
    std::vector<Tavik::Baby*> list;
    for (auto& u : units) list.push_back(u.baby);
    group->SetBabies(list);
    // Only a leader facing the opening starts a travel, so the squad is turned toward A last.
    for (auto& u : units) u.object->transform().LookAt(glm::vec3(0.0f, 0.0f, 5.0f));
  }
  void TearDown() override {
    Tavik::BabyGroup::levelStartedHook = nullptr;
    PropWorld::TearDown();
  }
  // Sends the message that a unit walked into opening A, without moving the unit or relying on the
  // physics.
  void Enter(int unit) { engine::SendTriggerEnter(*Find(vents, "A"), *colliders[unit]); }

  Tavik::BabyGroup* group = nullptr;
  engine::GameObject* vents = nullptr;
  std::vector<squad_test::Unit> units;
  std::vector<engine::CapsuleCollider*> colliders;
};

TEST_F(VentsWorld, ThreeUnitsTravelUnderground0Point6TimesNPlus2Point1SecondsHoldingTheSquad) {
  // For three units the time is 0.6 * 3 + 2.1 = 3.9 s: 2.0 s until all are below the far opening
  // and 1.9 s to come up.
  Enter(0);
  ASSERT_TRUE(group->Teleporting);
  const double t0 = Now();
  // Together with the 1.6 s below this makes 2.1 s, which falls into the 0.5 s pause before the
  // first unit rises.
  Seconds(0.5);
  for (auto& u : units) EXPECT_FALSE(u.agent->enabled()) << "off the navigation until the end";
  // Waits 0.2, 0.2, 0.2, 1.4: at 2.0 s every unit waits under the far opening.
  Seconds(1.6);
  for (auto& u : units) {
    const glm::vec3 p = u.object->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, -0.48f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-3f);
  }
  // Then 0.5, 0.2, 0.2, 0.2, 0.8: the travel ends at 3.9 s.
  while (group->Teleporting && Now() - t0 < 6.0) Frames(1);
  // The loop above gives up at 6 s, so a travel that never ends fails here and does not hang the
  // test.
  EXPECT_NEAR(Now() - t0, 3.9, 0.2);
  EXPECT_TRUE(Logged("End Teleporting"));
  for (auto& u : units) {
    const glm::vec3 p = u.object->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_NEAR(p.z, 10.0f, 0.05f);
    EXPECT_TRUE(u.agent->enabled());
    EXPECT_EQ(u.baby->State(), Tavik::Baby::BabyState::Idle);
  }
}

// Each refusal changes one condition: first a follower facing the opening, then the leader facing
// away. The leader turned back then starts the travel, which shows that nothing else was in the
// way.
TEST_F(VentsWorld, OnlyTheLeaderFacingTheOpeningStartsATravelAndASecondIsRefused) {
  Enter(1);
  EXPECT_FALSE(group->Teleporting) << "a follower walking in does nothing";
  units[0].object->transform().LookAt(glm::vec3(0.0f, 0.0f, -5.0f));
  Enter(0);
  EXPECT_FALSE(group->Teleporting) << "the leader walking away does nothing";
  units[0].object->transform().LookAt(glm::vec3(0.0f, 0.0f, 5.0f));
  Enter(0);
  ASSERT_TRUE(group->Teleporting);
  Seconds(0.5);
  engine::SendTriggerEnter(*Find(vents, "B"), *colliders[0]);
  // 4.5 s have passed by now. A second travel begun at 0.5 s would have ended at about 4.4 s, so
  // its end message would be counted below.
  Seconds(4.0);
  EXPECT_FALSE(group->Teleporting);
  int ends = 0;
  for (const auto& l : logs) ends += l.find("End Teleporting") != std::string::npos ? 1 : 0;
  EXPECT_EQ(ends, 1);
}

// The unit is destroyed 1 s in, while the squad is on its way. From then on its pointers must not
// be used, so the last check goes through units 0 and 2 only.
TEST_F(VentsWorld, AUnitDestroyedOnTheWayIsSkippedAndTheOthersArrive) {
  Enter(0);
  Seconds(1.0);
  engine::Destroy(units[1].object);
  Seconds(3.5);
  EXPECT_FALSE(group->Teleporting);
  for (int i : {0, 2}) EXPECT_NEAR(units[i].object->transform().position().z, 10.0f, 0.05f);
}

// The units are moved to the very middle of opening A but 0.8 below it. They are nearer across
// than before, so only their height can keep the opening shut.
TEST_F(VentsWorld, AnOpeningOpensWhileAStandingUnitIsNearIt) {
  auto* v = vents->GetComponent<::Vents>();
  Frames(1);
  EXPECT_TRUE(v->OpeningOpen(v->pointA)) << "the squad stands 1 from opening A";
  EXPECT_FALSE(v->OpeningOpen(v->pointB));
  for (auto& u : units) u.object->transform().SetPosition({0.0f, -0.8f, 5.0f});  // underground
  Frames(1);
  EXPECT_FALSE(v->OpeningOpen(v->pointA));
}

// ---- Teleport pad -------------------------------------------------------------------------------

TEST_F(PropWorld, TheTeleportPadMovesABlueUnitToItsExitButNotAWhiteOne) {
  // The pad is turned by 30 degrees so that a mix-up of local and world points in the link would
  // show; without a turn it could pass unnoticed.
  engine::GameObject* pad = Make("Props/Teleport", {0.0f, 0.0f, 3.0f}, 30.0f);
  // Its navigation link runs from the pad to the exit, set when the teleport was made.
  auto* link = Find(pad, "Link")->GetComponent<engine::NavMeshLink>();
  const auto* teleport = pad->GetComponent<::Teleport>();
  // The link keeps its ends in its own space, so they are taken to world space before they are
  // compared with the teleport's.
  EXPECT_NEAR(glm::distance(link->transform().TransformPoint(link->startPoint), teleport->StartPos()), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(link->transform().TransformPoint(link->endPoint), teleport->EndPos()), 0.0f, 1e-4f);
  // Guards the two checks above, which would also hold if both ends lay at one point.
  EXPECT_GT(glm::distance(teleport->StartPos(), teleport->EndPos()), 1.0f);
  // Moved only after the link checks, since the link keeps the ends it was given at the start. The
  // unit must still arrive at the new place, so the exit is looked up when it travels.
  Find(pad, "Out")->transform().SetPosition({1.0f, 0.0f, 9.0f});
  squad_test::Unit blue = squad_test::MakeUnit(*world, {0.0f, 0.0f, 3.0f});
  squad_test::Unit white = squad_test::MakeUnit(*world, {0.0f, 0.0f, 3.0f}, /*white*/ true);
  auto& blueBox = blue.object->AddComponent<engine::CapsuleCollider>();
  auto& whiteBox = white.object->AddComponent<engine::CapsuleCollider>();
  Frames(1);
  engine::GameObject* in = Find(pad, "In");
  // Both units stand on the pad and get the same message; only their colour differs.
  engine::SendTriggerEnter(*in, whiteBox);
  engine::SendTriggerEnter(*in, blueBox);
  Seconds(0.3);
  EXPECT_NEAR(glm::distance(blue.object->transform().position(), glm::vec3(1.0f, 0.0f, 9.0f)), 0.0f, 1e-3f);
  EXPECT_TRUE(blue.agent->enabled());
  EXPECT_NEAR(blue.object->transform().localScale().x, 1.0f, 1e-3f) << "back to its size";
  EXPECT_NEAR(glm::distance(white.object->transform().position(), glm::vec3(0.0f, 0.0f, 3.0f)), 0.0f, 1e-3f);
}

// ---- Move path ----------------------------------------------------------------------------------

TEST_F(PropWorld, AMovePathWalksItsPositionsFacingAheadAndCompletesOnce) {
  // The way is 1 ahead and then 1 to the side, 2 in all, and takes 1 s at speed 2.
  engine::GameObject* chicken = world->CreateObject("Chicken", *scene);
  auto& path = chicken->AddComponent<::MovePath>();
  path.speed = 2.0f;
  path.positions = {{0, 0, 1}, {1, 0, 1}};
  int completed = 0;
  path.OnComplete = [&] { ++completed; };
  path.Play();
  // After 0.3 s it has gone 0.6, still on the first leg, so it must face +z.
  Seconds(0.3);
  EXPECT_GT(chicken->transform().forward().z, 0.99f) << "faces its next position";
  // 1.3 s in all, past the end of the walk.
  Seconds(1.0);
  EXPECT_NEAR(glm::distance(chicken->transform().position(), glm::vec3(1, 0, 1)), 0.0f, 0.011f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(path.playing);
  // A second Play has nowhere left to go: it completes again at once and moves nothing.
  path.Play();
  Frames(3);
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(path.playing);
  EXPECT_NEAR(glm::distance(chicken->transform().position(), glm::vec3(1, 0, 1)), 0.0f, 0.011f);
}

// No frame is stepped: the completion comes from within Play itself. OnComplete must therefore be
// set before Play is called, or the call would be missed.
TEST_F(PropWorld, AMovePathWithoutPositionsCompletesAtOnce) {
  engine::GameObject* chicken = world->CreateObject("Chicken", *scene);
  auto& path = chicken->AddComponent<::MovePath>();
  int completed = 0;
  path.OnComplete = [&] { ++completed; };
  path.Play();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(path.playing);
}

}  // namespace
}  // namespace props_test
