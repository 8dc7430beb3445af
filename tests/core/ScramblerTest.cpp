/*
 * Checks that the text scrambler, its cipher step and its printable encoding each undo themselves,
 * and pins exact results that stored texts rely on. Random texts and keys cover the round trip,
 * while small tables and fixed vectors hold the lengths, the bit order, the effect of the key and
 * the treatment of odd input.
 */
#include "core/Scrambler.h"

#include <gtest/gtest.h>
#include <random>

TEST(Scrambler, RoundTripsAnyBytesAndKey) {
    // The fixed seed gives the same texts and keys in each run, so a failure can be repeated.
    // Lengths run from 0 to 39.
    std::mt19937 rng(20240517);
    for (int round = 0; round < 500; ++round) {
        const auto key = static_cast<uint16_t>(rng());
        std::string plain(rng() % 40, '\0');
        for (char& c : plain)
            c = static_cast<char>(rng() & 0xFF);
        const std::string scrambled = ScrambleText(plain, key);
        EXPECT_EQ(UnscrambleText(scrambled, key), plain) << "key " << key;
        EXPECT_EQ(ScrambleDecipher(ScrambleEncipher(plain, key), key), plain);
        EXPECT_EQ(ScrambleDecodeText(ScrambleEncodeText(plain)), plain);
        for (char c : scrambled)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/');
    }
}

TEST(Scrambler, LengthsAndKeys) {
    const struct {
        // Six bits go into a character and nothing is padded, so 4 bytes, 32 bits, take 6
        // characters.
        size_t plain, scrambled;
    } lengths[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}};
    for (auto l : lengths)
        EXPECT_EQ(ScrambleText(std::string(l.plain, 'x'), 0x1234).size(), l.scrambled) << l.plain;

    const std::string text = "http://www.zorvak.invalid/";
    const std::string a = ScrambleText(text, 0x1200);
    const std::string b = ScrambleText(text, 0x1300);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
    EXPECT_NE(UnscrambleText(a, 0x1300), text);
}

TEST(Scrambler, FixedVectors) {
    // Groups are written least significant bits first.
    EXPECT_EQ(ScrambleEncodeText("\x01\x02\x03"), "BIwA");
    // 0xFF is 255 = 63 + 3 * 64: the low six bits give '/', the two left over give 'D'.
    EXPECT_EQ(ScrambleEncodeGroup("\xFF"), "/D");
    EXPECT_EQ(ScrambleDecodeGroup("BIwA"), "\x01\x02\x03");
    // The first byte is XORed with the key's high byte: 'A' ^ 0x12 = 0x53.
    EXPECT_EQ(ScrambleText("A", 0x1234), "TB");
    // Pins the key advance: stored texts depend on it.
    EXPECT_EQ(ScrambleText("http://www.zorvak.invalid/", 0x5A3C),
              "yQaE8PczOsXyShdmnIw+7Xk6J9NniDSacnO");
    // Outside characters count 0; a single last character gives nothing.
    EXPECT_EQ(ScrambleDecodeText("B*"), std::string("\x01", 1));
    EXPECT_EQ(ScrambleDecodeText("BIwAB"), "\x01\x02\x03");
    EXPECT_EQ(ScrambleDecodeText(""), "");
}
