/*
 * Owns the row of root grass blocks, cuts them, and keeps the grass meshes and the navigation mesh
 * in step. A cut removes tufts and lets the blocks widen changed_; a navigation update then takes
 * that box, gathers the walkable pieces around it, hands them to the surface and clears
 * grassDisplayUpdated, after which the next DoFrame refreshes the grass meshes. The navigation
 * updates work on the field and holders in the shared Nav() context, not necessarily on the object
 * they are called on. BakeGrass has to succeed before there is anything to cut, and noGrass turns
 * cutting off.
 */
#include "level/field/grass_field.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "level/control/gameplay.h"
#include "level/effects/fx_controller.h"
#include "level/field/base_carve.h"
#include "level/field/carve.h"
#include "level/field/grass_renderer.h"
#include "level/field/rect_domain.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_types.h"
#include "platform/nav/nav_tile_builder.h"
#include "platform/render/renderers.h"

namespace Tavik {

bool GrassField::noGrass = false;
bool GrassField::grassDisplayUpdated = true;

// Stores the raw pointer together with a handle to its game object, so get() can tell when that
// object is gone and return null instead of a dangling pointer.
template <class T>
GrassField::SceneRef<T>& GrassField::SceneRef<T>::operator=(T* p) {
  ptr_ = p;
  if (!p) {
    owner_.Reset();
  } else if constexpr (std::is_same_v<T, engine::GameObject>) {
    owner_ = engine::ObjectHandle(p, p->handleId());
  } else {
    engine::GameObject& o = p->gameObject();
    owner_ = engine::ObjectHandle(&o, o.handleId());
  }
  return *this;
}

template <class T>
T* GrassField::SceneRef<T>::get() const {
  return ptr_ && owner_.get() ? ptr_ : nullptr;
}

template class GrassField::SceneRef<engine::NavMeshSurface>;
template class GrassField::SceneRef<engine::Transform>;
template class GrassField::SceneRef<engine::GameObject>;

GrassField::NavContext& GrassField::Nav() {
  static NavContext context;
  return context;
}

namespace {
// The statics belong to the last level made; a new game starts as a fresh process.
const engine::ProcessReset resetStatics{[] {
  GrassField::noGrass = false;
  GrassField::grassDisplayUpdated = true;
  GrassField::Nav() = {};
}};
}  // namespace

GrassField::~GrassField() {
  if (Nav().field != this) return;
  // The level goes: rebuilds not started are dropped, running ones are waited for.
  CancelNavRebuilds();
  Nav().field = nullptr;
}

bool GrassField::BakeGrass(const BakeSettings& settings) {
  blocks_.clear();
  grass_.clear();
  skin_ = settings.skin;
  if (!skin_ || !settings.parent) {
    engine::Log::Error("GrassField.BakeGrass: no grass skin or field object");
    return false;
  }
  if (GrassUnit::LoadMeshes(*skin_) == 0) {
    engine::Log::Error("GrassField.BakeGrass: the grass skin has no usable variant");
    return false;
  }
  length_ = std::max(1, settings.length);
  WalkableSetup walkable;
  walkable.inactiveHolder = settings.inactiveWalkable ? settings.inactiveWalkable : Nav().inactiveWalkable.get();
  if (!walkable.inactiveHolder)
    if (Gameplay* gp = Gameplay::Instance()) walkable.inactiveHolder = gp->InactiveWalkable();
  if (!walkable.inactiveHolder)
    engine::Log::Warning("GrassField.BakeGrass: no inactive walkable holder; cut ground will not be walkable");
  walkable.layer = settings.walkableLayer;
  // The blocks keep this address and write to it when pieces change, so the field must not move in
  // memory while they exist.
  walkable.changed = &changed_;
  changed_ = {};
  pieceHome_ = walkable.inactiveHolder;
  walkableLayer_ = settings.walkableLayer;
  engine::GameObject& parent = *settings.parent;
  for (int i = 0; i < length_; ++i) {
    auto block = std::make_unique<GrassBlock>();
    // With a root side of 6.4 the centres lie at z = 0, 6.4, 12.8 and so on, so the first block
    // covers z from -3.2 to 3.2.
    block->Init(glm::vec3(0.0f, 0.0f, BLOCK_WIDTH * float(i)), walkable, BLOCK_WIDTH * 0.5f);
    // One renderer per child of a root, so a length of 3 gives 12, less those for which
    // makeRenderer returns null. Each gets a raw pointer to a block that blocks_ goes on owning.
    for (auto& child : block->Children()) {
      engine::GameObject* copy = nullptr;
      if (settings.makeRenderer) {
        copy = settings.makeRenderer(parent);
      } else {
        copy = parent.world().CreateObject("GrassRenderer", &parent);
        copy->AddComponent<engine::MeshFilter>();
        copy->AddComponent<engine::MeshRenderer>();
      }
      if (!copy) continue;
      GrassRenderer* r = copy->GetComponent<GrassRenderer>();
      if (!r) r = &copy->AddComponent<GrassRenderer>();
      r->Init(child.get());
      grass_.push_back(r);
    }
    blocks_.push_back(std::move(block));
  }
  return true;
}

// Applies the cuts placed in the level. None of them starts a navigation rebuild here; the cut
// area gathers in changed_ until a navigation update or build takes it.
void GrassField::StartCarve(engine::GameObject& root) {
  if (noGrass) return;
  for (BaseCarve* shape : root.GetComponentsInChildren<BaseCarve>(false)) {
    if (!shape->gameObject().activeInHierarchy()) continue;
    for (auto& block : blocks_)
      if (!block->Finished()) block->CarveBase(*shape);
    if (shape->disableAfterCarve) shape->gameObject().SetActive(false);
  }
  for (Tavik::Carve* marker : root.GetComponentsInChildren<Tavik::Carve>(false))
    CarveCircle(marker->transform().position(), nullptr, marker->Radius());
  for (CarvePoly* poly : root.GetComponentsInChildren<CarvePoly>(false)) {
    std::vector<Tavik::Carve*> markers = poly->gameObject().GetComponentsInChildren<Tavik::Carve>(true);
    // Each pair of neighbouring markers is one segment, so four markers give three. Comparing k +
    // 1 keeps an empty list from wrapping the unsigned size.
    for (size_t k = 0; k + 1 < markers.size(); ++k)
      Carve(markers[k]->transform().position(), markers[k + 1]->transform().position(), poly->Width() * 0.5f);
  }
}

void GrassField::UpdateGrassDisplay() {
  if (noGrass) return;
  for (GrassRenderer* r : grass_)
    if (r) r->UpdateMesh();
}

void GrassField::DoFrame() {
  // The flag turns any number of navigation updates between two frames into one mesh update; with
  // noGrass it is left as it is.
  if (!grassDisplayUpdated && !noGrass) {
    grassDisplayUpdated = true;
    UpdateGrassDisplay();
  }
  if (latchTick) latchTick();
}

// ---- Cuts ------------------------------------------------------------------------------------

bool GrassField::CarveCircle(const glm::vec3& position, const RectDomain* domain, float radius) {
  if (noGrass) return false;
  // In the loop Carve stands left of ||, so a block is cut even after an earlier one reported a
  // change.
  bool any = false;
  for (auto& block : blocks_)
    if (!block->Finished()) any = block->Carve(position, domain, radius) || any;
  return any;
}

bool GrassField::CarveDomain(const RectDomain& domain) {
  if (noGrass) return false;
  bool any = false;
  for (auto& block : blocks_)
    if (!block->Finished()) any = block->Carve(domain) || any;
  return any;
}

void GrassField::Carve(const glm::vec3& position, float radius) {
  // The effect and the rebuild follow only when a tuft fell. The other two overloads just cut, so
  // their caller has to ask for a navigation update, which also lets the meshes refresh.
  if (!CarveCircle(position, nullptr, radius)) return;
  if (FxController* fx = FxController::Instance()) fx->ShowGrassFx(position);
  UpdateNavRegion(position, radius);
}

bool GrassField::Carve(const glm::vec3& position, const RectDomain* domain) {
  return CarveCircle(position, domain, 0.4f);
}

bool GrassField::Carve(const glm::vec3& p0, const glm::vec3& p1, float radius) {
  if (noGrass) return false;
  const RectDomain domain(p0, p1, radius);
  return CarveDomain(domain);
}

// ---- Navigation ------------------------------------------------------------------------------

engine::NavBounds GrassField::RegionBounds(glm::vec2 min, glm::vec2 max, float t) {
  engine::NavBounds b;
  if (!(t > 0.0f)) return b;
  // Snaps outwards to tile edges, which lie at odd multiples of t / 2, and adds two tiles on each
  // side. With t = 2, x from 3 to 5 becomes -1 to 9, and so does 3.5 to 4.5.
  b.min.x = t * (std::floor(min.x / t + 0.5f) - 2.5f);
  b.max.x = t * (std::ceil(max.x / t - 0.5f) + 2.5f);
  b.min.z = t * (std::floor(min.y / t + 0.5f) - 2.5f);
  b.max.z = t * (std::ceil(max.y / t - 0.5f) + 2.5f);
  b.min.y = -0.5f;
  b.max.y = 0.5f;
  return b;
}

engine::NavBounds GrassField::RebuildBounds(const engine::NavBounds& changed, float border) {
  engine::NavBounds b;
  if (changed.Empty()) return b;
  // A tile's build also takes in ground up to border beyond its own edge, so a change concerns
  // neighbouring tiles that close to it. The extra 0.001 keeps a tile that just touches from being
  // lost to rounding. A border of 0.3 turns x 1 to 2 into 0.699 to 2.301.
  const float grow = std::max(0.0f, border) + 1.0e-3f;
  b.min = glm::vec3(changed.min.x - grow, -0.5f, changed.min.z - grow);
  b.max = glm::vec3(changed.max.x + grow, 0.5f, changed.max.z + grow);
  return b;
}

engine::NavBounds GrassField::CollectBounds(const engine::NavBounds& region, float tileSize, float border) {
  if (region.Empty() || !(tileSize > 0.0f)) return region;
  glm::ivec2 lo, hi;
  engine::NavTileRange(region, tileSize, lo, hi);
  engine::NavBounds b;
  // Ground is needed for the full extent of the touched tiles plus the border, not just for the
  // region. hi is inclusive, hence the + 1: tiles 0 to 1 of size 2 with border 0.5 give -0.5 to
  // 4.5.
  b.min = glm::vec3(float(lo.x) * tileSize - border, region.min.y, float(lo.y) * tileSize - border);
  b.max = glm::vec3(float(hi.x + 1) * tileSize + border, region.max.y, float(hi.y + 1) * tileSize + border);
  return b;
}

namespace {
engine::NavBounds Everywhere() {
  engine::NavBounds all;
  all.min = glm::vec3(-1.0e6f, -0.5f, -1.0e6f);
  all.max = glm::vec3(1.0e6f, 0.5f, 1.0e6f);
  return all;
}
}  // namespace

void GrassField::UpdateNavRegion(glm::vec2 min, glm::vec2 max) {
  NavContext& nav = Nav();
  engine::NavMeshSurface* surface = nav.surface.get();
  GrassField* field = nav.field;
  engine::NavBounds changed;
  changed.min = glm::vec3(std::min(min.x, max.x), 0.0f, std::min(min.y, max.y));
  changed.max = glm::vec3(std::max(min.x, max.x), 0.0f, std::max(min.y, max.y));
  // Earlier cuts that asked for no rebuild join in here. Taking the box also resets it, so they
  // are handled once.
  if (field && !noGrass) changed.Encapsulate(field->TakeChangedBounds());
  if (surface) {
    const engine::NavBuildSettings s = surface->BuildSettings();
    float t = nav.tileSize;
    if (!(t > 0.0f)) t = s.TileWorldSize();
    const float border = engine::NavTileBorder(s);
    const engine::NavBounds region = RebuildBounds(changed, border);
    engine::NavHeldSources held;
    if (field && !noGrass) field->AppendWalkable(CollectBounds(region, t, border), held);
    if (!region.Empty()) surface->UpdateNavMeshRegion(nav.modifiers, region, nav.optimizingNav.get(), &held);
  }
  grassDisplayUpdated = false;
  if (field) field->CleanUpWalkable();
}

void GrassField::UpdateNavRegion(const glm::vec3& position, float radius) {
  UpdateNavRegion(glm::vec2(position.x - radius, position.z - radius),
                  glm::vec2(position.x + radius, position.z + radius));
  grassDisplayUpdated = false;
}

void GrassField::UpdateNavMesh() {
  // The whole surface is rebuilt from what lies under it, so the mown ground joins the
  // collection (held under the active holder, as for a region rebuild) or it would drop out of
  // the mesh and strand the squad.
  GrassField* field = Nav().field;
  engine::NavHeldSources held;
  if (field && !noGrass) {
    // The build below covers all earlier cuts, so the box is emptied to keep the next region
    // update small.
    field->TakeChangedBounds();
    field->AppendWalkable(Everywhere(), held);
  }
  if (Nav().surface) Nav().surface->UpdateNavMesh(&held);
  grassDisplayUpdated = false;
}

bool GrassField::BuildNavMeshNow() {
  if (!Nav().surface) return false;
  GrassField* field = Nav().field;
  engine::NavHeldSources held;
  if (field && !noGrass) {
    field->TakeChangedBounds();
    field->AppendWalkable(Everywhere(), held);
  }
  return Nav().surface->BuildNavMesh(&held);
}

void GrassField::CancelNavRebuilds() {
  engine::NavMeshSurface* surface = Nav().surface.get();
  if (!surface || !surface->navSurface()) return;
  // The queue is dropped first, so the wait covers only builds already running.
  surface->navSurface()->CancelQueued();
  surface->navSurface()->WaitForBuilds();
}

void GrassField::WaitForNavRebuilds() {
  engine::NavMeshSurface* surface = Nav().surface.get();
  if (!surface || !surface->navSurface()) return;
  surface->navSurface()->WaitForBuilds();
}

void GrassField::AppendWalkable(const engine::NavBounds& bounds, engine::NavHeldSources& out) const {
  engine::Transform* holder = Nav().activeWalkable.get();
  if (noGrass || !holder || !pieceHome_) return;
  out.holder = holder;
  out.layer = walkableLayer_;
  const glm::mat4& holderToWorld = holder->localToWorldMatrix();
  for (const auto& block : blocks_) block->AppendWalkable(bounds, *pieceHome_, holderToWorld, out.sources);
}

engine::NavBounds GrassField::TakeChangedBounds() {
  engine::NavBounds b = changed_;
  changed_ = {};
  return b;
}

void GrassField::CollectWalkable(const engine::NavBounds& bounds) {
  if (noGrass || !Nav().activeWalkable) return;
  for (auto& block : blocks_) block->CollectWalkable(bounds, *Nav().activeWalkable.get());
}

void GrassField::CleanUpWalkable() {
  engine::Transform* active = Nav().activeWalkable.get();
  engine::Transform* inactive = Nav().inactiveWalkable.get();
  if (!active || !inactive) return;
  // Counts down because SetParent takes the child out of active, which would shift the ones after
  // it; the i-- > 0 form also copes with an empty holder. Once back under pieceHome_, a piece is
  // seen by AppendWalkable again.
  for (size_t i = active->childCount(); i-- > 0;) active->GetChild(i)->SetParent(inactive, false);
}

}  // namespace Tavik
