#include "platform/crypto/pbkdf2.h"

// The SHA-1 block function is OpenSSL's low-level interface (deprecated for new code in
// OpenSSL 3, still exported): the one way to hash a prepared block without the generic digest
// layer's per-call overhead.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t kBlock = SHA_CBLOCK;     // 64
constexpr std::size_t kDigest = SHA_DIGEST_LENGTH;  // 20

bool ArgumentsFit(std::string_view inPassword, std::span<const std::uint8_t> inSalt, int inIterations,
                  std::size_t inKeyLength) {
	constexpr auto kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
	return inIterations >= 1 && inKeyLength > 0 && inPassword.size() <= kIntMax && inSalt.size() <= kIntMax &&
	       inKeyLength <= kIntMax;
}

void StoreDigest(const SHA_CTX& inState, std::uint8_t* outDigest) {
	const SHA_LONG words[5] = {inState.h0, inState.h1, inState.h2, inState.h3, inState.h4};
	for (int i = 0; i < 5; ++i) {
		outDigest[4 * i + 0] = static_cast<std::uint8_t>(words[i] >> 24);
		outDigest[4 * i + 1] = static_cast<std::uint8_t>(words[i] >> 16);
		outDigest[4 * i + 2] = static_cast<std::uint8_t>(words[i] >> 8);
		outDigest[4 * i + 3] = static_cast<std::uint8_t>(words[i]);
	}
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::string_view inPassword,
                                                        std::span<const std::uint8_t> inSalt, int inIterations,
                                                        std::size_t inKeyLength) {
	if (!ArgumentsFit(inPassword, inSalt, inIterations, inKeyLength)) return std::nullopt;

	// HMAC's key block: the password, or its digest when longer than a block, zero-padded.
	std::array<std::uint8_t, kBlock> key{};
	if (inPassword.size() > kBlock) {
		SHA1(reinterpret_cast<const unsigned char*>(inPassword.data()), inPassword.size(), key.data());
	} else {
		std::memcpy(key.data(), inPassword.data(), inPassword.size());
	}
	// The inner and outer hash states after the padded key: computed once, copied per use.
	SHA_CTX inner, outer;
	std::array<std::uint8_t, kBlock> pad;
	SHA1_Init(&inner);
	for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
	SHA1_Update(&inner, pad.data(), kBlock);
	SHA1_Init(&outer);
	for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5c;
	SHA1_Update(&outer, pad.data(), kBlock);

	// The last block of hashing one 20-byte message after the key block: the message, 0x80, zeros
	// and the bit length of the whole input (64 + 20 bytes) in big-endian order.
	std::array<std::uint8_t, kBlock> block{};
	block[kDigest] = 0x80;
	constexpr std::uint64_t kBits = (kBlock + kDigest) * 8;
	for (int i = 0; i < 8; ++i) block[kBlock - 1 - i] = static_cast<std::uint8_t>(kBits >> (8 * i));

	std::vector<std::uint8_t> out(inKeyLength);
	std::uint8_t u[kDigest], t[kDigest];
	SHA_CTX ctx;
	for (std::uint32_t index = 1, done = 0; done < inKeyLength; ++index) {
		// U1 = HMAC(password, salt || INT(index)), through the general path.
		const std::uint8_t counter[4] = {static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
		                                 static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
		ctx = inner;
		SHA1_Update(&ctx, inSalt.data(), inSalt.size());
		SHA1_Update(&ctx, counter, sizeof counter);
		SHA1_Final(u, &ctx);
		ctx = outer;
		SHA1_Update(&ctx, u, kDigest);
		SHA1_Final(u, &ctx);
		std::memcpy(t, u, kDigest);
		// U2 .. Uc: each one block through the inner state and one through the outer.
		std::memcpy(block.data(), u, kDigest);
		for (int i = 1; i < inIterations; ++i) {
			ctx = inner;
			SHA1_Transform(&ctx, block.data());
			StoreDigest(ctx, block.data());
			ctx = outer;
			SHA1_Transform(&ctx, block.data());
			StoreDigest(ctx, block.data());
			for (std::size_t k = 0; k < kDigest; ++k) t[k] ^= block[k];
		}
		const std::size_t take = std::min(kDigest, inKeyLength - done);
		std::memcpy(out.data() + done, t, take);
		done += take;
	}
	OPENSSL_cleanse(key.data(), key.size());
	OPENSSL_cleanse(pad.data(), pad.size());
	OPENSSL_cleanse(block.data(), block.size());
	OPENSSL_cleanse(u, sizeof u);
	OPENSSL_cleanse(t, sizeof t);
	OPENSSL_cleanse(&inner, sizeof inner);
	OPENSSL_cleanse(&outer, sizeof outer);
	OPENSSL_cleanse(&ctx, sizeof ctx);
	return out;
}

std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1OpenSsl(std::string_view inPassword,
                                                               std::span<const std::uint8_t> inSalt, int inIterations,
                                                               std::size_t inKeyLength) {
	if (!ArgumentsFit(inPassword, inSalt, inIterations, inKeyLength)) return std::nullopt;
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
