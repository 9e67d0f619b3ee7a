// The camera rendering helpers: shared shadow textures and their published values, the
// billboard's axes, the gradient backdrop's one mesh, the ripple's decay, and the camera
// configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/core/singleton.h"
#include "level/camera/camera_billboard.h"
#include "level/camera/camera_config_apply.h"
#include "level/camera/gradient_background.h"
#include "level/camera/shadow_caster.h"
#include "level/camera/shock_wave.h"
#include "level/control/gameplay.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderers.h"
#include "platform/render/screen.h"
#include "platform/render/shader.h"

namespace {

using namespace Tavik;

// The shadow textures, the shader globals and the singletons live outside the world, so state is
// reset before and after each test. The world is a member: it is built before SetUp and destroyed
// after TearDown, so both resets run while it exists.
class CameraHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetProcessState();
    engine::Screen::Reset();
  }
  void TearDown() override { engine::ResetProcessState(); }
  // The camera is on the object before a test adds a caster, because the caster sets that camera's
  // target texture and replacement shader. By default the light stands 10 up and 5 back, pitched
  // 60 degrees.
  engine::GameObject* LightCamera(const char* name, glm::vec3 at = {0, 10, -5}, glm::vec3 euler = {60, 0, 0}) {
    engine::GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(euler);
    o->AddComponent<engine::Camera>();
    return o;
  }
  static void ExpectNear(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << "column " << c << " row " << r;
  }
  engine::World world;
};

// ---- Shadow publishers --------------------------------------------------------------------------

TEST_F(CameraHelpers, OneRenderTexturePerShadowClass) {
  engine::GameObject* a = LightCamera("LightA");
  auto& first = a->AddComponent<ShadowCaster>();
  engine::GameObject* b = LightCamera("LightB");
  b->AddComponent<ShadowCaster>();
  engine::GameObject* c = LightCamera("LightC");
  c->AddComponent<SimpleShadowCaster>();

  // The target is a static of the class, so both casters of one class draw into the same texture,
  // while the other class has a static of its own.
  const auto shared = ShadowCaster::depthTarget;
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(a->GetComponent<engine::Camera>()->targetTexture, shared);
  EXPECT_EQ(b->GetComponent<engine::Camera>()->targetTexture, shared) << "the second caster reuses the texture";
  EXPECT_EQ(shared->width(), 1024);
  EXPECT_EQ(shared->height(), 512);
  EXPECT_EQ(shared->depth(), 16);
  EXPECT_EQ(shared->format(), engine::RenderTextureFormat::Depth);
  EXPECT_EQ(shared->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(shared->wrapMode, engine::TextureWrapMode::Clamp);

  const auto simple = SimpleShadowCaster::depthTarget;
  ASSERT_NE(simple, nullptr);
  EXPECT_NE(simple, shared) << "each class has its own texture";
  EXPECT_EQ(c->GetComponent<engine::Camera>()->targetTexture, simple);
  EXPECT_EQ(simple->depth(), 0);
  EXPECT_EQ(simple->format(), engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(simple->filterMode, engine::FilterMode::Bilinear);

  // Every object is drawn with the replacement shader.
  engine::Camera* cam = a->GetComponent<engine::Camera>();
  ASSERT_NE(cam->replacementShader(), nullptr);
  EXPECT_EQ(cam->replacementShader()->name(), "Depth");
  EXPECT_EQ(cam->replacementTag(), "");

  // Re-enabling keeps the texture; a texture of the wrong width is replaced.
  first.SetEnabled(false);
  first.SetEnabled(true);
  EXPECT_EQ(ShadowCaster::depthTarget, shared);
  ShadowCaster::depthTarget = std::make_shared<engine::RenderTexture>(256, 256);
  // UpdateResources compares the width: 256 is not 1024, so a new texture is made. The camera must
  // be pointed at it as well, or it would go on drawing into the discarded one.
  first.UpdateResources();
  EXPECT_EQ(ShadowCaster::depthTarget->width(), 1024);
  EXPECT_EQ(cam->targetTexture, ShadowCaster::depthTarget);
}

TEST_F(CameraHelpers, ShadowCasterPublishesTheLightProjection) {
  engine::GameObject* o = LightCamera("Light");
  auto& caster = o->AddComponent<ShadowCaster>();
  engine::Camera& cam = *o->GetComponent<engine::Camera>();
  // Sends the after-render message directly, since no backend draws in this fixture; publishing
  // hangs on that message.
  engine::SendCameraRendered(*o, cam);

  const glm::mat4 m = engine::Shader::GetGlobalMatrix("_ShadowMatrix");
  // Read from right to left: world to camera space, then to clip space, then the bias, which turns
  // -1..1 into 0..1 for texture lookups. Any other order gives a different matrix.
  ExpectNear(m, ShadowCaster::bias * cam.projectionMatrix() * cam.worldToCameraMatrix());
  // The bias rows as a shader reads them.
  EXPECT_EQ(glm::row(ShadowCaster::bias, 0), glm::vec4(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(glm::row(ShadowCaster::bias, 2), glm::vec4(0, 0, 0.5f, 0.5f));
  EXPECT_EQ(glm::row(ShadowCaster::bias, 3), glm::vec4(0, 0, 0, 1));
  // A point straight ahead of the light lands in the middle of the texture, inside 0..1 depth.
  const glm::vec3 ahead = o->transform().position() + o->transform().forward() * 20.0f;
  glm::vec4 p = m * glm::vec4(ahead, 1.0f);
  // The projection leaves w different from 1, so the point must be divided by it before its parts
  // are compared with 0..1. Straight ahead is 0 in clip x and y, which the bias moves to 0.5.
  p /= p.w;
  EXPECT_NEAR(p.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.y, 0.5f, 1e-4f);
  EXPECT_GT(p.z, 0.0f);
  EXPECT_LT(p.z, 1.0f);

  EXPECT_EQ(engine::Shader::GetGlobalTexture("_ShadowTex"), ShadowCaster::depthTarget);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_ShadowBias"), 0.005f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_OneMinusShadowStrength"), 0.75f);

  // Disabled: nothing is published.
  engine::Shader::ClearGlobals();
  caster.SetEnabled(false);
  engine::SendCameraRendered(*o, cam);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_ShadowTex"), nullptr);
}

TEST_F(CameraHelpers, SimpleShadowCasterPublishesHalfTheStrength) {
  engine::GameObject* o = LightCamera("Light");
  auto& caster = o->AddComponent<SimpleShadowCaster>();
  caster.shadowStrength = 0.5f;
  engine::Camera& cam = *o->GetComponent<engine::Camera>();
  engine::SendCameraRendered(*o, cam);
  // Half of the 0.5 set above is published, 0.25, not the field's own value.
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_ShadowStrength"), 0.25f);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_ShadowTex"), SimpleShadowCaster::depthTarget);
  ExpectNear(engine::Shader::GetGlobalMatrix("_ShadowMatrix"),
             SimpleShadowCaster::bias * cam.projectionMatrix() * cam.worldToCameraMatrix());
  // A global that was never set reads as 0 after the reset in SetUp, which shows that this class
  // does not write it.
  EXPECT_EQ(engine::Shader::GetGlobalFloat("_OneMinusShadowStrength"), 0.0f) << "not this class's value";
}

// ---- Billboard ----------------------------------------------------------------------------------

struct BillboardCase {
  const char* name;
  bool x, y, z;
  // An axis that is not followed reads 0, not the camera's angle: with y alone the result is 0,
  // 30, 0.
  glm::vec3 expectedEuler;  // for a camera at pitch 36, yaw 30, roll 10
};

class Billboard : public CameraHelpers, public ::testing::WithParamInterface<BillboardCase> {};

// Distance between two angles the short way round, 0 to 180. For 359.9 and 0.1 the plain
// difference is 359.8, which becomes 0.2, so angles on either side of the wrap count as close.
float AngleDelta(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

TEST_P(Billboard, FollowsTheCameraOnTheChosenAxes) {
  engine::GameObject* camObject = world.CreateObject("LevelCamera");
  camObject->transform().SetPosition({0, 8, -10});
  camObject->transform().SetEulerAngles({36, 30, 10});
  auto& cam = camObject->AddComponent<engine::Camera>();
  engine::GameObject* parent = world.CreateObject("Holder");
  parent->transform().SetPosition({3, 0, 2});
  engine::GameObject* o = world.CreateObject("Label", parent);
  o->transform().SetLocalPosition({0, 2, 0});
  auto& b = o->AddComponent<CameraBillboard>();
  b.BillboardX = GetParam().x;
  b.BillboardY = GetParam().y;
  b.BillboardZ = GetParam().z;
  b.OffsetToCamera = -0.5f;
  // With its camera given, the billboard works without a level; with neither it switches itself
  // off.
  b.cam = engine::MakeHandle(&cam);
  // Several steps show that the offset does not add up: pushing from the last position instead of
  // the start would end 1.5 units away instead of 0.5.
  for (int i = 0; i < 3; ++i) world.Step();

  ASSERT_TRUE(o->activeSelf());
  const glm::vec3 e = o->transform().eulerAngles();
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_LT(AngleDelta(e[axis], GetParam().expectedEuler[axis]), 0.05f) << "axis " << axis << " is " << e[axis];
  // Back at its start each frame, then pushed along its own forward (toward the camera here).
  const glm::vec3 expected = parent->transform().TransformPoint({0, 2, 0}) + o->transform().forward() * -0.5f;
  const glm::vec3 at = o->transform().position();
  EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-4f);
  EXPECT_EQ(b.localStartPosition(), glm::vec3(0, 2, 0));
}

INSTANTIATE_TEST_SUITE_P(Axes, Billboard,
                         ::testing::Values(BillboardCase{"AllAxes", true, true, true, {36, 30, 10}},
                                           BillboardCase{"YOnly", false, true, false, {0, 30, 0}},
                                           BillboardCase{"NoRoll", true, true, false, {36, 30, 0}}),
                         [](const ::testing::TestParamInfo<BillboardCase>& info) { return std::string(info.param.name); });

TEST_F(CameraHelpers, BillboardWithoutALevelSwitchesItselfOff) {
  // Precondition: a Gameplay left over from another test would be a level to take a camera from.
  ASSERT_EQ(Gameplay::Instance(), nullptr);
  engine::GameObject* o = world.CreateObject("Label");
  o->AddComponent<CameraBillboard>();
  world.Step();
  EXPECT_FALSE(o->activeSelf());
}

// ---- Gradient backdrop --------------------------------------------------------------------------

TEST_F(CameraHelpers, GradientBackdropKeepsOneMeshAcrossColourChanges) {
  engine::GameObject* camObject = world.CreateObject("BackdropCamera");
  auto& cam = camObject->AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 6.0f;
  const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
  auto& bg = camObject->AddComponent<GradientBackground>();  // enabled at once with its default gradient
  bg.SetGradient(ColorGradient::Of(red, blue));

  engine::GameObject* backdrop = bg.backgroundObject();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->name(), "GradientBackgroundObject");
  EXPECT_EQ(backdrop->parent(), camObject);
  EXPECT_EQ(backdrop->transform().localPosition(), glm::vec3(0, 0, 100));
  EXPECT_EQ(camObject->childCount(), 1u);
  auto* renderer = backdrop->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->castShadows);
  EXPECT_FALSE(renderer->receiveShadows);
  const float aspect = 720.0f / 1280.0f;
  // The orthographic size is half the view's height, so the backdrop is 2 * 6 = 12 high and 12 *
  // 0.5625 = 6.75 wide, exactly filling a 720 by 1280 screen.
  EXPECT_NEAR(backdrop->transform().localScale().x, 2 * 6.0f * aspect, 1e-4f);
  EXPECT_NEAR(backdrop->transform().localScale().y, 12.0f, 1e-4f);

  const std::shared_ptr<engine::Mesh> mesh = bg.mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(backdrop->GetComponent<engine::MeshFilter>()->sharedMesh, mesh);
  // Two triangles share the diagonal from vertex 0 to vertex 2. Vertices 0 and 1 are the bottom
  // edge and 2 and 3 the top, which is the order the colours below rely on.
  EXPECT_EQ(mesh->GetTriangles(), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
  EXPECT_EQ(mesh->colors, (std::vector<glm::vec4>{red, red, blue, blue})) << "bottom edge start, top edge end";
  EXPECT_EQ(mesh->Validate(), "");

  // The mesh pointer stays the same across a colour change, so only a growing version tells that
  // its contents are new.
  const auto version = mesh->version();
  // Sets just the current end colours. The stored gradient stays red to blue, as the check after
  // the fade shows.
  bg.SetGradientColor(green, white);
  bg.UpdateGradient();
  EXPECT_EQ(bg.mesh(), mesh) << "a colour change refills the same mesh";
  EXPECT_EQ(backdrop->GetComponent<engine::MeshFilter>()->sharedMesh, mesh);
  EXPECT_GT(mesh->version(), version);
  EXPECT_EQ(mesh->colors, (std::vector<glm::vec4>{green, green, white, white}));

  // The fade blends from the current colours to the new gradient over 1 s; the stored one stays.
  bg.FadeTo(ColorGradient::Of(red, blue));
  // Enough steps to outlast the fade, so the blend has come to rest on its target when the colours
  // are compared.
  for (int i = 0; i < 70; ++i) world.Step();
  EXPECT_EQ(bg.mesh(), mesh);
  EXPECT_NEAR(glm::distance(bg.color0, red), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(mesh->colors[3], blue), 0.0f, 1e-4f);
  EXPECT_EQ(bg.gradient.Evaluate(0.0f), red) << "SetGradient stored red..blue; FadeTo did not replace it";
  // Neither the colour change nor the fade may add a second backdrop under the camera.
  EXPECT_EQ(camObject->childCount(), 1u);
}

TEST_F(CameraHelpers, GradientEvaluatesBetweenKeysAndClampsAtTheEnds) {
  // Sorted by time the keys are white at 0, black at 0.5 and blue at 1. 0.25 lies halfway between
  // white and black and gives grey 0.5; 0.75 lies halfway between black and blue. Outside 0..1 the
  // nearest end key counts, and a gradient without keys is white.
  ColorGradient g{{{0.5f, {0, 0, 0, 1}}, {0.0f, {1, 1, 1, 1}}, {1.0f, {0, 0, 1, 1}}}};  // unsorted keys
  EXPECT_EQ(g.Evaluate(-1.0f), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(g.Evaluate(0.25f), glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(g.Evaluate(0.75f), glm::vec4(0, 0, 0.5f, 1));
  EXPECT_EQ(g.Evaluate(2.0f), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), glm::vec4(1.0f));
}

// ---- Ripple -------------------------------------------------------------------------------------

TEST_F(CameraHelpers, RippleDecaysPerFrameFromItsCentre) {
  ShockWave::DoEffect({1, 2, 3});  // no ripple in the scene: nothing
  EXPECT_EQ(ShockWave::Instance(), nullptr);

  engine::GameObject* o = world.CreateObject("MainCamera");
  auto& wave = o->AddComponent<ShockWave>();
  ASSERT_EQ(ShockWave::Instance(), &wave);
  ASSERT_NE(wave.RippleMaterial, nullptr);
  EXPECT_EQ(wave.RippleMaterial->shader->name(), "Ripple");
  // Only x and y reach the material as the centre; the 9 in z has no effect.
  ShockWave::DoEffect({0.25f, 0.75f, 9.0f});
  EXPECT_FLOAT_EQ(wave.Amount, 50.0f);
  EXPECT_FLOAT_EQ(wave.RippleMaterial->GetFloat("_CenterX"), 0.25f);
  EXPECT_FLOAT_EQ(wave.RippleMaterial->GetFloat("_CenterY"), 0.75f);
  world.Step();
  world.Step(0.5);  // a long frame decays by the same factor: per frame, not per second
  world.Step();
  // Each step writes the amount to the material and then multiplies it by 0.9. The three steps
  // write 50, 45 and 40.5 and leave 36.45, so the material is always one decay behind the field.
  EXPECT_NEAR(wave.RippleMaterial->GetFloat("_Amount"), 50.0f * 0.9f * 0.9f, 1e-3f) << "written before the decay";
  EXPECT_NEAR(wave.Amount, 50.0f * 0.9f * 0.9f * 0.9f, 1e-3f);
  engine::Destroy(o);
  // The instance is checked after a step, once the destruction has been carried out; the effect
  // call that follows must then find no ripple and do nothing.
  world.Step();
  EXPECT_EQ(ShockWave::Instance(), nullptr);
  ShockWave::DoEffect({0, 0, 0});
}

// ---- Camera configuration -----------------------------------------------------------------------

struct ConfigCase {
  const char* name;
  CameraConfig given;
  // The values expected after the defaults are filled in, in the same order as the fields of the
  // given configuration.
  float fieldOfView, skyScale, xRange;
};

class CameraConfigApply : public CameraHelpers, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(CameraConfigApply, SetsFieldOfViewSkyAndRange) {
  engine::GameObject* o = world.CreateObject("Camera");
  auto& cam = o->AddComponent<engine::Camera>();
  engine::GameObject* sky = world.CreateObject("Sky");
  // The camera and the sky are changed in place, and the values used are returned too, so both are
  // checked against the same expectation.
  const CameraConfigResult r = ApplyCameraConfig(GetParam().given, &cam, &sky->transform());
  EXPECT_FLOAT_EQ(cam.fieldOfView, GetParam().fieldOfView);
  EXPECT_FLOAT_EQ(r.fieldOfView, GetParam().fieldOfView);
  EXPECT_EQ(sky->transform().localScale(), glm::vec3(GetParam().skyScale));
  EXPECT_FLOAT_EQ(r.xRange, GetParam().xRange);
}

// Each field is judged by itself: one that is not above zero takes its default of 33, 31 or 10,
// and the others are kept. {40, -1, -3} therefore gives 40, 31 and 10. NaN fails every ordered
// comparison, so a check written as "less than or equal to zero" would let it through.
INSTANTIATE_TEST_SUITE_P(
    Configs, CameraConfigApply,
    ::testing::Values(ConfigCase{"Defaults", CameraConfig{}, 33, 31, 10},
                      ConfigCase{"Given", CameraConfig{45, 12, 2}, 45, 12, 2},
                      ConfigCase{"ZeroFieldOfView", CameraConfig{0, 12, 2}, 33, 12, 2},
                      ConfigCase{"NotANumber", CameraConfig{NAN, NAN, NAN}, 33, 31, 10},
                      ConfigCase{"NegativeRange", CameraConfig{40, -1, -3}, 40, 31, 10}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

TEST_F(CameraHelpers, UnsetOrMissingConfigGivesTheDefaults) {
  const CameraConfig none = LoadCameraConfig({});
  EXPECT_FLOAT_EQ(none.fieldOfView, 33);
  // A name that leads to no content must give the same defaults as an unset one, not fail the
  // load.
  const CameraConfig missing = LoadCameraConfig({"Configs/NoSuchCamera"});  // no content here: logged
  EXPECT_FLOAT_EQ(missing.xRange, 10);
  // Camera and sky are both optional, so each pointer has to be tested before it is used.
  ApplyCameraConfig(CameraConfig{}, nullptr, nullptr);  // nothing to apply to: no crash
}

}  // namespace
