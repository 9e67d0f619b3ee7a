// The headless run's exit: a run that ends with the profile or the settings not on disk fails
// and says why, while the game retried as usual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "app/app.h"
#include "platform/core/process_reset.h"
#include "platform/storage/file_write.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "headless-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    engine::ResetProcessState();
  }
  void TearDown() override {
    engine::SetWriteFaultHook({});
    engine::ResetProcessState();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // One run of the game, booted like a fresh process; `faults` fails the write steps it names.
  int Run(std::string& outErr, engine::WriteFaultHook faults = {}) {
    engine::ResetProcessState();  // each run boots like a fresh game
    engine::SetWriteFaultHook(std::move(faults));
    Tavik::AppOptions o;
    o.headless = true;
    o.frames = 120;
    o.dataDir = dir_.string();
    std::ostringstream out, err;
    const int code = Tavik::RunHeadless(o, out, err);
    outErr = err.str();
    return code;
  }
  fs::path dir_;
};

TEST_F(HeadlessRun, UnsavedChangesAtTheEndFailTheRunAndSaySo) {
  std::string err;
  EXPECT_EQ(Run(err, [](engine::WriteStep step, const fs::path&) { return step == engine::WriteStep::Rename; }),
            Tavik::kExitUnsaved);
  EXPECT_NE(err.find("game: the profile could not be saved: cannot write the save file"), std::string::npos) << err;
  EXPECT_NE(err.find("game: settings not saved"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / "save.dat"));

  EXPECT_EQ(Run(err), 0) << err;
  EXPECT_TRUE(fs::exists(dir_ / "save.dat"));
}

}  // namespace
