// A world with its own content folder (written by the test), its own registry with the squad's
// types, a fresh storage folder, no sound, and the squad's level questions answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/profile/profile_links.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/render/render_content.h"
#include "platform/storage/storage_paths.h"
#include "squad/squad_registration.h"
#include "squad/units/squad_level_link.h"
#include "squad/weapons/weapon_list.h"

namespace squad_test {

namespace fs = std::filesystem;

// Base fixture for the squad tests. SetUp prepares storage, hooks, registry, log capture and an
// empty world; a test then writes files with Put, calls LoadContent if it needs them, creates
// objects and advances time with Frames. The hooks answer from the public fields below, so
// changing a field during a test changes what the squad sees.
class SquadWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // string holds the real folder name afterwards. Each test thus gets its own folder.
    std::string tmpl = (fs::temp_directory_path() / "squad-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    engine::StorageConfig c;
    c.dataDir = root_ / "data";
    c.settingsFile = root_ / "settings.json";
    engine::SetStorageConfig(c);
    engine::ResetProcessState();
    Tavik::GetProfileLinks().playSfx = [](std::string_view, float) {};
    Tavik::GetProfileLinks().logEvent = [](const std::string&) {};
    auto& hooks = Tavik::SquadLevelLink::Overrides();
    hooks.sound = [this](const std::string& key, float) { sounds.push_back(key); };
    // Calling an empty std::function throws, so it is checked first; a test that sets nothing has
    // no water anywhere.
    hooks.inWater = [this](const glm::vec3& p) { return inWater && inWater(p); };
    hooks.livingEnemyPositions = [this] { return enemies; };
    hooks.earnCoin = [this](int coin) { coins += coin; };
    hooks.gameplayTransform = [this]() -> engine::Transform* {
      // The handle is resolved at each call, so null is returned once the object is gone.
      engine::GameObject* g = gameplayRoot.get();
      return g ? &g->transform() : nullptr;
    };
    hooks.squadRunning = [this] { return squadRunning; };
    engine::RegisterRenderComponents(registry_);
    Tavik::RegisterSkinAndWeaponData(registry_);
    Tavik::RegisterSquadComponents(registry_);
    logSub_ = true;
    // The text arrives as a view, so it is copied into logs. The sink is set before the world is
    // created, so messages from its creation are captured as well.
    engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    world = std::make_unique<engine::World>();
    gameplayRoot = engine::MakeHandle(world->CreateObject("Gameplay"));
  }
  void TearDown() override {
    // Content and world are destroyed while the sink is still set, so what they log on the way out
    // still reaches logs. The sink captures this fixture and is cleared before the fixture dies.
    content.reset();
    world.reset();
    engine::Log::SetSink({});
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    std::error_code ec;
    // The error_code form does not throw, so a file that cannot be deleted does not fail the test.
    fs::remove_all(root_, ec);
  }

  // Writes a content file (path relative to the test's content folder).
  void Put(const std::string& relative, const std::string& text) {
    fs::path p = root_ / "content" / relative;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before LoadContent scans the folder.
    std::ofstream(p, std::ios::binary) << text;
  }
  // Scans the content folder (call after the Put calls).
  engine::Content& LoadContent() {
    // Lets a test load with no Put call at all: the folder then exists and is empty.
    fs::create_directories(root_ / "content");
    content = std::make_unique<engine::Content>(root_ / "content", registry_);
    return *content;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Searches every message since SetUp or since the test last cleared logs, so clear it first when
  // the moment of logging matters.
  bool Logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  engine::Registry& registry() { return registry_; }

  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Content> content;
  engine::ObjectHandle gameplayRoot;
  std::function<bool(const glm::vec3&)> inWater;
  std::vector<glm::vec3> enemies;
  bool squadRunning = false;
  int coins = 0;
  std::vector<std::string> sounds;
  std::vector<std::string> logs;

 private:
  fs::path root_;
  engine::Registry registry_;
  bool logSub_ = false;
};

}  // namespace squad_test
