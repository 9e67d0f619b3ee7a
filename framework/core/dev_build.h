#pragma once
// DevBuild: whether this is a development build, the one switch every developer shortcut checks.
//
//   if (Tavik::DevBuild::Enabled() && engine::Input::GetKeyDown(engine::KeyCode::U)) ...
//   Tavik::DevBuild::SetEnabled(true);   // tests, or the app's --dev flag
//
// Starts on when the build defines GAME_DEVELOPMENT, else off. Main thread only.
namespace Tavik {

class DevBuild {
 public:
  static bool Enabled() { return enabled_; }
  static void SetEnabled(bool on) { enabled_ = on; }

 private:
#ifdef GAME_DEVELOPMENT
  static inline bool enabled_ = true;
#else
  static inline bool enabled_ = false;
#endif
};

}  // namespace Tavik
