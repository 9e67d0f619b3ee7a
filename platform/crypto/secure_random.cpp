/*
 * Fills a buffer from RAND_bytes chunk by chunk, stopping at the first failure.
 */
#include "platform/crypto/secure_random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <limits>

namespace engine {

bool SecureRandomBytes(std::span<std::uint8_t> outBytes) {
	// RAND_bytes takes an int length; 1 MiB always fits.
	constexpr std::size_t kChunk = 1u << 20;
	for (std::size_t off = 0; off < outBytes.size(); off += kChunk) {
		const std::size_t n = std::min(kChunk, outBytes.size() - off);
		if (RAND_bytes(outBytes.data() + off, static_cast<int>(n)) != 1) return false;
	}
	return true;
}

}  // namespace engine
