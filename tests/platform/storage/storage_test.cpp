/*
 * Runs the atomic file writer, the JSON key-value store and the storage path rules against real
 * files in a scratch folder. The fixture makes a new folder for each test and removes it
 * afterwards, so tests can plant damaged, stale or linked files by hand and then look at what the
 * engine leaves on disk. Write failures are forced through a hook that can fail one chosen step.
 * The hook, the storage config, the shared store and the environment are process-wide state, so
 * the order in which a test sets and resets them matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/storage/file_write.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// A failed read is recorded but does not stop the test, so the caller's comparison still runs and
// shows what was read.
std::string ReadAll(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(engine::ReadFileBytes(p, s));
  return s;
}

// Goes around the engine's writer, so neither the fault hook nor the temporary-file logic is
// involved. The stream is a temporary that closes at the end of the statement, so the bytes are in
// the file before the next line runs.
void WriteRaw(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tavik-storage-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // A hook may capture locals of the test body by reference, as AtomicWriteFault does. Those are
    // gone by now, so the hook must be dropped before anything writes again.
    engine::SetWriteFaultHook({});
    std::error_code ec;
    // The error_code overload reports failure without throwing, so cleanup trouble does not fail a
    // test.
    fs::remove_all(dir, ec);
  }
  // Counts the direct entries of the folder, links and subfolders included, without descending.
  size_t FileCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  fs::path dir;
};

// --- atomic writes -------------------------------------------------------------------------

class AtomicWriteFault : public TempDirTest, public ::testing::WithParamInterface<engine::WriteStep> {};

TEST_P(AtomicWriteFault, OldFileIntactAndNoTempLeft) {
  const fs::path target = dir / "save.dat";
  // Written before the hook is installed, so there is an old file to lose.
  ASSERT_TRUE(engine::WriteFileAtomic(target, "old contents"));
  const engine::WriteStep failing = GetParam();
  // Returning true makes that step fail. The other steps run normally, so with Sync the new bytes
  // have already been written when the write is abandoned.
  engine::SetWriteFaultHook([&](engine::WriteStep step, const fs::path&) { return step == failing; });

  engine::WriteStatus s = engine::WriteFileAtomic(target, "NEW CONTENTS THAT MUST NOT APPEAR");

  EXPECT_FALSE(s);
  EXPECT_NE(s.error.find(target.string()), std::string::npos) << s.error;
  EXPECT_NE(s.error.find(engine::ToString(failing)), std::string::npos) << s.error;
  EXPECT_EQ(ReadAll(target), "old contents");
  EXPECT_EQ(FileCount(), 1u) << "temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(EveryStepBeforeRename, AtomicWriteFault,
                         ::testing::Values(engine::WriteStep::Open, engine::WriteStep::Write,
                                           engine::WriteStep::Sync, engine::WriteStep::Rename),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so spaces
                           // in a step's name are replaced.
                           std::string n = engine::ToString(info.param);
                           for (char& c : n) if (c == ' ') c = '_';
                           return n;
                         });

TEST_F(TempDirTest, AtomicWriteReplacesContentsAndHandlesEmptyAndBinary) {
  const fs::path target = dir / "f.bin";
  // Longer than what follows, so a write that reused the old file without shortening it would
  // leave a visible tail.
  ASSERT_TRUE(engine::WriteFileAtomic(target, "first, longer contents"));
  // The explicit length keeps the zero byte. Built from the literal alone, the string would end
  // after "a".
  const std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(engine::WriteFileAtomic(target, binary));
  EXPECT_EQ(ReadAll(target), binary);
  ASSERT_TRUE(engine::WriteFileAtomic(target, ""));
  EXPECT_EQ(ReadAll(target), "");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(TempDirTest, AtomicWriteIntoMissingFolderReportsRealError) {
  // A path under a regular file fails in open() even for root.
  WriteRaw(dir / "plain", "x");
  engine::WriteStatus s = engine::WriteFileAtomic(dir / "plain" / "f.txt", "data");
  EXPECT_FALSE(s);
  EXPECT_NE(s.error.find("open"), std::string::npos) << s.error;
  EXPECT_EQ(ReadAll(dir / "plain"), "x");
}

// --- key-value store ----------------------------------------------------------------------

TEST_F(TempDirTest, StoreKeepsValuesAcrossRestartOnlyAfterFlush) {
  const fs::path file = dir / "cfg" / "settings.json";  // folder created by Flush
  {
    KeyValueStore a(file);
    a.SetInt("OPTION_SFX", 0);
    a.SetFloat("volume", 0.25f);
    // JSON has no literal for NaN, so this value checks that the store's own way of writing it
    // survives a reload.
    a.SetFloat("weird", std::nanf(""));
    a.SetString("PlayFromEditorLevel", "Level_07 \"quoted\"");
    EXPECT_TRUE(a.dirty());
    ASSERT_TRUE(a.Flush());
    EXPECT_FALSE(a.dirty());
    a.SetInt("OPTION_SFX", 1);  // not flushed: lost at "restart"
    a.SetInt("unsaved", 5);
  }
  KeyValueStore b(file);
  EXPECT_EQ(b.loadError(), "");
  // The default 7 differs from both the flushed 0 and the unflushed 1, so a 0 can only have come
  // from the file.
  EXPECT_EQ(b.GetInt("OPTION_SFX", 7), 0);
  EXPECT_FLOAT_EQ(b.GetFloat("volume"), 0.25f);
  EXPECT_TRUE(std::isnan(b.GetFloat("weird")));
  EXPECT_EQ(b.GetString("PlayFromEditorLevel"), "Level_07 \"quoted\"");
  EXPECT_FALSE(b.HasKey("unsaved"));

  b.DeleteKey("volume");
  ASSERT_TRUE(b.Flush());
  KeyValueStore c(file);
  EXPECT_FALSE(c.HasKey("volume"));
  EXPECT_TRUE(c.HasKey("OPTION_SFX"));
}

TEST_F(TempDirTest, StoreDefaultsForAbsentKeyAndWrongKind) {
  KeyValueStore s(dir / "settings.json");
  EXPECT_EQ(s.GetInt("missing", 1), 1);
  EXPECT_FLOAT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
  s.SetString("k", "text");
  // A value of another kind counts as absent: the caller's default comes back, with no attempt to
  // convert the text.
  EXPECT_EQ(s.GetInt("k", 42), 42);
  EXPECT_FLOAT_EQ(s.GetFloat("k", 3.0f), 3.0f);
  s.SetInt("k", 9);  // a key holds one kind: the string is replaced
  EXPECT_EQ(s.GetInt("k", 0), 9);
  EXPECT_EQ(s.GetString("k", "gone"), "gone");
  EXPECT_FALSE(KeyValueStore(dir / "settings.json").HasKey("k")) << "Set must not write the file";
}

TEST_F(TempDirTest, StoreFailedFlushStaysDirtyAndOldFileSurvives) {
  const fs::path file = dir / "settings.json";
  KeyValueStore s(file);
  s.SetInt("a", 1);
  ASSERT_TRUE(s.Flush());
  s.SetInt("a", 2);
  // Lets the store's own Flush reach the atomic writer and fail there. The store must stay dirty,
  // because that is what tells a caller that a retry is still needed.
  engine::SetWriteFaultHook([](engine::WriteStep step, const fs::path&) { return step == engine::WriteStep::Write; });
  EXPECT_FALSE(s.Flush());
  EXPECT_TRUE(s.dirty());
  engine::SetWriteFaultHook({});
  // A second store reads the disk, which still holds 1 while s holds 2 in memory.
  EXPECT_EQ(KeyValueStore(file).GetInt("a"), 1);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(KeyValueStore(file).GetInt("a"), 2);
}

struct CorruptCase {
  std::string name;
  std::string bytes;
};
// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class StoreCorruptFile : public TempDirTest, public ::testing::WithParamInterface<CorruptCase> {};

// Follows one recovery from start to end: the load fails, the file is moved to the .bad-1 name
// with its bytes unchanged, the store starts empty, and a later Flush creates the file again under
// its usual name.
TEST_P(StoreCorruptFile, StartsEmptyKeepsBadFileAndCanSaveAgain) {
  const fs::path file = dir / "settings.json";
  WriteRaw(file, GetParam().bytes);
  KeyValueStore s(file);
  EXPECT_NE(s.loadError().find("corrupt"), std::string::npos) << s.loadError();
  EXPECT_NE(s.loadError().find("settings.json.bad-1"), std::string::npos) << s.loadError();
  // In the Truncated case the entry for "a" stands whole before the cut, yet nothing may be
  // salvaged from a file that does not parse.
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(ReadAll(dir / "settings.json.bad-1"), GetParam().bytes);
  s.SetInt("a", 3);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(KeyValueStore(file).GetInt("a"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreCorruptFile,
    ::testing::Values(CorruptCase{"Truncated", "{\"int\":{\"a\":1"},
                      CorruptCase{"Garbage", "\x01\x02 not json"},
                      CorruptCase{"Empty", ""},
                      CorruptCase{"TopLevelArray", "[1,2,3]"},
                      CorruptCase{"SectionNotObject", "{\"int\":[1]}"},
                      CorruptCase{"InvalidUtf8InAString", "{\"int\":{\"OPTION_SFX\":0},\"string\":{\"n\":\"\xff\xfe\"}}"}),
    [](const auto& info) { return info.param.name; });

// Kept copies are numbered, and a number already in use is skipped, so the first evidence of
// damage survives later damage.
TEST_F(TempDirTest, ANewerCorruptFileNeverReplacesAnOlderKeptCopy) {
  const fs::path file = dir / "settings.json";
  WriteRaw(file, "first {");
  { KeyValueStore s(file); }
  // Opening the store above has already moved the first file to .bad-1, so the original name is
  // free again.
  WriteRaw(file, "second {");
  KeyValueStore s(file);
  EXPECT_EQ(s.keptAs(), dir / "settings.json.bad-2");
  EXPECT_EQ(ReadAll(dir / "settings.json.bad-1"), "first {");
  EXPECT_EQ(ReadAll(dir / "settings.json.bad-2"), "second {");
}

TEST_F(TempDirTest, AnUnreadableFileIsKeptAsideAndTheStoreGoesOnWithDefaults) {
  // A folder where the file should be: it cannot be read (root reads any plain file).
  const fs::path file = dir / "settings.json";
  fs::create_directories(file / "inside");
  WriteRaw(file / "inside" / "x", "kept");
  KeyValueStore s(file);
  EXPECT_NE(s.loadError().find("cannot read"), std::string::npos) << s.loadError();
  EXPECT_NE(s.loadError().find("kept as"), std::string::npos) << s.loadError();
  // The folder is moved as a whole, so what lies inside it comes along.
  EXPECT_EQ(ReadAll(dir / "settings.json.bad-1" / "inside" / "x"), "kept");
  EXPECT_EQ(s.GetInt("OPTION_SFX", 1), 1);
  s.SetInt("OPTION_SFX", 0);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(KeyValueStore(file).GetInt("OPTION_SFX", 1), 0);
}

// Leftovers come in two name shapes, a dash with hex digits and a dot with a number. Both go, but
// only when they begin with this store's own file name.
TEST_F(TempDirTest, OpeningTheStoreRemovesTemporaryFilesLeftByACrash) {
  const fs::path file = dir / "settings.json";
  WriteRaw(file, R"({"int":{"a":1}})");
  WriteRaw(dir / "settings.json.tmp-0123456789ab", "half");
  WriteRaw(dir / "settings.json.tmp.4242", "half");
  WriteRaw(dir / "save.dat.tmp-0123456789ab", "another file's");
  KeyValueStore s(file);
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp-0123456789ab"));
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp.4242"));
  EXPECT_TRUE(fs::exists(dir / "save.dat.tmp-0123456789ab")) << "only this file's leftovers";
}

TEST_F(TempDirTest, AtomicWriteNeverFollowsALinkPlantedAtATemporaryName) {
  // Plant links at many names a write could pick, plus the old fixed name: none is followed.
  const fs::path victim = dir / "victim.txt";
  WriteRaw(victim, "precious");
  // The process id makes this a name that can be predicted. A write through the link would
  // overwrite the victim.
  fs::create_symlink(victim, dir / ("save.dat.tmp." + std::to_string(::getpid())));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "save.dat", "round " + std::to_string(i)));
  }
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(ReadAll(dir / "save.dat"), "round 19");
  EXPECT_EQ(FileCount(), 3u) << "victim, the planted link and the file: no temporary file left";
  // The planted link matches the stale-name pattern, so it is the one entry removed.
  EXPECT_EQ(engine::RemoveStaleTempFiles(dir / "save.dat"), 1);
  EXPECT_EQ(ReadAll(victim), "precious") << "removing a link leaves its target alone";
}

TEST_F(TempDirTest, StoreSkipsSingleEntriesOfWrongType) {
  const fs::path file = dir / "settings.json";
  // A wrong type inside a section costs just that entry, whereas a section that is not an object
  // condemns the whole file. The value of "big" does not fit a 32-bit int, and the whole number 1
  // is accepted as a float.
  WriteRaw(file, R"({"int":{"a":"x","b":2,"big":99999999999},"float":{"f":true,"g":1},"string":{"s":3,"t":"ok"}})");
  KeyValueStore s(file);
  EXPECT_EQ(s.loadError(), "");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_FALSE(s.HasKey("big"));
  EXPECT_FALSE(s.HasKey("f"));
  EXPECT_FALSE(s.HasKey("s"));
  EXPECT_EQ(s.GetInt("b"), 2);
  EXPECT_FLOAT_EQ(s.GetFloat("g"), 1.0f);
  EXPECT_EQ(s.GetString("t"), "ok");
}

// --- paths --------------------------------------------------------------------------------

TEST_F(TempDirTest, PathsFollowOverridesThenEnvironment) {
  const char* oldData = std::getenv("TAVIK_DATA_DIR");
  // Copied at once, because later setenv and unsetenv calls may invalidate the text getenv points
  // to. After this, oldData serves just as a null test.
  const std::string saved = oldData ? oldData : "";
  ::unsetenv("TAVIK_DATA_DIR");
  ::unsetenv("TAVIK_SETTINGS_FILE");
  ::setenv("XDG_DATA_HOME", (dir / "xdg-data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir / "xdg-config").c_str(), 1);
  engine::SetStorageConfig({});
  EXPECT_EQ(engine::PersistentDataPath(), dir / "xdg-data" / "tavik");
  EXPECT_TRUE(fs::is_directory(dir / "xdg-data" / "tavik")) << "data folder must be created";
  EXPECT_EQ(engine::SettingsFilePath(), dir / "xdg-config" / "tavik" / "settings.json");

  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", dir.c_str(), 1);
  // The config was not set again after the environment changed, so the environment is consulted at
  // the time of the query. A relative XDG path is skipped in favour of the home folder.
  EXPECT_EQ(engine::CurrentStorageConfig().dataDir, dir / ".local/share" / "tavik");

  ::setenv("TAVIK_DATA_DIR", (dir / "env").c_str(), 1);
  // This variable names the folder itself, so no "tavik" is appended.
  EXPECT_EQ(engine::PersistentDataPath(), dir / "env");

  // TAVIK_DATA_DIR is still set here, which shows that an explicit path wins over it.
  engine::SetStorageConfig({dir / "explicit", dir / "s.json"});
  EXPECT_EQ(engine::PersistentDataPath(), dir / "explicit");
  EXPECT_EQ(engine::SettingsFilePath(), dir / "s.json");

  // Drops any shared store opened earlier on another path, so the next Shared call opens s.json.
  KeyValueStore::ResetShared();
  KeyValueStore::Shared().SetInt("x", 4);
  ASSERT_TRUE(KeyValueStore::Shared().Flush());
  EXPECT_TRUE(fs::exists(dir / "s.json"));
  // Without this reset the 4 could come from memory. Now it has to be loaded from the file.
  KeyValueStore::ResetShared();
  EXPECT_EQ(KeyValueStore::Shared().GetInt("x"), 4);
  KeyValueStore::ResetShared();

  engine::SetStorageConfig({});
  if (oldData) ::setenv("TAVIK_DATA_DIR", saved.c_str(), 1); else ::unsetenv("TAVIK_DATA_DIR");
}

}  // namespace
