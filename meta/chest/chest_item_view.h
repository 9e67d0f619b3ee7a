#pragma once
// ChestItemView: one chest of the chest room. A tap (Open, bound to the chest's button) asks the
// room to open it through OpenAction; the room then fills it (SetItem) and opens it (OpenEffect).
//
//   view.Init([](Tavik::ChestItemView& chest) { ... });
//   view.SetItem(item, /*isBest*/ false, item.GetSkinSprite());
//   view.OpenEffect();
//
// An opened chest ignores further taps. OpenEffect turns the open chest in from 70 degrees about
// the vertical axis back to 0 over 0.5 s (out-back, scaled time), plays the opening sparkle,
// vibrates at the medium level and plays "openchest". Main thread only.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Tavik {

class GiftItem;

class ChestItemView : public engine::Component {
 public:
  engine::ComponentHandle<engine::ui::Text> coinText;
  engine::ComponentHandle<engine::ui::Image> skinImage;
  engine::ObjectHandle OpenedGO;
  engine::ObjectHandle DefaultGO;
  engine::ObjectHandle particle;
  engine::ObjectHandle bestGroup;
  bool opened = false;
  std::function<void(ChestItemView&)> OpenAction;

  void Init(std::function<void(ChestItemView&)> openAction) { OpenAction = std::move(openAction); }
  // The chest's button: ignored once opened, else OpenAction with this chest.
  void Open();
  // Shows what the chest holds: gems in coinText, or the skin's picture (`skinSprite` names it;
  // drawn as the character in the skin's colour); the best marker for the top prize.
  void SetItem(const GiftItem& item, bool isBest, const std::string& skinSprite);
  void OpenEffect();
};

}  // namespace Tavik
