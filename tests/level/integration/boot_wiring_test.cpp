// The real boot wires the game's services and content as a player meets them: the sound and shop
// managers stand in the boot scene with their data and the sounds load from the content folder
// wherever the game was started; the gameplay screen's effects, HUD weapon indicator, idle
// joystick hint and joystick ring are there and work; a rewarded video shows the loading shield
// and reaches the attribution tracker with its tokens; the profile's weapon and skin changes
// reload the scene's definitions.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/audio/sound_manager.h"
#include "framework/profile/profile.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "framework/screens/scene_manager.h"
#include "framework/screens/scene_shield.h"
#include "framework/services/ads.h"
#include "framework/services/attribution_tracker.h"
#include "level/effects/fx_controller.h"
#include "meta/shop/shop_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/ui/ui.h"
#include "real_game_fixture.h"
#include "squad/input/joystick.h"
#include "squad/units/gameplay_data.h"
#include "squad/weapons/weapon.h"
#include "squad/weapons/weapon_controller.h"
#include "squad/weapons/weapon_ui_controller.h"

namespace play_test {
namespace {

class BootWiring : public RealGame {
 protected:
  // Boots into the test level and waits for the squad to stand ready.
  void BootIntoLevel() {
    WriteList("Level,Note\nTest/TestPlay,\n");
    Boot();
    ASSERT_TRUE(WaitForSquad()) << "the squad never stood ready";
  }
};

// Started from a folder that holds no content, the game still finds its sounds: the managers of
// the boot scene carry their data and the preloaded clips are there.
TEST_F(BootWiring, SoundAndShopManagersStandInTheBootSceneWithTheirData) {
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path before = fs::current_path();
  fs::current_path(elsewhere);
  BootIntoLevel();
  fs::current_path(before);

  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->gameObject().name(), "SoundManager") << "found in the boot scene, not made empty";
  EXPECT_EQ(sound->gameObject().scene().name(), "GameManager");
  ASSERT_FALSE(sound->list.empty());
  for (const std::string& key : sound->list) EXPECT_TRUE(sound->dict.count(key)) << key << " was not preloaded";
  ASSERT_NE(sound->source(1), nullptr);
  EXPECT_NE(sound->source(1)->clip, nullptr) << "the level's music did not load";

  Tavik::ShopManager* shop = Tavik::ShopManager::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->gameObject().scene().name(), "GameManager");
  ASSERT_NE(shop->Data(), nullptr);
  EXPECT_EQ(shop->CharacterSkins().size(), 8u);
  ASSERT_EQ(shop->WeaponSkins().size(), 3u);
  for (const Tavik::WeaponSkin& w : shop->WeaponSkins()) EXPECT_NE(content->Find("Data/" + w.id), nullptr) << w.id;
  for (const Tavik::CharacterSkin& s : shop->CharacterSkins()) EXPECT_NE(content->Find("Skins/" + s.id), nullptr) << s.id;
}

// Every effect of the gameplay screen is set from content and shows; one-shot copies go under
// the gameplay controller and are gone again within seconds (by their templates or the service).
TEST_F(BootWiring, TheGameplaySceneCarriesARealEffectForEachOfTheServicesFields) {
  BootIntoLevel();
  FxController* fx = FxController::Instance();
  ASSERT_NE(fx, nullptr);
  Tavik::Gameplay* gp = Tavik::Gameplay::Instance();
  EXPECT_EQ(fx->effectsParent, &gp->gameObject());
  for (auto* h : {&fx->grassFx, &fx->childGrassFx, &fx->grassFxRenderer1, &fx->grassFxRenderer2, &fx->grassFxNew,
                  &fx->childGrassFxNew, &fx->grassFxRenderer1New, &fx->grassFxRenderer2New, &fx->coinFeedbackFx})
    EXPECT_NE(h->get(), nullptr);
  EXPECT_NE(fx->grassFx.get(), fx->grassFxNew.get()) << "the older and newer clippings are separate";
  ASSERT_NE(fx->snowFx.get(), nullptr);
  ASSERT_NE(fx->paralyzedFx.get(), nullptr);
  EXPECT_FALSE(fx->snowFx.get()->activeSelf());
  EXPECT_EQ(fx->skinVfxTemplates.size(), 8u);

  fx->FeedbackCollectCoin();
  EXPECT_EQ(fx->coinFeedbackFx.get()->particleCount(), 1);
  fx->ShowNowFx();
  fx->ShowParalyzedFx();
  Steps(10);
  EXPECT_GT(fx->snowFx.get()->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "no snow falls";
  EXPECT_GT(fx->paralyzedFx.get()->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "no sparks";

  struct OneShot {
    const char* name;
    std::function<void()> show;
  };
  const glm::vec3 at{0.0f, 0.5f, 2.0f};
  const std::vector<OneShot> shots = {
      {"bullet", [&] { fx->ShowBulletFx(at); }},
      {"magic 1", [&] { fx->ShowBulletImpactMagic1(at); }},
      {"magic 2", [&] { fx->ShowBulletImpactMagic2(at); }},
      {"boss dead", [&] { fx->ShowSuperBossDeadFx(at); }},
      {"hit enemy", [&] { fx->ShowHitEnemyFx(at); }},
      {"rune", [&] { fx->ShowRuneCollectFx(at); }},
      {"evil", [&] { fx->ShowEvilFx(gp->transform()); }},
      {"ice", [&] { fx->ShowFreezeFx(at); }},
      {"gem text", [&] { fx->ShowGemBonusText(at, 7); }},
      {"skin appear", [&] { fx->ShowAppearSkinVFX(false, "baby5", at); }},
  };
  std::vector<engine::ObjectHandle> copies;
  for (const OneShot& s : shots) {
    const engine::GameObject* last = fx->lastCopy();
    s.show();
    engine::GameObject* copy = fx->lastCopy();
    ASSERT_NE(copy, nullptr) << s.name;
    ASSERT_NE(copy, last) << s.name << " made no copy";
    EXPECT_EQ(copy->parent(), &gp->gameObject()) << s.name;
    copies.push_back(engine::MakeHandle(copy));
  }
  Steps(60 * 5);
  for (std::size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(copies[i].get(), nullptr) << shots[i].name << " stayed in the scene";
  EXPECT_FALSE(fx->snowFx.get()->activeSelf()) << "snow stops after 4 s";
}

// The HUD indicator shows a limited weapon's amount; the idle joystick hint shows once the attempt
// starts; the floating joystick has its ring, so its base follows only beyond it.
TEST_F(BootWiring, TheHudShowsTheWeaponIndicatorTheIdleHintAndTheJoystickRing) {
  BootIntoLevel();
  std::vector<Tavik::WeaponUIController*> indicators = world->FindObjectsOfType<Tavik::WeaponUIController>(true);
  ASSERT_EQ(indicators.size(), 1u) << "no HUD weapon indicator in the scene";
  Tavik::WeaponUIController* ui = indicators.front();
  ASSERT_NE(ui->group.get(), nullptr);
  EXPECT_FALSE(ui->group.get()->activeSelf());
  Tavik::Baby* leader = Tavik::BabyGroup::Instance()->LeaderBaby();
  leader->GetWeaponController()->SetWeapon("BombWeapon", leader);
  EXPECT_TRUE(ui->group.get()->activeSelf());
  ASSERT_NE(ui->weaponNumberText.get(), nullptr);
  EXPECT_EQ(ui->weaponNumberText.get()->text, std::to_string(leader->GetWeaponController()->GetWeapon()->M_Amount()));
  engine::GameObject* icons = ui->weaponIcons.get();
  ASSERT_NE(icons, nullptr);
  ASSERT_NE(icons->FindChild("BombWeapon"), nullptr);
  EXPECT_TRUE(icons->FindChild("BombWeapon")->activeSelf());
  EXPECT_FALSE(icons->FindChild("Default")->activeSelf());
  leader->GetWeaponController()->SetWeapon("Default", leader);
  EXPECT_FALSE(ui->group.get()->activeSelf()) << "an unlimited weapon hides the indicator";

  Tavik::BabyGroup* group = Tavik::BabyGroup::Instance();
  engine::GameObject* hint = group->dummyJoystick.get();
  ASSERT_NE(hint, nullptr) << "the squad has no idle joystick hint";
  EXPECT_FALSE(hint->activeSelf());
  Tavik::Gameplay::Instance()->LevelStart();
  EXPECT_TRUE(hint->activeSelf()) << "the idle hint shows when the attempt starts";

  // The mini imposter: a tiny squad unit of the group, hidden and not picking targets until used.
  Tavik::Baby* mini = group->MiniImposterBaby();
  ASSERT_NE(mini, nullptr) << "the squad has no mini imposter";
  EXPECT_TRUE(mini->IsMiniImposter());
  EXPECT_FALSE(mini->gameObject().activeSelf());
  const std::vector<Tavik::Baby*> squad = group->Babies();
  EXPECT_EQ(std::count(squad.begin(), squad.end(), mini), 0);

  std::vector<FloatingJoystick*> sticks = world->FindObjectsOfType<FloatingJoystick>(true);
  ASSERT_EQ(sticks.size(), 1u);
  ASSERT_NE(sticks.front()->outSizeImage.get(), nullptr) << "the joystick has no outer ring";
  EXPECT_GT(sticks.front()->outsideRadius, sticks.front()->background.get()->rect().width * 0.5f)
      << "the ring lies beyond the base, so the base does not trail the finger at once";
}

// A rewarded video in the real game: the loading shield is up while it is fetched, and the shown
// and watched attribution events reach the tracker with its tokens (the placement with the
// watched one).
TEST_F(BootWiring, ARewardedVideoShowsTheShieldAndTracksTheAttributionTokens) {
  BootIntoLevel();
  Tavik::Ads* ads = Tavik::Ads::Instance();
  ASSERT_TRUE(StepUntil([&] { return ads->state == Tavik::Ads::State::Initialized && ads->RewardedVideoReady(); }, 600));
  Tavik::LoadingShield* shield = Tavik::SceneManager::Instance()->loadingShield.get();
  ASSERT_NE(shield, nullptr);
  Steps(60);
  EXPECT_FALSE(shield->gameObject().activeSelf());
  engine::sdk::AttributionSdk::Shared().log().Clear();
  std::vector<Tavik::RewardedVideoState> results;
  ads->ShowRewardedVideo("x5", [&](Tavik::RewardedVideoState s) { results.push_back(s); });
  EXPECT_TRUE(shield->gameObject().activeSelf()) << "no loading shield while the video is fetched";
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 60 * 10));
  EXPECT_EQ(results.front(), Tavik::RewardedVideoState::Watched);
  Steps(30);
  EXPECT_FALSE(shield->gameObject().activeSelf());
  std::vector<nlohmann::json> tracked;
  for (const nlohmann::json& r : engine::sdk::AttributionSdk::Shared().log().records())
    if (r.contains("token")) tracked.push_back(r);
  ASSERT_EQ(tracked.size(), 2u);
  EXPECT_EQ(tracked[0]["token"], Tavik::AttributionTracker::rw_shown());
  EXPECT_EQ(tracked[1]["token"], Tavik::AttributionTracker::rw_watched());
  EXPECT_EQ(tracked[1]["callback"]["placement"], "x5");
}

// Profile.ChangeWeapon and Profile.ChangeSkin reload the scene's current definitions.
TEST_F(BootWiring, ProfileChangesReloadTheScenesSkinAndWeapon) {
  BootIntoLevel();
  Tavik::Profile* profile = Tavik::Profile::Instance();
  Tavik::GameplayData* data = Tavik::GameplayData::Instance();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->CurrentWeapon(), nullptr);
  EXPECT_EQ(data->CurrentWeapon()->WeaponName(), profile->CurrentWeapon());
  EXPECT_FALSE(data->RandomRedmanColors.empty()) << "the guards have no colour palette";
  profile->UnlockWeapon("DragonKick");
  profile->SetCurrentWeapon("Default");
  profile->ChangeWeapon();
  EXPECT_EQ(profile->CurrentWeapon(), "DragonKick");
  ASSERT_NE(data->CurrentWeapon(), nullptr);
  EXPECT_EQ(data->CurrentWeapon()->WeaponName(), "DragonKick");

  // A skin without a definition next in the list: the reload leaves the current skin empty, and
  // changing on brings the packaged one back.
  ASSERT_NE(data->CurrentSkin(), nullptr);
  const std::string start = profile->CurrentSkin();
  profile->UnlockSkin("stoneman", false);
  profile->SetCurrentSkin(start);
  for (int i = 0; i < 20 && profile->CurrentSkin() != "stoneman"; ++i) profile->ChangeSkin();
  ASSERT_EQ(profile->CurrentSkin(), "stoneman");
  EXPECT_EQ(data->CurrentSkin(), nullptr);
  profile->ChangeSkin();
  EXPECT_NE(data->CurrentSkin(), nullptr);
}

}  // namespace
}  // namespace play_test
