// A level played to the win in the real game, headless: boot through "GameManager", the first
// tap starts the level, a held drag steers the squad up the lane, the squad mows its way through
// the grass, touches the finish trigger, every unit boards the vehicle, the level is won once and
// the reward screen opens with the units saved.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/screens/scene_manager.h"
#include "level/camera/camera_controller.h"
#include "level/control/home.h"
#include "level/control/star_controller.h"
#include "level/field/field.h"
#include "level/field/level_validation.h"
#include "level/field/grass_block.h"
#include "level/field/grass_unit.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_surface.h"
#include "platform/anim/animator.h"
#include "level/field/level.h"
#include "level/field/ship.h"
#include "meta/reward/reward_popup.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_agent.h"
#include "real_game_fixture.h"
#include "platform/ui/sprite.h"

namespace play_test {
namespace {

constexpr glm::vec2 kStickAt{360.0f, 900.0f};
constexpr glm::vec2 kStickUp{360.0f, 808.0f};  // straight up the screen: +z, 0.92 of the stick (inside the ring)

class PlayLevel : public RealGame {
 protected:
  // Boots into the listed level and waits for the squad to stand ready (home overlay up).
  void BootInto(const std::string& entry) {
    WriteList("Level,Note\n" + entry + ",\n");
    UseSurfaceErosion();
    Boot();
    ASSERT_TRUE(WaitForSquad()) << "the squad never stood ready";
  }
  // A tap that starts the level, then the stick held up for `frames` frames.
  void TapAndHoldUp(int64_t frames) {
    const int64_t at = Frame() + 1;
    script.AtFrame(at, engine::InputEvent::Down(kStickAt));
    script.AtFrame(at + 1, engine::InputEvent::Up(kStickAt));
    Drag(at + 10, kStickAt, kStickUp, frames);
  }
  static Tavik::RewardPopup* Reward(engine::World& w) {
    std::vector<Tavik::RewardPopup*> found = w.FindObjectsOfType<Tavik::RewardPopup>(false);
    return found.empty() ? nullptr : found.front();
  }
};

TEST_F(PlayLevel, TheTestLevelIsWonFromTheFirstTapToTheRewardScreen) {
  const long long iconsPainted = engine::ui::IconsPainted();
  BootInto("Test/TestPlay");
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  ASSERT_NE(gp, nullptr);
  ASSERT_NE(gp->Level(), nullptr);
  ASSERT_NE(gp->Ship(), nullptr);
  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  const std::vector<Tavik::Baby*> squad = group->Babies();
  ASSERT_EQ(squad.size(), 3u);
  EXPECT_EQ(group->LeaderBaby(), squad.front());
  EXPECT_EQ(group->LeaderBaby()->gameObject().name(), "Baby0");
  // The start cut under the squad is walkable from set-up on.
  for (Tavik::Baby* b : squad) {
    ASSERT_NE(b->Agent(), nullptr);
    EXPECT_TRUE(b->Agent()->isOnNavMesh()) << b->gameObject().name();
  }
  const int startLevel = Tavik::Profile::Instance()->Level();
  // The home overlay is up until the first tap; the camera looks at the squad.
  auto homeShown = [&] { return !world->FindObjectsOfType<Tavik::Home>(false).empty(); };
  EXPECT_TRUE(homeShown());
  Tavik::CameraController* camera = Tavik::CameraController::Instance();
  ASSERT_NE(camera, nullptr);
  const float cameraZ = camera->transform().position().z;

  int triggers = 0, boarded = 0, wins = 0;
  engine::Subscription t = Tavik::BabyGroup::OnTriggerWin.Subscribe([&] { ++triggers; });
  engine::Subscription f = Tavik::Baby::OnFinish.Subscribe([&](Tavik::Baby&) { ++boarded; });
  TapAndHoldUp(900);
  const float grassEnd = Tavik::Field::BLOCK_WIDTH * (float(gp->Level()->Field()->length) - 0.5f);
  float furthest = 0.0f;
  const bool won = StepUntil(
      [&] {
        if (Tavik::Baby* l = group->LeaderBaby(); l && l->gameObject().activeInHierarchy())
          furthest = std::max(furthest, l->transform().position().z);
        if (gp->WinLevel || gp->StateManager().CurrentState() == &gp->winState()) ++wins;
        return gp->StateManager().CurrentState() == &gp->winState();
      },
      1500);
  ASSERT_TRUE(won) << "leader got to z " << furthest << " (grass ends at " << grassEnd << "), " << boarded
                   << " boarded, " << triggers << " finish triggers";
  EXPECT_GT(furthest, grassEnd);
  EXPECT_FALSE(homeShown()) << "the home overlay stayed after the first tap";
  EXPECT_GT(camera->transform().position().z, cameraZ + 6.0f) << "the camera did not follow the squad";
  EXPECT_TRUE(gp->Started());
  EXPECT_EQ(triggers, 1);
  EXPECT_EQ(boarded, 3);
  for (Tavik::Baby* b : squad) EXPECT_FALSE(b->gameObject().activeSelf()) << b->gameObject().name() << " did not board";
  EXPECT_EQ(gp->Level()->StarController()->SaveAmount(), 3);
  EXPECT_EQ(Tavik::Profile::Instance()->Level(), startLevel + 1);
  EXPECT_TRUE(gp->Ship()->Flying());

  // One second to the loading screen, its fade, then the reward screen.
  ASSERT_TRUE(StepUntil([&] { return Reward(*world) != nullptr; }, 600)) << "the reward screen never opened";
  EXPECT_TRUE(StepUntil([] { return Tavik::Gameplay::Instance() == nullptr; }, 300)) << "the gameplay screen stayed";
  EXPECT_EQ(engine::ui::IconsPainted(), iconsPainted) << "nothing draws a headless run: no icon is painted";
}

// A bonus level opens with the camera flying to the bonus group; the home overlay opens after
// it. A tap during that intro starts nothing; the first tap once the overlay shows starts the
// attempt and is the one that closes the overlay.
TEST_F(PlayLevel, ATapDuringTheBonusIntroWaitsForTheHomeOverlay) {
  std::ifstream in(root / "content" / "Levels" / "Test" / "TestPlay.json", std::ios::binary);
  std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = "\"name\": \"TestPlay\"";
  ASSERT_NE(level.find(name), std::string::npos);
  level.replace(level.find(name), name.size(), "\"name\": \"TestPlayBonus\"");
  Write("Levels/Test/TestPlayBonus.json", level);
  WriteList("Level,Note\nTest/TestPlayBonus,\n");
  Boot();
  ASSERT_TRUE(StepUntil([] { return Tavik::Gameplay::Instance() != nullptr && Tavik::Gameplay::Instance()->Level(); }, 600));
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  ASSERT_TRUE(gp->Level()->Bonus());
  auto homeShown = [&] { return !world->FindObjectsOfType<Tavik::Home>(false).empty(); };
  auto tap = [&] {
    script.AtFrame(Frame() + 1, engine::InputEvent::Down(kStickAt));
    script.AtFrame(Frame() + 2, engine::InputEvent::Up(kStickAt));
    Steps(6);
  };
  Steps(30);  // into the camera intro
  ASSERT_FALSE(homeShown());
  tap();
  EXPECT_FALSE(gp->Started()) << "a tap during the intro started the attempt";
  ASSERT_TRUE(StepUntil(homeShown, 600)) << "the home overlay never opened";
  Steps(10);
  EXPECT_FALSE(gp->Started());
  EXPECT_TRUE(homeShown());
  tap();
  EXPECT_TRUE(gp->Started());
  EXPECT_TRUE(StepUntil([&] { return !homeShown(); }, 60)) << "the starting tap left the overlay open";
}

// Standing tufts within `radius` of `p` on the ground plane, over the whole field.
int StandingTuftsNear(const Tavik::GrassField& grass, glm::vec3 p, float radius) {
  int n = 0;
  std::function<void(const Tavik::GrassBlock&)> visit = [&](const Tavik::GrassBlock& b) {
    if (b.Finished()) return;
    const glm::vec3 c = b.Position();
    if (std::abs(c.x - p.x) > b.Radius() + radius || std::abs(c.z - p.z) > b.Radius() + radius) return;
    if (b.IsLeaf()) {
      for (const Tavik::GrassUnit* u = b.Units(); u != nullptr; u = u->next)
        if (glm::length(glm::vec2(u->position.x - p.x, u->position.z - p.z)) <= radius) ++n;
      return;
    }
    for (const auto& child : b.Children())
      if (child) visit(*child);
  };
  for (const auto& root : grass.blocks()) visit(*root);
  return n;
}

TEST_F(PlayLevel, ASquadOfThreeWalksTenMetresThroughGrassLeavingACutLaneAndACompletePath) {
  BootInto("Test/TestLane");
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  ASSERT_EQ(group->Babies().size(), 3u);
  Tavik::Baby* leader = group->LeaderBaby();
  const glm::vec3 start = leader->transform().position();
  const Tavik::GrassField& grass = gp->Level()->Field()->Grass();
  // Fresh grass ahead of the start cut.
  for (float z = 3.0f; z <= start.z + 10.0f; z += 1.0f)
    ASSERT_GT(StandingTuftsNear(grass, {start.x, 0.0f, z}, 0.25f), 0) << "no grass to mow at z " << z;

  TapAndHoldUp(2000);
  ASSERT_TRUE(StepUntil([&] { return leader->transform().position().z >= start.z + 10.0f; }, 600))
      << "the leader stopped at z " << leader->transform().position().z;
  script.AtFrame(Frame() + 1, engine::InputEvent::Up(kStickUp));
  Steps(5);

  // The followers walk the leader's lane behind it (the ground under them is rebuilt
  // every frame), on the navigation mesh, with a complete way up to the leader.
  engine::NavMeshSurface* surface = gp->NavSurface();
  ASSERT_NE(surface->navSurface(), nullptr);
  const glm::vec3 end = leader->transform().position();
  for (Tavik::Baby* b : group->Babies()) {
    EXPECT_TRUE(b->Agent()->isOnNavMesh()) << b->gameObject().name();
    EXPECT_GT(b->transform().position().z, start.z + 4.0f) << b->gameObject().name() << " was left behind";
    engine::NavPath toLeader;
    surface->navSurface()->CalculatePath(b->transform().position(), end, engine::kNavAllAreas, toLeader);
    EXPECT_EQ(toLeader.status, engine::NavPathStatus::Complete) << b->gameObject().name();
  }
  // The lane behind the leader is mown...
  for (float z = start.z + 1.5f; z <= end.z - 0.5f; z += 0.5f)
    EXPECT_EQ(StandingTuftsNear(grass, {start.x, 0.0f, z}, 0.15f), 0) << "grass left in the lane at z " << z;
  // ... the grass beside it stands, and nothing there is walkable (the ground strip under the
  // whole lane is no walking ground)...
  EXPECT_GT(StandingTuftsNear(grass, {2.0f, 0.0f, start.z + 5.0f}, 0.2f), 0);
  for (const glm::vec3 uncut : {glm::vec3(2.0f, 0.0f, start.z + 5.0f), glm::vec3(start.x, 0.0f, end.z + 2.0f)}) {
    ASSERT_GT(StandingTuftsNear(grass, uncut, 0.2f), 0);
    engine::NavMeshHit off;
    EXPECT_FALSE(surface->navSurface()->SamplePosition(uncut, 0.3f, off))
        << "standing grass is walkable at (" << off.position.x << ", " << off.position.z << ")";
  }
  // ... and the way back to the start is one complete path on the rebuilt mesh...
  engine::NavPath path;
  ASSERT_TRUE(surface->navSurface()->CalculatePath(end, start, engine::kNavAllAreas, path));
  EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
  // ... also after a rebuild of the whole surface (as props ask): the mown lane stays, the ground
  // strip under the whole lane does not become walking ground.
  Tavik::Field::UpdateNavMesh();
  Steps(3);
  engine::NavPath again;
  ASSERT_TRUE(surface->navSurface()->CalculatePath(end, start, engine::kNavAllAreas, again));
  EXPECT_EQ(again.status, engine::NavPathStatus::Complete);
  for (const glm::vec3 uncut : {glm::vec3(2.0f, 0.0f, start.z + 5.0f), glm::vec3(start.x, 0.0f, end.z + 2.0f)}) {
    engine::NavMeshHit off;
    EXPECT_FALSE(surface->navSurface()->SamplePosition(uncut, 0.3f, off))
        << "after the full rebuild standing grass is walkable at (" << off.position.x << ", " << off.position.z << ")";
  }
}

// Through fresh grass the followers keep the leader's pace: the ground under them is rebuilt
// every frame as the squad mows, and they must walk on through the swaps at full speed.
TEST_F(PlayLevel, FollowersKeepTheLeadersPaceThroughTenMetresOfFreshGrass) {
  BootInto("Test/TestLane");
  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  const std::vector<Tavik::Baby*> squad = group->Babies();
  ASSERT_EQ(squad.size(), 3u);
  Tavik::Baby* leader = group->LeaderBaby();
  const glm::vec3 start = leader->transform().position();
  std::vector<glm::vec3> slot;  // each unit's place relative to the leader at the start
  for (Tavik::Baby* b : squad) slot.push_back(b->transform().position() - start);

  TapAndHoldUp(2000);
  // Up to speed first (the stick and the agents accelerate), then 10 m measured.
  ASSERT_TRUE(StepUntil([&] { return leader->transform().position().z >= start.z + 1.0f; }, 300));
  std::vector<glm::vec3> last;
  for (Tavik::Baby* b : squad) last.push_back(b->transform().position());
  const std::vector<glm::vec3> first = last;
  std::vector<float> walked(squad.size(), 0.0f);
  const int64_t from = Frame();
  const bool arrived = StepUntil(
      [&] {
        for (size_t i = 0; i < squad.size(); ++i) {
          glm::vec3 p = squad[i]->transform().position();
          walked[i] += glm::length(glm::vec2(p.x - last[i].x, p.z - last[i].z));
          last[i] = p;
        }
        return leader->transform().position().z >= start.z + 11.0f;
      },
      600);
  ASSERT_TRUE(arrived) << "the leader stopped at z " << leader->transform().position().z;
  const float seconds = float(Frame() - from) / 60.0f;
  const float leaderSpeed = walked[0] / seconds;
  EXPECT_GT(leaderSpeed, 2.0f);
  const glm::vec3 at = leader->transform().position();
  for (size_t i = 1; i < squad.size(); ++i) {
    const std::string name = squad[i]->gameObject().name();
    // Mean speed along the way walked, so weaving does not count as keeping up.
    const glm::vec3 p = squad[i]->transform().position();
    EXPECT_NEAR(walked[i] / seconds, leaderSpeed, 0.1f * leaderSpeed) << name;
    EXPECT_GT(p.z - first[i].z, 0.9f * (at.z - first[0].z)) << name << " made too little way up the lane";
    // There is no formation (followers head for the leader and avoid each other): a follower
    // keeps up when it ends as close behind the leader as it started, give or take 1.5.
    const float behind = glm::length(glm::vec2(at.x - p.x, at.z - p.z));
    EXPECT_LT(behind, glm::length(glm::vec2(slot[i].x, slot[i].z)) + 1.5f)
        << name << " ends at (" << p.x << ", " << p.z << "), the leader at (" << at.x << ", " << at.z << ")";
  }
}

// Revive brings back at least one unit, at most what the squad template holds; the others stay
// out of sight and out of the squad, and the revived squad walks again.
struct ReviveCase {
  const char* name;
  int asked;
  size_t joined;
};

class ReviveAfterALoss : public PlayLevel, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveAfterALoss, BringsBackTheUnitsAskedForWhoWalkAgain) {
  BootInto("Test/TestPlay");
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  const glm::vec3 start = group->BabyStartPosition();
  TapAndHoldUp(60);
  Steps(80);
  for (Tavik::Baby* b : group->Babies()) b->ChangeState(Tavik::Baby::BabyState::Dead, true);
  Steps(2);
  ASSERT_TRUE(gp->gameEnded) << "the squad's death did not lose the attempt";
  ASSERT_EQ(gp->StateManager().CurrentState(), &gp->loseState());

  gp->Revive(GetParam().asked);
  EXPECT_EQ(gp->StateManager().CurrentState(), &gp->playState());
  EXPECT_FALSE(gp->gameEnded);
  std::vector<Tavik::Baby*> squad = group->Babies();
  ASSERT_EQ(squad.size(), GetParam().joined);
  EXPECT_EQ(group->LeaderBaby(), squad.front());
  int standingOutside = 0;
  for (Tavik::Baby* b : world->FindObjectsOfType<Tavik::Baby>(false))
    if (b->State() != Tavik::Baby::BabyState::Dead && std::find(squad.begin(), squad.end(), b) == squad.end())
      ++standingOutside;
  EXPECT_EQ(standingOutside, 0) << "template units beyond the count are out of the squad but in sight";
  for (Tavik::Baby* b : squad) {
    EXPECT_LT(glm::distance(b->transform().position(), start), 1.0f);
    EXPECT_TRUE(b->Agent()->isOnNavMesh());
  }
  // Unseen for a second of real time, then full size again.
  engine::Transform& model = squad.front()->Animator()->transform();
  Steps(30);
  EXPECT_EQ(model.localScale(), glm::vec3(0.0f));
  Steps(45);
  EXPECT_GT(model.localScale().x, 0.5f);

  // The revived squad runs again.
  Tavik::Baby* leader = group->LeaderBaby();
  const float z0 = leader->transform().position().z;
  Drag(Frame() + 1, kStickAt, kStickUp, 120);
  Steps(100);
  EXPECT_GT(leader->transform().position().z, z0 + 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Counts, ReviveAfterALoss,
                         ::testing::Values(ReviveCase{"Zero", 0, 1}, ReviveCase{"One", 1, 1},
                                           ReviveCase{"Three", 3, 3}, ReviveCase{"MoreThanTheTemplate", 5, 3}),
                         [](const ::testing::TestParamInfo<ReviveCase>& i) { return std::string(i.param.name); });

// A lake across the lane (z 4 to 6): units swim through it, refuse to stand as dummies or idle
// in the water when the stick is let go, swim on when it is pressed again, and run once out.
TEST_F(PlayLevel, TheSquadSwimsAcrossALakeAndRunsOnBeyondIt) {
  BootInto("Test/TestLake");
  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  Tavik::Baby* leader = group->LeaderBaby();
  using S = Tavik::Baby::BabyState;
  TapAndHoldUp(2000);
  ASSERT_TRUE(StepUntil([&] { return leader->transform().position().z > 5.0f; }, 600));
  EXPECT_EQ(leader->State(), S::Swim);
  EXPECT_TRUE(leader->InWater());

  // Let go in the water: no dummy pose there, the unit stays a swimmer and stops.
  script.AtFrame(Frame() + 1, engine::InputEvent::Up(kStickUp));
  Steps(30);
  EXPECT_EQ(leader->State(), S::Swim);
  const float stoppedAt = leader->transform().position().z;
  Steps(30);
  EXPECT_NEAR(leader->transform().position().z, stoppedAt, 0.05f);
  EXPECT_FALSE(leader->ChangeState(S::Idle, true)) << "a swimmer stood up in the water";

  // Press again: it swims on and runs once it is out of the lake.
  Drag(Frame() + 1, kStickAt, kStickUp, 2000);
  ASSERT_TRUE(StepUntil([&] { return leader->transform().position().z > 6.8f; }, 600))
      << "stuck in the lake at z " << leader->transform().position().z;
  Steps(2);
  EXPECT_FALSE(leader->InWater());
  EXPECT_EQ(leader->State(), S::Running);
  for (Tavik::Baby* b : group->Babies()) {
    if (!b->InWater()) {
      EXPECT_NE(b->State(), S::Swim) << b->gameObject().name() << " swims on dry ground";
    }
  }
}

// The play test levels pass the built-level content checks: the squad stands on walkable
// ground at set-up, the boarding point lies on the mesh, and nothing is warned about.
class PlayLevelContent : public RealGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayLevelContent, PassesTheBuiltLevelChecksWithoutAWarning) {
  UseSurfaceErosion();
  content = std::make_unique<engine::Content>(root / "content", registry);
  engine::ContentStatus status;
  Tavik::ValidateLevel(*content, std::string("Levels/Test/") + GetParam(), status);
  EXPECT_TRUE(status.errors.empty()) << status.Summary();
  EXPECT_TRUE(status.warnings.empty()) << status.Summary();
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayLevelContent, ::testing::Values("TestPlay", "TestLane", "TestLake"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST_F(PlayLevel, ALevelWithoutABlueUnitEndsTheAttemptAsLostWithAClearLogLine) {
  Write("Levels/Test/NoBlue.json", R"({"kind": "template", "root": {"name": "NoBlue",
    "components": [{"type": "Field", "length": 2, "grassSkin": "Grass/GrassSkin"},
                   {"type": "Level", "shipName": "Ship", "field": ""}],
    "children": [{"name": "Caged", "transform": {"position": [0, 0, 1]},
                  "components": [{"type": "Baby", "isWhite": true}]}]}})");
  WriteList("Level,Note\nTest/NoBlue,\n");
  engine::LogCapture log;
  Boot();
  ASSERT_TRUE(StepUntil([] { return Tavik::Gameplay::Instance() != nullptr && Tavik::Gameplay::Instance()->gameEnded; }, 600));
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the level has no blue unit; the attempt ends as lost"));
  EXPECT_EQ(gp->StateManager().CurrentState(), &gp->loseState());
  EXPECT_TRUE(Tavik::BabyGroup::Instance()->Babies().empty());
  // A tap afterwards neither starts the attempt nor wins it.
  script.AtFrame(Frame() + 1, engine::InputEvent::Down(kStickAt));
  script.AtFrame(Frame() + 2, engine::InputEvent::Up(kStickAt));
  Steps(10);
  EXPECT_NE(gp->StateManager().CurrentState(), &gp->winState());
}

}  // namespace
}  // namespace play_test
