// The follow camera the level road and the squad call: following with the sideways limits,
// the field-of-view shake, and the intro sequence.
#include <gtest/gtest.h>

#include <memory>

#include "level/camera/camera_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/sequence/sequence.h"

namespace {

using Tavik::CameraController;

class FollowCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<engine::World>();
    camObj = world->CreateObject("Camera");
    camObj->transform().SetPosition({0, 7, -5});
    cam = &camObj->AddComponent<engine::Camera>();
    controller = &camObj->AddComponent<CameraController>();
    target = world->CreateObject("Leader");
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
  EXPECT_NEAR(p.x, 1.4f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 7.0f);
  EXPECT_NEAR(p.z, 5.0f, 1e-2f);  // target z + the offset of -5
  controller->Follow(nullptr);
  Steps(2);
  EXPECT_EQ(camObj->transform().position(), p);
}

TEST_F(FollowCamera, ShakesInQuickSuccessionEndAtTheConfiguredView) {
  controller->Shake();
  Steps(3);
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
  EXPECT_NEAR(farthest.x, 0.5f, 1e-3f);
  EXPECT_NEAR(farthest.y, 2.0f, 1e-3f);
  EXPECT_NEAR(farthest.z, 8.0f, 1e-3f);
  EXPECT_NEAR(camObj->transform().position().z, -5.0f, 1e-3f);
}

}  // namespace
