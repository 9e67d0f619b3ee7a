/*
 * Works out where the data folder and the settings file live. A mutex-guarded override, replaced
 * as a whole by SetStorageConfig, is copied on each query, and Resolve fills its empty fields from
 * the environment. Nothing resolved is cached, so a changed variable shows in the next query
 * unless an override covers that field.
 */
#include "platform/storage/storage_paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace engine {
namespace {

// Unset, empty and relative values all count as absent, so the caller moves on to its next
// fallback.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  std::filesystem::path p(v);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::filesystem::path XdgBase(const char* xdgVar, const char* homeSuffix) {
  if (auto p = AbsoluteEnv(xdgVar)) return *p;
  if (auto home = AbsoluteEnv("HOME")) return *home / homeSuffix;
  return {};
}

std::mutex& ConfigMutex() {
  static std::mutex m;
  return m;
}
StorageConfig& Overrides() {
  static StorageConfig c;
  return c;
}

StorageConfig Resolve(StorageConfig c) {
  StorageConfig env = StorageConfig::FromEnvironment();
  if (c.dataDir.empty()) c.dataDir = env.dataDir;
  if (c.settingsFile.empty()) c.settingsFile = env.settingsFile;
  return c;
}

}  // namespace

StorageConfig StorageConfig::FromEnvironment() {
  StorageConfig c;
  // Taken as given, even when relative, unlike the XDG and HOME values that pass through
  // AbsoluteEnv.
  if (const char* d = std::getenv("TAVIK_DATA_DIR"); d && *d) {
    c.dataDir = d;
  } else {
    std::filesystem::path base = XdgBase("XDG_DATA_HOME", ".local/share");
    c.dataDir = base.empty() ? std::filesystem::path("tavik-data") : base / "tavik";
  }
  if (const char* s = std::getenv("TAVIK_SETTINGS_FILE"); s && *s) {
    c.settingsFile = s;
  } else {
    std::filesystem::path base = XdgBase("XDG_CONFIG_HOME", ".config");
    c.settingsFile = base.empty() ? std::filesystem::path("tavik-data") / "settings.json"
                                  : base / "tavik" / "settings.json";
  }
  return c;
}

void SetStorageConfig(const StorageConfig& config) {
  std::lock_guard lock(ConfigMutex());
  Overrides() = config;
}

StorageConfig CurrentStorageConfig() {
  StorageConfig c;
  {
    // Only the copy needs the lock; Resolve then works on a private value.
    std::lock_guard lock(ConfigMutex());
    c = Overrides();
  }
  return Resolve(c);
}

std::filesystem::path PersistentDataPath(std::string* outError) {
  std::filesystem::path dir = CurrentStorageConfig().dataDir;
  std::error_code ec;
  // A folder that already exists is not an error, and outError keeps its old content on success.
  std::filesystem::create_directories(dir, ec);
  if (ec && outError) *outError = "cannot create data folder '" + dir.string() + "': " + ec.message();
  return dir;
}

std::filesystem::path SettingsFilePath() { return CurrentStorageConfig().settingsFile; }

}  // namespace engine
