/*
 * Flips the stored sound preference and brings the two faces, the playing audio and the event log
 * into line with it. Refresh only reads the preference; OnToggle writes it and then calls Refresh.
 */
#include "framework/audio/sound_toggle.h"

#include "framework/audio/sound_manager.h"
#include "framework/config/preference.h"
#include "framework/services/analytics.h"
#include "platform/core/process_reset.h"

namespace Tavik {
namespace {
SoundToggle::EventLogger& Logger() {
  // Local to the function, so it is constructed on first use, whatever order static objects are
  // initialised in.
  static SoundToggle::EventLogger logger;
  return logger;
}
const engine::ProcessReset resetLogger{[] { Logger() = nullptr; }};
void LogEvent(const std::string& name) {
  if (Logger()) {
    Logger()(name);
  } else if (Analytics* analytics = Analytics::Instance()) {
    analytics->LogEvent(name);
  }
}
}  // namespace

void SoundToggle::SetEventLogger(EventLogger logger) { Logger() = std::move(logger); }

void SoundToggle::Refresh() {
  Preference* preference = Preference::Instance();
  const bool sfx = preference != nullptr && preference->SfxOn();
  if (on) on->SetActive(sfx);
  if (off) off->SetActive(!sfx);
}

void SoundToggle::OnToggle() {
  Preference* preference = Preference::Instance();
  if (preference == nullptr) return;
  // The change comes first: Refresh reads the new value, and ResumeAllAudio returns early while
  // the preference is off.
  preference->SetSfxOn(!preference->SfxOn());
  Refresh();
  SoundManager* sound = SoundManager::Instance();
  if (preference->SfxOn()) {
    if (sound) sound->ResumeAllAudio();
    LogEvent("sound_switch_on");
  } else {
    if (sound) sound->PauseAllAudio();
    LogEvent("sound_switch_off");
  }
}

}  // namespace Tavik
