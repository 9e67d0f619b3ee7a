// Renders through the real GL backend in a hidden window (SDL_VIDEODRIVER=offscreen in CI,
// Mesa llvmpipe) and checks pictures.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include "tests/support/leak_check.h"
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/demo/demo_scene.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/light.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderers.h"
#include "platform/render/screen.h"
#include "platform/render/screen_capture.h"

namespace engine {
namespace {

constexpr int kW = 360, kH = 640;

class GlFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL, dbus and the GL driver keep allocations for the life of the process.
    PauseLeakCheck();
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    std::string error;
    window_ = Window::Create(o, &error).release();
    ResumeLeakCheck();
    if (!window_) GTEST_SKIP() << "no GL window here: " << error;
  }
  static void TearDownTestSuite() {
    PauseLeakCheck();
    delete window_;
    window_ = nullptr;
    ResumeLeakCheck();
    Screen::Reset();
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL window";
    Screen::SetSize(kW, kH);
    world = std::make_unique<World>();
    auto r = std::make_unique<GlRenderer>();
    gl = r.get();
    RenderSystem::Of(*world).SetBackend(std::move(r));
  }
  void TearDown() override { world.reset(); }
  std::vector<uint8_t> Frame() {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(gl->ReadPixels(px, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    return px;
  }
  static glm::ivec3 At(const std::vector<uint8_t>& px, int x, int y, int width = kW) {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  GameObject* MakeCamera(glm::vec4 background) {
    GameObject* c = world->CreateObject("Cam");
    c->transform().SetPosition({0, 0, -5});
    auto& cam = c->AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = background;
    return c;
  }
  GameObject* MakeBox(glm::vec4 colour, const char* shader = "Unlit") {
    GameObject* b = world->CreateObject("Box");
    b->AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(PrimitiveType::Box);
    auto m = Material::Create(shader);
    m->color(colour);
    b->AddComponent<MeshRenderer>().sharedMaterial(m);
    return b;
  }
  static Window* window_;
  std::unique_ptr<World> world;
  GlRenderer* gl = nullptr;
};
Window* GlFixture::window_ = nullptr;

// Compares against the stored picture: most pixels must match closely; a few may differ (edges
// rasterised differently by another Mesa build). GAME_UPDATE_GOLDEN=1 rewrites the picture.
TEST_F(GlFixture, DemoSceneMatchesStoredScreenshot) {
  DemoOptions opt;
  opt.withSound = false;
  opt.animate = false;
  BuildDemoScene(*world, opt);
  for (int i = 0; i < 20; ++i) world->Step();
  const std::vector<uint8_t> px = Frame();
  const std::string golden = std::string(GAME_SOURCE_DIR) + "/tests/platform/render/golden/demo_scene.png";
  const std::string actualPath = (std::filesystem::temp_directory_path() / "demo_scene_actual.png").string();
  ASSERT_TRUE(WritePng(actualPath, kW, kH, px));
  if (std::getenv("GAME_UPDATE_GOLDEN")) ASSERT_TRUE(WritePng(golden, kW, kH, px));
  int gw = 0, gh = 0, gn = 0;
  unsigned char* ref = stbi_load(golden.c_str(), &gw, &gh, &gn, 4);
  ASSERT_NE(ref, nullptr) << "no stored picture at " << golden << " (this run wrote " << actualPath << ")";
  ASSERT_EQ(gw, kW);
  ASSERT_EQ(gh, kH);
  long long sum = 0;
  int far = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(int(px[i + size_t(c)]) - int(ref[i + size_t(c)]));
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 40) ++far;
  }
  stbi_image_free(ref);
  const double mean = double(sum) / double(kW * kH * 3);
  EXPECT_LT(mean, 2.0) << "mean difference; actual picture: " << actualPath;
  EXPECT_LT(far, kW * kH / 200) << "pixels far off; actual picture: " << actualPath;
  // And it is a scene, not a clear colour: many distinct colours.
  std::vector<bool> seen(1 << 15, false);
  int distinct = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    const int key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
    if (!seen[size_t(key)]) { seen[size_t(key)] = true; ++distinct; }
  }
  EXPECT_GT(distinct, 300);
}

TEST_F(GlFixture, CullingMaskDepthStackingAndLayers) {
  GameObject* back = MakeCamera({0, 0, 1, 1});  // blue
  back->GetComponent<Camera>()->cullingMask = 1u << 0;
  GameObject* red = MakeBox({1, 0, 0, 1});
  red->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  GameObject* green = MakeBox({0, 1, 0, 1});
  green->SetLayer(5);
  green->transform().SetPosition({1.5f, 0, 0});
  world->Step();
  auto px = Frame();
  EXPECT_EQ(At(px, 180, 320), glm::ivec3(255, 0, 0)) << "the box in the middle";
  EXPECT_EQ(At(px, 5, 5), glm::ivec3(0, 0, 255)) << "the clear colour";
  const glm::vec3 gs = back->GetComponent<Camera>()->WorldToScreenPoint({1.5f, 0, 0});
  EXPECT_EQ(At(px, int(gs.x), int(gs.y)), glm::ivec3(0, 0, 255)) << "layer 5 is not in the mask";
  // A second camera with a higher depth and depth-only clear draws layer 5 on top.
  GameObject* front = MakeCamera({0, 0, 0, 1});
  auto& fc = *front->GetComponent<Camera>();
  fc.depth = 1;
  fc.clearFlags = CameraClearFlags::Depth;
  fc.cullingMask = 1u << 5;
  world->Step();
  px = Frame();
  EXPECT_EQ(At(px, int(gs.x), int(gs.y)), glm::ivec3(0, 255, 0));
  EXPECT_EQ(At(px, 180, 320), glm::ivec3(255, 0, 0)) << "what the first camera drew stays";
}

// Tints the finished picture through a material, as post effects do.
class TintEffect : public Component {
 public:
  std::shared_ptr<Material> material;
  int calls = 0;
 protected:
  void OnCameraImage(RenderTexture* src, RenderTexture* dst) override {
    ++calls;
    Graphics::Blit(src, dst, material.get());
  }
};

TEST_F(GlFixture, RenderTextureTargetAndPostEffect) {
  // A preview camera draws a red box into a render texture.
  GameObject* previewCam = MakeCamera({0, 0, 0, 0});
  auto rt = std::make_shared<RenderTexture>(64, 64, 16);
  previewCam->GetComponent<Camera>()->targetTexture = rt;
  MakeBox({1, 0, 0, 1});
  // The main camera shows that texture on a quad, through a post effect that halves green.
  GameObject* mainCam = MakeCamera({0, 1, 0, 1});
  mainCam->transform().SetPosition({0, 100, -5});
  auto& mc = *mainCam->GetComponent<Camera>();
  mc.depth = 1;
  mc.cullingMask = 1u << 3;
  previewCam->GetComponent<Camera>()->cullingMask = 1u << 0;
  GameObject* screenQuad = world->CreateObject("Quad");
  screenQuad->SetLayer(3);
  screenQuad->transform().SetPosition({0, 100, -3});
  screenQuad->AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(PrimitiveType::Quad);
  auto shown = Material::Create("Unlit");
  shown->mainTexture(rt);
  screenQuad->AddComponent<MeshRenderer>().sharedMaterial(shown);
  auto& fx = mainCam->AddComponent<TintEffect>();
  fx.material = Material::Create("Blit");
  fx.material->color({1, 0.5f, 1, 1});
  world->Step();
  std::vector<uint8_t> rtPixels;
  ASSERT_TRUE(gl->ReadRenderTexture(*rt, rtPixels));
  EXPECT_EQ(At(rtPixels, 32, 32, 64), glm::ivec3(255, 0, 0)) << "the preview camera drew the box";
  const auto px = Frame();
  EXPECT_EQ(fx.calls, 1);
  EXPECT_EQ(At(px, 180, 320), glm::ivec3(255, 0, 0)) << "the quad shows the render texture";
  const glm::ivec3 corner = At(px, 3, 3);
  EXPECT_NEAR(corner.y, 128, 2) << "green background halved by the effect";
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(gl->lastStats().screenCopies, 1) << "the effect read the screen: one copy of the window";
}

// A window without a depth buffer gets the cameras' drawing through a screen texture copied to
// it at the end of the frame: the same picture as drawing into the window, post effect and
// blended draws included.
TEST_F(GlFixture, ScreenTextureModeDrawsTheSamePicture) {
  GameObject* camObj = MakeCamera({0.2f, 0.4f, 0.6f, 1});
  auto& fx = camObj->AddComponent<TintEffect>();
  fx.material = Material::Create("Blit");
  fx.material->color({1, 0.5f, 1, 1});
  MakeBox({1, 0.5f, 0, 1}, "Lit")->transform().SetRotation(EulerToQuat({20, 30, 0}));
  MakeBox({0, 0, 1, 0.5f}, "Transparent")->transform().SetPosition({0.6f, 0.3f, -1});
  world->Step();
  const auto direct = Frame();
  EXPECT_EQ(gl->lastStats().screenCopies, 1) << "the effect read the window once";
  auto viaTexture = std::make_unique<GlRenderer>(GlRendererOptions{.screenTexture = true});
  gl = viaTexture.get();
  RenderSystem::Of(*world).SetBackend(std::move(viaTexture));
  world->Step();
  EXPECT_EQ(Frame(), direct);
  EXPECT_EQ(gl->lastStats().screenCopies, 1) << "the screen texture went to the window";
  EXPECT_EQ(fx.calls, 2);
}

// Out of view means not drawn: behind the camera, far beside it. A box whose centre is off the
// screen but whose side reaches in is drawn (and shows at the edge).
TEST_F(GlFixture, CullsWhatTheCameraCannotSee) {
  MakeCamera({0, 0, 0, 1});
  MakeBox({1, 0, 0, 1});
  MakeBox({0, 1, 0, 1})->transform().SetPosition({0, 0, -10});
  MakeBox({0, 0, 1, 1})->transform().SetPosition({40, 0, 0});
  MakeBox({1, 1, 0, 1})->transform().SetPosition({-2.0f, 0, 0});
  world->Step();
  EXPECT_EQ(gl->lastStats().drawCalls, 2);
  EXPECT_EQ(gl->lastStats().culled, 2);
  const auto px = Frame();
  EXPECT_EQ(At(px, 180, 320), glm::ivec3(255, 0, 0));
  EXPECT_EQ(At(px, 1, 320), glm::ivec3(255, 255, 0)) << "the edge box reaches into the view";
}

// Draws that share a program and a material change no GL state between them and send only
// their own model matrix: a frame with three such boxes makes as many state calls as a frame
// with one, and sends three values (each box's model; the program held the last box's).
TEST_F(GlFixture, DrawsOfOneMaterialRepeatNoStateOrMaterialValues) {
  MakeCamera({0, 0, 0, 1});
  auto shared = Material::Create("Lit");
  shared->color({0.8f, 0.3f, 0.2f, 1});
  auto box = [&](float x) {
    GameObject* b = MakeBox({1, 1, 1, 1}, "Lit");
    b->GetComponent<MeshRenderer>()->sharedMaterial(shared);
    b->transform().SetPosition({x, 0, 0});
    return b;
  };
  box(0);
  world->Step();
  world->Step();
  const RenderStats one = gl->lastStats();
  EXPECT_EQ(one.uniformUploads, 0) << "a static frame re-sends nothing";
  box(-1.2f);
  box(1.2f);
  world->Step();
  world->Step();
  const RenderStats three = gl->lastStats();
  EXPECT_EQ(three.drawCalls, 3);
  EXPECT_EQ(three.stateChanges, one.stateChanges);
  EXPECT_EQ(three.uniformUploads, 3);
}

// Skipping the fetch of a white main texture changes no pixel: a lit box with no texture draws
// exactly what it draws with a (separate) all-white texture.
TEST_F(GlFixture, WhiteMainTextureDrawsTheSameWithoutTheFetch) {
  MakeCamera({0.1f, 0.1f, 0.1f, 1});
  GameObject* light = world->CreateObject("Sun");
  light->transform().SetRotation(EulerToQuat({50, -30, 0}));
  light->AddComponent<Light>().type = LightType::Directional;
  GameObject* b = MakeBox({0.9f, 0.6f, 0.3f, 1}, "Lit");
  b->transform().SetRotation(EulerToQuat({25, 40, 0}));
  b->transform().SetLocalScale({2, 2, 2});
  world->Step();
  const auto untextured = Frame();
  auto white = std::make_shared<Texture>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) white->SetPixelRGBA(x, y, 0xFFFFFFFFu);
  white->Apply();
  b->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture(white);
  world->Step();
  EXPECT_EQ(Frame(), untextured);
}

// The screen is cleared once a frame: by the first camera when it covers it; when it covers only
// part, the rest is cleared to black first (nothing from the frame before stays).
TEST_F(GlFixture, ScreenIsClearedOnceAndUncoveredPartsAreBlack) {
  Camera& cam = *MakeCamera({0, 0, 1, 1})->GetComponent<Camera>();
  world->Step();
  EXPECT_EQ(gl->lastStats().clears, 1);
  EXPECT_EQ(gl->lastStats().screenCopies, 0) << "the cameras draw into the window itself";
  EXPECT_EQ(At(Frame(), 300, 320), glm::ivec3(0, 0, 255));
  cam.rect = Rect(0, 0, 0.5f, 1);
  world->Step();
  EXPECT_EQ(gl->lastStats().clears, 2);
  const auto px = Frame();
  EXPECT_EQ(At(px, 300, 320), glm::ivec3(0, 0, 0));
  EXPECT_EQ(At(px, 60, 320), glm::ivec3(0, 0, 255));
}

TEST_F(GlFixture, BrokenMeshIsSkippedAndLoggedOnceAndScreenshotWrites) {
  MakeCamera({0.2f, 0.2f, 0.2f, 1});
  GameObject* bad = world->CreateObject("Bad");
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "broken";
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->SetTriangles({0, 1, 99});
  bad->AddComponent<MeshFilter>().sharedMesh = mesh;
  bad->AddComponent<MeshRenderer>();
  LogCapture capture;
  const std::string shot = (std::filesystem::temp_directory_path() / "render_test_shot" / "a.png").string();
  std::filesystem::remove(shot);
  EXPECT_TRUE(ScreenCapture::CaptureScreenshot(shot));
  world->Step();
  world->Step();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken"));
  EXPECT_TRUE(std::filesystem::exists(shot));
  // Fixing the mesh (a new version) draws it.
  mesh->SetTriangles({0, 2, 1});
  world->Step();
  EXPECT_EQ(gl->lastStats().drawCalls, 1);
}

// A replacement shader with no tag draws everything with it; with a tag only objects whose own
// shader carries that tag, the rest are skipped. Globals and property blocks reach the program.
TEST_F(GlFixture, ReplacementShadersGlobalsAndPropertyBlocks) {
  ShaderDesc desc;
  desc.vertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel; uniform mat4 uView; uniform mat4 uProj;
void main() { gl_Position = uProj * uView * uModel * vec4(aPos, 1.0); })";
  desc.fragmentSource = R"(#version 330 core
out vec4 fragColor;
uniform vec4 _GlobalTint;
void main() { fragColor = _GlobalTint; })";
  auto flat = Shader::Register("TestGlobalTint", desc);
  Shader::SetGlobalColor("_GlobalTint", {1, 0, 1, 1});
  GameObject* camObj = MakeCamera({0, 0, 0, 1});
  Camera& cam = *camObj->GetComponent<Camera>();
  GameObject* opaque = MakeBox({1, 0, 0, 1});
  GameObject* glass = MakeBox({0, 0, 1, 0.5f}, "Transparent");
  glass->transform().SetPosition({1.5f, 0, 0});
  const glm::vec3 gs = cam.WorldToScreenPoint({1.5f, 0, 0});

  // Property block: the opaque box shows the block's colour, the material stays as it was.
  MaterialPropertyBlock block;
  block.SetColor("_Color", {0, 1, 0, 1});
  opaque->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
  world->Step();
  auto px = Frame();
  EXPECT_EQ(At(px, 180, 320), glm::ivec3(0, 255, 0));
  EXPECT_EQ(opaque->GetComponent<MeshRenderer>()->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));

  cam.SetReplacementShader(flat, "");
  world->Step();
  px = Frame();
  EXPECT_EQ(At(px, 180, 320), glm::ivec3(255, 0, 255));
  EXPECT_EQ(At(px, int(gs.x), int(gs.y)), glm::ivec3(255, 0, 255));

  cam.SetReplacementShader(flat, "Transparent");
  world->Step();
  px = Frame();
  EXPECT_EQ(At(px, 180, 320), glm::ivec3(0, 0, 0)) << "opaque objects lack the tag: not drawn";
  EXPECT_EQ(At(px, int(gs.x), int(gs.y)), glm::ivec3(255, 0, 255));
  Shader::ClearGlobals();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct UrlCase {
  std::string name;
  std::string url;
  bool ok;
};
class OpenUrlFilter : public ::testing::TestWithParam<UrlCase> {};
TEST_P(OpenUrlFilter, OnlyPlainLinksReachTheOpener) { EXPECT_EQ(IsOpenableUrl(GetParam().url), GetParam().ok); }
INSTANTIATE_TEST_SUITE_P(
    Table, OpenUrlFilter,
    ::testing::Values(UrlCase{"Https", "https://example.org/page?id=1", true},
                      UrlCase{"AppScheme", "fb://page/12345", true},
                      UrlCase{"ShellMeta", "https://x.org/a;rm -rf ~", false},
                      UrlCase{"Quote", "https://x.org/\"a", false},
                      UrlCase{"Newline", "https://x.org/\nb", false},
                      UrlCase{"FileScheme", "file:///etc/passwd", false},
                      UrlCase{"Javascript", "javascript://alert(1)", false},
                      UrlCase{"NoScheme", "example.org", false},
                      UrlCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return info.param.name; });

// SDL events pushed into the queue come out as the input events the game reads.
TEST_F(GlFixture, LiveInputMapsMouseFingersAndBackKey) {
  std::vector<InputEvent> events;
  window_->PumpEvents(events);  // drain what the window posted at creation
  events.clear();
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 200;
  push(e);
  e.type = SDL_MOUSEBUTTONUP;
  push(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  push(f);
  f.tfinger.fingerId = 78;
  push(f);
  f.type = SDL_FINGERUP;
  f.tfinger.fingerId = 77;
  push(f);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  push(k);
  window_->PumpEvents(events);
  std::erase_if(events, [](const InputEvent& ev) { return ev.type == InputEvent::Type::Resize; });
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_EQ(events[0].position, glm::vec2(100, 200)) << "pixels from the top-left";
  EXPECT_EQ(events[1].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(events[2].pointerId, 0) << "the first finger is the primary pointer";
  EXPECT_EQ(events[2].position, glm::vec2(0.5f * kW, 0.25f * kH));
  EXPECT_EQ(events[3].pointerId, 1);
  EXPECT_EQ(events[4].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(events[4].pointerId, 0);
  EXPECT_EQ(events[5].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(events[5].key, KeyCode::Escape);
}

}  // namespace
}  // namespace engine

// The GL driver's worker threads make LeakSanitizer's exit-time scan crash now and then, and
// SDL, dbus and Mesa keep allocations for the life of the process; so this program leaves with
// _Exit once the tests ran. Leaks of the engine code are caught by the headless test programs.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(rc);
}
