// Raycast cost: 15 m rays among 300 boxes (a level's walls, props and units), and the cost
// of one physics step of the same scene with 30 moving bodies and a few triggers.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/physics/physics_world.h"

namespace {

using namespace engine;

// 300 boxes of 0.3..2 m scattered over a 40 m x 40 m field, on a handful of layers.
void FillBoxes(PhysicsWorld& w, std::mt19937& rng) {
  std::uniform_real_distribution<float> pos(-20.0f, 20.0f), size(0.3f, 2.0f), yaw(0.0f, 6.283f);
  const int layers[] = {0, 13, 17, 10, 30};
  for (int i = 0; i < 300; ++i) {
    ColliderDesc d;
    d.shape.type = ShapeType::Box;
    // Braced initialisers evaluate left to right, so the random draws land on x, y and z in a
    // fixed order and a given seed gives the same field.
    d.shape.size = {size(rng), size(rng), size(rng)};
    // Half the height lifts each box so its bottom rests on y = 0: a 1.2 m tall box is centred at
    // 0.6.
    d.pose.position = {pos(rng), d.shape.size.y * 0.5f, pos(rng)};
    d.pose.rotation = glm::angleAxis(yaw(rng), glm::vec3(0, 1, 0));
    d.layer = layers[i % 5];
    w.CreateCollider(d);
  }
}

struct Ray {
  glm::vec3 origin, dir;
};

// Continues the generator that FillBoxes has already advanced, so changing the number of draws
// there changes these rays too.
std::vector<Ray> MakeRays(std::mt19937& rng, int n) {
  std::uniform_real_distribution<float> pos(-20.0f, 20.0f), ang(0.0f, 6.283f), h(0.3f, 1.5f);
  std::vector<Ray> rays;
  for (int i = 0; i < n; ++i) {
    float a = ang(rng);
    // The slope lifts a ray by about 0.75 m over 15 m, so one starting at 1.5 m ends near 2.25 m,
    // above the tallest box.
    rays.push_back({{pos(rng), h(rng), pos(rng)}, {std::sin(a), 0.05f, std::cos(a)}});
  }
  return rays;
}

void BM_Raycast15m(benchmark::State& state) {
  PhysicsWorld w;
  std::mt19937 rng(7);
  FillBoxes(w, rng);
  w.Step(0.02f);
  auto rays = MakeRays(rng, 1024);
  // Arg 1 keeps layers 13 and 17, which FillBoxes gives to i % 5 == 1 and 2: 120 of the 300 boxes.
  const uint32_t mask = state.range(0) ? ((1u << 13) | (1u << 17)) : kDefaultRaycastLayers;
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    // The mask wraps the index and works only because the ray count, 1024, is a power of two.
    const Ray& r = rays[i++ & 1023];
    PhysicsHit hit;
    hits += w.Raycast(r.origin, r.dir, 15.0f, &hit, mask, QueryTriggers::Ignore);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast15m)->Arg(0)->Arg(1)->ArgName("enemyBlockMask");

void BM_RaycastAll15m(benchmark::State& state) {
  PhysicsWorld w;
  std::mt19937 rng(7);
  FillBoxes(w, rng);
  w.Step(0.02f);
  auto rays = MakeRays(rng, 1024);
  std::vector<PhysicsHit> hits;
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 1023];
    benchmark::DoNotOptimize(w.RaycastAll(r.origin, r.dir, 15.0f, hits));
  }
}
BENCHMARK(BM_RaycastAll15m);

void BM_OverlapSphere1m(benchmark::State& state) {
  PhysicsWorld w;
  std::mt19937 rng(7);
  FillBoxes(w, rng);
  w.Step(0.02f);
  auto rays = MakeRays(rng, 1024);
  std::array<ColliderId, 10> buf;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(w.OverlapSphere(rays[i++ & 1023].origin, 1.0f, buf));
}
BENCHMARK(BM_OverlapSphere1m);

void BM_Step300Boxes30Bodies(benchmark::State& state) {
  PhysicsWorld w;
  std::mt19937 rng(7);
  FillBoxes(w, rng);
  // The slab is 1 m thick and centred at -0.5, so its top meets the box bottoms at y = 0.
  ColliderDesc ground;
  ground.shape.size = {60, 1, 60};
  ground.pose.position = {0, -0.5f, 0};
  w.CreateCollider(ground);
  std::uniform_real_distribution<float> pos(-15.0f, 15.0f);
  for (int i = 0; i < 30; ++i) {
    BodyDesc bd;
    // At this height the 1.2 m capsule reaches down to 2.4 m, clear of the boxes, which are at
    // most 2 m tall.
    bd.pose.position = {pos(rng), 3, pos(rng)};
    BodyId b = w.CreateBody(bd);
    ColliderDesc s;
    s.shape.type = ShapeType::Capsule;
    s.shape.radius = 0.3f;
    s.shape.height = 1.2f;
    s.pose = bd.pose;
    s.layer = 10;
    w.AttachCollider(w.CreateCollider(s), b);
    // The copy keeps the capsule's pose, so the sphere is centred on the same body.
    ColliderDesc t = s;  // a sensing trigger on each unit
    t.isTrigger = true;
    t.shape.type = ShapeType::Sphere;
    t.shape.radius = 1.0f;
    t.layer = 16;
    w.AttachCollider(w.CreateCollider(t), b);
  }
  // The world is not rebuilt between iterations; each step continues from where the last one left
  // the bodies.
  for (auto _ : state) w.Step(0.02f);
}
BENCHMARK(BM_Step300Boxes30Bodies);

}  // namespace
