/*
 * Turns the objects of a scene into a source snapshot and hands it to a NavSurface for building.
 * CollectNavSources walks the object tree and settles area and exclusion for each object; Collect
 * adds held sources, modifier volumes and links to that. The build and update calls run
 * EnsureSurface first, which replaces the NavSurface when the build settings have changed.
 * Registration with the NavSystem follows enable and disable, and a surface is taken out of the
 * system before its NavSurface is destroyed.
 */
#include "platform/nav/nav_mesh_surface.h"

#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_log.h"
#include "platform/nav/nav_source_provider.h"
#include "platform/nav/nav_system.h"

#include "platform/nav/nav_collect.h"

namespace engine {

namespace {

// What a component type means to the collection, worked out once per dynamic type.
enum KindBits : uint8_t { kAgent = 1, kObstacle = 2, kProvider = 4, kMeshFilter = 8, kCollider = 16 };

// Runs the dynamic casts once per type and remembers the resulting bits; a type can carry several.
// The scan is linear, which suits a small number of component types.
uint8_t KindOf(const Component& c) {
  static std::vector<std::pair<const std::type_info*, uint8_t>> kinds;  // main thread only
  const std::type_info* t = &typeid(c);
  for (const auto& [type, kind] : kinds)
    if (type == t) return kind;
  uint8_t k = 0;
  if (dynamic_cast<const NavAgent*>(&c)) k |= kAgent;
  if (dynamic_cast<const NavObstacle*>(&c)) k |= kObstacle;
  if (dynamic_cast<const INavSourceProvider*>(&c)) k |= kProvider;
  if (navcollect::IsRenderMesh(c)) k |= kMeshFilter;
  if (navcollect::IsPhysicsCollider(c)) k |= kCollider;
  kinds.emplace_back(t, k);
  return k;
}

// Walks the tree depth first and passes the markup in force down to the children, so the nearest
// one at or above an object decides.
struct Collector {
  const NavCollectSettings& settings;
  std::unordered_map<const Transform*, const NavBuildMarkup*> markups;
  std::vector<NavBuildSource>& out;
  size_t added = 0;

  void Visit(GameObject& obj, const NavBuildMarkup* inherited) {
    if (!obj.activeInHierarchy() || obj.destroyed()) return;
    const NavBuildMarkup* markup = inherited;
    if (!markups.empty()) {
      auto found = markups.find(&obj.transform());
      if (found != markups.end()) markup = found->second;
    }
    if (markup && markup->ignoreFromBuild) return;  // the whole subtree
    // The layer mask concerns only this object's own components. Children are visited either way,
    // as they may be on another layer.
    const bool inMask = (settings.layerMask >> unsigned(obj.layer())) & 1u;
    if (inMask) {
      // One pass over the components: left out for agents/obstacles, else each contributes.
      const size_t first = out.size();
      bool skip = false;
      for (const auto& owned : obj.components()) {
        Component* c = owned.get();
        if (c->destroyed()) continue;
        const uint8_t kind = KindOf(*c);
        if ((settings.ignoreAgents && (kind & kAgent)) || (settings.ignoreObstacles && (kind & kObstacle))) {
          skip = true;
          break;
        }
        // A provider is asked for its own sources instead of being read as a mesh or collider,
        // even if its type is one of those too.
        if (kind & kProvider) {
          if (c->enabled()) dynamic_cast<INavSourceProvider*>(c)->CollectNavSources(out);
        } else if ((kind & kMeshFilter) && settings.geometry == NavCollectGeometry::RenderMeshes) {
          navcollect::RenderMesh(*c, out);
        } else if ((kind & kCollider) && settings.geometry == NavCollectGeometry::PhysicsColliders) {
          navcollect::PhysicsCollider(*c, out);
        }
      }
      if (skip) {
        // An agent or obstacle component may come after others that already added sources, so
        // those are dropped again. The children are still collected.
        out.resize(first);
      } else {
        // The area is set here for every source of the object, replacing what a provider may have
        // filled in.
        const int area = (markup && markup->overrideArea) ? markup->area : settings.defaultArea;
        for (size_t i = first; i < out.size(); ++i) out[i].area = area;
        added += out.size() - first;
      }
    }
    for (Transform* child : obj.transform().children()) Visit(child->gameObject(), markup);
  }
};

}  // namespace

// Appends to out and returns how many sources were added by this call. A null root means the
// loaded scenes and the objects kept across loads.
size_t CollectNavSources(GameObject* root, const NavCollectSettings& settings,
                         const std::vector<NavBuildMarkup>& markups, std::vector<NavBuildSource>& out) {
  Collector c{settings, {}, out, 0};
  // The map points into the caller's vector, which must stay unchanged during the walk. With two
  // markups on one object, the later one wins.
  for (const NavBuildMarkup& m : markups)
    if (m.root) c.markups[m.root] = &m;
  if (root) {
    c.Visit(*root, nullptr);
  } else if (World* w = World::Current()) {
    for (Scene* s : w->loadedScenes())
      for (GameObject* r : s->roots()) c.Visit(*r, nullptr);
    for (GameObject* r : w->dontDestroyOnLoadScene().roots()) c.Visit(*r, nullptr);
  }
  return c.added;
}

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
  if (system_) system_->RemoveSurface(this);
  surface_.reset();
}

NavBuildSettings NavMeshSurface::BuildSettings() const {
  NavBuildSettings s;
  s.agentTypeId = agentTypeID;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentClimb = agentClimb;
  s.agentSlope = agentSlope;
  // Without an override, a radius of 0.6 gives voxels of 0.2.
  s.voxelSize = overrideVoxelSize ? voxelSize : agentRadius / 3.0f;
  s.tileSize = overrideTileSize ? tileSize : 256;
  s.defaultArea = defaultArea;
  s.minRegionArea = minRegionArea;
  s.buildHeightMesh = buildHeightMesh;
  return s;
}

NavCollectSettings NavMeshSurface::CollectSettings() const {
  NavCollectSettings c;
  c.layerMask = layerMask;
  c.geometry = useGeometry;
  c.defaultArea = defaultArea;
  c.agentTypeId = agentTypeID;
  c.ignoreAgents = ignoreNavMeshAgent;
  c.ignoreObstacles = ignoreNavMeshObstacle;
  return c;
}

// Keeps the present NavSurface, with its tiles and crowd, as long as the compared settings are
// equal. defaultArea is not among them; Collect puts its current value into the sources each time.
void NavMeshSurface::EnsureSurface() {
  const NavBuildSettings s = BuildSettings();
  auto same = [](const NavBuildSettings& a, const NavBuildSettings& b) {
    return a.agentTypeId == b.agentTypeId && a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.agentClimb == b.agentClimb && a.agentSlope == b.agentSlope && a.voxelSize == b.voxelSize &&
           a.voxelHeight == b.voxelHeight && a.tileSize == b.tileSize && a.minRegionArea == b.minRegionArea &&
           a.buildHeightMesh == b.buildHeightMesh && a.partition == b.partition && a.maxTiles == b.maxTiles;
  };
  if (surface_ && same(s, builtSettings_)) return;
  DropSurface();
  surface_ = std::make_unique<NavSurface>(s);
  // A new NavSurface knows nothing of an earlier SetFixedRebuildLag call, so the stored choice is
  // passed on again.
  surface_->SetFixedApplyLag(fixedLag_);
  builtSettings_ = s;
  ++serial_;
}

void NavMeshSurface::DropSurface() {
  if (!surface_) return;
  if (system_) {
    system_->RemoveSurface(this);  // agents leave the old crowd first
    // The removal was only meant to detach the agents, so an active surface registers again at
    // once; a disabled one stays out.
    if (isActiveAndEnabled()) system_->AddSurface(this);
  }
  surface_.reset();
}

// Unless everything is collected, the object must be this one or lie below it.
bool NavMeshSurface::Covers(const GameObject& object) const {
  if (collectObjects == NavCollectObjects::All) return true;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t == &transform()) return true;
  return false;
}

// Picks the active volumes that affect this agent type, lie in the collected part of the scene and
// are on an included layer.
std::vector<NavModifierVolume> NavMeshSurface::Volumes() const {
  std::vector<NavModifierVolume> out;
  const NavSystem* sys = world().GetSystem<NavSystem>();
  if (!sys) return out;
  for (NavMeshModifierVolume* v : sys->volumes()) {
    if (!v->isActiveAndEnabled() || !v->AffectsAgentType(agentTypeID) || !Covers(v->gameObject())) continue;
    if (!((layerMask >> unsigned(v->gameObject().layer())) & 1u)) continue;
    out.push_back(v->ToVolume());
  }
  return out;
}

std::vector<NavOffMeshLink> NavMeshSurface::Links() const {
  std::vector<NavOffMeshLink> out;
  const NavSystem* sys = world().GetSystem<NavSystem>();
  if (!sys) return out;
  const float w = BuildSettings().TileWorldSize();
  for (NavMeshLink* l : sys->links()) {
    if (!l->isActiveAndEnabled() || l->agentTypeID != agentTypeID || !Covers(l->gameObject())) continue;
    NavOffMeshLink link = l->ToLink(agentRadius);
    // Compares tile coordinates on each axis: 3 and 4 are fine, 3 and 5 bring the warning. The
    // link is passed on in both cases.
    if (std::abs(NavTileCoord(link.start.x, w) - NavTileCoord(link.end.x, w)) > 1 ||
        std::abs(NavTileCoord(link.start.z, w) - NavTileCoord(link.end.z, w)) > 1) {
      navlog::Warning("NavMeshLink on '" + l->gameObject().name() +
                      "': its ends are more than one tile apart; agents cannot use it (warp them instead)");
    }
    out.push_back(link);
  }
  return out;
}

std::vector<NavBuildMarkup> NavMeshSurface::OwnMarkups() const {
  std::vector<NavBuildMarkup> out;
  std::vector<NavMeshModifier*> found = collectObjects == NavCollectObjects::Children
                                            ? gameObject().GetComponentsInChildren<NavMeshModifier>(false)
                                            : world().FindObjectsOfType<NavMeshModifier>(false);
  for (NavMeshModifier* m : found)
    if (m->isActiveAndEnabled() && m->AffectsAgentType(agentTypeID)) out.push_back(m->ToMarkup());
  return out;
}

// Adds sources prepared earlier for one holder object, under the same rules as if the walk had
// found them there: active holder, below the root, layer in the mask, nearest markup.
void NavMeshSurface::AddHeld(GameObject* root, const std::vector<NavBuildMarkup>& markups, NavHeldSources& held,
                             std::vector<NavBuildSource>& out) const {
  const Transform* holder = held.holder;
  if (!holder || held.sources.empty()) return;
  const GameObject& holderObject = holder->gameObject();
  if (!holderObject.activeInHierarchy() || holderObject.destroyed()) return;
  if (root && !holder->IsChildOf(root->transform())) return;
  if (!((layerMask >> unsigned(held.layer)) & 1u)) return;
  // The nearest markup at or above the holder (below the root) decides, as for its children.
  const NavBuildMarkup* markup = nullptr;
  for (const Transform* t = holder; t && !markup; t = t->parent()) {
    for (const NavBuildMarkup& m : markups)
      if (m.root == t) markup = &m;  // the last of several on one object, as the collection does
    // A markup on the root itself still counts, but nothing above it does, since the walk also
    // starts at the root without an inherited markup.
    if (root && t == &root->transform()) break;
  }
  if (markup && markup->ignoreFromBuild) return;
  const int area = (markup && markup->overrideArea) ? markup->area : defaultArea;
  for (NavBuildSource& s : held.sources) {
    s.area = area;
    out.push_back(std::move(s));
  }
  // Used sources have been moved from, so the list is emptied and a second call adds nothing. On
  // the early returns above it stays filled.
  held.sources.clear();
}

// Gathers everything a build needs into one snapshot. Volumes and links come from the whole
// surface, even when root is just a group within it.
std::shared_ptr<const NavSourceSnapshot> NavMeshSurface::Collect(GameObject* root,
                                                                 const std::vector<NavBuildMarkup>& markups,
                                                                 NavHeldSources* held) {
  std::vector<NavBuildSource> sources;
  // Uses the last count plus a little room, to avoid regrowing the list on repeated builds of
  // similar size.
  sources.reserve(lastSourceCount_ + 16);
  CollectNavSources(root, CollectSettings(), markups, sources);
  if (held) AddHeld(root, markups, *held, sources);
  lastSourceCount_ = sources.size();
  return NavSourceSnapshot::Make(std::move(sources), Volumes(), Links(), agentTypeID);
}

bool NavMeshSurface::BuildNavMesh(NavHeldSources* held) {
  // Has to come first, as it creates the NavSurface or replaces it after a settings change.
  EnsureSurface();
  GameObject* root = collectObjects == NavCollectObjects::Children ? &gameObject() : nullptr;
  return surface_->Build(Collect(root, OwnMarkups(), held));
}

uint32_t NavMeshSurface::UpdateNavMesh(NavHeldSources* held) {
  EnsureSurface();
  GameObject* root = collectObjects == NavCollectObjects::Children ? &gameObject() : nullptr;
  return surface_->RequestFullRebuild(Collect(root, OwnMarkups(), held));
}

void NavMeshSurface::SetFixedRebuildLag(bool on) {
  // Stored as well as applied, because the NavSurface may not exist yet or may be replaced later.
  fixedLag_ = on;
  if (surface_) surface_->SetFixedApplyLag(on);
}

// Collects only below groupRoot and uses only the modifiers passed in, which spares a search of
// the scene. The caller must therefore include each modifier that matters to the group.
uint32_t NavMeshSurface::UpdateNavMeshRegion(const std::vector<NavMeshModifier*>& modifiers, const NavBounds& bounds,
                                             GameObject* groupRoot, NavHeldSources* held) {
  EnsureSurface();
  std::vector<NavBuildMarkup> markups;
  for (NavMeshModifier* m : modifiers) {
    if (!m || m->destroyed() || !m->isActiveAndEnabled() || !m->AffectsAgentType(agentTypeID)) continue;
    if (!((layerMask >> unsigned(m->gameObject().layer())) & 1u)) continue;
    markups.push_back(m->ToMarkup());
  }
  if (!groupRoot) {
    navlog::Warning("UpdateNavMeshRegion without a group root: nothing collected");
    // The rebuild is still requested, with volumes and links but no geometry; held sources are
    // left untouched.
    return surface_->RequestRebuild(NavSourceSnapshot::Make({}, Volumes(), Links(), agentTypeID), bounds);
  }
  return surface_->RequestRebuild(Collect(groupRoot, markups, held), bounds);
}

void NavMeshSurface::OnEnable() {
  system_ = &NavSystem::Ensure(world());
  system_->AddSurface(this);
}

void NavMeshSurface::OnDisable() {
  // The NavSurface itself is kept, so enabling again registers it with its built tiles.
  if (system_) system_->RemoveSurface(this);
}

void NavMeshSurface::OnDestroy() {
  // system_ is not cleared on removal, so RemoveSurface can be called again for the same surface
  // by the destructor.
  if (system_) system_->RemoveSurface(this);
  surface_.reset();  // cancels queued rebuilds, joins the workers
}

}  // namespace engine
