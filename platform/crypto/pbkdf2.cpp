#include "platform/crypto/pbkdf2.h"

#include <openssl/evp.h>

#include <limits>

namespace engine {

std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::string_view inPassword,
                                                        std::span<const std::uint8_t> inSalt, int inIterations,
                                                        std::size_t inKeyLength) {
	constexpr auto kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
	if (inIterations < 1 || inKeyLength == 0 || inPassword.size() > kIntMax || inSalt.size() > kIntMax ||
	    inKeyLength > kIntMax)
		return std::nullopt;
	std::vector<std::uint8_t> key(inKeyLength);
	static const unsigned char kEmpty = 0;
	const int ok = PKCS5_PBKDF2_HMAC(inPassword.empty() ? reinterpret_cast<const char*>(&kEmpty) : inPassword.data(),
	                                 static_cast<int>(inPassword.size()), inSalt.empty() ? &kEmpty : inSalt.data(),
	                                 static_cast<int>(inSalt.size()), inIterations, EVP_sha1(),
	                                 static_cast<int>(inKeyLength), key.data());
	if (ok != 1) return std::nullopt;
	return key;
}

}  // namespace engine
