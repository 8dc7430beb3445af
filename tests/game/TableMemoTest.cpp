// The memo's lines: scrolling with their colours, free lines, and the
// shortening of wide lines, measured by an injected width (10 pixels a
// character) against the small window's limit of 85.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "game/TableLayout.h"
#include "game/TableMemo.h"

namespace {

int TenPerCharacter(const QString& s) {
    return 10 * int(s.size());
}

class TableMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        TableView = TableViewState{};
    }
    void TearDown() override { TableView = TableViewState{}; }
    static int Push(int p, const char* message) {
        return PushMemoLine(p, QString::fromUtf8(message), TenPerCharacter, 85);
    }
    static QStringList Lines() {
        QStringList l;
        for (const QString& s : TableView.MemoLines)
            l << s;
        return l;
    }
};

TEST_F(TableMemoTest, ShorteningCutsAtMostTwelveCharacters) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"abcdefgh", "abcdefgh"},                  // 80 fits
        {"abcdefghi", "abcdefgh..."},              // 90: one character goes
        {"abcdefghijklmnopqrst", "abcdefgh..."},   // twelve go, then it fits
        {"abcdefghijklmnopqrstu", "abcdefghi..."}, // twelve go and it still runs over
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenMemoText(QString::fromLatin1(c.in), TenPerCharacter, 85),
                  QString::fromLatin1(c.out))
            << c.in;
}

TEST_F(TableMemoTest, FifthMessageScrollsTheOthersUpWithTheirColours) {
    EXPECT_EQ(Push(1, "sone"), 1);
    EXPECT_EQ(Push(2, "stwo"), 2);
    EXPECT_EQ(Push(1, "sthree"), 3);
    EXPECT_EQ(Push(2, "sfour"), 4);
    EXPECT_EQ(Push(2, "sfive"), 4);
    EXPECT_EQ(Lines(), (QStringList{"two", "three", "four", "five"}));
    EXPECT_EQ(TableView.MemoColours[1], clNavy);
    EXPECT_EQ(TableView.MemoColours[2], clMaroon);
    EXPECT_EQ(TableView.MemoColours[3], clNavy);
    EXPECT_EQ(TableView.MemoColours[4], clNavy);
    // A player without a colour leaves the line's colour as it was.
    Push(7, "ssix");
    EXPECT_EQ(TableView.MemoColours[4], clNavy);
    EXPECT_EQ(TableView.MemoLines[4], "six");
    EXPECT_EQ(MemoColour(3), clGreen);
    EXPECT_EQ(MemoColour(4), clOlive);
}

TEST_F(TableMemoTest, AnEmptyMessageLeavesAFreeLineTheNextOneTakes) {
    Push(1, "sfirst");
    EXPECT_EQ(Push(2, "s"), 2);
    EXPECT_EQ(TableView.MemoLines[2], "");
    EXPECT_EQ(Push(1, "sthird"), 2);
    EXPECT_EQ(Lines(), (QStringList{"first", "third", "", ""}));
}

TEST_F(TableMemoTest, AddMemoLineDrawsTheFrameAndTheLines) {
    ImageControl memo;
    memo.SetBounds(615, 373, 130, 90);
    AddMemoLine(memo, 2, QStringLiteral("shello"));
    EXPECT_EQ(TableView.MemoLines[1], "hello");
    // The frame's inside is opaque, and navy text lies on line 1.
    const QImage& pic = memo.Picture();
    EXPECT_EQ(qAlpha(pic.pixel(65, 80)), 255);
    bool navy = false;
    for (int y = 17; y < 31 && !navy; ++y)
        for (int x = 20; x < 110 && !navy; ++x) {
            const QRgb c = pic.pixel(x, y);
            navy = qBlue(c) > 90 && qRed(c) < 60 && qGreen(c) < 60;
        }
    EXPECT_TRUE(navy);
}

} // namespace
