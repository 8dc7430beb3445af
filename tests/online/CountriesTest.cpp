// The country tables, country codes, passport texts and the flags.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/Canvas.h"
#include "online/Countries.h"
#include "online/CountryFlags.h"

// The expected key is derived from each row's name by turning blanks into underscores, and the
// table below overrides it for the pairs of continent and index it lists. Moving a country to
// another index therefore means moving its entry here too.
TEST(Countries, EveryKeyIsValidUniqueAndMadeFromTheName) {
    // Keys that are not the name with "_" for blanks.
    const std::map<std::pair<int, int>, std::string> own = {
        {{1, 7}, "Bosnia_Herz."},     {{1, 40}, "Serbia-Mont."},
        {{2, 7}, "B.I.O.T."},         {{2, 48}, "UAE"},
        {{3, 2}, "Antigua-Barbuda"},  {{3, 8}, "BVI"},
        {{3, 14}, "Dominican_Rep."},  {{3, 28}, "Saint_Kitts_N."},
        {{3, 30}, "Saint_Pierre_M."}, {{3, 31}, "S.V._Grenadines"},
        {{3, 32}, "Trinidad_Tobago"}, {{3, 33}, "Turks_Caicos_I."},
        {{4, 7}, "Falkland_Isl."},    {{5, 5}, "Fr._Polynesia"},
        {{5, 8}, "Marshall_Isl."},    {{5, 14}, "N._Mariana_Isl."},
        {{5, 16}, "Papua_New_G."},    {{5, 17}, "Pitcairn_Isl."},
        {{5, 23}, "Wallis-Futuna"},   {{6, 9}, "CAR"},
        {{6, 12}, "Congo_Republic"},  {{6, 13}, "Congo_DR"},
        {{6, 16}, "Eq._Guinea"},      {{6, 24}, "Cote_Divoire"},
        {{6, 41}, "Sao_Tome_Pr."}};
    // Indexed by continent number, so slot 0 is padding. The counts include the "Unknown" row at
    // index 0: 49 for continent 1 means countries at 1 to 48.
    const int counts[7] = {0, 49, 52, 36, 15, 24, 55};
    std::set<std::string> keys;
    int total = 0;
    for (int c = 1; c <= 6; ++c) {
        ASSERT_EQ(CountryCount(c), counts[c]);
        EXPECT_EQ(GetCountryNames(c, 0), (TCountryRow{"Unknown", "Unknown"}));
        for (int i = 1; i < CountryCount(c); ++i) {
            SCOPED_TRACE(std::to_string(c) + "-" + std::to_string(i));
            const TCountryRow row = GetCountryNames(c, i);
            const std::string key = row.Key;
            std::string expected = row.Name;
            for (char& ch : expected)
                if (ch == ' ') ch = '_';
            // An entry replaces the derived key completely, so {6, 12} must have the key
            // "Congo_Republic" whatever blanks its name holds.
            if (const auto it = own.find({c, i}); it != own.end()) expected = it->second;
            EXPECT_EQ(key, expected);
            EXPECT_FALSE(key.empty());
            // Fifteen is reached exactly, for example by "Antigua-Barbuda", so a longer short form
            // would break the limit.
            EXPECT_LE(key.size(), 15u);
            EXPECT_EQ(key.find(' '), std::string::npos);
            // The set lives across the outer loop, so a key used on two continents fails as well
            // as one repeated within a table.
            EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
            int fc = 0, fi = 0;
            EXPECT_TRUE(FindCountryByKey(key, fc, fi));
            // Folds the pair into one number, 6 and 12 giving 6012, so one comparison checks both
            // parts. A lookup that left the zeros in place would not match.
            EXPECT_EQ(fc * 1000 + fi, c * 1000 + i);
            ++total;
        }
    }
    // The loop skipped index 0, so it counted 225 countries; the six "Unknown" rows bring the sum
    // to 231, the total of the counts above.
    EXPECT_EQ(total + 6, 231);
    // Pins one name at the start of a table and one at the end, which catches rows that moved
    // while the counts stayed the same.
    EXPECT_EQ(std::string(GetCountryNames(ContinentEurope, 1).Name), "Russia");
    EXPECT_EQ(std::string(GetCountryNames(ContinentAfrica, 54).Name), "Zimbabwe");
}

TEST(Countries, LookupsOutsideTheTablesGiveUnknown) {
    const TCountryRow unknown{"Unknown", "Unknown"};
    EXPECT_EQ(GetCountryNames(ContinentOceania, 40), unknown);
    // That table has 24 rows, 0 to 23, so 24 is the first index past its end.
    EXPECT_EQ(GetCountryNames(ContinentOceania, 24), unknown);
    EXPECT_EQ(GetCountryNames(ContinentSouthAmerica, -1), unknown);
    EXPECT_EQ(GetCountryNames(0, 1), unknown);
    EXPECT_EQ(GetCountryNames(7, 1), unknown);
    EXPECT_EQ(CountryCount(7), 0);
    int c = 0, i = 0;
    // "Unknown" is the key of row 0 on six continents, yet the lookup by key must not find it: no
    // single position would be right.
    EXPECT_FALSE(FindCountryByKey("Unknown", c, i));
    EXPECT_FALSE(FindCountryByKey("", c, i));
}

TEST(Countries, CountryCodes) {
    struct Case {
        const char* code;
        bool ok;
        int continent, index;
    };
    // Parsing checks the form, not the range: "7-999" passes although there is no continent 7, and
    // "1x048" shows that the second character may be something other than a hyphen. Whoever uses
    // the numbers must still check them against the tables.
    const Case cases[] = {{"1-001", true, 1, 1},  {"6-012", true, 6, 12}, {"7-999", true, 7, 999},
                          {"1x048", true, 1, 48}, {"1-0a1", false, 0, 0}, {"a-001", false, 0, 0},
                          {"1-01", false, 0, 0},  {"", false, 0, 0},      {"Russia", false, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        int c = 0, i = 0;
        EXPECT_EQ(ParseCountryCode(k.code, c, i), k.ok);
        if (k.ok) {
            EXPECT_EQ(c * 1000 + i, k.continent * 1000 + k.index);
        }
    }
    // The index is padded with zeros to three digits, the width the parser asks for, as "1-01" is
    // refused above.
    EXPECT_EQ(MakeCountryCode(6, 12), "6-012");
    EXPECT_EQ(MakeCountryCode(1, 1), "1-001");
}

TEST(Countries, RatePassportText) {
    struct Case {
        std::string text;
        int mode, rating;
    };
    // Rating 3 is accepted text, 2 is text with Cyrillic letters and 1 is refused. The bytes are
    // code page 1251, where the two forms of Ё lie at A8 and B8, apart from the run C0 to FF, and
    // need their own cases. The string with a zero byte gets its length explicitly; otherwise it
    // would end after "a" and be refused for being too short instead.
    const Case cases[] = {
        {"Petrov", 1, 3},
        {"\xC2\xE0\xF1\xFF\xED", 1, 2},  // Васян
        {"\xA8\xEB\xEA\xE0", 1, 2},      // Ёлка
        {"\xB8\xE6\xE8\xEA", 1, 2},      // ёжик
        {"\xC0\xDF", 1, 2},              // two Cyrillic letters
        {"Petrov 1", 1, 1},              // the blank
        {"P", 1, 1},                     // one character
        {"P", 0, 3},                     // a single key
        {"P", 2, 1},                     // a one-letter city
        {"ABCDEFGHIJKLM", 1, 1},         // 13 characters
        {"ABCDEFGHIJKLM", 2, 3},         // a city may have 15
        {"ABCDEFGHIJKLMNOP", 2, 1},      // but not 16
        {"Pet#r", 1, 1},                 //
        {"A!(),-.@_z9", 1, 3},           // every allowed sign
        {"\xC2\xE0\xF1\xFF\xED#", 1, 1}, // bad wins over Cyrillic
        {"", 0, 1},                      //
        {"\x8A", 0, 1},                  // another 8-bit character
        {std::string("a\0b", 3), 1, 1},  // a control character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " mode " + std::to_string(c.mode));
        EXPECT_EQ(RatePassportText(c.text, c.mode), c.rating);
    }
    EXPECT_EQ(RatePassportText(QStringLiteral("Вася"), 1), 2);
    EXPECT_EQ(RatePassportText(QStringLiteral("Zoë"), 1), 1); // not in the code page
    // A plain question mark is refused too, so it is not among the allowed signs.
    EXPECT_EQ(RatePassportText(QStringLiteral("Jo?"), 1), 1);
}

TEST(CountryFlags, EveryCountryHasAFlagOf14By12) {
    for (int c = 1; c <= 6; ++c) {
        const TFlagList* list = FlagList(c);
        ASSERT_NE(list, nullptr);
        // Flags are found by the country's own index, with the "Unknown" picture at 0, so the two
        // lists must have the same length. The assertion stops the test before mismatched lists
        // are walked.
        ASSERT_EQ(list->Count(), CountryCount(c)) << list->Name.toStdString();
        for (int i = 0; i < list->Count(); ++i) {
            const QImage& img = list->Images[size_t(i)];
            EXPECT_EQ(img.size(), QSize(FlagWidth, FlagHeight))
                << list->Name.toStdString() << " " << i;
        }
    }
    // Continents outside 1 to 6 give a null pointer, which a caller has to test before using the
    // list.
    EXPECT_EQ(FlagList(0), nullptr);
    EXPECT_EQ(FlagList(7), nullptr);
    EXPECT_EQ(FlagList(ContinentAfrica)->Name, QStringLiteral("ILAfri"));
    // Unknown is one neutral picture, not any country's flag.
    EXPECT_EQ(CountryFlagImage(1, 0), CountryFlagImage(6, 0));
    EXPECT_NE(CountryFlagImage(1, 0), CountryFlagImage(1, 1));
}

TEST(CountryFlags, DrawCountryFlagDrawsValidCodesOnly) {
    const TColor ground = RGBColor(1, 2, 3);
    auto draw = [&](const std::string& code) {
        QImage img(30, 30, QImage::Format_RGB32);
        img.fill(ToQColor(ground));
        TCanvas canvas(&img);
        DrawCountryFlag(code, 5, 7, canvas);
        return img;
    };
    // The flag of index 12 of the African list, at (5, 7).
    const QImage flag = CountryFlagImage(ContinentAfrica, 12);
    // The expected picture is built from this same flag, so a null one would leave the comparison
    // below proving nothing.
    ASSERT_FALSE(flag.isNull());
    QImage expected(30, 30, QImage::Format_RGB32);
    expected.fill(ToQColor(ground));
    {
        TCanvas canvas(&expected);
        canvas.Draw(5, 7, flag);
    }
    const QImage drawn = draw("6-012");
    EXPECT_EQ(drawn, expected);
    // The flag covers x from 5 to 18 and y from 7 to 18. This samples its middle, (12, 13), and
    // the next two lines the columns just outside it, 4 and 19.
    EXPECT_NE(drawn.pixel(5 + 7, 7 + 6), ToQRgb(ground));
    EXPECT_EQ(drawn.pixel(4, 7), ToQRgb(ground));
    EXPECT_EQ(drawn.pixel(5 + 14, 7), ToQRgb(ground));

    QImage blank(30, 30, QImage::Format_RGB32);
    blank.fill(ToQColor(ground));
    // Some of these parse but name no row, such as "6-055", one past the last African index 54.
    // Others have the wrong form, and "Congo_DR" is a key instead of a code. The last has the
    // right length and hyphen but bytes that are negative where char is signed.
    for (const char* bad : {"7-001", "0-001", "6-055", "1-999", "1-0x1", "", "6-01", "Congo_DR",
                            "#", "\xFF-\xFF\xFF\xFF"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(draw(bad), blank);
    }
}

TEST(CountryFlags, SexIcons) {
    auto draw = [](const char* sex) {
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        TCanvas canvas(&img);
        DrawSexIcon(sex, 2, 2, canvas);
        return img;
    };
    QImage white(20, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_NE(draw("M"), white);
    EXPECT_NE(draw("W"), white);
    EXPECT_NE(draw("M"), draw("W"));
    // A value other than "M" or "W" falls back to the icon for "W" instead of drawing nothing.
    EXPECT_EQ(draw("X"), draw("W"));
}
