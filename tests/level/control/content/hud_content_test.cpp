// The HUD's packaged content: the gameplay screen's banner table, banner and floating-text
// templates and hidden-unit material resolve without a problem, and in the real game (boot,
// gameplay screen, first level) a kill streak makes the banner on the HUD and the banner goes
// when its animation ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/scratch_storage.h"
#include "app/app.h"
#include "framework/assets/asset_manager.h"
#include "level/control/gameplay.h"
#include "level/control/gameplay_hud_registration.h"
#include "level/control/kill_streak.h"
#include "level/control/level_hooks.h"
#include "level/control/text_fx_controller.h"
#include "level/field/grass_field.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/render/material.h"
#include "platform/render/text_mesh.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/ui.h"

namespace {

namespace fs = std::filesystem;
using Tavik::Gameplay;

class HudContent : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::sdk::Workers::SetInline(true);
    scratch = std::make_unique<test_support::ScratchStorage>("hud-content");
    ASSERT_TRUE(scratch->ok());
    root = scratch->root();
    ResetStatics();
    Tavik::RegisterAllComponents(registry);
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry);
    ASSERT_TRUE(content->indexStatus().ok()) << content->indexStatus().Summary();
  }

  void TearDown() override {
    world.reset();
    content.reset();
    ResetStatics();
    scratch.reset();
  }

  void ResetStatics() {
    engine::ResetProcessState();
    engine::sdk::Settings().eventFolder = root;  // the SDK stand-ins write their files here
  }

  // The boot scene as the game loads it, at the fixed real step.
  void Boot() {
    engine::WorldOptions wo;
    wo.fixedRealDelta = 1.0 / 60.0;
    wo.seed = 1;
    world = std::make_unique<engine::World>(wo);
    content->InstallSceneLoader(*world);
    ASSERT_NE(world->LoadSceneAdditive("GameManager"), nullptr);
  }

  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world->Step();
    }
    return done();
  }
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) world->Step();
  }

  std::unique_ptr<test_support::ScratchStorage> scratch;
  fs::path root;
  engine::Registry registry;
  std::unique_ptr<engine::Content> content;
  std::unique_ptr<engine::World> world;
};

// Every reference of the gameplay screen and of the HUD templates resolves, every banner sound
// is a packaged clip, and the whole content passes the game's own check.
TEST_F(HudContent, GameplaySceneAndHudTemplatesResolve) {
  engine::World scratch;
  engine::Scene& scene = scratch.CreateScene("Gameplay");
  engine::ContentStatus status;
  ASSERT_TRUE(content->LoadSceneInto(scene, status)) << status.Summary();
  EXPECT_TRUE(status.errors.empty()) << status.Summary();
  EXPECT_TRUE(status.warnings.empty()) << status.Summary();

  Gameplay* gp = Gameplay::Instance();
  ASSERT_NE(gp, nullptr);
  ASSERT_FALSE(gp->killStreaksNew1.empty());
  for (const KillStreakElement& e : gp->killStreaksNew1) {
    EXPECT_FALSE(e.text.empty());
    EXPECT_TRUE(fs::exists(fs::path(GAME_CONTENT_DIR) / "sound" / (e.sound + ".wav"))) << "banner sound " << e.sound;
  }
  ASSERT_FALSE(gp->killStreakTemplate.empty());
  ASSERT_NE(gp->babyHidenMaterial, nullptr) << "the hidden-unit material is handed to the controller";
  Tavik::TextFxController* fx = Tavik::TextFxController::Instance();
  ASSERT_NE(fx, nullptr);

  for (const std::string& id : {gp->killStreakTemplate.id, fx->textTemplate.id}) {
    engine::ContentStatus made;
    engine::GameObject* copy = content->Instantiate(id, &gp->gameObject(), &made);
    ASSERT_NE(copy, nullptr) << id << ": " << made.Summary();
    EXPECT_TRUE(made.errors.empty() && made.warnings.empty()) << id << ": " << made.Summary();
  }

  std::ostringstream out, err;
  Tavik::AppOptions options;
  options.contentDir = GAME_CONTENT_DIR;
  EXPECT_EQ(Tavik::ValidateContent(options, out, err), 0) << err.str();
  EXPECT_NE(out.str().find(" 0 error(s)"), std::string::npos) << out.str();
}

// The real game: the banner of the second kill stands on the HUD with the table's first text
// and its background, and it is gone (destroyed, not only hidden) when its animation ends.
TEST_F(HudContent, AKillStreakInTheRealGameShowsTheBannerAndRemovesIt) {
  Boot();
  ASSERT_TRUE(StepUntil([] { return Gameplay::Instance() != nullptr && Gameplay::Instance()->Level() != nullptr; }, 600));
  StepSeconds(0.5);
  Gameplay* gp = Gameplay::Instance();
  ASSERT_NE(gp, nullptr);
  engine::GameObject* hud = gp->UIPanel.get();
  ASSERT_NE(hud, nullptr);
  const std::size_t before = hud->childCount();

  gp->KillRedmans(1);
  EXPECT_EQ(gp->LiveBannerCount(), 0u) << "no banner for the first kill";
  gp->KillRedmans(1);
  ASSERT_EQ(gp->LiveBannerCount(), 1u);
  ASSERT_EQ(hud->childCount(), before + 1);
  engine::GameObject* made = hud->GetChild(hud->childCount() - 1);
  KillStreak* banner = made->GetComponent<KillStreak>();
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(banner->_text.get(), nullptr);
  ASSERT_NE(banner->bg.get(), nullptr);
  EXPECT_EQ(banner->_text->text, gp->killStreaksNew1.front().text);
  EXPECT_NE(banner->bg->sprite(), nullptr) << "the banner background is a drawn picture";
  engine::ObjectHandle handle = engine::MakeHandle(made);

  StepSeconds(0.6);
  ASSERT_TRUE(handle);
  EXPECT_NEAR(made->transform().localScale().x, 1.0f, 1e-3f) << "grown in by now";
  StepSeconds(2.0);  // 0.3 s grow, 0.8 s hold, 0.8 s fade
  EXPECT_FALSE(handle) << "the banner is destroyed when its fade ends";
  EXPECT_EQ(gp->LiveBannerCount(), 0u);
  EXPECT_EQ(hud->childCount(), before);

  // The floating text and the hidden-unit outline of the same screen.
  Tavik::TextFxController* fx = Tavik::TextFxController::Instance();
  ASSERT_NE(fx, nullptr);
  engine::GameObject* text = fx->ShowText("SPEED UP", {0.0f, 1.0f, 3.0f});
  ASSERT_NE(text, nullptr);
  engine::TextMesh* mesh = text->GetComponentInChildren<engine::TextMesh>(true);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->text, "SPEED UP");
  ASSERT_NE(gp->babyHidenMaterial, nullptr);
  gp->ShowOutlineWall(true);
  EXPECT_FLOAT_EQ(gp->babyHidenMaterial->GetFloat("_show"), 1.0f);
  gp->ShowOutlineWall(false);
  EXPECT_FLOAT_EQ(gp->babyHidenMaterial->GetFloat("_show"), 0.0f);
}

}  // namespace
