// Base64 (RFC 4648 standard alphabet, "=" padding, no line breaks) over OpenSSL.
//
// Usage:
//   std::string text = engine::Base64Encode(bytes);
//   std::optional<std::vector<uint8_t>> bytes = engine::Base64Decode(text);
//
// Decoding is strict: the length must be a multiple of 4, only the 64 alphabet
// characters may appear, and "=" only as the last one or two characters. No
// whitespace or line break is accepted (strip it first if a format allows it).
// The decoded length is exact: OpenSSL's block decoder always yields a multiple
// of 3, so the "=" padding is counted and removed here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const std::uint8_t> inBytes);

// std::nullopt on any text that is not canonical-length Base64.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view inText);

}  // namespace engine
