#pragma once
// DevBuild: whether this is a development build, the one switch every developer shortcut checks.
//
//   if (Tavik::DevBuild::Enabled() && engine::Input::GetKeyDown(engine::KeyCode::U)) ...
//   Tavik::DevBuild::SetEnabled(true);   // tests, or the app's --dev flag
//
// Starts on when the build defines GAME_DEVELOPMENT (the CMake option of that name: on in the ci
// and bench presets, off in release and headless), else off; `game --dev` turns it on in any
// build. engine::ResetProcessState() puts it back to the build's start value. Main thread only.
#include "platform/core/process_reset.h"

namespace Tavik {

class DevBuild {
 public:
  static bool Enabled() { return enabled_; }
  static void SetEnabled(bool on) { enabled_ = on; }

 private:
#ifdef GAME_DEVELOPMENT
  static constexpr bool kBuildDefault = true;
#else
  static constexpr bool kBuildDefault = false;
#endif
  static inline bool enabled_ = kBuildDefault;
  static inline const engine::ProcessReset resetEnabled_{[] { enabled_ = kBuildDefault; }};
};

}  // namespace Tavik
