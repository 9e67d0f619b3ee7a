// Scripted input files: every value that reaches a number is range-checked before it is used.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string text(reinterpret_cast<const char*>(data), size);
	std::string error;
	auto script = engine::ScriptedInput::FromJsonText(text, "fuzz.json", &error);
	if (!script && error.empty()) __builtin_trap();  // a refusal always says why
	return 0;
}
