#pragma once
// engine::AudioSource, engine::AudioListener and engine::AudioSystem: sound playback.
//
// Usage:
//   auto& src = obj.AddComponent<engine::AudioSource>();
//   src.clip = engine::AudioClip::LoadResource("Sound/bgm01");
//   src.loop = true; src.volume = 0.3f;
//   src.Play();                       // restarts from the beginning
//   src.PlayDelayed(0.5f);            // starts after 0.5 s of real time
//   src.PlayOneShot(hitClip, 0.8f);   // mixes over whatever plays; does not touch clip/time
//   src.Pause(); src.UnPause(); src.Stop();
//   engine::AudioListener::SetPause(true);   // everything holds (window hidden)
//
// Playback state is kept here, in real (unscaled) time, so it is the same with or without a
// sound device: isPlaying() is true from Play() (or the end of a PlayDelayed wait) until Stop(),
// or until a non-looping clip's end; time() is the position in the clip (pitch speeds it up);
// a looping clip wraps. isPlaying() covers the source's own clip, not one-shots:
// oneShotsPlaying() counts those. Paused sources keep their position and read not playing.
// A source without a clip plays nothing: Play() leaves it stopped.
// Disabling the source or deactivating its object stops it (and its one-shots).
// An output (OpenAL, engine_audio_al) mirrors the state through AudioOutput; without one
// (headless, tests) nothing is heard and everything else behaves the same.
//
// Content (audio_content.h registers the type):
//   {"type": "AudioSource", "clip": "Sound/bgm01", "volume": 0.3, "loop": true, "playOnAwake": true,
//    "pitch": 1, "mute": false, "spatialBlend": 0}
// "clip" is a sound resource path, loaded once per path and shared while in use; a clip that does
// not load logs an error naming the object and leaves the source without a clip (it plays
// nothing).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world_system.h"

namespace engine {

class AudioSystem;

// The sound device behind the sources: implemented by the OpenAL output. Voice ids are > 0.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual uint32_t StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop, float startTime) = 0;
  virtual void SetVoice(uint32_t voice, float volume, float pitch, bool loop, bool paused) = 0;
  virtual void StopVoice(uint32_t voice) = 0;
  virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up, float volume) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void Update() {}
  // True when no real output device plays (null driver or none).
  virtual bool DeviceMuted() const = 0;
  virtual const char* DeviceName() const = 0;
};

class AudioSource : public Component {
 public:
  ~AudioSource() override;
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;   // 0..1 (clamped)
  float pitch = 1.0f;    // playback speed, > 0
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;  // kept as data: the game's sounds are 2D
  // The resource path `clip` was loaded from by content ("" when set in code).
  std::string clipResource;

  template <class V>
  void Describe(V& v) {
    std::string path = clipResource;
    v("clip", path);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("mute", mute);
    v("playOnAwake", playOnAwake);
    v("spatialBlend", spatialBlend);
    if (path != clipResource) {
      clipResource = path;
      std::string error;
      clip = path.empty() ? nullptr : LoadSharedClip(path, &error);
      if (!path.empty() && !clip)
        Log::Error("AudioSource on '" + gameObject().path() + "': clip '" + path + "': " + error);
    }
  }
  // AudioClip::LoadResource, shared: one clip per resource path while anything holds it.
  static std::shared_ptr<AudioClip> LoadSharedClip(const std::string& path, std::string* outError) {
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    if (auto it = cache.find(path); it != cache.end())
      if (auto c = it->second.lock()) return c;
    auto c = AudioClip::LoadResource(path, outError);
    if (c) cache[path] = c;
    return c;
  }

  void Play();
  void PlayDelayed(float delaySeconds);
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isWaiting() const { return state_ == State::Delayed; }
  float time() const { return time_; }
  void time(float seconds);
  int oneShotsPlaying() const { return int(oneShots_.size()); }

  // Advances by dt seconds of real time (the audio system calls it each frame).
  void Advance(float dt);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Delayed, Playing, Paused };
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
    float remaining;
    uint32_t voice;
  };
  void StartVoice();
  void StopVoices();
  float EffectiveVolume() const;
  AudioOutput* output() const;

  State state_ = State::Stopped;
  float time_ = 0.0f;
  float delay_ = 0.0f;
  uint32_t voice_ = 0;
  std::vector<OneShot> oneShots_;
  bool playedOnAwake_ = false;
  AudioSystem* registeredIn_ = nullptr;
};

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  // Master volume 0..1 and global pause (the window going to the background pauses).
  static void SetVolume(float volume);
  static float volume();
  static void SetPause(bool paused);
  static bool pause();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* registeredIn_ = nullptr;
};

class AudioSystem final : public WorldSystem {
 public:
  static AudioSystem& Of(class World& world);
  static AudioSystem* Current();

  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput* output() const { return output_.get(); }
  // True when nothing can be heard: no output, a null device, master volume 0 or paused.
  bool DeviceMuted() const;

  const std::vector<AudioSource*>& sources() const { return sources_; }
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  void Register(AudioListener* l);
  void Unregister(AudioListener* l);

  void OnAnimate(float dt) override;

 private:
  std::unique_ptr<AudioOutput> output_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;  // the first enabled one hears
  bool lastPaused_ = false;
};

}  // namespace engine
