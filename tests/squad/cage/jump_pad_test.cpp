// The jump pad: the whole squad, one unit after another, over the arc to the landing point.
#include <gtest/gtest.h>

#include "squad/cage/jump_direction.h"
#include "tests/squad/runes/rune_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;

// Places the packaged jump pad at z = 2, moves its landing point to (1, 0.5, 6) and lines up three
// units. The tests start a group jump, either by calling the pad directly or by teleporting a unit
// onto it, let simulated time run, and then read states and positions. The start positions are
// recorded once the squad exists and share their index with the units, so a test that moves a unit
// beforehand must correct its entry too.
class JumpPad : public PackagedSquad {
 protected:
  void SetUp() override {
    PackagedSquad::SetUp();
    // A fatal assertion in the base set-up leaves only that function, so without this check the
    // code below would go on with a half-built world.
    if (HasFatalFailure()) return;
    engine::ContentStatus status;
    engine::GameObject* o = content->Instantiate("SquadProps/JumpPad", nullptr, &status);
    ASSERT_TRUE(status.ok()) << status.Summary();
    o->transform().SetPosition({0, 0, 2});
    pad = o->GetComponent<JumpDirection>();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->endTransform);
    pad->endTransform->transform().SetPosition({1, 0.5f, 6});
    MakeSquad(3);
    for (Tavik::Baby* b : units) start.push_back(b->transform().position());
  }
  bool Moved(int i) const { return glm::distance(units[i]->transform().position(), start[i]) > 1e-3f; }
  JumpDirection* pad = nullptr;
  std::vector<glm::vec3> start;
};

TEST_F(JumpPad, EveryUnitJumpsInTurnAndLandsAtTheLandingPointAtItsOwnHeight) {
  // Gives one unit a height of its own. The landing point lies at y = 0.5, yet the expected
  // landing heights are 0, 0.2 and 0: x and z come from the landing point, y from the unit.
  units[1]->transform().SetPosition(start[1] + glm::vec3(0, 0.2f, 0));
  start[1].y = 0.2f;
  pad->StartGroupJump();
  // The state changes for the whole squad at the call itself, before a frame has run, although the
  // third unit does not leave the ground until later.
  for (Tavik::Baby* b : units) EXPECT_EQ(b->State(), State::Jump);
  EXPECT_TRUE(JumpDirection::IsGroupJumping());
  Seconds(0.3f);
  EXPECT_TRUE(Moved(0));
  EXPECT_FALSE(Moved(2)) << "the third starts 0.4 s after the first";
  Seconds(0.2f);
  EXPECT_TRUE(Moved(2));
  Seconds(3.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 p = units[i]->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f) << i;
    EXPECT_NEAR(p.z, 6.0f, 1e-3f) << i;
    EXPECT_NEAR(p.y, start[i].y, 1e-3f) << i;
    EXPECT_EQ(units[i]->State(), State::Idle) << i;
    EXPECT_TRUE(units[i]->Agent()->enabled()) << i;
  }
  EXPECT_FALSE(JumpDirection::IsGroupJumping()) << "the pad can be used again";
}

TEST_F(JumpPad, AUnitThatDiesOrJoinsMidwayLeavesTheOthersJumpingAndNoneStaysInJump) {
  pad->StartGroupJump();
  Seconds(0.1f);
  units[1]->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  Tavik::Baby* late = MakeBaby({-1, 0, 0});
  group->AddBaby(late);
  Seconds(0.2f);
  // The object goes away while the jump sequence is still running, so units[2] must not be read
  // after this line.
  engine::Destroy(units[2]->gameObject());
  Seconds(3.0f);
  EXPECT_EQ(units[0]->State(), State::Idle);
  EXPECT_NEAR(units[0]->transform().position().z, 6.0f, 1e-3f);
  EXPECT_EQ(units[1]->State(), State::Dead);
  EXPECT_NE(late->State(), State::Jump) << "a unit that joined later was not sent";
  EXPECT_FALSE(JumpDirection::IsGroupJumping());
}

TEST_F(JumpPad, AUnitOnThePadStartsOneGroupJumpAndContactsWhileJumpingAreIgnored) {
  units[0]->Teleport({0, 0, 2});
  Frames(3);
  ASSERT_TRUE(JumpDirection::IsGroupJumping()) << "the contact started the group jump";
  int most = 0;
  for (int i = 0; i < 200; ++i) {
    // Sampled before each frame and kept as a peak, so a second sequence that ran for just part of
    // the time would still show up.
    most = std::max(most, engine::RunningSequenceCount(*pad, "IE_GroupJump"));
    Frames(1);
  }
  EXPECT_LE(most, 1) << "the units reaching the pad start no second group jump";
  for (Tavik::Baby* b : units) EXPECT_EQ(b->State(), State::Idle);
}

}  // namespace
}  // namespace squad_test
