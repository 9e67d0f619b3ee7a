// PBKDF2 (RFC 2898 / 8018) with HMAC-SHA1.
//
// Usage:
//   std::optional<std::vector<uint8_t>> key = engine::Pbkdf2HmacSha1(pass, salt, 1000, 32);
//
// Pbkdf2HmacSha1 hashes the HMAC key block into an inner and an outer SHA-1 state once, and
// every iteration after the first is then one SHA-1 block through a copy of each (OpenSSL's
// block function on a prepared, already padded block): 4000 compressions for 1000 iterations
// and 32 bytes, with no allocation, no context copy through the generic digest layer and no
// wipe per iteration (the key material is wiped once at the end). Pbkdf2HmacSha1OpenSsl is
// OpenSSL's own entry point (PKCS5_PBKDF2_HMAC), kept as the reference the tests compare with;
// bench/results/crypto.md has both costs.
// std::nullopt when an argument is out of range (iterations < 1, an empty key, a length that
// does not fit an int) or OpenSSL reports a failure; never a key of zeros.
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

std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1OpenSsl(std::string_view inPassword,
                                                               std::span<const std::uint8_t> inSalt, int inIterations,
                                                               std::size_t inKeyLength);

}  // namespace engine
