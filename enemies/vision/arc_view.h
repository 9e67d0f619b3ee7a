#pragma once
// ArcView: the flat vision sector of guards, bosses, the suicide man and the spear guard.
//
//   if (engine::GameObject* seen = arcView->InSideByRay()) ...   // a unit or a guard's corpse
//   arcView->SetColorState(true);                                 // red while hunting
//   arcView->SetData(2.0f, 60.0f);                                // a static fan (spear guard)
//
// The sector is a circular sector of `radius` and opening `angle` degrees about the object's
// forward direction, crossed by n + 1 rays from the left edge (-angle/2) to the right edge
// (+angle/2) in steps of angle/n (the defaults: 16 rays 3 degrees apart).
//
// Sight test (InSideByRay): each ray starts at the object's ground position at the fixed height
// 0.05, runs along (forward.x, 0.05, forward.z) turned by its offset about the world up axis
// (so it rises slightly), `radius` long, against `hitLayer` (trigger colliders are not hit);
// only its first hit counts. The first ray, from the left, whose first hit is on layer Baby (10)
// or RedmanDead (23) decides: that collider's object is returned. Any other first hit (a wall)
// ends that ray. A unit standing between two rays is not seen. The answer is kept for the rest
// of the frame while the object does not move or turn (the physics world changes only at fixed
// steps), and when no unit or corpse collider lies within `radius` of the ray origin no ray is
// cast at all.
//
// Live sector (drawn on the ground, clipped by `wallLayer`), rebuilt after every frame's updates
// unless `notRender`: n + 1 flat casts from the object's position (its own height); between two
// neighbouring inner casts that differ (one hits a wall and the other does not, or both hit and
// their distances differ by more than edgeDstAccpect) an edge search of smothCount bisection
// steps adds the wall's end points (to within angle/n/2^smothCount degrees). The mesh is a fan
// from the local origin over the outline, in the object's local space, u = distance / radius.
// It goes to the mesh filter of `viewRender`, which sits at the object's origin with its
// orientation and scale.
// Static fan (SetData): n + 2 vertices, the rim at `radius` world units (divided by the object's
// world x scale), the centre last; no clipping; given to the object's own mesh filter.
//
// A sector with n below 1, or on an object of zero world scale, sees nothing and draws nothing
// (logged once); content validation rejects both.
// Colour: SetColorState sets the material colour of viewRender's renderer (its own copy) to
// activeColor or normalColor. `viewMaterial` names the SectorMaterial the view renderer draws with.
// Enabling the component shows viewRender, disabling hides it.
//
// Costs: one live sector is n + 1 casts plus at most smothCount casts per edge, every frame; a
// sight test up to n + 1 rays (once per frame and pose). The outline lists are reused.
// Content ("ArcView" fields): radius, n, angle, viewRender, wallLayer, hitLayer (layer masks: bit
// N = layer N), normalColor, activeColor, notRender, edgeDstAccpect, viewMaterial.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class GameObject;
class Mesh;
class MeshFilter;
class Material;
class Content;
}  // namespace engine

class ArcView : public engine::Component {
 public:
  struct ViewCastInfo {
    bool hit = false;           // the cast met a wall
    glm::vec3 position{0.0f};   // the hit point, or the end of the cast
    float distance = 0.0f;      // from the object's position to `position`
    float angle = 0.0f;         // world yaw of the cast, degrees
  };
  // The wall's end on either side of an edge; a side the search never reached holds nothing.
  struct EdgeInfo {
    std::optional<glm::vec3> pointA;
    std::optional<glm::vec3> pointB;
  };

  static inline int smothCount = 5;
  static constexpr float kRayHeight = 0.05f;

  float radius = 5.0f;
  int n = 15;
  float angle = 45.0f;
  engine::ObjectHandle viewRender;
  std::uint32_t wallLayer = 0;
  std::uint32_t hitLayer = 0;
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 activeColor{1.0f, 0.0f, 0.0f, 1.0f};
  bool notRender = false;
  float edgeDstAccpect = 4.0f;
  engine::ResourceRef viewMaterial;

  template <class V>
  void Describe(V& v) {
    v("radius", radius);
    v("n", n);
    v("angle", angle);
    v("viewRender", viewRender);
    v("wallLayer", wallLayer);
    v("hitLayer", hitLayer);
    v("normalColor", normalColor);
    v("activeColor", activeColor);
    v("notRender", notRender);
    v("edgeDstAccpect", edgeDstAccpect);
    v("viewMaterial", viewMaterial);
  }

  // The first unit or guard corpse the sight rays meet, or nullptr.
  engine::GameObject* InSideByRay();
  void SetColorState(bool active);
  void SetData(float radius, float angle);
  float Radius() const { return radius; }
  float Angle() const { return angle; }

  // The ground direction of a yaw in degrees: (sin a, 0, cos a).
  static glm::vec3 DirectionFromAngle(float degrees);
  // One drawing cast at a world yaw (degrees).
  ViewCastInfo ViewCast(float yaw) const;
  EdgeInfo FindEdge(const ViewCastInfo& min, const ViewCastInfo& max) const;
  // The live outline of the last rebuild (world points) and its texture coordinates.
  const std::vector<glm::vec3>& ViewPoints() const { return viewPoints_; }
  const std::vector<float>& UvViews() const { return uvViews_; }
  const std::shared_ptr<engine::Mesh>& ViewMesh() const { return viewMesh_; }
  // Rebuilds the live sector now (the frame does it after the updates).
  void UpdateMesh();
  // The static fan SetData gives (public for tests).
  std::shared_ptr<engine::Mesh> GetMesh() const;
  // n is at least 1 and the object's world scale is not zero.
  bool Usable() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  bool CheckUsable();
  engine::GameObject* CastSightRays() const;

  engine::ComponentHandle<engine::MeshFilter> viewFilter_;
  engine::ComponentHandle<engine::MeshFilter> meshFilter_;
  std::shared_ptr<engine::Mesh> viewMesh_;
  std::vector<glm::vec3> viewPoints_;
  std::vector<float> uvViews_;
  bool warned_ = false;
  // The last sight answer and when it was taken.
  long long sightFrame_ = -1;
  std::uint64_t sightVersion_ = 0;
  engine::ObjectHandle sightAnswer_;
};

namespace Tavik {

// The sector's look: a material of `shader` whose texture fades from `centreAlpha` at the
// centre (u = 0) to `rimAlpha` at full reach, with a brighter band of `rimWidth` (a fraction of
// the reach) at the rim; the colour comes from the sector's state.
// File form: {"kind": "data", "type": "SectorMaterial", "shader": "UnlitTransparent",
//             "centreAlpha": 0.15, "rimAlpha": 0.45, "rimWidth": 0.08, "size": 32}
struct SectorMaterial {
  std::string shader = "UnlitTransparent";
  float centreAlpha = 0.15f;
  float rimAlpha = 0.45f;
  float rimWidth = 0.08f;
  int size = 32;
  template <class V>
  void Describe(V& v) {
    v("shader", shader);
    v("centreAlpha", centreAlpha);
    v("rimAlpha", rimAlpha);
    v("rimWidth", rimWidth);
    v("size", size);
  }
};

// One shared material per id while the same content is loaded; nullptr for an empty or
// unloadable id (the content layer logs why).
std::shared_ptr<engine::Material> LoadSectorMaterial(const engine::ResourceRef& ref, engine::Content* content = nullptr);

}  // namespace Tavik
