/*
 * Turns sound ids into file paths through the live content's index, and hooks that lookup into
 * AudioClip when the audio components are registered.
 */
#include "platform/audio/audio_content.h"

#include <cctype>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"

namespace engine {

std::string SoundFileInContent(const Content& content, std::string_view resourcePath) {
  const ResourceEntry* entry = content.Find(resourcePath);
  if (entry == nullptr) {
    // "Sound/x" names the file the index lists as "sound/x".
    std::string lower(resourcePath);
    const size_t slash = lower.find('/');
    // Without a slash, find gives npos and the size bound ends the loop, so the whole id is
    // lowered.
    for (size_t i = 0; i < slash && i < lower.size(); ++i)
      lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    if (lower != resourcePath) entry = content.Find(lower);
  }
  if (entry == nullptr || entry->format != ResourceFormat::Binary) return {};
  return (content.root() / entry->file).string();
}

void RegisterAudioComponents(Registry& r) {
  r.AddComponent<AudioSource>("AudioSource");
  r.AddComponent<AudioListener>("AudioListener");
  // The live content is asked for on each lookup, so content swapped in later is used without
  // registering again.
  AudioClip::SetResourceResolver([](std::string_view resourcePath) -> std::string {
    const Content* content = Content::Current();
    return content != nullptr ? SoundFileInContent(*content, resourcePath) : std::string();
  });
}

}  // namespace engine
