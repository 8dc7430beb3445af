/*
 * Checks number formatting with a decimal comma, parsing of such text, and a running average
 * rating. The cases are tables of input and exact result, with the input streamed into the failure
 * message to identify the row. The rating test also depends on the global Club, so it sets that
 * state before each case and resets it at the end.
 */
#include "core/Numbers.h"
#include "core/ClubState.h"

#include <gtest/gtest.h>
#include <stdexcept>

// The fill goes in front of the finished number, sign included, so -5 at width 4 gives 00-5. The
// width is a minimum: 123456 at width 3 keeps its six digits.
TEST(Numbers, PadLeft) {
    struct {
        int64_t value;
        int width;
        char fill;
        const char* text;
    } cases[] = {
        {5, 4, '0', "0005"},     {-5, 4, '0', "00-5"},       {0, 7, ' ', "      0"},
        {-12, 6, ' ', "   -12"}, {123456, 3, ' ', "123456"}, {7, 0, ' ', "7"},
    };
    for (auto c : cases)
        EXPECT_EQ(PadLeft(c.value, c.width, c.fill), c.text) << c.value;
    EXPECT_EQ(PadLeft(42, 5), "   42");
}

// 0.125 and 0.375 are exact in binary, so they are true ties. A value that rounds to zero loses
// its minus sign, as -0.004 does.
TEST(Numbers, FormatHundredths) {
    struct {
        int width;
        double value;
        const char* text;
    } cases[] = {
        {10, 8.22, "      8,22"}, {6, 0.0, "  0,00"},    {0, 0.004, "0,00"}, {0, -0.004, "0,00"},
        {0, 0.05, "0,05"},        {0, 0.5, "0,50"},      {0, 0.125, "0,12"}, {0, 0.375, "0,38"},
        {0, -0.125, "-0,12"}, // ties to even
        {6, 5.254, "  5,25"},     {0, -99.99, "-99,99"}, {3, 12.5, "12,50"}, {6, -3.0, " -3,00"},
    };
    for (auto c : cases)
        EXPECT_EQ(FormatHundredths(c.width, c.value), c.text) << c.value;
}

TEST(Numbers, FormatMillionths) {
    struct {
        double value;
        const char* text;
    } cases[] = {
        {-0.5, " -0,500000"},      {0.0, "  0,000000"},       {-0.0000001, "  0,000000"},
        {99.99, " 99,990000"},     {-99.99, "-99,990000"},    {5.2541234, "  5,254123"},
        {0.0000125, "  0,000012"}, {0.0000135, "  0,000014"}, {6.0, "  6,000000"},
    };
    for (auto c : cases)
        EXPECT_EQ(FormatMillionths(c.value), c.text) << c.value;
}

// The old average is weighted by the played count in slot 3, a hundredth of the result is added,
// and the sum is divided by the game number: (1.0 * 24 + 6) / 25 = 1.2. The outcome has six
// decimals and stays within 99.99 either way.
TEST(Numbers, AverageRating) {
    struct {
        const char* played;
        int gameNumber;
        double result;
        double before;
        double rating;
    } cases[] = {
        {"  0", 1, 600, 0.0, 6.0},
        {"     24", 25, 600, 1.0, 1.2},
        {"2", 3, 100, 1.0, 1.0},
        {"      0", 3, 100, 0.0, 0.333333},
        {"      0", 3, 200, 0.0, 0.666667},
        {"      0", 1, 20000, 0.0, 99.99},   // clamped
        {"      0", 1, -20000, 0.0, -99.99}, // clamped
        {"     10", 11, -60000, -99.99, -99.99},
    };
    for (auto c : cases) {
        Club = ClubState{};
        Club.CurrentSlot[3] = c.played;
        EXPECT_DOUBLE_EQ(AverageRating(c.gameNumber, c.result, c.before), c.rating) << c.played;
    }
    Club.CurrentSlot[3] = "#######";
    EXPECT_THROW(AverageRating(1, 0, 0), std::invalid_argument);
    // The count is readable again, so the next exception comes from game number zero.
    Club.CurrentSlot[3] = '0';
    EXPECT_THROW(AverageRating(0, 0, 0), std::invalid_argument);
    Club = ClubState{};
}

TEST(Numbers, ParseDecimal) {
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},
        {"3.25", 3.25},
        {"3,25", 3.25},
        {"  0,000000", 0},
        {" -0,500000", -0.5},
        {"  5,254123", 5.254123},
        {"-99,990000", -99.99},
        {"7;5", 7.5},
        {"5.", 5},
        {" 12 ", 12},
    };
    for (auto c : cases)
        EXPECT_DOUBLE_EQ(ParseDecimal(c.text, 0), c.value) << c.text;
    // Empty text gives the fallback, while blanks alone are refused below.
    EXPECT_DOUBLE_EQ(ParseDecimal("", 7), 7);
    // Only the first separator is replaced, so a second one does not convert.
    for (const char* bad : {"1.2.3", "abc", "-", "   ", "######", "1 2", "--1", "1,5x"})
        EXPECT_THROW(ParseDecimal(bad, 0), std::invalid_argument) << bad;
}
