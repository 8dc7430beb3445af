/*
 * Checks small platform helpers: conversion between a one-byte code page and Unicode, integer
 * arithmetic that throws instead of wrapping, rounding, and an array indexed from one.
 */
#include "platform/CodePage.h"
#include "platform/Array1.h"
#include "platform/Checked.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue; // the one unassigned byte
        std::string s(1, char(b));
        EXPECT_EQ(CodePage::FromUnicode(CodePage::ToUnicode(s)), s) << b;
    }
}

TEST(CodePage, KnownLetters) {
    // "Т" (ace), "ч" (hearts), "№", "€"
    EXPECT_EQ(CodePage::FromUnicode(QString::fromUtf8("Тч№€")), "\xD2\xF7\xB9\x88");
    EXPECT_EQ(CodePage::ToUnicode("\xC0\xFF"), QString::fromUtf8("Ая"));
    // A character without a place in the code page becomes a question mark; nothing is thrown.
    EXPECT_EQ(CodePage::FromUnicode(QString::fromUtf8("日")), "?");
}

TEST(Checked, OverflowThrows) {
    EXPECT_EQ(CheckedAdd<int32_t>(2, 3), 5);
    EXPECT_THROW(CheckedAdd<int32_t>(INT32_MAX, 1), IntOverflow);
    // The product is 2^32, which would wrap to 0 in 32 bits.
    EXPECT_THROW(CheckedMul<int32_t>(65536, 65536), IntOverflow);
    EXPECT_THROW(CheckedSub<int32_t>(INT32_MIN, 1), IntOverflow);
    EXPECT_THROW((CheckedCast<uint8_t>(256)), IntOverflow);
    EXPECT_THROW((CheckedCast<uint8_t>(-1)), IntOverflow);
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; other values go to the nearest
// integer.
TEST(Checked, RoundsHalfToEven) {
    struct {
        double v;
        int r;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.49, 0}, {1.51, 2}};
    for (auto c : cases)
        EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
    // Beyond the largest 32-bit int, 2147483647.
    EXPECT_THROW(RoundHalfEven(3e9), IntOverflow);
    // Cuts towards zero, where rounding would give -3.
    EXPECT_EQ(Truncate(-2.7), -2);
}

TEST(Array1, OneBasedAndChecked) {
    Array1<int, 6> a;
    a[1] = 10;
    a[6] = 60;
    EXPECT_EQ(a[1], 10);
    EXPECT_EQ(a[6], 60);
    // Both neighbours of the valid range 1 to 6 are refused.
    EXPECT_THROW(a[0], std::out_of_range);
    EXPECT_THROW(a[7], std::out_of_range);
}
