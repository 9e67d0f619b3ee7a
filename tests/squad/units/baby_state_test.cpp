// The squad unit's state machine: final states, the swim rules, the attack kind, careful run.
#include <gtest/gtest.h>

#include "squad/runes/rune_flags.h"
#include "tests/squad/units/baby_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;
using Tavik::DamageType;

// Looks the name up by the state's numeric value, so the name table must be in the same order as
// the enum. The results become parts of test names, where gtest allows just letters, digits and
// underscores.
const char* Name(State s) { return Tavik::EnumNames(s)[static_cast<int>(s)]; }

// Brings one unit to a known state and controls the water under it. Started gives a unit past its
// first-frame step, and Reach then moves it on; tests switch waterEverywhere to decide what the
// unit finds at its next step or request.
class UnitWorld : public SquadWorld {
 protected:
  // A started unit (its first-frame step ran: LookAround).
  Unit Started(glm::vec3 p = {0, 0, 0}) {
    Unit u = MakeUnit(*world, p);
    Frames(2);
    EXPECT_EQ(u.baby->State(), State::LookAround);
    return u;
  }
  // Brings a started unit into `s` the way play does.
  void Reach(Unit& u, State s) {
    // Swim is reached through play and not by request: the unit runs, water appears, and the next
    // frame turns running into swimming.
    if (s == State::Swim) {
      bool prior = waterEverywhere;
      waterEverywhere = true;
      u.baby->ChangeState(State::Running, true);
      Frames(1);  // a running unit in water swims in that frame
      // Restored so that the water is as the caller left it; the unit itself remains in Swim until
      // another frame or request.
      waterEverywhere = prior;
    } else {
      // The result is ignored on purpose. Asking for LookAround from LookAround is refused, yet
      // the unit is where the caller wants it, so the state is what gets checked.
      u.baby->ChangeState(s, true);
    }
    // A fatal assertion in a helper leaves the helper, not the test that called it.
    ASSERT_EQ(u.baby->State(), s);
  }
  void SetUp() override {
    SquadWorld::SetUp();
    inWater = [this](const glm::vec3&) { return waterEverywhere; };
  }
  bool waterEverywhere = false;
};

// ---- The state table ---------------------------------------------------------------------------

struct TransitionCase {
  State from;
  bool inWater;  // while the request is made
  State to;
  bool changes;
};

// gtest needs a unique name per row. Swim to Dummy is listed twice, and the water part keeps them
// apart: "SwimInWater_to_Dummy" and "Swim_to_Dummy".
std::string CaseName(const testing::TestParamInfo<TransitionCase>& info) {
  const TransitionCase& c = info.param;
  return std::string(Name(c.from)) + (c.inWater ? "InWater" : "") + "_to_" + Name(c.to);
}

class UnitTransitions : public UnitWorld, public testing::WithParamInterface<TransitionCase> {};

TEST_P(UnitTransitions, AcceptsOrRefuses) {
  const TransitionCase& c = GetParam();
  Unit u = Started();
  Reach(u, c.from);
  // Set after Reach and with no frame before the request, so a row can have a unit that is still
  // in Swim although the water is gone. That is how Swim to Idle is accepted when dry and refused
  // when wet.
  waterEverywhere = c.inWater;
  const bool changed = u.baby->ChangeState(c.to, true);
  EXPECT_EQ(changed, c.changes);
  // A refused request must leave the old state in place, not just return false.
  EXPECT_EQ(u.baby->State(), c.changes ? c.to : c.from);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnitTransitions,
    testing::Values(
        // Dead and Win are final.
        TransitionCase{State::Dead, false, State::Idle, false}, TransitionCase{State::Dead, false, State::Win, false},
        TransitionCase{State::Dead, false, State::Running, false}, TransitionCase{State::Win, false, State::Idle, false},
        TransitionCase{State::Win, false, State::Dead, false}, TransitionCase{State::Win, false, State::Finish, false},
        // A swimmer refuses Idle and Running while in water, Dummy always; Attack works.
        TransitionCase{State::Swim, true, State::Idle, false}, TransitionCase{State::Swim, true, State::Running, false},
        TransitionCase{State::Swim, true, State::Dummy, false}, TransitionCase{State::Swim, false, State::Dummy, false},
        TransitionCase{State::Swim, true, State::Attack, true}, TransitionCase{State::Swim, false, State::Idle, true},
        TransitionCase{State::Swim, false, State::Running, true},
        // The current state is ignored; ordinary moves work.
        TransitionCase{State::LookAround, false, State::LookAround, false},
        TransitionCase{State::Running, false, State::Dummy, true}, TransitionCase{State::Dummy, false, State::Running, true},
        TransitionCase{State::Idle, false, State::Finish, true}, TransitionCase{State::Finish, false, State::Dead, true}),
    CaseName);

TEST_F(UnitWorld, RunningIntoALakeSwimsInTheSameFrameWithTheSwimLook) {
  Unit u = Started();
  u.baby->ChangeState(State::Running, true);
  waterEverywhere = true;
  // One frame is enough: the water check and the change to Swim happen in the same step, along
  // with the swim object, the hidden model and the agent's radius.
  Frames(1);
  EXPECT_EQ(u.baby->State(), State::Swim);
  EXPECT_TRUE(u.beo->activeSelf());
  EXPECT_FALSE(u.model->activeSelf());
  EXPECT_FLOAT_EQ(u.agent->radius, u.baby->swimAgentRadius);
  waterEverywhere = false;
  Frames(1);  // out of the water: running again, the look undone
  EXPECT_EQ(u.baby->State(), State::Running);
  EXPECT_FALSE(u.beo->activeSelf());
  EXPECT_TRUE(u.model->activeSelf());
  // The radius returns to its value from before the swim, so entering and leaving water does not
  // add up.
  EXPECT_FLOAT_EQ(u.agent->radius, 0.3f);
}

// ---- The attack kind comes from the state left -------------------------------------------------

struct KindCase {
  State from;
  DamageType kind;
};

class AttackKind : public UnitWorld, public testing::WithParamInterface<KindCase> {};

TEST_P(AttackKind, FromTheStateLeft) {
  Unit u = Started();
  Reach(u, GetParam().from);
  // Water is on for all rows, which shows that the kind follows the state left and not the water:
  // Running still gives Normal here, and only Swim gives WaterStealth.
  waterEverywhere = true;  // still in the lake for the swimmer: the attack is allowed anyway
  ASSERT_TRUE(u.baby->ChangeState(State::Attack, true));
  EXPECT_EQ(u.baby->LastAttackDamageType(), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Table, AttackKind,
                         testing::Values(KindCase{State::Dummy, DamageType::Stealth},
                                         KindCase{State::Swim, DamageType::WaterStealth},
                                         KindCase{State::Running, DamageType::Normal},
                                         KindCase{State::LookAround, DamageType::Normal}),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(Name(i.param.from)); });

// ---- Careful run -------------------------------------------------------------------------------

struct CarefulCase {
  // Distance from the unit, which stands at the origin, to a single enemy on the x axis. The limit
  // is 2 and is exclusive, so 2.0 runs normally and 1.99 runs carefully.
  float distance;
  bool careful;
  const char* name;
};

class CarefulRun : public UnitWorld, public testing::WithParamInterface<CarefulCase> {};

TEST_P(CarefulRun, StrictlyInsideTheRangeAndInTheSameFrame) {
  Unit u = Started();
  u.baby->ChangeState(State::Running, true);
  Frames(1);
  // Confirms the normal run while no enemy exists, so a careful run afterwards must come from the
  // enemy added next.
  ASSERT_EQ(u.AnimState(), "Run_Normal");
  enemies = {glm::vec3(GetParam().distance, 0.0f, 0.0f)};
  Frames(1);
  EXPECT_EQ(u.baby->runCarefully, GetParam().careful);
  EXPECT_EQ(u.AnimState(), GetParam().careful ? "Run_Carefully" : "Run_Normal");
}

INSTANTIATE_TEST_SUITE_P(Table, CarefulRun,
                         testing::Values(CarefulCase{2.0f, false, "AtTwo"}, CarefulCase{1.99f, true, "At1_99"},
                                         CarefulCase{0.5f, true, "Close"}),
                         [](const testing::TestParamInfo<CarefulCase>& i) { return std::string(i.param.name); });

TEST_F(UnitWorld, GiantRuneLeavesANonLeaderInAttackWithoutAnimationUntilTheAttackEnds) {
  Unit u = Started();
  // A static flag shared by all units, set after the unit has started and put back at the end so
  // that later tests do not run as giant.
  Tavik::GiantRune::IsActive = true;
  ASSERT_TRUE(u.baby->ChangeState(State::Attack, true));
  EXPECT_EQ(u.baby->State(), State::Attack);
  // The attack clock still lies beyond the animation time, so the attack counts as over from the
  // start. That is why a single frame is enough to leave Attack below.
  EXPECT_GT(u.baby->AttackTime(), Tavik::Baby::LASTHIT_ATTACK_ANIMATION_TIME) << "no attack was started";
  Frames(1);
  EXPECT_NE(u.AnimState(), "Attack");
  EXPECT_EQ(u.baby->State(), State::Idle) << "the attack end leaves Attack (Idle while giant)";
  Tavik::GiantRune::IsActive = false;
}

TEST_F(UnitWorld, AHitIsIgnoredForHalfASecondAfterTheLastOne) {
  // Made directly and not through Started, to pass the last argument of 3: the unit has to survive
  // the first hit for the later ones to mean anything.
  Unit u = MakeUnit(*world, {0, 0, 0}, false, 3);
  Frames(2);
  u.baby->TakeDamage(Tavik::DamageInfo(DamageType::Normal, {0, 0, 1}, 1));
  const int before = u.baby->Health();
  // TakeDamage returns the health left, so an ignored hit gives back the same number as before.
  EXPECT_EQ(u.baby->TakeDamage(Tavik::DamageInfo(DamageType::Normal, {0, 0, 1}, 1)), before);
  // Long enough to pass the half second even though frame time is smoothed, so the next hit must
  // lower the health.
  Frames(40);  // 0.66 s of smoothed frame time
  EXPECT_LT(u.baby->TakeDamage(Tavik::DamageInfo(DamageType::Normal, {0, 0, 1}, 1)), before);
}

}  // namespace
}  // namespace squad_test

namespace squad_test {
namespace {

TEST_F(UnitWorld, UpdateSkinWithoutADefinitionOnlyWarnsAndKeepsTheUnitGoing) {
  LoadContent();  // an empty content folder: no skin at all
  Unit u = Started();
  // Drops messages from creating and starting the unit, so the warning found below must come from
  // UpdateSkin.
  logs.clear();
  u.baby->UpdateSkin();
  EXPECT_TRUE(Logged("Missing skin:"));
  EXPECT_EQ(u.baby->Skin(), nullptr);
  EXPECT_TRUE(u.baby->ChangeState(State::Running, true));
}

TEST_F(UnitWorld, CheckSlowAndAgentSpeeds) {
  Unit u = Started();
  u.baby->CheckSlow(true);
  // Slowing halves the base speed, 2.8 * 0.5 = 1.4, and ending it gives 2.8 again.
  EXPECT_FLOAT_EQ(u.agent->speed, 2.8f * 0.5f);
  u.baby->CheckSlow(false);
  EXPECT_FLOAT_EQ(u.agent->speed, 2.8f);
  // One call sets both the swim speed and the agent's current speed, so the unit does not fall
  // back to an old value when it enters water.
  u.baby->UpdateAgentSpeed(4.0f);
  EXPECT_FLOAT_EQ(u.baby->swimSpeed, 4.0f);
  EXPECT_FLOAT_EQ(u.agent->speed, 4.0f);
}

TEST_F(UnitWorld, ScaleAndMoveToPortalTurnsTheAgentOffAndCallsBackWhenScaled) {
  Unit u = Started();
  int called = 0;
  u.baby->ScaleAndMoveToPortal(0.1f, {3, 0, 4}, 0.5f, [&] { ++called; });
  // The agent is off as soon as the call returns, so navigation does not steer the unit while it
  // is being moved to the portal.
  EXPECT_FALSE(u.agent->enabled());
  // About 0.66 s, longer than the 0.5 s move, so scale and position have reached their targets and
  // the callback has had the chance to run a second time.
  Frames(40);
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(u.object->transform().localScale().x, 0.1f, 1e-4f);
  EXPECT_NEAR(u.object->transform().position().z, 4.0f, 1e-3f);
  EXPECT_TRUE(u.baby->IsMiniImposter());
}

}  // namespace
}  // namespace squad_test
