// A small world for the level props: the packaged prop templates built in a scratch world with
// every game component registered, a camera looking down at the ground from above, a
// 1080 x 1920 screen, the live input driven by hand, and what the props ask of the level
// recorded (navigation rebuilds with their time, log lines, analytics names, sounds).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/app.h"
#include "framework/services/analytics.h"
#include "level/props/prop_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "squad/combat/damage.h"
#include "tests/support/scratch_storage.h"

namespace props_test {

// Something that can be hurt (a stand-in for an enemy): it counts the hits and keeps the last.
class Target : public engine::Component, public Tavik::IDamage {
 public:
  int health = 1;
  int hits = 0;
  Tavik::DamageInfo last;
  int GetHealth() override { return health; }
  int TakeDamage(Tavik::DamageInfo info) override {
    ++hits;
    last = info;
    health -= info.Damage;
    return health;
  }
  engine::Transform* GetAttacker() const override { return nullptr; }
  void SetAttacker(engine::Transform*) override {}
  bool Attacking() const override { return false; }
};

struct Rebuild {
  double time = 0.0;  // scaled game time when asked
  Tavik::PropRebuild asked;
};

class PropWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<test_support::ScratchStorage>("props");
    ASSERT_TRUE(scratch->ok());
    engine::ResetProcessState();
    Tavik::RegisterAllComponents(registry);
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry);
    engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    engine::WorldOptions options;
    options.seed = 7;
    world = std::make_unique<engine::World>(options);
    scene = &world->CreateScene("Gameplay");
    engine::Screen::SetSize(1080, 1920);
    input = std::make_unique<engine::InputState>();
    rebuildSub = Tavik::PropServices::OnRebuildAsked.Subscribe(
        [this](const Tavik::PropRebuild& r) { rebuilds.push_back({world->time().timeAsDouble(), r}); });
    engine::GameObject* cam = world->CreateObject("Camera", *scene);
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 12.0f, 0.0f});
    cam->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    camera = &cam->AddComponent<engine::Camera>();
  }

  void TearDown() override {
    rebuildSub.Reset();
    input.reset();
    world.reset();
    content.reset();
    engine::Log::SetSink({});
    engine::ResetProcessState();
    engine::Screen::SetSize(720, 1280);
    scratch.reset();
  }

  // A packaged template built at `position`, turned by `yaw` degrees about the vertical (under a
  // placed holder, so the prop stands there already when it is created, as in a level).
  engine::GameObject* Make(const std::string& id, glm::vec3 position = glm::vec3(0.0f), float yaw = 0.0f) {
    engine::GameObject* place = world->CreateObject(id + " place", *scene);
    place->transform().SetPosition(position);
    place->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    engine::ContentStatus status;
    engine::GameObject* o = content->Instantiate(id, place, &status);
    EXPECT_NE(o, nullptr) << id << ": " << status.Summary();
    return o;
  }
  engine::GameObject* Find(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root != nullptr ? root->transform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t != nullptr ? &t->gameObject() : nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  double Now() const { return world->time().timeAsDouble(); }

  // One frame of the live pointer: the events, then the frame.
  void Touch(std::initializer_list<engine::InputEvent> events) {
    input->BeginFrame({++frame, static_cast<double>(frame) / 60.0});
    for (const engine::InputEvent& e : events) input->Apply(e);
  }
  glm::vec2 OnScreen(const glm::vec3& p) const {
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  bool Logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    if (Tavik::Analytics* a = Tavik::Analytics::Instance())
      for (const auto& e : a->pendingEvents()) names.push_back(e.Name);
    return names;
  }
  static int Count(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const auto& s : names) n += s == name ? 1 : 0;
    return n;
  }

  std::unique_ptr<test_support::ScratchStorage> scratch;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
  engine::Scene* scene = nullptr;
  engine::Camera* camera = nullptr;
  std::unique_ptr<engine::InputState> input;
  int64_t frame = 0;
  std::vector<std::string> logs;
  std::vector<Rebuild> rebuilds;
  engine::Subscription rebuildSub;
};

}  // namespace props_test
