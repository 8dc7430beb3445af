// Where a Japanese line may break: laid out by Qt as narrow as it goes, a
// joined text comes out one word (or a word and its closing kana) a line,
// never a word cut in two; texts of other scripts are left to Qt.
#include <gtest/gtest.h>

#include "core/LineBreaks.h"

#include <QFont>
#include <QStringList>
#include <QTextLayout>

namespace {

// The lines a text is laid out in at one pixel's width: each of them the
// least that Qt may not break.
QStringList NarrowestLines(const QString& text) {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(16);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1);
        lines << WithoutJoiners(text.mid(line.textStart(), line.textLength())).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

TEST(LineBreaks, JapaneseBreaksOnlyBetweenWords) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        {"新しいゲームを作ってきました", {"新しい", "ゲームを", "作ってきました"}},
        {"この統計はバージョン 5.2 から記録されています",
         {"この", "統計は", "バージョン", "5.2", "から", "記録されています"}},
        {"私たちは長い間このゲームを作ってきました",
         {"私たちは", "長い", "間この", "ゲームを", "作ってきました"}},
        {"ゲームを終了しますか？", {"ゲームを", "終了しますか？"}},
        {"ニック:", {"ニック:"}},
        {"トップ10", {"トップ10"}},
        {"「ゲーム」の結果", {"「ゲーム」の", "結果"}},
        {"はい、そうです", {"はい、", "そうです"}},
        // The about window's note and the support appeal: "効果音",
        // "います", "ご支援" stay whole, a long run of kana goes on after its
        // particle.
        {"このプログラムには多くの画像、効果音、音楽の断片が使われています。",
         {"この", "プログラムには", "多くの", "画像、", "効果音、", "音楽の", "断片が",
          "使われています。"}},
        {"作者の皆様に感謝します。", {"作者の", "皆様に", "感謝します。"}},
        {"ご支援をいただけるとうれしいです！", {"ご支援を", "いただけると", "うれしいです！"}},
        {"このゲームが好き！", {"この", "ゲームが", "好き！"}},
        {"お知らせ", {"お知らせ"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const QString joined = KeepWordsWhole(text);
        EXPECT_EQ(NarrowestLines(joined), c.lines);
        EXPECT_EQ(WithoutJoiners(joined), text);
        // Joining again changes nothing.
        EXPECT_EQ(KeepWordsWhole(joined), joined);
    }
}

TEST(LineBreaks, TextsWithoutKanaAreLeftAsTheyAre) {
    for (const char* text :
         {"游戏统计", "게임 통계", "Statistics of the game", "Статистика", "", "12:30"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(KeepWordsWhole(QString::fromUtf8(text)), QString::fromUtf8(text));
    }
}
