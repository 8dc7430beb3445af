/*
 * Turns bytes into printable text and back under a 16-bit key. Enciphering XORs each byte with the
 * key's high byte and then mixes the scrambled byte into the key; the result is written in groups,
 * 3 bytes to 4 characters. Unscrambling undoes the two stages in the opposite order. No state
 * outlives a call, so both directions have to start from the same key.
 */
#include "core/Scrambler.h"

namespace {

// The key advance; both constants are fixed for every installation, since
// stored texts and the server's copies depend on them.
constexpr uint32_t KeyMultiplier = 0x9E37;
constexpr uint32_t KeyAddend = 0x7F4A;

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint32_t Advance(uint32_t key, unsigned char scrambled) {
    // The largest sum, 255 + 65535, times KeyMultiplier still fits in 32 bits, so nothing is lost
    // before the mask cuts the key to 16 bits.
    return ((scrambled + key) * KeyMultiplier + KeyAddend) & 0xFFFFu;
}

uint32_t CharValue(char c) {
    if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A');
    if (c >= 'a' && c <= 'z') return uint32_t(c - 'a' + 26);
    if (c >= '0' && c <= '9') return uint32_t(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

} // namespace

std::string ScrambleEncipher(std::string_view text, uint16_t key) {
    std::string out(text.size(), '\0');
    uint32_t k = key;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^ (k >> 8));
        out[i] = static_cast<char>(c);
        k = Advance(k, c);
    }
    return out;
}

std::string ScrambleDecipher(std::string_view text, uint16_t key) {
    std::string out(text.size(), '\0');
    uint32_t k = key;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out[i] = static_cast<char>(c ^ (k >> 8));
        // The key advances with the scrambled byte, which is the input here and the output in
        // ScrambleEncipher. With the plain byte instead, the two key sequences would part after
        // the first character.
        k = Advance(k, c);
    }
    return out;
}

std::string ScrambleEncodeGroup(std::string_view bytes) {
    const size_t n = bytes.size();
    if (n < 1 || n > 3) return {};
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v |= uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    std::string out;
    // A group of n bytes needs n + 1 characters of 6 bits. The byte 65 gives 65 & 63 = 1 and 65 >>
    // 6 = 1, written "BB"; ScrambleDecodeGroup rebuilds 1 + (1 << 6) = 65.
    for (size_t i = 0; i <= n; ++i)
        out += Alphabet[(v >> (6 * i)) & 63];
    return out;
}

std::string ScrambleDecodeGroup(std::string_view chars) {
    const size_t m = chars.size();
    if (m < 2 || m > 4) return {};
    uint32_t v = 0;
    for (size_t i = 0; i < m; ++i)
        v |= CharValue(chars[i]) << (6 * i);
    std::string out;
    for (size_t i = 0; i + 1 < m; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string ScrambleEncodeText(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3)
        out += ScrambleEncodeGroup(bytes.substr(i, 3));
    return out;
}

std::string ScrambleDecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    // A last group of one character carries fewer than 8 bits: it gives nothing.
    for (size_t i = 0; i < text.size(); i += 4)
        out += ScrambleDecodeGroup(text.substr(i, 4));
    return out;
}

std::string ScrambleText(std::string_view plain, uint16_t key) {
    return ScrambleEncodeText(ScrambleEncipher(plain, key));
}

std::string UnscrambleText(std::string_view scrambled, uint16_t key) {
    return ScrambleDecipher(ScrambleDecodeText(scrambled), key);
}
