#pragma once
// Tavik::Utils: device services (vibration through the phone bridge, touch tests) and small
// static helpers.
//
//   if (auto* u = Tavik::Utils::Instance()) u->VibrateMedium();
//   if (Tavik::Utils::NonUITapped()) StartLevel();
//   float d = Tavik::Utils::LandDistance(a, b);
//
// Set-up (when created, once): asks the phone bridge for the activity and the utility plug-in,
// then reads the build version; vibrationCustomizable = build version > 25. A failed step logs
// an error and skips the rest, leaving vibrationCustomizable false.
//
// Vibration (the setting Preference.VibrationOn is read at each call):
//   level    ms  amplitude  rule
//   Flash     6     20      only when the setting is on AND vibrationCustomizable
//   Light    20     40      same
//   Medium   40    100      same
//   Heavy    80    255      when the setting is on: the plug-in if vibrationCustomizable, else
//                           the default device vibration
// A collider entering a trigger on the Utils object gives the default device vibration,
// whatever the setting.
//
// Touch tests read the first touch of platform/input; "over UI" is the UI event system's hit
// test at that touch's position. TouchPosition needs a touch (returns the pointer otherwise).
// IsAppInstalled answers false on this platform.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "framework/core/singleton.h"
#include "platform/tween/animation_curve.h"

namespace Tavik {

class Utils : public Singleton<Utils> {
 public:
  enum class VibrationLevel { Flash = 0, Light = 1, Medium = 2, Heavy = 3 };
  struct VibrationPair {
    int durationMs;
    int amplitude;
  };
  static constexpr VibrationPair PairOf(VibrationLevel level) {
    switch (level) {
      case VibrationLevel::Flash: return {6, 20};
      case VibrationLevel::Light: return {20, 40};
      case VibrationLevel::Medium: return {40, 100};
      case VibrationLevel::Heavy: return {80, 255};
    }
    return {0, 0};
  }

  void VibrateFlash();
  void VibrateLight();
  void VibrateMedium();
  void VibrateHeavy();
  bool vibrationCustomizable() const { return vibrationCustomizable_; }

  static float LandDistance(const glm::vec3& a, const glm::vec3& b);
  static bool NonUITapped();
  static bool NonUIHold();
  static bool TouchReleased();
  static glm::vec2 TouchPosition();
  static void SetLayerRecursively(engine::GameObject& object, int layer);
  static glm::vec4 ColorFromUint(std::uint32_t hex);
  static float RandomCurveValue(const engine::AnimationCurve& curve);
  static bool IsAppInstalled(const std::string& bundleId);
  // nullopt when "LevelInfo/LevelInfo" is missing; else one flag per character, true for '1'.
  static std::optional<std::vector<bool>> GetLevelInfos();

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Vibrate(VibrationLevel level);
  bool gated() const;
  bool vibrationCustomizable_ = false;
  bool pluginReady_ = false;
};

}  // namespace Tavik
