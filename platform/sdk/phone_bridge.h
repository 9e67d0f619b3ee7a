#pragma once
// PhoneBridge: the stand-in for the phone's runtime on this platform: short toasts, vibration,
// the build version (the Android SDK_INT the game gates amplitude control on), opening links and
// the app-installed query.
//
// Usage:
//   engine::PhoneBridge& phone = engine::PhoneBridge::Get();
//   phone.ShowToast("No internet connection. Try again");
//   if (phone.BuildVersion() > 25) phone.Vibrate(40, 100); else phone.VibrateDefault();
//   phone.OpenLink("https://example.org/");
//
// Semantics
// - Everything is logged as one info line so headless runs show what the player would feel or
//   see: "[phone] toast: <text>", "[phone] vibrate 40 ms amplitude 100",
//   "[phone] vibrate default", "[phone] open link: <url>". Each call is also kept in history()
//   (for tests; bounded to the last 256 entries).
// - Vibrate(durationMs, amplitude): a duration <= 0 is refused (logged as a warning, nothing
//   recorded); the amplitude is clamped to the device scale 1..255.
// - BuildVersion(): a setting, not a probe: SetBuildVersion, else the environment variable
//   TAVIK_PHONE_SDK_INT (a whole number), else 30.
// - The utility plug-in (the object vibrations go through) can be switched off with
//   SetPluginAvailable(false) to model a failed set-up; CreatePlugin() then reports failure.
// - OpenLink goes through the link opener (SetLinkOpener; the windowed app installs the
//   window's URL opener). Without one it is a logged no-op that answers false. Links other than
//   http(s):// and name:// are refused before reaching the opener.
// - IsAppInstalled answers false on this platform.
// Main thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PhoneBridge {
 public:
  struct Record {
    enum class Kind { Toast, Vibrate, VibrateDefault, OpenLink } kind = Kind::Toast;
    int durationMs = 0;
    int amplitude = 0;
    std::string text;  // toast text or link
  };

  static PhoneBridge& Get();

  // --- Device facts ---
  int BuildVersion() const;
  void SetBuildVersion(std::optional<int> version);  // nullopt: back to the environment / default
  bool HasActivity() const { return pluginAvailable_; }
  bool pluginAvailable() const { return pluginAvailable_; }
  void SetPluginAvailable(bool available) { pluginAvailable_ = available; }
  // The plug-in set-up step; false (with an error logged) when the plug-in is not available.
  bool CreatePlugin();

  // --- Calls ---
  void ShowToast(std::string_view text);
  void Vibrate(int durationMs, int amplitude);
  void VibrateDefault();
  bool OpenLink(const std::string& url);
  bool IsAppInstalled(std::string_view bundleId) const { return false; }

  using LinkOpener = std::function<bool(const std::string& url)>;
  void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }

  const std::deque<Record>& history() const { return history_; }
  void ClearHistory() { history_.clear(); }
  // Back to the defaults (tests): plug-in available, no version override, no opener, no history.
  void Reset();

 private:
  void Keep(Record r);
  std::optional<int> buildVersion_;
  bool pluginAvailable_ = true;
  LinkOpener opener_;
  std::deque<Record> history_;
};

}  // namespace engine
