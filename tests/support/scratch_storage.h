#pragma once
// A scratch folder for one test or benchmark run, with the game's storage pointed into it: the
// data folder at <root>/data and the settings file at <root>/settings.json.
//
//   auto scratch = std::make_unique<test_support::ScratchStorage>("play");  // /tmp/play-XXXXXX
//   ASSERT_TRUE(scratch->ok());
//   ... scratch->root() ...
//   scratch.reset();   // storage back to its defaults, the folder removed
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/storage/key_value_store.h"
#include "platform/storage/storage_paths.h"

namespace test_support {

class ScratchStorage {
 public:
  explicit ScratchStorage(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    root_ = tmpl;
    engine::StorageConfig c;
    c.dataDir = root_ / "data";
    c.settingsFile = root_ / "settings.json";
    engine::SetStorageConfig(c);
    engine::KeyValueStore::ResetShared();
  }
  ~ScratchStorage() {
    if (root_.empty()) return;
    engine::KeyValueStore::ResetShared();
    engine::SetStorageConfig({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchStorage(const ScratchStorage&) = delete;
  ScratchStorage& operator=(const ScratchStorage&) = delete;

  bool ok() const { return !root_.empty(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace test_support
