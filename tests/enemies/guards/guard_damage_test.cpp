// Guard damage, recoil, death and freeze: one hit per frame, the hat man's first hit, the
// corpse, negative damage, the frozen look, and the gunman's differences.
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "tests/enemies/enemy_test_support.h"

namespace enemy_test {
namespace {

using Tavik::DamageInfo;
using Tavik::DamageType;
using Tavik::GunRedMan;
using Tavik::RedMan;

// Each case lets a guard run its first frame, sends it hits through TakeDamage and checks the
// returned health, the state and the objects the guard switches on or off. Hits carry a type, a
// direction of travel and an amount.
class GuardDamage : public EnemyWorld {
 protected:
  // A freeze look with its snow and electric children, as the template makes.
  engine::GameObject* FreezeLook(Tavik::GuardBase& g) {
    // The child order matters: the freeze test reads Snow as child 0 and Electric as child 1. Call
    // this before the guard's first frame, because that is when the look gets hidden.
    engine::GameObject* look = world->CreateObject("FreezeLook", &g.gameObject());
    world->CreateObject("Snow", look);
    world->CreateObject("Electric", look);
    g.freezeGo = engine::MakeHandle(look);
    return look;
  }
};

TEST_F(GuardDamage, AHatManSurvivesTheFirstHitLosesHisHatAndRecoils) {
  // Health is set to 3 to show that the hat man's own value wins: it reads 2 after the first
  // frame, 1 after the first hit and 0 after the last.
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.route = {{1, 0, 0}}, .health = 3});
  Frames(1);
  ASSERT_TRUE(g->hatMan);
  EXPECT_EQ(g->health, 2) << "a hat man has two health points";
  EXPECT_TRUE(g->healthBar->activeSelf());
  EXPECT_EQ(g->hatGo->layer(), 27) << "the hat is armour";
  engine::GameObject* hat = g->hatGo.get();
  EXPECT_EQ(g->TakeDamage(DamageInfo(DamageType::Normal, {0, 0, 1}, 1)), 1);
  // No frame is stepped between the two hits, so this one returns the unchanged 1 instead of 0.
  EXPECT_EQ(g->TakeDamage(DamageInfo(DamageType::Normal, {0, 0, 1}, 1)), 1) << "a second hit in the same frame is refused";
  EXPECT_EQ(g->GuardState(), GState::Hited);
  EXPECT_FALSE(g->healthFill2->activeSelf());
  EXPECT_EQ(hat->parent(), nullptr) << "the hat left the guard";
  EXPECT_FALSE(hat->GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_FALSE(g->cautionIcon->activeSelf()) << "a hat man shows no icons";
  EXPECT_EQ(g->GetAttacker(), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::QuickPatrol; }, 180)) << "the recoil ends in the alarm route";
  const glm::vec3 f = g->transform().forward();
  // The hit travels along +z, so its source lies toward -z while the guard first faces +z. Below
  // -0.9 means within about 26 degrees of a full turn round.
  EXPECT_LT(f.z, -0.9f) << "it turned toward the hitter";
  // Frames have passed since the first hit, so this one counts: 1 - 1 = 0.
  EXPECT_EQ(g->TakeDamage(DamageInfo(DamageType::Normal, {0, 0, 1}, 1)), 0);
  EXPECT_EQ(g->GuardState(), GState::Dead);
}

TEST_F(GuardDamage, TheKillingHitThrowsTheRagdollOnTheCorpseLayer) {
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.stay = true});
  Frames(1);
  Tavik::DeadBody* corpse = g->deadGo.get();
  EXPECT_FALSE(corpse->gameObject().activeSelf());
  // Health is not clamped at zero: 1 - 2 = -1.
  EXPECT_EQ(g->TakeDamage(DamageInfo(DamageType::Normal, {1, 0, 0}, 2)), -1);
  EXPECT_FALSE(g->gameObject().activeSelf());
  EXPECT_FALSE(g->enabled());
  EXPECT_FALSE(g->animator->enabled());
  // An object under an inactive parent is not active in the hierarchy, so this also proves the
  // corpse was detached from the guard that was just switched off.
  EXPECT_TRUE(corpse->gameObject().activeInHierarchy());
  ASSERT_NE(g->DeadGo(), nullptr);
  EXPECT_EQ(g->DeadGo()->layer(), 23);
  EXPECT_TRUE(g->deadFx->activeInHierarchy());
  EXPECT_FALSE(g->agent->enabled());
  // The push shows up as velocity once physics has stepped.
  Frames(10);
  const glm::vec3 v = g->DeadGo()->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(v.x, 1.0f) << "pushed along the hit";
  // The result stays at -1 rather than dropping to -2, so the hit was not subtracted.
  EXPECT_EQ(g->TakeDamage(DamageInfo(DamageType::Normal, {}, 1)), -1) << "a dead guard takes no more hits";
}

TEST_F(GuardDamage, AUfoKillLeavesNoCorpseAndKeepsTheGuardToBeCarriedOff) {
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.stay = true});
  GunRedMan* gun = MakeGuard<GunRedMan>({3, 0, 5}, {.stay = true});
  Frames(1);
  g->TakeDamage(DamageInfo(DamageType::UFO, {}, 100));
  // Both guards are hit in the same frame and both die, so the limit of one hit per frame is kept
  // for each guard separately.
  gun->TakeDamage(DamageInfo(DamageType::UFO, {}, 100));
  EXPECT_TRUE(g->gameObject().activeSelf());
  EXPECT_FALSE(g->deadGo->gameObject().activeSelf());
  EXPECT_FALSE(g->animator->enabled());
  EXPECT_TRUE(gun->animator->enabled()) << "a gunman's animator keeps running after a UFO death";
  EXPECT_FALSE(gun->enabled());
}

TEST_F(GuardDamage, NegativeDamageDoesNotHeal) {
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.stay = true, .health = 2});
  Frames(1);
  // Plain subtraction would give 2 - (-5) = 7; the amount is ignored and health stays at 2.
  EXPECT_EQ(g->TakeDamage(DamageInfo(DamageType::Normal, {0, 0, 1}, -5)), 2);
  EXPECT_EQ(g->health, 2);
}

TEST_F(GuardDamage, AFreezeShowsTheLookOfTheRuneAndTheRestoreUndoesIt) {
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.route = {{1, 0, 0}}});
  // Attached before the first frame, so the guard has the look when it starts and can hide it.
  engine::GameObject* look = FreezeLook(*g);
  Frames(1);
  EXPECT_FALSE(look->activeSelf()) << "hidden before the first frame";
  ASSERT_EQ(g->GuardState(), GState::Patrol);
  // The rune type is read on entering Freeze, so it has to be set before the state change.
  Tavik::FreezeRune::CurrentType = Tavik::FreezeRune::FreezeType::Electric;
  ASSERT_TRUE(g->ChangeState(RedMan::MState::Freeze));
  EXPECT_TRUE(look->activeSelf());
  EXPECT_FALSE(look->GetChild(0)->activeSelf());
  EXPECT_TRUE(look->GetChild(1)->activeSelf()) << "the electric look";
  EXPECT_FALSE(g->animator->enabled());
  EXPECT_FALSE(g->arcView->gameObject().activeSelf());
  EXPECT_TRUE(g->agent->isStopped());
  // Noted while frozen. The route has two places, the path's own and one point, so moving on from
  // index 1 leads to 0 and the two values must differ.
  const int index = g->movePositionIndex;
  ASSERT_TRUE(g->ChangeState(g->LastFreezeState()));
  EXPECT_EQ(g->GuardState(), GState::Patrol);
  EXPECT_FALSE(look->activeSelf());
  EXPECT_TRUE(g->animator->enabled());
  EXPECT_TRUE(g->arcView->gameObject().activeSelf());
  EXPECT_FALSE(g->agent->isStopped());
  EXPECT_NE(g->movePositionIndex, index) << "re-entering Patrol heads for the next point";
}

TEST_F(GuardDamage, AGuardFrozenInNoneReturnsToNoneAndAHitThawsFirst) {
  RedMan* idle = MakeGuard<RedMan>({0, 0, 5}, {.stay = true, .health = 2});
  FreezeLook(*idle);
  Frames(1);
  // None is a real state to return to, not a sign that nothing was remembered, so it must survive
  // the trip through Freeze.
  ASSERT_TRUE(idle->ChangeState(RedMan::MState::None));
  ASSERT_TRUE(idle->ChangeState(RedMan::MState::Freeze));
  EXPECT_EQ(idle->LastFreezeState(), RedMan::MState::None);
  ASSERT_TRUE(idle->ChangeState(idle->LastFreezeState()));
  EXPECT_EQ(idle->State(), RedMan::MState::None);
  ASSERT_TRUE(idle->ChangeState(RedMan::MState::Freeze));
  // Health 2 leaves 1 after this hit, so the guard recoils instead of dying and the thaw can be
  // observed.
  idle->TakeDamage(DamageInfo(DamageType::Normal, {0, 0, 1}, 1));
  EXPECT_EQ(idle->State(), RedMan::MState::Hited);
  EXPECT_FALSE(idle->FreezeGo()->activeSelf()) << "the hit thawed the guard first";
  EXPECT_TRUE(idle->animator->enabled());
}

TEST_F(GuardDamage, AGunmanRecoilsOnlyFromARecordedAttacker) {
  GunRedMan* g = MakeGuard<GunRedMan>({0, 0, 5}, {.route = {{1, 0, 0}}, .health = 2});
  Frames(1);
  ASSERT_TRUE(g->hatMan);
  engine::GameObject* hat = g->hatGo.get();
  // No attacker has been set, so the gunman enters Hited but starts no recoil.
  g->TakeDamage(DamageInfo(DamageType::Normal, {0, 0, 1}, 1));
  EXPECT_EQ(g->State(), GunRedMan::MState::Hited);
  EXPECT_EQ(hat->parent(), &g->gameObject()) << "no attacker: no recoil, the hat stays";
  // A full second, twice the length of a gunman's recoil, shows that no timer is running to end
  // the state.
  Frames(60);
  EXPECT_EQ(g->State(), GunRedMan::MState::Hited);

  GunRedMan* other = MakeGuard<GunRedMan>({4, 0, 5}, {.route = {{1, 0, 0}}, .health = 2});
  engine::GameObject* hitter = world->CreateObject("Hitter");
  hitter->transform().SetPosition({4, 0, 3});
  Frames(1);
  // Must come before the hit, which looks for the attacker as it lands. The hitter stands at z 3,
  // behind a guard at z 5 that faces +z.
  other->SetAttacker(&hitter->transform());
  other->TakeDamage(DamageInfo(DamageType::Normal, {0, 0, 1}, 1));
  EXPECT_EQ(other->State(), GunRedMan::MState::Hited);
  EXPECT_NE(other->hatGo->parent(), &other->gameObject()) << "the hat flew off";
  // About 0.33 s, still inside the 0.5 s recoil.
  Frames(20);
  EXPECT_EQ(other->State(), GunRedMan::MState::Hited) << "the gunman's recoil lasts 0.5 s";
  ASSERT_TRUE(FramesUntil([&] { return other->State() == GunRedMan::MState::QuickPatrol; }, 120));
  EXPECT_LT(other->transform().forward().z, -0.9f) << "it turned toward the attacker";
}

}  // namespace
}  // namespace enemy_test
