/*
 * Plays clips through OpenAL and decodes Ogg Vorbis bytes into clips with samples. Starting a
 * voice uploads the clip's samples on first use, takes a source from a pool and returns an id that
 * later calls use to adjust or stop it. Stopping a voice returns its source to the pool, and
 * Update deletes buffers whose clips have died. The decoder is separate from the device: it reads
 * from memory through callbacks and is reached through AudioClip once installed.
 */
#include "platform/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

// Read cursor over bytes owned by the caller, which must outlive the decoding. pos stays within
// 0..size, since ReadCb relies on that for its subtraction.
struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

size_t ReadCb(void* ptr, size_t size, size_t n, void* src) {
  auto* f = static_cast<MemoryFile*>(src);
  const size_t want = size * n;
  const size_t left = f->bytes->size() - f->pos;
  const size_t got = std::min(want, left);
  if (got > 0) std::memcpy(ptr, f->bytes->data() + f->pos, got);  // an empty file has no data pointer
  f->pos += got;
  // Follows fread and returns whole items, not bytes; a size of 0 gives 0 instead of a division by
  // zero.
  return size ? got / size : 0;
}
int SeekCb(void* src, ogg_int64_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(src);
  const int64_t size = int64_t(f->bytes->size());
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(f->pos) : size;
  const int64_t p = base + off;
  // Position size itself is allowed, because vorbisfile seeks to the end to learn the stream's
  // length.
  if (p < 0 || p > size) return -1;
  f->pos = size_t(p);
  return 0;
}
long TellCb(void* src) { return long(static_cast<MemoryFile*>(src)->pos); }

}  // namespace

std::shared_ptr<AudioClip> DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::string name, std::string* err) {
  MemoryFile mf{&bytes, 0};
  OggVorbis_File vf;
  // The close callback is null because the bytes belong to the caller and there is nothing to
  // close.
  ov_callbacks cb{ReadCb, SeekCb, nullptr, TellCb};
  if (ov_open_callbacks(&mf, &vf, nullptr, 0, cb) != 0) {
    if (err) *err = name + ": not a readable Ogg Vorbis stream";
    return nullptr;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  const int channels = info ? info->channels : 0;
  const int rate = info ? int(info->rate) : 0;
  // Clips are mono or stereo, matching the two buffer formats used for upload. From here on each
  // exit must call ov_clear to free the decoder's state.
  if (channels < 1 || channels > 2 || rate <= 0) {
    ov_clear(&vf);
    if (err) *err = name + ": unsupported Ogg Vorbis layout";
    return nullptr;
  }
  std::vector<int16_t> pcm;
  char buf[16384];
  int section = 0;
  for (;;) {
    // Asks for little-endian, 16-bit, signed samples. The result is a byte count, often less than
    // the buffer holds, and 0 at the end.
    const long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (n == 0) break;
    if (n < 0) {
      if (n == OV_HOLE) continue;  // a gap in the data: keep what decodes
      // Any other error ends the decoding, and the samples gathered so far are kept.
      break;
    }
    const size_t old = pcm.size();
    // Two bytes make one sample, so 4096 bytes add 2048 entries, with both channels counted.
    pcm.resize(old + size_t(n) / 2);
    std::memcpy(pcm.data() + old, buf, size_t(n) / 2 * 2);
    // At 44100 Hz stereo the limit is 44100 * 2 * 600 = 52,920,000 samples. It is tested after
    // appending, so the last block may go slightly past it.
    if (pcm.size() > size_t(rate) * size_t(channels) * 600) break;  // 10 minutes is plenty
  }
  ov_clear(&vf);
  if (pcm.empty()) {
    if (err) *err = name + ": no audio in the Ogg Vorbis stream";
    return nullptr;
  }
  return AudioClip::FromSamples(std::move(name), std::move(pcm), channels, rate);
}

void InstallOggDecoder() { AudioClip::SetOggDecoder(DecodeOggVorbis); }

struct OpenAlOutput::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  struct Buffer {
    ALuint id = 0;
    // Weak, so that this cache does not keep a clip alive; Update uses its expiry to find buffers
    // to delete.
    std::weak_ptr<AudioClip> clip;
  };
  std::unordered_map<uint64_t, Buffer> buffers;
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<AudioClip> clip;  // kept alive while it plays
  };
  std::unordered_map<uint32_t, Voice> voices;
  std::vector<ALuint> freeSources;
  uint32_t nextVoice = 1;
  bool paused = false;

  // Returns the clip's buffer, uploading it on first use, or 0 if the clip has no samples or the
  // upload fails. Failures are not cached, so the next start tries again.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip->id());
    if (it != buffers.end()) return it->second.id;
    // A clip whose header alone was read has a length but no samples, and so gets no voice.
    if (!clip->hasSamples()) return 0;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->pcm().data(),
                 ALsizei(clip->pcm().size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers[clip->id()] = Buffer{b, clip};
    return b;
  }
  // Reuses a released source before making a new one. Returns 0 at 64 voices with no free source,
  // or when OpenAL refuses to create one.
  ALuint TakeSource() {
    if (!freeSources.empty()) {
      ALuint s = freeSources.back();
      freeSources.pop_back();
      return s;
    }
    if (voices.size() >= 64) return 0;  // a cap: more would only blur the mix
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Set once at creation; Release leaves these values alone, so pooled sources keep them.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // the game's sounds are 2D
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
  }
  void Release(uint32_t voice) {
    auto it = voices.find(voice);
    // An unknown id or one already released is ignored, so stopping twice does no harm.
    if (it == voices.end()) return;
    alSourceStop(it->second.source);
    // OpenAL refuses to change the buffer of a playing source or to delete one still attached.
    // Hence the stop comes first, and the detach lets Update delete the buffer later.
    alSourcei(it->second.source, AL_BUFFER, 0);
    freeSources.push_back(it->second.source);
    voices.erase(it);
  }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Create(std::string* err) {
  std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
  out->impl_ = std::make_unique<Impl>();
  Impl& m = *out->impl_;
  m.device = alcOpenDevice(nullptr);
  if (!m.device) {
    if (err) *err = "no audio device";
    return nullptr;
  }
  m.context = alcCreateContext(m.device, nullptr);
  if (!m.context || !alcMakeContextCurrent(m.context)) {
    if (m.context) alcDestroyContext(m.context);
    alcCloseDevice(m.device);
    // Nulled because the destructor runs on this half-built object when returning, and would
    // otherwise close the device and context a second time.
    m.device = nullptr;
    m.context = nullptr;
    if (err) *err = "cannot create an audio context";
    return nullptr;
  }
  // The full name says which backend opened ("No Output" for the null one).
  const ALCchar* name = alcIsExtensionPresent(m.device, "ALC_ENUMERATE_ALL_EXT")
                            ? alcGetString(m.device, ALC_ALL_DEVICES_SPECIFIER)
                            : alcGetString(m.device, ALC_DEVICE_SPECIFIER);
  m.deviceName = name ? name : "";
  return out;
}

// Sources go before the buffers attached to them, and both before the context they live in. The
// context is made non-current before it is destroyed, and the device closes last.
OpenAlOutput::~OpenAlOutput() {
  if (!impl_) return;
  Impl& m = *impl_;
  for (auto& [id, v] : m.voices) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (ALuint s : m.freeSources) alDeleteSources(1, &s);
  for (auto& [id, b] : m.buffers) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  if (m.context) alcDestroyContext(m.context);
  if (m.device) alcCloseDevice(m.device);
}

uint32_t OpenAlOutput::StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop, float startTime) {
  Impl& m = *impl_;
  if (!clip) return 0;
  const ALuint buffer = m.BufferFor(clip);
  // Both early exits return 0, which callers keep as having no voice.
  if (!buffer) return 0;
  const ALuint s = m.TakeSource();
  if (!s) return 0;
  // A pooled source still has its last user's settings, so gain, pitch, looping and offset are all
  // set again.
  alSourcei(s, AL_BUFFER, ALint(buffer));
  alSourcef(s, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_SEC_OFFSET, std::max(0.0f, startTime));
  if (!m.paused) alSourcePlay(s);
  // Ids count up instead of reusing source names, so a stale id does not reach a voice that later
  // took over the same source.
  const uint32_t id = m.nextVoice++;
  // Holding the clip keeps its buffer from expiring while the voice exists.
  m.voices[id] = Impl::Voice{s, clip};
  return id;
}

void OpenAlOutput::SetVoice(uint32_t voice, float volume, float pitch, bool loop, bool paused) {
  Impl& m = *impl_;
  auto it = m.voices.find(voice);
  if (it == m.voices.end()) return;
  const ALuint s = it->second.source;
  alSourcef(s, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // The real state is checked because alSourcePlay on a playing source would restart it from the
  // beginning, and a voice that has finished must not start again.
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(s);
  // A voice stays held during a global pause even if its own source is not paused.
  if (!paused && !m.paused && state == AL_PAUSED) alSourcePlay(s);
}

void OpenAlOutput::StopVoice(uint32_t voice) { impl_->Release(voice); }

void OpenAlOutput::SetListener(const glm::vec3& p, const glm::vec3& f, const glm::vec3& u, float volume) {
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  // OpenAL is right-handed: flip z to keep left and right where the game has them.
  const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlOutput::SetPaused(bool paused) {
  Impl& m = *impl_;
  // Remembered so that SetVoice does not resume voices during the pause.
  m.paused = paused;
  for (auto& [id, v] : m.voices) {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(v.source);
    // This also resumes voices whose own source is paused; the next SetVoice with paused set holds
    // them again.
    if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
  }
}

void OpenAlOutput::Update() {
  Impl& m = *impl_;
  // Free buffers of clips nobody holds any more (no voice holds them either).
  for (auto it = m.buffers.begin(); it != m.buffers.end();) {
    // A voice shares ownership of its clip, so an expired clip means no voice uses this buffer and
    // OpenAL will let it be deleted.
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = m.buffers.erase(it);
    } else {
      ++it;
    }
  }
}

bool OpenAlOutput::DeviceMuted() const {
  const std::string& n = impl_->deviceName;
  // The null backend opens like a real device, so its name is what tells them apart; an empty name
  // counts as muted too.
  return n.empty() || n.find("No Output") != std::string::npos;
}

const char* OpenAlOutput::DeviceName() const { return impl_->deviceName.c_str(); }

// Includes voices that have played to their end but have not yet been stopped by their owner.
int OpenAlOutput::activeVoices() const { return int(impl_->voices.size()); }

}  // namespace engine
