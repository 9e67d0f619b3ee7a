// UTF-8 repair for text that comes from outside (files, decrypted bytes).
#pragma once

#include <string>
#include <string_view>

namespace Tavik {

// Returns the text with every ill-formed sequence replaced by U+FFFD (one per
// maximal ill-formed subpart, as the Unicode standard recommends): stray
// continuation bytes, truncated sequences, overlong forms, surrogates and code
// points above U+10FFFF. Well-formed text comes back unchanged. When
// outReplaced is given it is set to whether anything was replaced.
std::string ReplaceInvalidUtf8(std::string_view inText, bool* outReplaced = nullptr);

}  // namespace Tavik
