#pragma once
// The presentation demo: a small level-like scene that exercises the renderer (lit toon
// primitives, a swaying grass patch, a sprite, particles, a line, 3D text), the UI canvas (text,
// a filled bar, a radial fill) and, when clips exist, sound. Used by the windowed `game`, the
// screenshot test and the render benchmark.
//
// Usage:
//   engine::World world;
//   engine::DemoScene demo = engine::BuildDemoScene(world);   // deterministic (seeded particles)
//   world.Step();  ...
#include <memory>
#include <string>

namespace engine {

class World;
class GameObject;
class ParticleSystem;
class AudioSource;

struct DemoScene {
  GameObject* camera = nullptr;
  GameObject* squad = nullptr;
  ParticleSystem* sparkles = nullptr;
  AudioSource* music = nullptr;  // nullptr when no clip was found
};

struct DemoOptions {
  bool withUi = true;
  bool withSound = true;
  bool animate = true;  // the squad bobs and the gem spins (off: a still frame for tests)
  std::string contentRoot = "content";  // where "ui/icons" and "sound" are
};

DemoScene BuildDemoScene(World& world, const DemoOptions& options = {});

}  // namespace engine
