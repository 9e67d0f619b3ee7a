/*
 * Maps each tap to a screen corner and compares it with the next corner expected, keeping only a
 * running count between calls. StoredOrder supplies a configured sequence that can be passed to
 * the constructor.
 */
#include "level/debug/cheat_gesture.h"

#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"

namespace Tavik {

std::optional<CheatZone> CheatGesture::ZoneOf(glm::vec2 p, glm::vec2 size) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes,
  // before the divisions.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return std::nullopt;
  // On a 540 x 960 screen a tap at (20, 940) becomes x = 40 and y = 40, which is the bottom-left
  // zone.
  const float x = p.x * kReferenceWidth / size.x;
  const float y = (size.y - p.y) * kReferenceHeight / size.y;  // from the bottom
  const bool left = x < kZoneSize, right = x > kReferenceWidth - kZoneSize;
  const bool bottom = y < kZoneSize, top = y > kReferenceHeight - kZoneSize;
  if (bottom && left) return CheatZone::BottomLeft;
  if (bottom && right) return CheatZone::BottomRight;
  if (top && left) return CheatZone::TopLeft;
  if (top && right) return CheatZone::TopRight;
  return std::nullopt;
}

std::optional<CheatGesture::Order> CheatGesture::ParseOrder(const std::string& text) {
  if (text.size() != static_cast<std::size_t>(kTaps)) return std::nullopt;
  Order order{};
  for (int i = 0; i < kTaps; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c < '0' || c > '3') return std::nullopt;
    order[static_cast<std::size_t>(i)] = static_cast<CheatZone>(c - '0');
  }
  return order;
}

CheatGesture::Order CheatGesture::StoredOrder() {
  const engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  if (!store.HasKey(kOrderKey)) return kDefaultOrder;
  const std::string text = store.GetString(kOrderKey, "");
  if (std::optional<Order> order = ParseOrder(text)) return *order;
  engine::Log::Warning(std::string("CheatGesture: the stored ") + kOrderKey + " '" + text +
                       "' is not ten digits 0..3; the default order stands");
  return kDefaultOrder;
}

bool CheatGesture::Tap(glm::vec2 p, glm::vec2 size) {
  const std::optional<CheatZone> zone = ZoneOf(p, size);
  // A mismatch is not tried as a new first tap: with the default order, top-left twice in a row
  // leaves the count at 0, not 1.
  if (!zone || *zone != order_[static_cast<std::size_t>(count_)]) {
    count_ = 0;
    return false;
  }
  // Between calls the count stays within 0 to 9, which keeps the index above in range.
  if (++count_ < kTaps) return false;
  count_ = 0;
  return true;
}

}  // namespace Tavik
