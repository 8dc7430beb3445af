#pragma once
// The text scrambler of stored service addresses and account fields: an XOR
// stream whose 16-bit key advances with every scrambled byte, written with the
// 64 characters of the base64 alphabet, least significant bits first, no fill.
#include <cstdint>
#include <string>
#include <string_view>

// ScrambleEncipher, then ScrambleEncodeText.
std::string ScrambleText(std::string_view plain, uint16_t key);
// ScrambleDecodeText, then ScrambleDecipher.
std::string UnscrambleText(std::string_view scrambled, uint16_t key);

std::string ScrambleEncipher(std::string_view text, uint16_t key);
std::string ScrambleDecipher(std::string_view text, uint16_t key);

// 3 bytes to 4 characters; a last group of 1 or 2 bytes gives 2 or 3.
std::string ScrambleEncodeText(std::string_view bytes);
// 4 characters to 3 bytes; a last group of 2 or 3 gives 1 or 2 bytes, and a
// last group of a single character gives nothing. Characters outside the
// alphabet count 0.
std::string ScrambleDecodeText(std::string_view text);

// One group: 1-3 bytes to 2-4 characters (empty for any other size).
std::string ScrambleEncodeGroup(std::string_view bytes);
// One group: 2-4 characters to 1-3 bytes (empty for any other size).
std::string ScrambleDecodeGroup(std::string_view chars);
