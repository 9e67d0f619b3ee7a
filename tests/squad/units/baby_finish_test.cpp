// The finish walk, the finish bonus and the boss's death.
#include <gtest/gtest.h>

#include <map>

#include "enemies/boss/boss.h"
#include "tests/squad/units/baby_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;

// Counts OnFinish per unit with a fixed boarding point and finish line. No navigation mesh is
// built here, so the tests put units where they need them with SetPosition.
class FinishWorld : public SquadWorld {
 protected:
  void SetUp() override {
    SquadWorld::SetUp();
    Tavik::SquadLevelLink::Overrides().shipPosInside = [this] { return std::optional<glm::vec3>(inside); };
    Tavik::SquadLevelLink::Overrides().finishPos = [this] { return std::optional<glm::vec3>(finish); };
    finishSub = Tavik::Baby::OnFinish.Subscribe([this](Tavik::Baby& b) {
      ++finished[&b];
      EXPECT_FALSE(b.gameObject().activeSelf()) << "the unit deactivates itself before the event";
    });
  }
  void TearDown() override {
    // Dropped before the base destroys the world, so the handler cannot run for units that are
    // being torn down.
    finishSub.Reset();
    SquadWorld::TearDown();
  }
  // Lies 0.5 above the units, which start at height 0. A distance that included height would be at
  // least 0.5 and would never fall inside the 0.05 radius.
  glm::vec3 inside{0.0f, 0.5f, 10.0f};
  glm::vec3 finish{0.0f, 0.0f, 8.0f};
  // Reading with [] adds a zero entry for a unit that never finished. FinishReach relies on this
  // to compare with 0; elsewhere it would raise the map's size.
  std::map<Tavik::Baby*, int> finished;
  engine::Subscription finishSub;
};

// One row: how far the unit stands from the boarding point along x, and whether it boards from
// there.
struct ReachCase {
  float groundDistance;
  bool boards;
  const char* name;
};

class FinishReach : public FinishWorld, public testing::WithParamInterface<ReachCase> {};

TEST_P(FinishReach, BoardsOnlyStrictlyInsideTheRadiusOnTheGroundPlane) {
  // Height differs from the boarding point on purpose: the test is on the ground plane.
  Unit u = MakeUnit(*world, {GetParam().groundDistance, 0.0f, inside.z});
  Frames(2);
  ASSERT_TRUE(u.baby->ChangeState(State::Finish, true));
  Frames(3);
  // A boarded unit deactivates itself, so the active flag is the opposite of boards. At 0.049 it
  // is gone, while at exactly 0.05 it is still there.
  EXPECT_EQ(u.object->activeSelf(), !GetParam().boards);
  EXPECT_EQ(finished[u.baby], GetParam().boards ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FinishReach,
                         testing::Values(ReachCase{0.05f, false, "At0_05"}, ReachCase{0.049f, true, "At0_049"},
                                         ReachCase{0.0f, true, "OnThePoint"}, ReachCase{0.3f, false, "Away"}),
                         [](const testing::TestParamInfo<ReachCase>& i) { return std::string(i.param.name); });

TEST_F(FinishWorld, FinishingAgentsHaveNoStoppingDistanceAndNoAvoidance) {
  Unit u = MakeUnit(*world, {2, 0, 0});
  // Set to a nonzero value so that the zero read below can only come from entering Finish. No
  // frame is stepped after ChangeState: the transition itself changes the agent.
  u.agent->stoppingDistance = 0.4f;
  Frames(2);
  u.baby->ChangeState(State::Finish, true);
  EXPECT_EQ(u.agent->stoppingDistance, 0.0f);
  EXPECT_FALSE(u.agent->obstacleAvoidance);
}

TEST_F(FinishWorld, FiveUnitsAtOneVehicleEachRaiseOnFinishOnceAndEarnTheWalkBonusOnce) {
  std::vector<Unit> units;
  // Places them at x -0.8, -0.4, 0, 0.4 and 0.8 and z 6, which is two short of the finish line.
  for (int i = 0; i < 5; ++i) units.push_back(MakeUnit(*world, {0.4f * i - 0.8f, 0.0f, 6.0f}));
  Frames(2);
  for (Unit& u : units) ASSERT_TRUE(u.baby->ChangeState(State::Finish, true));
  // Past the finish line: one bonus each, however long they stay beyond it.
  for (Unit& u : units) u.object->transform().SetPosition({u.object->transform().position().x, 0, 9});
  // At z 9 they are past the line at 8 but still at least 1 from the boarding point, so none
  // boards. Three frames would pay three times if the bonus were tied to being past the line and
  // not to crossing it.
  Frames(3);
  EXPECT_EQ(coins, 5 * Tavik::Baby::kFinishBonusGems);
  // They board one after another on the same point.
  for (size_t i = 0; i < units.size(); ++i) {
    // Each is moved onto the point in turn, so boarding must still work after others have used the
    // same spot.
    units[i].object->transform().SetPosition({inside.x, 0.0f, inside.z});
    Frames(2);
    EXPECT_EQ(finished[units[i].baby], 1);
  }
  Frames(5);
  ASSERT_EQ(finished.size(), 5u);
  for (auto& [baby, count] : finished) EXPECT_EQ(count, 1);
  // Asking a boarded unit again does not raise again once it is reactivated.
  units[0].object->SetActive(true);
  // The reactivated unit still stands on the boarding point, so without a memory of having
  // finished it would raise the event again.
  Frames(2);
  EXPECT_EQ(finished[units[0].baby], 1);
}

TEST_F(FinishWorld, BossDeathPaysFiftyPerLivingUnitAndSparesTheDead) {
  Unit a = MakeUnit(*world, {0, 0, 0});
  Unit b = MakeUnit(*world, {1, 0, 0});
  Unit white = MakeUnit(*world, {2, 0, 0}, true);
  Unit dead = MakeUnit(*world, {3, 0, 0});
  Frames(2);
  dead.baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 5));
  ASSERT_EQ(dead.baby->State(), State::Dead);
  // Clears anything earned earlier, so the total below comes from the boss event alone.
  coins = 0;
  Tavik::Boss::OnDead.Raise();
  // Four units were made and one is dead, so three are paid, the one made with the extra true
  // argument included.
  EXPECT_EQ(coins, 3 * Tavik::Baby::kFinishBonusGems);
  EXPECT_EQ(a.baby->State(), State::Win);
  EXPECT_EQ(b.baby->State(), State::Win);
  EXPECT_EQ(white.baby->State(), State::Win);
  EXPECT_EQ(dead.baby->State(), State::Dead);
  EXPECT_FALSE(a.agent->enabled());
  // The state changes inside Raise, but the animator needs a frame to enter the new animation.
  Frames(1);
  EXPECT_EQ(a.AnimState(), "Win");
  // A second raise finds every unit won or dead: nothing more is paid.
  Tavik::Boss::OnDead.Raise();
  EXPECT_EQ(coins, 3 * Tavik::Baby::kFinishBonusGems);
}

TEST_F(FinishWorld, DeathRaisesOnBlueBabyDeadOnceAfterTheStateIsDead) {
  Unit u = MakeUnit(*world, {0, 0, 0});
  Frames(2);
  int raised = 0;
  auto sub = Tavik::Baby::OnBlueBabyDead.Subscribe([&](Tavik::Baby& b) {
    ++raised;
    // Checked inside the handler: listeners may rely on the unit already being Dead when they are
    // told.
    EXPECT_EQ(b.State(), State::Dead);
  });
  u.baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  u.baby->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  // Dead accepts no further state, so neither the second hit nor this request can lead to another
  // event.
  EXPECT_FALSE(u.baby->ChangeState(State::Win, true));
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace squad_test
