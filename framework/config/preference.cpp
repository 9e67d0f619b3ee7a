/*
 * Loads two option flags from the key-value store on creation and writes setter changes straight
 * through to it, so the getters answer from plain fields.
 */
#include "framework/config/preference.h"

#include "platform/storage/key_value_store.h"

namespace Tavik {

void Preference::OnCreate() {
  auto& store = engine::KeyValueStore::Shared();
  sfxOn = store.GetInt(OPTION_SFX, 1) > 0;
  vibrationOn = store.GetInt(OPTION_VIBRATION, 1) > 0;
  // The music setting is written only; it starts on every run.
  musicOn = true;
}

void Preference::SetSfxOn(bool value) {
  // The field changes together with the store because OnCreate is the only place that reads the
  // stored value back.
  sfxOn = value;
  engine::KeyValueStore::Shared().SetInt(OPTION_SFX, value ? 1 : 0);
}

void Preference::SetMusicOn(bool value) {
  musicOn = value;
  engine::KeyValueStore::Shared().SetInt(OPTION_MUSIC, value ? 1 : 0);
}

void Preference::SetVibrationOn(bool value) {
  vibrationOn = value;
  engine::KeyValueStore::Shared().SetInt(OPTION_VIBRATION, value ? 1 : 0);
}

}  // namespace Tavik
