/*
 * Names a skin prize's picture, taking the character index from the profile link if set, else from
 * Config.
 */
#include "meta/chest/gift_item.h"

#include "framework/config/config.h"
#include "framework/profile/profile_links.h"

namespace Tavik {

std::string GiftItem::GetSkinSprite() const {
  if (type != GiftItemType::Skin) return {};
  const auto& index = GetProfileLinks().characterIndex;
  return "UISkins" + std::to_string(index ? index() : Config::CharacterIndex) + "/" + skinName;
}

}  // namespace Tavik
