// The profile component: load at creation, one write per frame, unusable files kept aside,
// failed writes retried, bus events, Vip and event counters.
#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/config/profile_hooks.h"
#include "framework/core/event_manager.h"
#include "framework/profile/first_time.h"
#include "framework/profile/security.h"
#include "platform/core/log.h"
#include "platform/crypto/base64.h"
#include "platform/sdk/phone_bridge.h"
#include "profile_test_support.h"

namespace {

using namespace profile_test;
using Tavik::Profile;
using Tavik::ProfileUserData;
using Tavik::SaveFileStatus;

using ProfileLoad = ProfileWorld;

TEST_F(ProfileLoad, FirstStartMakesTheDefaultRecordAndWritesItInTheFirstFrame) {
	Profile& p = MakeProfile();
	EXPECT_EQ(p.loadStatus(), SaveFileStatus::Absent);
	EXPECT_FALSE(fs::exists(SavePath())) << "written at the first frame, not at creation";
	// A new record counts as a pending change, which is why the first frame writes without any
	// setter being called.
	EXPECT_TRUE(p.IsDirty());
	Frames(1);
	ASSERT_TRUE(fs::exists(SavePath()));
	ProfileUserData expected;
	expected.firstTime = "2024-06-11T08:05:09Z";
	expected.skins = {"baby5"};
	expected.currentSkin = "baby5";
	// The whole record is compared, so a field that differs from its default without being listed
	// above fails the test as well.
	EXPECT_EQ(FileRecord(), expected);
	EXPECT_EQ(p.Data(), expected);
	// The stored text is parsed back into the same moment, so writing and reading the time agree
	// to the second.
	EXPECT_EQ(p.FirstOpenTime(), FixedNow());
	EXPECT_FALSE(p.IsDirty());
	// A file that is absent is not an unusable file, so there is nothing to keep aside.
	EXPECT_TRUE(p.keptAs().empty());
}

TEST_F(ProfileLoad, ByteOrderMarkedFileLoads) {
	ProfileUserData d;
	d.level = 42;
	d.nCoins = 7;
	// The three mark bytes stand in front of the encoded text and are not part of it, so the
	// loader has to skip them before it decodes.
	Put(SavePath(), "\xEF\xBB\xBF" + Tavik::EncodeSaveFile(d, kPass));
	Profile& p = MakeProfile();
	EXPECT_EQ(p.loadStatus(), SaveFileStatus::Ok);
	EXPECT_EQ(p.Level(), 42);
	EXPECT_EQ(p.CoinAmount(), 7);
	// Loading alone does not make the record dirty, so a good file is not rewritten just because
	// the game started.
	EXPECT_FALSE(p.IsDirty());
}

// A file that exists but cannot be used: a new profile starts, and the old bytes are kept.
struct UnusableCase {
	const char* name;
	// The bytes are made inside the test body and not while the table is built. Lambdas without
	// captures convert to this plain function pointer.
	std::string (*make)();
	SaveFileStatus status;
};

// ProfileWorld is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class UnusableFiles : public ProfileWorld, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFiles, StartANewProfileAndKeepTheOldFileAside) {
	// Made once and kept: encoding the same record twice gives different bytes, so a second call
	// could not be compared with the kept file.
	const std::string old = GetParam().make();
	// The file must be in place before MakeProfile, because loading happens at creation.
	Put(SavePath(), old);
	engine::LogCapture log;
	Profile& p = MakeProfile();
	EXPECT_EQ(p.loadStatus(), GetParam().status);
	// The files made from Played() hold level 30, so a level of 1 shows that nothing of the old
	// record came through.
	EXPECT_EQ(p.Level(), 1);
	EXPECT_EQ(p.CurrentSkin(), "baby5");
	EXPECT_EQ(p.keptAs(), mFolder / "save.dat.bad-1");
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-1"), old);
	EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "kept aside"));
	// The log may name the file and the reason, but it must not show the passphrase.
	EXPECT_FALSE(log.Contains(kPass));
	// The new profile is written under the normal name in this frame, after the old bytes are
	// already kept.
	Frames(1);
	EXPECT_EQ(FileRecord().level, 1);
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-1"), old) << "the kept file is never written over";
}

ProfileUserData Played() {
	ProfileUserData d;
	d.level = 30;
	d.nCoins = 999;
	return d;
}

// The status tells how far reading got. Half a file or an empty one cannot be taken apart at all
// and is Unreadable. A wrong passphrase fails at decryption. The last row decrypts well but holds
// a JSON string where an object is needed, and it gets the same status as the wrong passphrase.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFiles,
    ::testing::Values(
        UnusableCase{"WrongPassphrase", [] { return Tavik::EncodeSaveFile(Played(), "Else9999"); },
                     SaveFileStatus::WrongPassphraseOrCorrupt},
        UnusableCase{"Truncated",
                     [] {
	                     std::string s = Tavik::EncodeSaveFile(Played(), kPass);
	                     return s.substr(0, s.size() / 2);
                     },
                     SaveFileStatus::Unreadable},
        UnusableCase{"Empty", [] { return std::string(); }, SaveFileStatus::Unreadable},
        UnusableCase{"NotARecord", [] { return Tavik::Security::Encrypt("\"hello\"", kPass); },
                     SaveFileStatus::WrongPassphraseOrCorrupt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileLoad, SecondUnusableFileIsKeptUnderTheNextFreeName) {
	// The first name is taken, so the search goes on to the next number and leaves the older file
	// alone.
	Put(mFolder / "save.dat.bad-1", "older");
	Put(SavePath(), "garbage!");
	Profile& p = MakeProfile();
	EXPECT_EQ(p.keptAs(), mFolder / "save.dat.bad-2");
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-1"), "older");
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-2"), "garbage!");
}

TEST_F(ProfileLoad, PartlyBadFileLoadsItsGoodPartAndACopyIsKept) {
	// nCoins of the wrong type, a skill item out of range, the rest good.
	const std::string json =
	    R"({"nCoins":"lots","level":12,"skins":["baby5","ninja"],"currentSkin":"ninja","usingSkills":[2,11,-1,3]})";
	// The JSON is encrypted directly because a typed record could not hold text in the place of a
	// coin count.
	const std::string file = Tavik::Security::Encrypt(json, kPass);
	Put(SavePath(), file);
	Profile& p = MakeProfile();
	EXPECT_EQ(p.loadStatus(), SaveFileStatus::PartlyBad);
	// Only the member of the wrong type falls back to its default, and the others keep their
	// stored values.
	EXPECT_EQ(p.CoinAmount(), 0);
	EXPECT_EQ(p.Level(), 12);
	EXPECT_EQ(p.CurrentSkin(), "ninja");
	// Bad items are dropped one by one: of 2, 11, -1 and 3, the values 2 and 3 stay, in their
	// stored order.
	EXPECT_EQ(p.UsingSkills(), (std::vector{Tavik::SkillItemType::BonusGem, Tavik::SkillItemType::BonusSpeed}));
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-1"), file);
	EXPECT_EQ(Slurp(SavePath()), file) << "a copy: the original stays until the next write";
}

TEST_F(ProfileLoad, NothingIsWrittenOverAFileThatCouldNotBeKeptAside) {
	const std::string file = Tavik::Security::Encrypt(R"({"nCoins":"lots","level":12})", kPass);
	Put(SavePath(), file);
	bool failCopy = true;  // the copy to save.dat.bad-1 fails until the disk recovers
	// Returning true makes the step fail. Only the copy's name is matched, so a write to the save
	// file itself would succeed, and the untouched original below is due to the profile holding
	// back.
	engine::SetWriteFaultHook([&](engine::WriteStep step, const fs::path& target) {
		return failCopy && step == engine::WriteStep::Open && target.filename() == "save.dat.bad-1";
	});
	engine::LogCapture log;
	Profile& p = MakeProfile();
	// The readable part is used at once even though the copy could not be made.
	EXPECT_EQ(p.Level(), 12);
	EXPECT_TRUE(p.keptAs().empty());
	p.SetCoinAmount(3);
	Frames(1);
	EXPECT_EQ(Slurp(SavePath()), file) << "the original is not replaced before it is kept";
	EXPECT_TRUE(p.IsDirty());
	EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot keep"));
	failCopy = false;
	// A frame of 0.6 s passes the first wait of 0.5 s. The copy is made first, and only then does
	// the new record replace the original.
	Frames(1, 0.6);
	EXPECT_EQ(Slurp(mFolder / "save.dat.bad-1"), file);
	EXPECT_EQ(FileRecord().nCoins, 3);
	EXPECT_EQ(FileRecord().level, 12);
}

TEST_F(ProfileLoad, MissingMembersKeepTheirDefaults) {
	Put(SavePath(), Tavik::Security::Encrypt(R"({"nCoins":5,"level":3})", kPass));
	Profile& p = MakeProfile();
	// A missing member is no error and leaves the status at Ok, unlike a member of the wrong type,
	// which gives PartlyBad.
	EXPECT_EQ(p.loadStatus(), SaveFileStatus::Ok);
	EXPECT_EQ(p.CoinAmount(), 5);
	EXPECT_TRUE(p.UsingSkills().empty());
	EXPECT_EQ(p.currentRewardSkillProgess(), Tavik::ProfileRewardSkillProgess{});
	EXPECT_EQ(p.CurrentWeapon(), "Default");
	EXPECT_TRUE(p.Data().skins.empty()) << "a loaded record is not given the default skin";
}

TEST_F(ProfileLoad, StoredLevelMinusThreeReadsAsZeroAndTheFileKeepsItUntilTheNextWrite) {
	ProfileUserData d;
	d.level = -3;
	PutRecord(d);
	// The raw bytes are kept because each encoding differs, so equal bytes later prove that no
	// write took place.
	const std::string before = Slurp(SavePath());
	Profile& p = MakeProfile();
	EXPECT_EQ(p.Level(), 0);
	// Correcting a value while reading does not count as a change. Three frames pass and the file
	// still holds -3.
	EXPECT_FALSE(p.IsDirty());
	Frames(3);
	EXPECT_EQ(Slurp(SavePath()), before);
	// A change to another field is enough: the whole record is written, and the corrected level
	// goes with it.
	p.SetPlayCount(1);
	Frames(1);
	EXPECT_EQ(FileRecord().level, 0);
	EXPECT_EQ(FileRecord().playCount, 1);
}

TEST_F(ProfileLoad, AmountsAndCountersOutsideTheirRangeReadClampedWithALogLine) {
	ProfileUserData d;
	d.level = 2147483647;
	d.nCoins = 2147483640;
	d.keyCount = 9;
	// The smallest int is written as a subtraction because 2147483648 does not fit in an int
	// before the minus sign is applied.
	d.playCount = -2147483647 - 1;
	d.numberRevive = 12;  // inside: kept as stored
	d.progressEventData.EventCount = {{"level_3_start", 2147483647}};
	PutRecord(d);
	const std::string before = Slurp(SavePath());
	engine::LogCapture log;
	Profile& p = MakeProfile();
	EXPECT_EQ(p.Level(), 1000000);
	EXPECT_EQ(p.CoinAmount(), 1000000000);
	// A stored key count of 9 is cut to the upper limit of 3, and the negative play count above
	// rises to 0.
	EXPECT_EQ(p.KeyAmount(), 3);
	EXPECT_EQ(p.PlayCount(), 0);
	EXPECT_EQ(p.NumberRevive(), 12);
	EXPECT_FALSE(p.IsDirty());
	Frames(2);
	EXPECT_EQ(Slurp(SavePath()), before) << "the file keeps its values until a change is written";
	// The stored counter was cut to 1000000000 at load, and the increase then adds 1. The limit is
	// applied while loading and not on each increase.
	EXPECT_EQ(p.IncreaseEventCount("level_3_start"), 1000000001);
	int lines = 0;
	for (const auto& e : log.entries())
		if (e.message.find("Profile: stored ") != std::string::npos) ++lines;
	// Level, coins, keys, play count and the one event counter make five. The revive count of 12
	// is inside its range and adds no line.
	EXPECT_EQ(lines, 5) << "one line for each value clamped";
	EXPECT_TRUE(log.Contains("Profile: stored nCoins 2147483640 is outside 0..1000000000; using 1000000000"));
}

TEST_F(ProfileLoad, FirstOpenTimeFallsBackToNowForTextThatDoesNotParse) {
	ProfileUserData d;
	d.firstTime = "6/11/2024 8:05:09 AM";
	PutRecord(d);
	Profile& p = MakeProfile();
	const auto later = FixedNow() + std::chrono::hours{30};
	// The clock is moved 30 hours on after the profile was created, so getting the later time
	// shows that the fallback asks the clock at the call and does not keep the time of loading.
	Tavik::GetProfileLinks().now = [later] { return later; };
	EXPECT_EQ(p.FirstOpenTime(), later);
	// Readable text put into the live record takes effect at once, so the time is parsed again for
	// this call.
	p.Data().firstTime = Tavik::FormatFirstTime(FixedNow());
	EXPECT_EQ(p.FirstOpenTime(), FixedNow());
}

// ---------------------------------------------------------------- writes

using ProfileSave = ProfileWorld;

TEST_F(ProfileSave, FiveChangesInOneFrameGiveOneWrite) {
	Profile& p = MakeProfile();
	Frames(1);
	// The default record has been written by now, so the counts below start from 1.
	ASSERT_EQ(p.writeCount(), 1);
	p.SetLevel(4);
	p.SetCoinAmount(100);
	p.SetKeyAmount(2);
	p.SetCurrentSkin("baby2");
	p.SetPlayCount(9);
	// The setters only mark the record as changed. This frame writes it once with all five values
	// in it.
	Frames(1);
	EXPECT_EQ(p.writeCount(), 2);
	const ProfileUserData f = FileRecord();
	EXPECT_EQ(f.level, 4);
	EXPECT_EQ(f.nCoins, 100);
	EXPECT_EQ(f.keyCount, 2);
	EXPECT_EQ(f.currentSkin, "baby2");
	EXPECT_EQ(f.playCount, 9);
	Frames(5);
	EXPECT_EQ(p.writeCount(), 2) << "no change, no write";
}

TEST_F(ProfileSave, TwoWritesOfOneRecordDifferAndDecryptAlike) {
	Profile& p = MakeProfile();
	Frames(1);
	const std::string first = Slurp(SavePath());
	// Asks for a write without changing a value, so any difference between the files comes from
	// the encryption.
	p.RequestSave();
	Frames(1);
	const std::string second = Slurp(SavePath());
	// Encryption gives new bytes on each write, so tests compare decoded records and use raw bytes
	// only to show that a file was not touched.
	EXPECT_NE(first, second);
	EXPECT_EQ(Tavik::Security::Decrypt(first, kPass), Tavik::Security::Decrypt(second, kPass));
}

TEST_F(ProfileSave, FailedWriteKeepsTheOldFileAndIsRetriedWithBackOffLoggingOnce) {
	Profile& p = MakeProfile();
	Frames(1);
	const std::string good = Slurp(SavePath());
	int attempts = 0;
	// Attempts are counted when a file is opened, but the failure comes at the rename. By then the
	// new data is written out, and the old file must still be whole because it was not yet
	// replaced.
	engine::SetWriteFaultHook([&](engine::WriteStep step, const fs::path&) {
		if (step == engine::WriteStep::Open) ++attempts;
		return step == engine::WriteStep::Rename;
	});
	engine::LogCapture log;
	p.SetCoinAmount(500);
	Frames(1);
	EXPECT_EQ(attempts, 1);
	EXPECT_EQ(Slurp(SavePath()), good);
	EXPECT_TRUE(p.IsDirty()) << "the change is kept for the retry";
	Frames(20);  // 0.33 s: still inside the first 0.5 s back-off
	EXPECT_EQ(attempts, 1);
	// 0.33 s and 0.2 s add up to 0.53 s, just past the first wait of 0.5 s.
	Frames(1, 0.2);
	EXPECT_EQ(attempts, 2);
	Frames(1, 0.6);  // the second back-off is 1 s
	EXPECT_EQ(attempts, 2);
	// 0.6 s and 0.5 s make 1.1 s, past the second wait of 1 s.
	Frames(1, 0.5);
	EXPECT_EQ(attempts, 3);
	// Three attempts failed, but only the first one logs, so a full disk does not flood the log.
	EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
	EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot write the save file"));

	// Removing the hook also stops the counting, so attempts stays at 3 although a fourth write
	// follows and succeeds.
	engine::SetWriteFaultHook({});
	Frames(1, 2.1);
	EXPECT_EQ(attempts, 3);
	EXPECT_FALSE(p.IsDirty());
	EXPECT_EQ(FileRecord().nCoins, 500);
	EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "after 3 failed attempt"));
	// A success clears the failure count.
	EXPECT_EQ(p.failedWriteCount(), 0);
}

TEST_F(ProfileSave, MissingDataFolderIsMadeAgain) {
	Profile& p = MakeProfile();
	Frames(1);
	// The save file goes with its folder, so the next write has to create the folder before it can
	// open a file.
	fs::remove_all(mFolder);
	p.SetLevel(8);
	Frames(1);
	EXPECT_EQ(FileRecord().level, 8);
}

TEST_F(ProfileSave, QuitAndPauseWriteADirtyRecordAtOnce) {
	Profile& p = MakeProfile();
	Frames(1);
	p.SetLevel(5);
	// No frame runs between the change and the check: pausing writes directly, as the game may not
	// get another frame. Quitting below does the same.
	mWorld->SendApplicationPause(true);
	EXPECT_EQ(FileRecord().level, 5);
	p.SetLevel(6);
	mWorld->SendApplicationQuit();
	EXPECT_EQ(FileRecord().level, 6);
	EXPECT_EQ(Profile::Instance(), nullptr) << "shutting down after quit";
}

// Writes on the writer's own thread, as the windowed game makes them.
class ProfileBackgroundSave : public ProfileWorld {
protected:
	void SetUp() override {
		ProfileWorld::SetUp();
		// The switch is static and applies to every profile, so it is set before a profile is made
		// and turned back at the very end of TearDown.
		Profile::SetWriteInBackground(true);
	}
	void TearDown() override {
		// Comes first: a writer still held in the hook could not finish, and a tear-down that
		// waits for it would hang.
		Release();
		ProfileWorld::TearDown();
		Profile::SetWriteInBackground(false);
	}
	// Holds every write at its sync step until Release (the hook runs on the writer's thread).
	void HoldWrites() {
		engine::SetWriteFaultHook([this](engine::WriteStep step, const fs::path&) {
			if (step == engine::WriteStep::Sync) {
				std::unique_lock<std::mutex> lock(mMutex);
				// The count goes up before the wait, so WaitUntilHeld can tell that a write has
				// really reached its sync step.
				++mHeld;
				mChanged.notify_all();
				// The condition is checked again after each wake-up. It also lets a write pass at
				// once if Release came first.
				mChanged.wait(lock, [this] { return mReleased; });
			}
			// The step is only delayed and then reported as good, so the write itself succeeds.
			return false;
		});
	}
	void WaitUntilHeld(int inCount) {
		std::unique_lock<std::mutex> lock(mMutex);
		// The count is checked under the lock before waiting, so a write that was held earlier is
		// not missed.
		mChanged.wait(lock, [&] { return mHeld >= inCount; });
	}
	void Release() {
		std::lock_guard<std::mutex> lock(mMutex);
		// The flag stays set, so writes after the first release go through without stopping.
		mReleased = true;
		mChanged.notify_all();
	}
	std::mutex mMutex;
	std::condition_variable mChanged;
	int mHeld = 0;
	bool mReleased = false;
};

TEST_F(ProfileBackgroundSave, FramesGoOnWhileAWriteIsInFlightAndQuitWaitsForTheLastChange) {
	Profile& p = MakeProfile();
	// Set after creation but before the first frame, since the first write only starts in that
	// frame.
	HoldWrites();
	Frames(1);  // the first record goes to the writer, which stops at its sync
	WaitUntilHeld(1);
	EXPECT_FALSE(fs::exists(SavePath()));
	p.SetLevel(7);
	Frames(5);  // the frames are not held up, and the change waits for the write in flight
	EXPECT_TRUE(p.IsDirty());
	// Only finished writes are counted, and the first one is still held.
	EXPECT_EQ(p.writeCount(), 0);
	// The release has to come from another thread because quitting blocks this one. The pause
	// gives the quit call time to start waiting, and the final result does not depend on its exact
	// length.
	std::thread releaser([this] {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		Release();
	});
	mWorld->SendApplicationQuit();  // waits for the write in flight, then writes level 7 and waits again
	releaser.join();
	EXPECT_EQ(FileRecord().level, 7);
	// One write for the first record and one for level 7: the five frames in between started no
	// others.
	EXPECT_EQ(mHeld, 2);
}

TEST_F(ProfileBackgroundSave, AFailedWriteIsReportedWithAToastAndRetried) {
	Profile& p = MakeProfile();
	Frames(1);
	// In this mode a frame only hands the record to the writer. The wait makes the result visible,
	// so the counters can be read without a race against the writer.
	p.WaitForWrite();
	ASSERT_EQ(p.writeCount(), 1);
	engine::SetWriteFaultHook([](engine::WriteStep step, const fs::path&) { return step == engine::WriteStep::Write; });
	// Clears older phone records so that the last entry checked below belongs to this failure.
	engine::PhoneBridge::Get().ClearHistory();
	p.SetCoinAmount(70);
	Frames(1);
	p.WaitForWrite();
	// The record was handed over, but the failure makes it dirty again, so the change is not lost.
	EXPECT_TRUE(p.IsDirty());
	EXPECT_EQ(p.failedWriteCount(), 1);
	EXPECT_NE(p.lastSaveError().find("write failed"), std::string::npos) << p.lastSaveError();
	ASSERT_FALSE(engine::PhoneBridge::Get().history().empty());
	EXPECT_EQ(engine::PhoneBridge::Get().history().back().text, Profile::kSaveFailedToast);
	engine::SetWriteFaultHook({});
	Frames(1, 0.6);  // after the back-off
	p.WaitForWrite();
	EXPECT_FALSE(p.IsDirty());
	EXPECT_EQ(FileRecord().nCoins, 70);
}

TEST_F(ProfileSave, SetLevelTestWritesTheFileButNotTheRecord) {
	Profile& p = MakeProfile();
	Frames(1);
	// The name goes straight into the file, past the live record. The next normal save writes the
	// live record again, which has an empty name, and so removes it.
	Profile::SetLevelTest("Level_042");
	EXPECT_EQ(FileRecord().testLevelName, "Level_042");
	EXPECT_EQ(p.Data().testLevelName, "");
	p.RequestSave();
	Frames(1);
	EXPECT_EQ(FileRecord().testLevelName, "");
}

// ---------------------------------------------------------------- bus, sound, Vip, counters

using ProfileSignals = ProfileWorld;

TEST_F(ProfileSignals, CoinAmountAnnouncesEveryWriteAndKeyAmountPlaysEveryWrite) {
	std::vector<std::pair<std::string, float>> played;
	// The sound link is replaced with a recorder, so the test sees the name and volume of each
	// request.
	Tavik::GetProfileLinks().playSfx = [&](std::string_view n, float v) { played.emplace_back(std::string(n), v); };
	Profile& p = MakeProfile();
	Frames(1);
	auto* bus = Tavik::EventManager::Instance();
	ASSERT_NE(bus, nullptr);
	std::vector<Tavik::EventType> seen;
	bus->Subscribe(Tavik::EventType::CoinAmountChanged,
	               Tavik::EventCallback([&](const std::any&) { seen.push_back(Tavik::EventType::CoinAmountChanged); }));
	const int writes = p.writeCount();
	// Writing the same amount still queues an event, and the write is not skipped. The event waits
	// on the bus until the next frame delivers it.
	p.SetCoinAmount(p.CoinAmount());  // same value
	EXPECT_EQ(bus->pendingCount(), 1u);
	// The key count is already 0, yet the sound is still requested. It is the only sound in the
	// list, so the coin setter plays none.
	p.SetKeyAmount(0);
	EXPECT_EQ(played, (std::vector<std::pair<std::string, float>>{{"coin_collect", 1.0f}}));
	Frames(1);
	EXPECT_EQ(seen.size(), 1u);
	// Both setters marked the record, and the frame turned them into one write.
	EXPECT_EQ(p.writeCount(), writes + 1);
}

TEST_F(ProfileSignals, VipAnnouncesOnlyChangesAndIsNeverSaved) {
	Profile& p = MakeProfile();
	Frames(1);
	auto* bus = Tavik::EventManager::Instance();
	p.SetVip(true);
	p.SetVip(true);
	// The second call with the same value adds nothing. No frame runs in between, so the first
	// event is still waiting and the change back brings the count to 2.
	EXPECT_EQ(bus->pendingCount(), 1u);
	p.SetVip(false);
	EXPECT_EQ(bus->pendingCount(), 2u);
	// The Vip state does not mark the record as changed, so it causes no write.
	EXPECT_FALSE(p.IsDirty());
}

TEST_F(ProfileSignals, EventCountersCountPerExactNameAndAreSaved) {
	Profile& p = MakeProfile();
	Frames(1);
	EXPECT_EQ(p.IncreaseEventCount("progress_skin_showtotal"), 1);
	EXPECT_EQ(p.IncreaseEventCount("progress_skin_showtotal"), 2);
	// Names are compared with their case, so a capital letter starts a separate counter at 1.
	EXPECT_EQ(p.IncreaseEventCount("Progress_skin_showtotal"), 1);
	// The result is a position in the list and not a count: this name was added second, so it gets
	// 1. An unknown name gives -1.
	EXPECT_EQ(p.ContainsEventKey("Progress_skin_showtotal"), 1);
	EXPECT_EQ(p.ContainsEventKey("nope"), -1);
	Frames(1);
	EXPECT_EQ(FileRecord().progressEventData.EventCount,
	          (std::vector<Tavik::EventCount>{{"progress_skin_showtotal", 2}, {"Progress_skin_showtotal", 1}}));
	p.Data().progressEventData.EventCount[0].count = INT_MAX;  // as a file could hold it
	// At the largest int the counter stays where it is, since one more would overflow.
	EXPECT_EQ(p.IncreaseEventCount("progress_skin_showtotal"), INT_MAX);
	// Without a record there is nothing to count in, and the call answers 0.
	p.DropRecordForTests();
	EXPECT_EQ(p.IncreaseEventCount("progress_skin_showtotal"), 0);
}

TEST_F(ProfileSignals, StartUpServicesReachTheLiveProfileThroughTheirHooks) {
	EXPECT_EQ(Tavik::IncreaseProfileEventCount("chest"), 1);  // makes the profile
	Profile& p = MakeProfile();
	// The name sits at position 0, the first entry, although its count is already 1. The count
	// made through the hook is in the same profile that MakeProfile returns.
	EXPECT_EQ(p.ContainsEventKey("chest"), 0);
	p.SetLevel(23);
	p.SetSkillPopUpShow(4);
	EXPECT_EQ(Tavik::ProfileLevel(), 23);
	EXPECT_EQ(Tavik::ProfileSkillPopUpShow(), 4);
	// The hooks work in both directions: the values set on the profile were read through them
	// above, and this level set through a hook is read back from the profile.
	Tavik::SetProfileLevel(24);
	EXPECT_EQ(p.Level(), 24);
	EXPECT_EQ(Tavik::IncreaseProfileEventCount("chest"), 2);
	Frames(1);
	// Both increases made through the hook ended in one counter and reached the file with the next
	// frame.
	EXPECT_EQ(FileRecord().progressEventData.EventCount, (std::vector<Tavik::EventCount>{{"chest", 2}}));
}

}  // namespace
