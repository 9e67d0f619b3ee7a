// Every level of the list, built as in play: once all its grass is mown every unit has a complete
// path to the finish vehicle's boarding point; walls, hedges and ditches are off the mesh, bridge
// decks on it, lakes are water that can be swum. (Mown blocks at the field's edge reach past the
// grass, so obstacles meant to close the road must reach past it too.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/app.h"
#include "framework/assets/level_list.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/grass_field.h"
#include "level/field/level.h"
#include "level/field/ship.h"
#include "level/props/door.h"
#include "level/props/glass_wall.h"
#include "level/props/latch.h"
#include "level/props/vents.h"
#include "platform/physics/collider.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_system.h"
#include "platform/storage/storage_paths.h"
#include "squad/units/baby.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Builds each listed level inside a real gameplay screen and asks the navigation mesh whether it
// can be played. ListedLevels supplies the level names; for each one the fixture sets up scratch
// storage and content, and keeps the level's JSON beside the built objects. Build creates the
// world, OpenGates clears what play would clear, and MowEverything cuts the grass and bakes the
// mesh. The tests then take places from the JSON and look them up on that mesh, so gates must be
// opened before the bake.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs while the tests are being registered, where an exception would stop the whole program. A
// list that cannot be read therefore gives no levels.
std::vector<std::string> ListedLevels() {
  const std::string text = ReadFile(fs::path(GAME_CONTENT_DIR) / "Levels" / "LevelsList.csv");
  try {
    return Tavik::ReadLevelColumn(Tavik::ParseCsv(text, "LevelsList"), "LevelsList");
  } catch (const std::exception&) {
    return {};
  }
}

// The boot scene's AssetManager object as a one-object template.
Json AssetManagerTemplate() {
  // Parsing with exceptions off turns a missing or broken file into a discarded value. Only root
  // objects are searched, and only the matching component is copied, so the rest of the boot scene
  // stays out of the test world.
  Json scene = Json::parse(ReadFile(fs::path(GAME_CONTENT_DIR) / "scenes" / "GameManager.scene.json"), nullptr, false);
  if (scene.is_discarded()) return {};
  for (const Json& root : scene["roots"])
    for (const Json& c : root.value("components", Json::array()))
      if (c.value("type", "") == "AssetManager")
        return {{"kind", "template"}, {"root", {{"name", "AssetManager"}, {"components", Json::array({c})}}}};
  // A default JSON value is null, which Build checks for.
  return {};
}

// Reads a three-number array from the object's transform. A key that is left out gives the
// fallback, so a bridge without "scale" counts as (1, 1, 1).
glm::vec3 Vec(const Json& object, const char* key, glm::vec3 fallback) {
  const Json t = object.value("transform", Json::object());
  if (!t.contains(key)) return fallback;
  return {t[key][0].get<float>(), t[key][1].get<float>(), t[key][2].get<float>()};
}

// Searching backwards from position 0 can match only at the start: "Wall2" has the prefix "Wall",
// "GlassWall" does not.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class LevelRoads : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so it needs a string of its own that it may
    // change.
    std::string tmpl = (fs::temp_directory_path() / "level-roads-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    data = tmpl;
    engine::StorageConfig c;
    c.dataDir = data / "data";
    c.settingsFile = data / "settings.json";
    // Storage points at the scratch folder before the process state is reset, so whatever opens
    // storage afterwards finds the scratch paths.
    engine::SetStorageConfig(c);
    engine::ResetProcessState();
    Tavik::RegisterAllComponents(registry);
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry);
    file = Json::parse(ReadFile(fs::path(GAME_CONTENT_DIR) / "Levels" / (GetParam() + ".json")), nullptr, false);
    ASSERT_FALSE(file.is_discarded()) << GetParam() << ".json does not parse";
  }
  // The world goes first, while the content its objects came from still exists; the folder is
  // removed last, after storage has let go of it. Passing ec keeps a failed removal from throwing.
  void TearDown() override {
    world.reset();
    content.reset();
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    std::error_code ec;
    fs::remove_all(data, ec);
  }

  // Builds the level under the navigation surface of a fresh gameplay screen, as a level start.
  void Build() {
    world = std::make_unique<engine::World>();
    engine::ContentStatus status;
    engine::Scene& boot = world->CreateScene("GameManager");
    const Json assets = AssetManagerTemplate();
    ASSERT_FALSE(assets.is_null());
    // The asset manager is created before the gameplay scene is loaded, in the order of a real
    // start.
    ASSERT_NE(content->InstantiateJson(assets, "scenes/GameManager.scene.json", boot, nullptr, &status), nullptr);
    engine::Scene& screen = world->CreateScene("Gameplay");
    ASSERT_TRUE(content->LoadSceneInto(screen, status)) << status.Summary();
    ASSERT_NE(Tavik::Gameplay::Instance(), nullptr);
    surface = Tavik::Gameplay::Instance()->NavSurface();
    ASSERT_NE(surface, nullptr);
    {
      engine::LogCapture quiet(false);
      root = content->Instantiate("Levels/" + GetParam(), &surface->gameObject(), &status);
    }
    ASSERT_NE(root, nullptr) << status.Summary();
    level = root->GetComponent<Tavik::Level>();
    ASSERT_NE(level, nullptr);
    field = level->Field();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->SetupError(), "");
    ASSERT_NE(field->Ship(), nullptr);
  }

  // Cuts every tuft of the field and rebuilds the whole mesh with all the mown ground.
  void MowEverything() {
    // The cut is one straight line along z, from -3.4 to end + 0.2, which is BLOCK_WIDTH * length
    // - 3.0. It grows with the field, so longer levels are mown to their end too.
    const float end = Tavik::Field::BLOCK_WIDTH * float(field->length) - 3.2f;
    field->Grass().Carve(glm::vec3(0, 0, -3.4f), glm::vec3(0, 0, end + 0.2f), 2.7f);
    engine::NavBounds all;
    // Without limit in plan for practical purposes, but only half a unit up and down, so the
    // ground near y = 0 is collected.
    all.min = glm::vec3(-1.0e6f, -0.5f, -1.0e6f);
    all.max = glm::vec3(1.0e6f, 0.5f, 1.0e6f);
    // The order matters: the mown pieces must exist while the mesh is baked and are cleared only
    // afterwards. The bake finishes within the call, so paths can be asked for at once.
    field->CollectWalkable(all);
    ASSERT_TRUE(Tavik::GrassField::BuildNavMeshNow());
    field->CleanUpWalkable();
  }

  // Opens what play opens: every latch pulled out (its object moved back along its head's -right
  // axis by its length), every timed door open, every glass wall broken.
  void OpenGates() {
    // Passing true includes inactive objects. With the head at (0, 0, 5), its right along +x and a
    // length of 3, the latch ends at (-3, 0, 5). A latch without a head uses its own position and
    // axis.
    for (::Latch* latch : root->GetComponentsInChildren<::Latch>(true)) {
      const glm::vec3 head = latch->head ? latch->head->transform().position() : latch->transform().position();
      const glm::vec3 right = latch->head ? latch->head->transform().right() : latch->transform().right();
      latch->transform().SetPosition(head - right * latch->distance());
    }
    for (::Door* door : root->GetComponentsInChildren<::Door>(true)) {
      // Both parts are optional: the blocker is switched off so it no longer cuts the mesh, and
      // the wing jumps straight to its end place without waiting for the timer.
      if (engine::GameObject* blocker = door->navObject.get()) blocker->SetActive(false);
      if (door->wing && door->endWing) door->wing->transform().SetPosition(door->endWing->transform().position());
    }
    for (Tavik::GlassWallBase* wall : root->GetComponentsInChildren<Tavik::GlassWallBase>(true)) wall->Active();
  }
  // Where the units walk from: their places, or the far opening of the vents that carry them past
  // a wall.
  glm::vec3 WalkFrom(const Tavik::Baby& unit) const {
    // Keeps the opening with the largest z, if it lies ahead of the unit. A unit at z 0 with
    // openings at 10 and 14 starts from 14; openings behind it change nothing.
    glm::vec3 from = unit.transform().position();
    for (::Vents* vents : root->GetComponentsInChildren<::Vents>(true))
      for (const engine::ObjectHandle& opening : {vents->pointA, vents->pointB})
        if (engine::GameObject* o = opening.get(); o != nullptr && o->transform().position().z > from.z)
          from = o->transform().position();
    return from;
  }

  bool OnMesh(const glm::vec3& p, float within) const {
    engine::NavMeshHit hit;
    return engine::NavSystem::Ensure(*world).SamplePosition(p, within, hit);
  }

  // Looks at the direct children of the level's root in the file, not deeper.
  std::vector<Json> Objects(const std::string& prefix) const {
    std::vector<Json> out;
    for (const Json& c : file["root"].value("children", Json::array()))
      if (StartsWith(c.value("name", ""), prefix)) out.push_back(c);
    return out;
  }

  fs::path data;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
  // The level as written, used as the expectation; the pointers below lead into the world and are
  // dead once it is reset.
  Json file;
  engine::NavMeshSurface* surface = nullptr;
  engine::GameObject* root = nullptr;
  Tavik::Level* level = nullptr;
  Tavik::Field* field = nullptr;
};

TEST_P(LevelRoads, EveryUnitReachesTheVehicleOnceMown) {
  // An ASSERT inside a helper leaves only that helper, so this wrapper is needed to stop the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(Build());
  const std::vector<Tavik::Baby*> units = level->BlueBabies();
  ASSERT_FALSE(units.empty());
  EXPECT_EQ(units.front()->gameObject().name(), "Baby0");  // the leader
  // The mesh is baked in the next step from what stands then; a gate opened later would still
  // block the path.
  OpenGates();
  ASSERT_NO_FATAL_FAILURE(MowEverything());
  const glm::vec3 inside = field->Ship()->PosInside();
  for (Tavik::Baby* unit : units) {
    engine::NavPath path;
    ASSERT_TRUE(engine::NavSystem::Ensure(*world).CalculatePath(WalkFrom(*unit), inside,
                                                                engine::kNavAllAreas, path));
    std::ostringstream corners;
    for (const glm::vec3& c : path.corners) corners << " (" << c.x << ", " << c.y << ", " << c.z << ")";
    // Having a path is not enough, since it may end short of the target. The corners in the
    // message show where it stops.
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete)
        << unit->gameObject().name() << " cannot reach the vehicle; the path goes" << corners.str();
    if (getenv("LEVEL_ROADS_TRACE")) std::cout << unit->gameObject().name() << corners.str() << "\n";
  }
}

TEST_P(LevelRoads, ObstaclesAreOffTheMeshAndDecksAndWaterAreWhereDescribed) {
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(MowEverything());
  for (const std::string prefix : {"Wall", "Hedge"})
    for (const Json& wall : Objects(prefix)) {
      glm::vec3 c = Vec(wall, "position", glm::vec3(0));
      // An object's position may lie above the ground, so the check is made at ground level. Mesh
      // within 0.3 of the centre already counts as a gap.
      c.y = 0.0f;
      EXPECT_FALSE(OnMesh(c, 0.3f)) << wall["name"] << " does not block";
    }
  const std::vector<Json> bridges = Objects("Bridge");
  for (const Json& bridge : bridges) {
    const glm::vec3 c = Vec(bridge, "position", glm::vec3(0));
    const glm::vec3 s = Vec(bridge, "scale", glm::vec3(1));
    // The deck's top is half its height above its centre: y -0.1 with scale 0.2 gives 0.0.
    EXPECT_TRUE(OnMesh(glm::vec3(c.x, c.y + s.y * 0.5f, c.z), 0.15f)) << bridge["name"] << " deck is not walkable";
  }
  for (const Json& ditch : Objects("Ditch")) {
    if (ditch["name"].get<std::string>().find("Cut") != std::string::npos) continue;
    const glm::vec3 c = Vec(ditch, "position", glm::vec3(0));
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) {
      bool onBridge = false;
      for (const Json& bridge : bridges) {
        const glm::vec3 b = Vec(bridge, "position", glm::vec3(0));
        const glm::vec3 s = Vec(bridge, "scale", glm::vec3(1));
        // Skips points covered by a bridge that spans the ditch's centre line. A bridge at x 0
        // with scale 2 covers up to 1.6, leaving -2 and 2 to test. The 0.6 margin is wider than
        // the 0.2 search below, so the deck's edge is not taken for a walkable ditch.
        onBridge |= std::abs(x - b.x) < s.x * 0.5f + 0.6f && std::abs(c.z - b.z) < s.z * 0.5f;
      }
      if (!onBridge) {
        EXPECT_FALSE(OnMesh(glm::vec3(x, 0.0f, c.z), 0.2f)) << ditch["name"] << " is walkable at x " << x;
      }
    }
  }
  const std::vector<Json> lakes = Objects("Lake");
  // Comparing the counts catches a lake that is in the file but was not taken up by the level.
  EXPECT_EQ(level->Lakes().size(), lakes.size());
  for (const Json& lake : lakes) {
    const glm::vec3 c = Vec(lake, "position", glm::vec3(0));
    EXPECT_TRUE(level->InWater(glm::vec3(c.x, 0.0f, c.z))) << lake["name"] << " centre is not water";
    // Swimming needs mesh too: a lake that is water but off the mesh would stop the units at its
    // shore.
    EXPECT_TRUE(OnMesh(glm::vec3(c.x, 0.0f, c.z), 0.1f)) << lake["name"] << " cannot be swum";
  }
  EXPECT_FALSE(level->InWater(field->Ship()->PosInside()));
}

// The level name becomes the test name, so it has to be made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Listed, LevelRoads, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
// With an empty list there would be no instance, which GoogleTest reports as a failure unless it
// is allowed here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelRoads);

}  // namespace
