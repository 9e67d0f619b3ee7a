// Runes in a level of the real game: counted by the level, taken by a running unit with the
// level's own steps (the rune count, the collect effect, the floating text), timed by the
// gameplay scene's power-up manager.
#include "level/control/text_fx_controller.h"
#include "level/field/level.h"
#include "real_game_fixture.h"
#include "squad/runes/powerup_manager.h"
#include "squad/runes/rune_kinds.h"

namespace play_test {
namespace {

class RunesInLevel : public RealGame {};

TEST_F(RunesInLevel, ARunningUnitTakesARuneWithTheLevelsOwnStepsAndTheManagerEndsIt) {
  WriteList("Level,Note\nTest/TestRunes,\n");
  Boot();
  ASSERT_TRUE(WaitForSquad());
  Tavik::Level* level = Tavik::Gameplay::Instance()->Level();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->NumberPowerUp, 3);
  Tavik::PowerupManager* manager = Tavik::PowerupManager::Instance();
  ASSERT_NE(manager, nullptr) << "the gameplay scene has its power-up manager";
  Tavik::TextFxController* texts = Tavik::TextFxController::Instance();
  ASSERT_NE(texts, nullptr);
  const std::size_t textsBefore = texts->LiveCount();

  std::vector<Tavik::SpeedupRune*> runes = world->FindObjectsOfType<Tavik::SpeedupRune>();
  ASSERT_EQ(runes.size(), 1u);
  Tavik::Baby* leader = Tavik::BabyGroup::Instance()->LeaderBaby();
  leader->ChangeState(Tavik::Baby::BabyState::Running, true);
  ASSERT_TRUE(runes[0]->TryCollect(*leader));
  EXPECT_EQ(level->NumberPowerUp, 2);
  EXPECT_EQ(texts->LiveCount(), textsBefore + 1) << "the rune's floating text";
  EXPECT_EQ(manager->ActiveRunes().size(), 1u);
  for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies()) EXPECT_NEAR(b->runSpeed, 3.64f, 1e-4f);
  Steps(11 * 60);
  EXPECT_TRUE(manager->ActiveRunes().empty());
  for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies()) EXPECT_NEAR(b->runSpeed, 2.8f, 1e-4f);

  // Invisibility: every unit of the squad, and the flag that guards and the squad read.
  std::vector<Tavik::InvisibleRune*> invisible = world->FindObjectsOfType<Tavik::InvisibleRune>();
  ASSERT_EQ(invisible.size(), 1u);
  leader->ChangeState(Tavik::Baby::BabyState::Running, true);
  ASSERT_TRUE(invisible[0]->TryCollect(*leader));
  EXPECT_TRUE(Tavik::InvisibleRune::IsActive);
  for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies()) EXPECT_TRUE(b->Invisible());
  Steps(static_cast<int>(invisible[0]->Duration * 60.0f) + 3);
  EXPECT_FALSE(Tavik::InvisibleRune::IsActive);
  Steps(4 * 60);
  for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies()) EXPECT_FALSE(b->Invisible());
}

}  // namespace
}  // namespace play_test
