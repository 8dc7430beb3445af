#pragma once
// Fixed-width number texts of the club and history files, the score sheet
// and the records table, and the reader that takes them back.
#include <cstdint>
#include <string>
#include <string_view>

// Decimal text of `value` with `fill` added on the left up to `width`.
// Nothing is cut; a minus sign stays in front of the digits, so zero-filling
// a negative number puts the zeros before the sign.
std::string PadLeft(int64_t value, int width, char fill = ' ');
// `s` with blanks added on the right up to `width` (nothing is cut).
std::string PadRight(std::string s, size_t width);
// `s` without its trailing blanks.
std::string TrimRight(std::string s);

// `value` rounded to hundredths (ties to even) with two decimals and a
// decimal comma, blanks on the left up to `width`. A value that rounds to
// zero is "0,00" without a sign.
std::string FormatHundredths(int width, double value);

// `value` rounded to millionths (ties to even) with six decimals and a
// decimal comma, right-aligned in 10 characters ("  0,000000" for zero).
std::string FormatMillionths(double value);

// The local rating after game number `gameNumber`: the games played before
// are read from Club.CurrentSlot[3]; (before x ratingBefore + gameResult/100)
// / gameNumber, rounded to millionths (ties to even), clamped to
// -99.99..99.99.
double AverageRating(int gameNumber, double gameResult, double ratingBefore);

// Reads a number written with either '.' or ',' as the decimal separator.
// An empty text gives `defaultValue`; a text that does not convert throws
// std::invalid_argument.
double ParseDecimal(std::string_view text, double defaultValue);
