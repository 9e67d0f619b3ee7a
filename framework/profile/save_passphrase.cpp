/*
 * Resolves the pass phrase afresh on every call, so an override set or cleared later affects only
 * the calls after it; the override is one static with no lock, emptied by the reset hook.
 */
#include "framework/profile/save_passphrase.h"

#include <cstdlib>

#include "platform/core/process_reset.h"

#ifndef TAVIK_SAVE_PASSPHRASE_DEFAULT
#error "TAVIK_SAVE_PASSPHRASE_DEFAULT must be defined by the build"
#endif

namespace Tavik {
namespace {

std::optional<std::string>& Override() {
	static std::optional<std::string> value;
	return value;
}
const engine::ProcessReset resetOverride{[] { Override().reset(); }};

}  // namespace

std::string SavePassphrase() {
	if (Override()) return *Override();
	if (const char* env = std::getenv(kSavePassphraseEnv); env && *env) return env;
	return TAVIK_SAVE_PASSPHRASE_DEFAULT;
}

void SetSavePassphraseOverride(std::optional<std::string> inPassphrase) {
	// Empty becomes nullopt, because SavePassphrase tests only whether an override is present and
	// would otherwise return the empty text.
	if (inPassphrase && inPassphrase->empty()) inPassphrase.reset();
	Override() = std::move(inPassphrase);
}

bool IsWellFormedSavePassphrase(const std::string& s) {
	if (s.size() != 8) return false;
	for (std::size_t i = 0; i < 8; ++i) {
		const char c = s[i];
		const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
		const bool digit = c >= '0' && c <= '9';
		// "abcd1234" passes; "abc12345" fails at i = 3, where a letter is still required.
		if (i < 4 ? !letter : !digit) return false;
	}
	return true;
}

}  // namespace Tavik
