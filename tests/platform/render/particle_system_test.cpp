/*
 * Drives ParticleSystem through fixed steps of 1/60 s and checks how many particles live, how
 * play, pause and stop behave, where particles move and how seeding repeats a run. Make hands out
 * a stopped, silent system, the test sets its modules, and then Play or Emit starts births. Most
 * tests step the component directly through Run or Step; the last one goes through World::Step to
 * cover the automatic path. The settings under test are written before Play or Emit, so that
 * births see them.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ParticleFixture : public ::testing::Test {
 protected:
  // With the rate at zero and a fixed seed, births come only from what a test asks for and random
  // values repeat from run to run.
  ParticleSystem& Make(const std::string& name = "Fx") {
    GameObject* o = world.CreateObject(name);
    auto& ps = o->AddComponent<ParticleSystem>();
    ps.useAutoRandomSeed = false;
    ps.randomSeed = 1234;
    ps.main.playOnAwake = false;
    ps.emission.rateOverTime = 0;
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);  // playOnAwake already started it
    return ps;
  }
  static void Run(ParticleSystem& ps, float seconds) {
    // Adding a half rounds to the nearest step. 0.1 s gives about 6.0 + 0.5, so 6 steps; plain
    // truncation could drop one when the quotient lands just below a whole number.
    const int steps = int(seconds / kDt + 0.5f);
    for (int i = 0; i < steps; ++i) ps.Step(kDt);
  }
  World world;
};

struct CountCase {
  std::string name;
  float rate;
  // Each initialiser gives time, count, cycles and interval, in that order.
  std::vector<ParticleSystem::Burst> bursts;
  float duration;
  bool loop;
  float lifetime;
  float runSeconds;
  // Particles alive at the end of the run, not the total ever born.
  int expectAlive;
};

class ParticleCounts : public ParticleFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCounts, AliveAfterRun) {
  const CountCase& c = GetParam();
  ParticleSystem& ps = Make();
  ps.emission.rateOverTime = c.rate;
  ps.emission.bursts = c.bursts;
  ps.main.duration = c.duration;
  ps.main.loop = c.loop;
  ps.main.startLifetime = c.lifetime;
  ps.Play();
  Run(ps, c.runSeconds);
  EXPECT_EQ(ps.particleCount(), c.expectAlive);
}

// The counts follow from the settings. Ten per second is a sixth of a particle per step, so the
// remainder must carry over for any birth to happen. 20 per second with a 0.5 s lifetime keeps 10
// alive. Three cycles of 5 at 0, 0.2 and 0.4 s give 15, and a looping burst of 4 at 0, 1 and 2 s
// gives 12.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleCounts,
    ::testing::Values(
        // 10 per second for 1 s, nothing dies yet.
        CountCase{"RateAccumulatesFractions", 10, {}, 5, true, 10, 1.0f, 10},
        // Lifetime 0.5 s: only the last half second of births is alive.
        CountCase{"RateWithDeaths", 20, {}, 5, true, 0.5f, 2.0f, 10},
        CountCase{"BurstAtZero", 0, {{0.0f, 30, 1, 0.01f}}, 1, false, 10, 0.1f, 30},
        CountCase{"BurstLaterNotYet", 0, {{0.5f, 7, 1, 0.01f}}, 1, false, 10, 0.4f, 0},
        CountCase{"BurstCycles", 0, {{0.0f, 5, 3, 0.2f}}, 1, false, 10, 0.5f, 15},
        // A looping 1 s system fires its burst again each loop.
        CountCase{"LoopRefiresBurst", 0, {{0.0f, 4, 1, 0.01f}}, 1, true, 10, 2.5f, 12},
        // Non-looping: emission stops at duration.
        CountCase{"NonLoopStopsEmitting", 10, {}, 1, false, 10, 3.0f, 10}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(ParticleFixture, MaxParticlesCapsBirths) {
  ParticleSystem& ps = Make();
  ps.main.maxParticles = 25;
  // Emit births at once, without Play, and drops whatever exceeds the cap.
  ps.Emit(100);
  EXPECT_EQ(ps.particleCount(), 25);
}

TEST_F(ParticleFixture, NonLoopingFinishesThenStopsPlaying) {
  ParticleSystem& ps = Make();
  ps.main.loop = false;
  ps.main.duration = 0.5f;
  ps.main.startLifetime = 0.25f;
  ps.emission.bursts = {{0.0f, 3, 1, 0.01f}};
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  // The burst dies at about 0.25 s and emission ends at 0.5 s, so both conditions for finishing
  // are met by 0.6 s.
  Run(ps, 0.6f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_FALSE(ps.isPlaying()) << "emission over and every particle dead";
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleFixture, StopLetsLiveParticlesFinishClearRemovesThem) {
  ParticleSystem& ps = Make();
  ps.emission.rateOverTime = 100;
  ps.main.startLifetime = 1.0f;
  ps.Play();
  Run(ps, 0.5f);
  const int alive = ps.particleCount();
  // About 50 births are due by now and none has reached its 1 s lifetime, so 40 leaves slack for
  // rounding.
  ASSERT_GT(alive, 40);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  // A stopped system must still be stepped, since that is what ages the particles left over.
  ps.Step(kDt);
  EXPECT_LE(ps.particleCount(), alive) << "no births after Stop";
  EXPECT_GT(ps.particleCount(), 0) << "live particles go on";
  Run(ps, 1.1f);
  EXPECT_EQ(ps.particleCount(), 0);
  // Playing again gives the clearing Stop below live particles to remove.
  ps.Play();
  Run(ps, 0.2f);
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleFixture, PauseFreezesParticles) {
  ParticleSystem& ps = Make();
  ps.main.startSpeed = 2.0f;
  ps.Emit(1);
  ps.Play();
  ps.Pause();
  // Taken by value, so later steps cannot change the reference position.
  const glm::vec3 before = ps.particles()[0].position;
  Run(ps, 0.5f);
  EXPECT_EQ(ps.particles()[0].position, before);
  EXPECT_TRUE(ps.isPaused());
  ps.Play();
  ps.Step(kDt);
  EXPECT_NE(ps.particles()[0].position, before);
}

TEST_F(ParticleFixture, GravityPullsDownInWorldUnits) {
  ParticleSystem& ps = Make();
  ps.main.startSpeed = 0.0f;
  ps.main.gravityModifier = 1.0f;
  ps.shape.enabled = false;
  // Tilt the emitter: gravity must still pull along world -y, not the object's -y.
  ps.transform().SetEulerAngles({0, 0, 90});
  ps.Emit(1);
  Run(ps, 1.0f);
  // Particles are simulated in the emitter's space by default, so the position has to go through
  // the transform. After the 90 degree tilt, gravity applied along the object's axis would show up
  // as movement in x.
  const glm::vec3 worldPos = ps.transform().TransformPoint(ps.particles()[0].position);
  EXPECT_NEAR(worldPos.x, 0.0f, 1e-3f);
  // Sixty steps fall 4.905 * 61/60, about 4.99, which is 0.08 from the exact value.
  EXPECT_NEAR(worldPos.y, -0.5f * 9.81f, 0.1f);  // semi-implicit Euler at 60 Hz: within 0.1
}

TEST_F(ParticleFixture, WorldSpaceParticlesStayBehindAMovingEmitter) {
  ParticleSystem& local = Make("Local");
  ParticleSystem& worldPs = Make("World");
  worldPs.main.simulationSpace = ParticleSystemSimulationSpace::World;
  for (ParticleSystem* ps : {&local, &worldPs}) {
    ps->main.startSpeed = 0.0f;
    ps->shape.enabled = false;
    ps->Emit(1);
    // The emitter moves after the birth: a local particle is carried to x = 5, a world one stays
    // at 0.
    ps->transform().SetPosition({5, 0, 0});
    ps->Step(kDt);
  }
  EXPECT_NEAR(local.transform().TransformPoint(local.particles()[0].position).x, 5.0f, 1e-5f);
  EXPECT_NEAR(worldPs.particles()[0].position.x, 0.0f, 1e-5f);
}

TEST_F(ParticleFixture, SameSeedSameParticlesOtherSeedDiffers) {
  // Every call builds a new system and returns a copy of its particles, so the three results are
  // independent.
  auto runWith = [&](uint32_t seed) {
    ParticleSystem& ps = Make();
    ps.randomSeed = seed;
    ps.main.startSpeed = {1.0f, 5.0f};
    ps.main.startLifetime = {1.0f, 2.0f};
    ps.emission.rateOverTime = 50;
    ps.Play();
    Run(ps, 0.5f);
    return ps.particles();
  };
  const auto a = runWith(7), b = runWith(7), c = runWith(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].lifetime, b[i].lifetime);
  }
  EXPECT_NE(a[0].velocity, c[0].velocity);
}

TEST_F(ParticleFixture, WorldFrameStepsPlayOnAwakeSystems) {
  GameObject* o = world.CreateObject("Auto");
  auto& ps = o->AddComponent<ParticleSystem>();
  // This system skips Make, so it keeps playOnAwake and starts as soon as it is added.
  ps.emission.rateOverTime = 60;
  EXPECT_TRUE(ps.isPlaying()) << "playOnAwake starts it when enabled";
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
  // Half a second at 60 per second is about 30 births; 20 leaves slack.
  EXPECT_GT(ps.particleCount(), 20);
  o->SetActive(false);
  const int n = ps.particleCount();
  for (int i = 0; i < 10; ++i) world.Step(1.0 / 60.0);
  EXPECT_EQ(ps.particleCount(), n) << "inactive systems are not stepped";
}

}  // namespace
}  // namespace engine
