#include "level/field/field.h"

#include "enemies/boss/boss.h"
#include "framework/assets/asset_manager.h"
#include "level/control/gameplay.h"
#include "level/field/finish.h"
#include "level/field/ground_tile.h"
#include "level/field/ground_walkable_size_controller.h"
#include "level/field/grass_skin.h"
#include "level/field/level.h"
#include "level/field/nav_element.h"
#include "level/field/ship.h"
#include "level/props/latch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/nav/nav_mesh_modifier.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/core/world.h"

namespace Tavik {

Field::Field() = default;
Field::~Field() = default;

std::vector<engine::NavMeshModifier*>& Field::navModifiers() { return GrassField::Nav().modifiers; }
float Field::tileSize() { return GrassField::Nav().tileSize; }
bool Field::noGrass() { return GrassField::noGrass; }

::Ship* Field::Ship() const { return ship_.get(); }
Tavik::Boss* Field::Boss() const { return boss_.get(); }
::Finish* Field::Finish() const { return finishComponent_.get(); }
engine::BoxCollider* Field::GroundCollider() const { return groundCollider_.get(); }
engine::Transform* Field::FinishTransform() const { return finish ? &finish->transform() : nullptr; }
engine::Transform* Field::SideTransform() const { return side ? &side->transform() : nullptr; }

void Field::ReportError(const std::string& what) {
  const std::string name = gameObject().name();
  engine::Log::Error("Level " + name + ": " + what);
  if (!setupError_.empty()) setupError_ += "\n";
  setupError_ += what;
}

void Field::OnCreate() { Setup(); }

void Field::OnDestroy() {
  rebuildApply_.Reset();
  GrassField::NavContext& nav = GrassField::Nav();
  if (nav.field == &grass_) nav.field = nullptr;
}

void Field::Setup() {
  if (setUp_) return;
  setUp_ = true;

  // 1. The level on the same object.
  Tavik::Level* level = gameObject().GetComponent<Tavik::Level>();
  level_ = engine::MakeHandle(level);
  if (level == nullptr) ReportError("the field's object carries no Level");
  GrassField::noGrass = level != nullptr && level->noGrass();

  // 2. The finish line, the ground strip and the boss.
  SetupFinishLine();

  // 3. The grass.
  Gameplay* gp = Gameplay::Instance();
  if (!GrassField::noGrass) BakeGrass();

  // 4. The skill-store entrance stays hidden (the switch that shows it is off); nothing to do
  //    while the entrance is not part of the game.

  // 5. Level-placed cuts.
  StartCarve();

  // 6. No grass: the screen's side strips go.
  if (gp != nullptr) {
    auto* sides = gp->gameObject().GetComponent<GroundWalkableSizeController>();
    if (sides == nullptr) {
      ReportError("the level controller carries no GroundWalkableSizeController");
    } else if (GrassField::noGrass) {
      sides->ClearNotWalkablSide();
    }
  }

  // 7.-9. Navigation.
  GrassField::NavContext& nav = GrassField::Nav();
  nav.field = &grass_;
  engine::NavMeshSurface* surface = gp != nullptr ? gp->NavSurface() : nullptr;
  nav.surface = surface;
  if (gp != nullptr) {
    nav.activeWalkable = gp->ActiveWalkable();
    nav.inactiveWalkable = gp->InactiveWalkable();
    nav.optimizingNav = gp->OptimizingNav() ? &gp->OptimizingNav()->gameObject() : nullptr;
  }
  nav.modifiers.clear();
  nav.tileSize = 0.0f;
  if (surface != nullptr) {
    // The level-placed cuts are walkable from the start: their pieces join the full build (held
    // under the active holder, as for a region rebuild), so a squad standing on a start cut is
    // on the navigation mesh at once.
    GrassField::BuildNavMeshNow();
    nav.tileSize = surface->voxelSize * static_cast<float>(surface->tileSize);
    surface->gameObject().GetComponentsInChildren<engine::NavMeshModifier>(nav.modifiers, true);
    // Simulated runs apply each frame's rebuilds in the next frame, whatever the machine's speed,
    // so a run does the same every time: before that frame's crowd update (as a rebuild that
    // lands within its own frame would be seen), while the workers overlap the frame between.
    surface->SetFixedRebuildLag(engine::sdk::Workers::Inline());
    rebuildApply_ = world().AddFrameHook(engine::FramePhase::Input, [] {
      engine::NavMeshSurface* s = GrassField::Nav().surface.get();
      if (s != nullptr && s->navSurface() != nullptr) s->navSurface()->ApplyDueResults();
    });
    if (engine::Transform* root = gp->OptimizingNav()) {
      for (NavElement* element : surface->gameObject().GetComponentsInChildren<NavElement>(true))
        element->transform().SetParent(root, true);
    }
  }

  // 10. Latches: the grass tick passes each frame on to them.
  latches_.clear();
  for (::Latch* latch : gameObject().GetComponentsInChildren<::Latch>(true)) latches_.push_back(engine::MakeHandle(latch));
  grass_.latchTick = [this] {
    for (const auto& handle : latches_)
      if (::Latch* latch = handle.get()) latch->DoFrame();
  };

  // 11. One redraw.
  UpdateGrassDisplay();
}

void Field::SetupFinishLine() {
  if (length <= 0) length = 1;
  Tavik::Level* level = level_.get();
  if (level == nullptr) {
    level = gameObject().GetComponent<Tavik::Level>();
    level_ = engine::MakeHandle(level);
  }
  engine::Content* content = engine::Content::Current();
  const float L = static_cast<float>(length);

  // The finish vehicle.
  if (!finish) {
    const std::string shipName = level != nullptr ? level->ShipName() : std::string();
    if (shipName.empty()) {
      ReportError("the level names no valid finish vehicle (shipName out of range)");
    } else if (content == nullptr) {
      ReportError("no content to load the finish template Finishes/" + shipName);
    } else {
      const std::string id = "Finishes/" + shipName;
      engine::GameObject* made = content->Instantiate(id, &gameObject());
      if (made == nullptr) ReportError("the finish template " + id + " is missing or broken");
      finish = engine::MakeHandle(made);
    }
  }
  if (engine::GameObject* f = finish.get()) {
    if (auto* ship = f->GetComponentInChildren<::Ship>(true)) {
      ship_ = engine::MakeHandle(ship);
    } else {
      ReportError("the finish object " + f->name() + " holds no Ship");
    }
  }

  // The ground strip.
  if (!side) {
    AssetManager* assets = AssetManager::Instance();
    const std::string id = assets != nullptr ? assets->Side().id : std::string();
    if (id.empty()) {
      ReportError("no ground strip template is set (AssetManager side)");
    } else if (content == nullptr) {
      ReportError("no content to load the ground strip " + id);
    } else {
      engine::GameObject* made = content->Instantiate(id, &gameObject());
      if (made == nullptr) ReportError("the ground strip template " + id + " is missing or broken");
      side = engine::MakeHandle(made);
    }
  }
  if (engine::GameObject* s = side.get()) {
    // The strip runs under the whole lane: it is what shots and blasts hit, never what the units
    // walk on (they walk where the grass is cut), so it stays out of the navigation build.
    if (s->GetComponent<engine::NavMeshModifier>() == nullptr) s->AddComponent<engine::NavMeshModifier>().ignoreFromBuild = true;
    if (auto* box = s->GetComponentInChildren<engine::BoxCollider>(true)) {
      groundCollider_ = engine::MakeHandle(box);
    } else {
      ReportError("the ground strip " + s->name() + " holds no box collider");
    }
  }

  // Place the finish 2 before the far end of the last section, just above the ground.
  if (engine::GameObject* f = finish.get()) f->transform().SetLocalPosition({0.0f, 0.01f, L * BLOCK_WIDTH - 2.0f});

  // The boss decides whether there is a finish vehicle at all.
  isBoss_ = false;
  boss_.Reset();
  bossPosition_ = glm::vec3(0.0f);
  if (Tavik::Boss* b = gameObject().GetComponentInChildren<Tavik::Boss>()) {
    isBoss_ = b->isBoss;
    if (isBoss_) {
      boss_ = engine::MakeHandle(b);
      bossPosition_ = b->transform().position();
    }
  }
  if (engine::GameObject* f = finish.get()) {
    f->SetActive(!isBoss_);
    if (auto* fin = f->GetComponentInChildren<::Finish>(true)) {
      finishComponent_ = engine::MakeHandle(fin);
    } else {
      ReportError("the finish object " + f->name() + " holds no Finish");
    }
  }

  sideLength_ = L * BLOCK_WIDTH + 3.5f;
  if (engine::GameObject* s = side.get()) {
    engine::Transform& t = s->transform();
    t.SetLocalScale({1.0f, 1.0f, sideLength_});
    const glm::vec3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y, sideLength_ * 0.5f - 3.2f});
  }
  UpdateGroundScale();
}

void Field::UpdateGroundScale() {
  if (engine::GameObject* s = side.get()) s->transform().SetLocalScale({scale, 1.0f, sideLength_});
  if (Gameplay* gp = Gameplay::Instance()) {
    if (auto* sides = gp->gameObject().GetComponent<GroundWalkableSizeController>()) sides->UpdateScale(scale);
  }
}

void Field::SetGroundColor(const glm::vec4& color) {
  if (engine::GameObject* s = side.get()) {
    if (auto* tile = s->GetComponentInChildren<GroundTile>(true)) tile->SetColor(color);
  }
  for (GroundTile* tile : gameObject().GetComponentsInChildren<GroundTile>(true)) tile->SetColor(color);
}

// ---- Grass and navigation ---------------------------------------------------------------------

void Field::BakeGrass() {
  if (GrassField::noGrass) return;
  engine::Content* content = engine::Content::Current();
  if (grassSkin.empty()) {
    ReportError("a level with grass needs a grass skin (grassSkin)");
    return;
  }
  if (content != nullptr) skin_ = std::const_pointer_cast<Tavik::GrassSkin>(content->LoadData<Tavik::GrassSkin>(grassSkin.id));
  if (!skin_) {
    ReportError("the grass skin " + grassSkin.id + " is missing or broken");
    return;
  }
  GrassField::BakeSettings settings;
  settings.skin = skin_.get();
  settings.length = length;
  settings.parent = &gameObject();
  AssetManager* assets = AssetManager::Instance();
  const std::string rendererId = assets != nullptr ? assets->GrassRenderer().id : std::string();
  if (!rendererId.empty() && content != nullptr) {
    settings.makeRenderer = [content, rendererId](engine::GameObject& parent) {
      return content->Instantiate(rendererId, &parent);
    };
  }
  if (!grass_.BakeGrass(settings)) ReportError("the grass could not be baked with " + grassSkin.id);
}

void Field::StartCarve() { grass_.StartCarve(gameObject()); }
void Field::UpdateGrassDisplay() { grass_.UpdateGrassDisplay(); }
void Field::Carve(const glm::vec3& position, float radius) { grass_.Carve(position, radius); }
bool Field::Carve(const glm::vec3& position, const RectDomain* domain) { return grass_.Carve(position, domain); }
bool Field::Carve(const glm::vec3& p0, const glm::vec3& p1, float radius) { return grass_.Carve(p0, p1, radius); }
std::vector<::Latch*> Field::Latches() const {
  std::vector<::Latch*> out;
  for (const auto& handle : latches_)
    if (::Latch* latch = handle.get()) out.push_back(latch);
  return out;
}
void Field::UpdateNavRegion(glm::vec2 min, glm::vec2 max) { GrassField::UpdateNavRegion(min, max); }
void Field::UpdateNavMesh() { GrassField::UpdateNavMesh(); }
void Field::CollectWalkable(const engine::NavBounds& bounds) { grass_.CollectWalkable(bounds); }
void Field::CleanUpWalkable() { grass_.CleanUpWalkable(); }
void Field::DoFrame() { grass_.DoFrame(); }

}  // namespace Tavik
