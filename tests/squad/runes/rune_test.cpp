// Runes: the pickup, each kind's effect and its end after Duration of scaled time, the power-up
// manager's clock, the run-wide flags; the packaged rune templates on the packaged unit.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "framework/services/analytics.h"
#include "platform/anim/animator.h"
#include "platform/core/process_reset.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/render/line_renderer.h"
#include "squad/runes/gem_rune.h"
#include "squad/runes/rune_group.h"
#include "squad/runes/rune_kinds.h"
#include "squad/units/shoe_controller.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"
#include "tests/squad/runes/rune_test_support.h"

namespace squad_test {
namespace {

using State = Tavik::Baby::BabyState;
using Tavik::GiantRune;
using Tavik::InvisibleRune;
using Tavik::SpeedupRune;

// Drives packaged runes against a small squad and reads the results back from the units, the
// power-up manager and the static flags of the rune classes. Most tests build a squad, make a
// rune, force a unit into the running state, call TryCollect and then step frames until the effect
// or its end is due. The parameterised suite puts each table row through one shared schedule and
// leaves the kind's own checks to two callbacks. The flags are static and outlive a test, so the
// fixture clears them around each one.
std::string WeaponOf(Tavik::Baby* b) {
  Tavik::Weapon* w = b->GetWeaponController() ? b->GetWeaponController()->GetWeapon() : nullptr;
  // A unit with no controller or no weapon gives an empty string, so a comparison with an expected
  // name fails with a message instead of dereferencing null.
  return w ? w->gameObject().name() : "";
}
// Reads the local scale of the model that carries the Animator, not that of the unit's root, so
// 1.0 means the model is unscaled relative to its unit.
glm::vec3 ModelScale(Tavik::Baby* b) { return b->Animator()->transform().localScale(); }

class Runes : public PackagedSquad {};

TEST_F(Runes, OnlyARunningUnitCollectsAndTheRuneIsTakenOnce) {
  MakeSquad(2);
  auto* rune = MakeRune<Tavik::CoinRune>("Runes/Coin");
  ASSERT_NE(rune, nullptr);
  int raised = 0;
  // The handler counts across the whole test: four refused states, one successful take and one
  // late touch must add up to a single call.
  auto sub = Tavik::Rune::OnRuneCollected.Subscribe([&](Tavik::Rune& r) {
    EXPECT_EQ(&r, rune);
    ++raised;
  });
  // The enum value doubles as the index into the names, so a failure prints which state let the
  // rune be taken.
  for (State s : {State::Idle, State::Attack, State::Jump, State::Dummy}) {
    units[0]->ChangeState(s, true);
    EXPECT_FALSE(rune->TryCollect(*units[0])) << EnumNames(s)[static_cast<int>(s)];
    EXPECT_TRUE(rune->gameObject().activeSelf());
  }
  Run(units[0]);
  EXPECT_TRUE(rune->TryCollect(*units[0]));
  // The second unit is put in the running state first, so its refusal can come only from the rune
  // being taken and not from the state check exercised above.
  Run(units[1]);
  EXPECT_FALSE(rune->TryCollect(*units[1])) << "a second unit finds it taken";
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(rune->gameObject().activeSelf());
  EXPECT_EQ(rune->GetBaby(), units[0]);
  EXPECT_EQ(manager->ActiveRunes(), std::vector<Tavik::Rune*>{rune});
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gem03"), 1);
  const auto events = Events();
  // The event name carries the profile's level and the rune's class name; at level 3 it would be
  // level_3_pick_rune_CoinRune. ProfileLevel gives 0 when there is no profile.
  EXPECT_NE(std::find(events.begin(), events.end(), "level_" + ProfileLevel() + "_pick_rune_CoinRune"), events.end())
      << testing::PrintToString(events);
}

TEST_F(Runes, EveryPackagedRuneIsAPickupOfItsOwnLookAndText) {
  std::set<std::string> texts, colours;
  const std::vector<std::string> ids = content->List("Runes/");
  // Without a lower bound an empty listing would skip the loop and pass. Removing a packaged rune
  // can bring the count below 8 and stop the test here.
  ASSERT_GE(ids.size(), 8u);
  for (const std::string& id : ids) {
    auto* rune = MakeRune<Tavik::Rune>(id);
    ASSERT_NE(rune, nullptr) << id;
    auto* trigger = rune->GetComponent<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr) << id;
    EXPECT_TRUE(trigger->isTrigger()) << id;
    EXPECT_NE(rune->FloatText, "WTF") << id;
    // The set's insert reports false for a text already present, so the second rune with the same
    // text is the one named in the failure.
    EXPECT_TRUE(texts.insert(rune->FloatText).second) << id << " repeats the text " << rune->FloatText;
    engine::Transform* icon = rune->transform().Find("Icon");
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_FALSE(icon->gameObject().GetComponentsInChildren<engine::MeshRenderer>().empty()) << id;
    engine::Transform* base = rune->transform().Find("Base");
    ASSERT_NE(base, nullptr) << id;
    const glm::vec4 c = base->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    // The key joins red, green and blue with six decimals apiece and leaves alpha out, so two
    // bases that differ just in transparency count as the same colour. Pure red gives
    // 1.0000000.0000000.000000.
    EXPECT_TRUE(colours.insert(std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b)).second)
        << id << " shares its colour";
  }
}

TEST_F(Runes, TheTriggerHandsTheTouchingUnitToTheRune) {
  MakeSquad(1);
  Tavik::Baby* b = units[0];
  auto* rune = MakeRune<Tavik::CoinRune>("Runes/Coin", {3, 0, 0});
  // The unit has to be running before it arrives, since the rune refuses other states. The frames
  // that follow show that running three units away does not collect it.
  Run(b);
  Frames(2);
  ASSERT_TRUE(rune->gameObject().activeSelf());
  // No call to TryCollect follows: the overlap itself has to reach the rune through the trigger,
  // and the three frames give physics time to report it.
  b->Teleport({3, 0, 0});
  Frames(3);
  EXPECT_TRUE(rune->Collected());
  EXPECT_FALSE(rune->gameObject().activeSelf());
}

// One kind: take it (with the squad's second unit, so effects on "the leader" show), check the
// effect, then the undo once Duration has passed.
struct KindCase {
  // Becomes the suffix of the generated test name, so it has to be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  const char* id;
  // Returns void because the ASSERT macros need that. A failing ASSERT leaves just the callback,
  // so the test body still goes on to the end of the Duration and the undo checks.
  std::function<void(Runes&)> active;
  std::function<void(Runes&)> undone;
};

class RuneKinds : public Runes, public testing::WithParamInterface<KindCase> {
 public:
  // Hands the fixture over as Runes, so the table's lambdas can read the squad's public members
  // without knowing the parameterised class.
  void Check(const std::function<void(Runes&)>& f) { f(*this); }
};

TEST_P(RuneKinds, TakenItActsAndAfterItsDurationItIsUndone) {
  MakeSquad(3);
  auto* rune = MakeRune<Tavik::Rune>(GetParam().id);
  ASSERT_NE(rune, nullptr);
  // The middle unit collects, not the leader, so a rune that wrongly acted on its collector would
  // show up in the leader checks below.
  Run(units[1]);
  ASSERT_TRUE(rune->TryCollect(*units[1]));
  Seconds(0.6f);
  Check(GetParam().active);
  // With the 0.6 s already stepped this stops half a second before the end. For a Duration of 10 s
  // that is 9.5 s, and the next step reaches 10.5 s. A Duration of 1.1 s or less would leave no
  // frames to step here.
  Seconds(rune->Duration - 1.1f);
  EXPECT_EQ(manager->ActiveRunes().size(), 1u) << "still in force before its Duration";
  Seconds(1.0f);
  EXPECT_TRUE(manager->ActiveRunes().empty());
  RealSeconds(4.0f);  // the undo's own real-time tail (invisibility, the mower's dismount)
  Check(GetParam().undone);
}

// For a rune without a lasting effect to check; the row still proves that it can be taken and that
// it leaves the manager's list on time.
void Nothing(Runes&) {}

INSTANTIATE_TEST_SUITE_P(
    Table, RuneKinds,
    testing::Values(
        KindCase{"Coin", "Runes/Coin", Nothing, Nothing},
        KindCase{"AddBaby", "Runes/AddBaby",
                 [](Runes& t) {
                   // The two new units are appended after the three of MakeSquad, so they sit at
                   // indexes 3 and 4, behind the leader and to either side.
                   auto babies = t.group->Babies();
                   ASSERT_EQ(babies.size(), 5u);
                   const glm::vec3 lead = t.units[0]->transform().position();
                   EXPECT_NEAR(glm::distance(babies[3]->transform().position(), lead + glm::vec3(-0.2f, 0, -0.2f)),
                               0.0f, 1e-3f);
                   EXPECT_NEAR(glm::distance(babies[4]->transform().position(), lead + glm::vec3(0.2f, 0, -0.2f)),
                               0.0f, 1e-3f);
                 },
                 [](Runes& t) { EXPECT_EQ(t.group->Babies().size(), 5u) << "the new units stay"; }},
        KindCase{"Bomb", "Runes/Bomb",
                 [](Runes& t) {
                   EXPECT_EQ(WeaponOf(t.units[0]), "BombWeapon") << "the leader, not the unit that touched it";
                   EXPECT_EQ(WeaponOf(t.units[1]), "Default");
                 },
                 [](Runes& t) { EXPECT_EQ(WeaponOf(t.units[0]), "BombWeapon"); }},
        KindCase{"Giant", "Runes/Giant",
                 [](Runes& t) {
                   EXPECT_TRUE(GiantRune::IsActive);
                   EXPECT_TRUE(t.units[0]->IsGiant());
                   EXPECT_TRUE(t.units[0]->invulnerable);
                   EXPECT_NEAR(ModelScale(t.units[0]).x, GiantRune::GIANT_SCALE, 1e-3f);
                   EXPECT_EQ(WeaponOf(t.units[0]), "DragonKick");
                   // The giant runs at one and a half times the base speed, 2.8 * 1.5 = 4.2, and
                   // the undo must bring it back to 2.8.
                   EXPECT_NEAR(t.units[0]->runSpeed, 2.8f * 1.5f, 1e-4f);
                   EXPECT_FALSE(t.units[1]->gameObject().activeSelf()) << "the one that touched it is hidden too";
                   EXPECT_FALSE(t.units[2]->gameObject().activeSelf());
                 },
                 [](Runes& t) {
                   EXPECT_FALSE(GiantRune::IsActive);
                   EXPECT_FALSE(t.units[0]->IsGiant());
                   EXPECT_FALSE(t.units[0]->invulnerable);
                   EXPECT_NEAR(ModelScale(t.units[0]).x, 1.0f, 1e-3f);
                   EXPECT_EQ(WeaponOf(t.units[0]), "Default");
                   EXPECT_NEAR(t.units[0]->runSpeed, 2.8f, 1e-4f);
                   for (int i : {1, 2}) {
                     EXPECT_TRUE(t.units[i]->gameObject().activeSelf());
                     // MakeSquad places these two 0.6 and 1.2 from the leader, so a distance of at
                     // most 0.1 shows that they come back beside the leader and not at their old
                     // spacing.
                     EXPECT_LE(glm::distance(t.units[i]->transform().position(), t.units[0]->transform().position()),
                               0.1f + 1e-4f);
                   }
                 }},
        // Invisibility acts on the level's units: without a level it does nothing (the level test
        // covers its effect).
        KindCase{"InvisibleWithoutALevel", "Runes/Invisible",
                 [](Runes& t) {
                   EXPECT_FALSE(InvisibleRune::IsActive);
                   for (Tavik::Baby* b : t.units) EXPECT_FALSE(b->Invisible());
                 },
                 [](Runes& t) { EXPECT_FALSE(InvisibleRune::IsActive); }},
        KindCase{"Speed", "Runes/Speed",
                 [](Runes& t) {
                   EXPECT_EQ(SpeedupRune::Type, SpeedupRune::SpeedUpType::Shoes);
                   EXPECT_FLOAT_EQ(SpeedupRune::BonusSpeed, 0.3f);
                   for (Tavik::Baby* b : t.units) {
                     // The bonus is a fraction of the base speed: 2.8 * (1 + 0.3) = 3.64. The
                     // agent keeps a speed of its own, so both values have to follow.
                     EXPECT_NEAR(b->runSpeed, 3.64f, 1e-4f);
                     EXPECT_NEAR(b->Agent()->speed, 3.64f, 1e-4f);
                     EXPECT_TRUE(b->fxSmoke->activeSelf());
                     ASSERT_NE(b->Shoes(), nullptr);
                     EXPECT_TRUE(b->Shoes()->shoeLeft->activeSelf());
                     EXPECT_FALSE(b->Shoes()->skiingShoeLeft->activeSelf());
                   }
                 },
                 [](Runes& t) {
                   EXPECT_EQ(SpeedupRune::Type, SpeedupRune::SpeedUpType::None);
                   EXPECT_EQ(SpeedupRune::BonusSpeed, 0.0f);
                   for (Tavik::Baby* b : t.units) {
                     EXPECT_NEAR(b->runSpeed, 2.8f, 1e-4f);
                     EXPECT_FALSE(b->fxSmoke->activeSelf());
                     EXPECT_FALSE(b->Shoes()->shoeLeft->activeSelf());
                   }
                 }},
        KindCase{"Skiing", "Runes/Skiing",
                 [](Runes& t) {
                   EXPECT_EQ(SpeedupRune::Type, SpeedupRune::SpeedUpType::Skiing);
                   for (Tavik::Baby* b : t.units) {
                     // Skis share the speed-up type flag with the shoes but must show neither
                     // smoke nor shoes, hence the checks on what stays off.
                     EXPECT_FALSE(b->fxSmoke->activeSelf());
                     EXPECT_TRUE(b->Shoes()->skiingShoeRight->activeSelf());
                     EXPECT_FALSE(b->Shoes()->shoeRight->activeSelf());
                   }
                 },
                 [](Runes& t) {
                   for (Tavik::Baby* b : t.units) EXPECT_FALSE(b->Shoes()->skiingShoeRight->activeSelf());
                 }},
        KindCase{"Mower", "Runes/GrassMachine",
                 [](Runes& t) {
                   Tavik::Baby* lead = t.units[0];
                   EXPECT_TRUE(lead->Driving());
                   EXPECT_NEAR(lead->runSpeed, 2.8f * 1.2f, 1e-4f);
                   // The model is lifted within the unit to sit on the mower while the unit's root
                   // stays put; the undo has to return this height to 0.
                   EXPECT_NEAR(lead->Animator()->transform().localPosition().y, 0.67f, 1e-3f);
                   engine::Transform* mower = lead->transform().Find("Mower");
                   ASSERT_NE(mower, nullptr) << "the mower rides under the leader";
                   EXPECT_TRUE(mower->gameObject().activeSelf());
                   EXPECT_EQ(mower->gameObject().tag(), "Car");
                   EXPECT_NEAR(mower->localScale().x, 0.6f, 1e-3f);
                   EXPECT_FALSE(t.units[1]->gameObject().activeSelf());
                   EXPECT_FALSE(t.units[2]->gameObject().activeSelf());
                 },
                 [](Runes& t) {
                   Tavik::Baby* lead = t.units[0];
                   EXPECT_FALSE(lead->Driving());
                   EXPECT_NEAR(lead->Animator()->transform().localPosition().y, 0.0f, 1e-3f);
                   // Find must still return the mower after the undo: it stays a child of the
                   // leader and is switched off, not destroyed.
                   EXPECT_FALSE(lead->transform().Find("Mower")->gameObject().activeSelf());
                   for (int i : {1, 2}) {
                     EXPECT_TRUE(t.units[i]->gameObject().activeSelf());
                     EXPECT_FALSE(t.units[i]->Driving());
                   }
                   EXPECT_TRUE(t.Logged("BB state: "));
                 }}),
    [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST_F(Runes, TakingOneRuneOfAGroupBreaksTheOthersAndDropsTheLink) {
  MakeSquad(1);
  engine::ContentStatus status;
  engine::GameObject* g = content->Instantiate("RuneGroups/ThreeWay", gameplayRoot.get(), &status);
  ASSERT_TRUE(status.ok()) << status.Summary();
  auto* group3 = g->GetComponent<Tavik::RuneGroup>();
  ASSERT_NE(group3, nullptr);
  ASSERT_EQ(group3->runes.size(), 3u);
  auto* link = g->GetComponent<RuneLink>();
  EXPECT_EQ(link->lineRenderer->positionCount(), 3);
  auto* outsider = MakeRune<Tavik::CoinRune>("Runes/Coin", {4, 0, 0});
  Run(units[0]);
  ASSERT_TRUE(outsider->TryCollect(*units[0]));
  EXPECT_FALSE(group3->collected) << "a rune outside the group leaves it alone";
  // Counted after the outsider is taken, so the difference further down belongs to the group's own
  // break effects, which are created under gameplayRoot.
  const std::size_t before = gameplayRoot->transform().children().size();
  const float y = g->transform().position().y;
  Tavik::Rune* picked = group3->runes[1].get();
  // Forced again because the unit has already taken one rune, and TryCollect accepts it only while
  // it runs.
  Run(units[0]);
  ASSERT_TRUE(picked->TryCollect(*units[0]));
  EXPECT_TRUE(group3->collected);
  for (auto& r : group3->runes) EXPECT_FALSE(r->gameObject().activeSelf());
  // A broken rune is inactive just like a taken one, so Collected is what tells them apart.
  EXPECT_FALSE(group3->runes[0]->Collected()) << "the others are hidden, not taken";
  EXPECT_EQ(gameplayRoot->transform().children().size(), before + 3) << "a break effect at each rune";
  EXPECT_FALSE(link->lineRenderer->gameObject().activeSelf());
  Seconds(1.0f);
  // The group sinks by 2 units over time: after 1 s it must still be on its way, and after 2.1 s
  // it must have arrived.
  EXPECT_GT(g->transform().position().y, y - 2.0f);
  Seconds(1.1f);
  EXPECT_NEAR(g->transform().position().y, y - 2.0f, 1e-3f);
}

TEST_F(Runes, AGemCacheOpensOnceAndOnlyAfterItsFirstSecond) {
  engine::GameObject* cache = world->CreateObject("GemCache");
  cache->SetActive(false);  // set up before its creation call
  engine::GameObject* heap = world->CreateObject("Heap", cache);
  heap->transform().SetLocalScale(glm::vec3(0.8f));
  cache->AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  auto& gem = cache->AddComponent<Tavik::GemRune>();
  gem.gemGroup = engine::MakeHandle(heap);
  cache->SetActive(true);
  // Activation remembers the heap's scale of 0.8 and shrinks it to zero; opening grows it back to
  // that remembered size, as the last scale check shows.
  EXPECT_EQ(heap->transform().localScale(), glm::vec3(0.0f));
  Seconds(0.5f);
  EXPECT_FALSE(gem.Open()) << "not yet ready";
  // Brings the age to 1.1 s, just past the first second in which Open is refused.
  Seconds(0.6f);
  EXPECT_TRUE(gem.Open());
  EXPECT_FALSE(gem.Open()) << "it opens once";
  EXPECT_FALSE(gem.collider->enabled());
  Seconds(0.6f);
  EXPECT_NEAR(heap->transform().localScale().x, 0.8f, 1e-4f);
  const auto events = Events();
  // Three calls to Open, one too early and one too late, must leave a single event.
  EXPECT_EQ(std::count(events.begin(), events.end(), "level_" + ProfileLevel() + "_enviroment_gemrune"), 1)
      << testing::PrintToString(events);
}

TEST_F(Runes, SlowMotionStretchesARuneAndItsTimedStepsInRealTime) {
  MakeSquad(1);
  auto* rune = MakeRune<SpeedupRune>("Runes/Speed");
  Run(units[0]);
  ASSERT_TRUE(rune->TryCollect(*units[0]));
  world->time().SetTimeScale(0.5f);
  // At half speed 17 real seconds are 1020 frames of 1/120 s game time, which makes 8.5 s. The
  // three steps belong together: they bracket the start of the blink and then the rune's end, so
  // changing one shifts the moments checked after it.
  RealSeconds(17.0f);  // 8.5 s of game time: the shoes have not blinked yet
  engine::Renderer* shoe = units[0]->Shoes()->shoeLeft->GetComponentInChildren<engine::Renderer>(true);
  ASSERT_NE(shoe, nullptr);
  EXPECT_FLOAT_EQ(shoe->material()->color().a, 1.0f);
  RealSeconds(1.6f);  // 9.3 s: the blink runs although the rune's own object is hidden
  EXPECT_LT(shoe->material()->color().a, 1.0f);
  EXPECT_EQ(manager->ActiveRunes().size(), 1u);
  RealSeconds(1.8f);  // 10.2 s of game time
  EXPECT_TRUE(manager->ActiveRunes().empty());
  EXPECT_EQ(SpeedupRune::Type, SpeedupRune::SpeedUpType::None);
}

TEST_F(Runes, TwoRunesOfAKindEndTheEffectWithTheFirstAndKeepTheFirstScaleAndPose) {
  MakeSquad(2);
  Tavik::Baby* lead = units[0];
  auto* first = MakeRune<GiantRune>("Runes/Giant");
  auto* second = MakeRune<GiantRune>("Runes/Giant");
  Run(lead);
  ASSERT_TRUE(first->TryCollect(*lead));
  Seconds(3.0f);
  Run(lead);
  ASSERT_TRUE(second->TryCollect(*lead));
  // Now 8.5 s have passed since the first rune and 5.5 s since the second.
  Seconds(5.5f);  // the first has ended: the giant form with it
  EXPECT_FALSE(GiantRune::IsActive);
  EXPECT_FALSE(lead->IsGiant());
  EXPECT_NEAR(ModelScale(lead).x, 1.0f, 1e-3f) << "back to the scale before the first rune";
  Seconds(3.0f);  // the second's end undoes nothing more and shrinks nobody
  // Had the second rune saved the scale it found, its end would restore the giant size here. It
  // has to keep the scale from before the first.
  EXPECT_NEAR(ModelScale(lead).x, 1.0f, 1e-3f);
  EXPECT_TRUE(units[1]->gameObject().activeSelf());

  auto* mower1 = MakeRune<Tavik::GrassMachineRune>("Runes/GrassMachine");
  auto* mower2 = MakeRune<Tavik::GrassMachineRune>("Runes/GrassMachine");
  Run(lead);
  ASSERT_TRUE(mower1->TryCollect(*lead));
  Seconds(1.0f);
  Run(lead);
  ASSERT_TRUE(mower2->TryCollect(*lead));
  // The second mower is taken while the model is already raised to 0.67, so a pose read at that
  // moment would leave the unit floating after the dismount.
  EXPECT_EQ(mower2->babyModelLocalPos, glm::vec3(0.0f)) << "the pose before the first mower";
  // Rules out that the next comparison passes merely because both radii were left at zero.
  EXPECT_GT(mower1->agentRadius, 0.0f);
  EXPECT_FLOAT_EQ(mower2->agentRadius, mower1->agentRadius) << "the radius before the first mower";
}

TEST_F(Runes, EndingTheGiantFormOfAUnitThatIsNoGiantChangesNothing) {
  MakeSquad(2);
  // A scale of 0.7 is neither the normal 1.0 nor the giant size, so an undo that reset the model
  // to a default would be noticed.
  units[1]->Animator()->transform().SetLocalScale(glm::vec3(0.7f));
  units[1]->DeactiveGiant();
  Seconds(0.5f);
  EXPECT_NEAR(ModelScale(units[1]).x, 0.7f, 1e-4f);
  EXPECT_FALSE(units[1]->invulnerable);
}

TEST_F(Runes, ANewGameFindsTheFlagsAndTheEventClear) {
  // Sets the static flags directly, without runes or a squad, since just the resetting is under
  // test.
  GiantRune::IsActive = InvisibleRune::IsActive = true;
  SpeedupRune::Type = SpeedupRune::SpeedUpType::Skiing;
  Tavik::FreezeRune::CurrentType = Tavik::FreezeRune::Type::Electric;
  // The subscription stays in scope to the end of the test, so the count of zero below comes from
  // the reset and not from the handle going away.
  auto sub = Tavik::Rune::OnRuneCollected.Subscribe([](Tavik::Rune&) {});
  // Resets the giant, invisible and speed flags but not the freeze type, which has to survive into
  // the next level as Electric.
  Tavik::ClearRuneFlags();  // a new level keeps the freeze look
  EXPECT_FALSE(GiantRune::IsActive || InvisibleRune::IsActive);
  EXPECT_EQ(SpeedupRune::Type, SpeedupRune::SpeedUpType::None);
  EXPECT_EQ(Tavik::FreezeRune::CurrentType, Tavik::FreezeRune::Type::Electric);
  engine::ResetProcessState();  // a new game does not
  EXPECT_EQ(Tavik::FreezeRune::CurrentType, Tavik::FreezeRune::Type::Snow);
  EXPECT_EQ(Tavik::Rune::OnRuneCollected.handlerCount(), 0u);
}

}  // namespace
}  // namespace squad_test
