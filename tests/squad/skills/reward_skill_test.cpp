// Reward skills: the packaged "SkillDatas" assets and each kind's Excute on a fresh squad.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "squad/skills/reward_skill.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"
#include "tests/squad/runes/rune_test_support.h"

namespace squad_test {
namespace {

using Tavik::SkillItemType;

// Each test starts from PackagedSquad's world and squad helpers plus a freshly loaded skill list.
// Inside this namespace the plain name RewardSkills means this fixture, so the code under test has
// to be written as Tavik::RewardSkills.
class RewardSkills : public PackagedSquad {
 protected:
  void SetUp() override {
    PackagedSquad::SetUp();
    // Runs after the base SetUp, so the reload sees the world and content that the base prepares.
    // The list is reached through static calls, so it would otherwise carry over from one test to
    // the next.
    Tavik::RewardSkills::Reload();
  }
};

TEST_F(RewardSkills, EveryPackagedSkillHasANameAnIconAPriceAndItsOwnItemType) {
  const auto& all = Tavik::RewardSkills::All();
  // Fatal on purpose: with an empty list the loop below would check nothing and still pass.
  ASSERT_GE(all.size(), 5u);
  std::set<int> types;
  for (const auto& s : all) {
    EXPECT_FALSE(s->DisplayName.empty());
    EXPECT_GT(s->Price, 0) << s->DisplayName;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GAME_CONTENT_DIR) / "ui" / "icons" / (s->Icon + ".json")))
        << s->DisplayName << ": icon " << s->Icon;
    // insert().second is false when the value is already in the set, which is how a second skill
    // with the same item type is caught.
    EXPECT_TRUE(types.insert(static_cast<int>(s->ItemType)).second) << s->DisplayName << " repeats an item type";
  }
  for (SkillItemType t : {SkillItemType::BonusBaby1, SkillItemType::BonusBaby2, SkillItemType::BonusGem,
                          SkillItemType::BonusSpeed, SkillItemType::MiniImposter})
    EXPECT_NE(Tavik::RewardSkills::Find(t), nullptr) << static_cast<int>(t);
}

// One row: the number the skill is told to add and where each new unit must stand. The length of
// offsets is also the expected number of new units.
struct BonusCase {
  int count;
  std::vector<glm::vec3> offsets;  // from the leader
};
class BonusUnits : public RewardSkills, public testing::WithParamInterface<BonusCase> {};

TEST_P(BonusUnits, NewUnitsJoinBesideTheLeader) {
  MakeSquad(1);
  Tavik::BonusBabyRewardSkill skill;
  skill.bonusNumber = GetParam().count;
  skill.Excute();
  // Read straight after Excute with no frame in between, so the positions compared are the spawn
  // positions, before a unit can walk. The leader stays at index 0 and new unit i is at index i +
  // 1.
  auto babies = group->Babies();
  ASSERT_EQ(babies.size(), 1u + GetParam().offsets.size());
  const glm::vec3 lead = units[0]->transform().position();
  for (size_t i = 0; i < GetParam().offsets.size(); ++i)
    EXPECT_LT(glm::distance(babies[i + 1]->transform().position(), lead + GetParam().offsets[i]), 1e-3f) << i;
}

// Straight behind the leader. One new unit stands here, two stand left and right of this point,
// and a third goes further back at z -0.4. With four, all of them are expected on this same point,
// so the group has 1 + 4 = 5 members.
const glm::vec3 kBack(0, 0, -0.2f);
INSTANTIATE_TEST_SUITE_P(Table, BonusUnits,
                         testing::Values(BonusCase{0, {}},
                                         BonusCase{1, {kBack}},
                                         BonusCase{2, {glm::vec3(-0.2f, 0, -0.2f), glm::vec3(0.2f, 0, -0.2f)}},
                                         BonusCase{3, {glm::vec3(-0.2f, 0, -0.2f), glm::vec3(0.2f, 0, -0.2f),
                                                       glm::vec3(0, 0, -0.4f)}},
                                         BonusCase{4, {kBack, kBack, kBack, kBack}}));

TEST_F(RewardSkills, ThePackagedSkillsActOnTheSquadAndAMissingOneRunsNothing) {
  MakeSquad(2);
  EXPECT_TRUE(Tavik::RunRewardSkill(SkillItemType::BonusBaby2));
  // The two units made above plus three from the packaged BonusBaby2 skill.
  EXPECT_EQ(group->Babies().size(), 5u);
  EXPECT_TRUE(Tavik::RunRewardSkill(SkillItemType::BonusSpeed));
  EXPECT_TRUE(group->RewardSpeedUp);
  EXPECT_FLOAT_EQ(group->BonusSpeedRate, 0.15f);
  // Taken after BonusBaby2 has run, so it is 5; both the gem skill and the unknown type must leave
  // it there.
  const int before = static_cast<int>(group->Babies().size());
  EXPECT_TRUE(Tavik::RunRewardSkill(SkillItemType::BonusGem));
  EXPECT_EQ(static_cast<int>(group->Babies().size()), before) << "the gem skill changes nothing in the level";
  // No packaged skill has the value 42, so the lookup fails and the call reports false instead of
  // running something.
  EXPECT_FALSE(Tavik::RunRewardSkill(static_cast<SkillItemType>(42)));
  EXPECT_EQ(static_cast<int>(group->Babies().size()), before);
}

TEST_F(RewardSkills, TheGemSkillDrawsOneOfItsAmountsAndNoneGivesNothing) {
  const auto* gem = dynamic_cast<const Tavik::BonusGemRewardSkill*>(Tavik::RewardSkills::Find(SkillItemType::BonusGem));
  ASSERT_NE(gem, nullptr);
  // The draw may differ per call, so it is repeated. The loop checks that each result is a listed
  // amount, not that each amount turns up.
  for (int i = 0; i < 20; ++i) {
    const int g = gem->GetBonusGem();
    EXPECT_NE(std::find(gem->bonusGems.begin(), gem->bonusGems.end(), g), gem->bonusGems.end()) << g;
  }
  // A skill built in code has no amounts, so there is nothing to draw from: the result is 0 and a
  // message is logged.
  Tavik::BonusGemRewardSkill empty;
  EXPECT_EQ(empty.GetBonusGem(), 0);
  EXPECT_TRUE(Logged("no gem amounts"));
}

TEST_F(RewardSkills, TheKeyMasterAndTheWeaponGoToTheLeader) {
  MakeSquad(2);
  Tavik::KeyMasterRewardSkill key;
  key.Excute();
  EXPECT_TRUE(units[0]->HasCardOpenDoor());
  EXPECT_FALSE(units[1]->HasCardOpenDoor());
  Tavik::RangedWeaponRewardSkill weapon;
  weapon.weaponName = "BombWeapon";
  weapon.Excute();
  EXPECT_EQ(units[0]->GetWeaponController()->GetWeapon()->gameObject().name(), "BombWeapon");
  // Emptying the group removes the leader, so the same key skill that worked above now has no unit
  // to give the card to.
  group->SetBabies({});
  key.Excute();  // no leader: nothing, logged
  EXPECT_TRUE(Logged("no squad leader"));
}

}  // namespace
}  // namespace squad_test
