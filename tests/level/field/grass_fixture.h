/*
 * Builds a ready grass world in one constructor: it resets process-wide state, seeds the random
 * generator, creates the holder objects, points the static Nav context at them and bakes the
 * field. The context refers to members of this object, so the destructor resets that state again,
 * and two such worlds must not live at once.
 */
#pragma once
// A small grass world for tests: a field object, the walkable holders, a seeded generator and a
// grass skin of three variants of different sizes (so count mistakes show).
#include <memory>

#include "level/field/grass_field.h"
#include "level/field/grass_skin.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"

namespace grasstest {

// A fan around vertex 0, so n sides give n - 2 triangles: 5 sides give (0, 1, 2), (0, 2, 3), (0,
// 3, 4).
inline Tavik::GrassMeshSource Variant(int sides) {
  Tavik::GrassMeshSource m;
  for (int k = 0; k < sides; ++k) {
    m.vertices.push_back({0.01f * float(k), 0.05f * float(k % 2), 0.0f});
    m.uv.push_back({float(k) / float(sides), 1.0f});
    m.normals.push_back({0.0f, 0.0f, -1.0f});
  }
  for (int k = 1; k + 1 < sides; ++k) m.triangles.insert(m.triangles.end(), {0, k, k + 1});
  return m;
}

inline Tavik::GrassSkin MakeSkin() {
  Tavik::GrassSkin skin;
  for (int sides : {3, 4, 5}) {
    Tavik::GrassUnitSkin u;
    u.mesh = u.meshNew = Variant(sides);
    skin.unitSkins.push_back(u);
  }
  skin.unitSkins[2].weight = 2.0f;
  return skin;
}

struct GrassWorld {
  engine::World world;
  engine::GameObject* fieldObject = nullptr;
  engine::GameObject* optimizing = nullptr;
  engine::GameObject* active = nullptr;
  engine::GameObject* inactive = nullptr;
  Tavik::GrassSkin skin = MakeSkin();
  Tavik::GrassField grass;

  explicit GrassWorld(int length = 1, bool bake = true) {
    engine::ResetProcessState();
    world.random().Seed(1234);
    fieldObject = world.CreateObject("Field");
    optimizing = world.CreateObject("OptimizingNav");
    active = world.CreateObject("ActiveWalkable", optimizing);
    inactive = world.CreateObject("InactiveWalkable");
    auto& nav = Tavik::GrassField::Nav();
    nav.activeWalkable = &active->transform();
    nav.inactiveWalkable = &inactive->transform();
    nav.optimizingNav = optimizing;
    nav.field = &grass;
    // Pass false to finish the Nav context first, such as its surface, and call Bake afterwards.
    if (bake) Bake(length);
  }
  ~GrassWorld() { engine::ResetProcessState(); }

  bool Bake(int length) {
    Tavik::GrassField::BakeSettings s;
    s.skin = &skin;
    s.length = length;
    s.parent = fieldObject;
    return grass.BakeGrass(s);
  }
};

}  // namespace grasstest
