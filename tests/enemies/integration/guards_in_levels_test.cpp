// Guards in the real game, headless: a squad that walks up a mown lane into a red man's sight is
// chased and struck (when it does not fight back) or kills the guard (when it does); a squad that keeps to the tall grass inside the sector is not seen; a
// guard's death runs the level's bookkeeping in order; the packaged templates and the level check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/guards/guard_colors.h"
#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/projectiles/boom.h"
#include "enemies/projectiles/bullet.h"
#include "enemies/projectiles/cannon_damage.h"
#include "enemies/projectiles/slow_shell.h"
#include "enemies/vision/arc_view.h"
#include "level/field/level.h"
#include "level/field/level_validation.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/sdk/analytics_sdk.h"
#include "squad/combat/dead_body.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"
#include "squad/units/baby_attack_collider.h"
#include "tests/level/integration/real_game_fixture.h"

namespace play_test {
namespace {

using GState = Tavik::GuardBase::GState;

// Screen y grows downward, so a stick position above this point has a smaller y. The finger goes
// down here in every drag, and the other three constants act as offsets from it: kStickUp lies 92
// pixels straight up.
constexpr glm::vec2 kStickAt{360.0f, 900.0f};
// Finger points inside the joystick's ring (its radius is about 100 pixels).
constexpr glm::vec2 kStickUp{360.0f, 808.0f};
// Offset (-80, -45), about 92 pixels long: more left than up, so the squad leaves the middle
// before it makes much way forward.
constexpr glm::vec2 kStickUpLeft{280.0f, 855.0f};
// Offset (-15, -90), about 91 pixels long, so the change from kStickUpLeft turns the walk while
// the stick stays pushed about equally far.
constexpr glm::vec2 kStickUpKeepLeft{345.0f, 810.0f};  // up, a touch left: along the left side

// Shared ground for the tests that boot a level and follow its one guard. The guard pointer is not
// owned here: it belongs to the booted world, and it is read even after the guard's death, because
// its corpse and weapon are reached through it.
class GuardsInLevels : public RealGame {
 protected:
  // The list holds a single entry, so the game has only this level to start, and it has to be on
  // disk before Boot(). The function returns void because the ASSERT macros need that.
  void BootInto(const std::string& entry) {
    WriteList("Level,Note\n" + entry + ",\n");
    UseSurfaceErosion();
    Boot();
    ASSERT_TRUE(WaitForSquad()) << "the squad never stood ready";
    guard = nullptr;
    // The guard is found by the name of its game object, so a test level has to call it "Guard0".
    // With several of that name the last one found would be kept.
    for (Tavik::RedMan* r : world->FindObjectsOfType<Tavik::RedMan>())
      if (r->gameObject().name() == "Guard0") guard = r;
    ASSERT_NE(guard, nullptr);
  }
  // A tap that starts the level; then the stick held toward `to`.
  int64_t TapAndHold(glm::vec2 to, int64_t frames) {
    // With Frame() at 100 the finger goes down at 101 and up at 102, and the drag begins at 111.
    // That start frame is returned, so a caller can time further stick moves from it.
    const int64_t at = Frame() + 1;
    script.AtFrame(at, engine::InputEvent::Down(kStickAt));
    script.AtFrame(at + 1, engine::InputEvent::Up(kStickAt));
    Drag(at + 10, kStickAt, to, frames);
    return at + 10;
  }
  // Returns a copy, so a list taken at one moment does not change when later events are logged.
  static std::vector<std::string> Events() { return engine::sdk::DesignAnalytics::Shared().eventNames(); }

  Tavik::RedMan* guard = nullptr;
};

// The three waits below take at most 300 + 180 + 60 = 540 steps, fewer than the 600 frames the
// stick is held, so the squad is steered throughout.
TEST_F(GuardsInLevels, ASquadWalkingUpTheLaneIntoTheSectorIsChasedAndStruck) {
  BootInto("Test/TestGuardLane");
  std::vector<Tavik::Baby*> dead;
  auto sub = Tavik::Baby::OnBlueBabyDead.Subscribe([&](Tavik::Baby& b) { dead.push_back(&b); });
  // Checked before the tap, so that the Chasing seen later is known to be a change brought about
  // by the walk.
  EXPECT_EQ(guard->GuardState(), GState::Idle) << "a stay man sweeps at its post";
  TapAndHold(kStickUp, 600);
  ASSERT_TRUE(StepUntil([&] { return guard->GuardState() == GState::Chasing; }, 60 * 5)) << "the guard saw the squad";
  // A squad that does not fight back: from here on its units pick no targets.
  for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies())
    if (Tavik::BabyAttackCollider* picker = b->AttackCollider()) picker->SetEnabled(false);
  EXPECT_TRUE(guard->arcView->gameObject().activeInHierarchy());
  // Dead ends the wait as well, so a guard that falls before the test sees it attack does not use
  // up the whole 180 steps.
  ASSERT_TRUE(StepUntil([&] { return guard->GuardState() == GState::Attacking || guard->GuardState() == GState::Dead; }, 60 * 3));
  // A guard found Dead no longer shows what it was doing, so the state it recorded earlier is read
  // in that case.
  const bool struck = guard->GuardState() == GState::Attacking || guard->LastGuardFreezeState() == GState::Attacking;
  EXPECT_TRUE(struck) << "the guard struck within reach";
  // Entering Attacking and the loss of a unit need not fall on the same step, so the strike gets
  // up to 60 more steps to land.
  ASSERT_TRUE(StepUntil([&] { return !dead.empty(); }, 60)) << "the strike landed on a unit";
}

// Same lane and same stick as the chase test, but the units keep their attack colliders enabled,
// and this alone turns the outcome round.
TEST_F(GuardsInLevels, ASquadThatFightsBackKillsTheGuardItMeets) {
  BootInto("Test/TestGuardLane");
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  ASSERT_NE(gp, nullptr);
  TapAndHold(kStickUp, 600);
  ASSERT_TRUE(StepUntil([&] { return guard->GuardState() == GState::Dead; }, 60 * 8)) << "the squad's units killed the guard";
  // Exactly one: a death that ran its bookkeeping twice would show here as 2.
  EXPECT_EQ(gp->redmanKill, 1);
  EXPECT_EQ(guard->DeadGo()->layer(), 23) << "its corpse lies on the corpse layer";
  // Compares object addresses, so an entry for another enemy may stay in the list; only this guard
  // has to be gone from it.
  for (const engine::ObjectHandle& h : gp->Level()->LivingEnemies()) EXPECT_NE(h.get(), &guard->gameObject());
}

// The test needs two facts together: the guard stays Idle on every step, and its sight rays did
// meet a unit. Without the second, a squad that walked around the sector would pass too.
TEST_F(GuardsInLevels, ASquadKeepingToTheTallGrassInsideTheSectorIsNotSeen) {
  BootInto("Test/TestGuardGrass");
  const int64_t start = TapAndHold(kStickUpLeft, 900);
  // A Move without lifting the finger keeps the same drag going. For its first 50 frames the squad
  // slants left, then it walks up along that side.
  script.AtFrame(start + 50, engine::InputEvent::Move(kStickUpKeepLeft));
  bool inSector = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Asks the sector directly, apart from what the guard decides. The rays may also meet
        // something that is no unit, hence the tag test before it counts as being inside.
        engine::GameObject* seen = guard->arcView->InSideByRay();
        if (seen != nullptr && seen->CompareTag("Baby")) inSector = true;
        // Stands inside the predicate so that it runs on each step; a check after the walk would
        // miss a guard that was roused and then calmed down.
        EXPECT_EQ(guard->GuardState(), GState::Idle) << "at frame " << Frame();
        Tavik::Baby* leader = Tavik::BabyGroup::Instance()->LeaderBaby();
        // The walk is over once the leader is past z 9. Having no leader ends it too, which also
        // keeps the position from being read through a null pointer.
        return leader == nullptr || leader->transform().position().z > 9.0f;
      },
      60 * 8));
  EXPECT_TRUE(inSector) << "the squad passed inside the sector: only the grass hid it";
}

// The guard is hurt directly, without a fight, so that the order inside a single TakeDamage call
// can be observed.
TEST_F(GuardsInLevels, AGuardsDeathRunsTheLevelsBookkeepingInOrder) {
  BootInto("Test/TestGuardLane");
  // The stick is held at its own starting point, so there is no deflection: the tap starts the
  // level and the squad is not steered. The drag is set for frames 11 to 15 from now, within the
  // 30 steps that follow.
  TapAndHold(kStickAt, 5);
  Steps(30);
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  ASSERT_NE(gp, nullptr);
  ASSERT_NE(gp->Level(), nullptr);
  Tavik::Level& level = *gp->Level();
  // Walks the list afresh on each call, so the same question can be put before, during and after
  // the death.
  auto living = [&] {
    for (const engine::ObjectHandle& h : level.LivingEnemies())
      if (h.get() == &guard->gameObject()) return true;
    return false;
  };
  ASSERT_TRUE(living());
  // Marks where the new events begin, so that a kill event logged earlier cannot satisfy the
  // search below.
  const std::size_t eventsBefore = Events().size();
  const int gemsBefore = gp->CoinEarnedAmount;
  // Both start at values that fail the checks below, so an event that never fires is caught as
  // surely as one that fires too late.
  bool heardWhileLiving = false;
  int killsWhenHeard = -1;
  // The handler records what the level looks like at the moment of the event. The order of the
  // bookkeeping can be seen only from here, since all of it is over when TakeDamage returns.
  auto sub = Tavik::RedMan::OnDead.Subscribe([&](engine::Transform& t) {
    EXPECT_EQ(&t, &guard->transform());
    heardWhileLiving = living();
    killsWhenHeard = gp->redmanKill;
  });
  // No step is taken between this call and the checks, so the event, the list, the count and the
  // gems all have to be dealt with before it returns.
  EXPECT_EQ(guard->TakeDamage(Tavik::DamageInfo(Tavik::DamageType::Normal, {0, 0, 1}, 1)), 0);
  EXPECT_TRUE(heardWhileLiving) << "the death event comes before the living-enemy list drops the guard";
  EXPECT_EQ(killsWhenHeard, 0) << "and before the kill is counted";
  EXPECT_FALSE(living());
  EXPECT_EQ(gp->redmanKill, 1);
  // A difference and a lower bound: gems earned earlier do not matter, and a larger burst passes
  // too.
  EXPECT_GE(gp->CoinEarnedAmount - gemsBefore, 5) << "the gem burst paid the leader";
  const std::vector<std::string> events = Events();
  ASSERT_GT(events.size(), eventsBefore);
  // The search starts at the first new event. The assert above makes sure that there is one, so
  // the start lies inside the list.
  EXPECT_NE(std::find(events.begin() + static_cast<long>(eventsBefore), events.end(), "level_1_enemy_killed"), events.end());
  // deadGo refers to the DeadBody component, while DeadGo() gives the game object that carries the
  // tag and the layer; both have to be there after the death.
  Tavik::DeadBody* corpse = guard->deadGo.get();
  ASSERT_NE(corpse, nullptr);
  EXPECT_TRUE(corpse->gameObject().activeInHierarchy());
  ASSERT_NE(guard->DeadGo(), nullptr);
  EXPECT_TRUE(guard->DeadGo()->CompareTag("RedmanDead"));
  EXPECT_EQ(guard->DeadGo()->layer(), 23);
  ASSERT_NE(guard->weapon.get(), nullptr);
  EXPECT_EQ(&guard->weapon->transform().parent()->gameObject(), &gp->gameObject()) << "the weapon dropped under the level controller";
}

// Instantiates each packaged template by its id, so a missing file, component or reference shows
// up here and not in the middle of a level.
TEST_F(GuardsInLevels, ThePackagedEnemyTemplatesAreComplete) {
  BootInto("Test/TestGuardLane");
  for (const char* id : {"Enemies/RedMan", "Enemies/GunRedMan"}) {
    engine::GameObject* made = content->Instantiate(id, nullptr);
    ASSERT_NE(made, nullptr) << id;
    EXPECT_EQ(made->tag(), "Enemy") << id;
    EXPECT_EQ(made->layer(), 13) << id;
    auto* g = made->GetComponent<Tavik::GuardBase>();
    ASSERT_NE(g, nullptr) << id;
    // A single chain: one unset reference makes the whole check false, and the message names the
    // template but not the reference.
    EXPECT_TRUE(g->agent && g->animator && g->arcView && g->cautionIcon && g->angryIcon && g->hatGo && g->healthBar &&
                g->healthFill2 && g->weapon && g->deadGo && g->deadFx && g->patrolPath && g->quickPath && g->cardOpenDoor)
        << id << ": every reference is wired";
    EXPECT_TRUE(g->arcView->Usable()) << id;
    EXPECT_EQ(g->hatGo->layer(), 27) << id;
    // No step has run since Instantiate, so the frozen look has to exist by the time that call
    // returns.
    ASSERT_NE(g->FreezeGo(), nullptr) << id << ": the frozen look is made with the guard";
    EXPECT_GE(g->FreezeGo()->childCount(), 2u) << id << ": snow and electric";
    const auto& controller = g->animator->runtimeAnimatorController();
    ASSERT_NE(controller, nullptr) << id;
    // FindParameter gives a negative number for a name the controller lacks, so 0 is a valid
    // position.
    for (const char* trigger : {"Idle", "Patrol", "Chase", "PatrolQuick", "Attack", "Hit", "Win"})
      EXPECT_GE(controller->FindParameter(trigger), 0) << id << " lacks the trigger " << trigger;
    EXPECT_NE(made->GetComponent<SetRedmanColor>(), nullptr) << id;
    EXPECT_NE(made->GetComponent<SetDeadColor>(), nullptr) << id;
    for (engine::Rigidbody* part : g->deadGo->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
      EXPECT_TRUE(part->gameObject().CompareTag("RedmanDead")) << id << ": " << part->gameObject().path();
    engine::Destroy(made);
  }
  // The guards made in the loop were destroyed, and they were looked at only as GuardBase. The
  // gun's own fields need a new one, fetched by its concrete type.
  auto* gun = content->Instantiate("Enemies/GunRedMan", nullptr)->GetComponent<Tavik::GunRedMan>();
  EXPECT_NE(gun->spawnPosition.get(), nullptr);
  EXPECT_EQ(gun->bullet.id, "Enemies/Bullet");
  // Each row brings its own check because the component types differ. The lambdas capture nothing,
  // which is what lets them convert to a plain function pointer.
  struct Part {
    const char* id;
    bool (*has)(engine::GameObject&);
  };
  const Part parts[] = {
      {"Enemies/Bullet", [](engine::GameObject& o) { return o.GetComponent<Tavik::Bullet>() != nullptr; }},
      {"Enemies/Bomb", [](engine::GameObject& o) { return o.GetComponent<Tavik::Boom>() != nullptr; }},
      {"Enemies/Explosion", [](engine::GameObject& o) { return o.GetComponentInChildren<Tavik::CannonDamage>(true) != nullptr; }},
      {"Enemies/SlowShell", [](engine::GameObject& o) { return o.GetComponent<Tavik::SlowBullet>() != nullptr; }},
      {"Enemies/SlowArea", [](engine::GameObject& o) { return o.GetComponent<SlowArea>() != nullptr; }},
  };
  for (const Part& p : parts) {
    engine::GameObject* made = content->Instantiate(p.id, nullptr);
    ASSERT_NE(made, nullptr) << p.id;
    EXPECT_TRUE(p.has(*made)) << p.id;
    engine::Destroy(made);
  }
}

TEST_F(GuardsInLevels, TheLevelCheckRejectsARoutePointOffTheGroundAndASectorWithoutSteps) {
  // The level has two mistakes. The guard stands in the middle of its clearing, but its route goes
  // to an offset of (1.5, 0, 1.5), about 2.1 units away and off the ground that was cut; and its
  // sector has n 0.
  Write("Levels/Test/TestBadGuard.json", R"({"kind": "template", "root": {"name": "TestBadGuard",
    "components": [{"type": "Field", "length": 2, "grassSkin": "Grass/GrassSkin"}, {"type": "Level", "shipName": "Ship"}],
    "children": [
      {"name": "StartCarve", "transform": {"position": [0, 0, 0.5], "scale": [3, 1, 3]}, "components": [{"type": "Carve"}]},
      {"name": "Baby0", "template": "Characters/Baby", "transform": {"position": [0, 0, 0.8]}},
      {"name": "Clearing", "transform": {"position": [0, 0, 7], "scale": [0.9, 1, 0.9]}, "components": [{"type": "CircleCarve"}]},
      {"name": "Guard0", "template": "Enemies/RedMan", "transform": {"position": [0, 0, 7]},
       "overrides": {"PatrolPath": {"components": {"GamePath": {"editor_points": [[1.5, 0, 1.5]]}}},
                     "View": {"components": {"ArcView": {"n": 0}}}}}]}})");
  // No game is booted in this test, so it makes its own content object over the folder just
  // written to.
  auto checked = std::make_unique<engine::Content>(root / "content", registry);
  engine::ContentStatus status;
  Tavik::ValidateLevel(*checked, "Levels/Test/TestBadGuard", status);
  // All the findings are looked for in one summary, so the check has to go on after its first
  // error and report both mistakes.
  const std::string summary = status.Summary();
  // Point 0 is the guard's own place, so the first entry of editor_points is reported as route
  // point 1.
  EXPECT_NE(summary.find("route point 1"), std::string::npos) << summary;
  EXPECT_NE(summary.find("patrolPath"), std::string::npos) << summary;
  EXPECT_NE(summary.find("at least one step"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("route point 0"), std::string::npos) << "the guard's own place is on its clearing: " << summary;
}

}  // namespace
}  // namespace play_test
