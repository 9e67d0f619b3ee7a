/*
 * Builds the widget tree of a lose popup in code, with the branch chosen by the popup's ViewKind.
 * Widgets known to the base class (dots, avatar, units, video button) are stored as handles in the
 * popup, while the ones particular to a kind are returned as pointers in LoseViewParts. Canvas,
 * panel, title and chapter row come first for all kinds, then the captions and buttons of the one
 * kind. It is meant to run once per popup, since it appends to the popup's lists and a second run
 * would double the dots.
 */
#include "meta/lose/lose_view.h"

#include <string>

#include <glm/glm.hpp>

#include "framework/screens/popup_animation.h"
#include "meta/widgets/meta_widgets.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace Tavik {

namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using namespace MetaUi;

const glm::vec4 kLosePanel{0.2f, 0.16f, 0.3f, 1.0f};
const glm::vec4 kTitle{1.0f, 0.42f, 0.36f, 1.0f};
const glm::vec4 kDotIdle{0.45f, 0.5f, 0.65f, 1.0f};
const glm::vec4 kLine{0.35f, 0.4f, 0.6f, 1.0f};

constexpr int kDots = 7;
// Six gaps of 88 put the first and last dot centres 528 apart. The larger boss dot then ends at
// 264 + 42 = 306 from the middle, just inside the 310 that half the 620-wide row allows.
constexpr float kDotSpacing = 88.0f;

// The chapter row: the line, seven dots (the last the boss level with the avatar) and, for the
// fourth popup, the arrow.
void MakeChapter(LosePopupBase& p, GameObject& panel, float y, bool line, LoseViewParts& out) {
  GameObject* chapter = Node(panel, "Chapter", kTop, {620.0f, 150.0f}, {0.0f, y});
  if (line) {
    GameObject* l = Node(*chapter, "Line", kCentre, {kDotSpacing * (kDots - 1), 10.0f}, {0.0f, 0.0f});
    out.loseProgressLine = &AddPanel(*l, kLine);
  }
  // Centres the row: x0 is -264, and the dots follow at -176, -88, 0 and so on up to 264.
  const float x0 = -kDotSpacing * (kDots - 1) * 0.5f;
  for (int i = 0; i < kDots; ++i) {
    const bool boss = i == kDots - 1;
    const float size = boss ? 84.0f : 52.0f;
    GameObject* dot = Node(*chapter, ("Dot" + std::to_string(i)).c_str(), kCentre, {size, size},
                           {x0 + kDotSpacing * static_cast<float>(i), 0.0f});
    // The order of creation is a contract: LosePopupBase addresses these children by index, with 0
    // the base, 1 passed, 2 current and 3 the marker. A new child has to go after the marker.
    GameObject* base = Stretch(*dot, "Base");
    AddImage(*base, "dot", kDotIdle);
    GameObject* passed = Stretch(*dot, "Passed");
    AddImage(*passed, "dot_passed", kWhite);
    passed->SetActive(false);
    GameObject* current = Stretch(*dot, "Current");
    AddImage(*current, "dot_current", kWhite);
    current->SetActive(false);
    GameObject* marker = Node(*dot, "Marker", kTop, {56.0f, 56.0f}, {0.0f, 36.0f});
    AddImage(*marker, "character", kGold);
    marker->SetActive(false);
    // Comes after the marker, as child 4, so the boss dot keeps the same first four indices as the
    // others.
    if (boss) {
      GameObject* avatar = Node(*dot, "Boss", kCentre, {70.0f, 70.0f}, {0.0f, 0.0f});
      p.bossAvatarsShow.push_back(engine::MakeHandle(&AddImage(*avatar, "boss_0", kWhite)));
    }
    // A dot's position in listStep is its place in the chapter, so the order of these pushes must
    // match the order on screen.
    p.listStep.push_back(engine::MakeHandle(dot));
  }
  if (p.ViewKind() == LoseViewKind::Lose4) {
    // Stands at x0, above dot 0, where ScheduleMarkerMove brings the marker, and stays hidden
    // until the popup shows it.
    GameObject* arrow = Node(*chapter, "Arrow", kCentre, {56.0f, 56.0f}, {x0, 62.0f});
    out.arrowImage = &AddImage(*arrow, "arrow_down", kGold);
    arrow->SetActive(false);
  }
}

// The video revive: orange, the video icon with its spinner as the icon's first child.
void MakeAdsRevive(LosePopupBase& p, GameObject& panel, float y, const char* label) {
  engine::ui::Button& ads = AddButton(panel, "AdsRevive", kTop, {460.0f, 120.0f}, {0.0f, y}, kOrange, label, "play");
  // AddButton returns just the button, so its icon is looked up by child name. If there is none,
  // the popup gets neither icon nor spinner, but the button itself is still stored.
  GameObject* icon = ads.gameObject().transform().Find("Icon") ? &ads.gameObject().transform().Find("Icon")->gameObject()
                                                                : nullptr;
  if (icon != nullptr) {
    p.adsReviveIcon = engine::MakeHandle(icon->GetComponent<Image>());
    GameObject* spinner = Stretch(*icon, "Spinner");
    AddImage(*spinner, "spinner", kWhite);
  }
  p.adsReviveButton = engine::MakeHandle(&ads);
}

// The gem revive: green, "REVIVE" with the price group (gem and amount) or the free group.
void MakeGemRevive(GameObject& panel, float y, LoseViewParts& out) {
  engine::ui::Button& gem = AddButton(panel, "GemRevive", kTop, {460.0f, 140.0f}, {0.0f, y}, kGreen, "REVIVE", nullptr);
  // Raises the caption by 22 to make room for the price or free row at the bottom of the button.
  if (RectTransform* label = gem.gameObject().transform().Find("Label")->gameObject().GetComponent<RectTransform>())
    label->SetAnchoredPosition({0.0f, 22.0f});
  GameObject* group = Node(gem.gameObject(), "GemGroup", kBottom, {220.0f, 50.0f}, {0.0f, 34.0f});
  GameObject* icon = Node(*group, "Gem", kLeft, {44.0f, 44.0f}, {30.0f, 0.0f});
  AddImage(*icon, "gem", kWhite);
  GameObject* amount = Node(*group, "Amount", kLeft, {150.0f, 50.0f}, {130.0f, 0.0f});
  out.reviveGemText = &AddText(*amount, "300", 36.0f, kWhite, engine::ui::TextAnchor::MiddleLeft);
  // Has the same anchor, size and offset as GemGroup, and both are left active here, so the popup
  // has to hide one of them.
  GameObject* free = Node(gem.gameObject(), "FreeGroup", kBottom, {220.0f, 50.0f}, {0.0f, 34.0f});
  AddText(*free, "FREE", 36.0f, kGold);
  out.gemReviveButton = &gem;
  out.gemReviveGroup = group;
  out.freeReviveGroup = free;
}

// Icons 86 wide at -96, 0 and 96 leave gaps of 10. They are stored from left to right, so
// ShowUnitIcons(2) keeps the left two.
void MakeUnits(LosePopupBase& p, GameObject& panel, float y) {
  GameObject* units = Node(panel, "Units", kTop, {300.0f, 100.0f}, {0.0f, y});
  for (int i = 0; i < 3; ++i) {
    GameObject* u = Node(*units, ("Unit" + std::to_string(i)).c_str(), kCentre, {86.0f, 86.0f},
                         {-96.0f + 96.0f * static_cast<float>(i), 0.0f});
    AddImage(*u, "character", kBlue);
    p.blueMans.push_back(engine::MakeHandle(u));
  }
}

}  // namespace

// Holds the icon names the view above and below asks for, plus "panel"; an icon added to the view
// belongs here too. The list is made on the first call and lives on, so the reference stays valid.
const std::vector<const char*>& LoseIconNames() {
  static const std::vector<const char*> names = {"dot",   "dot_passed", "dot_current", "character", "boss_0", "gem",
                                                 "play",  "spinner",    "close",       "arrow_down", "panel"};
  return names;
}

LoseViewParts BuildLoseView(LosePopupBase& p) {
  LoseViewParts out;
  // ViewKind() is pure virtual in the base, so this cannot run from the base constructor; OnCreate
  // is late enough.
  const LoseViewKind kind = p.ViewKind();
  GameObject& canvas = *MakeCanvas(p.gameObject());
  GameObject* panel = Node(canvas, "Panel", kCentre, {660.0f, 1040.0f}, {0.0f, 0.0f});
  AddPanel(*panel, kLosePanel, /*raycast*/ true);
  auto& pop = panel->AddComponent<PopupPoppingAnimation>();
  // The link goes both ways: the animation needs its popup, and the popup needs the animation. The
  // casts give handles of the base types that the two fields hold.
  pop.popup = engine::MakeHandle(static_cast<Popup*>(&p));
  p.animation = engine::MakeHandle(static_cast<PopupAnimation*>(&pop));

  GameObject* title = Node(*panel, "Title", kTop, {600.0f, 90.0f}, {0.0f, -70.0f});
  AddText(*title, kind == LoseViewKind::LoseFree ? "OOPS!" : "LEVEL FAILED", 62.0f, kTitle);

  // Only Lose and LoseC get the progress line. MakeChapter itself decides on the arrow, so
  // LoseFree ends up with neither.
  MakeChapter(p, *panel, -220.0f, kind == LoseViewKind::Lose || kind == LoseViewKind::LoseC, out);

  switch (kind) {
    case LoseViewKind::Lose:
    case LoseViewKind::LoseC: {
      MakeUnits(p, *panel, -380.0f);
      GameObject* caption = Node(*panel, "Caption", kTop, {600.0f, 60.0f}, {0.0f, -470.0f});
      if (kind == LoseViewKind::Lose) {
        // Both captions fill the same area and start active; the popup has to choose which one
        // stays visible.
        out.oldUI = Stretch(*caption, "OldUI");
        AddText(*out.oldUI, "Bring your squad back!", 34.0f, kSoftWhite);
        out.newUI2 = Stretch(*caption, "NewUI2");
        AddText(*out.newUI2, "Keep your chapter progress!", 34.0f, kSoftWhite);
      } else {
        AddText(*caption, "Keep your chapter progress!", 34.0f, kSoftWhite);
      }
      MakeGemRevive(*panel, -600.0f, out);
      MakeAdsRevive(p, *panel, -760.0f, "REVIVE");
      if (kind == LoseViewKind::Lose) {
        out.replayButton = &AddButton(*panel, "Replay", kBottom, {300.0f, 90.0f}, {0.0f, 80.0f}, kBlue, "REPLAY", nullptr);
        GameObject* skip = Node(*panel, "Skip", kTopRight, {80.0f, 80.0f}, {-50.0f, -50.0f});
        // Built by hand from an image and a Button instead of AddButton, so the image must take
        // raycasts itself for taps to reach it.
        AddImage(*skip, "close", kWhite, /*raycast*/ true);
        skip->AddComponent<engine::ui::Button>();
        // Hands out the object, whereas closeButtonRight in the other branch is the Button
        // component.
        out.skipButton = skip;
      } else {
        out.closeButtonBottom = &AddTextButton(*panel, "CloseBottom", kBottom, {360.0f, 70.0f}, {0.0f, 80.0f}, "No, thanks");
        GameObject* right = Node(*panel, "CloseRight", kTopRight, {80.0f, 80.0f}, {-50.0f, -50.0f});
        AddImage(*right, "close", kWhite, /*raycast*/ true);
        out.closeButtonRight = &right->AddComponent<engine::ui::Button>();
      }
      break;
    }
    // No unit icons are made for this kind, so blueMans stays empty and ShowUnitIcons has nothing
    // to switch.
    case LoseViewKind::Lose4: {
      GameObject* caption = Node(*panel, "Caption", kTop, {600.0f, 60.0f}, {0.0f, -400.0f});
      AddText(*caption, "Keep your chapter progress!", 34.0f, kSoftWhite);
      MakeAdsRevive(p, *panel, -540.0f, "REVIVE");
      out.gemReplayButton =
          &AddButton(*panel, "GemReplay", kTop, {460.0f, 120.0f}, {0.0f, -700.0f}, kGreen, "REPLAY LEVEL", nullptr);
      out.loseButton = &AddTextButton(*panel, "LoseProgress", kBottom, {420.0f, 70.0f}, {0.0f, 80.0f}, "Lose progress");
      break;
    }
    // Has no video button: adsReviveButton and adsReviveIcon stay unset, and the readiness loop
    // would find neither to update.
    case LoseViewKind::LoseFree: {
      GameObject* caption = Node(*panel, "Caption", kTop, {600.0f, 60.0f}, {0.0f, -400.0f});
      AddText(*caption, "Your squad gets one more go!", 34.0f, kSoftWhite);
      out.freeReviveButton =
          &AddButton(*panel, "FreeRevive", kTop, {460.0f, 140.0f}, {0.0f, -560.0f}, kGreen, "REVIVE FREE", "character");
      out.gemReplayButton =
          &AddButton(*panel, "GemReplay", kTop, {460.0f, 110.0f}, {0.0f, -720.0f}, kBlue, "REPLAY LEVEL", nullptr);
      out.loseButton = &AddTextButton(*panel, "LoseProgress", kBottom, {420.0f, 70.0f}, {0.0f, 80.0f}, "Lose progress");
      break;
    }
  }
  // These are plain pointers to widgets living under the popup's object, and they do not notice
  // its destruction. Whatever TakeView keeps for later is better held as a handle.
  return out;
}

}  // namespace Tavik
