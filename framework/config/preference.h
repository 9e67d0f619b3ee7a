#pragma once
// Preference: the stored sound, music and vibration settings.
//
//   if (auto* p = Tavik::Preference::Instance(); p && p->SfxOn()) PlayClick();
//   Tavik::Preference::Instance()->SetVibrationOn(false);   // written to "OPTION_VIBRATION" as 0
//
// When created it reads the integer settings "OPTION_SFX" and "OPTION_VIBRATION" (default 1;
// on when > 0) from the key-value store (engine::KeyValueStore::Shared()). MusicOn is never
// read and starts true on every run. Each setter stores the field and writes 1 or 0 under its
// key ("OPTION_SFX", "OPTION_MUSIC", "OPTION_VIBRATION") without flushing the store. A stored
// value of the wrong kind reads as the default.
#include "framework/core/singleton.h"

namespace Tavik {

class Preference : public Singleton<Preference> {
 public:
  static constexpr const char* OPTION_SFX = "OPTION_SFX";
  static constexpr const char* OPTION_MUSIC = "OPTION_MUSIC";
  static constexpr const char* OPTION_VIBRATION = "OPTION_VIBRATION";
  static constexpr const char* SINGLE_TAP = "SINGLE_TAP";  // never used as a key

  bool SfxOn() const { return sfxOn; }
  void SetSfxOn(bool value);
  bool MusicOn() const { return musicOn; }
  void SetMusicOn(bool value);
  bool VibrationOn() const { return vibrationOn; }
  void SetVibrationOn(bool value);

  bool sfxOn = true;
  bool musicOn = true;
  bool vibrationOn = true;

 protected:
  void OnCreate() override;
};

}  // namespace Tavik
