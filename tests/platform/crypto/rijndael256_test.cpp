// Our Rijndael-256 against libmcrypt's "rijndael-256", an independent implementation.
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/rijndael256.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace {

using engine::Rijndael256;
using Bytes = std::vector<std::uint8_t>;

// Each byte gives two lowercase digits, high half first, so 0x3a becomes "3a" and a 32-byte block
// becomes 64 characters.
std::string Hex(const Bytes& b) {
	static const char* d = "0123456789abcdef";
	std::string s;
	for (auto x : b) {
		s += d[x >> 4];
		s += d[x & 15];
	}
	return s;
}

// libmcrypt in raw CBC (it adds no padding): pads with PKCS7 itself.
Bytes McryptCbcEncrypt(const Rijndael256::Key& key, const Rijndael256::Block& iv, const Bytes& plain) {
	// The pad runs from 1 to 32 and is never 0: empty input gets 32 bytes, 31 bytes get 1, and 32
	// bytes get a whole extra block. The last byte therefore tells how much to strip.
	const std::size_t pad = 32 - plain.size() % 32;
	Bytes buf = plain;
	buf.insert(buf.end(), pad, static_cast<std::uint8_t>(pad));
	MCRYPT m = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
	EXPECT_TRUE(m != MCRYPT_FAILED);
	EXPECT_EQ(mcrypt_enc_get_block_size(m), 32);
	// Local copies keep the caller's const key and vector apart from the pointers handed to the
	// library.
	Rijndael256::Key k = key;
	Rijndael256::Block v = iv;
	EXPECT_EQ(mcrypt_generic_init(m, k.data(), 32, v.data()), 0);
	// Encrypts in place, so the length must already be a multiple of the 32-byte block, which the
	// padding above ensures.
	EXPECT_EQ(mcrypt_generic(m, buf.data(), static_cast<int>(buf.size())), 0);
	mcrypt_generic_deinit(m);
	mcrypt_module_close(m);
	return buf;
}

// Returns the plaintext with its padding still attached; the caller strips it. The cipher text is
// taken by value because it is decrypted in place.
Bytes McryptCbcDecryptRaw(const Rijndael256::Key& key, const Rijndael256::Block& iv, Bytes cipher) {
	MCRYPT m = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
	EXPECT_TRUE(m != MCRYPT_FAILED);
	Rijndael256::Key k = key;
	Rijndael256::Block v = iv;
	EXPECT_EQ(mcrypt_generic_init(m, k.data(), 32, v.data()), 0);
	EXPECT_EQ(mdecrypt_generic(m, cipher.data(), static_cast<int>(cipher.size())), 0);
	mcrypt_generic_deinit(m);
	mcrypt_module_close(m);
	return cipher;
}

TEST(Rijndael256, CrossCheckVectorWithPbkdf2Key) {
	Bytes salt(32);
	Rijndael256::Block iv;
	// The salt runs from 0x01 to 0x20 and the vector from 0x20 to 0x3f, so no two bytes within
	// either are equal and a swapped byte shows.
	for (int i = 0; i < 32; ++i) {
		salt[i] = static_cast<std::uint8_t>(0x01 + i);
		iv[i] = static_cast<std::uint8_t>(0x20 + i);
	}
	auto derived = engine::Pbkdf2HmacSha1("test-pass", salt, 1000, 32);
	ASSERT_TRUE(derived);
	Rijndael256::Key key;
	std::copy(derived->begin(), derived->end(), key.begin());
	// These 11 bytes take 21 bytes of padding and fill exactly one block, hence the 64 hex digits
	// expected below.
	const std::string plain = R"({"level":1})";
	const Bytes plainBytes(plain.begin(), plain.end());

	const Bytes ours = engine::Rijndael256CbcEncrypt(key, iv, plainBytes);
	EXPECT_EQ(Hex(ours), "3a0d850e252c58f1352962c84644c2e1093d752939f38cace6992d07cf64853d");
	EXPECT_EQ(ours, McryptCbcEncrypt(key, iv, plainBytes));

	auto back = engine::Rijndael256CbcDecrypt(key, iv, ours);
	ASSERT_TRUE(back);
	EXPECT_EQ(*back, plainBytes);
}

// Random keys, vectors and lengths around block boundaries, both directions:
// our ciphertext equals libmcrypt's, we decrypt libmcrypt's, libmcrypt decrypts ours.
TEST(Rijndael256, MatchesLibmcryptBothWays) {
	// The fixed seed gives the same keys and texts on each run, so a reported round and length can
	// be reproduced.
	std::mt19937 rng(20240611);
	auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xff); };
	const std::size_t lengths[] = {0, 1, 15, 16, 31, 32, 33, 63, 64, 65, 100, 255, 1000, 4097};
	for (int round = 0; round < 8; ++round) {
		for (std::size_t len : lengths) {
			Rijndael256::Key key;
			Rijndael256::Block iv;
			std::generate(key.begin(), key.end(), byte);
			std::generate(iv.begin(), iv.end(), byte);
			Bytes plain(len);
			std::generate(plain.begin(), plain.end(), byte);
			SCOPED_TRACE("round " + std::to_string(round) + " length " + std::to_string(len));

			const Bytes ours = engine::Rijndael256CbcEncrypt(key, iv, plain);
			const Bytes theirs = McryptCbcEncrypt(key, iv, plain);
			// Whole blocks gain one more of padding: length 0 gives 32, 31 gives 32, 32 gives 64
			// and 4097 gives 4128.
			ASSERT_EQ(ours.size(), (len / 32 + 1) * 32);
			ASSERT_EQ(ours, theirs);

			auto ourDecrypt = engine::Rijndael256CbcDecrypt(key, iv, theirs);
			ASSERT_TRUE(ourDecrypt);
			EXPECT_EQ(*ourDecrypt, plain);

			Bytes theirDecrypt = McryptCbcDecryptRaw(key, iv, ours);
			// The last byte is the pad length. For length 33 the raw result has 64 bytes ending in
			// 31, and cutting 31 leaves 33.
			theirDecrypt.resize(theirDecrypt.size() - theirDecrypt.back());
			EXPECT_EQ(theirDecrypt, plain);
		}
	}
}

// Single blocks with structured keys (all zero, all ones, one bit set) catch key
// schedule faults that random keys might average out.
TEST(Rijndael256, SingleBlocksMatchLibmcryptForEdgeKeys) {
	std::vector<Rijndael256::Key> keys;
	keys.push_back({});
	Rijndael256::Key ones;
	ones.fill(0xff);
	keys.push_back(ones);
	for (int bit : {0, 7, 100, 255}) {
		Rijndael256::Key k{};
		// Bit 100 lands in byte 12 as 0x10, and bit 255 in byte 31 as 0x80.
		k[bit / 8] = static_cast<std::uint8_t>(1u << (bit % 8));
		keys.push_back(k);
	}
	const Rijndael256::Block zeroIv{};
	for (const auto& key : keys) {
		Rijndael256::Block block;
		for (int i = 0; i < 32; ++i) block[i] = static_cast<std::uint8_t>(i * 7);
		Rijndael256 cipher(key);
		Rijndael256::Block ours;
		cipher.EncryptBlock(block.data(), ours.data());
		// CBC XORs the decrypted first block with the vector, so a zero vector leaves the bare
		// block cipher to compare.
		Bytes theirs = McryptCbcDecryptRaw(key, zeroIv, Bytes(ours.begin(), ours.end()));
		EXPECT_EQ(Bytes(block.begin(), block.end()), theirs);
		Rijndael256::Block back;
		cipher.DecryptBlock(ours.data(), back.data());
		EXPECT_EQ(back, block);
	}
}

}  // namespace
