// PBKDF2, Base64, random bytes and the CBC/PKCS7 padding checks.
#include "platform/crypto/base64.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/rijndael256.h"
#include "platform/crypto/secure_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes two lowercase digits for each byte, high half first, as the expected strings do. Leading
// zeros stay, so 0x0c becomes "0c".
std::string Hex(const Bytes& b) {
	static const char* d = "0123456789abcdef";
	std::string s;
	for (auto x : b) {
		s += d[x >> 4];
		s += d[x & 15];
	}
	return s;
}

// The view carries its own length, so bytes after an embedded NUL are kept.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// ---------------------------------------------------------------- PBKDF2

struct Pbkdf2Case {
	const char* name;
	// GoogleTest finds this by argument-dependent lookup and prints the case name instead of
	// dumping the object's bytes.
	friend void PrintTo(const Pbkdf2Case& c, std::ostream* os) { *os << c.name; }
	// A std::string and not a C string, so that the EmbeddedNul case keeps what follows the zero
	// byte.
	std::string password;
	std::string salt;
	int iterations;
	std::size_t length;
	const char* hex;
};

class Pbkdf2Vectors : public ::testing::TestWithParam<Pbkdf2Case> {};

// The result is optional, so it is asserted before it is dereferenced. The 25-byte case needs a
// second 20-byte hash block, cut to 5 bytes.
TEST_P(Pbkdf2Vectors, MatchesPublishedOutput) {
	const auto& c = GetParam();
	auto key = engine::Pbkdf2HmacSha1(c.password, B(c.salt), c.iterations, c.length);
	ASSERT_TRUE(key);
	EXPECT_EQ(Hex(*key), c.hex);
}

// RFC 6070 test vectors for PBKDF2-HMAC-SHA1.
INSTANTIATE_TEST_SUITE_P(
    Rfc6070, Pbkdf2Vectors,
    ::testing::Values(
        Pbkdf2Case{"OneIteration", "password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        Pbkdf2Case{"TwoIterations", "password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        Pbkdf2Case{"Iterations4096", "password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        Pbkdf2Case{"LongInputs25Bytes", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
                   "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        Pbkdf2Case{"EmbeddedNul", std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
                   "56fa6aa75548099dcc37d7f03425e0c3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pbkdf2, MatchesOpenSslsOwnDerivationForManyShapesOfInput) {
	// Password lengths around the 64-byte block (longer ones are hashed first), salts of every
	// size up to two blocks, key lengths across the 20-byte output blocks.
	std::uint8_t seed = 1;
	// A small repeatable byte sequence: 1 leads to 48, then to 251. The seed carries on between
	// combinations, so they get different inputs without any real randomness.
	auto next = [&] { return seed = static_cast<std::uint8_t>(seed * 37 + 11); };
	for (std::size_t pass : {0u, 1u, 8u, 63u, 64u, 65u, 200u})
		for (std::size_t salt : {0u, 1u, 32u, 55u, 56u, 64u, 128u})
			for (std::size_t length : {1u, 20u, 21u, 32u, 41u}) {
				std::string p(pass, '\0');
				for (char& c : p) c = static_cast<char>(next());
				Bytes s(salt);
				for (auto& b : s) b = next();
				// One to five iterations keep the 7 * 7 * 5 = 245 combinations quick.
				const int iterations = 1 + static_cast<int>(next() % 5);
				auto ours = engine::Pbkdf2HmacSha1(p, s, iterations, length);
				auto reference = engine::Pbkdf2HmacSha1OpenSsl(p, s, iterations, length);
				ASSERT_TRUE(ours && reference);
				ASSERT_EQ(Hex(*ours), Hex(*reference)) << "password " << pass << ", salt " << salt << ", length " << length;
			}
	// One comparison at a much higher iteration count than the loop uses, with a key that spans
	// two output blocks.
	EXPECT_EQ(Hex(*engine::Pbkdf2HmacSha1("Mowa3517", Bytes(32, 7), 1000, 32)),
	          Hex(*engine::Pbkdf2HmacSha1OpenSsl("Mowa3517", Bytes(32, 7), 1000, 32)));
}

// Zero iterations or zero output length must yield no key, as opposed to an empty or underived
// one.
TEST(Pbkdf2, RejectsNonsenseArguments) {
	EXPECT_FALSE(engine::Pbkdf2HmacSha1("p", B("s"), 0, 32));
	EXPECT_FALSE(engine::Pbkdf2HmacSha1("p", B("s"), 1000, 0));
}

// ---------------------------------------------------------------- Base64

struct Base64Case {
	const char* name;
	friend void PrintTo(const Base64Case& c, std::ostream* os) { *os << c.name; }
	std::string bytes;
	std::string text;
};

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

// Checks both directions against the same pair, so an encoder and decoder that share a mistake
// can't hide it from each other.
TEST_P(Base64Vectors, EncodesAndDecodesExactly) {
	const auto& c = GetParam();
	EXPECT_EQ(engine::Base64Encode(B(c.bytes)), c.text);
	auto back = engine::Base64Decode(c.text);
	ASSERT_TRUE(back);
	EXPECT_EQ(*back, B(c.bytes));  // exact length: the "=" padding is not decoded as zero bytes
}

// RFC 4648 section 10, plus bytes that use '+' and '/'.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Base64Case{"Empty", "", ""}, Base64Case{"F", "f", "Zg=="},
                                           Base64Case{"Fo", "fo", "Zm8="}, Base64Case{"Foo", "foo", "Zm9v"},
                                           Base64Case{"Foob", "foob", "Zm9vYg=="},
                                           Base64Case{"Fooba", "fooba", "Zm9vYmE="},
                                           Base64Case{"Foobar", "foobar", "Zm9vYmFy"},
                                           Base64Case{"HighBytes", "\xfb\xff\xbf", "+/+/"},
                                           Base64Case{"ZeroBytes", std::string("\0\0", 2), "AAA="}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Base64Bad {
	const char* name;
	friend void PrintTo(const Base64Bad& c, std::ostream* os) { *os << c.name; }
	std::string text;
};

class Base64Rejects : public ::testing::TestWithParam<Base64Bad> {};

// Bad input must yield no value at all, not the part that was decoded before the error.
TEST_P(Base64Rejects, InvalidText) { EXPECT_FALSE(engine::Base64Decode(GetParam().text)); }

// Several texts have a length divisible by four, so the length check alone can't refuse them:
// "Zm=v" fails on data after padding, "Zg==Zm9v" on padding before the last group, and " Zm9vYmE"
// on the space. The explicit length of 4 keeps the inner NUL.
INSTANTIATE_TEST_SUITE_P(
    Invalid, Base64Rejects,
    ::testing::Values(Base64Bad{"LengthNotMultipleOf4", "Zm9"}, Base64Bad{"SingleChar", "Z"},
                      Base64Bad{"BadCharacter", "Zm9*"}, Base64Bad{"UrlAlphabet", "-_-_"},
                      Base64Bad{"PaddingInMiddle", "Zg==Zm9v"}, Base64Bad{"PaddingThenData", "Zm=v"},
                      Base64Bad{"ThreePads", "Z==="}, Base64Bad{"AllPads", "===="},
                      Base64Bad{"TrailingNewline", "Zm9v\n"}, Base64Bad{"LeadingSpace", " Zm9vYmE"},
                      Base64Bad{"InnerNul", std::string("Zm\0v", 4)}, Base64Bad{"NonAscii", "Zm9\xc3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Base64, LargeBufferRoundTripsAcrossChunks) {
	// 5,242,881 bytes is a multiple of 3, so the text ends without padding and any "=" would come
	// from a wrongly closed chunk.
	Bytes big(5u * 1024 * 1024 + 1);
	// i * 131 alone repeats every 256 bytes. The shifted term changes the pattern every 512, so a
	// block that lands a little out of place is noticed.
	for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
	const std::string text = engine::Base64Encode(big);
	EXPECT_EQ(text.size(), (big.size() + 2) / 3 * 4);
	auto back = engine::Base64Decode(text);
	ASSERT_TRUE(back);
	EXPECT_TRUE(*back == big);
}

// ---------------------------------------------------------------- random bytes

TEST(SecureRandom, FillsWholeBufferAndDiffersBetweenDraws) {
	// Both start zeroed, so bytes the call fails to write stay zero and the tail check below can
	// find them.
	std::array<std::uint8_t, 64> a{}, b{};
	ASSERT_TRUE(engine::SecureRandomBytes(a));
	ASSERT_TRUE(engine::SecureRandomBytes(b));
	EXPECT_NE(a, b);
	// The tail is written too (a 32-byte all-zero tail has probability 2^-256).
	EXPECT_TRUE(std::any_of(a.begin() + 32, a.end(), [](auto x) { return x != 0; }));
}

// ---------------------------------------------------------------- CBC padding checks

// Builds a ciphertext whose decrypted last block is exactly `lastBlock`, so the
// padding check sees the bytes we choose.
Bytes CipherOfRawBlocks(const engine::Rijndael256::Key& key, const engine::Rijndael256::Block& iv, Bytes raw) {
	// Does CBC chaining by hand without adding padding, which the normal encrypt function would
	// do. The length of raw must be a multiple of 32.
	engine::Rijndael256 cipher(key);
	const std::uint8_t* chain = iv.data();
	for (std::size_t off = 0; off < raw.size(); off += 32) {
		// Each block is mixed with the previous ciphertext block, or with the IV for the first,
		// before it is encrypted in place.
		for (std::size_t i = 0; i < 32; ++i) raw[off + i] ^= chain[i];
		cipher.EncryptBlock(raw.data() + off, raw.data() + off);
		// Points into raw itself, which works because the finished block is not touched again and
		// the vector never changes size.
		chain = raw.data() + off;
	}
	return raw;
}

struct PaddingCase {
	const char* name;
	friend void PrintTo(const PaddingCase& c, std::ostream* os) { *os << c.name; }
	Bytes lastBlock;
	bool valid;
	// Equals 64 minus the padding, so one padding byte leaves 63 and a full block of padding
	// leaves 32.
	std::size_t plainLength;  // when valid, of a two-block message
};

// Fills 32 bytes with one value and then overrides single positions: Block('a', {{31, 1}}) is 31
// letters followed by a padding byte of 1.
Bytes Block(std::uint8_t fill, std::initializer_list<std::pair<int, std::uint8_t>> sets) {
	Bytes b(32, fill);
	for (auto [i, v] : sets) b[static_cast<std::size_t>(i)] = v;
	return b;
}

class CbcPadding : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(CbcPadding, ChecksEveryPaddingByte) {
	const auto& c = GetParam();
	engine::Rijndael256::Key key;
	engine::Rijndael256::Block iv;
	for (int i = 0; i < 32; ++i) {
		key[i] = static_cast<std::uint8_t>(3 * i + 1);
		iv[i] = static_cast<std::uint8_t>(255 - i);
	}
	// A first block of ordinary data makes the message two blocks long, so removing a full block
	// of padding still leaves 32 bytes to compare.
	Bytes raw(32, 'x');
	raw.insert(raw.end(), c.lastBlock.begin(), c.lastBlock.end());
	auto out = engine::Rijndael256CbcDecrypt(key, iv, CipherOfRawBlocks(key, iv, raw));
	// Stops the test on a mismatch, so the result is dereferenced below only when it holds a
	// value.
	ASSERT_EQ(out.has_value(), c.valid);
	if (c.valid) {
		EXPECT_EQ(out->size(), c.plainLength);
		EXPECT_TRUE(std::equal(out->begin(), out->end(), raw.begin()));
	}
}

// PKCS7 repeats the padding length in each padding byte, here from 1 to 32. So 0, 33 and 0xff are
// out of range, while 3, 4, 3 has a valid last byte but a wrong one before it. In the final case
// only byte 0 differs, which a check that stops one byte early would miss.
INSTANTIATE_TEST_SUITE_P(
    Pkcs7, CbcPadding,
    ::testing::Values(PaddingCase{"OneByte", Block('a', {{31, 1}}), true, 63},
                      PaddingCase{"FullBlockOfPadding", Block(32, {}), true, 32},
                      PaddingCase{"ThreeBytes", Block('a', {{29, 3}, {30, 3}, {31, 3}}), true, 61},
                      PaddingCase{"ZeroPad", Block('a', {{31, 0}}), false, 0},
                      PaddingCase{"PadLongerThanBlock", Block(33, {}), false, 0},
                      PaddingCase{"PadByteFF", Block('a', {{31, 0xff}}), false, 0},
                      PaddingCase{"InnerPadByteWrong", Block('a', {{29, 3}, {30, 4}, {31, 3}}), false, 0},
                      PaddingCase{"FirstOfFullPadWrong", Block(32, {{0, 31}}), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CbcShape, RejectsCiphertextThatIsNotWholeBlocks) {
	const engine::Rijndael256::Key key{};
	const engine::Rijndael256::Block iv{};
	// Zero is refused as well: padding always adds at least one byte, so even an empty message
	// encrypts to a whole block.
	for (std::size_t len : {0u, 1u, 31u, 33u, 63u}) {
		SCOPED_TRACE(len);
		EXPECT_FALSE(engine::Rijndael256CbcDecrypt(key, iv, Bytes(len, 0x20)));
	}
}

TEST(CbcShape, WrongKeyIsReportedNotReturned) {
	engine::Rijndael256::Key key{}, other{};
	other[0] = 1;
	const engine::Rijndael256::Block iv{};
	// Over many messages a wrong key nearly always fails the padding check; when
	// it passes by chance the output is still the right length class, never a crash.
	int rejected = 0;
	// Lengths 0 to 199 cover each remainder modulo 32, and with it each possible padding length.
	for (int i = 0; i < 200; ++i) {
		Bytes plain(static_cast<std::size_t>(i), static_cast<std::uint8_t>(i));
		auto ct = engine::Rijndael256CbcEncrypt(key, iv, plain);
		auto out = engine::Rijndael256CbcDecrypt(other, iv, ct);
		if (!out) ++rejected;
		else EXPECT_LT(out->size(), ct.size());
	}
	// A wrongly decrypted block ends in a byte of 1, the likeliest accidental match, about once in
	// 256 messages. That is under one pass expected in 200, and the limit tolerates 19.
	EXPECT_GT(rejected, 180);
}

}  // namespace
