#include "level/field/level_validation.h"

#include <cmath>

#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>
#include <memory>
#include <sstream>

#include "enemies/guards/guard_validation.h"
#include "framework/assets/asset_manager.h"
#include "framework/assets/level_list.h"
#include "level/control/gameplay.h"
#include "level/field/field.h"
#include "level/field/level.h"
#include "level/field/ship.h"
#include "level/props/latch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/json_depth.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_system.h"
#include "squad/units/baby.h"

namespace Tavik {
namespace {

// The boot scene's AssetManager object, as a one-object template (the rest of that scene starts
// services a check has no use for). Empty when the scene or the object is not there.
engine::Json AssetManagerTemplate(const engine::Content& content) {
  std::ifstream in(content.root() / "scenes" / "GameManager.scene.json", std::ios::binary);
  if (!in) return {};
  engine::Json scene = engine::Json::parse(in, nullptr, false);
  if (scene.is_discarded() || !scene.contains("roots") || !scene["roots"].is_array()) return {};
  // Too deep to copy safely; the content check reports the file.
  if (engine::JsonValueNestingDepth(scene, engine::kMaxJsonDepth + 1) > engine::kMaxJsonDepth) return {};
  for (const engine::Json& root : scene["roots"]) {
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) continue;
    for (const engine::Json& c : root["components"])
      if (c.is_object() && c.value("type", "") == "AssetManager") {
        engine::Json object = {{"name", "AssetManager"}, {"components", engine::Json::array({c})}};
        return {{"kind", "template"}, {"root", object}};
      }
  }
  return {};
}

std::string FileOf(const engine::Content& content, const std::string& id) {
  const engine::ResourceEntry* e = content.Find(id);
  return e != nullptr ? e->file : id;
}

// An object's path from the level's root ("Level_001/Ship"), as the level's file has it.
std::string PathInLevel(const engine::GameObject& object, const engine::GameObject& levelRoot) {
  const std::string path = object.path();
  const std::string base = levelRoot.path();
  if (path.compare(0, base.size(), base) == 0) return levelRoot.name() + path.substr(base.size());
  return path;
}

}  // namespace

void ValidateLevel(engine::Content& content, const std::string& levelId, engine::ContentStatus& ioStatus) {
  const std::string file = FileOf(content, levelId);
  // The field points the grass's navigation context at this scratch world: let go of it after.
  struct ForgetNav {
    ~ForgetNav() { GrassField::Nav() = {}; }
  } forgetNav;
  engine::World world;
  engine::ContentStatus scratch;  // load problems are the general validation's to report

  engine::Scene& boot = world.CreateScene("GameManager");
  const engine::Json assets = AssetManagerTemplate(content);
  if (!assets.is_null()) content.InstantiateJson(assets, "scenes/GameManager.scene.json", boot, nullptr, &scratch);

  engine::Scene& screen = world.CreateScene("Gameplay");
  if (!content.LoadSceneInto(screen, scratch) || Gameplay::Instance() == nullptr) {
    ioStatus.Error(file, "", "", "the level cannot be checked: the Gameplay scene does not load");
    return;
  }
  Gameplay& gameplay = *Gameplay::Instance();
  engine::NavMeshSurface* surface = gameplay.NavSurface();
  if (surface == nullptr) {
    ioStatus.Error(file, "", "", "the level cannot be checked: the Gameplay scene has no navigation surface");
    return;
  }

  engine::GameObject* made = nullptr;
  {
    engine::LogCapture quiet(false);  // the field logs what it reports through SetupError
    made = content.Instantiate(levelId, &surface->gameObject(), &scratch);
  }
  if (made == nullptr) {
    ioStatus.Error(file, "", "", "the level cannot be built:\n" + scratch.Summary());
    return;
  }
  Level* level = made->GetComponent<Level>();
  if (level == nullptr) return;  // not a level template

  if (Field* field = level->Field(); field != nullptr && !field->SetupError().empty())
    ioStatus.Error(file, made->name(), "Field", "the field's set-up failed: " + field->SetupError());

  if (level->BlueBabies().empty())
    ioStatus.Error(file, made->name(), "", "the level has no blue squad unit");

  // A latch's touch radius is 2 / its local scale x: one flattened across could never be pulled.
  for (::Latch* latch : made->GetComponentsInChildren<::Latch>(true)) {
    const float sx = latch->transform().localScale().x;
    if (!(std::abs(sx) > 1e-6f) || !std::isfinite(sx))
      ioStatus.Error(file, PathInLevel(latch->gameObject(), *made), "Latch",
                     "the latch's local scale x is 0: its head could never be touched");
  }

  // Guards' sectors and routes, against the walkable ground of set-up.
  ValidateEnemies(*made, world, file, ioStatus);

  const bool hasMesh = surface->navSurface() != nullptr && surface->navSurface()->TileCount() > 0;
  // The squad starts on the level-placed cut under it: the first blue unit must stand on the
  // walkable ground of set-up, or it could never move (it walks only where grass is cut).
  if (hasMesh && !level->BlueBabies().empty()) {
    Baby* first = level->BlueBabies().front();
    engine::NavMeshHit hit;
    if (!engine::NavSystem::Ensure(world).SamplePosition(first->transform().position(), kStartGroundTolerance, hit))
      ioStatus.Error(file, PathInLevel(first->gameObject(), *made), "",
                     "the squad's first unit stands on no walkable ground at set-up: cut the grass under the squad");
  }
  // A unit cuts 0.5 ahead of itself (0.1 ahead, radius 0.4); the surface erodes the walkable
  // ground by its agent radius, so with 0.5 or more the cut never opens ground to walk on.
  if (surface->agentRadius >= kUnitCutReach)
    ioStatus.Error(file, "", "", "the Gameplay navigation surface's agentRadius " + std::to_string(surface->agentRadius) +
                                       " is not below a unit's cut reach of 0.5: the squad cannot walk into the grass");

  ::Ship* ship = level->Field() != nullptr ? level->Field()->Ship() : nullptr;
  if (ship == nullptr) return;  // a boss level or a broken finish: the set-up error says which
  if (!ship->gameObject().activeInHierarchy()) return;  // the finish is off on boss levels
  const glm::vec3 point = ship->PosInside();
  if (!hasMesh) {
    // Nothing walkable before play (the ground appears with the grass in play): nothing to check
    // the boarding point against.
    ioStatus.Warning(file, PathInLevel(ship->gameObject(), *made), "inside",
                     "the built level has no navigation mesh before play; the boarding point is not checked");
    return;
  }
  engine::NavMeshHit hit;
  if (!engine::NavSystem::Ensure(world).SamplePosition(point, kBoardingPointTolerance, hit)) {
    std::ostringstream msg;
    msg << "the boarding point (" << point.x << ", " << point.y << ", " << point.z
        << ") is not on the navigation mesh of the built level (within " << kBoardingPointTolerance << ")";
    engine::NavMeshHit near;
    if (engine::NavSystem::Ensure(world).SamplePosition(point, 2.0f, near))
      msg << "; the nearest point on it is (" << near.position.x << ", " << near.position.y << ", " << near.position.z << ")";
    ioStatus.Error(file, PathInLevel(ship->gameObject(), *made), "inside", msg.str());
  }
}

void ValidateLevels(engine::Content& content, engine::ContentStatus& ioStatus) {
  std::string text;
  if (!content.LoadText("Levels/LevelsList", text)) return;  // the level list check reports it
  std::vector<std::string> entries;
  try {
    entries = ReadLevelColumn(ParseCsv(text, "Levels/LevelsList"), "Levels/LevelsList");
  } catch (const std::exception&) {
    return;  // reported by the level list check
  }
  std::set<std::string> done;
  for (const std::string& entry : entries) {
    if (entry.empty()) continue;
    // An entry names "Levels/<entry>" or a full id, as the level load resolves it.
    std::string id = "Levels/" + entry;
    const engine::ResourceEntry* e = content.Find(id);
    if (e == nullptr) {
      id = entry;
      e = content.Find(id);
    }
    if (e == nullptr || e->format != engine::ResourceFormat::Json || !done.insert(id).second) continue;
    ValidateLevel(content, id, ioStatus);
  }
}

void ValidateSquadGroup(engine::Content& content, const std::string& groupId, engine::ContentStatus& ioStatus) {
  const std::string file = FileOf(content, groupId);
  if (content.Find(groupId) == nullptr) {
    ioStatus.Error(file, "", "", "the squad group template is missing");
    return;
  }
  engine::World world;
  engine::Scene& scene = world.CreateScene("Check");
  engine::ContentStatus scratch;
  engine::GameObject* made = nullptr;
  {
    engine::LogCapture quiet(false);
    made = content.Instantiate(groupId, scene, &scratch);
  }
  if (made == nullptr) return;  // reported by the general validation
  const std::vector<Baby*> units = made->GetComponentsInChildren<Baby>(true);
  if (units.empty()) ioStatus.Error(file, made->name(), "", "the squad group holds no squad unit");
}

}  // namespace Tavik
