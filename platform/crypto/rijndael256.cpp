/*
 * Encrypts and decrypts 32-byte blocks with Rijndael, and chains them in CBC mode with padding.
 * The lookup tables are computed at compile time and shared by the key expansion and the block
 * methods. The constructor expands the key into round keys, which EncryptBlock walks forwards and
 * DecryptBlock backwards. The two CBC functions each build a cipher from the key and do the
 * chaining and padding around the block calls. With eight columns instead of four, the output is
 * not that of AES.
 */
#include "platform/crypto/rijndael256.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kNb = 8;  // columns of the state
// Left rotation of each row for an eight-column state.
constexpr std::size_t kShift[4] = {0, 1, 3, 4};

// Doubles x in GF(2^8): when bit 7 is shifted out, 0x1b folds it back in, so 0x40 becomes 0x80 and
// 0x80 becomes 0x1b.
constexpr std::uint8_t XTime(std::uint8_t x) {
	return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication with XOR as the addition: a doubles on each pass and joins the
// result where b has a bit set. GfMul(0x80, 3) is 0x80 ^ 0x1b = 0x9b.
constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b) {
	std::uint8_t r = 0;
	while (b) {
		if (b & 1) r ^= a;
		a = XTime(a);
		b >>= 1;
	}
	return r;
}

constexpr std::uint8_t RotL8(std::uint8_t x, int n) {
	return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

struct Tables {
	std::array<std::uint8_t, 256> sbox{};
	std::array<std::uint8_t, 256> inv{};
	std::array<std::uint8_t, 256> mul2{}, mul3{}, mul9{}, mul11{}, mul13{}, mul14{};
};

// The S-box from its definition: multiplicative inverse in GF(2^8), then the
// affine map. Built at compile time so no table is typed in by hand.
constexpr Tables MakeTables() {
	Tables t{};
	for (int x = 0; x < 256; ++x) {
		std::uint8_t invx = 0;
		// Zero has no inverse and keeps invx at 0, which the affine map turns into 0x63.
		if (x != 0) {
			for (int y = 1; y < 256; ++y) {
				if (GfMul(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
					invx = static_cast<std::uint8_t>(y);
					break;
				}
			}
		}
		const std::uint8_t s = static_cast<std::uint8_t>(invx ^ RotL8(invx, 1) ^ RotL8(invx, 2) ^ RotL8(invx, 3) ^
		                                                 RotL8(invx, 4) ^ 0x63);
		t.sbox[x] = s;
		t.inv[s] = static_cast<std::uint8_t>(x);
		const auto b = static_cast<std::uint8_t>(x);
		t.mul2[x] = GfMul(b, 2);
		t.mul3[x] = GfMul(b, 3);
		t.mul9[x] = GfMul(b, 9);
		t.mul11[x] = GfMul(b, 11);
		t.mul13[x] = GfMul(b, 13);
		t.mul14[x] = GfMul(b, 14);
	}
	return t;
}

constexpr Tables kT = MakeTables();
static_assert(kT.sbox[0x00] == 0x63 && kT.sbox[0x53] == 0xed && kT.inv[0x63] == 0x00, "S-box");

using State = std::uint8_t[32];  // byte 4*c + r is row r of column c

// For each state byte after ShiftRows, the byte it comes from.
constexpr std::array<std::uint8_t, 32> MakeShiftSource() {
	std::array<std::uint8_t, 32> src{};
	// Row r takes its byte from kShift[r] columns further on, wrapping at 8: for c = 6, r = 2 that
	// is column (6 + 3) % 8 = 1, so src[26] = 6.
	for (std::size_t c = 0; c < kNb; ++c)
		for (std::size_t r = 0; r < 4; ++r) src[4 * c + r] = static_cast<std::uint8_t>(4 * ((c + kShift[r]) % kNb) + r);
	return src;
}
constexpr std::array<std::uint8_t, 32> kShiftSource = MakeShiftSource();

inline void AddRoundKey(State s, const std::uint8_t* rk) {
	for (std::size_t i = 0; i < 32; ++i) s[i] ^= rk[i];
}

// Gathers each byte from its source position through the S-box, doing both steps in one pass; t is
// needed because s is still being read.
inline void SubBytesShiftRows(State s) {
	std::uint8_t t[32];
	for (std::size_t i = 0; i < 32; ++i) t[i] = kT.sbox[s[kShiftSource[i]]];
	std::memcpy(s, t, 32);
}

// Uses the same table the other way round: where encryption reads from kShiftSource[i], this
// writes to it, which undoes the shift without a second table.
inline void InvShiftRowsSubBytes(State s) {
	std::uint8_t t[32];
	for (std::size_t i = 0; i < 32; ++i) t[kShiftSource[i]] = kT.inv[s[i]];
	std::memcpy(s, t, 32);
}

inline void MixColumns(State s) {
	for (std::size_t c = 0; c < kNb; ++c) {
		std::uint8_t* col = s + 4 * c;
		const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
		col[0] = static_cast<std::uint8_t>(kT.mul2[a0] ^ kT.mul3[a1] ^ a2 ^ a3);
		col[1] = static_cast<std::uint8_t>(a0 ^ kT.mul2[a1] ^ kT.mul3[a2] ^ a3);
		col[2] = static_cast<std::uint8_t>(a0 ^ a1 ^ kT.mul2[a2] ^ kT.mul3[a3]);
		col[3] = static_cast<std::uint8_t>(kT.mul3[a0] ^ a1 ^ a2 ^ kT.mul2[a3]);
	}
}

// The coefficients 14, 11, 13, 9 form the inverse of the 2, 3, 1, 1 matrix in MixColumns, so this
// undoes that step column by column.
inline void InvMixColumns(State s) {
	for (std::size_t c = 0; c < kNb; ++c) {
		std::uint8_t* col = s + 4 * c;
		const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
		col[0] = static_cast<std::uint8_t>(kT.mul14[a0] ^ kT.mul11[a1] ^ kT.mul13[a2] ^ kT.mul9[a3]);
		col[1] = static_cast<std::uint8_t>(kT.mul9[a0] ^ kT.mul14[a1] ^ kT.mul11[a2] ^ kT.mul13[a3]);
		col[2] = static_cast<std::uint8_t>(kT.mul13[a0] ^ kT.mul9[a1] ^ kT.mul14[a2] ^ kT.mul11[a3]);
		col[3] = static_cast<std::uint8_t>(kT.mul11[a0] ^ kT.mul13[a1] ^ kT.mul9[a2] ^ kT.mul14[a3]);
	}
}

}  // namespace

Rijndael256::Rijndael256(const Key& inKey) {
	// Key expansion for Nk = 8: words w[0..Nb*(Nr+1)), an extra SubWord at i % Nk == 4.
	constexpr std::size_t kNk = 8;
	constexpr std::size_t kWords = kNb * (kRounds + 1);
	std::uint8_t* w = mRoundKeys.data();
	std::memcpy(w, inKey.data(), kKeySize);
	std::uint8_t rcon = 1;
	for (std::size_t i = kNk; i < kWords; ++i) {
		std::uint8_t t[4];
		std::memcpy(t, w + 4 * (i - 1), 4);
		if (i % kNk == 0) {
			const std::uint8_t t0 = t[0];
			t[0] = static_cast<std::uint8_t>(kT.sbox[t[1]] ^ rcon);
			t[1] = kT.sbox[t[2]];
			t[2] = kT.sbox[t[3]];
			t[3] = kT.sbox[t0];
			// Doubles in the field once per eight words: 1, 2, 4 and so on, with 0x1b following
			// 0x80.
			rcon = XTime(rcon);
		} else if (i % kNk == 4) {
			for (auto& b : t) b = kT.sbox[b];
		}
		for (std::size_t k = 0; k < 4; ++k) w[4 * i + k] = static_cast<std::uint8_t>(w[4 * (i - kNk) + k] ^ t[k]);
	}
}

void Rijndael256::EncryptBlock(const std::uint8_t* inBlock, std::uint8_t* outBlock) const {
	State s;
	// Working on a copy lets inBlock and outBlock be the same buffer, as Rijndael256CbcEncrypt
	// passes them.
	std::memcpy(s, inBlock, 32);
	AddRoundKey(s, mRoundKeys.data());
	for (int round = 1; round < kRounds; ++round) {
		SubBytesShiftRows(s);
		MixColumns(s);
		AddRoundKey(s, mRoundKeys.data() + 32 * round);
	}
	SubBytesShiftRows(s);
	AddRoundKey(s, mRoundKeys.data() + 32 * kRounds);
	std::memcpy(outBlock, s, 32);
}

void Rijndael256::DecryptBlock(const std::uint8_t* inBlock, std::uint8_t* outBlock) const {
	State s;
	std::memcpy(s, inBlock, 32);
	AddRoundKey(s, mRoundKeys.data() + 32 * kRounds);
	for (int round = kRounds - 1; round >= 1; --round) {
		InvShiftRowsSubBytes(s);
		// The key comes off before InvMixColumns because encryption mixed first and added the key
		// after; swapping the two would need transformed round keys.
		AddRoundKey(s, mRoundKeys.data() + 32 * round);
		InvMixColumns(s);
	}
	InvShiftRowsSubBytes(s);
	AddRoundKey(s, mRoundKeys.data());
	std::memcpy(outBlock, s, 32);
}

std::vector<std::uint8_t> Rijndael256CbcEncrypt(const Rijndael256::Key& inKey, const Rijndael256::Block& inIv,
                                                std::span<const std::uint8_t> inPlain) {
	constexpr std::size_t kB = Rijndael256::kBlockSize;
	const Rijndael256 cipher(inKey);
	// A plaintext that fills its last block still gets padding, so the final byte always tells
	// decryption how much to drop: 5 bytes get 27 bytes of value 27, 32 bytes get a whole extra
	// block of 32s.
	const std::size_t pad = kB - inPlain.size() % kB;  // 1..32
	std::vector<std::uint8_t> out(inPlain.size() + pad);
	if (!inPlain.empty()) std::memcpy(out.data(), inPlain.data(), inPlain.size());
	std::memset(out.data() + inPlain.size(), static_cast<int>(pad), pad);

	std::uint8_t chain[kB];
	std::memcpy(chain, inIv.data(), kB);
	for (std::size_t off = 0; off < out.size(); off += kB) {
		for (std::size_t i = 0; i < kB; ++i) out[off + i] ^= chain[i];
		cipher.EncryptBlock(out.data() + off, out.data() + off);
		std::memcpy(chain, out.data() + off, kB);
	}
	return out;
}

std::optional<std::vector<std::uint8_t>> Rijndael256CbcDecrypt(const Rijndael256::Key& inKey,
                                                               const Rijndael256::Block& inIv,
                                                               std::span<const std::uint8_t> inCipher) {
	constexpr std::size_t kB = Rijndael256::kBlockSize;
	if (inCipher.empty() || inCipher.size() % kB != 0) return std::nullopt;
	const Rijndael256 cipher(inKey);
	std::vector<std::uint8_t> out(inCipher.size());
	const std::uint8_t* prev = inIv.data();
	for (std::size_t off = 0; off < inCipher.size(); off += kB) {
		cipher.DecryptBlock(inCipher.data() + off, out.data() + off);
		for (std::size_t i = 0; i < kB; ++i) out[off + i] ^= prev[i];
		// The next block is XORed with this ciphertext block, which can be read in place because
		// the plaintext goes to out.
		prev = inCipher.data() + off;
	}
	const std::uint8_t pad = out.back();
	if (pad < 1 || pad > kB) return std::nullopt;
	std::uint8_t diff = 0;
	// Collects the differences over the whole padding before deciding, so the loop length depends
	// on pad and not on where a mismatch sits.
	for (std::size_t i = out.size() - pad; i < out.size(); ++i) diff |= static_cast<std::uint8_t>(out[i] ^ pad);
	if (diff != 0) return std::nullopt;
	out.resize(out.size() - pad);
	return out;
}

}  // namespace engine
