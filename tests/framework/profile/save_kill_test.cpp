// The save file under kill -9: a child process writes the record over and over on the save
// writer's thread while the parent kills it at random moments. After every kill the file is
// whole and holds one of the records written (never an older one than before the kill), and the
// halves of interrupted writes are removed by the next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "framework/profile/profile_json.h"
#include "framework/profile/save_file.h"
#include "framework/profile/save_writer.h"
#include "platform/storage/file_write.h"

namespace {

namespace fs = std::filesystem;
using Tavik::SaveFileStatus;

constexpr const char* kPass = "Kill9876";

// The child: level n, then n + 1, ... one write after the other, until it is killed.
[[noreturn]] void WriteForever(const fs::path& inFolder, int inFirstLevel) {
	Tavik::SaveFileStore store(inFolder);
	Tavik::SaveWriter writer(Tavik::SaveWriter::Mode::Background);
	Tavik::ProfileUserData d;
	d.skins = {"baby1", "baby2", "baby3"};
	for (int level = inFirstLevel;; ++level) {
		d.level = level;
		writer.Submit(store, Tavik::ProfileToJson(d), kPass);
		writer.Wait();
		if (!writer.TakeResult().value_or(engine::WriteStatus::Fail("none"))) ::_exit(3);
	}
}

TEST(SaveFileKill, EveryKillLeavesTheOldOrTheNewFileWhole) {
	std::string tmpl = (fs::temp_directory_path() / "save-kill-XXXXXX").string();
	ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
	const fs::path folder = tmpl;
	const Tavik::SaveFileStore store(folder);
	std::mt19937 rng(20261229);
	using Clock = std::chrono::steady_clock;
	// The first child runs until its first write has landed: how long a start and a write take
	// on this machine sets the range of the later kills, so they land all through the writes.
	std::chrono::microseconds span{0};
	int lastLevel = 0, kills = 0, leftovers = 0;
	for (int round = 0; round < 40; ++round) {
		const auto started = Clock::now();
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) WriteForever(folder, lastLevel + 1);
		if (round == 0) {
			while (!fs::exists(store.path()) && Clock::now() - started < std::chrono::seconds(60))
				std::this_thread::sleep_for(std::chrono::microseconds(200));
			span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started) * 3;
		} else {
			std::uniform_int_distribution<long> delay(0, span.count());
			std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
		}
		ASSERT_EQ(::kill(child, SIGKILL), 0);
		int status = 0;
		ASSERT_EQ(::waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (exit " << WEXITSTATUS(status) << ")";
		++kills;
		const Tavik::SaveFileLoad loaded = store.Load(kPass);
		leftovers += engine::RemoveStaleTempFiles(store.path());  // what the next start does
		ASSERT_EQ(loaded.status, SaveFileStatus::Ok) << "after kill " << kills << ": " << loaded.error;
		EXPECT_GE(loaded.data.level, lastLevel) << "a kill never brings back an older record";
		EXPECT_EQ(loaded.data.skins.size(), 3u);
		lastLevel = loaded.data.level;
	}
	EXPECT_EQ(kills, 40);
	EXPECT_GT(lastLevel, 0);
	for (const auto& e : fs::directory_iterator(folder))
		EXPECT_EQ(e.path().filename(), "save.dat") << "left behind: " << e.path();
	std::printf("[   INFO   ] 40 kills within %ld us of a start, the last record level %d, %d interrupted write(s) cleaned up\n",
	            static_cast<long>(span.count()), lastLevel, leftovers);
	std::error_code ec;
	fs::remove_all(folder, ec);
}

}  // namespace
