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

void UISettings::ToggleSfx() {
  Preference* p = Preference::Instance();
  if (!p) return;
  p->SetSfxOn(!p->SfxOn());
  if (CustomToggle* t = sfxToggle.get()) t->Set(p->SfxOn());
  if (!sfxCheck) return;
  sfxCheck = false;
  Log(std::string("settings_sound_") + OnOff(p->SfxOn()));
  engine::tween::DelayedCall(*this, kLogPause, [this] { sfxCheck = true; }, /*ignoreTimeScale*/ true);
}

void UISettings::ToogleVibration() {
  Preference* p = Preference::Instance();
  if (!p) return;
  p->SetVibrationOn(!p->VibrationOn());
  if (CustomToggle* t = vibrateToggle.get()) t->Set(p->VibrationOn());
  if (!vibrateCheck) return;
  vibrateCheck = false;
  Log(std::string("settings_vibrate_") + OnOff(p->VibrationOn()));
  engine::tween::DelayedCall(*this, kLogPause, [this] { vibrateCheck = true; }, /*ignoreTimeScale*/ true);
}

void UISettings::RemoveAds() { Log("button_click_no_ads"); }

void UISettings::FB() {
  Log("button_click_facebook");
  const float before = world().time().timeSinceLevelLoad();
  engine::PhoneBridge& phone = engine::PhoneBridge::Get();
  phone.OpenLink(socialAppLink);
  if (world().time().timeSinceLevelLoad() - before <= 1.0f) phone.OpenLink(socialWebLink);
}

void UISettings::Close() {
  if (SceneManager* screens = Manager()) screens->ClosePopup();
}

void UISettings::OnVipChanged(const std::any&) {
  const Profile* profile = Profile::Instance();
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
