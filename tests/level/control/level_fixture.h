// A headless gameplay screen over a scratch content folder: the finish vehicles, the ground
// strip and the test levels of the packaged content, a level list written per test, a fresh
// data folder for the profile, scripted input, and the process-wide state reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "enemies/enemy_registration.h"
#include "framework/assets/asset_manager.h"
#include "framework/core/register_core_types.h"
#include "framework/core/singleton.h"
#include "framework/profile/profile.h"
#include "framework/services/game_event_controller.h"
#include "level/control/gameplay.h"
#include "level/control/gameplay_scene.h"
#include "level/control/level_hooks.h"
#include "level/field/field.h"
#include "level/field/ground_walkable_size_controller.h"
#include "level/field/level.h"
#include "level/level_registration.h"
#include "platform/render/render_content.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/ui.h"
#include "squad/runes/rune_flags.h"
#include "squad/squad_registration.h"
#include "squad/units/baby.h"

namespace level_test {

namespace fs = std::filesystem;

// Derived fixtures call this SetUp before using root, world or profile. A test then writes its
// level list if the default does not suit, calls MakeScreen, and advances time with Steps or
// StepSeconds.
class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "level-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::StorageConfig c;
    c.dataDir = root / "data";
    c.settingsFile = root / "settings.json";
    engine::SetStorageConfig(c);
    engine::ResetProcessState();

    const fs::path packaged = GAME_CONTENT_DIR;
    contentRoot = root / "content";
    // Only these three folders are copied, so a test can write its own level list without touching
    // the packaged content. The target folders are created first because fs::copy does not create
    // missing parents such as Levels.
    for (const char* sub : {"Finishes", "Ground", "Levels/Test"}) {
      fs::create_directories(contentRoot / sub);
      fs::copy(packaged / sub, contentRoot / sub, fs::copy_options::recursive);
    }
    // world is still null here, so this only writes the file and forgets the cached list; Content
    // is first built further down, once the types are registered.
    WriteList("Level\nTest/TestFinish\n");

    Tavik::RegisterFrameworkCoreTypes(registry);
    Tavik::RegisterLevelComponents(registry);
    Tavik::RegisterEnemyComponents(registry);
    Tavik::RegisterSquadComponents(registry);
    engine::RegisterRenderComponents(registry);  // the finish and ground templates carry models

    world = std::make_unique<engine::World>();
    content = std::make_unique<engine::Content>(contentRoot, registry);
    input.SetSource(&script);
    // The hook captures this and feeds scripted input once per input phase, numbering frames from
    // 0.
    inputHook = world->AddFrameHook(engine::FramePhase::Input, [this] { input.BeginFrame({frame++, 0.0}); });

    engine::Scene& boot = world->CreateScene("GameManager");
    // The side resource is set inside the build callback, so it is in place by the time
    // Instantiate returns.
    world->Instantiate(boot, "AssetManager", true, [](engine::GameObject& o) {
      o.AddComponent<Tavik::AssetManager>().side = engine::ResourceRef{"Ground/Side"};
    });
    profile = Tavik::Profile::Instance();
    ASSERT_NE(profile, nullptr);
    // The default list has one row under its heading, so level 1 is Test/TestFinish unless a test
    // rewrites the list.
    profile->SetLevel(1);
  }

  // The input hook is released while its world still exists, then world and content go. The
  // scratch storage settings are replaced only after the process reset, and the folder is deleted
  // last.
  void TearDown() override {
    inputHook.Reset();
    world.reset();
    content.reset();
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void WriteList(const std::string& csv) {
    fs::create_directories(contentRoot / "Levels");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the list is forgotten and the content is scanned again.
    std::ofstream(contentRoot / "Levels" / "LevelsList.csv", std::ios::binary) << csv;
    Tavik::AssetManager::ForgetLevelList();
    if (world) content = std::make_unique<engine::Content>(contentRoot, registry);  // rescan
  }

  // The gameplay screen: GameplayScene on the root, the controller (with the side strips) under
  // it, a replay button. The first frame runs InitState (and so Init).
  Tavik::Gameplay& MakeScreen(bool step = true) {
    // With step false the screen is returned before its first frame, so a caller can still change
    // it before InitState runs. The level list must be written before that frame.
    engine::Scene& scene = world->CreateScene("Gameplay");
    engine::GameObject* made = world->Instantiate(scene, "Gameplay", true, [this](engine::GameObject& rootObj) {
      rootObj.AddComponent<Tavik::GameplayScene>();
      engine::GameObject* controller = world->CreateObject("Controller", &rootObj);
      // The side strips are created and linked before Gameplay is added to the same object, and
      // the replay button is linked before the callback ends.
      auto& sides = controller->AddComponent<GroundWalkableSizeController>();
      sides.leftGround = engine::MakeHandle(world->CreateObject("LeftGround", controller));
      sides.rightGround = engine::MakeHandle(world->CreateObject("RightGround", controller));
      auto& gp = controller->AddComponent<Tavik::Gameplay>();
      engine::GameObject* replay = world->CreateObject("Replay", controller);
      gp.replayButton = engine::MakeHandle(&replay->AddComponent<engine::ui::Button>());
    });
    // Keeps a handle to the screen's root object, while the caller gets the Gameplay component
    // beneath it.
    screen = engine::MakeHandle(made);
    Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
    EXPECT_NE(gp, nullptr);
    if (step) world->Step();
    return *gp;
  }

  void Steps(int n) {
    // StepSeconds rounds to the nearest frame at 60 per second: 0.9 s gives 54 steps and 2.5 s
    // gives 150.
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Real seconds at the world's fixed real step.
  void StepSeconds(double seconds) { Steps(static_cast<int>(seconds * 60.0 + 0.5)); }

  fs::path root;
  fs::path contentRoot;
  // Content is constructed over this registry, both in SetUp and on each rescan, so it is declared
  // first and outlives it.
  engine::Registry registry;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Content> content;
  engine::InputState input;
  engine::ScriptedInput script;
  // The number the next input frame will get; events for the script are scheduled against it.
  std::int64_t frame = 0;
  engine::Subscription inputHook;
  engine::ObjectHandle screen;
  // Not owned: it is the instance SetUp fetched after the process reset, and should not be used
  // once TearDown has reset the state again.
  Tavik::Profile* profile = nullptr;
};

}  // namespace level_test
