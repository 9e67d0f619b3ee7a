/*
 * Puts the phone bridge, touch input and content loading behind one singleton. OnCreate probes the
 * bridge and records in vibrationCustomizable_ whether custom strengths can be used; the vibration
 * methods combine that flag with the player's setting, looked up again on each call. The touch,
 * colour, curve and distance helpers are static and work without an instance.
 */
#include "framework/device/utils.h"

#include <cmath>

#include "framework/config/preference.h"
#include "framework/core/tavik_utils.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/content.h"
#include "platform/input/input.h"
#include "platform/sdk/phone_bridge.h"
#include "platform/ui/event_system.h"

namespace Tavik {

namespace {
bool VibrationSettingOn() {
  // A missing Preference counts as the setting being off.
  Preference* p = Preference::Instance();
  return p != nullptr && p->VibrationOn();
}

bool OverUi(glm::vec2 screenPoint) {
  engine::World* world = engine::World::Current();
  // With no current world there is no UI to hit, so the touch counts as free.
  return world != nullptr && engine::ui::EventSystem::IsPointerOverControl(*world, screenPoint);
}
}  // namespace

void Utils::OnCreate() {
  engine::PhoneBridge& phone = engine::PhoneBridge::Get();
  // Cleared before the checks, so either early return leaves Flash, Light and Medium silent, while
  // Heavy can still use the default vibration.
  vibrationCustomizable_ = false;
  pluginReady_ = false;
  if (!phone.HasActivity()) {
    engine::Log::Error("Utils: no current activity; vibration uses the device default");
    return;
  }
  if (!phone.CreatePlugin()) {
    engine::Log::Error("Utils: the utility plug-in could not be created; vibration uses the device default");
    return;
  }
  pluginReady_ = true;
  vibrationCustomizable_ = phone.BuildVersion() > 25;
}

void Utils::Vibrate(VibrationLevel level) {
  const VibrationPair p = PairOf(level);
  engine::PhoneBridge::Get().Vibrate(p.durationMs, p.amplitude);
}

bool Utils::gated() const { return vibrationCustomizable_ && VibrationSettingOn(); }

void Utils::VibrateFlash() {
  if (gated()) Vibrate(VibrationLevel::Flash);
}
void Utils::VibrateLight() {
  if (gated()) Vibrate(VibrationLevel::Light);
}
void Utils::VibrateMedium() {
  if (gated()) Vibrate(VibrationLevel::Medium);
}
void Utils::VibrateHeavy() {
  // Not gated(), which would also silence Heavy on devices without custom strengths.
  if (!VibrationSettingOn()) return;
  if (vibrationCustomizable_) Vibrate(VibrationLevel::Heavy);
  else engine::PhoneBridge::Get().VibrateDefault();
}

void Utils::OnTriggerEnter(engine::Collider& other) { engine::PhoneBridge::Get().VibrateDefault(); }

// Only x and z count: (0, 5, 0) to (3, 9, 4) gives 5.
float Utils::LandDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Utils::NonUITapped() {
  if (engine::Input::touchCount() <= 0) return false;
  const engine::Touch t = engine::Input::GetTouch(0);
  return t.phase == engine::TouchPhase::Began && !OverUi(t.position);
}

bool Utils::NonUIHold() {
  if (engine::Input::touchCount() <= 0) return false;
  const engine::Touch t = engine::Input::GetTouch(0);
  // Ruling out the two end phases lets Began through, so a fresh tap passes both this and
  // NonUITapped.
  return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled && !OverUi(t.position);
}

bool Utils::TouchReleased() {
  // A release shows only while the ended touch is still listed; once the count is 0 the answer is
  // false.
  if (engine::Input::touchCount() <= 0) return false;
  const engine::Touch t = engine::Input::GetTouch(0);
  return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
}

glm::vec2 Utils::TouchPosition() {
  if (engine::Input::touchCount() <= 0) return engine::Input::pointerPosition();
  return engine::Input::GetTouch(0).position;
}

void Utils::SetLayerRecursively(engine::GameObject& object, int layer) { TavikUtils::SetLayerRecursively(object, layer); }

glm::vec4 Utils::ColorFromUint(std::uint32_t hex) {
  // The top byte is ignored and alpha is fixed at 1: 0xFF8000 gives about (1, 0.502, 0, 1).
  return {static_cast<float>((hex >> 16) & 0xFFu) / 255.0f, static_cast<float>((hex >> 8) & 0xFFu) / 255.0f,
          static_cast<float>(hex & 0xFFu) / 255.0f, 1.0f};
}

float Utils::RandomCurveValue(const engine::AnimationCurve& curve) {
  const auto& keys = curve.keys();
  if (keys.empty()) return 0.0f;
  // The draw is uniform in time, not in value, so values the curve holds for longer come up more
  // often.
  const float t = engine::Random::Shared().Range(keys.front().time, keys.back().time);
  return curve.Evaluate(t);
}

bool Utils::IsAppInstalled(const std::string& bundleId) {
  if (bundleId.empty()) return false;
  return engine::PhoneBridge::Get().IsAppInstalled(bundleId);
}

std::optional<std::vector<bool>> Utils::GetLevelInfos() {
  engine::Content* content = engine::Content::Current();
  std::string text;
  if (content == nullptr || !content->LoadText("LevelInfo/LevelInfo", text)) return std::nullopt;
  engine::Log::Info(text);
  std::vector<bool> flags;
  flags.reserve(text.size());
  // Any character other than '1' becomes false, line breaks included: "101" followed by a newline
  // gives four flags, the last one false.
  for (char c : text) flags.push_back(c == '1');
  return flags;
}

}  // namespace Tavik
