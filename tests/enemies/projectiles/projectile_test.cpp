// The enemy projectiles: the bullet's hit and its kill event, the bomb's landing, countdown and
// explosion or touch kill, the damage trigger, and the slowing area.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "enemies/enemy_registration.h"
#include "enemies/projectiles/boom.h"
#include "enemies/projectiles/bullet.h"
#include "enemies/projectiles/cannon_damage.h"
#include "enemies/projectiles/slow_shell.h"
#include "level/level_registration.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/physics/physics_content.h"
#include "platform/render/renderers.h"
#include "platform/render/render_content.h"
#include "squad/squad_registration.h"
#include "tests/enemies/enemy_test_support.h"

namespace enemy_test {
namespace {

using Tavik::Boom;
using Tavik::Bullet;
using Tavik::CannonDamage;

// Bullets and bombs are put together in code, so that each test sets just the parts it needs; the
// blast and the slow area are templates, because content creates them by id.
class Projectiles : public EnemyWorld {
 protected:
  // The base goes first because Put writes into its scratch folder. The component types are
  // registered before any template that names them is instantiated.
  void SetUp() override {
    EnemyWorld::SetUp();
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    Tavik::RegisterEnemyComponents(registry);
    Put("Test/Blast.json", R"({"kind": "template", "root": {"name": "Blast", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.0},
        {"type": "CannonDamage", "deActiveWhenCollision": true}]}})");
    // A lifeTime of 3 is what the fade test counts from.
    Put("Test/Slow.json", R"({"kind": "template", "root": {"name": "Slow", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.0}, {"type": "SlowArea", "lifeTime": 3}]}})");
    content = std::make_unique<engine::Content>(scratch->root() / "content", registry);
  }
  // The reverse of SetUp: the content is let go before the base clears away the world and the
  // folder it was built on.
  void TearDown() override {
    content.reset();
    EnemyWorld::TearDown();
  }
  // Makes the folders on the way, as the scratch folder need not have them, and writes in binary
  // so that the text reaches the disk unchanged.
  void Put(const std::string& relative, const std::string& text) {
    const auto p = scratch->root() / "content" / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Bullet is added last, when the body and the collider it works with are already on the object.
  // Gravity is off so that the shot flies level.
  Bullet* MakeBullet() {
    Bullet* made = nullptr;
    world->Instantiate(nullptr, "Bullet", true, [&](engine::GameObject& root) {
      root.SetLayer(15);
      auto& rb = root.AddComponent<engine::Rigidbody>();
      rb.SetUseGravity(false);
      root.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
      root.GetComponent<engine::SphereCollider>()->SetRadius(0.08f);
      made = &root.AddComponent<Bullet>();
    });
    return made;
  }
  // Gravity is left alone here, since the bomb has to fall. The area's scale of (2, 1, 2) is the
  // size the landing pop must end at, and Boom's references are all set before Instantiate
  // returns.
  Boom* MakeBomb(glm::vec3 at, bool touchKill) {
    Boom* made = nullptr;
    world->Instantiate(nullptr, "Bomb", true, [&](engine::GameObject& root) {
      root.transform().SetPosition(at);
      root.AddComponent<engine::Rigidbody>();
      root.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
      engine::GameObject* area = world->CreateObject("Area", &root);
      area->transform().SetLocalScale({2, 1, 2});
      engine::GameObject* group = world->CreateObject("Countdown", &root);
      engine::GameObject* fill = world->CreateObject("Fill", group);
      fill->AddComponent<engine::MeshFilter>();
      auto& radial = fill->AddComponent<Tavik::RadialFill>();
      made = &root.AddComponent<Boom>();
      made->damageArea = engine::MakeHandle(area);
      made->fillProgessGroup = engine::MakeHandle(group);
      made->fillImage = engine::MakeHandle(&radial);
      made->explosion = engine::ResourceRef{"Test/Blast"};
      made->killWhenTouchBaby = touchKill;
      made->KillEvent = "cannon_kill_3";
    });
    return made;
  }
  // Only the tail is compared, because the logged names carry a prefix. The size test comes first
  // since the subtraction is unsigned: a name shorter than the 14 characters of "_gunman_kill_2"
  // would otherwise wrap to a huge position.
  bool EventEndsWith(const std::string& tail) const {
    for (const std::string& e : Events())
      if (e.size() >= tail.size() && e.compare(e.size() - tail.size(), tail.size(), tail) == 0) return true;
    return false;
  }

  // Declared before content, which is built on it; members are destroyed in reverse order, so the
  // registry outlives it.
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
};

TEST_F(Projectiles, ABulletHurtsWhatItTouchesLogsItsKillAndEnds) {
  Unit* unit = MakeUnit({0, 0, 3});
  // Lets the unit's collider enter the physics world before anything is shot at it.
  Frames(2);
  Bullet* b = MakeBullet();
  b->KillEvent = "gunman_kill_2";
  // The direction has length 2 on purpose: the speed check below passes only if Init normalizes
  // it.
  b->Init({0, 0.4f, 0.5f}, {0, 0, 2});
  // The bullet destroys itself, after which b must not be used. The handle turns false instead,
  // and is what the wait can ask.
  engine::ObjectHandle handle = engine::MakeHandle(b->gameObject());
  EXPECT_NEAR(glm::length(b->GetComponent<engine::Rigidbody>()->velocity()), b->speed, 1e-4f);
  EXPECT_GT(b->transform().forward().z, 0.99f);
  ASSERT_TRUE(FramesUntil([&] { return !handle; }, 60)) << "gone at its first contact";
  EXPECT_EQ(unit->State(), UnitState::Dead);
  EXPECT_TRUE(EventEndsWith("_gunman_kill_2"));
}

TEST_F(Projectiles, ABulletIntoAWallOrIntoAUnitInItsCooldownLogsNoKill) {
  engine::GameObject* wall = world->CreateObject("Wall");
  wall->transform().SetPosition({0, 0.4f, 2});
  // The wall reaches from x -1.5 to 1.5, with its near face at z 1.9. It stops the first bullet
  // and leaves the unit at x 3, and the second bullet's path, clear.
  wall->AddComponent<engine::BoxCollider>().SetSize({3, 0.8f, 0.2f});
  Unit* unit = MakeUnit({3, 0, 3});
  Frames(2);
  Bullet* intoWall = MakeBullet();
  intoWall->Init({0, 0.4f, 0.5f}, {0, 0, 1});
  engine::ObjectHandle first = engine::MakeHandle(intoWall->gameObject());
  ASSERT_TRUE(FramesUntil([&] { return !first; }, 60));
  // Set just before the second shot, so that the cooldown is still running when the bullet,
  // starting half a unit in front of the unit, arrives.
  unit->damageableCooldown = 0.5f;
  Bullet* atUnit = MakeBullet();
  atUnit->Init({3, 0.4f, 2.5f}, {0, 0, 1});
  engine::ObjectHandle second = engine::MakeHandle(atUnit->gameObject());
  ASSERT_TRUE(FramesUntil([&] { return !second; }, 30)) << "ended on the unit all the same";
  EXPECT_NE(unit->State(), UnitState::Dead);
  EXPECT_FALSE(EventEndsWith("_"));
}

TEST_F(Projectiles, ABombLandsCountsDownAndExplodesHandingOnItsKillEvent) {
  Boom* bomb = MakeBomb({0, 1.0f, 5}, false);
  engine::GameObject* area = bomb->damageArea.get();
  EXPECT_FALSE(area->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return bomb->Landed(); }, 120)) << "it fell onto the ground";
  // The clock is read at the first frame that reports the landing, hence the tolerance of two
  // frames in the countdown check.
  const double landed = world->time().timeAsDouble();
  EXPECT_TRUE(area->activeInHierarchy());
  // Compared exactly: the marking is set on the ground plane and does not keep the height at which
  // the body came to rest.
  EXPECT_EQ(area->transform().position().y, 0.0f);
  EXPECT_TRUE(bomb->GetComponent<engine::Rigidbody>()->isKinematic());
  // 13 frames are about 0.22 s, enough for the pop to finish and far too short for the countdown.
  Frames(13);
  EXPECT_NEAR(area->transform().lossyScale().x, 2.0f, 1e-3f) << "the landing pop ends at the marking's size";
  EXPECT_TRUE(bomb->FillTween().IsActive());
  ASSERT_TRUE(FramesUntil([&] { return bomb->Exploded(); }, 60 * 5));
  // 3.2 s are 192 frames, well within the 300 the wait allows.
  EXPECT_NEAR(world->time().timeAsDouble() - landed, 3.2, 2.0 / 60.0);
  EXPECT_FALSE(bomb->gameObject().activeSelf());
  EXPECT_FALSE(area->activeSelf());
  ASSERT_NE(bomb->ExplosionObject(), nullptr);
  // The blast kills on its own after the bomb is switched off, so it needs the bomb's event name
  // to log the kill under it.
  EXPECT_EQ(bomb->ExplosionObject()->GetComponent<CannonDamage>()->KillEvent, "cannon_kill_3");
}

TEST_F(Projectiles, ATouchKillBombKillsTheUnitAndNeverExplodes) {
  Unit* unit = MakeUnit({0, 0, 5});
  // Dropped from above the unit, so that the bomb meets the body on its way down and has not yet
  // landed.
  Boom* bomb = MakeBomb({0, 1.2f, 5}, true);
  ASSERT_TRUE(FramesUntil([&] { return unit->State() == UnitState::Dead; }, 120));
  EXPECT_TRUE(bomb->Actived());
  EXPECT_FALSE(bomb->gameObject().activeSelf());
  // 240 frames are more than the 192 from landing to explosion, so a countdown still running would
  // have shown itself by now.
  Frames(60 * 4);
  EXPECT_FALSE(bomb->Exploded());
  EXPECT_FALSE(bomb->Landed());
}

TEST_F(Projectiles, ADamageTriggerHurtsOnceByDefaultAndKeepsHurtingWhenTold) {
  Unit* a = MakeUnit({0, 0, 5});
  // Four units from the first, so that each trigger reaches only its own target.
  Unit* b = MakeUnit({4, 0, 5});
  Frames(2);
  // The fields are set before the next frame runs, so the first contact already finds them in
  // place.
  auto trigger = [&](glm::vec3 at, bool once) {
    engine::GameObject* o = world->CreateObject("Trigger");
    o->transform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    auto& d = o->AddComponent<CannonDamage>();
    d.deActiveWhenCollision = once;
    d.KillEvent = "cannon_kill_1";
    return o;
  };
  engine::GameObject* once = trigger({0, 0.3f, 5.3f}, true);
  engine::GameObject* keeps = trigger({4, 0.3f, 5.3f}, false);
  Frames(3);
  EXPECT_EQ(a->State(), UnitState::Dead);
  EXPECT_EQ(b->State(), UnitState::Dead);
  EXPECT_FALSE(once->activeSelf()) << "off after its first hurt";
  EXPECT_TRUE(keeps->activeSelf());
  // Both triggers carry the same name, so one logged kill from either is enough.
  EXPECT_TRUE(EventEndsWith("_cannon_kill_1"));
}

TEST_F(Projectiles, ASlowAreaHalvesTheSpeedInsideAndGivesItBackWhenItGoes) {
  Unit* unit = MakeUnit({0, 0, 5});
  Frames(2);
  engine::GameObject* area = content->Instantiate("Test/Slow", nullptr);
  ASSERT_NE(area, nullptr);
  // The area is created first and moved afterwards; the frames that follow let the overlap with
  // the unit be noticed.
  area->transform().SetPosition({0, 0, 5});
  Frames(3);
  EXPECT_FLOAT_EQ(unit->agent->speed, unit->runSpeed * unit->slowAreaXSpeed);
  EXPECT_EQ(area->GetComponent<SlowArea>()->InsideCount(), 1u);
  // With no exit to react to, the area has to remember who is inside and restore the speeds itself
  // as it is switched off. No frame runs before the check, so this happens within the call.
  area->SetActive(false);  // deactivating raises no exit
  EXPECT_FLOAT_EQ(unit->agent->speed, unit->runSpeed) << "the area gave the speed back as it went";
}

TEST_F(Projectiles, ASlowAreaFadesAndSwitchesOffAfterItsLife) {
  engine::GameObject* area = content->Instantiate("Test/Slow", nullptr);
  ASSERT_NE(area, nullptr);
  // 204 frames, 3.4 s: past the lifeTime of 3, with the fade still running. The 12 frames after it
  // bring the total to 3.6 s, so the end at 3.5 s, frame 210, falls between the two checks.
  Frames(static_cast<int>(3.4 * 60));
  EXPECT_TRUE(area->activeSelf());
  Frames(12);
  EXPECT_FALSE(area->activeSelf()) << "3.5 s in all";
}

}  // namespace
}  // namespace enemy_test
