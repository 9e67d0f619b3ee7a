// Unit effects on the packaged unit: invisibility, the speed bonus and its footwear, driving,
// door cards and the rescue conversion.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "squad/units/baby_attack_collider.h"
#include "squad/units/shoe_controller.h"
#include "tests/squad/runes/rune_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;
using Shoe = Tavik::SpeedupRune::SpeedUpType;

// Calls the unit's effect methods directly, without runes, and checks speeds, materials, child
// objects and sounds straight after the call or once a timed tail has run. Speeds are compared
// with the template's base values, 2.8 for running and 3.0 for swimming, which the effects
// multiply. Tests of delayed endings step real seconds past the moment concerned, so their step
// lengths depend on the effects' timings. The door card and conversion tests also go through the
// group, which knows the leader and the reward bonus.
class UnitEffects : public PackagedSquad {};

float BodyAlpha(Tavik::Baby* b) {
  // Takes the first mesh found under the Animator as the body. The -1 for a missing mesh lies
  // outside the alpha range, so the comparison fails visibly.
  engine::Renderer* r = b->Animator()->gameObject().GetComponentInChildren<engine::MeshRenderer>();
  return r ? r->material()->color().a : -1.0f;
}

TEST_F(UnitEffects, InvisibilityEndsLateAndRestoresTheStartSpeedsUnderASpeedBonus) {
  MakeSquad(1);
  Tavik::Baby* b = units[0];
  b->BonusSpeed(0.3f, Shoe::Shoes);
  b->SetInvisible();
  EXPECT_TRUE(b->Invisible());
  // The two effects multiply: 2.8 * 1.3 = 3.64 from the bonus, then * 1.3 = 4.732 from
  // invisibility. Swimming goes from 3.0 to 5.07 the same way.
  EXPECT_NEAR(b->runSpeed, 3.64f * 1.3f, 1e-4f);
  EXPECT_NEAR(b->swimSpeed, 3.0f * 1.3f * 1.3f, 1e-4f);
  EXPECT_FLOAT_EQ(BodyAlpha(b), 0.5f);
  b->SetVisible();
  RealSeconds(2.2f);
  EXPECT_NEAR(BodyAlpha(b), 1.0f, 1e-3f) << "the fade ends opaque after 2.1 s";
  EXPECT_TRUE(b->Invisible()) << "still unseen until 3.6 s";
  // Brings the total to 3.7 s after SetVisible, just past the 3.6 s at which the unit counts as
  // seen again.
  RealSeconds(1.5f);
  EXPECT_FALSE(b->Invisible());
  EXPECT_FALSE(b->invisibleFx->activeSelf());
  EXPECT_NEAR(b->runSpeed, 2.8f, 1e-4f) << "the start speed, although the bonus is still on";
  EXPECT_NEAR(b->Agent()->speed, 2.8f, 1e-4f);
}

TEST_F(UnitEffects, ANewInvisibilityKeepsAUnitThatIsFadingBackUnseen) {
  MakeSquad(1);
  Tavik::Baby* b = units[0];
  b->SetInvisible();
  b->SetVisible();
  RealSeconds(2.0f);
  b->SetInvisible();
  // Five seconds after SetVisible, well past the 3.6 s at which the first ending would have made
  // the unit visible had the second call not cancelled it.
  RealSeconds(3.0f);
  EXPECT_TRUE(b->Invisible()) << "the first one's end does not cut the second short";
  Tavik::Baby* hidden = MakeBaby({5, 0, 0});
  // Lets the new unit finish its set-up while active, so that being hidden is the reason for the
  // refusal.
  Frames(2);
  hidden->gameObject().SetActive(false);
  hidden->SetInvisible();
  EXPECT_FALSE(hidden->Invisible()) << "a hidden unit does not turn invisible";
}

struct BonusCase {
  Shoe type;
  // What the row expects to see switched on; the speeds are the same for all three types.
  bool smoke, shoes, skis;
  const char* name;
};
class SpeedBonus : public UnitEffects, public testing::WithParamInterface<BonusCase> {};

TEST_P(SpeedBonus, SpeedsSmokeAndFootwearFollowTheType) {
  MakeSquad(1);
  Tavik::Baby* b = units[0];
  const BonusCase& c = GetParam();
  b->BonusSpeed(0.3f, c.type);
  EXPECT_NEAR(b->runSpeed, 3.64f, 1e-4f);
  EXPECT_NEAR(b->swimSpeed, 3.9f, 1e-4f);
  EXPECT_NEAR(b->Agent()->speed, 3.64f, 1e-4f);
  EXPECT_EQ(b->fxSmoke->activeSelf(), c.smoke);
  Tavik::ShoeController* s = b->Shoes();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ShoeType(), c.type);
  // Both feet must be on for a row that expects footwear.
  EXPECT_EQ(s->shoeLeft->activeSelf() && s->shoeRight->activeSelf(), c.shoes);
  EXPECT_EQ(s->skiingShoeLeft->activeSelf() && s->skiingShoeRight->activeSelf(), c.skis);
  // Takes the same rate that was added, bringing 3.64 back to 2.8.
  b->StopBonusSpeed(0.3f);
  EXPECT_NEAR(b->runSpeed, 2.8f, 1e-4f);
  EXPECT_FALSE(b->fxSmoke->activeSelf());
  EXPECT_FALSE(s->shoeLeft->activeSelf() || s->skiingShoeLeft->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedBonus,
                         testing::Values(BonusCase{Shoe::Shoes, true, true, false, "Shoes"},
                                         BonusCase{Shoe::Skiing, false, false, true, "Skiing"},
                                         BonusCase{Shoe::None, false, false, false, "None"}),
                         [](const testing::TestParamInfo<BonusCase>& i) { return std::string(i.param.name); });

TEST_F(UnitEffects, DrivingRaisesTheRunSpeedAndStoppingLeavesAStandingDriverIdle) {
  MakeSquad(1);
  Tavik::Baby* b = units[0];
  Run(b);
  b->ActiveDriving(true);
  EXPECT_TRUE(b->Driving());
  EXPECT_NEAR(b->runSpeed, 2.8f * 1.2f, 1e-4f);
  b->ActiveDriving(false);
  EXPECT_FALSE(b->Driving());
  EXPECT_NEAR(b->runSpeed, 2.8f, 1e-4f);
  // The unit was running before it drove, but its agent has no movement, so leaving the vehicle
  // does not resume the old state.
  EXPECT_EQ(b->State(), State::Idle) << "the agent stands still";
}

TEST_F(UnitEffects, AUnitCarriesOneDoorCardSpendsItWithItsSoundsAndTheLeadPassesItOn) {
  MakeSquad(2);
  Tavik::Baby* lead = units[0];
  engine::GameObject* card = world->CreateObject("Card");
  engine::GameObject* second = world->CreateObject("Card2");
  group->TakeOpenDoorCard(card);
  ASSERT_TRUE(lead->HasCardOpenDoor());
  EXPECT_EQ(card->transform().parent(), &lead->cardOpenDoorHolder->transform());
  EXPECT_EQ(card->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "card"), 1);
  lead->TakeOpenDoorCard(second);
  EXPECT_EQ(lead->OpenDoorCard(), card) << "the first card stays";
  EXPECT_FALSE(second->activeSelf());

  // One point of damage is enough to cost the leader its place, which moves both the lead and the
  // card to the second unit.
  lead->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  Tavik::Baby* next = group->LeaderBaby();
  ASSERT_EQ(next, units[1]);
  EXPECT_EQ(next->OpenDoorCard(), card) << "the card goes with the lead";
  EXPECT_FALSE(lead->HasCardOpenDoor());

  sounds.clear();
  // The handle is taken before the card is spent because it turns empty when the object is
  // destroyed; the raw pointer cannot tell and must not be used after that.
  const engine::ObjectHandle spent = engine::MakeHandle(card);
  next->SpendOpenDoorCard();
  EXPECT_FALSE(next->HasCardOpenDoor());
  EXPECT_EQ(sounds, std::vector<std::string>{"card use"});
  RealSeconds(0.6f);
  EXPECT_EQ(sounds, (std::vector<std::string>{"card use", "door open"}));
  EXPECT_FALSE(static_cast<bool>(spent)) << "a spent card is destroyed";

  // The hand is empty by now, so the unit's own key master can take the card's place.
  next->StartWithKeyMaster();
  EXPECT_EQ(next->OpenDoorCard(), next->keyMaster.get());
  EXPECT_TRUE(next->keyMaster->activeSelf());
}

TEST_F(UnitEffects, AFreedWhiteUnitTurnsIntoAPlayableUnitWithTheRewardBonus) {
  MakeSquad(1);
  Tavik::Baby* white = MakeBaby({2, 0, 0});
  // Set before the first frames run, so that the unit is set up as a white one.
  white->isWhite = true;
  Frames(2);
  group->RewardSpeedUp = true;
  // The group's reward has to be in place before the conversion, which reads it: 2.8 * 1.15 =
  // 3.22.
  group->BonusSpeedRate = 0.15f;
  white->BecomeBlueBaby(0.4f);
  EXPECT_FALSE(white->IsWhite());
  EXPECT_TRUE(white->Agent()->enabled());
  EXPECT_TRUE(white->weaponHolder->activeSelf());
  EXPECT_TRUE(white->AttackCollider()->enabled());
  EXPECT_TRUE(white->collider->enabled());
  EXPECT_NEAR(white->runSpeed, 2.8f * 1.15f, 1e-4f);
  EXPECT_FALSE(white->fxSmoke->activeSelf()) << "the reward bonus shows no footwear";
}

}  // namespace
}  // namespace squad_test
