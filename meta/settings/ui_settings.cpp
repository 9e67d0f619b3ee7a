/*
 * Backs the settings popup. Both switch taps go through Flip, which changes the stored preference,
 * redraws the widget from it and rations analytics with one flag per switch. OnEnable and
 * OnDisable bracket the VipChanged subscription, whose handler swaps the two buttons. The
 * registration function at the end publishes the methods under the names content binds to, so the
 * odd spelling "ToogleVibration" is part of that contract.
 */
#include "meta/settings/ui_settings.h"

#include "framework/config/preference.h"
#include "framework/core/event_manager.h"
#include "framework/profile/profile.h"
#include "framework/screens/popup_animation.h"
#include "framework/screens/scene_manager.h"
#include "framework/services/analytics.h"
#include "meta/settings/dev_widgets.h"
#include "meta/settings/settings_widgets.h"
#include "platform/core/game_object.h"
#include "platform/core/message.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/sdk/phone_bridge.h"
#include "platform/tween/tween_shortcuts.h"

namespace Tavik {

namespace {
void Log(const std::string& name) {
  if (Analytics* a = Analytics::Instance()) a->LogEvent(name);
}
const char* OnOff(bool on) { return on ? "on" : "off"; }
}  // namespace

void UISettings::OnEnable() {
  if (EventManager* bus = EventManager::Instance())
    bus->Subscribe(EventType::VipChanged, EventCallback::Bind(this, &UISettings::OnVipChanged));
  ShowStored();
}

void UISettings::OnDisable() {
  if (EventManager* bus = EventManager::CachedInstance())
    bus->Unsubscribe(EventType::VipChanged, EventCallback::Bind(this, &UISettings::OnVipChanged));
}

void UISettings::ShowStored() {
  Preference* p = Preference::Instance();
  if (!p) return;
  if (CustomToggle* t = sfxToggle.get()) t->Set(p->SfxOn());
  if (CustomToggle* t = vibrateToggle.get()) t->Set(p->VibrationOn());
}

// The member pointers choose the setting, so one body serves both switches. With sound stored as
// on, a tap stores off, shows off and logs "settings_sound_off".
void UISettings::Flip(bool (Preference::*get)() const, void (Preference::*set)(bool), CustomToggle* toggle,
                      bool& check, const char* event) {
  Preference* p = Preference::Instance();
  if (!p) return;
  (p->*set)(!(p->*get)());
  // Reads the value back instead of reusing the negated one, so the widget and the event report
  // what Preference holds.
  const bool on = (p->*get)();
  if (toggle) toggle->Set(on);
  // Tested after storing and showing: a tap during the pause still changes the setting and only
  // goes unlogged.
  if (!check) return;
  check = false;
  Log(std::string(event) + OnOff(on));
  // check refers to a member of this component, so the pointer outlives this call as long as the
  // component does.
  bool* flag = &check;
  engine::tween::DelayedCall(*this, kLogPause, [flag] { *flag = true; }, /*ignoreTimeScale*/ true);
}

void UISettings::ToggleSfx() { Flip(&Preference::SfxOn, &Preference::SetSfxOn, sfxToggle.get(), sfxCheck, "settings_sound_"); }

void UISettings::ToogleVibration() {
  Flip(&Preference::VibrationOn, &Preference::SetVibrationOn, vibrateToggle.get(), vibrateCheck, "settings_vibrate_");
}

void UISettings::RemoveAds() { Log("button_click_no_ads"); }

void UISettings::FB() {
  Log("button_click_facebook");
  const float before = world().time().timeSinceLevelLoad();
  engine::PhoneBridge& phone = engine::PhoneBridge::Get();
  phone.OpenLink(socialAppLink);
  // If 0.2 s passed, the web address opens too; after 3 s it does not. Exactly 1 s still opens it.
  if (world().time().timeSinceLevelLoad() - before <= 1.0f) phone.OpenLink(socialWebLink);
}

void UISettings::Close() {
  if (SceneManager* screens = Manager()) screens->ClosePopup();
}

void UISettings::OnVipChanged(const std::any&) {
  const Profile* profile = Profile::Instance();
  // A missing profile counts as not VIP, so the no-ads button shows.
  const bool vip = profile && profile->Vip();
  if (engine::GameObject* o = noAdsButton.get()) o->SetActive(!vip);
  if (engine::GameObject* o = fbButton.get()) o->SetActive(vip);
}

void RegisterSettingsComponents(engine::Registry& registry) {
  registry.AddComponent<UISettings>("UISettings");
  engine::Methods::For<UISettings>("UISettings")
      .Add("ToggleSfx", &UISettings::ToggleSfx)
      .Add("ToogleVibration", &UISettings::ToogleVibration)
      .Add("RemoveAds", &UISettings::RemoveAds)
      .Add("FB", &UISettings::FB)
      .Add("Close", &UISettings::Close);
  RegisterSettingsWidgets(registry);
  RegisterDeveloperWidgets(registry);
}

}  // namespace Tavik
