// The freeze rune on the level's guards and gunmen, in the real game: frozen 0.5 s after the
// pickup, the gunmen thawed by the warning, and at the end only those still frozen thawed.
#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "level/field/level.h"
#include "real_game_fixture.h"
#include "squad/runes/rune_kinds.h"

namespace play_test {
namespace {

using RState = Tavik::RedMan::MState;
using GState = Tavik::GunRedMan::MState;

class FreezeRuneInLevel : public RealGame {};

TEST_F(FreezeRuneInLevel, OnlyTheActorsStillFrozenThawEachToTheStateItLeft) {
  WriteList("Level,Note\nTest/TestFreeze,\n");
  Boot();
  ASSERT_TRUE(WaitForSquad());
  Tavik::Level* level = Tavik::Gameplay::Instance()->Level();
  ASSERT_EQ(level->Redmans().size(), 2u);
  ASSERT_EQ(level->GunRedmans().size(), 1u);
  Tavik::RedMan* standing = level->Redmans()[0];
  Tavik::RedMan* winner = level->Redmans()[1];
  Tavik::GunRedMan* gunman = level->GunRedmans()[0];
  Steps(10);
  const RState before = standing->State();
  const GState gunBefore = gunman->State();
  ASSERT_NE(before, RState::Freeze);

  std::vector<Tavik::FreezeRune*> runes = world->FindObjectsOfType<Tavik::FreezeRune>();
  ASSERT_EQ(runes.size(), 1u);
  Tavik::FreezeRune* rune = runes[0];
  Tavik::Baby* leader = Tavik::BabyGroup::Instance()->LeaderBaby();
  leader->ChangeState(Tavik::Baby::BabyState::Running, true);
  ASSERT_TRUE(rune->TryCollect(*leader));
  EXPECT_EQ(Tavik::FreezeRune::CurrentType, rune->type);
  Steps(20);
  EXPECT_NE(standing->State(), RState::Freeze) << "not before 0.5 s";
  Steps(20);
  EXPECT_EQ(standing->State(), RState::Freeze);
  EXPECT_EQ(winner->State(), RState::Freeze);
  EXPECT_EQ(gunman->State(), GState::Freeze);
  winner->ChangeState(RState::Win);  // the squad lost meanwhile: this one celebrates

  Steps(static_cast<int>((rune->Duration - 1.2f) * 60.0f) - 40 + 6);  // the warning
  EXPECT_EQ(gunman->State(), gunBefore) << "the gunman thaws at the warning";
  EXPECT_EQ(standing->State(), RState::Freeze) << "the red man stays frozen until the end";
  Steps(static_cast<int>(1.2f * 60.0f));
  EXPECT_EQ(standing->State(), before) << "back to the state it left";
  EXPECT_EQ(winner->State(), RState::Win) << "not forced back out of its win";
  EXPECT_EQ(gunman->State(), gunBefore) << "not frozen again";
}

}  // namespace
}  // namespace play_test
