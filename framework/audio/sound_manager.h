#pragma once
// SoundManager: every sound of the game. One-shot effects by key, three-key groups picked at
// random (running, swimming and grass cutting throttled to one sound per 0.3 s of real time),
// and four music tracks on their own sources.
//
//   if (auto* sound = SoundManager::Instance()) sound->PlaySFX("gem03", 1.0f);
//   SoundManager::Instance()->DoRunSFX();      // every frame while running: heard every 0.3 s
//   SoundManager::Instance()->PlayMusic1();    // "bgm01", looping, on source 1
//
// Clips. A key K is the packaged resource "Sound/" + K (content/sound/K.wav). A loaded clip is
// cached for the run; a key whose resource is missing is not cached, so a later request tries
// again (and finds a clip added since). Load failures are swallowed: the call does nothing.
// The keys in `list` are loaded when the manager is created.
// Content ("SoundManager" fields): list. The manager stands in the boot scene with its list;
// Instance() finds it there.
//
// Sources. When created the manager adds five engine::AudioSource components to its own object:
// entry 0 the effects source (`sfxPlayer`, one-shots mix on it), entries 1 to 4 the music tracks
// 1 to 4 ("bgm01", "bgm02", "bgm03" looping; "level fail" once).
//
// The sound preference (Preference.SfxOn) gates every effect (nothing is played or loaded while
// it is off) and sets the music volume (0.3 on, 0 off). PauseAllAudio silences the five sources
// (they go on playing at volume 0); ResumeAllAudio, only while the preference is on, restores
// `volumes` (1.0, 0.3, 0.3, 0.3) and 1.0 for source 4.
//
// Throttles: a group plays when the real time since start-up (never scaled) minus its last time
// exceeds 0.3 s, and then records the time; its last time moves even with the preference off.
// The groups throttle independently. Every call returns at once and never fails toward the caller.
// Main thread only.
#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/singleton.h"
#include "platform/audio/audio_source.h"

class SoundManager : public Tavik::Singleton<SoundManager> {
 public:
  static constexpr float kThrottleSeconds = 0.3f;
  static constexpr float kMusicVolume = 0.3f;
  static constexpr int kSourceCount = 5;

  // --- Fields ---
  engine::AudioSource* sfxPlayer = nullptr;
  std::shared_ptr<engine::AudioClip> music;  // declared; unused
  std::array<engine::ComponentHandle<engine::AudioSource>, kSourceCount> audioSources{};
  std::list<engine::AudioSource*> pitchedSfxPlayers;  // unused
  std::vector<std::string> list;                      // keys loaded when created
  std::map<std::string, std::shared_ptr<engine::AudioClip>> dict;
  std::vector<float> volumes{1.0f, 0.3f, 0.3f, 0.3f};
  const std::array<std::string, 3> splashSounds{"preattack01", "preattack02", "preattack03"};
  const std::array<std::string, 3> runSounds{"run01", "run02", "run03"};
  float startRunTime = 0.0f;
  const std::array<std::string, 3> swimSounds{"swim01", "swim02", "swim03"};
  float startSwimTime = 0.0f;
  const std::array<std::string, 3> cuttingSounds{"grass01", "grass02", "grass03"};
  float cuttingTime = 0.0f;
  const std::array<std::string, 3> hitSounds{"melee_hit1", "melee_hit2", "melee_hit3"};
  const std::array<std::string, 3> deadSounds{"dead01", "dead02", "dead03"};

  template <class V>
  void Describe(V& v) {
    v("list", list);
  }

  // The music keys of tracks 1 to 4.
  static const std::array<std::string, 4>& MusicKeys();

  // --- Operations ---
  void PlaySFX(const std::string& key, float volume);
  std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& key);
  void PauseAllAudio();
  void ResumeAllAudio();
  void PlayMusic1() { PlayMusic(1); }
  void PlayMusic2() { PlayMusic(2); }
  void PlayMusic3() { PlayMusic(3); }
  void PlayMusic4() { PlayMusic(4); }
  void StopMusic1() { StopMusic(1); }
  void StopMusic2() { StopMusic(2); }
  void StopMusic3() { StopMusic(3); }
  void StopMusic4() { StopMusic(4); }
  void StopAllMusic();
  void PlaySplashSFX();
  void DoRunSFX();
  void DoSwimSFX();
  void DoCuttingSFX();
  void PlayHitSFX();
  void PlayRandomWalkSFX(float volume);
  void PlayDeadSFX();

  // Source i (0..4), or nullptr when it is missing.
  engine::AudioSource* source(int index) const;
  // Plays track n (1..4) / stops it; other numbers do nothing.
  void PlayMusic(int track);
  void StopMusic(int track);

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<engine::AudioClip> LoadAudioClip(const std::string& key);
  const std::string& PickRandom(const std::array<std::string, 3>& keys);
  void Throttled(const std::array<std::string, 3>& keys, float& lastTime);
  static bool SfxOn();
};
