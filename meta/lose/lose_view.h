#pragma once
// The lose popups' widgets, built in code under the popup's object when it is created. One
// builder for the four popups; LoseViewKind picks the controls each holds.
//
//   Tavik::LoseViewParts parts = Tavik::BuildLoseView(popup);   // from LosePopupBase::OnCreate
//
// Object paths under the popup (for tests and the UI driver), all under "Canvas/Panel":
//   "Title", "Chapter/Line", "Chapter/Dot0".."Chapter/Dot6" (children Base, Passed, Current,
//   Marker; the last dot also Boss), "Units/Unit0".."Unit2",
//   Lose / LoseC: "GemRevive" (Label, GemGroup/Amount, FreeGroup), "AdsRevive" (Label, Icon,
//   Icon/Spinner); Lose: "Replay", "Skip", "OldUI", "NewUI2"; LoseC: "CloseBottom", "CloseRight";
//   Lose4: "GemReplay", "AdsRevive", "LoseProgress", "Chapter/Arrow";
//   LoseFree: "FreeRevive", "GemReplay", "LoseProgress".
// The panel carries the popup's pop animation.
#include "meta/lose/lose_popup_base.h"

namespace Tavik {

struct LoseViewParts {
  engine::ui::Button* replayButton = nullptr;
  engine::ui::Button* gemReviveButton = nullptr;
  engine::GameObject* gemReviveGroup = nullptr;
  engine::GameObject* freeReviveGroup = nullptr;
  engine::ui::Text* reviveGemText = nullptr;
  engine::GameObject* skipButton = nullptr;
  engine::ui::Image* loseProgressLine = nullptr;
  engine::GameObject* oldUI = nullptr;
  engine::GameObject* newUI2 = nullptr;
  engine::ui::Button* closeButtonBottom = nullptr;
  engine::ui::Button* closeButtonRight = nullptr;
  engine::ui::Button* loseButton = nullptr;
  engine::ui::Button* gemReplayButton = nullptr;
  engine::ui::Button* freeReviveButton = nullptr;
  engine::ui::Image* arrowImage = nullptr;
};

// Builds the view for popup.ViewKind() and fills the base's widget handles.
LoseViewParts BuildLoseView(LosePopupBase& popup);

// The icons the lose popups draw.
const std::vector<const char*>& LoseIconNames();

}  // namespace Tavik
