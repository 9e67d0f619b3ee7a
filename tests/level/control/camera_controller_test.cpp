// The follow camera the level road and the squad call: following with the sideways limits,
// the field-of-view shake, and the intro sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "framework/core/game_configs.h"
#include "level/camera/camera_controller.h"
#include "platform/core/log.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/sequence/sequence.h"

namespace {

using Tavik::CameraController;

// Exercises the camera controller in a bare world with no level around it. The set-up puts the
// engine camera and the controller on one object and makes a second object to follow. The tests
// call the controller or start its intro sequence, step the world frame by frame, and read the
// position and field of view back from the camera object. The world owns the objects, so the raw
// pointers held here are good only while it lives. The configuration test builds its own world,
// because the controller's fields must be filled before its object becomes active.
class FollowCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<engine::World>();
    camObj = world->CreateObject("Camera");
    camObj->transform().SetPosition({0, 7, -5});
    cam = &camObj->AddComponent<engine::Camera>();
    controller = &camObj->AddComponent<CameraController>();
    target = world->CreateObject("Leader");
    // One frame runs before every test body, so the frame counts in the tests come on top of it.
    world->Step();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  std::unique_ptr<engine::World> world;
  engine::GameObject* camObj = nullptr;
  engine::Camera* cam = nullptr;
  CameraController* controller = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(FollowCamera, SettlesAtTheSidewaysLimitAndKeepsItsHeight) {
  EXPECT_EQ(CameraController::Instance(), controller);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 33.0f);  // the configuration's default
  target->transform().SetPosition({5, 3, 10});
  controller->Follow(&target->transform());
  Steps(600);
  const glm::vec3 p = camObj->transform().position();
  // The target at (5, 3, 10) gives a camera at (1.4, 7, 5): x stops at the limit instead of
  // reaching 5, and y ignores the target's 3.
  EXPECT_NEAR(p.x, 1.4f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 7.0f);
  EXPECT_NEAR(p.z, 5.0f, 1e-2f);  // target z + the offset of -5
  controller->Follow(nullptr);
  Steps(2);
  // An exact comparison, because without a target nothing may write the position any more, not
  // even a last bit of easing.
  EXPECT_EQ(camObj->transform().position(), p);
}

// The camera's config goes through the sanitising loader: unusable values and a config that does
// not load fall back to the defaults with a log line, and the camera takes the result.
TEST(FollowCameraConfig, BadOrMissingConfigFallsBackToTheDefaultsWithALogLine) {
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / ("camera_config_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Configs");
  // Only the zero view and the negative range are replaced, by 33 and 10. The scale of 12 is
  // usable and survives, which shows that the fallback works per value and not for the whole file.
  std::ofstream(root / "Configs" / "BadCamera.json")
      << R"({"kind": "data", "type": "CameraConfig", "fieldOfView": 0, "skyBackGrounScale": 12, "xRange": -2})";
  engine::Registry registry;
  registry.AddDataAsset<::CameraConfig>("CameraConfig");
  engine::Content content(root, registry);
  struct Case {
    const char* config;
    float fieldOfView, sky, xRange;
    engine::LogLevel logged;
    const char* text;
  };
  for (const Case& c : {Case{"Configs/BadCamera", 33.0f, 12.0f, 10.0f, engine::LogLevel::Warning, "fieldOfView"},
                        Case{"Configs/NoSuchCamera", 33.0f, 31.0f, 10.0f, engine::LogLevel::Error, "Configs/NoSuchCamera"}}) {
    engine::LogCapture capture;
    engine::World world;
    engine::GameObject* sky = world.CreateObject("Sky");
    engine::GameObject* o = world.CreateObject("Camera");
    // The checks follow SetActive(true) without a step, so the configuration has to be applied
    // during activation. The object therefore stays inactive until the config path and the sky
    // handle are set.
    o->SetActive(false);
    auto& cam = o->AddComponent<engine::Camera>();
    // Differs from the default of 33, so the check proves that the controller wrote the camera's
    // value.
    cam.fieldOfView = 60.0f;
    auto& controller = o->AddComponent<CameraController>();
    controller.originCameraConfig = {c.config};
    controller.skyTransform = engine::MakeHandle(sky);
    o->SetActive(true);
    EXPECT_FLOAT_EQ(cam.fieldOfView, c.fieldOfView) << c.config;
    EXPECT_FLOAT_EQ(sky->transform().localScale().x, c.sky) << c.config;
    EXPECT_FLOAT_EQ(controller.xRange, c.xRange) << c.config;
    EXPECT_TRUE(capture.Contains(c.logged, c.text)) << c.config;
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

TEST_F(FollowCamera, ShakesInQuickSuccessionEndAtTheConfiguredView) {
  controller->Shake();
  Steps(3);
  // The earlier shake may still hold the view narrowed here. Taking that value as the one to
  // return to would leave the final view below 33.
  controller->Shake();
  Steps(2);
  controller->Shake();
  Steps(60);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 33.0f);
}

TEST_F(FollowCamera, TheIntroVisitsTheViewPointAndReturnsBeforeTheCallback) {
  bool done = false;
  glm::vec3 farthest{0.0f};
  engine::StartSequence(*controller, controller->CameraEffectShow({0.5f, 0, 12}, [&] { done = true; }));
  for (int i = 0; i < 300 && !done; ++i) {
    world->Step();
    const glm::vec3 p = camObj->transform().position();
    if (p.z > farthest.z) farthest = p;
  }
  EXPECT_TRUE(done);
  // The view point (0.5, 0, 12) is seen from (0.5, 2, 8), that is 2 above it and 4 in front.
  EXPECT_NEAR(farthest.x, 0.5f, 1e-3f);
  EXPECT_NEAR(farthest.y, 2.0f, 1e-3f);
  EXPECT_NEAR(farthest.z, 8.0f, 1e-3f);
  EXPECT_NEAR(camObj->transform().position().z, -5.0f, 1e-3f);
}

TEST_F(FollowCamera, LongFramesNeverCarryThePastTheWantedPoint) {
  // Raises the cap on a frame's delta time, so the steps of 0.5 s below reach the controller in
  // full.
  world->time().SetMaximumDeltaTime(1.0f);
  target->transform().SetPosition({0, 0, 10});
  controller->Follow(&target->transform());
  for (int i = 0; i < 20; ++i) {
    world->Step(0.5);  // frames far longer than 0.2 s
    const float z = camObj->transform().position().z;
    ASSERT_LE(z, 5.0f + 1e-4f) << "frame " << i;
    ASSERT_GE(z, -5.0f - 1e-4f) << "frame " << i;
  }
  EXPECT_NEAR(camObj->transform().position().z, 5.0f, 1e-3f);
}

TEST_F(FollowCamera, AShakeNarrowsTheViewAndReturnsToTheOriginalField) {
  controller->Shake();
  float narrowest = 33.0f;
  for (int i = 0; i < 30; ++i) {
    world->Step();
    narrowest = std::min(narrowest, cam->fieldOfView);
  }
  // The view dips by about one degree. The tolerance is there because frames sample the curve and
  // need not hit its lowest point.
  EXPECT_NEAR(narrowest, 32.0f, 0.05f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 33.0f);
  EXPECT_FLOAT_EQ(controller->FieldOfViewOrigin(), 33.0f);
}

TEST_F(FollowCamera, TheIntroPassesItsCheckpoints) {
  camObj->transform().SetLocalEulerAngles({36, 0, 0});
  bool done = false;
  engine::StartSequence(*controller, controller->CameraEffectShow({0.5f, 0, 12}, [&] { done = true; }));
  Steps(109);  // 1 s wait + 0.8 s there
  EXPECT_FALSE(done);
  glm::vec3 p = camObj->transform().position();
  EXPECT_NEAR(p.x, 0.5f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, 8.0f, 1e-3f);
  EXPECT_NEAR(camObj->transform().localEulerAngles().x, 25.0f, 0.1f);
  // 164 frames are about 2.73 s, just before the hold ends at 1 + 0.8 + 1 = 2.8 s.
  Steps(55);  // inside the 1 s hold
  EXPECT_NEAR(camObj->transform().position().z, 8.0f, 1e-3f);
  EXPECT_FALSE(done);
  Steps(42);  // 0.6 s back: about 3.4 s in all
  EXPECT_TRUE(done);
  p = camObj->transform().position();
  EXPECT_NEAR(p.y, 7.0f, 1e-3f);
  EXPECT_NEAR(p.z, -5.0f, 1e-3f);
  EXPECT_NEAR(camObj->transform().localEulerAngles().x, 36.0f, 0.1f);
}

}  // namespace
