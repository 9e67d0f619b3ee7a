/*
 * Keeps the playback state of sources on the CPU clock and mirrors it to an optional sound device.
 * Enabling a component registers it with its world's AudioSystem, whose OnAnimate then advances
 * the sources once per frame. A source reaches the device through that registration, so one that
 * is not registered has no output but still keeps state. Voice id 0 stands for no voice
 * throughout. Volume and pause of the listener are shared by all worlds in the process.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"

namespace engine {
namespace {
float gListenerVolume = 1.0f;
bool gListenerPaused = false;
const ProcessReset resetListener{[] {
  gListenerVolume = 1.0f;
  gListenerPaused = false;
}};
}  // namespace

// --- AudioListener -------------------------------------------------------------------------

void AudioListener::SetVolume(float v) { gListenerVolume = std::clamp(v == v ? v : 0.0f, 0.0f, 1.0f); }
float AudioListener::volume() { return gListenerVolume; }
void AudioListener::SetPause(bool paused) { gListenerPaused = paused; }
bool AudioListener::pause() { return gListenerPaused; }

// The system holds raw pointers, so a listener must leave the list before its memory goes. After
// OnDisable the pointer is already null and nothing happens.
AudioListener::~AudioListener() {
  if (registeredIn_) registeredIn_->Unregister(this);
}
void AudioListener::OnEnable() { AudioSystem::Of(world()).Register(this); }
void AudioListener::OnDisable() {
  if (registeredIn_) registeredIn_->Unregister(this);
}

// --- AudioSource ---------------------------------------------------------------------------

AudioSource::~AudioSource() {
  if (registeredIn_) {
    // Voices stop first, because output() reads registeredIn_ and Unregister clears it.
    StopVoices();
    registeredIn_->Unregister(this);
  }
}

AudioOutput* AudioSource::output() const { return registeredIn_ ? registeredIn_->output() : nullptr; }

float AudioSource::EffectiveVolume() const {
  if (mute) return 0.0f;
  // A NaN volume is unequal to itself and becomes 0 here, since clamp would let it through.
  const float v = volume == volume ? volume : 0.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::OnCreate() {}

void AudioSource::OnEnable() {
  AudioSystem::Of(world()).Register(this);
  if (playOnAwake && !playedOnAwake_) {
    // Set even when there is no clip, so the first enable uses up the automatic start and later
    // enables stay silent.
    playedOnAwake_ = true;
    if (clip) Play();
  }
}

void AudioSource::OnDisable() {
  // Stop must come before Unregister, while the output can still be reached to end the voices.
  Stop();
  if (registeredIn_) registeredIn_->Unregister(this);
}

void AudioSource::StartVoice() {
  if (AudioOutput* out = output(); out && clip) {
    // The old voice ends first, so a restart or a seek never leaves two copies of the clip
    // sounding.
    if (voice_) out->StopVoice(voice_);
    // The output may return 0 when it cannot play; the source still counts as playing and its time
    // runs on.
    voice_ = out->StartVoice(clip, EffectiveVolume(), pitch, loop, time_);
  }
}

void AudioSource::StopVoices() {
  AudioOutput* out = output();
  if (out && voice_) out->StopVoice(voice_);
  voice_ = 0;
  for (auto& s : oneShots_)
    if (out && s.voice) out->StopVoice(s.voice);
  // One-shots are dropped altogether, with or without an output, so they do not come back after a
  // stop.
  oneShots_.clear();
}

void AudioSource::Play() {
  delay_ = 0.0f;
  time_ = 0.0f;
  // A clip of zero length cannot play: it would end at once, and looping would have no length to
  // wrap by.
  if (!clip || clip->length() <= 0.0f) {
    if (AudioOutput* out = output(); out && voice_) out->StopVoice(voice_);
    voice_ = 0;
    state_ = State::Stopped;
    return;
  }
  state_ = State::Playing;
  StartVoice();
}

void AudioSource::PlayDelayed(float delaySeconds) {
  // Written as a negation so that NaN, like zero and negative delays, starts the clip immediately.
  if (!(delaySeconds > 0.0f)) {
    Play();
    return;
  }
  if (AudioOutput* out = output(); out && voice_) out->StopVoice(voice_);
  voice_ = 0;
  time_ = 0.0f;
  delay_ = delaySeconds;
  state_ = clip ? State::Delayed : State::Stopped;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || oneShot->length() <= 0.0f) return;
  if (!isActiveAndEnabled()) return;
  OneShot s{oneShot, std::max(0.0f, volumeScale), oneShot->length(), 0};
  // Without an output the voice stays 0, yet the one-shot is stored and counted until its time
  // runs out.
  if (AudioOutput* out = output()) s.voice = out->StartVoice(oneShot, EffectiveVolume() * s.volumeScale, pitch, false, 0.0f);
  oneShots_.push_back(std::move(s));
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  time_ = 0.0f;
  delay_ = 0.0f;
  StopVoices();
}

void AudioSource::Pause() {
  // A source waiting out a delay is not paused by this, and its countdown goes on.
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  // The voice is held rather than stopped, so UnPause can resume it in place.
  if (AudioOutput* out = output(); out && voice_) out->SetVoice(voice_, EffectiveVolume(), pitch, loop, true);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (AudioOutput* out = output(); out && voice_) out->SetVoice(voice_, EffectiveVolume(), pitch, loop, false);
}

void AudioSource::time(float seconds) {
  if (!clip) return;
  time_ = std::clamp(seconds == seconds ? seconds : 0.0f, 0.0f, clip->length());
  // The output takes a position only when a voice starts, so a seek while playing needs a new
  // voice.
  if (state_ == State::Playing) StartVoice();
}

void AudioSource::Advance(float dt) {
  if (!(dt > 0.0f)) return;
  const float speed = pitch > 0.0f ? pitch : 0.0f;
  if (state_ == State::Delayed) {
    delay_ -= dt;
    if (delay_ <= 0.0f) {
      // The part of the frame after the delay ran out counts as playing time. With 0.01 s left and
      // a dt of 0.016, the clip starts and is already 0.006 s in at pitch 1.
      const float over = -delay_;
      Play();
      dt = over;
    } else {
      dt = 0.0f;
    }
  }
  if (state_ == State::Playing && clip) {
    const float len = clip->length();
    time_ += dt * speed;
    if (time_ >= len) {
      if (loop && len > 0.0f) {
        // Keeps the overshoot so loops do not drift: a 3 s clip at 2.9 s advanced by 0.2 goes to
        // 0.1. fmod also covers a step longer than the clip.
        time_ = std::fmod(time_, len);
      } else {
        state_ = State::Stopped;
        time_ = 0.0f;
        if (AudioOutput* out = output(); out && voice_) out->StopVoice(voice_);
        voice_ = 0;
      }
    }
  }
  AudioOutput* out = output();
  // The remaining time is in clip seconds, so pitch scales it: at pitch 2, one second of clip is
  // used up in half a second.
  for (auto& s : oneShots_) s.remaining -= dt * speed;
  std::erase_if(oneShots_, [&](const OneShot& s) {
    if (s.remaining > 0.0f) return false;
    // The voice is given back here, because its id is lost once the entry is erased.
    if (out && s.voice) out->StopVoice(s.voice);
    return true;
  });
  // Volume, pitch, loop and mute are plain fields without setters, so their current values are
  // sent again on each advance to make changes heard.
  if (out && voice_) out->SetVoice(voice_, EffectiveVolume(), pitch, loop, state_ == State::Paused);
  for (auto& s : oneShots_)
    if (out && s.voice) out->SetVoice(s.voice, EffectiveVolume() * s.volumeScale, pitch, false, false);
}

// --- AudioSystem -----------------------------------------------------------------------------

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* s = world.GetSystem<AudioSystem>()) return *s;
  return world.AddSystem(std::make_unique<AudioSystem>());
}

AudioSystem* AudioSystem::Current() {
  World* w = World::Current();
  return w ? &Of(*w) : nullptr;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  // Voice ids belong to the old output, so they are stopped while it still exists. This also drops
  // running one-shots; sources that are playing then start on the new output at their current
  // time.
  for (AudioSource* s : sources_) s->StopVoices();
  output_ = std::move(output);
  for (AudioSource* s : sources_)
    if (s->isPlaying()) s->StartVoice();
}

bool AudioSystem::DeviceMuted() const {
  return !output_ || output_->DeviceMuted() || AudioListener::volume() <= 0.0f || AudioListener::pause();
}

void AudioSystem::Register(AudioSource* s) {
  // Registering twice keeps a single entry, so a source is not advanced twice in a frame.
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
  s->registeredIn_ = this;
}

void AudioSystem::Unregister(AudioSource* s) {
  std::erase(sources_, s);
  // The back pointer is cleared only if it names this system, so a registration elsewhere
  // survives.
  if (s->registeredIn_ == this) s->registeredIn_ = nullptr;
}

void AudioSystem::Register(AudioListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
  l->registeredIn_ = this;
}

void AudioSystem::Unregister(AudioListener* l) {
  std::erase(listeners_, l);
  if (l->registeredIn_ == this) l->registeredIn_ = nullptr;
}

// Uses the world's unscaled delta instead of the argument, so sounds keep their speed when game
// time is slowed or stopped.
void AudioSystem::OnAnimate(float) {
  const bool paused = AudioListener::pause();
  if (output_ && paused != lastPaused_) output_->SetPaused(paused);
  lastPaused_ = paused;
  if (output_) {
    glm::vec3 pos(0.0f), fwd(0, 0, 1), up(0, 1, 0);
    if (!listeners_.empty()) {
      AudioListener* l = listeners_.front();
      pos = l->transform().position();
      fwd = l->transform().forward();
      up = l->transform().up();
    }
    output_->SetListener(pos, fwd, up, AudioListener::volume());
  }
  if (!paused) {
    const float dt = world().time().unscaledDeltaTime();
    // Iterates over a copy and checks membership before each call, so a source removed during the
    // loop is skipped and the loop's iterators stay valid.
    const std::vector<AudioSource*> snapshot = sources_;
    for (AudioSource* s : snapshot)
      if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->Advance(dt);
  }
  // Runs last and also during a pause, after this frame's stopped voices have let go of their
  // clips.
  if (output_) output_->Update();
}

}  // namespace engine
