#include "core/LineBreaks.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <vector>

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

bool IsJapanese(Kind k) {
    return k == Kind::Hiragana || k == Kind::Katakana || k == Kind::Kanji;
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

// Where the words of the text begin and end, by the dictionary of Japanese
// words; empty where there is none to read.
std::vector<bool> WordStarts(const QString& text) {
    std::vector<bool> starts(size_t(text.size()) + 1, false);
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> words(
        icu::BreakIterator::createWordInstance(icu::Locale::getJapanese(), status));
    if (!words || U_FAILURE(status)) return {};
    const icu::UnicodeString u(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    words->setText(u);
    for (int32_t at = words->first(); at != icu::BreakIterator::DONE; at = words->next())
        if (at >= 0 && at <= text.size()) starts[size_t(at)] = true;
    return starts;
}

// The kana words that keep to the word before them: particles and the
// endings of a verb or an adjective.
bool ClingsToWordBefore(const QString& word) {
    static const QStringList clinging = {
        QStringLiteral("は"),   QStringLiteral("が"),   QStringLiteral("を"),
        QStringLiteral("に"),   QStringLiteral("と"),   QStringLiteral("で"),
        QStringLiteral("も"),   QStringLiteral("へ"),   QStringLiteral("や"),
        QStringLiteral("の"),   QStringLiteral("か"),   QStringLiteral("ね"),
        QStringLiteral("よ"),   QStringLiteral("な"),   QStringLiteral("て"),
        QStringLiteral("た"),   QStringLiteral("だ"),   QStringLiteral("です"),
        QStringLiteral("ます"), QStringLiteral("ない"), QStringLiteral("ません"),
        QStringLiteral("から"), QStringLiteral("まで"), QStringLiteral("より"),
    };
    return word.size() < 2 || clinging.contains(word) || word.startsWith(QStringLiteral("ます")) ||
           word.startsWith(QStringLiteral("でし"));
}

// The particles after which a run of kana may go on on the next line.
bool EndsAPhrase(const QString& word) {
    return word.size() == 1 && QStringLiteral("はがをにとでもへや").contains(word.at(0));
}

// The word of the text that starts at `from`, up to the next start.
QString WordAt(const QString& text, const std::vector<bool>& starts, qsizetype from) {
    qsizetype to = from + 1;
    while (to < text.size() && !starts[size_t(to)])
        ++to;
    return text.mid(from, to - from);
}

// The word of the text that ends at `to`.
QString WordBefore(const QString& text, const std::vector<bool>& starts, qsizetype to) {
    qsizetype from = to - 1;
    while (from > 0 && !starts[size_t(from)])
        --from;
    return text.mid(from, to - from);
}

} // namespace

QString KeepWordsWhole(const QString& text) {
    const bool kana = std::any_of(text.cbegin(), text.cend(),
                                  [](QChar c) { return IsKana(KindOf(c.unicode())); });
    if (!kana) return text;
    const QString plain = WithoutJoiners(text);
    const std::vector<bool> starts = WordStarts(plain);
    auto startsWord = [&](qsizetype i) { return !starts.empty() && starts[size_t(i)]; };
    QString out;
    out.reserve(text.size() * 2);
    Kind before = Kind::Blank;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char16_t c = plain.at(i).unicode();
        // The two halves of a letter beyond the basic plane stay together.
        if (QChar::isLowSurrogate(c)) {
            out += QChar(c);
            continue;
        }
        const Kind k = KindOf(c);
        bool joined = i > 0 && Joined(before, k);
        // Nor inside a word the dictionary knows ("お知らせ").
        if (i > 0 && !joined && IsJapanese(before) && IsJapanese(k) && !starts.empty() &&
            !startsWord(i))
            joined = true;
        if (i > 0 && before == Kind::Hiragana && k == Kind::Kanji) {
            // The honorific "ご" or "お" standing alone keeps to its word
            // ("ご支援").
            const char16_t last = plain.at(i - 1).unicode();
            if ((last == u'ご' || last == u'お') && startsWord(i - 1) && startsWord(i))
                joined = true;
        }
        if (i > 0 && before == Kind::Hiragana && k == Kind::Hiragana && startsWord(i)) {
            // A long run of kana goes on on the next line after a particle,
            // where the next word is one of its own ("ご支援を / いただける").
            if (EndsAPhrase(WordBefore(plain, starts, i)) &&
                !ClingsToWordBefore(WordAt(plain, starts, i)))
                joined = false;
        }
        if (joined) out += QChar(Joiner);
        out += QChar(c);
        before = k;
    }
    return out;
}

QString WithoutJoiners(const QString& text) {
    return QString(text).remove(QChar(Joiner));
}
