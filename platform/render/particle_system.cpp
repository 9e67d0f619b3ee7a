/*
 * Simulates particles on the CPU: each Step ages and moves the live ones, removes the expired and
 * then, while playing, emits new ones. Play, Stop and Pause mainly switch the state and reset
 * counters, and Simulate drives Step in small slices. Births from bursts, from the rate and from
 * direct Emit calls all end in EmitOne, which draws from the system's own generator, so the order
 * of draws is part of a repeatable result.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace engine {
namespace {
constexpr uint32_t kFirstAutoSeed = 0x9E3779B9u;
std::atomic<uint32_t> gAutoSeed{kFirstAutoSeed};
// A new game's particle systems draw the same seeds as the first game's.
const ProcessReset resetAutoSeed{[] { gAutoSeed = kFirstAutoSeed; }};
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() { material = Material::Create("Particle"); }

ParticleSystem::~ParticleSystem() {
  if (registeredIn_) registeredIn_->Unregister(this);
}

void ParticleSystem::OnEnable() {
  RenderSystem::Of(world()).Register(this);
  // OnDisable keeps the state, so a system disabled while playing or paused is not restarted here.
  if (main.playOnAwake && state_ == State::Stopped && time_ == 0.0f) Play(false);
}

void ParticleSystem::OnDisable() { RenderSystem::Of(world()).Unregister(this); }

template <class Fn>
void ParticleSystem::ForEachInTree(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Reseed() {
  uint32_t seed = useAutoRandomSeed ? (gAutoSeed += 0x6D2B79F5u) : randomSeed;
  rng_.seed(seed);
  seeded_ = true;
}

float ParticleSystem::Rand01() {
  if (!seeded_) Reseed();
  return float(rng_() >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::RandRange(const MinMax& m) {
  // A constant range uses up no draw, so giving it two different ends shifts the random values
  // that follow.
  if (m.min == m.max) return m.min;
  return m.min + (m.max - m.min) * Rand01();
}

void ParticleSystem::Play(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Paused) {
      ps.state_ = State::Playing;
      return;
    }
    if (ps.state_ == State::Playing) return;
    // A fixed seed is applied again at each start, which replays the same sequence; with automatic
    // seeding the generator just runs on. This must precede the startDelay draw below.
    if (!ps.seeded_ || !ps.useAutoRandomSeed) ps.Reseed();
    ps.state_ = State::Playing;
    ps.time_ = 0.0f;
    ps.emitCarry_ = 0.0f;
    ps.finishedEmitting_ = false;
    ps.delayLeft_ = ps.RandRange(ps.main.startDelay);
    ps.burstFired_.assign(ps.emission.bursts.size(), 0);
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEachInTree(withChildren, [behavior](ParticleSystem& ps) {
    ps.state_ = State::Stopped;
    ps.time_ = 0.0f;
    ps.emitCarry_ = 0.0f;
    // Without the clear, live particles remain and Step lets them age out.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const {
  // Also true while the start delay is still running.
  return state_ == State::Playing && emission.enabled && !finishedEmitting_;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (int(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Particle p;
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  if (shape.enabled) {
    // Three values are drawn whatever the shape, so changing the shape leaves the later draws the
    // same.
    const float u = Rand01(), v = Rand01(), w = Rand01();
    switch (shape.shape) {
      case ParticleShape::Point:
        dir = glm::vec3(0, 0, 1);
        break;
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        // A uniform z spreads directions evenly over the sphere: u = 0.25 gives z = 0.5 and r
        // about 0.87. The cube root of w below spreads births evenly through the volume; w = 0.125
        // lands at half the radius.
        const float z = 1.0f - 2.0f * u;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float a = glm::two_pi<float>() * v;
        dir = {r * std::cos(a), r * std::sin(a), z};
        if (shape.shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
        pos = dir * (shape.radius * std::cbrt(w));
        break;
      }
      case ParticleShape::Cone: {
        // Directions inside the cone around +z; births on the base disc.
        const float a = glm::two_pi<float>() * v;
        // The square root spreads births evenly over the disc. Position and direction share a and
        // rr, so a birth at the centre flies straight and one on the rim leans by the full angle.
        const float rr = std::sqrt(u);
        const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
        pos = {rr * shape.radius * std::cos(a), rr * shape.radius * std::sin(a), 0.0f};
        dir = glm::normalize(glm::vec3(rr * spread * std::cos(a), rr * spread * std::sin(a), 1.0f));
        break;
      }
      case ParticleShape::Box:
        pos = (glm::vec3(u, v, w) - 0.5f) * shape.boxSize;
        dir = glm::vec3(0, 0, 1);
        break;
      case ParticleShape::Circle: {
        const float a = glm::two_pi<float>() * v;
        dir = {std::cos(a), std::sin(a), 0.0f};
        pos = dir * (shape.radius * std::sqrt(u));
        break;
      }
    }
  }
  p.velocity = dir * RandRange(main.startSpeed);
  p.lifetime = std::max(1e-4f, RandRange(main.startLifetime));
  p.startSize = RandRange(main.startSize);
  p.rotation = RandRange(main.startRotation);
  // One draw serves all channels, so colours lie on the straight blend from min to max.
  const float c = Rand01();
  p.startColor = main.startColor.min + (main.startColor.max - main.startColor.min) * c;
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  } else {
    p.position = pos;
  }
  particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
  if (state_ == State::Paused || !(dt > 0.0f)) return;
  dt *= std::max(0.0f, main.simulationSpeed);
  // 1. Age, move, die.
  glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
    gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (state_ != State::Playing) return;
  // 2. Emit.
  float remaining = dt;
  // Time left after the delay still emits in this step: a delay of 0.01 in a step of 0.03 leaves
  // 0.02.
  if (delayLeft_ > 0.0f) {
    const float used = std::min(delayLeft_, remaining);
    delayLeft_ -= used;
    remaining -= used;
    if (delayLeft_ > 0.0f) return;
  }
  const float duration = std::max(1e-3f, main.duration);
  if (burstFired_.size() != emission.bursts.size()) burstFired_.assign(emission.bursts.size(), 0);
  // Splits the step at the end of the cycle. With duration 1, time 0.9 and 0.25 remaining, the
  // windows are [0.9, 1) and, when looping, [0, 0.15).
  while (remaining > 0.0f && !finishedEmitting_) {
    const float t0 = time_;
    const float t1 = std::min(duration, t0 + remaining);
    // Rounding can leave a sliver smaller than one ulp of t0: treat it as spent.
    remaining = t1 > t0 ? remaining - (t1 - t0) : 0.0f;
    if (remaining < 1e-7f) remaining = 0.0f;
    if (emission.enabled) {
      for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const Burst& burst = emission.bursts[b];
        // The minimum makes the firing time advance, so the loop below ends even when cycles is 0,
        // meaning no limit.
        const float interval = std::max(1e-3f, burst.interval);
        // Fire every cycle whose time falls in [t0, t1); earlier windows fired the ones before.
        while (burst.cycles == 0 || burstFired_[b] < burst.cycles) {
          // With time 0.5, interval 0.2 and one cycle already fired, this gives 0.7, which fires
          // in the window [0.6, 0.8); the next, 0.9, waits.
          const float at = std::max(0.0f, burst.time) + interval * float(burstFired_[b]);
          if (at >= duration || at >= t1) break;
          Emit(burst.count);
          ++burstFired_[b];
        }
      }
      emitCarry_ += std::max(0.0f, emission.rateOverTime) * (t1 - t0);
      // The tiny slack keeps 60 steps of rate/60 from summing to 9.99999 and losing a birth.
      const int n = int(std::floor(emitCarry_ + 1e-4f));
      // The fraction carries over, and may dip just below zero through the slack, so the long-run
      // rate holds. At rate 10 and 60 steps a second, a birth comes every sixth step.
      emitCarry_ -= float(n);
      Emit(n);
    }
    time_ = t1;
    if (time_ >= duration) {
      if (main.loop) {
        time_ = 0.0f;
        burstFired_.assign(emission.bursts.size(), 0);
      } else {
        finishedEmitting_ = true;
      }
    }
  }
  // The system counts as playing until its last particle dies.
  if (finishedEmitting_ && particles_.empty()) {
    state_ = State::Stopped;
    time_ = 0.0f;
  }
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEachInTree(withChildren, [&](ParticleSystem& ps) {
    if (restart) {
      // The walk already visits the children, so both calls pass false. Stop comes first because
      // Play ignores a playing system and merely resumes a paused one.
      ps.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
      ps.Play(false);
    }
    float left = t;
    while (left > 0.0f) {
      // Short slices spread the births out, since particles born in one Step share the same age:
      // 0.05 s runs as 1/30 and then 1/60.
      const float step = std::min(left, 1.0f / 30.0f);
      ps.Step(step);
      left -= step;
    }
  });
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  const float a = std::clamp(p.normalizedAge(), 0.0f, 1.0f);
  // Multiplies channel by channel: alpha 1 with a tint going from 1 to 0 is 0.75 a quarter of the
  // way through life.
  return p.startColor * (colorOverLifetime.start + (colorOverLifetime.end - colorOverLifetime.start) * a);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  const float a = std::clamp(p.normalizedAge(), 0.0f, 1.0f);
  return p.startSize * (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * a);
}

}  // namespace engine
