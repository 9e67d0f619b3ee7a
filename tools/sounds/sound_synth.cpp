// sound_synth: writes the game's sound clips as 16-bit mono WAV files, synthesised from short
// recipes (tones, sweeps, noise bursts, jingles and looping music), deterministically.
//
//   sound_synth <output folder>          (the game reads content/sound/<key>.wav as "Sound/<key>")
//   sound_synth --list                   prints every key it makes
//
// The same build writes the same bytes every time (fixed seeds, no clock).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Builds each clip in memory as a list of samples and writes it to a WAV file named after its key.
// A table pairs keys with functions that make the clips; these mix enveloped tones and filtered
// noise into a buffer that grows as needed, so layers simply add up and may pass full scale. The
// writer scales such a clip down as a whole before it converts the samples to 16 bits. Nothing is
// synthesised until a table entry is run, so listing the keys is cheap.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Xorshift generator. The state must not be zero, because shifts and xors would keep it at zero
// for good. The top 53 bits divided by 2^52 give 0 up to 2, which is then moved down by 1.
struct Rng {
  uint64_t s;
  double Next() {  // [-1, 1)
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return double(s >> 11) / double(1ull << 52) - 1.0;
  }
};

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(size_t(seconds * kRate), 0.0); }

double Wave(const std::string& shape, double phase) {
  const double p = phase - std::floor(phase);
  if (shape == "square") return p < 0.5 ? 0.6 : -0.6;
  if (shape == "saw") return 2.0 * p - 1.0;
  if (shape == "triangle") return 4.0 * std::fabs(p - 0.5) - 1.0;
  return std::sin(2.0 * kPi * p);
}

// A tone gliding from f0 to f1 with an attack/decay envelope, mixed into `out` at `start`.
void Tone(Buffer& out, double start, double seconds, double f0, double f1, double volume,
          const std::string& shape = "sine", double vibrato = 0.0) {
  const size_t n = size_t(seconds * kRate), at = size_t(start * kRate);
  if (out.size() < at + n) out.resize(at + n, 0.0);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / n;
    // The glide is even in pitch rather than in hertz, so neither end may be zero: 200 to 1200
    // passes about 490 halfway. The vibrato is a fraction of the pitch, six times a second; 0.05
    // at 300 Hz swings by 15 Hz.
    const double f = f0 * std::pow(f1 / f0, t) * (1.0 + vibrato * std::sin(2 * kPi * 6.0 * i / kRate));
    // The phase is summed sample by sample because the pitch changes; multiplying the current
    // pitch by the time would bend the glide.
    phase += f / kRate;
    const double attack = std::min(1.0, i / (0.005 * kRate));
    // The 5 ms rise and the fall to almost zero at the end keep the tone from clicking where it
    // starts and stops.
    const double env = attack * std::pow(1.0 - t, 1.5);
    out[at + i] += volume * env * Wave(shape, phase);
  }
}

// Filtered noise: `brightness` 0..1 (low-passed to bright).
void Noise(Buffer& out, double start, double seconds, double volume, double brightness, uint64_t seed,
           double decayPower = 2.0) {
  const size_t n = size_t(seconds * kRate), at = size_t(start * kRate);
  if (out.size() < at + n) out.resize(at + n, 0.0);
  // The + 1 keeps the state from being zero for seed 0.
  Rng rng{seed * 2654435761ull + 1};
  double lp = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / n;
    // One-pole low-pass: each sample moves the output by the fraction `brightness` toward the new
    // noise value. At 1 the noise passes unchanged; at 0.1 it is dull and also quieter, so dark
    // noises need more volume.
    lp += brightness * (rng.Next() - lp);
    const double attack = std::min(1.0, i / (0.002 * kRate));
    out[at + i] += volume * attack * std::pow(1.0 - t, decayPower) * lp;
  }
}

// Twelve semitones double the pitch: 0 is 440 Hz, 12 is 880 Hz and -12 is 220 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Looping music: a bass line, chords and a melody over `bars` bars of four beats.
Buffer Music(int seed, double bpm, const std::vector<int>& roots, const std::vector<int>& melody,
             const std::string& lead) {
  const double beat = 60.0 / bpm;
  // There is one root per bar, so the roots set the length: 8 bars at 120 beats a minute last 8 *
  // 4 * 0.5 = 16 s.
  const int bars = int(roots.size());
  Buffer out = Silence(bars * 4 * beat);
  for (int bar = 0; bar < bars; ++bar) {
    const int root = roots[bar];
    for (int b = 0; b < 4; ++b) {
      const double t = (bar * 4 + b) * beat;
      Tone(out, t, beat * 0.9, Note(root - 24), Note(root - 24), 0.22, "triangle");
      // A major triad on the root, one octave above the bass note.
      for (int third : {0, 4, 7}) Tone(out, t, beat * 0.5, Note(root + third - 12), Note(root + third - 12), 0.05, "square");
      // Even beats get a louder, duller hit and odd beats a softer, brighter one. The seed differs
      // for every beat, so the hits are not copies of one another.
      Noise(out, t, 0.05, b % 2 ? 0.12 : 0.2, b % 2 ? 0.9 : 0.3, uint64_t(seed * 100 + bar * 4 + b), 4.0);
    }
  }
  for (size_t i = 0; i < melody.size(); ++i) {
    // -99 marks a rest. It still takes up its half beat, because the start time comes from the
    // index; 8 bars need 64 entries to be filled.
    if (melody[i] == -99) continue;
    Tone(out, i * beat * 0.5, beat * 0.48, Note(melody[i]), Note(melody[i]), 0.16, lead, 0.004);
  }
  out.resize(size_t(bars * 4 * beat * kRate));  // exact loop length
  return out;
}

// The key serves as the file name without its extension, so two recipes with one key would
// overwrite each other.
struct Recipe {
  std::string key;
  std::function<Buffer()> make;
};

std::vector<Recipe> Recipes() {
  std::vector<Recipe> r;
  auto add = [&](std::string key, std::function<Buffer()> make) { r.push_back({std::move(key), std::move(make)}); };
  // Music.
  add("bgm01", [] {
    return Music(1, 120, {0, 0, 5, 7, 0, 0, 5, 7},
                 {12, 16, 19, 16, 12, 16, 19, 24, 17, 21, 24, 21, 19, 23, 26, 23, 12, 16, 19, 16, 12, 16, 19, 24,
                  17, 21, 24, 21, 19, 14, 11, 7, 12, 16, 19, 16, 12, 16, 19, 24, 17, 21, 24, 21, 19, 23, 26, 23,
                  12, 16, 19, 16, 12, 16, 19, 24, 17, 21, 24, 21, 19, 14, 12, -99},
                 "square");
  });
  add("bgm02", [] {
    return Music(2, 96, {-3, 5, 0, 7, -3, 5, 0, 7},
                 {9, -99, 12, 16, 17, -99, 16, 12, 12, -99, 16, 19, 19, -99, 17, 14, 9, -99, 12, 16, 17, -99, 16, 12,
                  14, -99, 12, 11, 12, -99, -99, -99, 9, -99, 12, 16, 17, -99, 16, 12, 12, -99, 16, 19, 19, -99, 17,
                  14, 9, -99, 12, 16, 17, -99, 16, 12, 14, -99, 12, 11, 9, -99, -99, -99},
                 "triangle");
  });
  add("bgm03", [] {
    return Music(3, 140, {2, 2, 0, 0, -2, -2, 0, 0},
                 {14, 14, 17, 14, 21, 19, 17, 14, 14, 14, 17, 14, 21, 24, 21, 19, 12, 12, 16, 12, 19, 17, 16, 12, 12,
                  12, 16, 19, 16, 14, 12, 10, 10, 10, 14, 10, 17, 15, 14, 10, 10, 10, 14, 17, 19, 17, 14, 12, 12, 12,
                  16, 12, 19, 17, 16, 12, 12, 16, 19, 24, 19, 16, 14, -99},
                 "saw");
  });
  add("level fail", [] {
    Buffer b;
    const int notes[] = {7, 6, 5, 4};
    // The last note is held for 1.2 s and sags by 3 percent, about half a semitone, with a slight
    // wobble; the clip ends at 3 * 0.35 + 1.2 = 2.25 s.
    for (int i = 0; i < 4; ++i) Tone(b, i * 0.35, i == 3 ? 1.2 : 0.34, Note(notes[i]), Note(notes[i]) * (i == 3 ? 0.97 : 1.0), 0.4, "triangle", i == 3 ? 0.01 : 0.0);
    return b;
  });
  // Squad movement and combat.
  for (int i = 1; i <= 3; ++i) {
    // `i` is captured by value here and in the recipes below, since they run after the loop has
    // ended and its counter is gone.
    add("run0" + std::to_string(i), [i] { Buffer b; Noise(b, 0, 0.09, 0.5, 0.15 + 0.05 * i, 10 + i); Tone(b, 0, 0.06, 90.0 + 15 * i, 60, 0.3); return b; });
    add("swim0" + std::to_string(i), [i] { Buffer b; Noise(b, 0, 0.35, 0.45, 0.08 + 0.03 * i, 20 + i, 1.0); Tone(b, 0.02, 0.25, 300.0 + 40 * i, 700.0 + 60 * i, 0.12); return b; });
    add("grass0" + std::to_string(i), [i] { Buffer b; Noise(b, 0, 0.12, 0.45, 0.7 + 0.08 * i, 30 + i, 3.0); Noise(b, 0.05, 0.1, 0.3, 0.9, 40 + i, 3.0); return b; });
    add("preattack0" + std::to_string(i), [i] { Buffer b; Noise(b, 0, 0.25, 0.5, 0.3 + 0.1 * i, 50 + i, 1.5); Tone(b, 0, 0.2, 200.0 * i, 900.0 + 200 * i, 0.2, "saw"); return b; });
    add("melee_hit" + std::to_string(i), [i] { Buffer b; Noise(b, 0, 0.15, 0.8, 0.5, 60 + i, 4.0); Tone(b, 0, 0.12, 180.0 + 30 * i, 60, 0.6); return b; });
    add("dead0" + std::to_string(i), [i] { Buffer b; Tone(b, 0, 0.5, 500.0 + 80 * i, 120, 0.45, "square"); Noise(b, 0, 0.3, 0.3, 0.4, 70 + i); return b; });
    // The second note lies seven semitones above the first, and each variant starts two semitones
    // higher than the one before.
    add("gem0" + std::to_string(i), [i] { Buffer b; Tone(b, 0, 0.12, Note(12 + 2 * i), Note(12 + 2 * i), 0.4); Tone(b, 0.08, 0.25, Note(19 + 2 * i), Note(19 + 2 * i), 0.4); return b; });
  }
  // One-shot effects.
  add("coin_collect", [] { Buffer b; Tone(b, 0, 0.08, Note(19), Note(19), 0.4, "square"); Tone(b, 0.07, 0.3, Note(24), Note(24), 0.4, "square"); return b; });
  add("confirm", [] { Buffer b; Tone(b, 0, 0.1, Note(7), Note(7), 0.4); Tone(b, 0.09, 0.18, Note(12), Note(12), 0.4); return b; });
  add("bomb_land", [] { Buffer b; Tone(b, 0, 0.18, 160, 70, 0.6); Noise(b, 0, 0.15, 0.35, 0.3, 95, 2.0); return b; });
  add("bullet_hit", [] { Buffer b; Noise(b, 0, 0.12, 0.5, 0.7, 96, 4.0); Tone(b, 0, 0.1, 700, 250, 0.25, "triangle"); return b; });
  add("card", [] { Buffer b; Noise(b, 0, 0.12, 0.5, 0.8, 81, 2.5); return b; });
  add("card use", [] { Buffer b; Noise(b, 0, 0.1, 0.4, 0.8, 82); Tone(b, 0.05, 0.3, Note(5), Note(17), 0.3, "triangle"); return b; });
  add("door open", [] { Buffer b; Tone(b, 0, 0.6, 70, 110, 0.5, "saw"); Noise(b, 0, 0.6, 0.2, 0.1, 83, 0.7); return b; });
  // Each tone starts its vibrato from zero, so these two of equal depth and length waver in step.
  add("drone_active", [] { Buffer b; Tone(b, 0, 0.8, 300, 320, 0.3, "square", 0.05); Tone(b, 0, 0.8, 603, 640, 0.15, "sine", 0.05); return b; });
  add("equip", [] { Buffer b; Noise(b, 0, 0.08, 0.6, 0.9, 84, 3.0); Tone(b, 0.02, 0.15, 1200, 900, 0.25, "square"); return b; });
  // The croaks leave 30 ms between them, which stay silent because the buffer grows with zeros.
  add("frog", [] { Buffer b; Tone(b, 0, 0.15, 220, 140, 0.5, "square", 0.1); Tone(b, 0.18, 0.15, 240, 150, 0.5, "square", 0.1); return b; });
  // The three layers can add up to more than 1; the writer brings the peak down and keeps their
  // balance.
  add("explode", [] { Buffer b; Noise(b, 0, 0.9, 0.9, 0.15, 97, 1.2); Tone(b, 0, 0.5, 120, 35, 0.7); Noise(b, 0.05, 0.6, 0.4, 0.6, 98, 2.5); return b; });
  add("fx05", [] { Buffer b; Tone(b, 0, 0.4, 400, 1600, 0.35, "triangle"); return b; });
  add("gift_finish", [] { Buffer b; const int n[] = {0, 4, 7, 12, 16}; for (int i = 0; i < 5; ++i) Tone(b, i * 0.09, 0.4, Note(n[i] + 3), Note(n[i] + 3), 0.3, "triangle"); return b; });
  add("gift_gain", [] { Buffer b; Tone(b, 0, 0.5, Note(10), Note(22), 0.35, "sine", 0.01); Noise(b, 0.1, 0.4, 0.15, 0.95, 85, 1.0); return b; });
  add("glass", [] { Buffer b; Noise(b, 0, 0.5, 0.6, 0.98, 86, 3.0); for (int k = 0; k < 4; ++k) Tone(b, k * 0.04, 0.3, 2500.0 + 700 * k, 2400.0 + 650 * k, 0.12); return b; });
  add("item_pick", [] { Buffer b; Tone(b, 0, 0.18, Note(14), Note(26), 0.4, "square"); return b; });
  add("item_show", [] { Buffer b; Tone(b, 0, 0.6, Note(2), Note(14), 0.3, "triangle", 0.01); Noise(b, 0, 0.6, 0.1, 0.9, 87, 1.0); return b; });
  add("mini_imposter", [] { Buffer b; Tone(b, 0, 0.25, 700, 350, 0.4, "square", 0.05); Tone(b, 0.25, 0.25, 500, 250, 0.4, "square", 0.05); return b; });
  add("newskin", [] { Buffer b; const int n[] = {0, 7, 12, 19, 24}; for (int i = 0; i < 5; ++i) Tone(b, i * 0.12, 0.5, Note(n[i]), Note(n[i]), 0.3, "square"); return b; });
  add("openchest", [] { Buffer b; Tone(b, 0, 0.3, 90, 60, 0.5, "saw"); const int n[] = {12, 16, 19, 24}; for (int i = 0; i < 4; ++i) Tone(b, 0.25 + i * 0.08, 0.4, Note(n[i]), Note(n[i]), 0.25); return b; });
  add("power_up", [] { Buffer b; Tone(b, 0, 0.6, 200, 1200, 0.35, "square", 0.02); return b; });
  add("rune_gunshot", [] { Buffer b; Noise(b, 0, 0.25, 0.9, 0.6, 88, 5.0); Tone(b, 0, 0.1, 150, 50, 0.7); return b; });
  add("sfx_buy", [] { Buffer b; Tone(b, 0, 0.1, Note(12), Note(12), 0.35, "square"); Tone(b, 0.1, 0.1, Note(16), Note(16), 0.35, "square"); Tone(b, 0.2, 0.3, Note(19), Note(19), 0.35, "square"); return b; });
  add("shatter", [] { Buffer b; Noise(b, 0, 0.7, 0.7, 0.97, 89, 2.0); Noise(b, 0.1, 0.5, 0.3, 0.99, 90, 2.0); return b; });
  // The low sine runs through all 1.5 s and fills the gap between the two horn tones at 0.5 to 0.6
  // s.
  add("ship01", [] { Buffer b; Tone(b, 0, 0.5, 146, 146, 0.35, "saw", 0.05); Tone(b, 0.6, 0.9, 146, 140, 0.35, "saw", 0.08); Tone(b, 0, 1.5, 220, 218, 0.12, "sine", 0.08); return b; });
  add("boss complete", [] { Buffer b; const int n[] = {0, 4, 7, 12}; for (int i = 0; i < 4; ++i) Tone(b, i * 0.12, 0.3, Note(n[i]), Note(n[i]), 0.3, "square"); Tone(b, 0.5, 0.8, Note(16), Note(16), 0.3, "triangle"); Tone(b, 0.5, 0.8, Note(19), Note(19), 0.2, "triangle"); return b; });
  // Each tone starts at the pitch where the one before it ended, except the last, which drops from
  // 98 to 82.
  add("new_boss", [] { Buffer b; Tone(b, 0, 0.35, 110, 104, 0.45, "saw", 0.05); Tone(b, 0.35, 0.35, 104, 98, 0.45, "saw", 0.05); Tone(b, 0.7, 0.8, 82, 78, 0.5, "saw", 0.1); Noise(b, 0.7, 0.6, 0.2, 0.15, 94, 1.0); return b; });
  add("ship02", [] { Buffer b; Tone(b, 0, 1.2, 180, 190, 0.3, "saw", 0.08); Tone(b, 0, 1.2, 360, 385, 0.15, "sine", 0.08); return b; });
  add("stoner", [] { Buffer b; Noise(b, 0, 0.4, 0.7, 0.12, 91, 2.0); Tone(b, 0, 0.3, 80, 40, 0.5); return b; });
  add("venom_shoot", [] { Buffer b; Noise(b, 0, 0.3, 0.4, 0.5, 92, 1.5); Tone(b, 0, 0.3, 900, 300, 0.3, "sine", 0.05); return b; });
  add("water_drop", [] { Buffer b; Tone(b, 0, 0.15, 800, 1800, 0.45); return b; });
  add("water_jump", [] { Buffer b; Noise(b, 0, 0.5, 0.6, 0.2, 93, 1.2); Tone(b, 0, 0.2, 600, 1400, 0.2); return b; });
  // Level props: the mowing machine's engine (a seamless two-second loop) and the gas barrels.
  add("mower", [] {
    // Filled directly rather than through Tone and Noise, whose envelopes fade to silence and
    // would leave a dip at every repeat.
    Buffer b(size_t(2.0 * kRate), 0.0);
    Rng rng{121};
    double lp = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = double(i) / kRate;
      // Whole cycles in 2 s at every frequency, so the loop has no seam.
      const double thrum = std::sin(2 * kPi * 48.0 * t) * (0.6 + 0.4 * std::sin(2 * kPi * 12.0 * t));
      const double whine = 0.25 * std::sin(2 * kPi * 240.0 * t) + 0.12 * std::sin(2 * kPi * 480.0 * t);
      lp += 0.2 * (rng.Next() - lp);
      // The parts add up to at most 0.45 + 0.2 * 0.37 + 0.25 = 0.77, below the writer's limit, so
      // this mix is stored unscaled.
      b[i] = 0.45 * thrum + 0.2 * whine + 0.25 * lp;
    }
    return b;
  });
  // The brighter noise comes in 40 ms after the dull one and is gone by 0.54 s, while the dull one
  // lasts the full second.
  add("thungxang01", [] { Buffer b; Noise(b, 0, 1.0, 0.9, 0.2, 122, 1.3); Tone(b, 0, 0.45, 110, 40, 0.7); Noise(b, 0.04, 0.5, 0.5, 0.85, 123, 3.0); return b; });
  add("thungxang02", [] { Buffer b; Noise(b, 0, 0.9, 0.9, 0.25, 124, 1.5); Tone(b, 0, 0.4, 140, 45, 0.65); Tone(b, 0.05, 0.3, 900, 200, 0.15, "saw"); return b; });
  return r;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& samples) {
  double peak = 1e-9;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  // One gain for the whole clip preserves its shape: a peak of 1.78 halves every sample. Quieter
  // clips are not raised, so the volumes in the recipes still set how loud clips are against each
  // other.
  const double gain = peak > 0.89 ? 0.89 / peak : 1.0;  // never clip
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) pcm[i] = int16_t(std::lround(samples[i] * gain * 32767.0));
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t dataBytes = uint32_t(pcm.size() * 2);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  f.write("RIFF", 4); u32(36 + dataBytes); f.write("WAVE", 4);
  // A format chunk of 16 bytes: PCM, one channel, the sample rate, bytes per second, 2 bytes per
  // frame and 16 bits per sample. The 2s follow from 16-bit mono and must change with it.
  f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
  f.write("data", 4); u32(dataBytes);
  f.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sound_synth <output folder> | --list\n";
    return 2;
  }
  const std::string arg = argv[1];
  if (arg == "--list") {
    for (const Recipe& r : Recipes()) std::cout << r.key << "\n";
    return 0;
  }
  std::error_code ec;
  // The error code keeps this from throwing. A folder that could not be made shows up below, when
  // the files in it fail to open.
  std::filesystem::create_directories(arg, ec);
  int failures = 0;
  for (const Recipe& r : Recipes()) {
    const auto path = std::filesystem::path(arg) / (r.key + ".wav");
    if (!WriteWav(path, r.make())) {
      std::cerr << "sound_synth: cannot write " << path << "\n";
      // One failed file does not stop the rest, but it turns the exit status into 1; 2 is kept for
      // wrong usage.
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
