// The real game drawn through the GL backend in a hidden window (SDL_VIDEODRIVER=offscreen in CI,
// Mesa llvmpipe): level 1 at the start with the home overlay, and the reward screen after the
// finish win, compared with stored pictures; and the live pointer reaching the HUD joystick.
//
// Stored pictures live in tests/app/golden/. To refresh them after a deliberate change of the
// look, run the test program with GAME_UPDATE_GOLDEN=1 (it writes the new pictures there) and
// look at them before committing. Each run also writes what it saw to the temp folder
// (<name>_actual.png) for a failing comparison.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include "tests/support/leak_check.h"
#include <stb_image.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/profile/profile.h"
#include "framework/screens/scene_base.h"
#include "framework/screens/scene_manager.h"
#include "level/control/gameplay.h"
#include "level/control/star_controller.h"
#include "level/field/level.h"
#include "meta/reward/reward_popup.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/screen_capture.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_runtime.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/sdk/social_sdk.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/sprite.h"
#include "squad/group/baby_group.h"
#include "squad/input/joystick.h"
#include "squad/units/baby.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 360, kH = 640;

// Per-pixel comparison: a pixel differs when a channel is more than kPixelThreshold off; at most
// kMaxDifferingShare of the pixels may differ (edges that another Mesa build rasterises apart).
constexpr int kPixelThreshold = 48;
constexpr double kMaxDifferingShare = 0.01;

struct Comparison {
  bool loaded = false;
  int width = 0, height = 0;
  double differingShare = 1.0;
};

Comparison CompareWithGolden(const std::vector<uint8_t>& px, int w, int h, const std::string& name) {
  const std::string golden = std::string(GAME_SOURCE_DIR) + "/tests/app/golden/" + name + ".png";
  const std::string actual = (fs::temp_directory_path() / (name + "_actual.png")).string();
  engine::WritePng(actual, w, h, px);
  if (std::getenv("GAME_UPDATE_GOLDEN")) engine::WritePng(golden, w, h, px);
  Comparison c;
  int gn = 0;
  unsigned char* ref = stbi_load(golden.c_str(), &c.width, &c.height, &gn, 4);
  if (!ref) return c;
  c.loaded = true;
  if (c.width == w && c.height == h) {
    long long differing = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      int worst = 0;
      for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(px[i + k]) - int(ref[i + k])));
      if (worst > kPixelThreshold) ++differing;
    }
    c.differingShare = double(differing) / double(w * h);
  }
  stbi_image_free(ref);
  return c;
}

// Distinct colours (5 bits a channel): a real picture has many, a clear colour or a few boxes few.
int DistinctColours(const std::vector<uint8_t>& px) {
  std::vector<bool> seen(1 << 15, false);
  int distinct = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    const int key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
    if (!seen[size_t(key)]) {
      seen[size_t(key)] = true;
      ++distinct;
    }
  }
  return distinct;
}

// The real boot (GameManager -> Gameplay -> level 1) in a hidden window, at the fixed step with a
// fake clock, a fresh data folder and the packaged content.
class GameInWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL, dbus and the GL driver keep allocations for the life of the process.
    PauseLeakCheck();
    engine::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    std::string error;
    window_ = engine::Window::Create(o, &error).release();
    ResumeLeakCheck();
    if (!window_) GTEST_SKIP() << "no GL window here: " << error;
  }
  static void TearDownTestSuite() {
    PauseLeakCheck();
    delete window_;
    window_ = nullptr;
    ResumeLeakCheck();
    engine::Screen::Reset();
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL window";
    // The GL driver's worker threads keep per-thread buffers (dlerror's among them) for the life
    // of the process; the game's own allocations are leak-checked by the headless runs.
    PauseLeakCheck();
    lsanOff_ = true;
    engine::sdk::Workers::SetInline(true);
    std::string tmpl = (fs::temp_directory_path() / "window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    engine::StorageConfig c;
    c.dataDir = root_ / "data";
    c.settingsFile = root_ / "settings.json";
    engine::SetStorageConfig(c);
    // The boot's one-shot state lives in the SDK stand-ins and the start-up statics: each test
    // boots a fresh game.
    engine::ResetProcessState();
    engine::sdk::Settings().eventFolder = root_;
    engine::sdk::Settings().remoteFetchSeconds = 0;
    engine::Screen::SetSize(kW, kH);
    Tavik::RegisterAllComponents(registry_);
    content_ = std::make_unique<engine::Content>(GAME_CONTENT_DIR, registry_);
    ASSERT_TRUE(content_->indexStatus().ok()) << content_->indexStatus().Summary();
    engine::WorldOptions wo;
    wo.fixedRealDelta = 1.0 / 60.0;
    wo.seed = 1;
    world = std::make_unique<engine::World>(wo);
    auto r = std::make_unique<engine::GlRenderer>();
    gl = r.get();
    engine::RenderSystem::Of(*world).SetBackend(std::move(r));
    content_->InstallSceneLoader(*world);
    input.SetSource(&live_);
    inputHook_ = world->AddFrameHook(engine::FramePhase::Input, [this] {
      input.BeginFrame({world->time().frameCount() - 1, world->time().realtimeSinceStartupAsDouble()});
    });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_NE(world->LoadSceneAdditive("GameManager"), nullptr);
  }

  void TearDown() override {
    inputHook_.Reset();
    world.reset();
    content_.reset();
    engine::ResetProcessState();
    engine::SetStorageConfig({});
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
    if (lsanOff_) ResumeLeakCheck();
    lsanOff_ = false;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) world->Step();
    if (!done()) {
      std::string shown;
      if (Tavik::SceneManager* sm = Tavik::SceneManager::Instance()) {
        for (Tavik::Scene* s : sm->visibleScenes()) shown += " " + Tavik::SceneNames::GetSceneName(s->id());
        for (Tavik::Popup* p : sm->visiblePopups()) shown += " " + Tavik::SceneNames::GetSceneName(p->id());
      } else {
        shown = " (no screen manager)";
      }
      ADD_FAILURE() << "after " << maxFrames << " frames the screens are:" << shown;
    }
    return done();
  }
  std::vector<uint8_t> Frame() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(gl->ReadPixels(px, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    return px;
  }
  static bool Shows(Tavik::SceneID id) {
    Tavik::SceneManager* sm = Tavik::SceneManager::Instance();
    if (!sm) return false;
    for (Tavik::Scene* s : sm->visibleScenes())
      if (s->id() == id) return true;
    for (Tavik::Popup* p : sm->visiblePopups())
      if (p->id() == id) return true;
    return false;
  }
  void ExpectLooksLikeGolden(const std::string& name) {
    const std::vector<uint8_t> px = Frame();
    const Comparison c = CompareWithGolden(px, kW, kH, name);
    const std::string actual = (fs::temp_directory_path() / (name + "_actual.png")).string();
    ASSERT_TRUE(c.loaded) << "no stored picture tests/app/golden/" << name << ".png (run with GAME_UPDATE_GOLDEN=1; "
                          << "this run wrote " << actual << ")";
    ASSERT_EQ(c.width, kW);
    ASSERT_EQ(c.height, kH);
    EXPECT_LE(c.differingShare, kMaxDifferingShare) << "share of pixels off; this run's picture: " << actual;
    EXPECT_GT(DistinctColours(px), 200) << "a real picture, not a clear colour and boxes: " << actual;
  }

  // Pushes a mouse event as the window system would (window coordinates).
  static void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window_->sdlWindow());
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }

  static engine::Window* window_;
  std::unique_ptr<engine::World> world;
  engine::GlRenderer* gl = nullptr;
  engine::InputState input;

 private:
  fs::path root_;
  engine::Registry registry_;
  std::unique_ptr<engine::Content> content_;
  engine::SdlInputSource live_{*window_};
  engine::Subscription inputHook_;
  bool lsanOff_ = false;
};
engine::Window* GameInWindow::window_ = nullptr;

TEST_F(GameInWindow, LevelOneStartsWithTheHomeOverlay) {
  ASSERT_TRUE(StepUntil([] { return Shows(Tavik::SceneID::Home) && Tavik::Gameplay::Instance(); }, 600))
      << "the boot reaches the gameplay screen with the home overlay";
  Steps(60);  // the overlay's opening and the squad's appear effect settle
  ASSERT_NE(Tavik::Gameplay::Instance(), nullptr);
  EXPECT_FALSE(Tavik::Gameplay::Instance()->Started());
  ASSERT_NE(Tavik::BabyGroup::Instance()->LeaderBaby(), nullptr);
  EXPECT_TRUE(Tavik::BabyGroup::Instance()->LeaderBaby()->gameObject().activeInHierarchy()) << "the squad shows";
  ExpectLooksLikeGolden("level1_start");
}

// The finish win: the squad boards, the level is raised, and the reward screen shows its summary.
TEST_F(GameInWindow, RewardScreenAfterTheFinishWin) {
  ASSERT_TRUE(StepUntil([] { return Shows(Tavik::SceneID::Home) && Tavik::BabyGroup::Instance(); }, 600));
  Steps(60);  // the squad appears
  Tavik::Gameplay::Instance()->LevelStart();
  Steps(2);
  // The squad boards the finish vehicle: each unit leaves the field and reports its boarding, as
  // a unit does when its finish walk ends.
  Tavik::BabyGroup::Instance()->TriggerWin();
  for (Tavik::Baby* b : Tavik::BabyGroup::Instance()->Babies()) {
    if (!b || !b->gameObject().activeSelf()) continue;
    b->gameObject().SetActive(false);
    Tavik::Baby::OnFinish.Raise(*b);
  }
  ASSERT_TRUE(StepUntil([] { return Shows(Tavik::SceneID::Reward); }, 60 * 10)) << "the reward screen opens";
  EXPECT_EQ(Tavik::Profile::Instance()->Level(), 2) << "the next level is stored";
  // The summary, both bars and then the continue button come in turn.
  ASSERT_TRUE(StepUntil([this] {
    auto* popup = world->FindObjectOfType<Tavik::RewardPopup>();
    auto* button = popup ? popup->continueButton.get() : nullptr;
    return button && button->gameObject().activeInHierarchy();
  }, 60 * 15)) << "continue shows";
  Steps(60);  // its pop-in ends
  ExpectLooksLikeGolden("reward_screen");
}

// A press and drag of the window's mouse, and a finger, reach the input state in drawable pixels (the HUD
// canvas's coordinates), start the level through the tap and deflect the HUD joystick upward.
TEST_F(GameInWindow, WindowPointerSteersTheHudJoystick) {
  ASSERT_TRUE(StepUntil([] { return Shows(Tavik::SceneID::Home) && Tavik::BabyGroup::Instance(); }, 600));
  Steps(60);  // the overlay's opening settles
  const glm::vec2 scale = glm::vec2(window_->drawableSize()) / glm::vec2(kW, kH);  // 1 without high DPI
  PushMouse(SDL_MOUSEBUTTONDOWN, kW / 2, kH * 3 / 4);
  Steps(1);
  EXPECT_TRUE(engine::Input::GetPointer());
  EXPECT_EQ(engine::Input::pointerPosition(), glm::vec2(kW / 2, kH * 3 / 4) * scale);
  EXPECT_EQ(engine::Input::screenSize(), glm::ivec2(engine::Screen::width(), engine::Screen::height()));
  PushMouse(SDL_MOUSEMOTION, kW / 2, kH * 3 / 4 - 60);
  Steps(2);
  EXPECT_TRUE(Tavik::Gameplay::Instance()->Started()) << "the first touch starts the level";
  ::Joystick* stick = Tavik::BabyGroup::Instance()->Joystick();
  ASSERT_NE(stick, nullptr);
  EXPECT_GT(stick->Direction().y, 0.5f) << "dragging up the screen pushes the stick forward";
  EXPECT_NEAR(stick->Direction().x, 0.0f, 0.05f);
  PushMouse(SDL_MOUSEBUTTONUP, kW / 2, kH * 3 / 4 - 60);
  Steps(2);
  EXPECT_FALSE(engine::Input::GetPointer());
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "released, the stick rests";

  // A finger: SDL gives it normalised to the window; the input state has it in drawable pixels.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 1;
  f.tfinger.fingerId = 7;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.5f;
  SDL_PushEvent(&f);
  Steps(1);
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(engine::Input::GetTouch(0).position, glm::vec2(engine::Screen::width() * 0.25f, engine::Screen::height() * 0.5f));
  EXPECT_TRUE(engine::Input::GetPointer()) << "the first finger is the primary pointer";
  f.type = SDL_FINGERUP;
  SDL_PushEvent(&f);
  Steps(2);
  EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace
