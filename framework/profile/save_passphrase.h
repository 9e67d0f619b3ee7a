// The save file's pass phrase: a setting, never logged or shown.
//
// Usage:
//   std::string pass = Tavik::SavePassphrase();
//
// Where it comes from, strongest first:
//   1. SetSavePassphraseOverride(...) at run time (e.g. from a settings hook or a
//      tool's --passphrase option);
//   2. the environment variable TAVIK_SAVE_PASSPHRASE, when set and not empty;
//   3. the build's value, the CMake cache option TAVIK_SAVE_PASSPHRASE (four
//      letters and four digits).
// A save file can only be read with the pass phrase that wrote it, so changing
// the build's value makes older files unreadable (they are kept aside, and a new
// profile starts).
#pragma once

#include <optional>
#include <string>

namespace Tavik {

inline constexpr const char* kSavePassphraseEnv = "TAVIK_SAVE_PASSPHRASE";

std::string SavePassphrase();

// Replaces the pass phrase for the rest of the run; std::nullopt (or an empty
// text) goes back to the environment and the build's value.
void SetSavePassphraseOverride(std::optional<std::string> inPassphrase);

// Four letters followed by four digits: the form the build's value must have.
bool IsWellFormedSavePassphrase(const std::string& inPassphrase);

}  // namespace Tavik
