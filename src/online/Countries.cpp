/*
 * Looks up countries by continent and index or by key, converts the pair to and from its text
 * code, and rates passport texts. The functions keep no state and work on the constant tables.
 * ParseCountryCode does not check its numbers against them, but its result can go straight to
 * GetCountryNames, which answers any pair outside the tables with an "Unknown" row.
 */
#include "online/Countries.h"

#include "platform/CodePage.h"

using namespace CountryTables;

TCountryRow GetCountryNames(int continent, int index) {
    // Entry 0 of Continents has no rows, so a bad continent is answered from Europe's first row.
    if (continent < 1 || continent > 6) return Europe[0];
    const Continent& c = Continents[continent];
    if (index < 0 || index >= c.Count) return c.Rows[0];
    return c.Rows[index];
}

int CountryCount(int continent) {
    return continent >= 1 && continent <= 6 ? Continents[continent].Count : 0;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// "3-034" gives continent 3 and index 34, the USA. On failure both outputs keep their old values.
bool ParseCountryCode(std::string_view code, int& continent, int& index) {
    if (code.size() < 5 || !IsDigit(code[0]) || !IsDigit(code[2]) || !IsDigit(code[3]) ||
        !IsDigit(code[4]))
        return false;
    continent = code[0] - '0';
    index = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
    return true;
}

std::string MakeCountryCode(int continent, int index) {
    std::string code(5, '0');
    // Out of range values are folded to keep the code five characters long: continent 12 becomes 2
    // and -1 becomes 9, index 1034 becomes 034 and a negative one 000.
    code[0] = char('0' + (continent % 10 + 10) % 10);
    code[1] = '-';
    const int n = index < 0 ? 0 : index % 1000;
    code[2] = char('0' + n / 100);
    code[3] = char('0' + n / 10 % 10);
    code[4] = char('0' + n % 10);
    return code;
}

// The search starts at index 1 because "Unknown" heads every table. Without a match the outputs
// are left alone.
bool FindCountryByKey(std::string_view key, int& continent, int& index) {
    for (int c = 1; c <= 6; ++c)
        for (int i = 1; i < Continents[c].Count; ++i)
            if (key == Continents[c].Rows[i].Key) {
                continent = c;
                index = i;
                return true;
            }
    return false;
}

int RatePassportText(std::string_view text, int mode) {
    if (text.empty()) return 1;
    const size_t n = text.size();
    if (mode == PassportNickText && n > 12) return 1;
    if (mode == PassportCityText && n > 15) return 1;
    if ((mode == PassportNickText || mode == PassportCityText) && n == 1) return 1;
    // One forbidden character outweighs everything else: Cyrillic lowers the result to 2, but a
    // blank anywhere makes it 1.
    int result = 3;
    bool bad = false;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // 0xC0..0xFF are А..я in code page 1251, 0xA8 and 0xB8 are Ё and ё.
        const bool cyrillic = b >= 0xC0 || b == 0xA8 || b == 0xB8;
        if (cyrillic) {
            result = 2;
            continue;
        }
        const bool allowed = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                             (b >= '0' && b <= '9') || b == '!' || b == '(' || b == ')' ||
                             b == ',' || b == '-' || b == '.' || b == '@' || b == '_';
        if (!allowed) bad = true;
    }
    return bad ? 1 : result;
}

int RatePassportText(const QString& text, int mode) {
    // A character the code page cannot hold must not pass as the '?' that
    // FromUnicode puts in its place (which is not allowed either, but only
    // by chance).
    for (const QChar c : text) {
        unsigned char b = 0;
        if (!CodePage::CharToByte(c.unicode(), b)) return 1;
    }
    return RatePassportText(CodePage::FromUnicode(text), mode);
}
