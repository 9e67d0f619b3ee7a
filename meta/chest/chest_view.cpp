/*
 * Builds the chest room's whole screen in code and hands the room handles to the parts it drives
 * later. BuildChestRoomView lays out the backdrop, wallet, top prize, chests, keys, buttons,
 * confetti and skin overlay; MakeChest builds one chest and links its view to its child objects.
 * Texts and pictures set here are starting values that UIOpenChest and ChestItemView overwrite.
 * Several parts share one place on the screen and rely on the room to show one at a time.
 */
#include <string>

#include <glm/glm.hpp>

#include "meta/chest/chest_item_view.h"
#include "meta/chest/ui_open_chest.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "squad/skins/skin_controller.h"

namespace Tavik {

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Text;
using namespace MetaUi;

const glm::vec4 kRoom{0.16f, 0.1f, 0.26f, 1.0f};
const glm::vec4 kSlot{0.27f, 0.18f, 0.4f, 1.0f};
// Not fully opaque, so the room stays faintly visible behind the skin prize's overlay.
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.78f};

// Builds one chest slot under `grid` in the closed state. The returned reference belongs to the
// component on the new object; the caller turns it into a handle. What a tap does is decided
// later, when UIOpenChest::OnEnable calls Init on the view.
ChestItemView& MakeChest(GameObject& grid, int index) {
  // Rows of three, filled from the left and then downwards: index 5 gives column 2, row 1, placed
  // at (205, -305).
  const int col = index % 3, row = index / 3;
  GameObject* o = Node(grid, ("Chest" + std::to_string(index)).c_str(), kTop, {190.0f, 190.0f},
                       {-205.0f + 205.0f * static_cast<float>(col), -100.0f - 205.0f * static_cast<float>(row)});
  // Raycast is on so that the slot's panel can take the tap for the button added next.
  AddPanel(*o, kSlot, /*raycast*/ true);
  auto& button = o->AddComponent<engine::ui::Button>();
  ChestItemView& view = o->AddComponent<ChestItemView>();
  engine::ComponentHandle<ChestItemView> vh = engine::MakeHandle(&view);
  // The listener goes through a handle, so a click that comes after the view is gone does nothing.
  button.onClick.AddListener([vh] {
    if (ChestItemView* v = vh.get()) v->Open();
  });
  GameObject* closed = Node(*o, "Closed", kCentre, {150.0f, 150.0f}, {0.0f, 0.0f});
  AddImage(*closed, "chest_closed", kWhite);
  GameObject* open = Node(*o, "Opened", kCentre, {150.0f, 150.0f}, {0.0f, 10.0f});
  AddImage(*open, "chest_open", kWhite);
  // Must agree with the view's `opened`, which starts false; OpenEffect swaps the two pictures.
  open->SetActive(false);
  GameObject* sparkle = Node(*o, "Sparkle", kCentre, {200.0f, 200.0f}, {0.0f, 20.0f});
  AddImage(*sparkle, "sparkle", kGold);
  sparkle->SetActive(false);
  GameObject* coins = Node(*o, "Gems", kCentre, {170.0f, 60.0f}, {0.0f, 50.0f});
  Text& coinText = AddText(*coins, "0", 44.0f, kGold);
  coins->SetActive(false);
  // A child of the number's object, so hiding the coin text for a skin prize hides this icon too.
  GameObject* gem = Node(*coins, "Gem", kLeft, {40.0f, 40.0f}, {-10.0f, 0.0f});
  AddImage(*gem, "gem", kWhite);
  GameObject* skin = Node(*o, "Skin", kCentre, {110.0f, 110.0f}, {0.0f, 40.0f});
  // The same character picture serves for every skin; SetItem gives it the skin's colour.
  Image& skinImage = AddImage(*skin, "character", kWhite);
  skin->SetActive(false);
  GameObject* best = Node(*o, "Best", kTopRight, {70.0f, 70.0f}, {-20.0f, -20.0f});
  AddImage(*best, "star", kGold);
  best->SetActive(false);
  // The view has no content fields, so its handles are filled here. SetItem and OpenEffect pass
  // over one that is left empty, and that part of the chest then simply never changes.
  view.coinText = engine::MakeHandle(&coinText);
  view.skinImage = engine::MakeHandle(&skinImage);
  view.OpenedGO = engine::MakeHandle(open);
  view.DefaultGO = engine::MakeHandle(closed);
  view.particle = engine::MakeHandle(sparkle);
  view.bestGroup = engine::MakeHandle(best);
  return view;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// may be kept.
const std::vector<const char*>& ChestIconNames() {
  static const std::vector<const char*> names = {"chest_closed", "chest_open", "sparkle", "gem",   "character",
                                                 "star",         "key",        "video",   "panel", "rays"};
  return names;
}

// Call it once per room, before anything reads the room's handles: `items` and `keys` are appended
// to without being cleared, so a second call would double both lists.
void BuildChestRoomView(UIOpenChest& room) {
  GameObject& canvas = *MakeCanvas(room.gameObject());
  AddBackdrop(canvas, kRoom);
  GameObject* rays = Node(canvas, "Rays", kTop, {900.0f, 900.0f}, {0.0f, -300.0f});
  AddImage(*rays, "rays", glm::vec4(1.0f, 0.85f, 0.4f, 0.08f));

  GameObject* title = Node(canvas, "Title", kTop, {640.0f, 90.0f}, {0.0f, -80.0f});
  AddText(*title, "OPEN THE CHESTS!", 56.0f, kGold);

  GameObject* wallet = Node(canvas, "Wallet", kTopRight, {230.0f, 80.0f}, {-140.0f, -170.0f});
  AddPanel(*wallet, kBarBack);
  GameObject* walletGem = Node(*wallet, "Gem", kLeft, {60.0f, 60.0f}, {40.0f, 0.0f});
  AddImage(*walletGem, "gem", kWhite);
  GameObject* amount = Node(*wallet, "Amount", kLeft, {150.0f, 70.0f}, {150.0f, 0.0f});
  // OnCreate replaces the "0" with the wallet's amount right after the build.
  room.globalGemText = engine::MakeHandle(&AddText(*amount, "0", 36.0f, kWhite, engine::ui::TextAnchor::MiddleLeft));

  // The top prize: the skin on offer, or its gems.
  GameObject* prize = Node(canvas, "TopPrize", kTop, {420.0f, 200.0f}, {-90.0f, -300.0f});
  AddPanel(*prize, kSlot);
  GameObject* caption = Node(*prize, "Caption", kTop, {400.0f, 50.0f}, {0.0f, -30.0f});
  AddText(*caption, "TOP PRIZE", 34.0f, kGold);
  GameObject* skin = Node(*prize, "Skin", kCentre, {120.0f, 120.0f}, {0.0f, -20.0f});
  AddImage(*skin, "character", kWhite);
  // This picture and the gem group below are both centred at (0, -20) in the prize box; OnCreate
  // shows one and hides the other.
  room.topPrizeSkin = engine::MakeHandle(&skin->AddComponent<SkinController>());
  GameObject* gems = Node(*prize, "GemGroup", kCentre, {300.0f, 100.0f}, {0.0f, -20.0f});
  GameObject* gemIcon = Node(*gems, "Gem", kLeft, {80.0f, 80.0f}, {50.0f, 0.0f});
  AddImage(*gemIcon, "gem", kWhite);
  GameObject* gemAmount = Node(*gems, "Amount", kLeft, {180.0f, 90.0f}, {190.0f, 0.0f});
  room.topPrizeGemText = engine::MakeHandle(&AddText(*gemAmount, "200", 60.0f, kWhite));
  room.topPrizeGemGroup = engine::MakeHandle(gems);

  // Nine chests.
  GameObject* grid = Node(canvas, "Chests", kTop, {640.0f, 640.0f}, {0.0f, -430.0f});
  // MAX_OPEN sets both the number of chests built and the number of openings that ends the visit,
  // so the two stay equal.
  for (int i = 0; i < UIOpenChest::MAX_OPEN; ++i) room.items.push_back(engine::MakeHandle(&MakeChest(*grid, i)));

  // Keys, the key video, leaving.
  GameObject* keys = Node(canvas, "Keys", kBottom, {360.0f, 110.0f}, {0.0f, 330.0f});
  // Placed at x = -115, 0 and 115. ShowKeys shows the first Key entries, so the order of this list
  // makes keys vanish from the right. Three pictures match the three keys the room hands out at a
  // time.
  for (int i = 0; i < 3; ++i) {
    GameObject* k = Node(*keys, ("Key" + std::to_string(i)).c_str(), kCentre, {100.0f, 100.0f},
                         {-115.0f + 115.0f * static_cast<float>(i), 0.0f});
    AddImage(*k, "key", kWhite);
    room.keys.push_back(engine::MakeHandle(k));
  }
  room.keyGroup = engine::MakeHandle(keys);
  // Sits exactly where the key group does: ShowAdsButton hides the keys when it shows this button,
  // and OnAdsResult swaps them back.
  room.adsButton = engine::MakeHandle(
      &AddButton(canvas, "Ads", kBottom, {460.0f, 130.0f}, {0.0f, 330.0f}, kOrange, "+3 KEYS", "video"));
  room.noThanksButton =
      engine::MakeHandle(&AddTextButton(canvas, "NoThanks", kBottom, {360.0f, 70.0f}, {0.0f, 180.0f}, "No, thanks"));
  GameObject* close = Node(canvas, "Close", kTopLeft, {80.0f, 80.0f}, {60.0f, -170.0f});
  AddImage(*close, "close", kWhite, /*raycast*/ true);
  room.closeButton = engine::MakeHandle(&close->AddComponent<engine::ui::Button>());

  GameObject* confetti = Stretch(canvas, "Confetti");
  const glm::vec2 bits[] = {{-250, -200}, {230, -260}, {-120, -520}, {180, -640}, {-260, -820}, {250, -900}, {0, -380}};
  // The count follows the array, so adding a position adds a sparkle. Odd ones are gold and even
  // ones light blue: of the seven, three and four.
  for (std::size_t i = 0; i < std::size(bits); ++i) {
    GameObject* s = Node(*confetti, ("Bit" + std::to_string(i)).c_str(), kTop, {120.0f, 120.0f}, bits[i]);
    AddImage(*s, "sparkle", i % 2 ? kGold : glm::vec4(0.5f, 0.9f, 1.0f, 1.0f));
  }
  // Stays hidden until Continue finds that all chests have been opened.
  confetti->SetActive(false);
  room.confettiFx = engine::MakeHandle(confetti);

  // The skin prize's overlay; its first child pops in.
  GameObject* panel = Stretch(canvas, "TopPrizePanel");
  Image& dim = panel->AddComponent<Image>();
  dim.color = kDim;
  // CloseTopPrize fades the overlay through this group; without it the overlay would vanish at
  // once.
  panel->AddComponent<engine::ui::CanvasGroup>();
  // OnItemOpen takes child 0 of the panel for the pop-in, so anything added to the panel ahead of
  // this node would be scaled in its place.
  GameObject* pop = Node(*panel, "Pop", kCentre, {560.0f, 700.0f}, {0.0f, 0.0f});
  AddPanel(*pop, kPanel);
  GameObject* shine = Node(*pop, "Rays", kCentre, {700.0f, 700.0f}, {0.0f, 60.0f});
  AddImage(*shine, "rays", glm::vec4(1.0f, 0.85f, 0.4f, 0.25f));
  GameObject* heading = Node(*pop, "Heading", kTop, {520.0f, 80.0f}, {0.0f, -70.0f});
  AddText(*heading, "NEW SKIN!", 60.0f, kGold);
  GameObject* model = Node(*pop, "Skin", kCentre, {300.0f, 300.0f}, {0.0f, 30.0f});
  AddImage(*model, "character", kWhite);
  room.skinController = engine::MakeHandle(&model->AddComponent<SkinController>());
  // Inside the popup, so it scales and fades along with it.
  room.giftAcceptButton =
      engine::MakeHandle(&AddButton(*pop, "Accept", kBottom, {360.0f, 110.0f}, {0.0f, 90.0f}, kGreen, "GREAT!", nullptr));
  room.PanelTopPrize = engine::MakeHandle(panel);
}

}  // namespace Tavik
