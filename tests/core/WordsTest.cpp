/*
 * Guards the table of translated interface texts and the language lookups that go with it. One
 * test walks each word in W::AllWords through all languages and compares its shape with the
 * English entry: line breaks, trailing blank, colon and emptiness. The others pin exact texts, the
 * switch of language through the global Core.LanguageIndex, the counting of fixed-pitch cells, and
 * the code, voice and title lookups. The list of allowed empty entries is compared in both
 * directions, so a change to the empty entries must be matched there.
 */
#include "core/CoreState.h"
#include "core/Languages.h"
#include "core/Word.h"
#include "words/Words.generated.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace {

// Entries that are empty on purpose: (word id, language index).
std::set<std::pair<std::string, int>> AllowedEmpty() {
    std::set<std::pair<std::string, int>> allowed = {{"PlayerHistory", 9}};
    // The fixed top-ten headings live in the Russian column only.
    for (const char* id : {"TopTenLocalHeading", "TopTenNetHeading", "TopTenTournamentHeading"})
        for (int l = 0; l < LanguageCount; ++l)
            if (l != 1) allowed.insert({id, l});
    return allowed;
}

// Words that form fixed columns, with their width in fixed-pitch cells.
const std::pair<const Word*, int> FixedWidth[] = {
    {&W::RecordsHeading1, 39},
    {&W::RecordsHeading2, 39},
};

// A row without its last column title: what must line up in both rows of
// a heading pair.
QString WithoutLastTitle(const QString& row) {
    // For " The members of club    Games    Score " the trimmed text starts at 1 and its last
    // blank is at 31 within it, so the first 32 characters are kept and the blanks at their end
    // chopped, leaving " The members of club    Games". The "Rating" row has one blank less there
    // and gives the same head.
    const QString t = row.trimmed();
    QString head = row.left(row.indexOf(t) + t.lastIndexOf(QLatin1Char(' ')));
    while (head.endsWith(QLatin1Char(' ')))
        head.chop(1);
    return head;
}

} // namespace

TEST(Words, WholeTable) {
    const auto allowed = AllowedEmpty();
    std::set<std::pair<std::string, int>> emptySeen;
    for (const Word* w : W::AllWords) {
        ASSERT_NE(w, nullptr);
        const QString english = w->In(0);
        // Words joined to a value end in a blank; the padded column headings
        // are not joined to anything.
        const bool padded = std::any_of(std::begin(FixedWidth), std::end(FixedWidth),
                                        [w](const auto& f) { return f.first == w; });
        // The headings have to be left out: the English one ends in a blank, but the German one
        // fills its 39 cells up to the last letter and would fail the blank check.
        const bool joined = english.endsWith(QLatin1Char(' ')) && !padded;
        const bool colon = english.endsWith(QLatin1String(": "));
        for (int l = 0; l < LanguageCount; ++l) {
            SCOPED_TRACE(std::string(w->Id) + " language " + std::to_string(l));
            ASSERT_NE(w->Text[l], nullptr);
            const QString text = w->In(l);
            if (text.isEmpty()) {
                EXPECT_TRUE(allowed.count({w->Id, l})) << "unexpected empty entry";
                emptySeen.insert({w->Id, l});
                // An empty entry has no line breaks, blank or colon to compare, so the shape
                // checks below do not apply to it.
                continue;
            }
            // A line break is always LF CR, and every row has as many as English.
            EXPECT_EQ(text.count(QLatin1String("\n\r")), text.count(QLatin1Char('\n')));
            EXPECT_EQ(text.count(QLatin1Char('\n')), english.count(QLatin1Char('\n')));
            if (joined) {
                EXPECT_TRUE(text.endsWith(QLatin1Char(' '))) << "lost trailing blank";
            }
            if (colon) {
                EXPECT_TRUE(text.endsWith(QLatin1String(": "))) << "lost colon";
            }
        }
    }
    EXPECT_EQ(emptySeen, allowed) << "an allowed empty entry is filled or gone";

    for (const auto& [w, width] : FixedWidth)
        for (int l = 0; l < LanguageCount; ++l)
            EXPECT_EQ(TextCells(w->In(l)), width) << w->Id << " language " << l;
    // Equal width alone would not keep the inner columns in place, so everything before the last
    // title must be the same text in both rows.
    for (int l = 0; l < LanguageCount; ++l)
        EXPECT_EQ(WithoutLastTitle(W::RecordsHeading1.In(l)),
                  WithoutLastTitle(W::RecordsHeading2.In(l)))
            << "language " << l;
}

TEST(Words, RowsThatOtherWindowsRelyOn) {
    EXPECT_EQ(W::RecordsHeading1.In(0),
              QString::fromUtf8(" The members of club    Games    Score "));
    EXPECT_EQ(W::RecordsHeading1.In(1),
              QString::fromUtf8("     Члены клуба         Коны    Счёт  "));
    EXPECT_EQ(W::RecordsHeading1.In(2),
              QString::fromUtf8("  Clubs Mitglieder     Spielen Endstand"));
    // Width is counted in cells, not characters: 3 blanks, 8 wide characters, 5 blanks, 3 wide, 3
    // blanks, 3 wide give 3 + 16 + 5 + 6 + 3 + 6 = 39 cells from only 25 characters.
    EXPECT_EQ(W::RecordsHeading1.In(8),
              QString::fromUtf8("   クラブのメンバー     ゲーム   スコア"));
    EXPECT_EQ(W::RecordsHeading2.In(0),
              QString::fromUtf8(" The members of club    Games   Rating "));
    // Two "Player" words: only the score sheet's has a Korean entry.
    EXPECT_EQ(W::PlayerScoreSheet.In(9), QString::fromUtf8("플레이어"));
    EXPECT_TRUE(W::PlayerHistory.In(9).isEmpty());
    EXPECT_EQ(W::PlayerHistory.In(0), W::PlayerScoreSheet.In(0));
    EXPECT_EQ(W::NameChanged.In(0),
              QString::fromUtf8("Your name and/or the password were successfully changed!\n\r"
                                "New name: "));
    for (int l = 0; l < LanguageCount; ++l)
        EXPECT_EQ(W::MrX.In(l), QStringLiteral("Mr.X"));
    EXPECT_EQ(W::TopTenLocalHeading.In(1), QStringLiteral("WINDOWS. LOCAL GAMES WITH PC"));
    EXPECT_EQ(W::TopTenNetHeading.In(1), QStringLiteral("WINDOWS. NET GAMES"));
    EXPECT_EQ(W::TopTenTournamentHeading.In(1), QStringLiteral("WINDOWS. ONLINE TOURNAMENT"));
}

TEST(Words, FollowTheInterfaceLanguage) {
    // Core is a global that outlives this test. A failed EXPECT does not leave the test, so the
    // restore at the end is still reached.
    const CoreState saved = Core;
    Core.LanguageIndex = 9;
    // An entry that is empty in the chosen language stays empty and does not fall back to English,
    // unlike the index 200 below.
    EXPECT_TRUE(W::PlayerHistory().isEmpty());
    EXPECT_EQ(W::CantSaveOptions(), QString::fromUtf8("옵션을 저장할 수 없습니다!"));
    Core.LanguageIndex = 1;
    EXPECT_EQ(W::CantSaveOptions(), QString::fromUtf8("Не могу сохранить опции!"));
    Core.LanguageIndex = 200; // out of range reads English
    EXPECT_EQ(W::CantSaveOptions(), QStringLiteral("Can`t save options!"));
    Core = saved;
}

TEST(Words, TextCells) {
    EXPECT_EQ(TextCells(QString()), 0);
    // Cyrillic letters take one cell each; kana, Hangul, Han characters and the full-width
    // exclamation mark take two. The Korean text below is 4 x 2 cells plus one blank, 9 in all.
    EXPECT_EQ(TextCells(QString::fromUtf8("Счёт ")), 5);
    EXPECT_EQ(TextCells(QString::fromUtf8("ゲーム")), 6);
    EXPECT_EQ(TextCells(QString::fromUtf8("클럽 회원")), 9);
    EXPECT_EQ(TextCells(QString::fromUtf8("局數！")), 6);
}

TEST(Languages, CodesAndTitles) {
    struct Case {
        int index;
        const char* code;
        const char* voice;
        const char* title;
        const char* upper;
    };
    // The text code and the voice code differ for 8 and 9, which read "Eng" but speak "Jap" and
    // "Kor". The last two rows, 10 and -1, expect the same answers as index 0.
    const Case cases[] = {
        {0, "Eng", "Eng", "Zorvak", "ZORVAK"},  {1, "Rus", "Rus", "Зорьвак", "ЗОРЬВАК"},
        {2, "Deu", "Deu", "Zorvak", "ZORVAK"},  {3, "Fra", "Fra", "Zorvak", "ZORVAK"},
        {4, "Spa", "Spa", "Zorvak", "ZORVAK"},  {5, "Chi", "Chi", "佐瓦克", "佐瓦克"},
        {6, "Ita", "Ita", "Zorvak", "ZORVAK"},  {7, "Cze", "Cze", "Zorvak", "ZORVAK"},
        {8, "Eng", "Jap", "Zorvak", "ZORVAK"},  {9, "Eng", "Kor", "Zorvak", "ZORVAK"},
        {10, "Eng", "Eng", "Zorvak", "ZORVAK"}, {-1, "Eng", "Eng", "Zorvak", "ZORVAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(LanguageCode(c.index), QString::fromUtf8(c.code));
        EXPECT_EQ(VoiceCode(c.index), QString::fromUtf8(c.voice));
        EXPECT_EQ(TitleText(c.index), QString::fromUtf8(c.title));
        EXPECT_EQ(TitleTextUpper(c.index), QString::fromUtf8(c.upper));
        // The functions take any index, but the array is subscripted directly, so only an index
        // within its range may reach it.
        if (c.index >= 0 && c.index < LanguageCount) {
            EXPECT_EQ(QString::fromUtf8(LanguageCodes[c.index]), LanguageCode(c.index));
        }
    }
}
