#pragma once
// Local stand-in of the remote-configuration service.
//
//   auto& rc = engine::sdk::RemoteConfig::Shared();
//   rc.SetDefaultsAsync({{"games_for_interstitial", std::int64_t{10}}, {"cheat_enabled", true}},
//                       [](bool ok) { ... });                  // runs on the main thread
//   rc.FetchAndActivateAsync([](bool ok) { ... });             // runs on the main thread
//   std::int64_t games = rc.GetLong("games_for_interstitial");
//
// Semantics
// - SetDefaultsAsync stores the defaults at once (in the order given) and hands the continuation
//   to the main thread (MainThreadQueue; run at the next frame's step 8).
// - FetchAndActivateAsync works on a worker thread: it waits remoteFetchSeconds of real time (or,
//   with holdRemoteFetch, until ReleaseFetch), reads the JSON object in the file that
//   remoteConfigFile names (a name in the data folder, or an absolute path inside it; anything
//   that leads out of the folder, through "..", another path or a link, fails the fetch), activates its
//   values, and hands the continuation to the main thread with the result. No file named: the
//   fetch succeeds with no remote values (defaults only). A missing or unreadable file, or one
//   that is not a JSON object, fails the fetch (logged) and activates nothing. A value whose
//   type is not a number, a flag or a string is skipped with a warning.
// - Get*: the activated value, else the default, else 0 / false / "". A value of another type
//   converts where it makes sense (a whole number reads as a double; a double with no fraction
//   as a whole number; "true"/"false" strings as flags); otherwise the default is answered and
//   a warning logged.
// - Records ({"call": ...}) go to memory and to "remote_config.jsonl".
// Reads are main-thread calls; the activated values are guarded for the worker.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <condition_variable>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sdk/sdk_runtime.h"

namespace engine::sdk {

using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;

class RemoteConfig {
 public:
  static RemoteConfig& Shared();
  // Joins the workers, then forgets defaults, activated values and records (tests).
  static void ResetShared();
  // Releases held fetches and joins the workers; their continuations are dropped.
  ~RemoteConfig();

  void SetDefaultsAsync(std::vector<std::pair<std::string, RemoteValue>> defaults,
                        std::function<void(bool ok)> continuation);
  void FetchAndActivateAsync(std::function<void(bool ok)> continuation);
  // Lets held fetches go on (holdRemoteFetch). Returns how many were waiting.
  int ReleaseFetch();
  int heldFetches() const;
  // Joins the fetch workers (their continuations are then waiting in the main-thread queue).
  void WaitForFetches();

  double GetDouble(const std::string& key) const;
  std::int64_t GetLong(const std::string& key) const;
  bool GetBool(const std::string& key) const;
  std::string GetString(const std::string& key) const;

  const std::vector<std::pair<std::string, RemoteValue>>& defaults() const { return defaults_; }
  bool fetched() const;
  JsonLinesLog& log() { return log_; }

 private:
  RemoteConfig();
  template <class T, class Convert>
  T Read(const std::string& key, const char* kind, Convert convert) const;

  JsonLinesLog log_;
  std::vector<std::pair<std::string, RemoteValue>> defaults_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  bool stopping_ = false;
  int held_ = 0;
  bool fetched_ = false;
  std::map<std::string, RemoteValue> activated_;
  Workers workers_;
};

}  // namespace engine::sdk
