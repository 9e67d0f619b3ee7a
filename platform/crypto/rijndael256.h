// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, Nr = 14),
// plus CBC mode with PKCS7 padding.
//
// Usage:
//   engine::Rijndael256 cipher(key);                       // expands the key once
//   std::vector<uint8_t> ct = engine::Rijndael256CbcEncrypt(key, iv, plain);
//   std::optional<std::vector<uint8_t>> pt = engine::Rijndael256CbcDecrypt(key, iv, ct);
//
// This is the full Rijndael, not AES: AES fixes the block at 128 bits, so no AES
// implementation (OpenSSL's included) can read or write these blocks. The row
// shifts for an eight-column state are 0, 1, 3 and 4.
//
// Decryption checks the padding strictly (1..32 bytes, each holding the pad
// length) and the ciphertext shape (a whole number of blocks, at least one); any
// failure returns std::nullopt and never reads out of bounds. A wrong key shows
// up as a padding failure in all but about 1 case in 256; callers that parse the
// result must still treat it as untrusted input.
//
// Cost: a plain byte-wise implementation, about 15-20 microseconds per KiB on a
// server core (bench/results/crypto.md): a save record of a few KiB costs a
// few percent of the key derivation in front of it. Not constant-time (table
// lookups): fine for a local save file, not for a network-facing secret.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Rijndael256 {
public:
	static constexpr std::size_t kBlockSize = 32;  // bytes (Nb = 8 words)
	static constexpr std::size_t kKeySize = 32;    // bytes (Nk = 8 words)
	static constexpr int kRounds = 14;             // Nr

	using Block = std::array<std::uint8_t, kBlockSize>;
	using Key = std::array<std::uint8_t, kKeySize>;

	explicit Rijndael256(const Key& inKey);

	// One block in place. Input and output may be the same buffer.
	void EncryptBlock(const std::uint8_t* inBlock, std::uint8_t* outBlock) const;
	void DecryptBlock(const std::uint8_t* inBlock, std::uint8_t* outBlock) const;

private:
	// Round keys, 8 words of 4 bytes per round, (Nr + 1) rounds; byte order as
	// the state's columns.
	std::array<std::uint8_t, kBlockSize*(kRounds + 1)> mRoundKeys{};
};

// CBC with PKCS7: the output is always 1..32 bytes longer than the input, a
// whole number of blocks.
std::vector<std::uint8_t> Rijndael256CbcEncrypt(const Rijndael256::Key& inKey,
                                                const Rijndael256::Block& inIv,
                                                std::span<const std::uint8_t> inPlain);

// Reverses Rijndael256CbcEncrypt. std::nullopt when the ciphertext is empty, not
// a whole number of blocks, or its padding is invalid.
std::optional<std::vector<std::uint8_t>> Rijndael256CbcDecrypt(const Rijndael256::Key& inKey,
                                                               const Rijndael256::Block& inIv,
                                                               std::span<const std::uint8_t> inCipher);

}  // namespace engine
