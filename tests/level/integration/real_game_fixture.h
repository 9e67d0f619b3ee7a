// The real game, headless: a copy of the packaged content with a level list written per test,
// a fresh data folder, the boot scene "GameManager" loaded as the game does, scripted input and
// the fixed real step. The boot opens the gameplay screen, which loads the listed level. The run
// is simulated (the SDK stand-ins inline), so the field lands each frame's navigation rebuilds
// before the next frame: the runs do not depend on the machine's speed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "tests/support/scratch_storage.h"
#include "app/app.h"
#include "framework/profile/profile.h"
#include "level/control/gameplay.h"
#include "level/field/grass_field.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace play_test {

namespace fs = std::filesystem;

class RealGame : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::sdk::Workers::SetInline(true);
    scratch = std::make_unique<test_support::ScratchStorage>("play");
    ASSERT_TRUE(scratch->ok());
    root = scratch->root();
    ResetStatics();
    fs::copy(GAME_CONTENT_DIR, root / "content", fs::copy_options::recursive);
    Tavik::RegisterAllComponents(registry);
  }

  void TearDown() override {
    inputHook.Reset();
    world.reset();
    content.reset();
    ResetStatics();
    scratch.reset();
  }

  void ResetStatics() {
    engine::ResetProcessState();
    engine::sdk::Settings().eventFolder = root;  // the SDK stand-ins write their files here
  }

  // Ends this game (its world goes, the process-wide state is reset) and sets up the next one in
  // the same process as on a fresh device: a new scratch folder with its own copy of the
  // content, the components registered again, an empty script. Boot() starts it.
  void NewGame() {
    TearDown();
    script = engine::ScriptedInput{};
    SetUp();
  }

  void WriteList(const std::string& csv) {
    std::ofstream(root / "content" / "Levels" / "LevelsList.csv", std::ios::binary) << csv;
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / "content" / relative).parent_path());
    std::ofstream(root / "content" / relative, std::ios::binary) << text;
  }

  // The gameplay screen's navigation surface erodes the walkable ground by 0.2: less than the
  // 0.5 a unit's cut reaches ahead of it, so a unit can always walk into what it just mowed.
  // Written into the copy when the packaged screen does not give its own value.
  void UseSurfaceErosion() {
    const fs::path scene = root / "content" / "scenes" / "Gameplay.scene.json";
    std::ifstream in(scene, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string key = "\"type\": \"NavMeshSurface\",";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos) << "the gameplay screen has no navigation surface";
    if (text.find("\"agentRadius\"", at) != std::string::npos) return;
    text.insert(at + key.size(), " \"agentRadius\": 0.2,");
    std::ofstream(scene, std::ios::binary) << text;
  }

  // Loads the boot scene as the game does. The script may be filled before or after.
  void Boot() {
    content = std::make_unique<engine::Content>(root / "content", registry);
    ASSERT_TRUE(content->indexStatus().ok()) << content->indexStatus().Summary();
    engine::WorldOptions wo;
    wo.fixedRealDelta = 1.0 / 60.0;
    wo.seed = 1;
    world = std::make_unique<engine::World>(wo);
    content->InstallSceneLoader(*world);
    input.SetSource(&script);
    inputHook = world->AddFrameHook(engine::FramePhase::Input, [this] {
      input.BeginFrame({world->time().frameCount() - 1, world->time().realtimeSinceStartupAsDouble()});
    });
    ASSERT_NE(world->LoadSceneAdditive("GameManager"), nullptr);
  }

  // Steps until the squad stands ready (set up, with a leader: the home overlay is up); false
  // when it does not within 600 frames.
  bool WaitForSquad() {
    return StepUntil(
        [] {
          Tavik::BabyGroup* g = Tavik::BabyGroup::Instance();
          return g != nullptr && g->Initialized() && g->LeaderBaby() != nullptr;
        },
        600);
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Steps until `done` holds or `maxFrames` have run; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world->Step();
    }
    return done();
  }
  int64_t Frame() const { return world->time().frameCount(); }

  // Scripted pointer: a drag from `from` moved to `to` two frames later, held `frames` frames.
  void Drag(int64_t startFrame, glm::vec2 from, glm::vec2 to, int64_t frames) {
    script.AtFrame(startFrame, engine::InputEvent::Down(from));
    script.AtFrame(startFrame + 2, engine::InputEvent::Move(to));
    script.AtFrame(startFrame + frames, engine::InputEvent::Up(to));
  }

  std::unique_ptr<test_support::ScratchStorage> scratch;
  fs::path root;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
  engine::InputState input;
  engine::ScriptedInput script;
  engine::Subscription inputHook;
};

}  // namespace play_test
