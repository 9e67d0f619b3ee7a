#pragma once
// engine::ParticleSystem: CPU particles (simulated headless too; drawn as camera-facing quads).
//
// Usage:
//   auto& ps = obj.AddComponent<engine::ParticleSystem>();
//   ps.main.loop = false; ps.main.duration = 1; ps.main.startLifetime = {0.5f, 1.0f};
//   ps.main.startSpeed = {2, 4}; ps.main.startColor = {1, 0.8f, 0.2f, 1}; ps.main.gravityModifier = 1;
//   ps.emission.rateOverTime = 0; ps.emission.bursts = {{0.0f, 30}};
//   ps.Play();            // or playOnAwake (default) starts it when enabled
//   ps.Emit(10);          // ten at once, whatever the state
//
// Per frame (frame step 7, scaled delta time) every enabled system is stepped:
//   1. unless paused, each live particle ages by dt, gets gravity (9.81 * gravityModifier,
//      downward) and moves by its velocity; particles whose age reaches their lifetime die;
//   2. while emitting (playing, past startDelay, and within duration or looping): bursts whose
//      time is crossed fire (each cycle, every `interval`), and rateOverTime emits continuously
//      (fractions carry to the next step). A looping system wraps time at duration and fires its
//      bursts again; a non-looping one stops emitting at duration and stops playing once its
//      last particle died. maxParticles caps the live count (extra births are dropped).
// Stop(StopEmitting) ends emission and lets live particles finish; StopEmittingAndClear also
// clears them. Clear() removes live particles only. isPlaying is true from Play() until the
// system stopped (explicitly, or a non-looping one finished and emptied).
// Simulation space: Local keeps particles relative to the object (they follow it), World
// leaves them where they were born (a moving emitter leaves a trail).
// Randomness is per system, seeded by randomSeed (useAutoRandomSeed=false) or by a counter,
// so runs are repeatable and the game's shared generator is not disturbed.
//
// Content: {"type": "ParticleSystem",
//   "main": {"duration": 1, "loop": false, "startLifetime": {"min": 0.5, "max": 1},
//            "startSpeed": {"min": 2, "max": 4}, "startColor": {"min": "#FFCC33", "max": "#FFCC33"},
//            "gravityModifier": 1, "simulationSpace": "World", "maxParticles": 200, ...},
//   "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
//   "shape": {"shape": "Sphere", "radius": 0.5}, "colorOverLifetime": {...},
//   "sizeOverLifetime": {...}, "useAutoRandomSeed": false, "randomSeed": 7}
// Every module field is optional (missing ones keep the defaults below).
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax() = default;
  MinMax(float value) : min(value), max(value) {}  // NOLINT: a constant converts implicitly
  MinMax(float inMin, float inMax) : min(inMin), max(inMax) {}
  template <class V>
  void Describe(V& v) {
    v("min", min);
    v("max", max);
  }
};

struct MinMaxColor {
  glm::vec4 min{1.0f};
  glm::vec4 max{1.0f};
  MinMaxColor() = default;
  MinMaxColor(const glm::vec4& value) : min(value), max(value) {}  // NOLINT
  MinMaxColor(const glm::vec4& inMin, const glm::vec4& inMax) : min(inMin), max(inMax) {}
  template <class V>
  void Describe(V& v) {
    v("min", min);
    v("max", max);
  }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box, Circle };
constexpr std::array<const char*, 2> EnumNames(ParticleSystemSimulationSpace) { return {"Local", "World"}; }
constexpr std::array<const char*, 6> EnumNames(ParticleShape) {
  return {"Point", "Sphere", "Hemisphere", "Cone", "Box", "Circle"};
}

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  glm::vec4 startColor{1.0f};
  float rotation = 0.0f;  // degrees, around the view axis
  float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMax startDelay{0.0f};
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f};
    MinMaxColor startColor{glm::vec4(1.0f)};
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    template <class V>
    void Describe(V& v) {
      v("duration", duration);
      v("loop", loop);
      v("startDelay", startDelay);
      v("startLifetime", startLifetime);
      v("startSpeed", startSpeed);
      v("startSize", startSize);
      v("startRotation", startRotation);
      v("startColor", startColor);
      v("gravityModifier", gravityModifier);
      v("simulationSpace", simulationSpace);
      v("simulationSpeed", simulationSpeed);
      v("playOnAwake", playOnAwake);
      v("maxParticles", maxParticles);
    }
  };
  struct Burst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;         // 0: every interval forever
    float interval = 0.01f;
    template <class V>
    void Describe(V& v) {
      v("time", time);
      v("count", count);
      v("cycles", cycles);
      v("interval", interval);
    }
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    template <class V>
    void Describe(V& v) {
      v("enabled", enabled);
      v("rateOverTime", rateOverTime);
      v("bursts", bursts);
    }
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f;    // cone half-angle, degrees
    float radius = 1.0f;
    glm::vec3 boxSize{1.0f};
    template <class V>
    void Describe(V& v) {
      v("enabled", enabled);
      v("shape", shape);
      v("angle", angle);
      v("radius", radius);
      v("boxSize", boxSize);
    }
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    glm::vec4 start{1.0f};
    glm::vec4 end{1.0f, 1.0f, 1.0f, 0.0f};  // multiplies startColor, blended by age
    template <class V>
    void Describe(V& v) {
      v("enabled", enabled);
      v("start", start);
      v("end", end);
    }
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.0f;
    float end = 0.0f;  // multiplies startSize, blended by age
    template <class V>
    void Describe(V& v) {
      v("enabled", enabled);
      v("start", start);
      v("end", end);
    }
  };

  ParticleSystem();
  ~ParticleSystem() override;

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  std::shared_ptr<Material> material;  // default: "Particle"
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;

  template <class V>
  void Describe(V& v) {
    v("main", main);
    v("emission", emission);
    v("shape", shape);
    v("colorOverLifetime", colorOverLifetime);
    v("sizeOverLifetime", sizeOverLifetime);
    v("useAutoRandomSeed", useAutoRandomSeed);
    v("randomSeed", randomSeed);
  }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Advances by t seconds in steps of at most 1/30 s (restart: from a cleared state).
  void Simulate(float t, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return state_ == State::Playing || state_ == State::Paused; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const;
  int particleCount() const { return int(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step (the render system calls it each frame with the scaled delta time).
  void Step(float dt);
  // Colour and size of a particle now (lifetime modules applied).
  glm::vec4 CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class Fn>
  void ForEachInTree(bool withChildren, Fn fn);
  void EmitOne();
  float Rand01();
  float RandRange(const MinMax& m);
  void Reseed();

  State state_ = State::Stopped;
  float time_ = 0.0f;        // within the current cycle
  float delayLeft_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool finishedEmitting_ = false;
  std::vector<int> burstFired_;  // cycles fired per burst in this loop
  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool seeded_ = false;
  class RenderSystem* registeredIn_ = nullptr;  // unregistered from it on destruction
  friend class RenderSystem;
};

}  // namespace engine
