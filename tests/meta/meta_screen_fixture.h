// A headless world for one meta screen: a scratch data folder with the test pass phrase, the
// profile, the ads over the local ad network (no capping, every request logged as "name|place"),
// the packaged content and the screen manager in a boot scene. A test class chooses the component
// types (RegisterTypes) and how screen scenes load (LoadScreen: the packaged scene by default).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/profile_hooks.h"
#include "framework/core/singleton.h"
#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/save_passphrase.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/storage_paths.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"

namespace meta_test {

// Catalogue entries for a test's profile: a locked skin, a weapon, each with only its name.
inline std::shared_ptr<const Tavik::SkinData> LockedSkin(const std::string& id) {
  auto s = std::make_shared<Tavik::SkinData>();
  s->Locked = true;
  s->name = id;
  return s;
}
inline std::shared_ptr<const Tavik::WeaponData> Weapon(const std::string& id) {
  auto w = std::make_shared<Tavik::WeaponData>();
  w->name = id;
  return w;
}

class MetaScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "meta-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::StorageConfig c;
    c.dataDir = root / "data";
    c.settingsFile = root / "settings.json";
    engine::SetStorageConfig(c);
    ResetShared();
    Tavik::SetSavePassphraseOverride(std::string("Test4321"));
    Tavik::GetProfileLinks().playSfx = [](std::string_view, float) {};
    Tavik::GetProfileLinks().logEvent = [](const std::string&) {};
    engine::ui::SpriteLibrary::SetRoot(std::string(GAME_CONTENT_DIR) + "/ui/icons");
    network.settings().adDuration = 0.5;
    Tavik::AdsServices s;
    s.logEvent = [this](const std::string& name, const Tavik::AdsEventParams& p) {
      auto it = p.find("place");
      adEvents.push_back(it == p.end() ? name : name + "|" + it->second);
    };
    s.config = [] {
      Tavik::AdsConfig cfg;  // no capping, so every interstitial request shows in the log
      cfg.interstitialCappingTime = 0.0f;
      cfg.firstInterstitialCappingTime = 0.0f;
      cfg.interstitialRewardedVideoCappingTime = 0.0f;
      return cfg;
    };
    s.showToast = [](const std::string&) {};
    Tavik::Ads::SetServices(s);

    world = std::make_unique<engine::World>();
    registry = std::make_unique<engine::Registry>();
    RegisterTypes(*registry);
    content = std::make_unique<engine::Content>(GAME_CONTENT_DIR, *registry);
    world->SetSceneLoader([this](engine::Scene& scene, std::string& err) { return LoadScreen(scene, err); });
    engine::Scene& boot = world->CreateScene("GameManager");
    screens = &world->CreateObject("SceneManager", boot)->AddComponent<Tavik::SceneManager>();
    profile = Tavik::Profile::Instance();
    ASSERT_NE(profile, nullptr);
  }

  void TearDown() override {
    world.reset();
    content.reset();
    Tavik::Ads::SetServices({});
    ResetShared();
    Tavik::SetSavePassphraseOverride(std::nullopt);
    engine::SetStorageConfig({});
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The component types the screen's scene needs.
  virtual void RegisterTypes(engine::Registry& r) = 0;
  // Fills a screen scene the manager asks for; the packaged scene file by default.
  virtual bool LoadScreen(engine::Scene& scene, std::string& err) { return LoadPackaged(scene, err); }
  bool LoadPackaged(engine::Scene& scene, std::string& err) {
    engine::ContentStatus status;
    const bool ok = content->LoadSceneInto(scene, status);
    if (!ok) err = status.Summary();
    return ok;
  }
  // A stand-in screen: an empty full screen named after the scene.
  bool StandIn(engine::Scene& scene) {
    world->CreateObject(scene.name(), scene)->AddComponent<Tavik::Scene>();
    return true;
  }

  void ResetShared() {
    network.Reset();
    engine::ResetProcessState();
  }

  void StartAds(bool videoFill, double seconds = 0.5) {
    network.settings().rewardedFill = videoFill;
    Tavik::Ads* ads = Tavik::Ads::Instance();
    ASSERT_NE(ads, nullptr);
    ads->Init();
    Run(seconds);
    ASSERT_EQ(ads->state, Tavik::Ads::State::Initialized);
    ASSERT_EQ(ads->RewardedVideoReady(), videoFill);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step();
  }
  void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30.0) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
      if (done()) return true;
      world->Step();
    }
    return done();
  }
  static bool Shown(const engine::ComponentHandle<engine::ui::Button>& b) {
    return b.get() != nullptr && b->gameObject().activeInHierarchy();
  }
  static bool Shown(const engine::ObjectHandle& o) { return o.get() != nullptr && o->activeInHierarchy(); }
  bool Logged(const std::string& e) const { return std::find(adEvents.begin(), adEvents.end(), e) != adEvents.end(); }
  bool ScreenShown(const std::string& name) const {
    Tavik::SceneBase* s = screens->FindScreen(name);
    return s != nullptr && s->gameObject().activeInHierarchy();
  }

  engine::AdNetwork& network = engine::AdNetwork::Get();
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Registry> registry;
  std::unique_ptr<engine::Content> content;
  Tavik::SceneManager* screens = nullptr;
  Tavik::Profile* profile = nullptr;
  std::filesystem::path root;
  std::vector<std::string> adEvents;  // "name|place"
};

}  // namespace meta_test
