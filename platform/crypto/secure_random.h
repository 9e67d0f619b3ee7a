// Cryptographic random bytes from OpenSSL's RAND_bytes (seeded from the OS).
//
// Usage:
//   std::array<uint8_t, 32> salt;
//   if (!engine::SecureRandomBytes(salt)) { /* the generator failed: do not use salt */ }
//
// Returns false when the generator cannot deliver (e.g. not seeded); the buffer
// must then not be used. Never falls back to a weaker source.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

[[nodiscard]] bool SecureRandomBytes(std::span<std::uint8_t> outBytes);

}  // namespace engine
