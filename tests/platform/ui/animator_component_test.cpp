#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/message.h"
#include "platform/core/world.h"

namespace engine {
namespace {

class Listener : public Component {
 public:
  std::vector<std::string> got;
  void OnShot() { got.push_back("OnShot"); }
  void Footstep(std::string side) { got.push_back("Footstep " + side); }
};

TEST(AnimatorComponentTest, AdvancesInTheFrameAndSendsMessagesToItsObject) {
  Methods::For<Listener>("AnimListener").Add("OnShot", &Listener::OnShot).Add("Footstep", &Listener::Footstep);
  std::string err;
  auto c = AnimatorController::FromJsonText(R"({
    "parameters": [{"name": "Shoot", "type": "trigger"}],
    "states": [
      {"name": "Run", "length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Footstep", "string": "L"}]},
      {"name": "Shoot", "length": 0.2, "behaviours": [{"type": "SendMessage", "onEnter": "OnShot"}]}],
    "transitions": [{"from": "Run", "to": "Shoot", "conditions": [{"parameter": "Shoot"}]},
                    {"from": "Shoot", "to": "Run", "hasExitTime": true, "exitTime": 1}]})", &err);
  ASSERT_TRUE(c) << err;
  World world;  // 1/60 s per frame
  GameObject* unit = world.CreateObject("Unit");
  GameObject* model = world.CreateObject("Model", unit);
  auto& listener = unit->AddComponent<Listener>();
  auto& anim = unit->AddComponent<Animator>();
  anim.SetController(c);
  anim.SetPoseTarget(&model->transform());
  for (int i = 0; i < 18; ++i) world.Step();  // 0.3 s
  EXPECT_EQ(listener.got, (std::vector<std::string>{"Footstep L"}));
  EXPECT_GT(model->transform().localPosition().y, 0.0f) << "the run bobs the model";
  anim.SetTrigger("Shoot");
  world.Step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Shoot"));
  EXPECT_EQ(listener.got.back(), "OnShot");
  anim.SetEnabled(false);
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Shoot")) << "a disabled animator holds still";
  anim.SetEnabled(true);
  world.time().SetTimeScale(0);  // paused game
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo().IsName("Shoot")) << "animators run on scaled time";
  Methods::ClearForTests();
}

}  // namespace
}  // namespace engine
