#pragma once
// GiftItem: what one chest of the chest room pays: gems, or a skin (the room's top prize).
//
//   Tavik::GiftItem item(Tavik::GiftItemType::Gem, 40);
//   Tavik::GiftItem prize(Tavik::GiftItemType::Skin, 0);
//   prize.skinName = "skins3";
//   std::string icon = prize.GetSkinSprite();   // "UISkins5/skins3"; "" for a gem item
#include <string>

namespace Tavik {

enum class GiftItemType { Gem = 0, Skin = 1 };

class GiftItem {
 public:
  GiftItem(GiftItemType inType, int inGem) : type(inType), gem(inGem) {}

  GiftItemType type = GiftItemType::Gem;
  int gem = 0;
  std::string skinName = "skins1";

  // The skin prize's picture: "UISkins" + the configured character index + "/" + skinName;
  // empty for a gem item.
  std::string GetSkinSprite() const;
};

}  // namespace Tavik
