/*
 * Checks how AudioSource components described in JSON become live objects, and how sound ids turn
 * into clips. The fixture writes one real WAV into a temporary content folder, points the static
 * AudioClip settings at it, and registers the audio components that Content needs to build
 * objects. Load wraps a JSON child list in a template and instantiates it into the world's active
 * scene, so the tests can inspect the resulting sources, the status and the log. The AudioClip
 * settings are process-wide, so teardown has to put them back before another test runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/audio/audio_content.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A 16-bit mono PCM WAV of `frames` silent frames at 8 kHz.
std::string SilentWav(uint32_t frames) {
  // Both helpers append the low byte first, as RIFF requires, whatever the host's byte order.
  auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF)); };
  auto u16 = [](std::string& s, uint16_t v) { s.push_back(char(v & 0xFF)); s.push_back(char(v >> 8)); };
  std::string w = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 36 bytes of remaining headers plus 2 per
  // frame, so 8000 frames give 16036 in a 16044-byte file.
  u32(w, 36 + frames * 2);
  w += "WAVEfmt ";
  u32(w, 16); u16(w, 1); u16(w, 1); u32(w, 8000); u32(w, 16000); u16(w, 2); u16(w, 16);
  w += "data";
  u32(w, frames * 2);
  w.append(frames * 2, '\0');
  return w;
}

class AudioContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char tmpl[] = "/tmp/tavik-audio-content-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    fs::create_directories(root / "sound");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a Content indexes the folder.
    std::ofstream(root / "sound" / "beep.wav", std::ios::binary) << SilentWav(8000);  // 1 s
    AudioClip::SetContentRoot(root.string());
    RegisterAudioComponents(registry);
  }
  void TearDown() override {
    // Content goes first, while the registry and folder it was built from still exist.
    content.reset();
    AudioClip::SetResourceResolver(nullptr);
    AudioClip::SetContentRoot("content");
    // With an error code, remove_all reports a failed cleanup without throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  GameObject* Load(const std::string& children, ContentStatus& status) {
    // Built on first use, so a test can install its own Content or change the folder beforehand;
    // later calls reuse it.
    if (!content) content = std::make_unique<Content>(root, registry);
    // `children` must be the text of a whole JSON array, since it is spliced in unescaped.
    Json file = Json::parse(R"({"kind":"template","root":{"name":"Root","children":)" + children + "}}");
    // "Sounds.json" is only a label here; no such file is written, but the name turns up in error
    // messages.
    return content->InstantiateJson(file, "Sounds.json", world.activeScene(), nullptr, &status);
  }

  fs::path root;
  Registry registry;
  World world;
  std::unique_ptr<Content> content;
};

// `components` is the text of a JSON array, and `check` runs on the source built from it.
struct SourceCase {
  const char* name;
  const char* components;
  std::function<void(AudioSource&)> check;
};
// GoogleTest finds this overload by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
class AudioFields : public AudioContent, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(AudioFields, LandInTheSource) {
  LogCapture quiet;
  ContentStatus status;
  GameObject* r = Load(std::string(R"([{"name":"Part","components":)") + GetParam().components + "}]", status);
  ASSERT_NE(r, nullptr) << status.Summary();
  // This holds for the missing and refused clip rows too: a clip that fails to load leaves the
  // status ok and without warnings.
  EXPECT_TRUE(status.ok() && status.warnings.empty()) << status.Summary();
  auto* s = r->FindChild("Part")->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  GetParam().check(*s);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioFields,
    ::testing::Values(
        SourceCase{"AllFields",
                   R"([{"type":"AudioSource","clip":"Sound/beep","volume":0.3,"pitch":1.5,"loop":true,"mute":true,
                        "playOnAwake":false,"spatialBlend":0.25}])",
                   [](AudioSource& s) {
                     // ASSERT leaves only this lambda, which is enough because the check is the
                     // test's last step.
                     ASSERT_NE(s.clip, nullptr);
                     EXPECT_FLOAT_EQ(s.clip->length(), 1.0f);
                     EXPECT_EQ(s.clipResource, "Sound/beep");
                     EXPECT_EQ(s.volume, 0.3f);
                     EXPECT_EQ(s.pitch, 1.5f);
                     EXPECT_TRUE(s.loop);
                     EXPECT_TRUE(s.mute);
                     EXPECT_FALSE(s.playOnAwake);
                     EXPECT_EQ(s.spatialBlend, 0.25f);
                     EXPECT_FALSE(s.isPlaying()) << "playOnAwake false";
                   }},
        SourceCase{"PlayOnAwakeStartsWhenActivated", R"([{"type":"AudioSource","clip":"Sound/beep"}])",
                   [](AudioSource& s) {
                     // The JSON leaves playOnAwake out, so this pins its default; playback has
                     // begun without a single world step.
                     EXPECT_TRUE(s.playOnAwake);
                     EXPECT_TRUE(s.isPlaying());
                   }},
        SourceCase{"MissingClipPlaysNothing", R"([{"type":"AudioSource","clip":"Sound/nothing"}])",
                   [](AudioSource& s) {
                     EXPECT_EQ(s.clip, nullptr);
                     EXPECT_FALSE(s.isPlaying());
                   }},
        SourceCase{"RefusedClipPathPlaysNothing", R"([{"type":"AudioSource","clip":"Sound/../../etc/passwd"}])",
                   [](AudioSource& s) { EXPECT_EQ(s.clip, nullptr); }}),
    [](const ::testing::TestParamInfo<SourceCase>& i) { return std::string(i.param.name); });

// Sources naming the same clip share it; a clip that does not load is logged with the object.
TEST_F(AudioContent, SourcesShareClipsAndMissingClipsAreLogged) {
  // Must exist before Load, because the errors are logged during instantiation.
  LogCapture capture;
  ContentStatus status;
  GameObject* r = Load(R"([{"name":"A","components":[{"type":"AudioSource","clip":"Sound/beep"}]},
                           {"name":"B","components":[{"type":"AudioSource","clip":"Sound/beep"}]},
                           {"name":"C","components":[{"type":"AudioSource","clip":"Sound/nothing"},{"type":"AudioListener"}]}])",
                       status);
  ASSERT_NE(r, nullptr) << status.Summary();
  EXPECT_EQ(r->FindChild("A")->GetComponent<AudioSource>()->clip, r->FindChild("B")->GetComponent<AudioSource>()->clip);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Root/C"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Sound/nothing"));
  Json saved = content->SaveObject(*r);
  // Saving writes back the id as authored, not the path of the file it resolved to.
  EXPECT_EQ(saved["children"][0]["components"][0]["clip"], "Sound/beep");
}

// Sounds come from the live content's index, whatever the working folder and the fallback root:
// "Sound/beep" is the index's "sound/beep". Without live content no sound loads.
TEST_F(AudioContent, SoundsResolveThroughTheContentIndexFromAnyFolder) {
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path before = fs::current_path();
  fs::current_path(elsewhere);
  // Replaces the root from SetUp with a relative one that leads nowhere from `elsewhere`, so a
  // successful load can only come from the index.
  AudioClip::SetContentRoot("content");
  content = std::make_unique<Content>(root, registry);
  std::string error;
  auto clip = AudioClip::LoadResource("Sound/beep", &error);
  EXPECT_NE(clip, nullptr) << error;
  EXPECT_EQ(SoundFileInContent(*content, "Sound/beep"), (root / "sound" / "beep.wav").string());
  EXPECT_EQ(SoundFileInContent(*content, "Sound/nothing"), "");
  // The path would lead back to the same folder, yet an id containing ".." is still turned down.
  EXPECT_EQ(AudioClip::LoadResource("Sound/../sound/beep"), nullptr);
  content.reset();
  // Null even though `clip` is still in scope: an earlier load does not keep the id resolvable.
  EXPECT_EQ(AudioClip::LoadResource("Sound/beep", &error), nullptr);
  // The working folder is process-wide and lies inside `root`, so it is restored before TearDown
  // deletes that tree.
  fs::current_path(before);
}

// Unlike a missing clip, a value of the wrong JSON type fails the whole instantiation, and the
// message gives the file label, object path, component and field.
TEST_F(AudioContent, WrongFieldTypeNamesFileObjectAndField) {
  LogCapture quiet;
  ContentStatus status;
  GameObject* r = Load(R"([{"name":"Part","components":[{"type":"AudioSource","volume":"loud"}]}])", status);
  EXPECT_EQ(r, nullptr);
  EXPECT_NE(status.Summary().find("Sounds.json: Root/Part (AudioSource): field 'volume': expected number, got string"),
            std::string::npos)
      << status.Summary();
}

}  // namespace
}  // namespace engine
