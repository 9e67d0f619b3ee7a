// A world with a profile whose data folder is a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/config/profile_hooks.h"
#include "framework/profile/profile.h"
#include "framework/profile/profile_links.h"
#include "framework/profile/save_file.h"
#include "framework/profile/save_passphrase.h"
#include "platform/core/process_reset.h"
#include "platform/core/world.h"
#include "platform/storage/file_write.h"
#include "platform/storage/storage_paths.h"

namespace profile_test {

namespace fs = std::filesystem;

inline constexpr const char* kPass = "Test4321";

// 2024-06-11T08:05:09Z
inline std::chrono::system_clock::time_point FixedNow() {
	return std::chrono::sys_days{std::chrono::year{2024} / 6 / 11} + std::chrono::hours{8} + std::chrono::minutes{5} +
	       std::chrono::seconds{9};
}

// Every test gets its own root folder, so no save file carries over between tests. The storage
// settings, passphrase override and link functions reach past the fixture object, so SetUp puts
// them in place before it builds the world, and TearDown undoes the setup from the world outwards.
class ProfileWorld : public ::testing::Test {
protected:
	void SetUp() override {
		// mkdtemp replaces the X characters in place, so it needs this writable copy, which
		// afterwards holds the real path.
		std::string tmpl = (fs::temp_directory_path() / "profile-XXXXXX").string();
		ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
		mRoot = tmpl;
		// Named but not created, so a test starts without a data folder; Put creates it on demand.
		mFolder = mRoot / "data";
		engine::StorageConfig c;
		c.dataDir = mFolder;
		c.settingsFile = mRoot / "settings.json";
		engine::SetStorageConfig(c);
		engine::ResetProcessState();
		// Set after the reset, so nothing the reset clears can take these overrides away again.
		Tavik::SetSavePassphraseOverride(std::string(kPass));
		Tavik::GetProfileLinks().now = [] { return FixedNow(); };
		Tavik::GetProfileLinks().playSfx = [](std::string_view, float) {};  // no sound device in tests
		Tavik::GetProfileLinks().logEvent = [](const std::string&) {};
		mWorld = std::make_unique<engine::World>();
	}
	void TearDown() override {
		// The world goes before the state it was built on. This also runs when SetUp stopped
		// early, where resetting a null pointer does nothing.
		mWorld.reset();
		engine::ResetProcessState();
		engine::SetStorageConfig({});
		std::error_code ec;
		fs::remove_all(mRoot, ec);
	}

	Tavik::Profile& MakeProfile() { return *Tavik::Profile::Instance(); }

	fs::path SavePath() const { return mFolder / "save.dat"; }
	// A missing file gives an empty string, the same as an empty file.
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
	void PutRecord(const Tavik::ProfileUserData& d) { Put(SavePath(), Tavik::EncodeSaveFile(d, kPass)); }
	// The record the file holds now (fails the test when it cannot be read).
	Tavik::ProfileUserData FileRecord() const {
		// A non-void function cannot use ASSERT, so after a failed check the caller still gets
		// whatever data the load holds.
		Tavik::SaveFileLoad l = Tavik::DecodeSaveFile(Slurp(SavePath()), kPass);
		EXPECT_EQ(l.status, Tavik::SaveFileStatus::Ok) << l.error;
		return l.data;
	}
	void Frames(int n, double dt = 1.0 / 60.0) {
		for (int i = 0; i < n; ++i) mWorld->Step(dt);
	}

	fs::path mRoot, mFolder;
	std::unique_ptr<engine::World> mWorld;
};

}  // namespace profile_test
