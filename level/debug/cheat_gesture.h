#pragma once
// CheatGesture: the hidden ten-tap gesture of the gameplay screen that reveals its debug
// controls. Every frame in which the primary pointer goes down counts one tap: its position is
// scaled to a reference screen of 1080 x 1920 units (y from the bottom) and classified into one of
// the four corner squares of 100 x 100 units (or none). A tap in the next zone of the order raises
// the count; any other tap (another zone, or outside every zone) sets it back to 0. The tenth
// match completes the gesture.
//
//   Tavik::CheatGesture gesture;                       // the order: CheatGesture::kDefaultOrder
//   if (gesture.Tap(pointer, screenSize)) Unlock();    // true once, on the tenth match
//
// The order is a setting: the stored string "cheat_gesture_order" (ten digits 0..3: 0 bottom-left,
// 1 bottom-right, 2 top-left, 3 top-right), else kDefaultOrder. A stored value that is not ten
// such digits is ignored (logged). Pure logic; main thread only.
#include <array>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace Tavik {

enum class CheatZone { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3 };

class CheatGesture {
 public:
  static constexpr int kTaps = 10;
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  static constexpr float kZoneSize = 100.0f;
  static constexpr const char* kOrderKey = "cheat_gesture_order";
  using Order = std::array<CheatZone, kTaps>;
  static constexpr Order kDefaultOrder{CheatZone::TopLeft,    CheatZone::TopRight,   CheatZone::TopLeft,
                                       CheatZone::TopRight,   CheatZone::BottomLeft, CheatZone::BottomRight,
                                       CheatZone::BottomLeft, CheatZone::BottomRight, CheatZone::TopLeft,
                                       CheatZone::BottomRight};

  CheatGesture() = default;
  explicit CheatGesture(const Order& order) : order_(order) {}

  // The zone of a screen point (pixels, y down, as the engine's pointer), if it lies in one.
  static std::optional<CheatZone> ZoneOf(glm::vec2 screenPoint, glm::vec2 screenSize);
  // The order stored under kOrderKey in the settings, else kDefaultOrder.
  static Order StoredOrder();
  // Parses ten digits 0..3; nullopt for anything else.
  static std::optional<Order> ParseOrder(const std::string& text);

  // One tap at a screen point; true when it completed the gesture (the count is then 0 again).
  bool Tap(glm::vec2 screenPoint, glm::vec2 screenSize);
  int count() const { return count_; }
  void Reset() { count_ = 0; }
  const Order& order() const { return order_; }

 private:
  Order order_ = kDefaultOrder;
  int count_ = 0;
};

}  // namespace Tavik
