/*
 * Models phone features by logging each request and keeping accepted ones in a bounded history
 * that tests can read. Links pass a syntax check, then the history, then the installed opener,
 * whose answer is returned to the caller. The build version is looked up afresh on each call, so a
 * changed override takes effect at once.
 */
#include "platform/sdk/phone_bridge.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/process_reset.h"

namespace engine {

namespace {
constexpr int kDefaultBuildVersion = 30;
constexpr std::size_t kHistoryLimit = 256;

bool AcceptableLink(const std::string& url) {
  // The length 3 is given because the literal starts with a NUL; without it the view would be
  // empty and match nothing.
  if (url.empty() || url.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) return false;
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return true;
  // name://... with a plain scheme name
  const auto colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return url.rfind("file:", 0) != 0 && url.rfind("javascript:", 0) != 0;
}
}  // namespace

PhoneBridge& PhoneBridge::Get() {
  static PhoneBridge bridge;
  return bridge;
}
namespace {
const ProcessReset resetBridge{[] { PhoneBridge::Get().Reset(); }};
}  // namespace

int PhoneBridge::BuildVersion() const {
  if (buildVersion_) return *buildVersion_;
  if (const char* env = std::getenv("TAVIK_PHONE_SDK_INT")) {
    int v = 0;
    const char* end = env + std::char_traits<char>::length(env);
    auto r = std::from_chars(env, end, v);
    // Both tests are needed: "26" is accepted, while "26a" parses as 26 but stops before the end.
    // Empty or overflowing text sets an error code; these cases warn and use the default.
    if (r.ec == std::errc() && r.ptr == end) return v;
    Log::Warning(std::string("[phone] TAVIK_PHONE_SDK_INT is not a whole number: '") + env + "'");
  }
  return kDefaultBuildVersion;
}

void PhoneBridge::SetBuildVersion(std::optional<int> version) { buildVersion_ = version; }

bool PhoneBridge::CreatePlugin() {
  if (!pluginAvailable_) {
    Log::Error("[phone] the utility plug-in is not available");
    return false;
  }
  return true;
}

void PhoneBridge::Keep(Record r) {
  history_.push_back(std::move(r));
  while (history_.size() > kHistoryLimit) history_.pop_front();
}

void PhoneBridge::ShowToast(std::string_view text) {
  Log::Info("[phone] toast: " + std::string(text));
  Keep({Record::Kind::Toast, 0, 0, std::string(text)});
}

void PhoneBridge::Vibrate(int durationMs, int amplitude) {
  if (durationMs <= 0) {
    Log::Warning("[phone] vibrate refused: duration " + std::to_string(durationMs) + " ms");
    return;
  }
  // Clamped before logging, so the log and the history show the value in effect: 0 becomes 1 and
  // 300 becomes 255.
  amplitude = std::clamp(amplitude, 1, 255);
  Log::Info("[phone] vibrate " + std::to_string(durationMs) + " ms amplitude " + std::to_string(amplitude));
  Keep({Record::Kind::Vibrate, durationMs, amplitude, {}});
}

void PhoneBridge::VibrateDefault() {
  Log::Info("[phone] vibrate default");
  Keep({Record::Kind::VibrateDefault, 0, 0, {}});
}

bool PhoneBridge::OpenLink(const std::string& url) {
  if (!AcceptableLink(url)) {
    Log::Warning("[phone] open link refused: '" + url + "'");
    return false;
  }
  // Kept before the opener is looked up, so the history also holds links that passed the check but
  // were not opened.
  Keep({Record::Kind::OpenLink, 0, 0, url});
  if (!opener_) {
    Log::Info("[phone] open link (no browser here): " + url);
    return false;
  }
  Log::Info("[phone] open link: " + url);
  return opener_(url);
}

void PhoneBridge::Reset() {
  buildVersion_.reset();
  pluginAvailable_ = true;
  opener_ = nullptr;
  history_.clear();
}

}  // namespace engine
