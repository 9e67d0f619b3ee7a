// The level template's set-up: the finish line and ground strip, the boss detection, the level
// counts and kill total, and the content checks that replace dereferencing what is missing.
#include <gtest/gtest.h>

#include <string>

#include "../control/level_fixture.h"
#include "enemies/boss/boss.h"
#include "enemies/guards/gun_red_man.h"
#include "enemies/guards/red_man.h"
#include "enemies/hazards/hazard_counters.h"
#include "level/control/star_controller.h"
#include "level/field/bus_star.h"
#include "level/field/finish.h"
#include "level/field/game_path.h"
#include "level/field/ship.h"
#include "level/props/key.h"
#include "platform/physics/collider.h"
#include "squad/runes/rune_kinds.h"

namespace level_test {
namespace {

using Tavik::Field;
using Tavik::Level;

// These tests build level templates in code and check what the field and the level work out from
// them. A test first makes the gameplay screen, then MakeLevel instantiates a root under its
// controller with a Field, a Level and whatever the fill callback adds. Because the callback runs
// inside the instantiation, the children are already there when the finish, boss, kill total and
// lists are derived. Parameter tables cover the finish geometry, the kill totals and broken
// content; the single tests cover the other counts, guard deaths, side strips, paths and stars.
class FieldSetup : public LevelFixture {
 protected:
  // A level built in code under the screen's controller, its created calls run together (the
  // field's set-up first, then the level's counts).
  Level& MakeLevel(const std::string& name, int length, Level::ShipType ship,
                   const std::function<void(engine::GameObject&)>& fill = {}) {
    // MakeScreen must have run first: the controller is dereferenced here without a check.
    engine::GameObject* parent = &Tavik::Gameplay::Instance()->gameObject();
    engine::GameObject* made = world->Instantiate(parent, name, true, [&](engine::GameObject& r) {
      r.AddComponent<Field>().length = length;
      r.AddComponent<Level>().shipName = ship;  // added after the field, as content usually has it
      if (fill) fill(r);
    });
    return *made->GetComponent<Level>();
  }
  // Position is local to the parent. The tag matters apart from the type: the living enemies are
  // counted from objects tagged "Enemy", so an untagged child stays out of that list.
  template <class T>
  T& Child(engine::GameObject& parent, const std::string& name, glm::vec3 position = {}, const char* tag = nullptr) {
    engine::GameObject* o = world->CreateObject(name, &parent);
    o->transform().SetLocalPosition(position);
    if (tag != nullptr) o->SetTag(tag);
    return o->AddComponent<T>();
  }
};

// The numbers in both rows fit one rule: finishZ = 6.4 x length - 2, sideLength = finishZ + 5.5,
// and sideZ = sideLength / 2 - 3.2. For length 3 that is 17.2, 22.7 and 8.15. The strip therefore
// starts at z = -3.2 whatever the length and ends 2.3 beyond the finish.
struct LengthCase {
  const char* name;
  int length;
  float finishZ, sideLength, sideZ;
};

class FinishLine : public FieldSetup, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(FinishLine, PlacesTheFinishAndTheStripFromTheLength) {
  MakeScreen();
  const LengthCase& c = GetParam();
  Level& level = MakeLevel("Plain", c.length, Level::ShipType::ShipTest);
  Field& field = *level.Field();
  // An empty string means that the set-up succeeded; its text is printed if it did not.
  EXPECT_TRUE(field.SetupError().empty()) << field.SetupError();
  ASSERT_NE(field.FinishTransform(), nullptr);
  const glm::vec3 f = field.FinishTransform()->localPosition();
  EXPECT_FLOAT_EQ(f.x, 0.0f);
  EXPECT_FLOAT_EQ(f.y, 0.01f);
  EXPECT_NEAR(f.z, c.finishZ, 1e-4f);
  ASSERT_NE(field.SideTransform(), nullptr);
  EXPECT_NEAR(field.SideLength(), c.sideLength, 1e-4f);
  EXPECT_NEAR(field.SideTransform()->localScale().z, c.sideLength, 1e-4f);
  EXPECT_NEAR(field.SideTransform()->localPosition().z, c.sideZ, 1e-4f);
  EXPECT_NE(field.Ship(), nullptr);
  EXPECT_NE(field.Finish(), nullptr);
  EXPECT_NE(field.GroundCollider(), nullptr);
  // The finish is visible from the start because this level has no boss.
  EXPECT_TRUE(field.FinishTransform()->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Lengths, FinishLine,
                         ::testing::Values(LengthCase{"Three", 3, 17.2f, 22.7f, 8.15f},
                                           LengthCase{"ZeroCountsAsOne", 0, 4.4f, 9.9f, 1.75f}),
                         [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// A guard, a gunman, a suicide man and a mini boss each add 1 to the total, while the level boss
// adds 5. BossLevel is thus 2 + 5 = 7, and MiniBossOnly is 1 + 1 = 2. Only a level boss hides the
// finish.
struct KillCase {
  const char* name;
  int red, gun, suicide;
  bool levelBoss, miniBoss;
  int total;
  bool finishActive;
};

class KillTotal : public FieldSetup, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTotal, CountsEveryKillTheLevelOffersAndFindsTheBoss) {
  MakeScreen();
  const KillCase& c = GetParam();
  Level& level = MakeLevel("Kills", 3, Level::ShipType::ShipTest, [&](engine::GameObject& r) {
    for (int i = 0; i < c.red; ++i) Child<Tavik::RedMan>(r, "Red" + std::to_string(i), {0, 0, 1.0f + i}, "Enemy");
    for (int i = 0; i < c.gun; ++i) Child<Tavik::GunRedMan>(r, "Gun" + std::to_string(i), {}, "Enemy");
    // Left untagged on purpose: these count towards the kill total but not among the living
    // enemies.
    for (int i = 0; i < c.suicide; ++i) Child<Suicideman>(r, "Suicide" + std::to_string(i));
    // isBoss separates the two kinds, and is set inside the callback so that it is in place before
    // the level counts. A mini boss must leave IsBoss() false and Boss() null.
    if (c.miniBoss) Child<Tavik::Boss>(r, "Mini", {1, 0, 5}, "Enemy").isBoss = false;
    if (c.levelBoss) Child<Tavik::Boss>(r, "Boss", {0.5f, 0, 12}, "Enemy").isBoss = true;
  });
  Field& field = *level.Field();
  EXPECT_EQ(level.MaxRedmanNumber, c.total);
  EXPECT_EQ(field.IsBoss(), c.levelBoss);
  EXPECT_EQ(field.FinishTransform()->gameObject().activeSelf(), c.finishActive);
  // The two lists are kept apart by kind, so a gunman does not appear among the Redmans.
  EXPECT_EQ(static_cast<int>(level.Redmans().size()), c.red);
  EXPECT_EQ(static_cast<int>(level.GunRedmans().size()), c.gun);
  if (c.levelBoss) {
    ASSERT_NE(field.Boss(), nullptr);
    EXPECT_FALSE(c.miniBoss && field.Boss()->gameObject().name() == "Mini");
    EXPECT_EQ(field.BossPosition(), field.Boss()->transform().position());
  } else {
    EXPECT_EQ(field.Boss(), nullptr);
  }
  // Both kinds of boss count once here, unlike in the kill total, where the level boss weighs 5.
  const int tagged = c.red + c.gun + (c.levelBoss ? 1 : 0) + (c.miniBoss ? 1 : 0);
  EXPECT_EQ(static_cast<int>(level.LivingEnemies().size()), tagged);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, KillTotal,
    ::testing::Values(KillCase{"GuardsGunmenSuicide", 4, 2, 1, false, false, 7, true},
                      KillCase{"Empty", 0, 0, 0, false, false, 0, true},
                      KillCase{"BossLevel", 2, 0, 0, true, false, 7, false},
                      KillCase{"MiniBossOnly", 1, 0, 0, false, true, 2, true}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST_F(FieldSetup, LevelCountsUnitsKeysRunesTheBonusGroupAndTheLivingEnemies) {
  MakeScreen();
  Level& level = MakeLevel("Bonus_01", 2, Level::ShipType::ShipTest, [&](engine::GameObject& r) {
    Child<Tavik::RedMan>(r, "A", {1, 0, 4}, "Enemy");
    Child<Tavik::RedMan>(r, "B", {3, 0, 6}, "Enemy");
    Child<Tavik::Baby>(r, "Blue");
    Child<Tavik::Baby>(r, "Caged").isWhite = true;
    Child<Tavik::CoinRune>(r, "Rune1");
    Child<Tavik::CoinRune>(r, "Rune2");
    Child<Tavik::Key>(r, "Key");
  });
  EXPECT_TRUE(level.Bonus());
  // The group's position is the mean of its two guards: (1, 0, 4) and (3, 0, 6) give (2, 0, 5).
  EXPECT_EQ(level.BonusGroupPosition(), glm::vec3(2, 0, 5));
  // Counts both units, the caged white one included; BlueBabies() below leaves that one out.
  EXPECT_EQ(level.MaxBabyNumber, 2);
  EXPECT_EQ(level.MaxWhiteBabyNumber, 1);
  ASSERT_EQ(level.BlueBabies().size(), 1u);
  EXPECT_EQ(level.BlueBabies()[0]->gameObject().name(), "Blue");
  EXPECT_EQ(level.NumberPowerUp, 2);
  EXPECT_TRUE(level.HasKey());
  EXPECT_NE(level.StarController(), nullptr);  // added when the template has none
  ASSERT_EQ(level.LivingEnemies().size(), 2u);
  engine::Transform& a = level.Redmans()[0]->transform();
  level.RemoveEnemy(&a);
  level.RemoveEnemy(&a);  // not there any more: nothing changes
  EXPECT_EQ(level.LivingEnemies().size(), 1u);
}

TEST_F(FieldSetup, AGuardsDeathLeavesTheLivingListAndCountsOnTheHud) {
  Tavik::Gameplay& gp = MakeScreen();
  Level& level = MakeLevel("Guards", 2, Level::ShipType::ShipTest, [&](engine::GameObject& r) {
    Child<Tavik::RedMan>(r, "A", {}, "Enemy");
    Child<Tavik::GunRedMan>(r, "B", {}, "Enemy");
  });
  gp.Level();  // the screen's own level stays; this one is driven directly
  ASSERT_EQ(level.LivingEnemies().size(), 2u);
  int heard = 0;
  // The gunman's death is announced through this same event, so one subscription hears both kinds
  // of guard.
  engine::Subscription sub = Tavik::RedMan::OnDead.Subscribe([&](engine::Transform&) { ++heard; });
  const Tavik::DamageInfo kill(Tavik::DamageType::Normal, {0, 0, 1}, 1);
  level.Redmans()[0]->TakeDamage(kill);
  level.GunRedmans()[0]->TakeDamage(kill);
  // A second hit on a dead guard must not raise the event again, so the count below stays at 2
  // after three hits.
  level.GunRedmans()[0]->TakeDamage(kill);  // dead already
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(level.Redmans()[0]->State(), Tavik::RedMan::MState::Dead);
  // Dead is final: the change is refused and reported by the return value.
  EXPECT_FALSE(level.Redmans()[0]->ChangeState(Tavik::RedMan::MState::Win));
}

// The two flags take away a shared asset or a screen component, while the other rows break the
// level through its ship type alone. The message is only a fragment that must occur in the
// reported error.
struct BrokenCase {
  const char* name;
  Level::ShipType ship;
  bool dropSide;
  bool dropSizeController;
  const char* message;
};

class BrokenContent : public FieldSetup, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, IsReportedClearlyAndNothingMissingIsTouched) {
  const BrokenCase& c = GetParam();
  // Cleared before the screen is made, so the screen's own level is set up without the strip as
  // well.
  if (c.dropSide) Tavik::AssetManager::Instance()->side = engine::ResourceRef{};
  Tavik::Gameplay& gp = MakeScreen();
  // This one can go only after MakeScreen, because the component sits on the screen's object. It
  // is removed immediately since no step runs before the level is built, and a deferred removal
  // could come too late.
  if (c.dropSizeController) engine::DestroyImmediate(gp.gameObject().GetComponent<GroundWalkableSizeController>());
  // Capturing starts after the screen is made, so the error found below has to come from the
  // broken level.
  engine::LogCapture log;
  Level& level = MakeLevel("Broken", 2, c.ship);
  Field& field = *level.Field();
  EXPECT_NE(field.SetupError().find(c.message), std::string::npos) << field.SetupError();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
  // These calls and the two steps carry no expectation. They pass by returning, which shows that
  // each copes with the part that was not set up.
  field.SetGroundColor({1, 0, 0, 1});
  field.UpdateGroundScale();
  field.DoFrame();
  Steps(2);
}

// The cast in the last row brings in a number that is no valid ship, which must be reported as out
// of range instead of being looked up like the missing finish in the first row.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(BrokenCase{"MissingFinishTemplate", Level::ShipType::ShipChap9, false, false, "Finishes/ShipChap9"},
                      BrokenCase{"MissingSideStrip", Level::ShipType::ShipTest, true, false, "ground strip"},
                      BrokenCase{"GrassWithoutSkin", Level::ShipType::Ship, false, false, "grass skin"},
                      BrokenCase{"NoSizeController", Level::ShipType::ShipTest, false, true,
                                 "GroundWalkableSizeController"},
                      BrokenCase{"ShipOutOfRange", static_cast<Level::ShipType>(12), false, false, "out of range"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(FieldSetup, ANoGrassLevelHidesTheSideStripsAndANarrowGroundMovesThemIn) {
  Tavik::Gameplay& gp = MakeScreen();
  auto* sides = gp.gameObject().GetComponent<GroundWalkableSizeController>();
  EXPECT_FALSE(sides->leftGround->activeSelf());  // the screen's level is a ShipTest level
  // Round starting places make the shift easy to read: at a scale of 0.5 each strip moves 1.2
  // inwards, from 3 to 1.8 on its own side.
  sides->leftGround->transform().SetLocalPosition({-3, 0, 0});
  sides->rightGround->transform().SetLocalPosition({3, 0, 0});
  sides->UpdateScale(0.5f);
  EXPECT_NEAR(sides->leftGround->transform().localPosition().x, -1.8f, 1e-5f);
  EXPECT_NEAR(sides->rightGround->transform().localPosition().x, 1.8f, 1e-5f);
  // Going back to full width does not move the strips out again; they stay at 1.8.
  sides->UpdateScale(1.0f);
  EXPECT_NEAR(sides->leftGround->transform().localPosition().x, -1.8f, 1e-5f);
}

TEST_F(FieldSetup, PathsStarsAndTheFinishPoint) {
  MakeScreen();
  engine::GameObject* owner = world->CreateObject("Owner");
  owner->transform().SetPosition({1, 0, 2});
  engine::GameObject* pathObj = world->CreateObject("Path");
  pathObj->transform().SetPosition({5, 0, 5});
  auto& path = pathObj->AddComponent<Tavik::GamePath>();
  path.editor_points = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  std::vector<glm::vec3> points = path.GetPathPoints(owner->transform());
  // Three editor points give four, because the path object's own position is put in front. The
  // editor points are then offset by the owner: index 2 is (1, 0, 1) + (1, 0, 2) = (2, 0, 3).
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], glm::vec3(5, 0, 5));
  EXPECT_EQ(points[2], glm::vec3(2, 0, 3));
  // Moving the owner to the origin changes the result, so the points are worked out from its
  // position at each call.
  owner->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(path.GetPathPoints(owner->transform())[2], glm::vec3(1, 0, 1));

  // Instantiated inactive, so the stars are in the list before the row is first activated;
  // activating it is what hides them all.
  engine::GameObject* row = world->Instantiate(nullptr, "Stars", false, [&](engine::GameObject& r) {
    auto& bus = r.AddComponent<Tavik::BusStar>();
    for (int i = 0; i < 3; ++i) bus.stars.push_back(engine::MakeHandle(world->CreateObject("Star", &r)));
  });
  row->SetActive(true);
  auto* bus = row->GetComponent<Tavik::BusStar>();
  for (auto& s : bus->stars) EXPECT_FALSE(s->activeSelf());
  // With three stars the valid indices are 0 to 2. The values just outside on either side must be
  // ignored, leaving every star hidden.
  bus->ShowStar(-1);
  bus->ShowStar(3);
  for (auto& s : bus->stars) EXPECT_FALSE(s->activeSelf());
  bus->ShowStar(1);
  EXPECT_TRUE(bus->stars[1]->activeSelf());

  Tavik::Gameplay& gp = *Tavik::Gameplay::Instance();
  ::Finish* finish = gp.Level()->Field()->Finish();
  ASSERT_NE(finish, nullptr);
  // The point comes from the separate finishPos object, not from the transform of the finish
  // itself.
  EXPECT_EQ(finish->FinishPos(), finish->finishPos->transform().position());
}

}  // namespace
}  // namespace level_test
