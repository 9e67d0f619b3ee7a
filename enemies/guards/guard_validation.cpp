/*
 * Walks everything under the level's root and reports content mistakes in vision sectors and guard
 * routes. Nothing is returned or thrown here: each finding goes into the caller's status object,
 * and checking carries on, so one run can list several problems. Route points are tested by
 * sampling the world's navigation, which therefore has to be built before the call.
 */
#include "enemies/guards/guard_validation.h"

#include <cmath>
#include <sstream>

#include "enemies/guards/guard_base.h"
#include "enemies/vision/arc_view.h"
#include "level/field/game_path.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_system.h"

namespace Tavik {

namespace {

// Shortens an object's path so that it starts at the level's root. With the root at "Scene/Level"
// and the object at "Scene/Level/Guards/A", the result is "Level/Guards/A". A path that does not
// begin with the root's is returned whole.
std::string PathIn(const engine::GameObject& object, const engine::GameObject& levelRoot) {
  const std::string path = object.path();
  const std::string base = levelRoot.path();
  if (path.compare(0, base.size(), base) == 0) return levelRoot.name() + path.substr(base.size());
  return path;
}

void CheckRoute(const GuardBase& guard, const GamePath* path, const char* field, const engine::GameObject& levelRoot,
                engine::World& world, const std::string& file, engine::ContentStatus& status) {
  // A guard without this route is valid, so a null path is no error.
  if (path == nullptr) return;
  engine::NavSystem& nav = engine::NavSystem::Ensure(world);
  // The points are requested for this guard's transform, and the index in the message counts from
  // 0 in the returned list.
  const std::vector<glm::vec3> points = path->GetPathPoints(guard.transform());
  for (std::size_t i = 0; i < points.size(); ++i) {
    engine::NavMeshHit hit;
    if (nav.SamplePosition(points[i], GuardBase::kRouteSnap, hit)) continue;
    std::ostringstream msg;
    msg << "route point " << i << " (" << points[i].x << ", " << points[i].z << ") lies off the walkable ground of set-up"
        << " (farther than " << GuardBase::kRouteSnap << "): cut the grass along the route";
    // This wider search only improves the message. When it finds no ground within 3 units either,
    // the error is still reported, just without a suggested point.
    engine::NavMeshHit near;
    if (nav.SamplePosition(points[i], 3.0f, near))
      msg << "; the nearest walkable point is (" << near.position.x << ", " << near.position.z << ")";
    status.Error(file, PathIn(guard.gameObject(), levelRoot), field, msg.str());
  }
}

}  // namespace

void ValidateEnemies(const engine::GameObject& levelRoot, engine::World& world, const std::string& file,
                     engine::ContentStatus& ioStatus) {
  for (const ArcView* view : levelRoot.GetComponentsInChildren<ArcView>(true)) {
    const std::string where = PathIn(view->gameObject(), levelRoot);
    if (view->n < 1)
      ioStatus.Error(file, where, "n", "the vision sector needs at least one step, got " + std::to_string(view->n));
    const glm::vec3 s = view->transform().lossyScale();
    // One flattened axis is enough to fail. The small tolerance catches scales that are nearly
    // zero, and the absolute value lets mirrored objects through: a scale of -1 passes.
    if (std::abs(s.x) < 1e-6f || std::abs(s.y) < 1e-6f || std::abs(s.z) < 1e-6f)
      ioStatus.Error(file, where, "", "the vision sector's object has zero world scale");
  }
  for (const GuardBase* guard : levelRoot.GetComponentsInChildren<GuardBase>(true)) {
    CheckRoute(*guard, guard->patrolPath.get(), "patrolPath", levelRoot, world, file, ioStatus);
    CheckRoute(*guard, guard->quickPath.get(), "quickPath", levelRoot, world, file, ioStatus);
  }
}

}  // namespace Tavik
