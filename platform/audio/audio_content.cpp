#include "platform/audio/audio_content.h"

#include "platform/audio/audio_source.h"
#include "platform/data/registry.h"

namespace engine {

void RegisterAudioComponents(Registry& r) {
  r.AddComponent<AudioSource>("AudioSource");
  r.AddComponent<AudioListener>("AudioListener");
}

}  // namespace engine
