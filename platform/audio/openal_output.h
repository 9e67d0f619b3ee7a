#pragma once
// engine::OpenAlOutput: AudioOutput over OpenAL Soft, plus the Ogg Vorbis decoder
// (windowed builds only; engine_audio_al).
//
// Usage:
//   engine::InstallOggDecoder();                        // AudioClip::LoadFile decodes OGG now
//   std::string error;
//   if (auto out = engine::OpenAlOutput::Create(&error))
//     engine::AudioSystem::Of(world).SetOutput(std::move(out));
//   // else: no device at all; the game runs silent with the same playback state
//
// With ALSOFT_DRIVERS=null OpenAL Soft opens its null device: everything runs, nothing is heard,
// and DeviceMuted() is true. Clip buffers are uploaded once per clip and freed when the clip dies.
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"

namespace engine {

void InstallOggDecoder();
// Decodes a whole Ogg Vorbis file to 16-bit PCM.
std::shared_ptr<AudioClip> DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::string name, std::string* outError);

class OpenAlOutput final : public AudioOutput {
 public:
  static std::unique_ptr<OpenAlOutput> Create(std::string* outError = nullptr);
  ~OpenAlOutput() override;

  uint32_t StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop, float startTime) override;
  void SetVoice(uint32_t voice, float volume, float pitch, bool loop, bool paused) override;
  void StopVoice(uint32_t voice) override;
  void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up, float volume) override;
  void SetPaused(bool paused) override;
  void Update() override;
  bool DeviceMuted() const override;
  const char* DeviceName() const override;
  int activeVoices() const;

 private:
  OpenAlOutput() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
