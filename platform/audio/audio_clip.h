#pragma once
// engine::AudioClip: a sound loaded from a WAV or OGG file.
//
// Usage:
//   std::string error;
//   auto clip = engine::AudioClip::LoadResource("Sound/gem03", &error);   // nullptr + error
//   auto clip = engine::AudioClip::LoadFile("content/sound/gem03.wav", &error);
//   clip->length();   // seconds
//
// Resource paths name packaged resources: the first segment picks the folder ("Sound" ->
// "<content root>/sound"), the rest the file without extension; ".ogg" then ".wav" are tried.
// Ids with "..", "\\", a leading "/", empty segments, NUL or other control characters are
// refused. SetResourceResolver replaces the lookup: registering the audio components
// (audio_content.h) makes it the packaged index of the live content, so the folder layout under
// SetContentRoot serves only code that loads sounds without content (tools, engine tests).
//
// WAV: PCM 8/16/24/32-bit and 32-bit float, mono or stereo, decoded to 16-bit. OGG Vorbis: the
// headless build reads only the header and length (enough for playback state); builds with the
// audio output install a decoder (InstallOggDecoder in engine_audio_al) so the samples are
// there to hear. Corrupt or truncated files give an error, never a crash.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Interleaved 16-bit samples; `frames` frames of `channels` samples each.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> pcm, int channels, int frequency);
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* outError = nullptr);
  static std::shared_ptr<AudioClip> LoadResource(std::string_view resourcePath, std::string* outError = nullptr);
  // Decodes WAV bytes (exposed for tests and tools).
  static std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string name, std::string* outError);
  // Reads an Ogg Vorbis stream's rate, channels and length without decoding.
  static std::shared_ptr<AudioClip> ProbeOgg(const std::vector<uint8_t>& bytes, std::string name, std::string* outError);

  // Resource id -> file path ("" when unknown). Default: the content folder layout above.
  using Resolver = std::function<std::string(std::string_view resourcePath)>;
  static void SetResourceResolver(Resolver resolver);
  static void SetContentRoot(std::string root);  // default "content"
  static bool IsSafeResourceId(std::string_view id);
  // OGG bytes -> clip with samples; installed by the audio output library.
  using OggDecoder = std::function<std::shared_ptr<AudioClip>(const std::vector<uint8_t>&, std::string, std::string*)>;
  static void SetOggDecoder(OggDecoder decoder);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t samples() const { return frames_; }  // frames per channel
  float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.0f; }
  bool hasSamples() const { return !pcm_.empty(); }
  const std::vector<int16_t>& pcm() const { return pcm_; }
  uint64_t id() const { return id_; }

  AudioClip();

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int64_t frames_ = 0;
  std::vector<int16_t> pcm_;
  uint64_t id_;
};

}  // namespace engine
