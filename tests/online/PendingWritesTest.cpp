// The journal of writes whose outcome is not known yet: what it keeps
// survives a restart as it was, and a damaged file is reported and kept
// aside, never a crash, with the entries that still read used.
#include "online/PendingWrites.h"

#include "core/CoreState.h"
#include "engine/GameState.h"
#include "online/OnlineState.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class PendingWritesTest : public testing::Test {
protected:
    TempProgramFolder folder;
    void SetUp() override {
        Game = GameState{};
        Online = OnlineState{};
        // Nothing asked leaves the machine.
        Core.TopTenServer = "http://127.0.0.1:1/top10.php";
    }
};

TEST_F(PendingWritesTest, EntriesComeBackAsTheyWereKept) {
    TPendingWrite transfer;
    transfer.Kind = PendingKind::Transfer;
    transfer.Set("From", "\xC0\xED\xED\xE0 x=1%"); // 8-bit, a blank, "=" and "%"
    transfer.Set("To", "Boris");
    transfer.Set("Amount", 7);
    transfer.Set("FromBefore", 110);
    transfer.Set("ToBefore", 0);
    TQivGame g;
    g.Kon = 11;
    g.Rating = 700.0 / 11 + 11.0 / 25;
    g.R2 = "#";
    TPendingWrite charge;
    charge.Kind = PendingKind::Charge;
    charge.Set("Nick", "Ace");
    charge.SetRecord("Charged", g);
    charge.SetRecord("Read", TQivGame{});
    const std::string a = PendingWrites::Keep(transfer);
    const std::string b = PendingWrites::Keep(charge);
    EXPECT_NE(a, b);

    const std::vector<TPendingWrite> read = PendingWrites::Load();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Kind, "transfer");
    EXPECT_EQ(read[0].Get("From"), "\xC0\xED\xED\xE0 x=1%");
    EXPECT_EQ(read[0].Int("Amount"), 7);
    const std::optional<TQivGame> back = read[1].Record("Charged");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kon, 11);
    EXPECT_EQ(back->Rating, g.Rating); // exactly, so it compares with what was read
    EXPECT_FALSE(read[1].Record("Settled"));

    // Replaced by its id, then dropped; no entries leave no file.
    TPendingWrite next = read[0];
    next.Set("Step", "debit");
    PendingWrites::Keep(next);
    EXPECT_EQ(PendingWrites::Find(a)->Get("Step"), "debit");
    EXPECT_EQ(PendingWrites::OfKind(PendingKind::Transfer, "To", "Boris").size(), 1u);
    PendingWrites::Drop(a);
    PendingWrites::Drop(b);
    EXPECT_TRUE(PendingWrites::Load().empty());
    EXPECT_FALSE(QFile::exists(PendingWrites::Path()));
}

TEST_F(PendingWritesTest, ADamagedJournalIsKeptAsideAndWhatReadsIsUsed) {
    const struct {
        const char* what;
        std::string text;
        size_t entries;
    } cases[] = {
        {"text before any entry", "garbage\n[Write]\nKind=score\nId=1\nNick=A\nScore=5\n", 1},
        {"a line that is no value",
         "[Write]\nKind=score\nId=1\n\x01\x02\xFF\n[Write]\nKind=score\nId=2\nNick=A\nScore=5\n",
         1},
        {"a broken escape", "[Write]\nKind=score\nId=1\nScore=5\nNick=%4\n", 0},
        {"an entry without its kind", "[Write]\nId=1\n[Write]\nKind=score\nId=2\nNick=A\nScore=5\n",
         1},
        {"no text at all", std::string("\0\0\0\xFE\xFF", 5), 0},
        {"cut off", "[Write]\nKind=sco", 0},
        // Well formed, but without what it would be settled by.
        {"a transfer without its amount",
         "[Write]\nKind=transfer\nId=1\nFrom=A\nTo=B\nFromBefore=1\nToBefore=x\n", 0},
        {"a charge without its record", "[Write]\nKind=charge\nId=1\nNick=A\nRead.Kon=3\n", 0},
        {"a kind of its own", "[Write]\nKind=gift\nId=1\nNick=A\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(PendingWrites::Path() + QStringLiteral(".damaged"));
        folder.Write(QLatin1String(PendingWrites::FileName), c.text);
        EXPECT_EQ(PendingWrites::Load().size(), c.entries);
        EXPECT_TRUE(QFile::exists(PendingWrites::Path() + QStringLiteral(".damaged")));
        // Nobody signed in: nothing is asked, and nothing breaks.
        FinishPendingWrites();
    }
    // A sound journal is not kept aside.
    QFile::remove(PendingWrites::Path() + QStringLiteral(".damaged"));
    folder.Write(QLatin1String(PendingWrites::FileName),
                 "; note\n\n[Write]\nKind=score\nId=4\nNick=A\nScore=9\n");
    EXPECT_EQ(PendingWrites::Load().size(), 1u);
    EXPECT_FALSE(QFile::exists(PendingWrites::Path() + QStringLiteral(".damaged")));
}

} // namespace
