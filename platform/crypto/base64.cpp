/*
 * Converts bytes to Base64 text and back through OpenSSL's block functions, feeding them long
 * input in pieces. Encoding appends each piece to one string; decoding first checks length,
 * padding and characters, then decodes into a buffer sized up front and cuts off the padding bytes
 * last.
 */
#include "platform/crypto/base64.h"

#include <openssl/evp.h>

#include <limits>

namespace engine {
namespace {

bool IsAlphabet(char c) {
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// EVP_EncodeBlock/EVP_DecodeBlock take an int length; work in chunks well below it.
constexpr std::size_t kChunkIn = 3 * (1u << 20);   // bytes per encode call
// Both sizes are whole groups, of 3 bytes or 4 characters, so padding can arise only in the last
// chunk and the pieces join up.
constexpr std::size_t kChunkText = 4 * (1u << 20); // characters per decode call

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> inBytes) {
	std::string out;
	out.reserve((inBytes.size() + 2) / 3 * 4);
	std::string chunkOut;
	for (std::size_t off = 0; off < inBytes.size(); off += kChunkIn) {
		const std::size_t n = std::min(kChunkIn, inBytes.size() - off);
		chunkOut.resize((n + 2) / 3 * 4 + 1);  // EVP_EncodeBlock writes a terminating NUL
		const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunkOut.data()), inBytes.data() + off,
		                                    static_cast<int>(n));
		out.append(chunkOut.data(), static_cast<std::size_t>(written));
	}
	return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view inText) {
	if (inText.size() % 4 != 0) return std::nullopt;
	std::size_t pads = 0;
	if (!inText.empty() && inText.back() == '=') ++pads;
	if (inText.size() >= 2 && inText[inText.size() - 2] == '=') {
		if (pads == 0) return std::nullopt;  // "xx=x"
		++pads;
	}
	// Stops short of the counted pads, so an '=' further forward, as in "====", fails here as a
	// non-alphabet character.
	for (std::size_t i = 0; i + pads < inText.size(); ++i)
		if (!IsAlphabet(inText[i])) return std::nullopt;

	std::vector<std::uint8_t> out((inText.size() / 4) * 3);
	std::size_t produced = 0;
	for (std::size_t off = 0; off < inText.size(); off += kChunkText) {
		const std::size_t n = std::min(kChunkText, inText.size() - off);  // multiple of 4
		const int got = EVP_DecodeBlock(out.data() + produced, reinterpret_cast<const unsigned char*>(inText.data() + off),
		                                static_cast<int>(n));
		if (got < 0 || static_cast<std::size_t>(got) != n / 4 * 3) return std::nullopt;
		produced += static_cast<std::size_t>(got);
	}
	// Pads decode as zero bits: "QQ==" yields 3 bytes with pads at 2, leaving the single byte
	// 0x41.
	out.resize(produced - pads);
	return out;
}

}  // namespace engine
