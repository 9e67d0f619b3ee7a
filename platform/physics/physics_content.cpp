/*
 * Connects physics to loaded content: it registers the component types, turns render meshes into
 * collision meshes, and applies layer pairs to a world. PhysicsLayerSettings gathers the pairs of
 * its asset and its own into one LayerMatrix, with every layer going through ParseLayer, then
 * hands the matrix to the world's PhysicsSystem. MeshFromFilter is installed as the fallback mesh
 * source for MeshCollider.
 */
#include "platform/physics/physics_content.h"

#include <charconv>
#include <map>
#include <mutex>

#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace engine {

namespace {

// Collision meshes made from render meshes, shared while both are alive (primitives are used by
// many colliders).
std::shared_ptr<const CollisionMesh> CollisionMeshOf(const std::shared_ptr<Mesh>& mesh) {
  struct Entry {
    std::weak_ptr<Mesh> source;
    std::weak_ptr<const CollisionMesh> built;
  };
  // Both pointers in an entry are weak, so the cache keeps neither mesh alive.
  static std::map<const Mesh*, Entry> cache;
  // Dead sources go first: the key is a raw address, which a new Mesh may reuse.
  for (auto it = cache.begin(); it != cache.end();)
    it = it->second.source.expired() ? cache.erase(it) : std::next(it);
  Entry& e = cache[mesh.get()];
  if (e.source.lock() == mesh)
    if (auto built = e.built.lock()) return built;
  auto out = std::make_shared<CollisionMesh>();
  out->positions = mesh->vertices;
  for (int s = 0; s < mesh->subMeshCount(); ++s) {
    // Submesh indices are appended without an offset because they share the one vertex array
    // copied above.
    const auto& tris = mesh->GetTriangles(s);
    out->indices.insert(out->indices.end(), tris.begin(), tris.end());
  }
  e.source = mesh;
  e.built = out;
  return out;
}

std::shared_ptr<const CollisionMesh> MeshFromFilter(const MeshCollider& collider) {
  auto* filter = collider.gameObject().GetComponent<MeshFilter>();
  if (!filter) return nullptr;
  const std::shared_ptr<Mesh>& mesh = filter->resolvedMesh();
  if (!mesh) return nullptr;
  return CollisionMeshOf(mesh);
}

}  // namespace

int ParseLayer(const std::string& text) {
  if (text.empty()) return -1;
  int n = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Text that is wholly a number is never tried as a name: "13" gives 13, "32" gives -1. "12a", or
  // a number too big for int, goes on to the name lookup.
  if (ec == std::errc() && end == text.data() + text.size()) return (n >= 0 && n < kLayerCount) ? n : -1;
  return LayerNames::NameToLayer(text);
}

bool LayerCollisionMatrix::ApplyTo(LayerMatrix& io, std::vector<std::string>* outErrors) const {
  bool ok = true;
  for (const LayerPair& p : ignore) {
    const int a = ParseLayer(p.a), b = ParseLayer(p.b);
    if (a < 0 || b < 0) {
      ok = false;
      if (outErrors)
        outErrors->push_back("unknown layer '" + (a < 0 ? p.a : p.b) + "' in pair ('" + p.a + "', '" + p.b + "')");
      continue;
    }
    io.SetCollides(a, b, false);
  }
  return ok;
}

void PhysicsLayerSettings::Apply() {
  PhysicsSystem& system = PhysicsSystem::For(world());
  // Starts from all-collide, so pairs switched off earlier in this world collide again unless
  // listed.
  LayerMatrix m;
  std::vector<std::string> errors;
  if (!matrix.empty()) {
    Content* content = Content::Current();
    ContentStatus status;
    std::shared_ptr<const LayerCollisionMatrix> data =
        content ? content->LoadData<LayerCollisionMatrix>(matrix.id, &status) : nullptr;
    if (data) data->ApplyTo(m, &errors);
    else errors.push_back("layer matrix '" + matrix.id + "' could not be loaded" +
                          (content ? ": " + status.Summary() : std::string(" (no content loaded)")));
  }
  // Own pairs can only switch more collisions off, never restore one that the asset disabled.
  LayerCollisionMatrix own{ignore};
  own.ApplyTo(m, &errors);
  for (const std::string& e : errors) Log::Error("PhysicsLayerSettings on '" + gameObject().path() + "': " + e);
  system.layerMatrix() = m;
  system.RefilterLayers();
}

void RegisterPhysicsComponents(Registry& r) {
  r.AddComponent<BoxCollider>("BoxCollider");
  r.AddComponent<SphereCollider>("SphereCollider");
  r.AddComponent<CapsuleCollider>("CapsuleCollider");
  r.AddComponent<MeshCollider>("MeshCollider");
  r.AddComponent<Rigidbody>("Rigidbody");
  r.AddComponent<CharacterJoint>("CharacterJoint");
  r.AddComponent<HingeJoint>("HingeJoint");
  r.AddComponent<FixedJoint>("FixedJoint");
  r.AddComponent<PhysicsLayerSettings>("PhysicsLayerSettings");
  r.AddDataAsset<LayerCollisionMatrix>("LayerCollisionMatrix");
  MeshCollider::SetMeshSource(&MeshFromFilter);
}

}  // namespace engine
