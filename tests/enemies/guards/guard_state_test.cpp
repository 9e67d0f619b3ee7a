// The guard's state machine and duty: every request from every state, the patrol route, the
// sweep's start, hearing, suspicion, the chase that ends in a strike, giving up, and the revive.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/device/utils.h"
#include "tests/enemies/enemy_test_support.h"

namespace enemy_test {
namespace {

using Tavik::RedMan;

// Dead has to stay last: the inner loop of the state test stops once Dead is accepted, so a state
// listed after it would go untried. The 14 entries give 196 pairs.
constexpr GState kAll[] = {GState::None,         GState::Idle,       GState::IdleBack,    GState::Hited,
                           GState::PartolRotate, GState::Patrol,     GState::Chasing,     GState::BrainStorm,
                           GState::QuickPatrol,  GState::Attacking,  GState::Win,         GState::Lose,
                           GState::Freeze,       GState::Dead};

// Adds nothing to the shared fixture; it gives these cases their own suite name. Most of them
// place guards so that distances and facings decide the outcome, step until a state appears, then
// check what led there and what it left behind.
class GuardState : public EnemyWorld {};

TEST_F(GuardState, EveryRequestFromEveryStateIsTakenUnlessCurrentOrDead) {
  for (GState from : kAll) {
    // A new guard for each starting state, because Dead cannot be left.
    RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.route = {{1, 0, 0}}});
    Frames(1);  // the first frame starts the duty (Patrol)
    // A request for the current state is refused, so Patrol, which the guard is already in, is
    // skipped. The casts rely on MState and GState sharing the same numbering.
    if (from != g->GuardState()) ASSERT_TRUE(g->ChangeState(static_cast<RedMan::MState>(from))) << Name(from);
    for (GState to : kAll) {
      const bool taken = g->ChangeState(static_cast<RedMan::MState>(to));
      const bool expected = from != GState::Dead && to != from;
      EXPECT_EQ(taken, expected) << Name(from) << " -> " << Name(to);
      if (!taken) continue;
      EXPECT_EQ(g->GuardState(), to);
      EXPECT_EQ(g->LastGuardFreezeState(), from) << "the state left is kept for the freeze rune";
      if (to == GState::Dead) break;
      // Restores the starting state for the next request. It is accepted because `to` differs from
      // `from` and is not Dead at this point.
      ASSERT_TRUE(g->ChangeState(static_cast<RedMan::MState>(from))) << "back to " << Name(from);
    }
    // The guard is destroyed and a frame stepped, so the next one does not share the spot with it.
    engine::Destroy(g->gameObject());
    Frames(1);
  }
}

TEST_F(GuardState, APatrolReachesEachPointInTurnAndTurnsToTheNext) {
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.route = {{2, 0, 0}, {2, 0, 2}}});
  // The places are (0,0,5), (2,0,5) and (2,0,7). The four legs awaited add up to about 8.8 units,
  // or 4.4 s at this speed plus the turns, well within the 12 s limit.
  g->partrolSpeed = 2.0f;
  g->patrolRotateSpeed = 360.0f;
  Frames(1);
  ASSERT_EQ(g->PatrolRoute().size(), 3u) << "the path object's own place, then its points";
  EXPECT_EQ(g->GuardState(), GState::Patrol);
  EXPECT_EQ(g->movePositionIndex, 1) << "the first patrol heads for point 1";
  std::vector<int> reached;
  GState last = g->GuardState();
  for (int i = 0; i < 60 * 12 && reached.size() < 4; ++i) {
    Frames(1);
    // Records the frame in which turning begins, not each frame spent turning. The index still
    // names the point just reached.
    if (g->GuardState() == GState::PartolRotate && last != GState::PartolRotate) {
      reached.push_back(g->movePositionIndex);
      // Reached within 0.01 in the route step; the agent's braking carries it a little on.
      EXPECT_LT(Tavik::Utils::LandDistance(g->transform().position(), g->PatrolRoute()[g->movePositionIndex]), 0.05f);
    }
    last = g->GuardState();
  }
  EXPECT_EQ(reached, (std::vector<int>{1, 2, 0, 1})) << "point 0 comes after the last point";
}

TEST_F(GuardState, AStayManSweepsBetweenItsTwoFacings) {
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.stay = true, .angle = 60.0f});
  // At 90 degrees per second a 30 degree swing takes about 0.33 s, plus the 0.2 s pause, so four
  // seconds cover several sweeps both ways.
  g->idleRotateSpeed = 90.0f;
  g->resetRotateSpeed = 90.0f;
  g->idleRotateDelayDuration = 0.2f;
  g->startRotateLeft = true;
  Frames(1);
  ASSERT_EQ(g->GuardState(), GState::Idle);
  float minYaw = 0, maxYaw = 0;
  for (int i = 0; i < 60 * 4; ++i) {
    Frames(1);
    const glm::vec3 f = g->transform().forward();
    // With x as the first argument the angle is 0 along +z and grows toward +x, matching the yaw
    // used to place guards.
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    minYaw = std::min(minYaw, yaw);
    maxYaw = std::max(maxYaw, yaw);
  }
  // (angleRotate 90 - sector 60) / 2 each way.
  EXPECT_NEAR(minYaw, -15.0f, 0.5f);
  EXPECT_NEAR(maxYaw, 15.0f, 0.5f);
}

TEST_F(GuardState, AnAllyDyingWithinEarshotIsHeardAndBeyondItIsNot) {
  RedMan* dying = MakeGuard<RedMan>({0, 0, 5}, {.stay = true});
  RedMan* near = MakeGuard<RedMan>({1.5f, 0, 5}, {.stay = true});
  RedMan* far = MakeGuard<RedMan>({4, 0, 5}, {.stay = true});
  // Stands 1 away, nearer than `near`, so its silence can only come from its state and not from
  // distance.
  RedMan* busy = MakeGuard<RedMan>({-1, 0, 5}, {.stay = true});
  // The noise lies a quarter turn away, from +z to -x, so turning takes about one second.
  near->patrolRotateSpeed = 90.0f;
  Frames(2);
  busy->ChangeState(RedMan::MState::Chasing);
  int heardInOrder = 0;
  // Subscribed after the guards exist. It notes whether `near` had already reacted when this
  // listener was called; 0 would mean it had not.
  auto sub = RedMan::OnDead.Subscribe([&](engine::Transform&) { heardInOrder = near->GuardState() == GState::BrainStorm; });
  dying->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1));
  EXPECT_EQ(dying->GuardState(), GState::Dead);
  EXPECT_EQ(near->GuardState(), GState::BrainStorm) << "1.5 of path, earshot 2";
  EXPECT_EQ(heardInOrder, 1) << "the guards hear before the later listeners";
  EXPECT_EQ(far->GuardState(), GState::Idle) << "4 of path is beyond earshot";
  EXPECT_EQ(busy->GuardState(), GState::Chasing) << "a chasing guard does not listen";
  // The pulse, the turn toward the noise, then the alarm route.
  EXPECT_TRUE(FramesUntil([&] { return near->GuardState() == GState::QuickPatrol; }, 60 * 4));
  const glm::vec3 f = near->transform().forward();
  EXPECT_LT(f.x, -0.9f) << "it turned toward where the noise came from";
}

TEST_F(GuardState, AnAlarmMakesAnyGuardSuspiciousButNotADeadOne) {
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.route = {{1, 0, 0}}});
  Frames(1);
  g->Notice({3, 0, 5});
  EXPECT_EQ(g->GuardState(), GState::BrainStorm);
  EXPECT_TRUE(g->brainStormForChasing);
  g->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {}, 5));
  // A different place from the first alarm, so the check below can tell that the stored position
  // was replaced.
  g->Notice({0, 0, 0});
  EXPECT_EQ(g->GuardState(), GState::Dead);
  EXPECT_EQ(g->soundPosition, glm::vec3(0.0f)) << "the alarm's facts are set even when the state is refused";
}

TEST_F(GuardState, ACorpseInSightMakesAGuardSuspiciousThenItWalksTheAlarmRoute) {
  RedMan* dying = MakeGuard<RedMan>({0, 0, 7.5f}, {.stay = true});
  RedMan* watcher = MakeGuard<RedMan>({0, 0, 4}, {.stay = true, .radius = 5.0f, .angle = 40.0f});
  // The sweep is (angleRotate - sector) / 2 each way, here (40 - 40) / 2 = 0.
  watcher->angleRotate = 40.0f;  // no sweep: it keeps looking ahead
  Frames(2);
  // The zero direction gives the corpse no push, so it stays in front of the watcher.
  dying->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, glm::vec3(0.0f), 1));
  EXPECT_EQ(watcher->GuardState(), GState::Idle) << "3.5 away is beyond earshot";
  Tavik::DeadBody* corpse = dying->deadGo.get();
  ASSERT_NE(corpse, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return watcher->GuardState() == GState::BrainStorm; }, 120)) << "the corpse was seen";
  EXPECT_EQ(watcher->noticeType, RedMan::NoticeType::See);
  EXPECT_TRUE(corpse->IsActivedWhite) << "the corpse flashes white";
  EXPECT_TRUE(FramesUntil([&] { return watcher->GuardState() == GState::QuickPatrol; }, 90));
  // Once its suspicion leads to the alarm route it ignores corpses.
  watcher->CheckDetectOtherDead();
  EXPECT_EQ(watcher->GuardState(), GState::QuickPatrol);
}

TEST_F(GuardState, AChaseEndsInAStrikeThatLands0_3sLater) {
  Unit* unit = MakeUnit({0, 0, 2.5f});
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.yaw = 180, .stay = true, .radius = 4});
  // Equal to the default 60 degree sector, so there is no sweep and the guard keeps facing the
  // unit.
  g->angleRotate = 60.0f;
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::Chasing; }, 30)) << "it saw the unit";
  EXPECT_TRUE(g->cautionIcon->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::Attacking; }, 60 * 4));
  // 0.85 is the reach of the strike; the small extra absorbs rounding.
  EXPECT_LE(Tavik::Utils::LandDistance(g->transform().position(), unit->transform().position()), 0.85f + 1e-3f);
  const double struck = world->time().timeAsDouble();
  EXPECT_EQ(unit->State(), UnitState::LookAround) << "the hit has not landed yet";
  ASSERT_TRUE(FramesUntil([&] { return unit->State() == UnitState::Dead; }, 60));
  // States are sampled once per frame, so the measured delay may be off by one frame of 1/60 s.
  EXPECT_NEAR(world->time().timeAsDouble() - struck, 0.3, 1.0 / 60.0 + 1e-6);
  EXPECT_TRUE(Logged("!!! REDMAN KILL : "));
  const std::vector<std::string> events = Events();
  // Searches for a part of the name, since the event has more text in front of it.
  EXPECT_NE(std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.find("_redman_kill_0") != std::string::npos; }),
            events.end());
}

TEST_F(GuardState, AStrikeFromAGuardThatDiedStillLandsWithoutTouchingIt) {
  // 0.8 from the guard, already within the 0.85 reach, so the attack starts almost at once.
  Unit* unit = MakeUnit({0, 0, 4.2f});
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.yaw = 180, .stay = true});
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::Attacking; }, 30));
  // Destroyed while the strike is pending; `g` must not be used after this. The 30 frames that
  // follow are 0.5 s, longer than the 0.3 s delay.
  engine::Destroy(g->gameObject());
  ASSERT_TRUE(FramesUntil([&] { return unit->State() == UnitState::Dead; }, 30)) << "the pending strike lands";
}

TEST_F(GuardState, ALostSquadEndsTheChaseWithTheAngryIconOnTheWayHome) {
  Unit* unit = MakeUnit({0, 0, 2.5f});
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.yaw = 180, .stay = true, .radius = 4});
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::Chasing; }, 30));
  // Lets the chase carry the guard away from its post, so there is a way home to walk.
  Frames(20);
  // About 14 units from the guard's post, against a view radius of 4, yet still on the floor.
  unit->Teleport({10, 0, 15});  // out of reach
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::BrainStorm; }, 5));
  // False here, while an alarm through Notice sets it to true; this tells giving up apart from a
  // fresh suspicion.
  EXPECT_FALSE(g->brainStormForChasing);
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::IdleBack; }, 90));
  EXPECT_TRUE(g->angryIcon->activeSelf());
  EXPECT_FALSE(g->cautionIcon->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return g->GuardState() == GState::Idle; }, 60 * 5)) << "home again";
  EXPECT_LT(glm::distance(g->transform().position(), g->startPos), 0.1f);
  EXPECT_FALSE(g->angryIcon->activeSelf()) << "leaving IdleBack hides the icons";
}

TEST_F(GuardState, AUnitInItsDummyPoseIsNotSeenUntilDetected) {
  Unit* unit = MakeUnit({0, 0, 3});
  Frames(2);
  unit->ChangeState(UnitState::Dummy, true);
  ASSERT_EQ(unit->State(), UnitState::Dummy);
  // Created after the unit has taken its pose, so the guard has no frame in which to see it
  // otherwise.
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.yaw = 180, .stay = true});
  Frames(30);
  EXPECT_EQ(g->GuardState(), GState::Idle);
  EXPECT_FALSE(g->ViewedBaby(unit, false));
  EXPECT_TRUE(g->ViewedBaby(unit, true)) << "once detected a dummy is seen";
}

TEST_F(GuardState, TheRunesKeepARedManFromChasingButNotAGunman) {
  MakeUnit({0, 0, 2.5f});
  // Set before the guard exists, so it cannot notice the unit in its first frame.
  Tavik::InvisibleRune::IsActive = true;
  RedMan* g = MakeGuard<RedMan>({0, 0, 5}, {.yaw = 180, .stay = true, .radius = 4});
  Frames(12);
  EXPECT_EQ(g->GuardState(), GState::Idle);
  Tavik::InvisibleRune::IsActive = false;
  // Both runes change with no frame between them; otherwise the guard could see an unprotected
  // unit and start a chase.
  Tavik::GiantRune::IsActive = true;
  Frames(2);
  EXPECT_EQ(g->GuardState(), GState::QuickPatrol) << "a giant seen sends it on its alarm route";
}

TEST_F(GuardState, ARespawnPutsTheGuardBackOnDuty) {
  RedMan* walker = MakeGuard<RedMan>({0, 0, 5}, {.route = {{1, 0, 0}}});
  RedMan* stay = MakeGuard<RedMan>({3, 0, 5}, {.stay = true});
  Frames(2);
  for (RedMan* g : {walker, stay}) g->ChangeState(RedMan::MState::Win);
  EXPECT_FALSE(walker->arcView->gameObject().activeSelf()) << "celebrating, the sector is hidden";
  walker->ChangeStateOnRespawn();
  EXPECT_EQ(walker->GuardState(), GState::Patrol);
  EXPECT_TRUE(walker->arcView->gameObject().activeSelf());
  // Not moved since it was created, so it counts as being at its post.
  stay->ChangeStateOnRespawn();
  EXPECT_EQ(stay->GuardState(), GState::Idle) << "a stay man at its post sweeps again";
  stay->ChangeState(RedMan::MState::Lose);
  // One unit from its post at z 5, which makes the same call choose the walk back instead of the
  // sweep.
  stay->transform().SetPosition({3, 0, 6});
  stay->ChangeStateOnRespawn();
  EXPECT_EQ(stay->GuardState(), GState::IdleBack) << "one away from its post walks back";
  EXPECT_TRUE(stay->agent->enabled());
}

}  // namespace
}  // namespace enemy_test
