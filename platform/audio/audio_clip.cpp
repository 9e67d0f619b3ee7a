/*
 * Builds AudioClip objects from sample arrays, files on disk and resource ids. LoadResource checks
 * an id, turns it into candidate paths and passes the first one that opens to LoadFile, which
 * picks the Ogg or the WAV route. WAV data becomes 16-bit samples through FromSamples; Ogg goes to
 * the installed decoder or, without one, to ProbeOgg, which reads only the headers. The resolver,
 * decoder and content root are process-wide, so they must be set before the loads that rely on
 * them. Failure is a null pointer, with the reason in err when the loader's caller passed one.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Atomic, so clips constructed on different threads still get distinct ids; the first id is 1.
std::atomic<uint64_t> gNextClipId{1};
AudioClip::Resolver gResolver;
AudioClip::OggDecoder gOggDecoder;
std::string gContentRoot = "content";

// Shifting single bytes gives the same value on any host byte order and needs no alignment. The
// caller must have checked that the bytes exist.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool ReadAll(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

// Only s is lowercased, so suffix must be given in lower case: "A.OGG" matches ".ogg".
bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

}  // namespace

AudioClip::AudioClip() : id_(gNextClipId++) {}

// A trailing partial frame is cut: 5 stereo samples give 2 frames and 4 kept samples.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> pcm, int channels, int frequency) {
  if (channels < 1 || channels > 2 || frequency <= 0) return nullptr;
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->channels_ = channels;
  c->frequency_ = frequency;
  c->frames_ = int64_t(pcm.size()) / channels;
  pcm.resize(size_t(c->frames_) * size_t(channels));
  c->pcm_ = std::move(pcm);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const std::vector<uint8_t>& b, std::string name, std::string* err) {
  // Reads name by reference, so name may be moved away only after the last possible failure.
  auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
    if (err) *err = name + ": " + why;
    return nullptr;
  };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = Le32(b.data() + pos + 4);
    const size_t body = pos + 8;
    const size_t avail = b.size() - body;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      // Both the declared size and the bytes really present must cover the fields read below,
      // which end at body + 15.
      if (size < 16 || avail < 16) return fail("short fmt chunk");
      format = Le16(b.data() + body);
      channels = Le16(b.data() + body + 2);
      rate = Le32(b.data() + body + 4);
      bits = Le16(b.data() + body + 14);
      // The actual format code is the first two bytes of the sub-format field at offset 24, hence
      // the 26 bytes required.
      if (format == 0xFFFE && size >= 26 && avail >= 26) format = Le16(b.data() + body + 24);  // extensible
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      data = b.data() + body;
      dataSize = std::min<size_t>(size, avail);  // a truncated file keeps what is there
    }
    // The chunk claims to run past the end, so nothing can follow it; what was found so far is
    // still used.
    if (size > avail) break;
    // Chunks are padded to even length: a size of 5 advances 6 bytes past the body.
    pos = body + size + (size & 1);
  }
  if (channels == 0) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");
  if (channels > 2) return fail("more than 2 channels");
  if (rate == 0 || rate > 384000) return fail("bad sample rate");
  const bool pcm = format == 1, flt = format == 3;
  // Must come before the division below: it guarantees that bytesPer is 1 to 4, never 0.
  if (!(pcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(flt && bits == 32))
    return fail("unsupported sample format");
  const size_t bytesPer = bits / 8;
  const size_t count = dataSize / bytesPer;
  std::vector<int16_t> out(count - count % channels);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* s = data + i * bytesPer;
    int32_t v = 0;
    if (flt) {
      float f;
      std::memcpy(&f, s, 4);
      // clamp would let NaN through, and converting NaN to an integer is undefined.
      if (!(f == f)) f = 0.0f;  // NaN
      v = int32_t(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
    } else if (bits == 8) {
      // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      v = (int32_t(s[0]) - 128) << 8;
    } else if (bits == 16) {
      v = int16_t(Le16(s));
    } else if (bits == 24) {
      // The three bytes fill the top of the word so that the sign lands in bit 31; the shift then
      // keeps the upper 16 bits. Bytes 00 00 80 give -32768.
      v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 16;
    } else {
      v = int32_t(Le32(s)) >> 16;
    }
    out[i] = int16_t(std::clamp(v, -32768, 32767));
  }
  return FromSamples(std::move(name), std::move(out), channels, int(rate));
}

// The resulting clip has a name, channel count, rate and length, but no samples.
std::shared_ptr<AudioClip> AudioClip::ProbeOgg(const std::vector<uint8_t>& b, std::string name, std::string* err) {
  auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
    if (err) *err = name + ": " + why;
    return nullptr;
  };
  // First page: the Vorbis identification header.
  if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return fail("not an Ogg stream");
  const size_t segs = b[26];
  // The page header is 27 bytes plus one per segment. With one segment the payload starts at 28,
  // and the 30 bytes needed there give the 58 tested above.
  const size_t headerLen = 27 + segs;
  if (b.size() < headerLen + 30) return fail("truncated Ogg header");
  const uint8_t* id = b.data() + headerLen;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return fail("not Ogg Vorbis");
  const int channels = id[11];
  const uint32_t rate = Le32(id + 12);
  if (channels < 1 || channels > 2) return fail("unsupported channel count");
  if (rate == 0 || rate > 384000) return fail("bad sample rate");
  // Length: the granule position of the last page.
  int64_t lastGranule = -1;
  // Scans backwards from the last spot where a page header fits, so the last page is met first. p
  // is unsigned, so the loop ends by the p == 0 test inside.
  for (size_t p = b.size() >= 27 ? b.size() - 27 : 0;; --p) {
    if (std::memcmp(b.data() + p, "OggS", 4) == 0 && p + 14 <= b.size()) {
      uint64_t g = 0;
      for (int k = 7; k >= 0; --k) g = g << 8 | b[p + 6 + size_t(k)];
      // All ones means that no packet ends on this page, so the search goes on to an earlier one.
      if (g != ~0ull) {
        lastGranule = int64_t(g);
        break;
      }
    }
    if (p == 0) break;
  }
  if (lastGranule < 0) return fail("no Ogg page with a position");
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->channels_ = channels;
  c->frequency_ = int(rate);
  c->frames_ = lastGranule;
  return c;
}

void AudioClip::SetResourceResolver(Resolver resolver) { gResolver = std::move(resolver); }
void AudioClip::SetContentRoot(std::string root) { gContentRoot = std::move(root); }
void AudioClip::SetOggDecoder(OggDecoder decoder) { gOggDecoder = std::move(decoder); }

// The loop runs one step past the end so that the last segment gets the same check as the others.
// Only whole segments are compared: "a/../b" and "a//b" are refused, "a..b" passes.
bool AudioClip::IsSafeResourceId(std::string_view id) {
  if (id.empty() || id.size() > 256 || id.front() == '/' || id.back() == '/') return false;
  size_t segStart = 0;
  for (size_t i = 0; i <= id.size(); ++i) {
    if (i == id.size() || id[i] == '/') {
      const std::string_view seg = id.substr(segStart, i - segStart);
      if (seg.empty() || seg == "." || seg == "..") return false;
      segStart = i + 1;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(id[i]);
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  return true;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* err) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(path, bytes)) {
    if (err) *err = "cannot read '" + path + "'";
    return nullptr;
  }
  std::string name = path;
  if (auto s = name.find_last_of('/'); s != std::string::npos) name = name.substr(s + 1);
  // Drops only the last extension: "sfx/hit.one.wav" is named "hit.one".
  if (auto d = name.find_last_of('.'); d != std::string::npos) name.resize(d);
  const bool ogg = EndsWith(path, ".ogg") || (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0);
  if (ogg) {
    // The decoder's answer is final; a null result does not fall back to ProbeOgg.
    if (gOggDecoder) return gOggDecoder(bytes, name, err);
    return ProbeOgg(bytes, name, err);
  }
  return DecodeWav(bytes, name, err);
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view resourcePath, std::string* err) {
  if (!IsSafeResourceId(resourcePath)) {
    if (err) *err = "refused resource id '" + std::string(resourcePath) + "'";
    return nullptr;
  }
  std::vector<std::string> candidates;
  // A resolver replaces the content root entirely: an empty answer leaves no candidates and ends
  // as a missing resource.
  if (gResolver) {
    std::string p = gResolver(resourcePath);
    if (!p.empty()) candidates.push_back(p);
  } else {
    std::string rel(resourcePath);
    const size_t slash = rel.find('/');
    std::string folder = slash == std::string::npos ? std::string() : rel.substr(0, slash);
    // Only the first folder is lowercased: with the default root, "SFX/UI/Click" becomes
    // "content/sfx/UI/Click.ogg", then the same with ".wav".
    std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string rest = slash == std::string::npos ? rel : rel.substr(slash + 1);
    const std::string base = gContentRoot + "/" + (folder.empty() ? "" : folder + "/") + rest;
    candidates = {base + ".ogg", base + ".wav"};
  }
  for (const std::string& path : candidates) {
    std::ifstream probe(path, std::ios::binary);
    // Only a file that cannot be opened moves on to the next candidate. One that opens but fails
    // to decode ends the search, keeping LoadFile's error.
    if (!probe) continue;
    auto clip = LoadFile(path, err);
    // Without a slash, npos + 1 wraps to 0 and the whole id becomes the name.
    if (clip) clip->name_ = std::string(resourcePath.substr(resourcePath.find_last_of('/') + 1));
    return clip;
  }
  if (err) *err = "missing sound resource '" + std::string(resourcePath) + "'";
  return nullptr;
}

}  // namespace engine
