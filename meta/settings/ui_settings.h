#pragma once
// UISettings: the settings popup (SceneID::Settings), opened from the home overlay's settings
// button and closed by its own close button as the topmost popup.
//
//   SceneManager::Instance()->OpenPopup(SceneID::Settings);
//
// When enabled it shows the stored sound-effect and vibration settings (Preference) on its two
// CustomToggles and follows the bus event VipChanged (the no-ads button shows while the player
// is not VIP, the social button while they are; until the first VipChanged both stay as the
// scene places them). Each tap on a switch flips and stores its setting at once ("OPTION_SFX",
// "OPTION_VIBRATION") and shows it; the analytics event "settings_sound_on|off" or
// "settings_vibrate_on|off" is logged for a tap only when the switch's flag is set, which the tap
// clears and 2 s of real time later sets again: a burst of taps logs one event per 2 s.
// RemoveAds logs "button_click_no_ads"; FB logs "button_click_facebook" and opens the maker's
// social page through the phone's link opener (engine::PhoneBridge::OpenLink, never a shell):
// first its app link, then, when no more than 1 s of level time passed during that request, its
// web address as well. Both addresses are content fields with the game's defaults.
//
// Buttons are bound in content to the by-name methods "ToggleSfx", "ToogleVibration",
// "RemoveAds", "FB" and "Close" (component "UISettings"). The back key does nothing.
// Main thread only.
#include <string>

#include "framework/screens/scene_base.h"
#include "platform/core/handle.h"
#include "platform/tween/tween.h"

namespace engine {
class Registry;
}

namespace Tavik {

class CustomToggle;
class Preference;

class UISettings : public Popup {
 public:
  static constexpr float kLogPause = 2.0f;  // seconds of real time between two logged taps

  engine::ComponentHandle<CustomToggle> sfxToggle;
  engine::ComponentHandle<CustomToggle> vibrateToggle;
  engine::ObjectHandle noAdsButton;
  engine::ObjectHandle fbButton;
  bool vibrateCheck = true;
  bool sfxCheck = true;
  // The maker's social page: the app's own link first, the web address as the fallback.
  std::string socialAppLink = "fb://page/tavik.games";
  std::string socialWebLink = "https://www.facebook.com/tavik.games";

  template <class V>
  void Describe(V& v) {
    Popup::Describe(v);
    v("sfxToggle", sfxToggle);
    v("vibrateToggle", vibrateToggle);
    v("noAdsButton", noAdsButton);
    v("fbButton", fbButton);
    v("vibrateCheck", vibrateCheck);
    v("sfxCheck", sfxCheck);
    v("socialAppLink", socialAppLink);
    v("socialWebLink", socialWebLink);
  }

  void ToggleSfx();
  void ToogleVibration();
  void RemoveAds();
  void FB();
  void Close();
  void OnVipChanged(const std::any& data);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowStored();
  // Flips one stored switch, shows it and logs it when its check flag allows (see the note on top).
  void Flip(bool (Preference::*get)() const, void (Preference::*set)(bool), CustomToggle* toggle, bool& check,
            const char* event);
};

// Registers UISettings, the widgets of settings_widgets.h and the developer widgets, with the
// by-name methods their content buttons call.
void RegisterSettingsComponents(engine::Registry& registry);

}  // namespace Tavik
