/*
 * Turns sound requests into calls on five audio sources. A request resolves its key through the
 * clip cache, loading on a miss, and then plays on source 0 for effects or on the track's own
 * source for music. OnCreate makes the sources that later calls look up by index, and a lookup
 * that gives null ends the call quietly. The sound preference is read afresh on each request, so
 * no copy of it can go stale here.
 */
#include "framework/audio/sound_manager.h"

#include "framework/config/preference.h"
#include "platform/core/world.h"

const std::array<std::string, 4>& SoundManager::MusicKeys() {
  static const std::array<std::string, 4> keys{"bgm01", "bgm02", "bgm03", "level fail"};
  return keys;
}

// A missing Preference instance counts as sound off.
bool SoundManager::SfxOn() {
  Tavik::Preference* preference = Tavik::Preference::Instance();
  return preference != nullptr && preference->SfxOn();
}

void SoundManager::OnCreate() {
  for (int i = 0; i < kSourceCount; ++i) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    audioSources[i] = engine::MakeHandle(&source);
  }
  sfxPlayer = audioSources[0].get();
  for (const std::string& key : list) LoadAudioClip(key);
}

engine::AudioSource* SoundManager::source(int index) const {
  if (index < 0 || index >= kSourceCount) return nullptr;
  return audioSources[index].get();
}

std::shared_ptr<engine::AudioClip> SoundManager::LoadAudioClip(const std::string& key) {
  std::shared_ptr<engine::AudioClip> clip;
  try {
    clip = engine::AudioClip::LoadResource("Sound/" + key);
  } catch (...) {
    clip = nullptr;
  }
  if (clip) dict[key] = clip;
  return clip;
}

std::shared_ptr<engine::AudioClip> SoundManager::GetAudioClip(const std::string& key) {
  if (auto it = dict.find(key); it != dict.end()) return it->second;
  return LoadAudioClip(key);
}

void SoundManager::PlaySFX(const std::string& key, float volume) {
  if (!SfxOn()) return;
  auto clip = GetAudioClip(key);
  if (!clip) return;
  if (engine::AudioSource* effects = source(0)) effects->PlayOneShot(clip, volume);
}

void SoundManager::PauseAllAudio() {
  for (int i = 0; i < kSourceCount; ++i)
    if (engine::AudioSource* s = source(i)) s->volume = 0.0f;
}

void SoundManager::ResumeAllAudio() {
  if (!SfxOn()) return;
  for (int i = 0; i < kSourceCount; ++i) {
    // The size test covers source 4, since volumes holds four entries by default.
    if (engine::AudioSource* s = source(i)) s->volume = i < static_cast<int>(volumes.size()) ? volumes[i] : 1.0f;
  }
}

void SoundManager::PlayMusic(int track) {
  if (track < 1 || track > 4) return;
  engine::AudioSource* s = source(track);
  if (s == nullptr) return;
  // The preference sets the volume and does not stop playback: a track started with sound off runs
  // at 0, so ResumeAllAudio can make it audible without restarting it.
  s->volume = SfxOn() ? kMusicVolume : 0.0f;
  auto clip = GetAudioClip(MusicKeys()[track - 1]);
  // Without a clip the source keeps whatever it had before, though its volume has already been
  // set.
  if (!clip) return;
  s->clip = clip;
  s->Play();
  s->PlayDelayed(0.0f);
  s->loop = track != 4;
}

void SoundManager::StopMusic(int track) {
  if (track < 1 || track > 4) return;
  if (engine::AudioSource* s = source(track)) s->Stop();
}

void SoundManager::StopAllMusic() {
  for (int track = 1; track <= 4; ++track) StopMusic(track);
}

const std::string& SoundManager::PickRandom(const std::array<std::string, 3>& keys) {
  // The upper bound is exclusive, so the index is 0, 1 or 2.
  return keys[world().random().Range(0, 3)];
}

void SoundManager::Throttled(const std::array<std::string, 3>& keys, float& lastTime) {
  const float now = world().time().realtimeSinceStartup();
  if (now - lastTime > kThrottleSeconds) {
    PlaySFX(PickRandom(keys), 1.0f);
    lastTime = now;
  }
}

void SoundManager::PlaySplashSFX() { PlaySFX(PickRandom(splashSounds), 1.0f); }
void SoundManager::DoRunSFX() { Throttled(runSounds, startRunTime); }
void SoundManager::DoSwimSFX() { Throttled(swimSounds, startSwimTime); }
void SoundManager::DoCuttingSFX() { Throttled(cuttingSounds, cuttingTime); }
void SoundManager::PlayHitSFX() { PlaySFX(PickRandom(hitSounds), 1.0f); }
// Shares the run keys with DoRunSFX but neither reads nor moves startRunTime, so the caller sets
// the pace.
void SoundManager::PlayRandomWalkSFX(float volume) { PlaySFX(PickRandom(runSounds), volume); }
void SoundManager::PlayDeadSFX() { PlaySFX(PickRandom(deadSounds), 1.0f); }
