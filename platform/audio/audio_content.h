#pragma once
// Content registration of the audio components, and sound resources by the packaged index.
//
// Usage (once at start-up, from the app's registration list):
//   engine::RegisterAudioComponents(engine::Registry::Global());
//
// Registers "AudioSource" (fields in audio_source.h: clip by sound resource path, volume, pitch,
// loop, mute, playOnAwake, spatialBlend) and "AudioListener" (no fields), and makes
// AudioClip::LoadResource look sound ids up in the packaged index of the live content
// (Content::Current()): "Sound/bgm01" is the file the index holds as "Sound/bgm01", or as
// "sound/bgm01" (the folder's name is matched without regard to case). The file is found from
// the content folder wherever the process was started. With no live content, or an id the
// index lacks, no sound loads. A test may still replace the lookup (AudioClip::SetResourceResolver).
#include <string>
#include <string_view>

namespace engine {
class Content;
class Registry;
void RegisterAudioComponents(Registry& registry);
// The file of a sound resource in `content`'s index ("" when it holds none).
std::string SoundFileInContent(const Content& content, std::string_view resourcePath);
}  // namespace engine
