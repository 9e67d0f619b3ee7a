// The save file: cipher format, codec outcomes and the on-disk store.
#include "framework/profile/save_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "framework/profile/profile_json.h"
#include "framework/profile/security.h"
#include "platform/crypto/base64.h"

namespace {

namespace fs = std::filesystem;
using Tavik::DecodeSaveFile;
using Tavik::EncodeSaveFile;
using Tavik::ProfileUserData;
using Tavik::SaveFileStatus;
using Tavik::Security;

constexpr const char* kPass = "Test4321";

// Two lowercase digits per byte, high half first: bytes 3a 0d give "3a0d". Starting at or past the
// end gives an empty string.
std::string Hex(const std::vector<std::uint8_t>& b, std::size_t from = 0) {
	static const char* d = "0123456789abcdef";
	std::string s;
	for (std::size_t i = from; i < b.size(); ++i) {
		s += d[b[i] >> 4];
		s += d[b[i] & 15];
	}
	return s;
}

// Level 17 differs from the default of 1, so a load that silently fell back to a new record would
// not compare equal to this one.
ProfileUserData SampleRecord() {
	ProfileUserData d;
	d.nCoins = 1234;
	d.level = 17;
	d.skins = {"baby5", "ninja"};
	d.currentSkin = "ninja";
	d.progressEventData.EventCount = {{"progress_skin_showtotal", 2}};
	return d;
}

// ---------------------------------------------------------------- cipher format

TEST(SecurityFormat, CrossCheckVector) {
	// Fixed salt (01 to 20 hex) and IV (20 to 3f hex) make the output repeatable, so it can be
	// compared with a constant. The two ranges differ, so swapping the two fields in the header
	// would be noticed.
	Security::Entropy salt, iv;
	for (int i = 0; i < 32; ++i) {
		salt[i] = static_cast<std::uint8_t>(0x01 + i);
		iv[i] = static_cast<std::uint8_t>(0x20 + i);
	}
	const std::string file = Security::EncryptWith(R"({"level":1})", "test-pass", salt, iv);
	auto bytes = engine::Base64Decode(file);
	ASSERT_TRUE(bytes);
	// 32 bytes of salt, 32 of IV and one cipher block of 32: the plain text has 11 bytes and
	// padding fills the other 21.
	ASSERT_EQ(bytes->size(), 96u);
	EXPECT_TRUE(std::equal(salt.begin(), salt.end(), bytes->begin()));
	EXPECT_TRUE(std::equal(iv.begin(), iv.end(), bytes->begin() + 32));
	EXPECT_EQ(Hex(*bytes, 64), "3a0d850e252c58f1352962c84644c2e1093d752939f38cace6992d07cf64853d");
	EXPECT_EQ(Security::Decrypt(file, "test-pass"), R"({"level":1})");
	// One letter in another case is enough to fail. With salt and IV fixed, the outcome is the
	// same on every run.
	EXPECT_THROW(Security::Decrypt(file, "test-pasS"), Tavik::SecurityError);
}

TEST(SecurityFormat, TwoWritesOfOneRecordDifferAndDecryptAlike) {
	const ProfileUserData d = SampleRecord();
	const std::string a = EncodeSaveFile(d, kPass);
	const std::string b = EncodeSaveFile(d, kPass);
	EXPECT_NE(a, b);
	auto ba = engine::Base64Decode(a), bb = engine::Base64Decode(b);
	// Both results are dereferenced below, so a failed decode has to end the test here.
	ASSERT_TRUE(ba && bb);
	EXPECT_FALSE(std::equal(ba->begin(), ba->begin() + 32, bb->begin()));       // fresh salt
	EXPECT_FALSE(std::equal(ba->begin() + 32, ba->begin() + 64, bb->begin() + 32));  // fresh IV
	EXPECT_EQ(Security::Decrypt(a, kPass), Security::Decrypt(b, kPass));
	EXPECT_EQ(Security::Decrypt(a, kPass), Tavik::ProfileToJson(d));
	// One line of Base64, no line end.
	EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
	          std::string::npos);
}

// ---------------------------------------------------------------- codec outcomes

TEST(SaveFileCodec, LoadsWhatWasWritten) {
	auto r = DecodeSaveFile(EncodeSaveFile(SampleRecord(), kPass), kPass);
	ASSERT_EQ(r.status, SaveFileStatus::Ok) << r.error;
	EXPECT_EQ(r.data, SampleRecord());
}

TEST(SaveFileCodec, SkipsByteOrderMarkAndTrailingLineEnd) {
	const std::string file = EncodeSaveFile(SampleRecord(), kPass);
	// The mark and the line ends are what a text editor may add when it saves the file; the last
	// case has both at once.
	for (const std::string& text : {"\xEF\xBB\xBF" + file, file + "\r\n", "\xEF\xBB\xBF" + file + "\n"}) {
		auto r = DecodeSaveFile(text, kPass);
		EXPECT_EQ(r.status, SaveFileStatus::Ok) << r.error;
		EXPECT_EQ(r.data, SampleRecord());
	}
}

// The codec reports what the file says and does no range check: a negative level loads with status
// Ok. Encrypting raw JSON, instead of encoding a record, lets the test choose the exact stored
// text.
TEST(SaveFileCodec, KeepsStoredValuesUncorrected) {
	auto r = DecodeSaveFile(Security::Encrypt(R"({"level":-3})", kPass), kPass);
	ASSERT_EQ(r.status, SaveFileStatus::Ok);
	EXPECT_EQ(r.data.level, -3);
}

TEST(SaveFileCodec, PartlyBadRecordLoadsWithProblems) {
	// Two faults, two problems: "x" is no number, so level falls back to 1, and 42 is dropped from
	// the list while its neighbour 1 stays as BonusBaby2. The intact nCoins is kept.
	auto r = DecodeSaveFile(Security::Encrypt(R"({"level":"x","nCoins":9,"usingSkills":[1,42]})", kPass), kPass);
	ASSERT_EQ(r.status, SaveFileStatus::PartlyBad);
	EXPECT_TRUE(r.usable());
	EXPECT_EQ(r.data.level, 1);
	EXPECT_EQ(r.data.nCoins, 9);
	EXPECT_EQ(r.data.usingSkills, std::vector<Tavik::SkillItemType>{Tavik::SkillItemType::BonusBaby2});
	EXPECT_EQ(r.problems.size(), 2u);
}

TEST(SaveFileCodec, InvalidUtf8InDecryptedTextIsReplaced) {
	// The byte FF cannot occur in UTF-8. It becomes U+FFFD (EF BF BD), and the status is
	// PartlyBad, not Ok, because the loaded text no longer matches the stored one.
	auto r = DecodeSaveFile(Security::Encrypt("{\"currentSkin\":\"b\xFF\",\"level\":3}", kPass), kPass);
	ASSERT_EQ(r.status, SaveFileStatus::PartlyBad) << r.error;
	EXPECT_EQ(r.data.currentSkin, "b\xEF\xBF\xBD");
	EXPECT_EQ(r.data.level, 3);
}

// One way to spoil a file. make receives a good encoded file and may alter it or ignore it;
// PrintTo lets a failure show the case name instead of raw bytes.
struct BadFileCase {
	const char* name;
	std::function<std::string(const std::string& good)> make;
	SaveFileStatus status;
	friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class UnusableFiles : public ::testing::TestWithParam<BadFileCase> {};

// Besides the status, each case must leave a default record, so a caller cannot pick up half-read
// values, and an error text that does not contain the passphrase, since such texts may end up in
// logs.
TEST_P(UnusableFiles, AreReportedNotLoaded) {
	const std::string good = EncodeSaveFile(SampleRecord(), kPass);
	auto r = DecodeSaveFile(GetParam().make(good), kPass);
	EXPECT_EQ(r.status, GetParam().status) << r.error;
	EXPECT_FALSE(r.usable());
	EXPECT_TRUE(r.unreadable());
	EXPECT_FALSE(r.error.empty());
	EXPECT_EQ(r.error.find(kPass), std::string::npos);
	EXPECT_EQ(r.data, ProfileUserData{});  // a new record, nothing half-read
}

std::string FlipPadByte(const std::string& good) {
	// CBC: flipping a byte of the second-last block flips the same byte of the last
	// plain block, here the pad length, which then exceeds 32.
	auto bytes = *engine::Base64Decode(good);
	// The last block starts 32 bytes before the end, so 33 before the end is the last byte of the
	// block ahead of it. Flipping the top bit adds 128 to a pad length of 1 to 32: 21 becomes 149,
	// which no padding can have.
	bytes[bytes.size() - 33] ^= 0x80;
	return engine::Base64Encode(bytes);
}

// Needs a record long enough to leave at least one cipher block behind the 64-byte header. Cut
// down to the header alone, the file would be Unreadable, as in TruncatedToHeader, and not the
// status this case expects.
std::string DropLastBlocks(const std::string& good) {
	auto bytes = *engine::Base64Decode(good);
	bytes.resize(bytes.size() - 64);  // two blocks: what remains never ends in valid padding
	return engine::Base64Encode(bytes);
}

// The status shows how far decoding got. Unreadable covers files turned down by their size or form
// before decryption: cutting 3 characters from Base64 leaves a length that is no multiple of 4.
// The other status covers bad padding and plain text that is no record. A wrong key can yield
// valid padding by chance, but the garbage then fails as a record, so the status stays the same.
// Case names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFiles,
    ::testing::Values(
        BadFileCase{"Empty", [](const std::string&) { return std::string(); }, SaveFileStatus::Unreadable},
        BadFileCase{"OnlyLineEnd", [](const std::string&) { return std::string("\n"); }, SaveFileStatus::Unreadable},
        BadFileCase{"OnlyByteOrderMark", [](const std::string&) { return std::string("\xEF\xBB\xBF"); },
                    SaveFileStatus::Unreadable},
        BadFileCase{"NotBase64", [](const std::string&) { return std::string("{\"level\":1}"); },
                    SaveFileStatus::Unreadable},
        BadFileCase{"TruncatedMidCharacter", [](const std::string& g) { return g.substr(0, g.size() - 3); },
                    SaveFileStatus::Unreadable},
        BadFileCase{"TruncatedToHeader", [](const std::string& g) {
	                    auto b = *engine::Base64Decode(g);
	                    // Exactly salt and IV, with no cipher block after them.
	                    b.resize(64);
	                    return engine::Base64Encode(b);
                    },
                    SaveFileStatus::Unreadable},
        BadFileCase{"TruncatedMidBlock", [](const std::string& g) {
	                    auto b = *engine::Base64Decode(g);
	                    // 9 is no multiple of 32, so the cipher part stops inside a block although
	                    // the Base64 itself is valid.
	                    b.resize(b.size() - 9);
	                    return engine::Base64Encode(b);
                    },
                    SaveFileStatus::Unreadable},
        BadFileCase{"TruncatedByWholeBlocks", DropLastBlocks, SaveFileStatus::WrongPassphraseOrCorrupt},
        BadFileCase{"DamagedPadding", FlipPadByte, SaveFileStatus::WrongPassphraseOrCorrupt},
        BadFileCase{"WrongPassphrase", [](const std::string&) { return EncodeSaveFile(SampleRecord(), "Else9999"); },
                    SaveFileStatus::WrongPassphraseOrCorrupt},
        BadFileCase{"NotARecord", [](const std::string&) { return Security::Encrypt("[1,2,3]", kPass); },
                    SaveFileStatus::WrongPassphraseOrCorrupt},
        BadFileCase{"EmptyPlainText", [](const std::string&) { return Security::Encrypt("", kPass); },
                    SaveFileStatus::WrongPassphraseOrCorrupt},
        BadFileCase{"OverSizeCap", [](const std::string&) { return std::string(Tavik::kMaxSaveFileBytes + 4, 'A'); },
                    SaveFileStatus::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- store

class SaveFileStoreTest : public ::testing::Test {
protected:
	void SetUp() override {
		std::string tmpl = (fs::temp_directory_path() / "savestore-XXXXXX").string();
		ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
		mRoot = tmpl;
		// Two missing levels, so Save has to create parent folders as well as the last one.
		mFolder = mRoot / "data" / "nested";  // not there yet
	}
	void TearDown() override {
		// The hook outlives the fixture, so it is cleared here even when a test stops early;
		// otherwise it would make writes in later tests fail.
		engine::SetWriteFaultHook({});
		std::error_code ec;
		fs::remove_all(mRoot, ec);
	}
	static std::string Slurp(const fs::path& p) {
		std::ifstream in(p, std::ios::binary);
		std::stringstream ss;
		ss << in.rdbuf();
		return ss.str();
	}
	static void Put(const fs::path& p, const std::string& text) {
		fs::create_directories(p.parent_path());
		std::ofstream(p, std::ios::binary) << text;
	}
	// Sorted because directory iteration has no fixed order. The folder must exist, or the
	// iterator throws.
	std::vector<std::string> FolderEntries() const {
		std::vector<std::string> names;
		for (const auto& e : fs::directory_iterator(mFolder)) names.push_back(e.path().filename().string());
		std::sort(names.begin(), names.end());
		return names;
	}

	fs::path mRoot, mFolder;
};

TEST_F(SaveFileStoreTest, AbsentThenSavedIntoNewFolderThenLoaded) {
	Tavik::SaveFileStore store(mFolder);
	EXPECT_EQ(store.path(), mFolder / "save.dat");
	// Loading before the folder exists counts as Absent, which unreadable() does not include:
	// there is no old file to keep aside.
	auto first = store.Load(kPass);
	EXPECT_EQ(first.status, SaveFileStatus::Absent);
	EXPECT_FALSE(first.unreadable());

	ASSERT_TRUE(store.Save(SampleRecord(), kPass));
	EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.dat"});  // no temp file left
	auto again = store.Load(kPass);
	ASSERT_EQ(again.status, SaveFileStatus::Ok) << again.error;
	EXPECT_EQ(again.data, SampleRecord());
}

struct FailingStep {
	engine::WriteStep step;
	friend void PrintTo(const FailingStep& c, std::ostream* os) { *os << engine::ToString(c.step); }
};

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FailedWrites : public SaveFileStoreTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailedWrites, KeepTheOldFileByteForByte) {
	Tavik::SaveFileStore store(mFolder);
	ASSERT_TRUE(store.Save(SampleRecord(), kPass));
	// Raw bytes tell more than the record here: fresh salt and IV change the text on every save,
	// so equal bytes mean the file was not rewritten, even with the same content.
	const std::string before = Slurp(store.path());

	const engine::WriteStep failing = GetParam().step;
	// Returning true makes that step fail while the others go ahead. Installed after the first
	// save, which has to succeed to provide the old file.
	engine::SetWriteFaultHook([failing](engine::WriteStep s, const fs::path&) { return s == failing; });
	ProfileUserData changed = SampleRecord();
	changed.nCoins = 1;
	EXPECT_FALSE(store.Save(changed, kPass));
	EXPECT_EQ(Slurp(store.path()), before);
	EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.dat"});
	EXPECT_EQ(store.Load(kPass).data, SampleRecord());

	// A failed save must not leave the store stuck: the same object writes the changed record once
	// the fault is gone.
	engine::SetWriteFaultHook({});  // the retry goes through
	ASSERT_TRUE(store.Save(changed, kPass));
	EXPECT_EQ(store.Load(kPass).data, changed);
}

// One run per write step, so a failure is tried both before any data is written and at the final
// rename.
INSTANTIATE_TEST_SUITE_P(Steps, FailedWrites,
                         ::testing::Values(FailingStep{engine::WriteStep::Open}, FailingStep{engine::WriteStep::Write},
                                           FailingStep{engine::WriteStep::Sync}, FailingStep{engine::WriteStep::Rename}),
                         [](const auto& info) { return std::string(engine::ToString(info.param.step)); });

TEST_F(SaveFileStoreTest, FolderInPlaceOfFileIsUnreadableNotAbsent) {
	// Something exists at the path but cannot be read as a file. Reporting it as Absent would let
	// a caller treat it as a first start.
	fs::create_directories(mFolder / "save.dat");
	Tavik::SaveFileStore store(mFolder);
	auto r = store.Load(kPass);
	EXPECT_EQ(r.status, SaveFileStatus::Unreadable);
	EXPECT_TRUE(r.unreadable());
}

TEST_F(SaveFileStoreTest, OversizedFileIsNotReadIntoMemory) {
	Tavik::SaveFileStore store(mFolder);
	// One byte over the cap, the smallest size that must be refused. The output string has to stay
	// empty, not hold a cut-off part.
	Put(store.path(), std::string(Tavik::kMaxSaveFileBytes + 1, 'A'));
	std::string text;
	EXPECT_EQ(store.ReadText(text), SaveFileStatus::Unreadable);
	EXPECT_TRUE(text.empty());
}

TEST_F(SaveFileStoreTest, UnreadableFileIsMovedAsideBeforeANewRecordIsWritten) {
	Tavik::SaveFileStore store(mFolder);
	Put(store.path(), "garbage one");
	auto r = store.Load(kPass);
	ASSERT_TRUE(r.unreadable());
	// Move frees the save path, so the new record below does not overwrite the bad file's content.
	auto kept = store.KeepAside(Tavik::SaveFileStore::KeepMode::Move);
	ASSERT_TRUE(kept) << kept.error;
	EXPECT_EQ(kept.keptAs, mFolder / "save.dat.bad-1");
	EXPECT_FALSE(fs::exists(store.path()));
	ASSERT_TRUE(store.Save(ProfileUserData{}, kPass));

	// A second bad file goes to the next free name; the first stays.
	Put(store.path(), "garbage two");
	// bad-1 is taken by now, so the number goes up to bad-2. The contents are compared below to
	// show that neither file replaced the other.
	auto kept2 = store.KeepAside(Tavik::SaveFileStore::KeepMode::Move);
	ASSERT_TRUE(kept2);
	EXPECT_EQ(kept2.keptAs, mFolder / "save.dat.bad-2");
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-1"), "garbage one");
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-2"), "garbage two");
}

TEST_F(SaveFileStoreTest, PartlyBadFileIsCopiedAsideAndStaysInPlace) {
	Tavik::SaveFileStore store(mFolder);
	// true is no valid level but nCoins is fine, so the record is PartlyBad and still usable.
	const std::string text = Security::Encrypt(R"({"level":true,"nCoins":5})", kPass);
	Put(store.path(), text);
	auto r = store.Load(kPass);
	ASSERT_EQ(r.status, SaveFileStatus::PartlyBad);
	// Copy, because the file remains the current save. The copy keeps the original bytes,
	// including the value that could not be loaded, for when a later save replaces the file.
	auto kept = store.KeepAside(Tavik::SaveFileStore::KeepMode::Copy);
	ASSERT_TRUE(kept) << kept.error;
	EXPECT_EQ(Slurp(kept.keptAs), text);
	EXPECT_EQ(Slurp(store.path()), text);
}

// With nothing to keep, the result converts to false and carries an error text, so a caller can
// tell this from a file that was put aside.
TEST_F(SaveFileStoreTest, KeepAsideWithoutAFileFails) {
	Tavik::SaveFileStore store(mFolder);
	auto kept = store.KeepAside(Tavik::SaveFileStore::KeepMode::Move);
	EXPECT_FALSE(kept);
	EXPECT_FALSE(kept.error.empty());
}

}  // namespace
