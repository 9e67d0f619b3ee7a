#pragma once
// Glass walls that shatter when an object carrying the marker BreakGlass collides with them.
//
// Both keep their place off the navigation mesh with `navMeshModifier` (a not-walkable markup
// over the wall's blocker collider), which they move once before their first frame under the
// level controller's partial-rebuild root (optimizingNav), keeping its world placement, so the
// squad's own rebuilds around its cuts keep the wall's place closed.
//
// Break (Active, once; nothing restores a wall):
//   GlassWall    `shatter` shown and moved under the level controller (world pose kept); the
//                wall's own object hidden; the modifier moved to (x, 100, z) of the wall with its
//                area 0 (walkable); the mesh rebuilt around the wall's x and z with radius
//                2 x sqrt(sx^2 + sz^2) of the wall's local scale (half-side 10 for (3, 1, 4)).
//   GlassWall02  `glass` hidden, `brokenGlass` and `shatter` shown, `shatter` moved under the
//                level controller; the modifier moved and made walkable the same way; the whole
//                surface rebuilt. In a development build the U key breaks every GlassWall02.
// Content ("GlassWall" fields): shatter, navMeshModifier; ("GlassWall02" fields): shatter,
// glass, brokenGlass, navMeshModifier. BreakGlass has no fields.
// Main thread only.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/fields.h"

namespace engine {
class NavMeshModifier;
struct Collision;
}  // namespace engine

class BreakGlass : public engine::Component {
 public:
  // Whether the other side of a contact carries the marker (on its collider's object or its
  // body's).
  static bool Carries(const engine::Collision& collision);
};

namespace Tavik {

// What both walls share: the modifier's move and the break on contact.
class GlassWallBase : public engine::Component {
 public:
  static constexpr float kModifierAway = 100.0f;

  engine::ObjectHandle shatter;
  engine::ComponentHandle<engine::NavMeshModifier> navMeshModifier;

  // Breaks the wall (once).
  void Active();
  bool Broken() const { return broken_; }

 protected:
  void OnStart() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  // The wall's own part of the break; the modifier is already walkable and away.
  virtual void Break() = 0;
  // Moves the modifier to (x, 100, z) of the wall and makes its area walkable.
  void ReleaseModifier();

 private:
  bool broken_ = false;
};

class GlassWall : public GlassWallBase {
 public:
  template <class V>
  void Describe(V& v) {
    v("shatter", shatter);
    v("navMeshModifier", navMeshModifier);
  }

  // The half-side of the square rebuilt when the wall breaks: 2 x sqrt(sx^2 + sz^2).
  float RebuildRadius() const;

 protected:
  void Break() override;
};

class GlassWall02 : public GlassWallBase {
 public:
  engine::ObjectHandle glass;
  engine::ObjectHandle brokenGlass;

  template <class V>
  void Describe(V& v) {
    v("shatter", shatter);
    v("glass", glass);
    v("brokenGlass", brokenGlass);
    v("navMeshModifier", navMeshModifier);
  }

 protected:
  void OnUpdate() override;
  void Break() override;
};

}  // namespace Tavik
