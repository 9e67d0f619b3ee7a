#pragma once
// The key-value store for settings: small int, float and string values by key.
//
// Usage:
//   auto& store = engine::KeyValueStore::Shared();      // the process store (settings.json)
//   bool sfx = store.GetInt("OPTION_SFX", 1) > 0;
//   store.SetInt("OPTION_SFX", 0);                       // in memory only
//   store.Flush();                                       // written atomically to disk
//
// Semantics
// - Each key holds one value of one kind. Setting a key with another kind replaces it.
// - Get of an absent key, or of a key holding another kind, returns the given default.
// - Set and Delete change memory only; Flush writes the whole store with WriteFileAtomic (its
//   folder is created if missing). The app flushes the shared store when the application quits;
//   nothing is written from the destructor, so a crash loses only unflushed changes.
// - File format: {"version":1,"int":{..},"float":{..},"string":{..}}. Floats that are not finite
//   are kept as the strings "nan", "inf", "-inf".
// - A file that cannot be used (unreadable: permission denied, a read error; corrupt: not JSON,
//   invalid UTF-8 anywhere, or not the shape above) is logged once as an error and moved aside to
//   "<file>.bad-N", the first free N (file_write.h KeepAside: never replacing an older kept
//   file), and the store starts with the defaults. When it cannot be moved, Flush refuses to
//   write over it (and tries to move it again first). Single entries of the wrong JSON type are
//   skipped with a warning.
// - Temporary files left by a crash in an earlier Flush are removed when the store opens.
// - Not thread-safe: use it from the main thread.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/storage/file_write.h"

namespace engine {

class KeyValueStore {
 public:
  // Opens the store kept in `file` and reads it if it exists.
  explicit KeyValueStore(std::filesystem::path file);

  // The process store at SettingsFilePath(), opened on first use.
  static KeyValueStore& Shared();
  // Drops the process store without flushing (tests, or after SetStorageConfig changes the
  // path); the next Shared() opens it again from disk.
  static void ResetShared();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the whole store now. On failure the error is logged and returned, and the store
  // stays dirty so a later Flush tries again.
  WriteStatus Flush();

  bool dirty() const { return dirty_; }
  const std::filesystem::path& file() const { return file_; }
  // Empty unless opening the file went wrong (corrupt or unreadable); the text that was logged.
  const std::string& loadError() const { return loadError_; }
  // Where the unusable file was kept (empty when none was).
  const std::filesystem::path& keptAs() const { return keptAs_; }

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  // Moves the unusable file aside; what happened, for the log line.
  std::string KeepUnusableFile();

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool keepPending_ = false;  // an unusable file is still at file_ and must not be written over
  std::string loadError_;
  std::filesystem::path keptAs_;
};

}  // namespace engine
