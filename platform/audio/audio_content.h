#pragma once
// Content registration of the audio components.
//
// Usage (once at start-up, from the app's registration list):
//   engine::RegisterAudioComponents(engine::Registry::Global());
//
// Registers "AudioSource" (fields in audio_source.h: clip by sound resource path, volume, pitch,
// loop, mute, playOnAwake, spatialBlend) and "AudioListener" (no fields).
namespace engine {
class Registry;
void RegisterAudioComponents(Registry& registry);
}  // namespace engine
