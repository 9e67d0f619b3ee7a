/*
 * Checks the camera projection maths twice: first on plain CameraProjection values, then through
 * Camera components living in a World. The value tests send points from world to pixels and back,
 * compare a few with pixels worked out by hand, and tie the matrices to the point functions. The
 * component tests show where a Camera takes its pixel size from and how cameras are picked and
 * ordered. Those share the static Screen state, so their fixture resets it around each test.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"

namespace engine {
namespace {

struct ProjCase {
  // Becomes the suffix of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores, as gtest demands.
  std::string name;
  CameraProjection cam;
  glm::vec3 world;
};

CameraProjection Persp(glm::vec3 pos, glm::vec3 euler, float fov, Rect px) {
  CameraProjection c;
  c.position = pos;
  c.rotation = EulerToQuat(euler);
  c.fieldOfView = fov;
  c.pixelRect = px;
  return c;
}
CameraProjection Ortho(glm::vec3 pos, glm::vec3 euler, float size, Rect px) {
  CameraProjection c = Persp(pos, euler, 60, px);
  c.orthographic = true;
  c.orthographicSize = size;
  return c;
}

class CameraRoundTrip : public ::testing::TestWithParam<ProjCase> {};

TEST_P(CameraRoundTrip, WorldToScreenToWorld) {
  const ProjCase& c = GetParam();
  const glm::vec3 s = c.cam.WorldToScreenPoint(c.world);
  const glm::vec3 back = c.cam.ScreenToWorldPoint(s);
  // Float error grows with distance, so the tolerance does too: PerspFar lies about 400 units away
  // and is allowed about 0.4. The floor of 1 keeps nearby points at 1e-3.
  const float tol = 1e-3f * std::max(1.0f, glm::length(c.world - c.cam.position));
  EXPECT_NEAR(back.x, c.world.x, tol);
  EXPECT_NEAR(back.y, c.world.y, tol);
  EXPECT_NEAR(back.z, c.world.z, tol);
  // The ray through that pixel passes through the point.
  const Ray r = c.cam.ScreenPointToRay(s);
  const glm::vec3 toPoint = c.world - r.origin;
  // Taking away the part along the ray leaves the perpendicular offset, whose length is the
  // point's distance from the ray's line. This relies on r.direction having unit length.
  const glm::vec3 off = toPoint - r.direction * glm::dot(toPoint, r.direction);
  EXPECT_LT(glm::length(off), tol);
  // The offset would be just as small for a ray pointing backwards; only the sign of this product
  // tells the two apart.
  EXPECT_GT(glm::dot(toPoint, r.direction), 0.0f) << "ray must point toward what is in front";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraRoundTrip,
    ::testing::Values(
        ProjCase{"PerspAhead", Persp({0, 0, 0}, {0, 0, 0}, 60, Rect(0, 0, 720, 1280)), {0.3f, -0.7f, 6}},
        ProjCase{"PerspPitchedFollowCam", Persp({0, 12, -9}, {36, 0, 0}, 50, Rect(0, 0, 720, 1280)), {1.5f, 0, 4}},
        ProjCase{"PerspYawedRolled", Persp({3, 2, 1}, {10, 135, 20}, 70, Rect(0, 0, 1280, 720)), {6, 1, -2.5f}},
        ProjCase{"PerspFar", Persp({0, 1, 0}, {5, 0, 0}, 40, Rect(0, 0, 720, 1280)), {4, -2, 400}},
        ProjCase{"PerspSubViewport", Persp({0, 0, -5}, {0, 0, 0}, 60, Rect(100, 200, 300, 400)), {0.5f, 0.5f, 2}},
        ProjCase{"OrthoTopDown", Ortho({0, 10, 0}, {90, 0, 0}, 5, Rect(0, 0, 720, 1280)), {2, 0, -3}},
        ProjCase{"OrthoRotated", Ortho({1, 2, 3}, {30, 45, 0}, 3, Rect(0, 0, 512, 256)), {1.2f, 1, 6}}),
    [](const ::testing::TestParamInfo<ProjCase>& info) { return info.param.name; });

struct KnownCase {
  std::string name;
  glm::vec3 world;
  // Pixels from the top-left corner in x and y; z is the distance along the view axis, negative
  // behind the camera.
  glm::vec3 screen;  // expected
};
// A round trip can't notice a mistake that both directions share, such as a flipped y, so these
// cases pin absolute pixels.
class CameraKnownPoints : public ::testing::TestWithParam<KnownCase> {};

// Camera at the origin looking along +z, 90 degree vertical view, square 100 x 100 target:
// at depth d the view spans -d..d in x and y.
TEST_P(CameraKnownPoints, LandsOnExpectedPixel) {
  const CameraProjection cam = Persp({0, 0, 0}, {0, 0, 0}, 90, Rect(0, 0, 100, 100));
  const glm::vec3 s = cam.WorldToScreenPoint(GetParam().world);
  EXPECT_NEAR(s.x, GetParam().screen.x, 1e-3f);
  EXPECT_NEAR(s.y, GetParam().screen.y, 1e-3f);
  EXPECT_NEAR(s.z, GetParam().screen.z, 1e-4f);
}

// RightIsPlusX, for example: at depth 4 the view spans -4..4, so x = 1 is 0.25 of the way from
// centre to edge, and (0.25 * 0.5 + 0.5) * 100 = 62.5.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraKnownPoints,
    ::testing::Values(KnownCase{"Centre", {0, 0, 5}, {50, 50, 5}},
                      KnownCase{"TopRightCornerIsYZero", {2, 2, 2}, {100, 0, 2}},
                      KnownCase{"BottomLeft", {-3, -3, 3}, {0, 100, 3}},
                      KnownCase{"RightIsPlusX", {1, 0, 4}, {62.5f, 50, 4}},
                      KnownCase{"BehindHasNegativeDepth", {0, 0, -2}, {50, 50, -2}}),
    [](const ::testing::TestParamInfo<KnownCase>& info) { return info.param.name; });

TEST(CameraProjectionMatrices, ClipEqualsProjectionTimesView) {
  const CameraProjection cam = Persp({1, 5, -7}, {30, 20, 0}, 60, Rect(0, 0, 720, 1280));
  const glm::vec3 p(0.5f, 0.2f, 3.0f);
  const glm::vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(p, 1);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  const glm::vec3 s = cam.WorldToScreenPoint(p);
  // Maps -1..1 to 0..720. The y line below also subtracts from 1, because clip space points up
  // while pixel rows count down.
  EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 720.0f, s.x, 1e-2f);
  EXPECT_NEAR((1.0f - (ndc.y * 0.5f + 0.5f)) * 1280.0f, s.y, 1e-2f);
  // Near plane maps to -1, far plane to +1 (GL clip conventions).
  const glm::vec3 fwd = cam.rotation * glm::vec3(0, 0, 1);
  // Both points sit on the view axis, so d is exactly their view depth whatever the camera's
  // rotation.
  for (auto [d, want] : {std::pair{cam.nearClipPlane, -1.0f}, std::pair{cam.farClipPlane, 1.0f}}) {
    const glm::vec4 c = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(cam.position + fwd * d, 1);
    EXPECT_NEAR(c.z / c.w, want, 1e-4f);
  }
}

class CameraInWorld : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
  World world;
};

TEST_F(CameraInWorld, UsesTransformScreenSizeAndTargetTexture) {
  GameObject* obj = world.CreateObject("Cam");
  obj->transform().SetPosition({0, 0, -10});
  auto& cam = obj->AddComponent<Camera>();
  EXPECT_EQ(cam.pixelWidth(), 720);
  EXPECT_EQ(cam.pixelHeight(), 1280);
  glm::vec3 s = cam.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 360.0f, 1e-3f);
  EXPECT_NEAR(s.y, 640.0f, 1e-3f);
  EXPECT_NEAR(s.z, 10.0f, 1e-4f);
  Screen::SetSize(1000, 500);
  // The camera already existed when the screen changed size, so the aspect has to follow the
  // current size: 1000 / 500 = 2.
  EXPECT_NEAR(cam.aspect(), 2.0f, 1e-6f);
  // A target texture takes precedence over the screen size, which moves the centre to 256 / 2 =
  // 128.
  cam.targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(cam.pixelWidth(), 256);
  s = cam.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 128.0f, 1e-3f);
}

TEST_F(CameraInWorld, MainIsFirstEnabledTaggedAndAllCamerasSortByDepth) {
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  GameObject* c = world.CreateObject("C");
  auto& ca = a->AddComponent<Camera>();
  auto& cb = b->AddComponent<Camera>();
  auto& cc = c->AddComponent<Camera>();
  // The first and last cameras tie at 5, and the middle one is lowest, so sorting must move cb to
  // the front yet leave ca before cc.
  ca.depth = 5;
  cb.depth = -1;
  cc.depth = 5;
  // Three enabled cameras exist here, but none is tagged, and there is no fallback to an untagged
  // one.
  EXPECT_EQ(Camera::main(), nullptr);
  b->SetTag("MainCamera");
  c->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &cb);
  cb.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &cc);
  cb.SetEnabled(true);
  const auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &cb);
  EXPECT_EQ(all[1], &ca) << "equal depth keeps creation order";
  EXPECT_EQ(all[2], &cc);
  Destroy(b);
  // The removal is checked after this flush; cb must not be used from here on, as its object is
  // gone.
  world.FlushDestroyed();
  EXPECT_EQ(Camera::allCameras().size(), 2u);
  EXPECT_EQ(Camera::main(), &cc);
}

}  // namespace
}  // namespace engine
