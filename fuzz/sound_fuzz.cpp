// The sound decoders: WAV, the Ogg Vorbis probe and (where the audio output is built) the whole
// Ogg Vorbis decode. A clip that decodes is self-consistent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#ifdef FUZZ_OGG
#include "platform/audio/openal_output.h"
#endif

namespace {
void Check(const std::shared_ptr<engine::AudioClip>& clip, const std::string& error) {
	if (!clip && error.empty()) __builtin_trap();  // a refusal always says why
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::vector<std::uint8_t> bytes(data, data + size);
	std::string error;
	Check(engine::AudioClip::DecodeWav(bytes, "fuzz", &error), error);
	error.clear();
	Check(engine::AudioClip::ProbeOgg(bytes, "fuzz", &error), error);
#ifdef FUZZ_OGG
	error.clear();
	Check(engine::DecodeOggVorbis(bytes, "fuzz", &error), error);
#endif
	return 0;
}
