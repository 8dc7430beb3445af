#include "core/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/ClubState.h"

std::string PadLeft(int64_t value, int width, char fill) {
    std::string digits = std::to_string(value);
    if (width > int(digits.size())) digits.insert(0, size_t(width) - digits.size(), fill);
    return digits;
}

namespace {

// `value` scaled by 10^decimals and rounded half to even, written with a
// decimal comma; a value that rounds to zero carries no sign.
std::string FormatFixed(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    double scaled = std::nearbyint(value * scale);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18)
        throw std::invalid_argument("number out of range");
    int64_t n = static_cast<int64_t>(scaled);
    bool negative = n < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    std::string digits = std::to_string(magnitude);
    if (int(digits.size()) <= decimals) digits.insert(0, size_t(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - size_t(decimals), 1, ',');
    if (negative) digits.insert(0, 1, '-');
    return digits;
}

std::string PadBlanks(std::string text, int width) {
    if (width > int(text.size())) text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

bool IsBlank(char c) {
    return c == ' ';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The strict number syntax of the conversion: blanks, an optional sign,
// digits with at most one decimal comma (at least one digit), an optional
// exponent, blanks. Returns the same number with '.' for from_chars, or
// false when the text does not follow it.
bool NormaliseNumber(std::string_view text, std::string& out) {
    size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    out.clear();
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < n && IsDigit(text[i]))
        out += text[i++], ++digits;
    if (i < n && text[i] == ',') {
        out += '.';
        ++i;
        while (i < n && IsDigit(text[i]))
            out += text[i++], ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+')) out += text[i++];
        size_t expDigits = 0;
        while (i < n && IsDigit(text[i]))
            out += text[i++], ++expDigits;
        if (expDigits == 0) return false;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    return i == n;
}

} // namespace

std::string FormatHundredths(int width, double value) {
    return PadBlanks(FormatFixed(value, 2), width);
}

std::string FormatMillionths(double value) {
    return PadBlanks(FormatFixed(value, 6), 10);
}

double AverageRating(int gameNumber, double gameResult, double ratingBefore) {
    if (gameNumber <= 0) throw std::invalid_argument("game number must be positive");
    const std::string& played = Club.CurrentSlot[3];
    size_t first = played.find_first_not_of(' ');
    size_t last = played.find_last_not_of(' ');
    int64_t before = 0;
    if (first == std::string::npos) throw std::invalid_argument("games played is empty");
    auto [end, ec] = std::from_chars(played.data() + first, played.data() + last + 1, before);
    if (ec != std::errc() || end != played.data() + last + 1)
        throw std::invalid_argument("games played is not a number");
    double rating = (double(before) * ratingBefore + gameResult / 100.0) / double(gameNumber);
    rating = std::nearbyint(rating * 1e6) / 1e6;
    if (std::isnan(rating)) throw std::invalid_argument("rating is not a number");
    if (rating > 99.99) rating = 99.99;
    if (rating < -99.99) rating = -99.99;
    return rating;
}

double ParseDecimal(std::string_view text, double defaultValue) {
    if (text.empty()) return defaultValue;
    // The first character that is neither a blank, a minus nor a digit stands
    // for the decimal separator, whichever one the writer used.
    std::string local(text);
    for (char& c : local) {
        if (!IsBlank(c) && c != '-' && !IsDigit(c)) {
            c = ',';
            break;
        }
    }
    std::string plain;
    if (!NormaliseNumber(local, plain))
        throw std::invalid_argument("'" + std::string(text) +
                                    "' is not a valid floating point value");
    double value = 0;
    const char* b = plain.data();
    if (*b == '-') ++b; // from_chars takes no '+'; the minus is kept below
    auto [end, ec] = std::from_chars(b, plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        throw std::invalid_argument("'" + std::string(text) +
                                    "' is not a valid floating point value");
    return plain[0] == '-' ? -value : value;
}

std::string PadRight(std::string s, size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
