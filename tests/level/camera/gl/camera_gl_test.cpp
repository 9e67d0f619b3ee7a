// The camera helpers through the real GL backend in a hidden window (SDL_VIDEODRIVER=offscreen,
// Mesa's software rasteriser in CI): the shadow publishers' textures are drawn into and their
// values published after their light camera renders; the ripple copies the picture through.
#include <gtest/gtest.h>

#include "tests/support/leak_check.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/assets/asset_manager.h"
#include "framework/config/profile_hooks.h"
#include "level/camera/shadow_caster.h"
#include "level/control/home.h"
#include "platform/core/process_reset.h"
#include "platform/render/screen_capture.h"
#include "platform/ui/sprite.h"
#include "level/camera/shock_wave.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderers.h"
#include "platform/render/screen.h"
#include "platform/render/shader.h"

namespace {

constexpr int kW = 180, kH = 320;

class CameraGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PauseLeakCheck();  // SDL and the GL driver keep allocations for the life of the process
    engine::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    std::string error;
    window_ = engine::Window::Create(o, &error).release();
    ResumeLeakCheck();
  }
  static void TearDownTestSuite() {
    PauseLeakCheck();
    delete window_;
    window_ = nullptr;
    ResumeLeakCheck();
    engine::Screen::Reset();
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL window here";
    // The GL driver and the libraries it loads keep per-thread buffers (dlerror's among them)
    // for the life of the process; the helpers' own allocations are leak-checked by the
    // headless program.
    PauseLeakCheck();
    lsanOff = true;
    engine::Screen::SetSize(kW, kH);
    engine::ResetProcessState();
    world = std::make_unique<engine::World>();
    auto r = std::make_unique<engine::GlRenderer>();
    gl = r.get();
    engine::RenderSystem::Of(*world).SetBackend(std::move(r));
  }
  void TearDown() override {
    world.reset();
    engine::ResetProcessState();
    if (lsanOff) ResumeLeakCheck();
    lsanOff = false;
  }
  engine::GameObject* Box(glm::vec3 at) {
    engine::GameObject* b = world->CreateObject("Box");
    b->transform().SetPosition(at);
    b->AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    auto m = engine::Material::Create("Unlit");
    m->color({1, 0.2f, 0.2f, 1});
    b->AddComponent<engine::MeshRenderer>().sharedMaterial(m);
    return b;
  }
  engine::GameObject* Camera(const char* name, glm::vec3 at, float depth) {
    engine::GameObject* c = world->CreateObject(name);
    c->transform().SetPosition(at);
    auto& cam = c->AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    cam.depth = depth;
    return c;
  }
  static int Lit(const std::vector<uint8_t>& px) {
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
      if (px[i] > 16 || px[i + 1] > 16 || px[i + 2] > 16) ++n;
    return n;
  }

  static engine::Window* window_;
  std::unique_ptr<engine::World> world;
  engine::GlRenderer* gl = nullptr;
  bool lsanOff = false;
};
engine::Window* CameraGl::window_ = nullptr;

TEST_F(CameraGl, ShadowPublishersDrawTheirTexturesAndPublishAfterRendering) {
  Box({0, 0, 0});
  engine::GameObject* light = Camera("Light", {0, 0, -4}, -2);
  light->AddComponent<ShadowCaster>();
  engine::GameObject* simpleLight = Camera("SimpleLight", {0, 0, -4}, -1);
  simpleLight->AddComponent<SimpleShadowCaster>();
  Camera("Main", {0, 0, -6}, 0);
  for (int i = 0; i < 3; ++i) world->Step();

  ASSERT_NE(ShadowCaster::depthTarget, nullptr);
  EXPECT_TRUE(ShadowCaster::depthTarget->IsCreated()) << "the backend made the depth texture";
  ASSERT_NE(SimpleShadowCaster::depthTarget, nullptr);
  EXPECT_TRUE(SimpleShadowCaster::depthTarget->IsCreated());
  // The simple publisher's colour texture holds the box's depth where the box is, nothing elsewhere.
  std::vector<uint8_t> px;
  ASSERT_TRUE(gl->ReadRenderTexture(*SimpleShadowCaster::depthTarget, px));
  ASSERT_EQ(px.size(), size_t(1024) * 512 * 4);
  const int lit = Lit(px);
  EXPECT_GT(lit, 1000);
  EXPECT_LT(lit, 1024 * 512 / 2);

  // Both ran after their cameras: the texture of the last one to render is the published one.
  const engine::Camera& cam = *simpleLight->GetComponent<engine::Camera>();
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_ShadowTex"), SimpleShadowCaster::depthTarget);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_ShadowStrength"), 0.25f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_OneMinusShadowStrength"), 0.75f);
  const glm::mat4 expected = SimpleShadowCaster::bias * cam.projectionMatrix() * cam.worldToCameraMatrix();
  const glm::mat4 published = engine::Shader::GetGlobalMatrix("_ShadowMatrix");
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(published[c][r], expected[c][r], 1e-5f);
}

TEST_F(CameraGl, RippleBendsThePictureThroughItsMaterial) {
  Box({0, 0, 0});
  engine::GameObject* main = Camera("Main", {0, 0, -5}, 0);
  auto& wave = main->AddComponent<ShockWave>();
  for (int i = 0; i < 3; ++i) world->Step();
  std::vector<uint8_t> calm, rippled;
  int w = 0, h = 0;
  ASSERT_TRUE(gl->ReadPixels(calm, w, h));
  EXPECT_GT(Lit(calm), 500) << "at rest the ripple copies the picture unchanged";
  ShockWave::DoEffect({0.5f, 0.5f, 0});
  world->Step();
  ASSERT_TRUE(gl->ReadPixels(rippled, w, h));
  ASSERT_EQ(calm.size(), rippled.size());
  int changed = 0;
  for (size_t i = 0; i + 3 < calm.size(); i += 4)
    if (std::abs(int(calm[i]) - int(rippled[i])) > 40) ++changed;
  EXPECT_GT(changed, 50) << "a full-strength ripple moves the box's edges";
  EXPECT_LT(wave.Amount, wave.MaxAmount);
}

TEST_F(CameraGl, HomeOverlayDrawsItsPanelAndAvatars) {
  Tavik::GetStartupProfileHooks().level = [] { return 9; };
  Tavik::Home::playSfx = [](const std::string&, float) {};
  engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
  Tavik::AssetManager::Instance()->bossAvatars = {{"ui/icons/boss_0"}, {"ui/icons/boss_1"}, {"ui/icons/boss_2"}};
  Camera("Main", {0, 0, -5}, 0);
  world->CreateObject("Home")->AddComponent<Tavik::Home>();
  for (int i = 0; i < 40; ++i) world->Step();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(gl->ReadPixels(px, w, h));
  const std::string shot = (std::filesystem::temp_directory_path() / "home_overlay.png").string();
  engine::WritePng(shot, w, h, px);
  // The panel rests near the top; the lower half stays the camera's black.
  std::vector<uint8_t> top(px.begin(), px.begin() + long(w) * (h / 3) * 4);
  std::vector<uint8_t> bottom(px.begin() + long(w) * (h / 2) * 4, px.end());
  EXPECT_GT(Lit(top), w * 10) << "see " << shot;
  EXPECT_EQ(Lit(bottom), 0) << "see " << shot;
}

}  // namespace
