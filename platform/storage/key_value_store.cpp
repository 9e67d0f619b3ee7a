/*
 * Keeps small settings in a map and mirrors them in one JSON file. Construction runs Load, which
 * either fills values_ from the file's three sections or tries to move an unusable file aside and
 * starts empty. Getters and setters then touch only the map, and Flush rebuilds the whole document
 * from it. keepPending_ links the two ends: Load raises it for a file it could not use, and Flush
 * will not write while that file sits at file_ and cannot be moved.
 */
#include "platform/storage/key_value_store.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/process_reset.h"
#include "platform/storage/storage_log.h"
#include "platform/storage/storage_paths.h"

namespace engine {
namespace {

using json = nlohmann::json;

std::unique_ptr<KeyValueStore>& SharedSlot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}
// A new game reads the settings from disk again.
const ProcessReset resetSharedStore{&KeyValueStore::ResetShared};

// JSON has no literal for non-finite numbers, so they become strings. A finite float widens to
// double without loss, so the cast back in FloatFromJson yields the same value.
json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return static_cast<double>(f);
}

// Whole numbers are accepted too, so a stored 2 reads as 2.0. On false, out is not written and
// must not be read.
bool FloatFromJson(const json& j, float& out) {
  if (j.is_number()) {
    out = static_cast<float>(j.get<double>());
    return true;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "nan") { out = std::numeric_limits<float>::quiet_NaN(); return true; }
    if (s == "inf") { out = std::numeric_limits<float>::infinity(); return true; }
    if (s == "-inf") { out = -std::numeric_limits<float>::infinity(); return true; }
  }
  return false;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

KeyValueStore& KeyValueStore::Shared() {
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<KeyValueStore>(SettingsFilePath());
  return *slot;
}

void KeyValueStore::ResetShared() { SharedSlot().reset(); }

void KeyValueStore::Load() {
  std::error_code ec;
  // Runs before the existence check because a crash in the very first Flush can leave a temporary
  // file and no settings file.
  RemoveStaleTempFiles(file_);
  // symlink_status does not follow links, so a dangling link counts as present and is handled as
  // an unusable file instead of a fresh start.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
  std::string bytes, err;
  std::string problem;
  json root;
  if (!ReadFileBytes(file_, bytes, &err)) {
    problem = err;
  } else {
    root = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
      problem = "'" + file_.string() + "' is corrupt (not valid JSON)";
    } else if (!root.is_object()) {
      problem = "'" + file_.string() + "' is corrupt (expected a JSON object at the top)";
    } else {
      // items() below also walks arrays, so without this check "int":[5] would load as key "0". An
      // absent section is fine and loads nothing.
      for (const char* section : {"int", "float", "string"}) {
        if (root.contains(section) && !root[section].is_object()) {
          problem = "'" + file_.string() + "' is corrupt (section '" + section + "' is not an object)";
          break;
        }
      }
    }
  }
  if (!problem.empty()) {
    // The player's settings may still be in there: keep the file, never write over it.
    keepPending_ = true;
    // KeepUnusableFile runs while this message is built and clears keepPending_ if the move works,
    // so the flag has to be set before this line.
    loadError_ = "settings: " + problem + "; " + KeepUnusableFile() + "; starting with default settings";
    detail::StorageError(loadError_);
    return;
  }
  // A bad entry does not stop the load, but it never enters values_, so the next successful Flush
  // writes the file without it.
  auto skip = [&](const std::string& key, const char* kind) {
    detail::StorageWarning("settings: '" + file_.string() + "': key '" + key + "' is not a " +
                           kind + "; skipped");
  };
  if (auto it = root.find("int"); it != root.end()) {
    for (auto& [k, v] : it->items()) {
      // The range is tested in 64 bits before narrowing, so 2147483648 is skipped rather than
      // wrapped to a negative int.
      if (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
          v.get<long long>() <= std::numeric_limits<int>::max())
        values_[k] = v.get<int>();
      else
        skip(k, "32-bit integer");
    }
  }
  if (auto it = root.find("float"); it != root.end()) {
    for (auto& [k, v] : it->items()) {
      float f;
      if (FloatFromJson(v, f)) values_[k] = f; else skip(k, "number");
    }
  }
  if (auto it = root.find("string"); it != root.end()) {
    for (auto& [k, v] : it->items()) {
      if (v.is_string()) values_[k] = v.get<std::string>(); else skip(k, "string");
    }
  }
}

// get_if yields null when the key holds another kind, so a value stored by SetFloat is not
// converted here.
int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) { values_[key] = value; dirty_ = true; }
void KeyValueStore::SetFloat(const std::string& key, float value) { values_[key] = value; dirty_ = true; }
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void KeyValueStore::DeleteAll() {
  // Tested before clear(), since afterwards the map would always look empty.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

// On success this clears keepPending_ and records keptAs_; on failure both stay as they were,
// which lets Flush try again.
std::string KeyValueStore::KeepUnusableFile() {
  KeepAsideResult kept = KeepAside(file_);
  if (!kept) return "could not keep it aside (" + kept.error + "), so it is not written over";
  keepPending_ = false;
  keptAs_ = kept.keptAs;
  return "kept as '" + kept.keptAs.string() + "'";
}

WriteStatus KeyValueStore::Flush() {
  if (keepPending_) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
      KeepUnusableFile();
      if (keepPending_) {
        WriteStatus refused = WriteStatus::Fail("settings: not writing over the unreadable '" + file_.string() +
                                                "': it could not be kept aside");
        detail::StorageError(refused.error);
        return refused;
      }
    } else {
      keepPending_ = false;  // gone meanwhile: nothing left to lose
    }
  }
  json root = json::object();
  root["version"] = 1;
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (const auto& [k, v] : values_) {
    if (auto i = std::get_if<int>(&v)) ints[k] = *i;
    else if (auto f = std::get_if<float>(&v)) floats[k] = FloatToJson(*f);
    else strings[k] = std::get<std::string>(v);
  }
  root["int"] = std::move(ints);
  root["float"] = std::move(floats);
  root["string"] = std::move(strings);
  std::error_code ec;
  // An error here is not reported on its own; a folder that is still missing makes WriteFileAtomic
  // fail, and that status reaches the caller.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Invalid UTF-8 in a string must not throw out of Flush: replace bad bytes.
  WriteStatus s = WriteFileAtomic(file_, root.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
  if (!s) {
    detail::StorageError("settings: " + s.error);
    return s;
  }
  dirty_ = false;
  return s;
}

}  // namespace engine
