// The squad group: the win walk, the run's end, counts, leader succession; the joystick.
#include <gtest/gtest.h>

#include "squad/group/baby_group.h"
#include "squad/input/joystick.h"
#include "tests/squad/units/baby_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;

// Drives the squad group through winning, ending and losing units, and the joystick through
// scripted directions. Three units stand side by side at x = 0, 1 and 2, and the first one leads.
// Most checks follow the call directly, without a frame in between, because the group is expected
// to have updated its states and counts when the call returns. The ship position is overridden, so
// the walk after a win has a target without a level being loaded.
class GroupWorld : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    Tavik::SquadLevelLink::Overrides().shipPosInside = [] { return std::optional<glm::vec3>(glm::vec3(0, 0, 30)); };
    engine::GameObject* j = world->CreateObject("Joystick");
    joystick = &j->AddComponent<::Joystick>();
    engine::GameObject* g = world->CreateObject("BabyGroup");
    group = &g->AddComponent<Tavik::BabyGroup>();
    for (int i = 0; i < 3; ++i) units.push_back(MakeUnit(*world, {float(i), 0, 0}));
    // Lets the units run their first frames before the group takes them over.
    Frames(2);
    std::vector<Tavik::Baby*> list;
    for (Unit& u : units) list.push_back(u.baby);
    group->SetBabies(list);
  }
  ::Joystick* joystick = nullptr;
  Tavik::BabyGroup* group = nullptr;
  std::vector<Unit> units;
};

TEST_F(GroupWorld, TriggerWinRaisesOnceAndSendsTheStandingUnitsToTheVehicle) {
  // Killed before the win, so that the test can tell standing units, which go to Finish, from a
  // dead one, which must stay Dead.
  units[2].baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  int raised = 0;
  // The callback writes to a local by reference, so the subscription must not outlive it. Declared
  // after the counter, it is destroyed before it.
  auto sub = Tavik::BabyGroup::OnTriggerWin.Subscribe([&] { ++raised; });
  group->TriggerWin();
  group->TriggerWin();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(units[0].baby->State(), State::Finish);
  EXPECT_EQ(units[1].baby->State(), State::Finish);
  EXPECT_EQ(units[2].baby->State(), State::Dead);
  // Two finishing units and one dead one add up to no unit in action.
  EXPECT_EQ(group->ActionBabyCount(), 0);
  EXPECT_TRUE(group->Finished());
  EXPECT_FALSE(joystick->gameObject().activeSelf());
}

TEST_F(GroupWorld, CountsAndAttackersFollowTheUnitsStates) {
  EXPECT_EQ(group->ActionBabyCount(), 3);
  // An attacking unit still counts as in action: three units less the one sent to Finish below
  // leaves two, and the attacker is one of them.
  units[1].baby->ChangeState(State::Attack, true);
  ASSERT_EQ(group->BabiesAttacking().size(), 1u);
  EXPECT_EQ(group->BabiesAttacking()[0], units[1].baby);
  units[0].baby->ChangeState(State::Finish, true);
  EXPECT_EQ(group->ActionBabyCount(), 2);
  // The count must drop at once, without a frame: of the three units one has finished and one is
  // destroyed, so one remains.
  engine::Destroy(units[2].object);
  EXPECT_EQ(group->ActionBabyCount(), 1) << "a destroyed unit is not present";
}

TEST_F(GroupWorld, TheLeadersDeathPassesTheLeadToAStandingUnit) {
  ASSERT_EQ(group->LeaderBaby(), units[0].baby);
  units[0].baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  Tavik::Baby* next = group->LeaderBaby();
  // Two units stand and either may follow, so the test accepts both instead of relying on one
  // random draw.
  EXPECT_TRUE(next == units[1].baby || next == units[2].baby);
  EXPECT_EQ(group->Babies().size(), 2u) << "the dead unit leaves the squad";
}

TEST_F(GroupWorld, GameEndActsOnceAndReleasesTheJoystick) {
  joystick->SetScriptedDirection({0, 1});
  // Polls the stick by hand, so that the touch is present without the world advancing.
  joystick->DoFrame();
  ASSERT_TRUE(joystick->Touching());
  group->GameEnd();
  EXPECT_TRUE(group->Finished());
  EXPECT_FALSE(joystick->Touching());
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
  // Switched on again by hand, because a second run of the ending would hide the joystick and so
  // give itself away.
  joystick->gameObject().SetActive(true);
  group->GameEnd();
  EXPECT_TRUE(joystick->gameObject().activeSelf()) << "the second call does nothing";
}

// One row of the stick table: the scripted direction, the dead zone, and the direction the stick
// should report.
struct StickCase {
  glm::vec2 in;
  float deadZone;
  glm::vec2 out;
  const char* name;
};

class JoystickInput : public GroupWorld, public testing::WithParamInterface<StickCase> {};

TEST_P(JoystickInput, ClampedToTheUnitDiscWithADeadZone) {
  joystick->deadZone = GetParam().deadZone;
  joystick->SetScriptedDirection(GetParam().in);
  joystick->DoFrame();
  // True for just the first poll of a touch; the next poll below, with the direction still held,
  // must report false.
  EXPECT_TRUE(joystick->PointerDown());
  EXPECT_NEAR(joystick->Direction().x, GetParam().out.x, 1e-5f);
  EXPECT_NEAR(joystick->Direction().y, GetParam().out.y, 1e-5f);
  joystick->DoFrame();
  EXPECT_FALSE(joystick->PointerDown());
  joystick->ClearScriptedDirection();
  joystick->DoFrame();
  EXPECT_TRUE(joystick->PointerUp());
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
}

// (3, 4) has length 5 and is scaled down to (0.6, 0.8). A length equal to the dead zone gives
// zero, while 0.11 against 0.1 comes through unchanged, so the value is not rescaled beyond the
// dead zone.
INSTANTIATE_TEST_SUITE_P(Table, JoystickInput,
                         testing::Values(StickCase{{0.5f, 0.0f}, 0.0f, {0.5f, 0.0f}, "Inside"},
                                         StickCase{{3.0f, 4.0f}, 0.0f, {0.6f, 0.8f}, "Clamped"},
                                         StickCase{{0.1f, 0.0f}, 0.1f, {0.0f, 0.0f}, "AtTheDeadZone"},
                                         StickCase{{0.0f, 0.11f}, 0.1f, {0.0f, 0.11f}, "PastTheDeadZone"}),
                         [](const testing::TestParamInfo<StickCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace squad_test
