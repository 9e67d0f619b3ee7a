// The SceneManager template that the boot scene places: it loads, wires its shields and splash,
// and its loading shield and splash work.
#include <gtest/gtest.h>

#include "framework/core/register_core_types.h"
#include "framework/screens/scene_manager.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/ui/ui.h"

namespace {

// Instantiates the SceneManager content template in a bare world and drives it for real frames. It
// first checks that the references inside the template resolved, then runs the loading shield
// through its fade in and out, and last fades the splash. The order matters: later steps
// dereference the handles that the early assertions confirm.
TEST(SceneManagerTemplate, LoadsWithItsShieldsAndSplashAndShowsTheLoadingShield) {
  // SceneManager::Instance is process-wide, so the reset runs before the world is built and once
  // more at the end.
  engine::ResetProcessState();
  engine::World world;
  engine::Registry registry;
  Tavik::RegisterFrameworkCoreTypes(registry);
  engine::Content content(GAME_CONTENT_DIR, registry);
  engine::Scene& boot = world.CreateScene("GameManager");
  engine::ContentStatus status;
  engine::GameObject* root = content.Instantiate("screens/SceneManager", boot, &status);
  ASSERT_NE(root, nullptr) << status.Summary();
  Tavik::SceneManager* m = root->GetComponent<Tavik::SceneManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Tavik::SceneManager::Instance(), m);
  ASSERT_TRUE(m->popupShield);
  ASSERT_TRUE(m->loadingShield);
  ASSERT_TRUE(m->loadingScreen) << "the splash image is made";
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "pool");

  bool shown = false;
  m->ShowLoading(true, 1.0f, [&] { shown = true; });
  EXPECT_TRUE(m->loadingShield->gameObject().activeSelf());
  ASSERT_TRUE(m->loadingShield->icon);
  EXPECT_TRUE(m->loadingShield->icon->gameObject().activeSelf());
  EXPECT_TRUE(m->loadingShield->rotateTween.IsPlaying());
  // At 60 steps a second a half-second fade takes 30 frames; the extra one leaves room for its
  // completion callback.
  for (int i = 0; i < 31; ++i) world.Step();
  EXPECT_TRUE(shown);
  EXPECT_FLOAT_EQ(m->loadingShield->image->color.a, 1.0f);
  m->HideLoading();
  for (int i = 0; i < 31; ++i) world.Step();
  EXPECT_FALSE(m->loadingShield->gameObject().activeSelf());
  EXPECT_FALSE(m->loadingShield->rotateTween.IsPlaying());

  // Taken before HideSplash, so the final check looks at the same object.
  engine::GameObject* splash = m->splash.get();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->activeSelf());
  m->HideSplash();
  // 0.2 s is 12 frames at 60 steps a second, plus one to spare.
  for (int i = 0; i < 13; ++i) world.Step();
  EXPECT_FALSE(splash->activeSelf()) << "faded out over 0.2 s, then hidden";
  engine::ResetProcessState();
}

}  // namespace
