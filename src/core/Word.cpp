/*
 * Picks a text by language index and measures text in cells. Reading a Word looks up the current
 * index on each call, so a language change shows at the next read.
 */
#include "core/Word.h"

#include "core/CoreState.h"

#include <QList>

int CurrentLanguage() {
    // An index outside the range becomes 0, not the nearest end: 12 gives 0, not 9.
    int l = Core.LanguageIndex;
    return (l >= 0 && l <= 9) ? l : 0;
}

QString Word::In(int language) const {
    if (language < 0 || language > 9) language = 0;
    return QString::fromUtf8(Text[language]);
}

QString Word::operator()() const {
    return In(CurrentLanguage());
}

namespace {

// The wide ranges of Unicode's East Asian Width property that our texts can
// hold (Hangul, CJK, kana, full-width forms).
bool IsWide(uint c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

int TextCells(const QString& text) {
    int cells = 0;
    // Whole code points are counted, so a surrogate pair is one character: U+20000 adds two cells,
    // not two per half.
    for (const uint c : text.toUcs4())
        cells += IsWide(c) ? 2 : 1;
    return cells;
}
