#include "core/LineBreaks.h"

#include <algorithm>

namespace {

constexpr char16_t Joiner = 0x2060;

enum class Kind { Other, Hiragana, Katakana, Kanji, Letter, Open, Close, Stop, Blank };

Kind KindOf(char16_t c) {
    if (c == 0x30FC || (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Kind::Katakana;
    if (c >= 0x3041 && c <= 0x309F) return Kind::Hiragana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005 ||
        (c >= 0xF900 && c <= 0xFAFF))
        return Kind::Kanji;
    if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
        (c >= 0xFF41 && c <= 0xFF5A))
        return Kind::Letter;
    const QChar q(c);
    if (q.isSpace()) return Kind::Blank;
    if (q.isLetterOrNumber()) return Kind::Letter;
    if (c == '(' || c == '[' || c == '{' || c == 0x300C || c == 0x300E || c == 0xFF08 ||
        c == 0x3008 || c == 0x300A || c == 0x3010 || c == 0x201C || c == 0x2018)
        return Kind::Open;
    if (c == ')' || c == ']' || c == '}' || c == 0x300D || c == 0x300F || c == 0xFF09 ||
        c == 0x3009 || c == 0x300B || c == 0x3011 || c == 0x201D || c == 0x2019)
        return Kind::Close;
    if (q.isPunct() || q.isSymbol()) return Kind::Stop;
    return Kind::Other;
}

bool IsKana(Kind k) {
    return k == Kind::Hiragana || k == Kind::Katakana;
}

bool IsWordLetter(Kind k) {
    return k == Kind::Hiragana || k == Kind::Katakana || k == Kind::Kanji || k == Kind::Letter;
}

// Whether a line must not break between a and b.
bool Joined(Kind a, Kind b) {
    if (a == Kind::Blank || b == Kind::Blank || a == Kind::Stop || b == Kind::Open) return false;
    // A stop or a closing bracket keeps to the word before it (Qt holds most
    // of them there too), an opening bracket to the word after it, and the
    // kana after a closing bracket to the bracket ("「ゲーム」の").
    // Latin letters and digits keep Qt's own rules with their stops ("5.2").
    if (b == Kind::Stop || b == Kind::Close) return a != Kind::Letter && a != Kind::Other;
    if (a == Kind::Open) return true;
    if (a == Kind::Close) return b == Kind::Hiragana;
    if (!IsWordLetter(a) || !IsWordLetter(b)) return false;
    if (a == Kind::Letter && b == Kind::Letter) return false; // Qt's own rule
    // After the kana that end a word a new word may begin on the next line.
    if (a == Kind::Hiragana && b != Kind::Hiragana) return false;
    return true;
}

} // namespace

QString KeepWordsWhole(const QString& text) {
    const bool kana = std::any_of(text.cbegin(), text.cend(),
                                  [](QChar c) { return IsKana(KindOf(c.unicode())); });
    if (!kana) return text;
    QString out;
    out.reserve(text.size() * 2);
    Kind before = Kind::Blank;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == Joiner) continue;
        // The two halves of a letter beyond the basic plane stay together.
        if (QChar::isLowSurrogate(c)) {
            out += QChar(c);
            continue;
        }
        const Kind k = KindOf(c);
        if (!out.isEmpty() && Joined(before, k)) out += QChar(Joiner);
        out += QChar(c);
        before = k;
    }
    return out;
}

QString WithoutJoiners(const QString& text) {
    return QString(text).remove(QChar(Joiner));
}
