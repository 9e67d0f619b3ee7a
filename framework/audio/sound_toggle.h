#pragma once
// SoundToggle: the on/off switch of the sound preference (Preference.SfxOn).
//
//   auto& toggle = switchObject.AddComponent<Tavik::SoundToggle>();
//   toggle.on = onFace; toggle.off = offFace;
//   button.onClick.AddListener([&] { toggle.OnToggle(); });   // or bound by name in content
//
// When enabled it refreshes: `on` is active exactly when the preference is on, `off` exactly
// when it is off. OnToggle flips the preference (stored under "OPTION_SFX"), refreshes, then
// resumes all audio and logs "sound_switch_on", or pauses all audio and logs "sound_switch_off".
// Events go to Analytics unless SetEventLogger replaces the sink (tests).
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Tavik {

class SoundToggle : public engine::Component {
 public:
  engine::GameObject* on = nullptr;
  engine::GameObject* off = nullptr;

  void OnToggle();
  void Refresh();

  using EventLogger = std::function<void(const std::string& eventName)>;
  static void SetEventLogger(EventLogger logger);

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace Tavik
