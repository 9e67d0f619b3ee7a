/*
 * Turns text into a self-contained Base64 string and back. Encrypt draws the salt and IV and
 * leaves the rest to EncryptWith, which puts both in front of the ciphertext; TryDecrypt cuts them
 * off again, so a reader needs only the pass phrase. Decrypt wraps TryDecrypt, turning a failed
 * status into an exception and repairing the text. No state is kept between calls.
 */
#include "framework/profile/security.h"

#include <algorithm>
#include <cstring>

#include "framework/profile/utf8.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/rijndael256.h"
#include "platform/crypto/secure_random.h"

namespace Tavik {
namespace {

// Reads exactly kSaltSize bytes from inSalt, so the caller must have that many; TryDecrypt calls
// it only after its size check. The result is 256 / 8 = 32 bytes, and the intermediate buffer is
// zeroed once copied.
std::optional<engine::Rijndael256::Key> DeriveKey(std::string_view inPassPhrase, const std::uint8_t* inSalt) {
	auto key = engine::Pbkdf2HmacSha1(inPassPhrase, std::span<const std::uint8_t>(inSalt, Security::kSaltSize),
	                                  Security::DerivationIterations, Security::Keysize / 8);
	if (!key) return std::nullopt;
	engine::Rijndael256::Key out;
	std::copy(key->begin(), key->end(), out.begin());
	std::fill(key->begin(), key->end(), 0);
	return out;
}

}  // namespace

const char* ToString(DecryptStatus inStatus) {
	switch (inStatus) {
		case DecryptStatus::Ok: return "ok";
		case DecryptStatus::NotBase64: return "not Base64 text";
		case DecryptStatus::BadLayout: return "too short or not whole cipher blocks";
		case DecryptStatus::BadPadding: return "wrong pass phrase or damaged data";
		case DecryptStatus::KeyDerivationFailed: return "key derivation failed";
	}
	return "?";
}

Security::Entropy Security::Generate256BitsOfRandomEntropy() {
	Entropy e;
	if (!engine::SecureRandomBytes(e)) throw SecurityError("the cryptographic random source failed");
	return e;
}

std::string Security::Encrypt(std::string_view inPlainText, std::string_view inPassPhrase) {
	const Entropy salt = Generate256BitsOfRandomEntropy();
	const Entropy iv = Generate256BitsOfRandomEntropy();
	return EncryptWith(inPlainText, inPassPhrase, salt, iv);
}

std::string Security::EncryptWith(std::string_view inPlainText, std::string_view inPassPhrase, const Entropy& inSalt,
                                  const Entropy& inIv) {
	auto key = DeriveKey(inPassPhrase, inSalt.data());
	if (!key) throw SecurityError("key derivation failed");
	const auto* plain = reinterpret_cast<const std::uint8_t*>(inPlainText.data());
	std::vector<std::uint8_t> cipher =
	    engine::Rijndael256CbcEncrypt(*key, inIv, std::span<const std::uint8_t>(plain, inPlainText.size()));
	key->fill(0);
	std::vector<std::uint8_t> all;
	// A 100-byte text pads to 128 bytes, so this holds 32 + 32 + 128 = 192 bytes, which become 256
	// Base64 characters.
	all.reserve(kSaltSize + kIvSize + cipher.size());
	all.insert(all.end(), inSalt.begin(), inSalt.end());
	all.insert(all.end(), inIv.begin(), inIv.end());
	all.insert(all.end(), cipher.begin(), cipher.end());
	return engine::Base64Encode(all);
}

DecryptResult Security::TryDecrypt(std::string_view inCipherText, std::string_view inPassPhrase) {
	DecryptResult r;
	auto all = engine::Base64Decode(inCipherText);
	if (!all) {
		r.status = DecryptStatus::NotBase64;
		return r;
	}
	constexpr std::size_t kHead = kSaltSize + kIvSize;
	constexpr std::size_t kBlock = engine::Rijndael256::kBlockSize;
	// The least valid size is 64 + 32 = 96 bytes, since padding gives even an empty text one
	// block. The size is compared first because the unsigned subtraction would wrap for shorter
	// input. With 100 bytes, 36 % 32 leaves 4, so the layout is bad.
	if (all->size() < kHead + kBlock || (all->size() - kHead) % kBlock != 0) {
		r.status = DecryptStatus::BadLayout;
		return r;
	}
	auto key = DeriveKey(inPassPhrase, all->data());
	if (!key) {
		r.status = DecryptStatus::KeyDerivationFailed;
		return r;
	}
	engine::Rijndael256::Block iv;
	std::memcpy(iv.data(), all->data() + kSaltSize, kIvSize);
	auto plain = engine::Rijndael256CbcDecrypt(
	    *key, iv, std::span<const std::uint8_t>(all->data() + kHead, all->size() - kHead));
	key->fill(0);
	if (!plain) {
		r.status = DecryptStatus::BadPadding;
		return r;
	}
	// The status is still Ok from its default. Ok means the padding matched, so whether the bytes
	// form a record is for the caller to check.
	r.bytes.assign(plain->begin(), plain->end());
	return r;
}

std::string Security::Decrypt(std::string_view inCipherText, std::string_view inPassPhrase) {
	DecryptResult r = TryDecrypt(inCipherText, inPassPhrase);
	if (!r) throw SecurityError(std::string("cannot decrypt: ") + ToString(r.status));
	return ReplaceInvalidUtf8(r.bytes);
}

}  // namespace Tavik
