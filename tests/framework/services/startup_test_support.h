// A world for the start-up services: fresh data folder and settings store, the process-wide
// state reset (SDK stand-ins, singletons, boot state), event files in the data folder, the
// profile's level and counters behind in-memory hooks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "framework/assets/asset_manager.h"
#include "framework/config/config.h"
#include "framework/config/profile_hooks.h"
#include "framework/core/game_manager.h"
#include "framework/services/analytics.h"
#include "framework/services/game_event_controller.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/sdk/social_sdk.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"

namespace startup_test {

namespace fs = std::filesystem;

// Being inline, the counter is one object however many sources include this header; SetUp zeroes
// it, so a test counts only its own calls.
inline int gAdsInits = 0;
inline void CountAdsInit() { ++gAdsInits; }

class StartupWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs this writable string, which afterwards
    // holds the real folder name.
    std::string tmpl = (fs::temp_directory_path() / "startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::StorageConfig c;
    c.dataDir = root / "data";
    c.settingsFile = root / "settings.json";
    engine::SetStorageConfig(c);
    engine::ResetProcessState();
    engine::sdk::Settings().eventFolder = root;
    engine::sdk::Settings().remoteFetchSeconds = 0;
    Tavik::Config::SetAdsInitHook(&CountAdsInit);
    gAdsInits = 0;
    auto& hooks = Tavik::GetStartupProfileHooks();
    // The hooks capture the fixture, so they must not be called after it is gone. They read its
    // fields at call time: a test may change level midway, and a counter key not seen before
    // returns 1.
    hooks.level = [this] { return level; };
    hooks.setLevel = [this](int v) { level = v; };
    hooks.increaseEventCount = [this](const std::string& key) { return ++counters[key]; };
    world = std::make_unique<engine::World>();
    engine::sdk::EnsureDispatch(*world);
  }

  void TearDown() override {
    // The world goes first, while the storage paths and folder its objects may use still exist;
    // the folder is deleted last.
    world.reset();
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    std::error_code ec;
    // With the error code a failed delete is ignored instead of throwing out of TearDown.
    fs::remove_all(root, ec);
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }

  // Lets a held dependency check report, and waits until its worker has finished.
  void ReleaseCheck(engine::sdk::DependencyStatus status) {
    auto& primary = engine::sdk::PrimaryAnalytics::Shared();
    // A failed ASSERT leaves only this helper, before the wait; the calling test runs on.
    ASSERT_EQ(primary.ReleaseDependencyCheck(status), 1);
    primary.WaitForChecks();
  }

  void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller goes on. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path root;
  std::unique_ptr<engine::World> world;
  int level = 1;
  std::map<std::string, int> counters;
};

}  // namespace startup_test
