// Physics colliders as navigation build sources.
#include <algorithm>
#include <unordered_map>

#include "platform/nav/nav_collect.h"

#ifdef GAME_NAV_PHYSICS_COLLIDERS
#include "platform/physics/collider.h"
#endif

namespace engine::navcollect {

#ifdef GAME_NAV_PHYSICS_COLLIDERS
namespace {
// Collision meshes converted once, by identity (they are immutable once shared).
std::shared_ptr<const NavTriangleMesh> ConvertCollisionMesh(const std::shared_ptr<const CollisionMesh>& mesh) {
  static std::unordered_map<const CollisionMesh*, std::pair<std::weak_ptr<const CollisionMesh>,
                                                            std::shared_ptr<const NavTriangleMesh>>> cache;
  auto it = cache.find(mesh.get());
  // The address alone isn't proof, since a new mesh may reuse a freed one's. The weak pointer of
  // the old mesh then locks to null and the entry is rebuilt.
  if (it != cache.end() && it->second.first.lock() == mesh) return it->second.second;
  auto built = NavTriangleMesh::Create(mesh->positions, mesh->indices);
  // Only entries whose mesh is gone are dropped, so the cache can grow past 256 while the meshes
  // live.
  if (cache.size() > 256) std::erase_if(cache, [](const auto& kv) { return kv.second.first.expired(); });
  cache[mesh.get()] = {mesh, built};
  return built;
}

// Solid colliders (not triggers) as sources: boxes as boxes, meshes as meshes, spheres and
// capsules as their bounding boxes.
void AddCollider(const Collider& c, std::vector<NavBuildSource>& out) {
  if (c.isTrigger() || !c.enabled()) return;
  const ShapeDesc shape = c.Shape();
  glm::mat4 m = c.transform().localToWorldMatrix();
  // The offset is multiplied on the right, so the shape's centre is rotated and scaled with the
  // object.
  m = m * glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(shape.center, 1));
  switch (shape.type) {
    case ShapeType::Box:
      out.push_back(NavBuildSource::Box(m, shape.size));
      break;
    case ShapeType::Sphere:
      out.push_back(NavBuildSource::Box(m, glm::vec3(shape.radius * 2.0f)));
      break;
    case ShapeType::Capsule: {
      glm::vec3 size(shape.radius * 2.0f);
      // The long axis is never shorter than the diameter: radius 0.5 and height 2 along axis 1
      // give (1, 2, 1), while height 0.6 gives a cube of side 1. The clamp keeps the axis a valid
      // index.
      size[std::clamp(shape.direction, 0, 2)] = std::max(shape.height, shape.radius * 2.0f);
      out.push_back(NavBuildSource::Box(m, size));
      break;
    }
    case ShapeType::Mesh:
      // Meshes use the object's matrix without the centre offset.
      if (shape.mesh && !shape.mesh->indices.empty())
        out.push_back(NavBuildSource::Mesh(ConvertCollisionMesh(shape.mesh), c.transform().localToWorldMatrix()));
      break;
    default:
      break;
  }
}
}  // namespace

bool IsPhysicsCollider(const Component& component) { return dynamic_cast<const Collider*>(&component) != nullptr; }

bool PhysicsCollider(Component& component, std::vector<NavBuildSource>& out) {
  auto* c = static_cast<Collider*>(&component);  // the caller checked the type
  AddCollider(*c, out);
  // True means "was a collider", even when a trigger or disabled one added nothing.
  return true;
}
#else
// Without physics in the build, these stubs report that nothing is a collider.
bool PhysicsCollider(Component&, std::vector<NavBuildSource>&) { return false; }
bool IsPhysicsCollider(const Component&) { return false; }
#endif

}  // namespace engine::navcollect
