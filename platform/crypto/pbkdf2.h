// PBKDF2 (RFC 2898 / 8018) with HMAC-SHA1, over OpenSSL's PKCS5_PBKDF2_HMAC.
//
// Usage:
//   std::optional<std::vector<uint8_t>> key = engine::Pbkdf2HmacSha1(pass, salt, 1000, 32);
//
// Cost: linear in the iteration count; 1000 iterations for 32 bytes (two SHA-1
// output blocks, so 4000 SHA-1 compressions) is about 0.5-1 ms on one core.
// std::nullopt only when OpenSSL reports a failure (or an argument does not fit
// its int parameters); never a key of zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::string_view inPassword,
                                                        std::span<const std::uint8_t> inSalt, int inIterations,
                                                        std::size_t inKeyLength);

}  // namespace engine
