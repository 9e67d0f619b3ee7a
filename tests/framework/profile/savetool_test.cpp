// The savetool command line: encode, decode, and its failure exits.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/profile/profile_data.h"
#include "framework/profile/profile_json.h"
#include "framework/profile/save_file.h"

namespace {

namespace fs = std::filesystem;

// Runs the savetool binary through the shell and checks its standard output, its exit code and the
// files it leaves. Every test works in its own temporary directory: Put writes an input there,
// Path gives the same place as a quoted shell argument, and Tool runs the command and collects the
// result. Encoded files are also opened with SaveFileStore, which ties the tool's format to the
// one the library reads.
struct ToolRun {
	int exitCode = -1;
	std::string out;
};

class SaveTool : public ::testing::Test {
protected:
	void SetUp() override {
		// mkdtemp overwrites the X's in place, so the template must be a mutable string; mDir
		// takes the name only once the directory exists.
		std::string tmpl = (fs::temp_directory_path() / "savetool-XXXXXX").string();
		ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
		mDir = tmpl;
	}
	void TearDown() override {
		// With an error_code, a failed removal is ignored instead of throwing out of TearDown.
		std::error_code ec;
		fs::remove_all(mDir, ec);
	}

	ToolRun Tool(const std::string& args) const {
		// Standard error is dropped, so `out` can be compared exactly with what the tool prints on
		// standard output.
		const std::string cmd = std::string("'") + SAVETOOL_PATH + "' " + args + " 2>/dev/null";
		ToolRun r;
		FILE* p = ::popen(cmd.c_str(), "r");
		if (!p) return r;
		std::array<char, 4096> buf;
		std::size_t n;
		while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
		const int status = ::pclose(p);
		// pclose gives a wait status, not an exit code. WEXITSTATUS means something only after a
		// normal exit; anything else becomes -1, which no test expects.
		r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return r;
	}
	std::string Path(const char* name) const { return "'" + (mDir / name).string() + "'"; }
	void Put(const char* name, const std::string& text) const { std::ofstream(mDir / name, std::ios::binary) << text; }

	fs::path mDir;
};

TEST_F(SaveTool, EncodeThenDecodeGivesTheTextBackAndTheGameReadsIt) {
	const std::string json = R"({"level":-3,"nCoins":40})";
	Put("in.json", json);
	ASSERT_EQ(Tool("encode " + Path("in.json") + " " + Path("save.dat") + " --passphrase Abcd1234").exitCode, 0);

	// Encoding took the pass phrase as a separate argument; this call covers the `--passphrase=`
	// spelling.
	ToolRun dec = Tool("decode " + Path("save.dat") + " --passphrase=Abcd1234");
	EXPECT_EQ(dec.exitCode, 0);
	EXPECT_EQ(dec.out, json + "\n");

	// The file is a real save file: the game's store reads it, members missing keep defaults.
	Tavik::SaveFileLoad loaded = Tavik::SaveFileStore(mDir).Load("Abcd1234");
	ASSERT_EQ(loaded.status, Tavik::SaveFileStatus::Ok) << loaded.error;
	EXPECT_EQ(loaded.data.level, -3);
	EXPECT_EQ(loaded.data.nCoins, 40);
	EXPECT_EQ(loaded.data.weapons, std::vector<std::string>{"Default"});

	// With --record the output is the whole record, so it also shows members such as weapons that
	// the input never named.
	ToolRun rec = Tool("decode " + Path("save.dat") + " --record --passphrase Abcd1234");
	EXPECT_EQ(rec.exitCode, 0);
	EXPECT_EQ(rec.out, Tavik::ProfileToJson(loaded.data) + "\n");
}

TEST_F(SaveTool, PassphraseFromEnvironmentWhenNotGiven) {
	Put("in.json", "{}");
	ASSERT_EQ(::setenv("TAVIK_SAVE_PASSPHRASE", "Envv5555", 1), 0);
	// The exit code is kept and asserted only after the variable is unset, so a failure here
	// cannot leave it set for later tests.
	const int enc = Tool("encode " + Path("in.json") + " " + Path("save.dat")).exitCode;
	::unsetenv("TAVIK_SAVE_PASSPHRASE");
	ASSERT_EQ(enc, 0);
	EXPECT_EQ(Tavik::SaveFileStore(mDir).Load("Envv5555").status, Tavik::SaveFileStatus::Ok);
}

TEST_F(SaveTool, FailuresHaveDistinctExitCodes) {
	Put("in.json", "{}");
	Put("bad.json", "{not json");
	ASSERT_EQ(Tool("encode " + Path("in.json") + " " + Path("save.dat") + " --passphrase Abcd1234").exitCode, 0);
	EXPECT_EQ(Tool("decode " + Path("save.dat") + " --passphrase Wxyz9876").exitCode, 3);
	EXPECT_EQ(Tool("decode " + Path("missing.dat") + " --passphrase Abcd1234").exitCode, 2);
	EXPECT_EQ(Tool("encode " + Path("bad.json") + " " + Path("x.dat") + " --passphrase Abcd1234").exitCode, 4);
	EXPECT_FALSE(fs::exists(mDir / "x.dat"));
	// The same malformed text passes with --raw, so exit code 4 above comes from the JSON check
	// and not from the encoding.
	EXPECT_EQ(Tool("encode " + Path("bad.json") + " " + Path("x.dat") + " --raw --passphrase Abcd1234").exitCode, 0);
	EXPECT_EQ(Tool("encode " + Path("in.json") + " " + Path("no/such/dir/x.dat") + " --passphrase A").exitCode, 2);
	// An empty pass phrase is refused, not replaced by the built-in one.
	EXPECT_EQ(Tool("decode " + Path("save.dat") + " --passphrase \"\"").exitCode, 1);
	EXPECT_EQ(Tool("encode " + Path("in.json") + " " + Path("y.dat") + " --passphrase=").exitCode, 1);
	EXPECT_FALSE(fs::exists(mDir / "y.dat"));
	EXPECT_EQ(Tool("frobnicate").exitCode, 1);
	EXPECT_EQ(Tool("decode").exitCode, 1);
}

}  // namespace
