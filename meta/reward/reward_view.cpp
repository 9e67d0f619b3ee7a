/*
 * Builds the whole reward screen as a tree of objects under the popup's own object and leaves
 * handles to the widgets in the popup's public fields. BuildRewardView works from the backdrop
 * through wallet, summary, bars and buttons to the hidden effects, with MakeBar supplying both
 * bars from one layout. The profile's skin and weapon lists are read during that build, so later
 * changes to them add no glow or preview. It appends to coinFx without clearing it, so it must run
 * once per popup. ShowSkinPicture and MakeFlyingGem work on the finished popup afterwards.
 */
#include "meta/reward/reward_view.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "framework/profile/profile_links.h"
#include "framework/profile/skin_data.h"
#include "framework/profile/weapon_data.h"
#include "meta/reward/reward_popup.h"
#include "meta/unlock/unlock_scene.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"
#include "squad/skins/skins_fx.h"
#include "squad/weapons/preview_weapon.h"

namespace Tavik {

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

using namespace MetaUi;

const glm::vec4 kSkinFill{0.36f, 0.85f, 0.36f, 1.0f};
const glm::vec4 kWeaponFill{1.0f, 0.66f, 0.2f, 1.0f};

// One progress bar: the group, its popped panel with the preview and the bar.
struct BarParts {
  // Borrowed pointers: the objects belong to the tree under the parent. BuildRewardView turns them
  // into handles, except preview, which receives a component instead.
  GameObject* group = nullptr;
  GameObject* panel = nullptr;
  GameObject* preview = nullptr;
  GameObject* unknown = nullptr;
  Image* fill = nullptr;
  Text* progress = nullptr;
};

// Both bars share this layout and differ only in name, height, icon, colour and caption. The panel
// stretches inside the fixed group, so it can be animated or hidden without touching the group.
BarParts MakeBar(GameObject& parent, const char* name, float y, const char* previewIcon, glm::vec4 fillColour,
                 const char* caption) {
  BarParts b;
  b.group = Node(parent, name, kTop, {640.0f, 170.0f}, {0.0f, y});
  b.panel = Stretch(*b.group, "Panel");
  AddPanel(*b.panel, kPanel);
  GameObject* frame = Node(*b.panel, "PreviewFrame", {{0.0f, 0.5f}, {0.0f, 0.5f}}, {140.0f, 140.0f}, {85.0f, 0.0f});
  AddPanel(*frame, kBarBack);
  b.preview = Node(*frame, "Preview", kCentre, {116.0f, 116.0f}, {0.0f, 0.0f});
  AddImage(*b.preview, previewIcon, kWhite);
  b.unknown = Node(*frame, "Unknown", kCentre, {100.0f, 100.0f}, {0.0f, 0.0f});
  AddImage(*b.unknown, "unknown", kWhite);
  GameObject* cap = Node(*b.panel, "Caption", {{0.0f, 1.0f}, {0.0f, 1.0f}}, {420.0f, 50.0f}, {390.0f, -40.0f});
  AddText(*cap, caption, 30.0f, kWhite, TextAnchor::MiddleLeft);
  GameObject* back = Node(*b.panel, "Back", {{0.0f, 0.0f}, {0.0f, 0.0f}}, {440.0f, 56.0f}, {400.0f, 55.0f});
  AddPanel(*back, kBarBack);
  // The fill shares the centre of the 440 x 56 back and is 8 units smaller each way, which leaves
  // a 4-unit rim on every side.
  GameObject* fill = Node(*b.panel, "Fill", {{0.0f, 0.0f}, {0.0f, 0.0f}}, {432.0f, 48.0f}, {400.0f, 55.0f});
  Image& f = AddPanel(*fill, fillColour);
  // In filled mode the fill amount decides how much of the picture is drawn, so progress changes
  // no size or position. The bar starts empty at 0.
  f.type = engine::ui::ImageType::Filled;
  f.fillMethod = engine::ui::FillMethod::Horizontal;
  f.fillOrigin = 0;
  f.SetFillAmount(0.0f);
  b.fill = &f;
  GameObject* text = Node(*b.panel, "Progress", {{0.0f, 0.0f}, {0.0f, 0.0f}}, {440.0f, 56.0f}, {400.0f, 55.0f});
  b.progress = &AddText(*text, "0/0", 30.0f, kWhite);
  return b;
}

}  // namespace

const std::vector<const char*>& RewardIconNames() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. Nothing derives the list from the widgets, so an icon newly used by this screen has to
  // be added here too.
  static const std::vector<const char*> names = {"gem",     "rescue", "skull", "character", "weapon",
                                                 "unknown", "panel",  "rays",  "sparkle",   "play"};
  return names;
}

void BuildRewardView(RewardPopup& p) {
  GameObject& root = p.gameObject();
  GameObject& canvas = *MakeCanvas(root);

  // Backdrop.
  AddBackdrop(canvas, kBackground);
  GameObject* rays = Node(canvas, "Rays", kTop, {900.0f, 900.0f}, {0.0f, -380.0f});
  AddImage(*rays, "rays", glm::vec4(1.0f, 1.0f, 1.0f, 0.08f));

  // Wallet.
  GameObject* wallet = Node(canvas, "Wallet", kTopRight, {230.0f, 80.0f}, {-140.0f, -60.0f});
  AddPanel(*wallet, kBarBack);
  GameObject* walletGem = Node(*wallet, "Gem", {{0.0f, 0.5f}, {0.0f, 0.5f}}, {64.0f, 64.0f}, {40.0f, 0.0f});
  AddImage(*walletGem, "gem", kWhite);
  p.globalGem = engine::MakeHandle(walletGem->GetComponent<RectTransform>());
  GameObject* walletAmount = Node(*wallet, "Amount", {{0.0f, 0.5f}, {0.0f, 0.5f}}, {150.0f, 70.0f}, {150.0f, 0.0f});
  p.gemText = engine::MakeHandle(&AddText(*walletAmount, "0", 36.0f, kWhite, TextAnchor::MiddleLeft));

  // Summary.
  GameObject* summary = Stretch(canvas, "Summary");
  // The level name, the three counters and the gem spawn point hang under this one object, so
  // switching it off hides them together while the wallet, bars and buttons stay.
  p.uiGroup = engine::MakeHandle(summary);
  GameObject* levelName = Node(*summary, "LevelName", kTop, {640.0f, 100.0f}, {0.0f, -190.0f});
  p.levelNameText = engine::MakeHandle(&AddText(*levelName, "Level", 72.0f, kWhite));
  GameObject* complete = Node(*summary, "Complete", kTop, {640.0f, 60.0f}, {0.0f, -275.0f});
  p.completeGemText = engine::MakeHandle(&AddText(*complete, "COMPLETE!", 44.0f, kGold));
  GameObject* collected = Node(*summary, "Collected", kTop, {640.0f, 50.0f}, {0.0f, -345.0f});
  p.collectedText = engine::MakeHandle(&AddText(*collected, "You collected", 30.0f, glm::vec4(0.8f, 0.87f, 1.0f, 1.0f)));
  struct Row {
    const char* name;
    const char* icon;
    float x;
    // Points at the popup's own handle field, so the loop below fills a different field for each
    // row.
    engine::ComponentHandle<Text>* text;
  };
  const Row rows[] = {{"Gems", "gem", -210.0f, &p.gemRewardText},
                      {"Rescued", "rescue", 0.0f, &p.blueRescueText},
                      {"Killed", "skull", 210.0f, &p.redmankillText}};
  for (const Row& r : rows) {
    GameObject* cell = Node(*summary, r.name, kTop, {190.0f, 90.0f}, {r.x, -440.0f});
    AddPanel(*cell, kPanel);
    GameObject* icon = Node(*cell, "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}}, {62.0f, 62.0f}, {46.0f, 0.0f});
    AddImage(*icon, r.icon, kWhite);
    GameObject* amount = Node(*cell, "Amount", {{0.0f, 0.5f}, {0.0f, 0.5f}}, {110.0f, 80.0f}, {130.0f, 0.0f});
    *r.text = engine::MakeHandle(&AddText(*amount, "0", 40.0f, kWhite));
  }
  // Same parent, anchor and offset as the Gems cell (-210, -440), so flying gems start from that
  // counter. If the cell moves, this must move with it.
  GameObject* spawn = Node(*summary, "GemSpawn", kTop, {10.0f, 10.0f}, {-210.0f, -440.0f});
  p.gemSpawnPos = engine::MakeHandle(spawn->GetComponent<RectTransform>());

  // Bars.
  GameObject* bars = Stretch(canvas, "Bars");
  BarParts skinBar = MakeBar(*bars, "SkinBar", -620.0f, "character", kSkinFill, "New character");
  BarParts weaponBar = MakeBar(*bars, "WeaponBar", -820.0f, "weapon", kWeaponFill, "New weapon");
  p.sliderSkin = engine::MakeHandle(skinBar.group);
  p.loadingSkin = engine::MakeHandle(skinBar.panel);
  p.skinFillImage = engine::MakeHandle(skinBar.fill);
  p.progressSkinText = engine::MakeHandle(skinBar.progress);
  p.unknownSkin = engine::MakeHandle(skinBar.unknown);
  p.rewardSkinController = engine::MakeHandle(&skinBar.preview->AddComponent<SkinController>());
  p.sliderWeapon = engine::MakeHandle(weaponBar.group);
  p.loadingWeapon = engine::MakeHandle(weaponBar.panel);
  p.weaponFillImage = engine::MakeHandle(weaponBar.fill);
  p.progressWeaponText = engine::MakeHandle(weaponBar.progress);
  p.unknownWeapon = engine::MakeHandle(weaponBar.unknown);
  p.previewWeaponHolder = engine::MakeHandle(&weaponBar.preview->AddComponent<PreviewWeaponHolder>());
  // The two get buttons are children of Bars, not of the bar groups, and sit at the bars' heights
  // (-620 and -820). A button can therefore take its bar's place while the group is hidden.
  p.getSkin = engine::MakeHandle(&AddButton(*bars, "GetSkin", kTop, {420.0f, 110.0f}, {0.0f, -620.0f}, kGreen,
                                            "Get it", "play"));
  p.getWeapon = engine::MakeHandle(&AddButton(*bars, "GetWeapon", kTop, {420.0f, 110.0f}, {0.0f, -820.0f}, kGreen,
                                              "Get it", "play"));
  GameObject* skinFx = Node(*bars, "SkinFx", kTop, {10.0f, 10.0f}, {0.0f, -620.0f});
  SkinsFx& fx = skinFx->AddComponent<SkinsFx>();
  p.skinFx = engine::MakeHandle(&fx);
  // One glow per skin, in the skin's colour, named after it; the full bar lights the next skin's.
  const auto& skins = GetProfileLinks().skins;
  // An unset profile link gives an empty list, so the screen still builds, without glows. The
  // conditional yields a temporary vector, which the range-based for keeps alive for the whole
  // loop.
  for (const std::shared_ptr<const SkinData>& skin : skins ? skins() : std::vector<std::shared_ptr<const SkinData>>{}) {
    // The glow is identified by its object name, so a skin without a name gets none.
    if (!skin || skin->name.empty()) continue;
    GameObject* glow = Node(*skinFx, skin->name.c_str(), kCentre, {300.0f, 300.0f}, {-230.0f, 0.0f});
    AddImage(*glow, "rays", glm::vec4(skin->Color.r, skin->Color.g, skin->Color.b, 0.6f));
    glow->SetActive(false);
    fx.fxs.push_back(engine::MakeHandle(glow));
  }
  // One 3D preview per weapon of the list, named after it (the holder shows the bar's weapon).
  PreviewWeaponHolder* holder = p.previewWeaponHolder.get();
  engine::Content* content = engine::Content::Current();
  const auto& weapons = GetProfileLinks().weapons;
  for (const std::shared_ptr<const WeaponData>& weapon :
       weapons ? weapons() : std::vector<std::shared_ptr<const WeaponData>>{}) {
    const std::string id = weapon ? WeaponPreviewId(weapon->WeaponName()) : std::string();
    // A null weapon, an empty preview id or absent content costs only that preview; the rest of
    // the screen is still built.
    if (id.empty() || holder == nullptr || content == nullptr) continue;
    if (GameObject* made = content->Instantiate(id, &holder->gameObject()))
      if (PreviewWeapon* preview = made->GetComponent<PreviewWeapon>()) holder->previewWeapons.push_back(engine::MakeHandle(preview));
  }

  // Leaving and the five-fold offer.
  p.continueButton = engine::MakeHandle(
      &AddButton(canvas, "Continue", kBottom, {440.0f, 130.0f}, {0.0f, 210.0f}, kOrange, "CONTINUE", "play"));
  // This group covers the same area at the bottom as the Continue button (centres at 200 and 210),
  // and neither is hidden here, so the popup has to choose which one shows.
  GameObject* bonus = Node(canvas, "Bonus", kBottom, {640.0f, 300.0f}, {0.0f, 200.0f});
  p.bonusLevelGroup = engine::MakeHandle(bonus);
  p.x5GemButton =
      engine::MakeHandle(&AddButton(*bonus, "X5", kTop, {460.0f, 140.0f}, {0.0f, -70.0f}, kGreen, "x5 GEMS", "gem"));
  p.noThanksButtoon =
      engine::MakeHandle(&AddTextButton(*bonus, "NoThanks", kBottom, {360.0f, 70.0f}, {0.0f, 40.0f}, "No, thanks"));

  // Effects.
  GameObject* collect = Node(canvas, "CollectFx", kTopRight, {260.0f, 260.0f}, {-105.0f, -60.0f});
  AddImage(*collect, "rays", glm::vec4(kGold.r, kGold.g, kGold.b, 0.5f));
  collect->SetActive(false);
  p.collectFx = engine::MakeHandle(collect);
  // The order matters: element 3 is the one lit after a watched video, and its position is that of
  // the Gems cell. A further sparkle belongs at the end, with the loop bound raised to match.
  const glm::vec2 sparkles[] = {{-260.0f, -400.0f}, {260.0f, -400.0f}, {-150.0f, -520.0f}, {-210.0f, -440.0f}};
  for (int i = 0; i < 4; ++i) {
    GameObject* s = Node(canvas, ("CoinFx" + std::to_string(i)).c_str(), kTop, {140.0f, 140.0f}, sparkles[i]);
    AddImage(*s, "sparkle", kGold);
    s->SetActive(false);
    p.coinFx.push_back(engine::MakeHandle(s));
  }
}

void ShowSkinPicture(RewardPopup& popup, const SkinData& skin) {
  // The MetaUi function of the same name does the work on a SkinController. Nothing happens if
  // that controller is gone or BuildRewardView has not yet set it.
  if (SkinController* model = popup.rewardSkinController.get()) MetaUi::ShowSkinPicture(*model, skin);
}

GameObject* MakeFlyingGem(RewardPopup& popup, GameObject& parent, int index) {
  // The index only tells the names apart (index 0 gives Gem0). No position is set here, so placing
  // and moving the gem is left to the flight.
  GameObject* o = parent.world().CreateObject("Gem" + std::to_string(index), &parent);
  auto& rt = o->AddComponent<RectTransform>();
  rt.SetSizeDelta({56.0f, 56.0f});
  AddImage(*o, popup.coinIcon, kWhite);
  return o;
}

}  // namespace Tavik
