// The save file's string cipher.
//
// Usage:
//   std::string file = Tavik::Security::Encrypt(json, passphrase);      // fresh salt and IV
//   std::string json = Tavik::Security::Decrypt(file, passphrase);      // throws SecurityError
//   Tavik::DecryptResult r = Tavik::Security::TryDecrypt(file, passphrase);  // no throw
//
// Format: Base64 (standard alphabet, "=" padding) of salt (32 bytes) + IV (32
// bytes) + ciphertext, the ciphertext being Rijndael with a 256-bit block and a
// 256-bit key in CBC mode with PKCS7 padding of the text's bytes. The key is
// PBKDF2-HMAC-SHA1 of the pass phrase's bytes with the salt, DerivationIterations
// iterations, Keysize / 8 bytes.
//
// Cost: every Encrypt and Decrypt derives a key (about 0.5-1 ms, see
// bench/results/crypto.md); the cipher itself is negligible for a record.
//
// The pass phrase is a secret: nothing here logs or returns it in an error.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tavik {

// Bad input to Decrypt (not Base64, too short, wrong pass phrase or damaged
// data), or a failure of the random source or the key derivation.
class SecurityError : public std::runtime_error {
public:
	using std::runtime_error::runtime_error;
};

enum class DecryptStatus {
	Ok,
	NotBase64,         // the text is not Base64
	BadLayout,         // shorter than salt + IV + one block, or not whole blocks
	BadPadding,        // wrong pass phrase or damaged data
	KeyDerivationFailed,
};

const char* ToString(DecryptStatus inStatus);

struct DecryptResult {
	DecryptStatus status = DecryptStatus::Ok;
	std::string bytes;  // the plain bytes as decrypted (not checked for UTF-8)
	explicit operator bool() const { return status == DecryptStatus::Ok; }
};

class Security {
public:
	static constexpr int Keysize = 256;  // bits: the key size and the block size
	static constexpr int DerivationIterations = 1000;
	static constexpr std::size_t kSaltSize = 32;
	static constexpr std::size_t kIvSize = 32;

	using Entropy = std::array<std::uint8_t, 32>;

	// Base64 of salt + IV + ciphertext, drawing a fresh salt and IV. Throws
	// SecurityError when the random source or the key derivation fails.
	static std::string Encrypt(std::string_view inPlainText, std::string_view inPassPhrase);

	// The same with a given salt and IV (tests and cross-checks only: reusing them
	// reveals equal records).
	static std::string EncryptWith(std::string_view inPlainText, std::string_view inPassPhrase,
	                               const Entropy& inSalt, const Entropy& inIv);

	// The plain text, with invalid UTF-8 replaced by U+FFFD. Throws SecurityError on bad input.
	static std::string Decrypt(std::string_view inCipherText, std::string_view inPassPhrase);

	// Decrypt without throwing and without touching the bytes.
	static DecryptResult TryDecrypt(std::string_view inCipherText, std::string_view inPassPhrase);

	// 32 bytes from the cryptographic random source; throws SecurityError when it fails.
	static Entropy Generate256BitsOfRandomEntropy();
};

}  // namespace Tavik
