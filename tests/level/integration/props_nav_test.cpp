// The props' navigation rebuilds in the real game: a floor with a wall across it whose one gap a
// prop holds. Before the prop opens there is no complete path through the gap; after its rebuild
// there is (latch, card door, both glass walls) - and a timed door takes it away when it closes.
#include <cmath>
#include <string>
#include <vector>

#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "platform/render/camera.h"
#include "squad/group/baby_group.h"
#include "level/props/door.h"
#include "level/props/grass_machine.h"
#include "level/props/prop_services.h"
#include "level/props/glass_wall.h"
#include "level/props/latch.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"
#include "real_game_fixture.h"

namespace play_test {
namespace {

// A level of bare floor (no grass: all of it is walkable, a navigation element as the generator's
// pads are, so the partial rebuilds collect it, and so are the walls) crossed at z = 6 by two walls that leave
// a gap 1.8 wide about x = 0, with `prop` (an object) added.
std::string GapLevel(const std::string& prop) {
  return R"({"kind": "template", "root": {"name": "TestProps",
  "components": [{"type": "Field", "length": 2}, {"type": "Level", "shipName": "ShipTest", "field": ""}],
  "children": [
    {"name": "Floor", "transform": {"position": [0, -0.1, 6], "scale": [8, 0.2, 30]}, "components": [{"type": "BoxCollider"}, {"type": "NavElement"}]},
    {"name": "Baby0", "template": "Characters/Baby", "transform": {"position": [0, 0, 1]}},
    {"name": "WallL", "layer": 17, "transform": {"position": [-2.45, 0.4, 6], "scale": [3.1, 0.8, 0.5]},
     "components": [{"type": "BoxCollider"}, {"type": "NavMeshModifier", "overrideArea": true, "area": 1}, {"type": "NavElement"}]},
    {"name": "WallR", "layer": 17, "transform": {"position": [2.45, 0.4, 6], "scale": [3.1, 0.8, 0.5]},
     "components": [{"type": "BoxCollider"}, {"type": "NavMeshModifier", "overrideArea": true, "area": 1}, {"type": "NavElement"}]},
    )" + prop + R"(]}})";
}

class PropsNav : public RealGame {
 protected:
  void Play(const std::string& prop) {
    Write("Levels/Test/TestProps.json", GapLevel(prop));
    WriteList("Level,Note\nTest/TestProps,\n");
    Boot();
    ASSERT_TRUE(StepUntil(
        [] {
          Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
          Tavik::BabyGroup* g = Tavik::BabyGroup::Instance();
          return gp != nullptr && gp->Level() != nullptr && gp->NavSurface() != nullptr &&
                 gp->NavSurface()->navSurface() != nullptr && g != nullptr && g->Initialized() &&
                 g->LeaderBaby() != nullptr;
        },
        600))
        << "the level never loaded";
    Steps(3);
    level = Tavik::Gameplay::Instance()->LevelObject();
  }
  // Whether the mesh has a complete path from before the wall to beyond it.
  bool Through() const {
    engine::NavMeshSurface* surface = Tavik::Gameplay::Instance()->NavSurface();
    engine::NavPath path;
    if (!surface->navSurface()->CalculatePath({0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 9.0f}, engine::kNavAllAreas, path))
      return false;
    return path.status == engine::NavPathStatus::Complete;
  }
  template <class T>
  T* Prop() const {
    std::vector<T*> found = world->FindObjectsOfType<T>(true);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
  }
  engine::GameObject* level = nullptr;
};

TEST_F(PropsNav, APulledLatchOpensTheGapOnceItsSlideEndsAndTheWholeMeshIsRebuilt) {
  Play(R"({"name": "Latch0", "template": "Props/Latch", "transform": {"position": [-1.2, 0.3, 6], "rotation": [0, 90, 0]}})");
  ::Latch* latch = Prop<::Latch>();
  ASSERT_NE(latch, nullptr);
  EXPECT_FALSE(Through()) << "the pin closes the gap";
  ASSERT_TRUE(latch->Activate());
  ASSERT_TRUE(StepUntil([&] { return latch->SlideDone(); }, 60));
  Steps(3);
  EXPECT_TRUE(Through());
}

// The field gathers the level's latches and passes the live touches on to them; the tutorial
// hand points at the latch once the squad walks into its box and goes when the latch is pulled.
TEST_F(PropsNav, ATapOnTheHeadInPlayPullsTheLatchAndTheTutorialHandGoes) {
  Play(R"({"name": "Latch0", "template": "Props/Latch", "transform": {"position": [-1.2, 0.3, 6], "rotation": [0, 90, 0]}},
    {"name": "Tutorial", "transform": {"position": [0, 0.5, 2.5]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 1, 1]},
                    {"type": "TutorialTrigger", "colliderBox": "Tutorial", "hand": "Tutorial/Hand", "headLatchCollider": "Latch0/Head"}],
     "children": [{"name": "Hand"}]})");
  ::Latch* latch = Prop<::Latch>();
  ASSERT_NE(latch, nullptr);
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  ASSERT_EQ(gp->Level()->Field()->Latches().size(), 1u);
  engine::Transform* handAt = level->transform().Find("Tutorial/Hand");
  ASSERT_NE(handAt, nullptr);
  engine::GameObject* hand = &handAt->gameObject();
  EXPECT_FALSE(latch->head->enabled()) << "the tutorial keeps the head off until the squad comes";

  // Tap to play (again until the home overlay takes it), then the squad reaches the tutorial's box.
  for (int i = 0; i < 30 && !gp->Started(); ++i) {
    script.AtFrame(Frame() + 1, engine::InputEvent::Down({360.0f, 900.0f}));
    script.AtFrame(Frame() + 2, engine::InputEvent::Up({360.0f, 900.0f}));
    Steps(10);
  }
  ASSERT_TRUE(gp->Started());
  Steps(5);
  engine::Transform* tutorial = level->transform().Find("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  engine::SendTriggerEnter(tutorial->gameObject(), *Tavik::BabyGroup::Instance()->LeaderBaby()->GetComponent<engine::Collider>());
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_TRUE(latch->head->enabled());
  Steps(2);

  const glm::vec3 head = gp->Camera()->WorldToScreenPoint(latch->head->transform().position());
  script.AtFrame(Frame() + 1, engine::InputEvent::Down({head.x, head.y}));
  script.AtFrame(Frame() + 3, engine::InputEvent::Up({head.x + 5.0f, head.y}));
  ASSERT_TRUE(StepUntil([&] { return latch->activated; }, 30)) << "the tap on the head pulled it";
  EXPECT_FALSE(hand->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return latch->SlideDone(); }, 60));
  Steps(3);
  EXPECT_TRUE(Through());
}

TEST_F(PropsNav, AClosedTimedDoorTakesThePathAwayAndItsOpeningGivesItBack) {
  Play(R"({"name": "Door0", "template": "Props/Door", "transform": {"position": [0, 0, 6]}})");
  ::Door* door = Prop<::Door>();
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(StepUntil([&] { return door->IsOpen(); }, 120));
  Steps(3);
  EXPECT_TRUE(Through()) << "open";
  ASSERT_TRUE(StepUntil([&] { return door->CurrentPhase() == ::Door::Phase::Closed; }, 400));
  Steps(3);
  EXPECT_FALSE(Through()) << "closed";
  ASSERT_TRUE(StepUntil([&] { return door->IsOpen(); }, 400));
  Steps(3);
  EXPECT_TRUE(Through()) << "open again";
}

TEST_F(PropsNav, ACardDoorOpenedByTheLeadersCardLetsThePathThroughAfterItSinks) {
  Play(R"({"name": "CardDoor0", "template": "Props/CardDoor", "transform": {"position": [0, 0, 6]}})");
  auto* card = Prop<Tavik::CardDoor>();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(Through());
  Tavik::Baby* leader = Tavik::BabyGroup::Instance()->LeaderBaby();
  ASSERT_NE(leader, nullptr);
  leader->TakeOpenDoorCard(world->CreateObject("DoorCard", card->gameObject().scene()));
  ASSERT_TRUE(leader->HasCardOpenDoor());
  engine::SendTriggerEnter(card->gameObject(), *leader->GetComponent<engine::Collider>());
  EXPECT_FALSE(leader->HasCardOpenDoor());
  Steps(30);
  EXPECT_FALSE(Through()) << "still sinking";
  ASSERT_TRUE(StepUntil([&] { return card->Opened(); }, 120));
  Steps(3);
  EXPECT_TRUE(Through());
}

struct GlassCase {
  const char* name;
  const char* prop;
};

class GlassNav : public PropsNav, public testing::WithParamInterface<GlassCase> {};

// The framed wall stands under a group moved to the gap: its unwalkable area must land where the
// wall stands (its world place), not at the group's local values under the navigation root.
TEST_P(GlassNav, TheUnbrokenWallClosesTheGapAndBreakingItOpensIt) {
  Play(GetParam().prop);
  auto* wall = Prop<Tavik::GlassWallBase>();
  ASSERT_NE(wall, nullptr);
  engine::NavMeshModifier* modifier = wall->navMeshModifier.get();
  ASSERT_NE(modifier, nullptr);
  EXPECT_NE(modifier->transform().parent(), &wall->transform()) << "moved under the navigation root";
  EXPECT_NEAR(modifier->transform().position().z, 6.0f, 0.05f);
  EXPECT_NEAR(modifier->transform().position().x, 0.0f, 0.05f);
  EXPECT_FALSE(Through());
  wall->Active();
  Steps(3);
  EXPECT_TRUE(Through());
}

INSTANTIATE_TEST_SUITE_P(
    Walls, GlassNav,
    testing::Values(
        GlassCase{"GlassWall", R"({"name": "Glass0", "template": "Props/GlassWall", "transform": {"position": [0, 0, 6], "scale": [1.9, 1.2, 0.15]}})"},
        GlassCase{"FramedGlassWall", R"({"name": "Group", "transform": {"position": [0, 0, 6]}, "children": [
          {"name": "Glass0", "template": "Props/GlassWall02", "transform": {"scale": [1.9, 1.2, 0.15]}}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A mowing machine driving over fresh grass cuts again only once it is more than 0.1 from its
// last cut (so not every frame at a slow speed), and each cut that mowed asks a rebuild around
// its strip; once its run is over it cuts nothing more.
TEST_F(RealGame, TheMowingMachineCutsEachTimeItIsMoreThanATenthFromItsLastCut) {
  Write("Levels/Test/TestMower.json", R"({"kind": "template", "root": {"name": "TestMower",
  "components": [{"type": "Field", "length": 2, "grassSkin": "Grass/GrassSkin"}, {"type": "Level", "shipName": "Ship", "field": ""}],
  "children": [
    {"name": "StartCarve", "transform": {"position": [0, 0, 0.5], "scale": [2.4, 1, 2.4]}, "components": [{"type": "Carve"}]},
    {"name": "Baby0", "template": "Characters/Baby", "transform": {"position": [0, 0, 0.5]}},
    {"name": "Mower0", "template": "Props/GrassMachine", "transform": {"position": [1.2, 0, 2]},
     "components": {"GrassMachine": {"usingTriger": false, "points": [[0, 0, 3]], "Velocity": 1.5}}}]}})");
  WriteList("Level,Note\nTest/TestMower,\n");
  std::vector<glm::vec2> centres;
  std::vector<double> times;
  engine::Subscription asked = Tavik::PropServices::OnRebuildAsked.Subscribe([&](const Tavik::PropRebuild& r) {
    // The machine's strip: clearRadius 0.15 and clearWidth 0.8 give a half-side of 0.427.
    if (!r.whole && std::abs((r.max.x - r.min.x) - 2.0f * std::sqrt(0.15f * 0.15f + 0.4f * 0.4f)) < 1e-3f) {
      centres.push_back((r.min + r.max) * 0.5f);
      times.push_back(world->time().timeAsDouble());
    }
  });
  Boot();
  ::GrassMachine* machine = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        std::vector<::GrassMachine*> found = world->FindObjectsOfType<::GrassMachine>();
        machine = found.empty() ? nullptr : found.front();
        return machine != nullptr && machine->Actived();
      },
      600));
  ASSERT_TRUE(StepUntil([&] { return !machine->Actived(); }, 600)) << "the run of 6 / 1.5 = 4 s never ended";
  const std::size_t cuts = centres.size();
  Steps(60);
  EXPECT_EQ(centres.size(), cuts) << "an idle machine cuts nothing";
  // 3 m at 1.25 cm a frame: a cut every 9 frames (8 frames make exactly 0.1, not more).
  ASSERT_GE(cuts, 20u);
  EXPECT_LE(cuts, 34u) << "it cut on almost every frame";
  for (std::size_t i = 1; i < cuts; ++i) {
    EXPECT_GT(glm::distance(centres[i], centres[i - 1]), 0.1f) << "cut " << i;
    EXPECT_LT(glm::distance(centres[i], centres[i - 1]), 0.2f) << "cut " << i;
  }
  EXPECT_NEAR(centres.front().x, 1.2f, 0.05f);
  EXPECT_GT(centres.back().y, centres.front().y + 2.5f) << "the strip lies ahead along the route";
}

}  // namespace
}  // namespace play_test
