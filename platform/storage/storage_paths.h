#pragma once
// Where the game keeps its files on this machine.
//
// Usage:
//   engine::StorageConfig cfg = engine::StorageConfig::FromEnvironment();
//   cfg.dataDir = "/tmp/x";                 // e.g. from the app's --data-dir
//   engine::SetStorageConfig(cfg);          // once, at start-up
//   auto dir = engine::PersistentDataPath(); // created if missing
//
// Defaults (when nothing overrides them):
//   data folder      $XDG_DATA_HOME/tavik   or ~/.local/share/tavik
//   settings store   $XDG_CONFIG_HOME/tavik/settings.json or ~/.config/tavik/settings.json
// Overrides, strongest first: the values set with SetStorageConfig, then the environment
// variables TAVIK_DATA_DIR (data folder) and TAVIK_SETTINGS_FILE (settings store file).
// Relative XDG variables are ignored, as the XDG rules say. With no HOME either, the folder
// falls back to "./tavik-data" (and "./tavik-data/settings.json").
#include <filesystem>
#include <string>

namespace engine {

struct StorageConfig {
  std::filesystem::path dataDir;       // empty: use the default
  std::filesystem::path settingsFile;  // empty: use the default

  // Reads TAVIK_DATA_DIR / TAVIK_SETTINGS_FILE / XDG_* / HOME and fills both fields with the
  // resolved paths.
  static StorageConfig FromEnvironment();
};

// Replaces the process-wide configuration; empty fields are resolved from the environment.
void SetStorageConfig(const StorageConfig& config);
// The process-wide configuration with both fields resolved.
StorageConfig CurrentStorageConfig();

// The persistent data folder, created (with its parents) if missing. When it cannot be created
// the path is still returned and outError (if given) says why; writes into it will then fail
// with a clear status.
std::filesystem::path PersistentDataPath(std::string* outError = nullptr);

// The key-value store's file (its folder is created when the store flushes).
std::filesystem::path SettingsFilePath();

}  // namespace engine
