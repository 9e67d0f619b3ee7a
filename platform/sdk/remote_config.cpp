/*
 * Serves typed configuration values from two layers: values activated by a fetch, then the
 * defaults set by the game. A fetch reads a JSON file on a worker, merges its values under the
 * mutex and posts the outcome to the main thread queue. A fetch can be held until it is released,
 * with a flag and a count shared between the caller and the workers. Getters convert the stored
 * type on each read and fall back to the next layer when the conversion fails.
 */
#include "platform/sdk/remote_config.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/process_reset.h"
#include "platform/sdk/sdk_settings.h"
#include "platform/storage/file_write.h"
#include "platform/storage/storage_paths.h"

namespace engine::sdk {

namespace {

nlohmann::json ToJson(const RemoteValue& v) {
  return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

}  // namespace

RemoteConfig::RemoteConfig() : log_("remote_config.jsonl") {}

RemoteConfig::~RemoteConfig() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Both flags are raised under one lock: release_ wakes held workers, and stopping_ makes them
    // leave without reading a file or posting. The join follows outside the lock because the
    // workers need mutex_ to get that far.
    stopping_ = true;
    release_ = true;
    released_.notify_all();
  }
  workers_.JoinAll();
}

RemoteConfig& RemoteConfig::Shared() {
  static RemoteConfig instance;
  return instance;
}
namespace {
const ProcessReset resetShared{&RemoteConfig::ResetShared};
}  // namespace

void RemoteConfig::ResetShared() {
  RemoteConfig& rc = Shared();
  {
    std::lock_guard<std::mutex> lock(rc.mutex_);
    // Unlike in the destructor, stopping_ stays false, so held fetches run to their end and still
    // post their continuations. They are joined before the clearing below, so the values they
    // activate are wiped too.
    rc.release_ = true;
    rc.released_.notify_all();
  }
  rc.workers_.JoinAll();
  std::lock_guard<std::mutex> lock(rc.mutex_);
  // If no fetch was held, no worker lowered the flag, and the next held fetch would run straight
  // through.
  rc.release_ = false;
  rc.held_ = 0;
  rc.fetched_ = false;
  rc.activated_.clear();
  rc.defaults_.clear();
  rc.log_.Clear();
}

void RemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, RemoteValue>> defaults,
                                    std::function<void(bool ok)> continuation) {
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& [k, v] : defaults) keys.push_back({{"key", k}, {"value", ToJson(v)}});
  log_.Append({{"call", "SetDefaults"}, {"defaults", std::move(keys)}});
  // Moved only after the log entry has been built from the list. The new list replaces the old one
  // whole; keys missing from it lose their default.
  defaults_ = std::move(defaults);
  MainThreadQueue::Shared().Post([continuation = std::move(continuation)] {
    if (continuation) continuation(true);
  });
}

namespace {

// `name` as a file inside `folder`: a relative name without ".." parts, or an absolute path that
// lies inside the folder; symbolic links are followed before the check, so none leads out.
bool ResolveInsideFolder(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& out) {
  if (name.find('\0') != std::string::npos) return false;
  const std::filesystem::path given(name);
  for (const auto& part : given)
    if (part == "..") return false;
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist, so a missing file passes this
  // check and fails later, when it is read.
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  const std::filesystem::path full = std::filesystem::weakly_canonical(given.is_absolute() ? given : folder / given, ec);
  if (ec) return false;
  // Comparing by path parts avoids prefix mistakes. With base /data, /data/cfg/rc.json gives
  // cfg/rc.json and is accepted, /data2/rc.json gives ../data2/rc.json and is refused, and /data
  // itself gives "." and is refused.
  const std::filesystem::path rel = full.lexically_relative(base);
  if (rel.empty() || rel == "." || *rel.begin() == "..") return false;
  out = full;
  return true;
}

}  // namespace

void RemoteConfig::FetchAndActivateAsync(std::function<void(bool ok)> continuation) {
  const SdkSettings& s = Settings();
  std::filesystem::path file;
  std::string outside;  // why the named file is refused
  if (!s.remoteConfigFile.empty()) {
    const std::filesystem::path folder = s.eventFolder.empty() ? PersistentDataPath() : s.eventFolder;
    // A refusal does not return early; the reason travels to the worker, so the caller hears of it
    // through the continuation like any other failure.
    if (!ResolveInsideFolder(folder, s.remoteConfigFile, file)) {
      outside = "'" + s.remoteConfigFile + "' is not a file inside the data folder " + folder.string();
      file.clear();
    }
  }
  const double delay = s.remoteFetchSeconds;
  const bool hold = s.holdRemoteFetch;
  log_.Append({{"call", "FetchAndActivate"}, {"file", file.string()}});
  if (hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++held_;  // counted here, so a release right after this call reaches it
  }
  workers_.Run([this, file, outside, delay, hold, continuation = std::move(continuation)] {
    if (hold) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [this] { return release_; });
      // The last held fetch lowers the flag so that later ones wait again. Lowering it sooner
      // could leave other held workers asleep, since they test release_ when they wake.
      if (--held_ == 0 && !stopping_) release_ = false;
      if (stopping_) return;
    } else if (delay > 0) {
      // The delay applies only to fetches that are not held; a held one runs as soon as it is
      // released.
      std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    }
    // With no file configured both branches below are skipped, and the fetch succeeds with no
    // values.
    bool ok = true;
    std::map<std::string, RemoteValue> values;
    if (!outside.empty()) {
      Log::Error("RemoteConfig: fetch failed: " + outside);
      ok = false;
    } else if (!file.empty()) {
      std::string text, why;
      nlohmann::json j;
      if (!ReadFileBytes(file, text, &why)) {
        Log::Error("RemoteConfig: fetch failed: " + why);
        ok = false;
      } else {
        // Parsing runs with exceptions off, so malformed text comes back as a discarded value and
        // is handled here together with valid JSON of the wrong shape, such as [1, 2].
        j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
          Log::Error("RemoteConfig: fetch failed: " + file.string() + " is not a JSON object");
          ok = false;
        }
      }
      if (ok) {
        for (auto it = j.begin(); it != j.end(); ++it) {
          const auto& v = it.value();
          if (v.is_boolean()) values[it.key()] = v.get<bool>();
          else if (v.is_number_integer()) {
            // is_number_integer is also true for unsigned values, which can exceed the signed
            // range. 9223372036854775807 stays an integer; 9223372036854775808 is one too large
            // and is stored as a double.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
              values[it.key()] = v.get<double>();
            else
              values[it.key()] = v.get<std::int64_t>();
          } else if (v.is_number()) values[it.key()] = v.get<double>();
          else if (v.is_string()) values[it.key()] = v.get<std::string>();
          else Log::Warning("RemoteConfig: value of '" + it.key() + "' is " + v.type_name() + " (skipped)");
        }
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ok) {
        // This merges: a key absent from the new file keeps its earlier value, and a failed fetch
        // changes nothing. fetched_ likewise stays true if a later fetch fails.
        for (auto& [k, v] : values) activated_[k] = std::move(v);
        fetched_ = true;
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    // The count is still right after the moves above, which emptied the mapped values but left the
    // map's entries in place.
    log_.Append({{"call", "Fetched"}, {"ok", ok}, {"values", values.size()}});
    MainThreadQueue::Shared().Post([continuation, ok] {
      if (continuation) continuation(ok);
    });
  }, hold);
}

int RemoteConfig::ReleaseFetch() {
  std::lock_guard<std::mutex> lock(mutex_);
  const int waiting = held_;
  // With nothing held the flag stays down, so a release cannot be saved up for a future fetch.
  if (waiting > 0) {
    release_ = true;
    released_.notify_all();
  }
  return waiting;
}

int RemoteConfig::heldFetches() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

void RemoteConfig::WaitForFetches() { workers_.JoinAll(); }

bool RemoteConfig::fetched() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fetched_;
}

namespace {

// Integers widen to double, but flags and text are not converted, so the text "5" is not a number
// here.
std::optional<double> AsDouble(const RemoteValue& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return std::nullopt;
}
std::optional<std::int64_t> AsLong(const RemoteValue& v) {
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  // A double counts as whole only without a fraction: 5.0 gives 5, 5.5 gives nothing. The 9.2e18
  // bound lies just under the 64-bit limit, which keeps the cast in range.
  if (auto d = std::get_if<double>(&v))
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
  return std::nullopt;
}
std::optional<bool> AsBool(const RemoteValue& v) {
  if (auto b = std::get_if<bool>(&v)) return *b;
  // Only the exact texts "true" and "false" convert; "True" and the number 1 do not.
  if (auto s = std::get_if<std::string>(&v)) {
    if (*s == "true") return true;
    if (*s == "false") return false;
  }
  return std::nullopt;
}
std::optional<std::string> AsString(const RemoteValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  // Other types are written as JSON text, so true reads as "true" and 3 as "3"; this conversion
  // has no failing case.
  return ToJson(v).dump();
}

}  // namespace

template <class T, class Convert>
T RemoteConfig::Read(const std::string& key, const char* kind, Convert convert) const {
  // The value is copied under the lock, so converting and logging run without it while a worker
  // may be merging new values.
  std::optional<RemoteValue> active;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = activated_.find(key);
    if (it != activated_.end()) active = it->second;
  }
  if (active) {
    // If the remote value is "abc" and the default is 3, GetLong warns here and returns 3.
    if (auto v = convert(*active)) return *v;
    Log::Warning("RemoteConfig: remote '" + key + "' is not " + kind + " (the default is used)");
  }
  for (const auto& [k, v] : defaults_) {
    // The list is searched in order, so the first entry with the key decides, even if it does not
    // convert.
    if (k != key) continue;
    if (auto c = convert(v)) return *c;
    Log::Warning("RemoteConfig: default of '" + key + "' is not " + kind);
    break;
  }
  // A key found in neither layer gives 0, false or an empty text, without a warning.
  return T{};
}

double RemoteConfig::GetDouble(const std::string& key) const { return Read<double>(key, "a number", AsDouble); }
std::int64_t RemoteConfig::GetLong(const std::string& key) const { return Read<std::int64_t>(key, "a whole number", AsLong); }
bool RemoteConfig::GetBool(const std::string& key) const { return Read<bool>(key, "a flag", AsBool); }
std::string RemoteConfig::GetString(const std::string& key) const { return Read<std::string>(key, "a text", AsString); }

}  // namespace engine::sdk
