/*
 * Walks the text once, copying well-formed sequences and writing U+FFFD for the rest; each pass of
 * the outer loop consumes at least one byte, so it ends on any input.
 */
#include "framework/profile/utf8.h"

#include <cstdint>

namespace Tavik {

std::string ReplaceInvalidUtf8(std::string_view inText, bool* outReplaced) {
	static constexpr char kReplacement[] = "\xEF\xBF\xBD";
	std::string out;
	out.reserve(inText.size());
	bool replaced = false;
	const std::size_t n = inText.size();
	std::size_t i = 0;
	while (i < n) {
		const auto b = static_cast<std::uint8_t>(inText[i]);
		if (b < 0x80) {
			out += static_cast<char>(b);
			++i;
			continue;
		}
		int need = 0;
		std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
		if (b >= 0xC2 && b <= 0xDF) need = 1;
		else if (b == 0xE0) need = 2, lo = 0xA0;
		else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) need = 2;
		else if (b == 0xED) need = 2, hi = 0x9F;  // no surrogates
		else if (b == 0xF0) need = 3, lo = 0x90;
		else if (b >= 0xF1 && b <= 0xF3) need = 3;
		else if (b == 0xF4) need = 3, hi = 0x8F;  // nothing above U+10FFFF
		// Still 0 for lead bytes 80 to C1 and F5 to FF, which can start no sequence. C0 80
		// therefore gives two replacements, one per byte.
		if (need == 0) {
			out += kReplacement;
			replaced = true;
			++i;
			continue;
		}
		std::size_t j = i + 1;
		bool ok = true;
		for (int k = 0; k < need; ++k, ++j) {
			if (j >= n) {
				ok = false;
				break;
			}
			const auto c = static_cast<std::uint8_t>(inText[j]);
			if (c < lo || c > hi) {
				ok = false;
				break;
			}
			// Only the first continuation byte has a narrowed range; later ones take the full 80
			// to BF.
			lo = 0x80;
			hi = 0xBF;
		}
		if (ok) {
			out.append(inText.substr(i, j - i));
		} else {
			out += kReplacement;  // the offending byte at j is looked at again
			replaced = true;
		}
		// For E2 82 41, j stops at the 41: one replacement covers E2 82, and the next pass copies
		// "A".
		i = j;
	}
	if (outReplaced) *outReplaced = replaced;
	return out;
}

}  // namespace Tavik
