// Club writes whose reply was lost, settled by one rule for every witness:
// each kind of write against each thing the service may show afterwards
// (what it held before, exactly that plus the write, that moved up or down
// by other members, nothing readable), in the click that sent it, at the
// next start, and at a next start whose journal cannot be replaced. The
// service's side is counted: no write lands twice, the member never loses
// more than a transfer, all balances together move by at most one amount,
// and what the member is told is what the service showed.
#include "online/PendingWrites.h"

#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivService.h"
#include "fakes/FakeQivTables.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "platform/Clock.h"
#include "platform/FolderLock.h"
#include "support/FakeDialogs.h"
#include "support/RefusedWrites.h"
#include "support/SteppedClock.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

#include <QDir>
#include <gtest/gtest.h>
#include <mutex>
#include <string>

namespace {

using Fields = std::map<std::string, std::string>;

enum class Witness { Unchanged, Exactly, OthersUp, OthersDown, Unreadable };
enum class When { Click, NextStart, NextStartStuck };
enum class Kind { Credit, Debit, Charge, Result, SeriesRow, SeriesCredit, Score };

const char* NameOf(Witness w) {
    const char* names[] = {"unchanged", "exactly changed", "moved up by others",
                           "moved down by others", "unreadable"};
    return names[int(w)];
}
const char* NameOf(When w) {
    const char* names[] = {"in the click", "at the next start",
                           "at a next start that cannot replace the journal"};
    return names[int(w)];
}
const char* NameOf(Kind k) {
    const char* names[] = {"transfer credit", "transfer debit", "charge", "result",
                           "series row",      "series credit",  "score"};
    return names[int(k)];
}

TQivGame Record(int32_t kon, int32_t konL, int32_t score, double rating) {
    TQivGame g;
    g.Kon = kon;
    g.Best = 0;
    g.Rating = rating;
    g.Sessions = 1;
    g.KonL = konL;
    g.Score = score;
    g.R2 = "#";
    return g;
}

std::vector<std::string> AsStored(const TQivGame& g) {
    char rating[32];
    std::snprintf(rating, sizeof rating, "%.3f", g.Rating);
    return {std::to_string(g.Kon),  std::to_string(g.Best),  rating, std::to_string(g.Sessions),
            std::to_string(g.KonL), std::to_string(g.Score), "0",    "#"};
}

// The charge before a rating game, and a game's result after it.
const TQivGame ChargeRead = Record(49, 10, 5, 10.5), Charged = Record(50, 10, 5, 10.0);
const TQivGame ResultRead = Record(50, 10, 5, 10.0), Settled = Record(50, 11, 8, 10.25);

FakeQivTables::Row RowOf(int32_t score) {
    FakeQivTables::Row row;
    row.Score = score;
    row.Nick = "Anna";
    row.Country = "Mars";
    row.City = "Town";
    return row;
}

const char* Get(const Fields& f, const char* name) {
    const auto it = f.find(name);
    return it == f.end() ? "" : it->second.c_str();
}

class LostWrites : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables tables{server};
    FakeQivService fake;
    SteppedClock steady;

    void SetUp() override {
        Core = CoreState{};
        Online = OnlineState{};
        Game = GameState{};
        Servers = ServerConfig{};
        Core.AccountServer = ScrambleText(fake.Url(), Servers.ScrambleKeyAccounts);
        Core.TopTenServer = tables.TablesUrl();
        Game.UserState = UserStates::SignedIn;
        Online.CurrentUser.Nick = "Anna";
        Online.CurrentUser.Pw = "pw";
        Online.CurrentUser.City = "Town";
        Online.CurrentUser.Country1 = "Mars";
        Online.CurrentUser.Sex = 'W';
    }
    void TearDown() override {
        fake.InterfereWhen({});
        tables.InterfereWhen({});
        Game.UserState = UserStates::SignedOut;
    }

    FakeAccount Member(int balance, const TQivGame* record = nullptr) {
        FakeAccount a;
        a.Pw = "pw";
        a.R04 = balance;
        if (record) a.Games["crdzor"] = AsStored(*record);
        return a;
    }
    int Balance(const char* nick) const { return fake.Account(nick)->R04; }
    int Sum() const { return Balance("Anna") + Balance("Boris") + Balance("Carl"); }
};

// One case: the writes served on the service's side, counted by what they
// write, and the others' changes made on the way.
struct Served {
    std::mutex m;
    std::map<std::string, int> writes;
    bool armed = false, interfered = false;
};

TEST_F(LostWrites, OneReadDecidesAndNothingIsSentTwiceOnAGuess) {
    const Kind kinds[] = {Kind::Credit,    Kind::Debit,        Kind::Charge, Kind::Result,
                          Kind::SeriesRow, Kind::SeriesCredit, Kind::Score};
    const Witness witnesses[] = {Witness::Unchanged, Witness::Exactly, Witness::OthersUp,
                                 Witness::OthersDown, Witness::Unreadable};
    int n = 0;
    for (const When when : {When::Click, When::NextStart, When::NextStartStuck})
        for (const Kind kind : kinds)
            for (const Witness witness : witnesses) {
                SCOPED_TRACE(std::string(NameOf(kind)) + ", " + NameOf(witness) + ", " +
                             NameOf(when));
                ++n;
                // Each case on rows of its own score.
                const int32_t score = 100 + n;
                const int32_t table = kind == Kind::Score ? TableDesktop : TableAccount;
                const bool balanceKind =
                    kind == Kind::Credit || kind == Kind::Debit || kind == Kind::SeriesCredit;
                const bool recordKind = kind == Kind::Charge || kind == Kind::Result;
                const bool rowKind = kind == Kind::SeriesRow || kind == Kind::Score;
                const TQivGame& before = kind == Kind::Charge ? ChargeRead : ResultRead;
                const TQivGame& wanted = kind == Kind::Charge ? Charged : Settled;
                // The witness's account: the recipient for a credit, else the
                // member.
                const char* witnessNick = kind == Kind::Credit ? "Boris" : "Anna";
                const int change = kind == Kind::Credit         ? 7
                                   : kind == Kind::Debit        ? -7
                                   : kind == Kind::SeriesCredit ? 10
                                                                : 0;
                // Others move the witness: Carl gives 10 or takes 3; another
                // equal row comes, or two go; the record is played on or back.
                const int up = 10, down = -3;

                PendingWrites::Store({});
                dialogs.Clear();
                fake.InterfereWhen({});
                tables.InterfereWhen({});
                tables.SetWriteMode(FakeQivTables::Mode::Normal);
                fake.LoseRepliesWhen({}, 0);
                fake.AddAccount("Anna", Member(110, recordKind ? &before : nullptr));
                fake.AddAccount("Boris", Member(kind == Kind::Debit ? 7 : 0));
                fake.AddAccount("Carl", Member(50));
                const bool click = when == When::Click;
                // Two rows of this score from before; at the next start, the
                // rows the write would have left.
                const int rowsFound[] = {2, 3, 4, 1, 3};
                const int rowsThen = click ? 2 : rowsFound[int(witness)];
                if (rowKind)
                    for (int i = 0; i < rowsThen; ++i)
                        tables.AddRow(table, RowOf(score));
                // Where the write would have left the witness.
                if (!click && witness != Witness::Unchanged) {
                    const int moved = witness == Witness::OthersUp     ? up
                                      : witness == Witness::OthersDown ? down
                                                                       : 0;
                    if (balanceKind) {
                        FakeAccount a = *fake.Account(witnessNick);
                        a.R04 += change + moved;
                        fake.AddAccount(witnessNick, a);
                        FakeAccount carl = *fake.Account("Carl");
                        carl.R04 -= moved;
                        fake.AddAccount("Carl", carl);
                    } else if (recordKind) {
                        TQivGame now = wanted;
                        if (witness == Witness::OthersUp) now.Kon = wanted.Kon + 1;
                        if (witness == Witness::OthersDown) {
                            now = before;
                            now.Kon = before.Kon - 1;
                        }
                        fake.AddAccount("Anna", Member(110, &now));
                    }
                }
                const int annaBefore = Balance("Anna"), sumBefore = Sum();

                // The service's side: the writes served, the witness read.
                auto served = std::make_shared<Served>();
                const auto isWrite = [kind, table, witnessNick](const Fields& f) {
                    if (kind == Kind::Credit || kind == Kind::Debit || kind == Kind::SeriesCredit)
                        return f.count("labelqivsave") &&
                               std::string(Get(f, "nick")) == witnessNick;
                    if (kind == Kind::Charge || kind == Kind::Result)
                        return f.count("crdzorkon") > 0 && f.count("nick") > 0;
                    return f.count("score") > 0 && std::atoi(Get(f, "gid")) == table;
                };
                const auto isRead = [kind, table, witnessNick](const Fields& f) {
                    if (kind == Kind::Credit || kind == Kind::Debit || kind == Kind::SeriesCredit)
                        return f.count("labelqivread") &&
                               std::string(Get(f, "nick")) == witnessNick;
                    if (kind == Kind::Charge || kind == Kind::Result)
                        return f.count("crdzorbest") && !f.count("crdzorkon");
                    return f.count("nick") && !f.count("score") &&
                           std::atoi(Get(f, "gid")) == table;
                };
                const auto key = [](const Fields& f) {
                    std::string k;
                    for (const char* name :
                         {"nick", "R04", "crdzorkon", "crdzorkonl", "crdzorscore", "score"})
                        k += std::string(name) + "=" + Get(f, name) + ";";
                    return k;
                };
                // In the click the write goes out: refused (it did not arrive)
                // or served with its reply lost; the settling read then sees
                // the others' change, or nothing at all.
                const auto decide = [=](const Fields& f, auto&& moveOthers) {
                    std::lock_guard lock(served->m);
                    if (isWrite(f)) {
                        if (click && witness == Witness::Unchanged && !served->armed) return true;
                        ++served->writes[key(f)];
                        served->armed = true;
                        return false;
                    }
                    if (!isRead(f)) return false;
                    if (witness == Witness::Unreadable && (served->armed || !click)) return true;
                    if (click && served->armed && !served->interfered &&
                        (witness == Witness::OthersUp || witness == Witness::OthersDown)) {
                        served->interfered = true;
                        moveOthers(witness == Witness::OthersUp);
                    }
                    return false;
                };
                fake.InterfereWhen([=](const Fields& f, std::map<std::string, FakeAccount>& acc) {
                    if (!balanceKind && !recordKind) return false;
                    return decide(f, [&](bool upward) {
                        if (balanceKind) {
                            const int moved = upward ? up : down;
                            acc[witnessNick].R04 += moved;
                            acc["Carl"].R04 -= moved;
                        } else {
                            TQivGame now = upward ? wanted : before;
                            now.Kon += upward ? 1 : -1;
                            acc["Anna"].Games["crdzor"] = AsStored(now);
                        }
                    });
                });
                if (rowKind)
                    tables.InterfereWhen([=](const Fields& f, auto& rows) {
                        return decide(f, [&](bool upward) {
                            auto& t = rows[table];
                            const FakeQivTables::Row row = RowOf(score);
                            if (upward) {
                                t.push_back(row);
                                return;
                            }
                            for (int i = 0; i < 2; ++i)
                                t.erase(std::find_if(t.begin(), t.end(), [&](const auto& r) {
                                    return r.Score == score;
                                }));
                        });
                    });
                if (click && witness != Witness::Unchanged) {
                    if (rowKind)
                        tables.SetWriteMode(FakeQivTables::Mode::Lost);
                    else
                        fake.LoseRepliesWhen(isWrite, 1);
                }

                // The entry as the click keeps it, at the step whose write
                // may have gone out.
                TPendingWrite w;
                w.Set("Nick", "Anna");
                w.Set("City", "Town");
                w.Set("Country", "Mars");
                w.Set("Sex", "W");
                w.Set("Score", score);
                if (kind == Kind::Credit || kind == Kind::Debit) {
                    w = TPendingWrite{};
                    w.Kind = PendingKind::Transfer;
                    w.Set("From", "Anna");
                    w.Set("To", "Boris");
                    w.Set("Amount", 7);
                    w.Set("FromBefore", 110);
                    w.Set("ToBefore", kind == Kind::Debit ? 7 - 7 : 0);
                    w.Set("Step", kind == Kind::Credit ? "credit" : "debit");
                } else if (kind == Kind::Result) {
                    w.Kind = PendingKind::Result;
                    w.SetRecord("Read", ResultRead);
                    w.SetRecord("Settled", Settled);
                    w.Set("Closes", "0");
                } else if (kind == Kind::Charge) {
                    w = TPendingWrite{};
                    w.Kind = PendingKind::Charge;
                    w.Set("Nick", "Anna");
                    w.SetRecord("Read", ChargeRead);
                    w.SetRecord("Charged", Charged);
                } else if (kind == Kind::SeriesRow) {
                    w.Kind = PendingKind::Series;
                    w.Set("Step", click ? "count" : "write");
                    if (!click) w.Set("Rows", 2);
                } else if (kind == Kind::SeriesCredit) {
                    w.Kind = PendingKind::Series;
                    w.Set("Step", "credit");
                    w.Set("Place", 3);
                    w.Set("Qivs", 10);
                    if (!click) w.Set("Before", 110);
                } else {
                    w.Kind = PendingKind::Score;
                    w.Set("Before", click ? ScoreRowsHeld(w) : 2);
                }
                std::string id;
                if (kind != Kind::Charge || !click) {
                    id = PendingWrites::Keep(w);
                    ASSERT_FALSE(id.empty());
                    w.Set("Id", id);
                }

                if (click) {
                    if (kind == Kind::Credit || kind == Kind::Debit) {
                        AdvanceTransfer(w, false);
                    } else if (kind == Kind::Charge) {
                        SendCharge(ChargeRead, Charged);
                    } else if (kind == Kind::Result) {
                        AdvanceResult(w, false);
                    } else if (kind == Kind::SeriesRow || kind == Kind::SeriesCredit) {
                        AdvanceSeries(w, false);
                    } else {
                        // As the Send button does.
                        bool ok = false;
                        int32_t place = -1;
                        WriteServerRecord(SharedWebClient(), Core.TopTenServer, TableDesktop,
                                          "Anna", "Town", "Mars", score, "W", "#", "#", ok);
                        if (!ok && SettleScore(w, place) == TWriteOutcome::CannotTell)
                            PendingWrites::Drop(id);
                    }
                } else {
                    std::optional<RefusedWrites> stuck;
                    if (when == When::NextStartStuck) {
                        stuck.emplace(Refusal::FullDisk, folder.Program());
                        if (!stuck->Holds()) GTEST_SKIP() << "the disk cannot be made full";
                    }
                    PendingWrites::Load();
                    FinishPendingWrites();
                    // Again at once, as a click right after the start does.
                    FinishPendingWrites();
                }
                fake.InterfereWhen({});
                tables.InterfereWhen({});
                tables.SetWriteMode(FakeQivTables::Mode::Normal);

                // No write landed twice.
                for (const auto& [what, times] : served->writes)
                    EXPECT_LE(times, 1) << what;
                // The member lost at most the transfer; all balances together
                // moved by at most one amount (the others' changes are
                // between members).
                // (A series row is followed by the Qivs of its place.)
                const int amount = balanceKind               ? std::abs(change)
                                   : kind == Kind::SeriesRow ? 25
                                                             : 0;
                EXPECT_GE(
                    Balance("Anna") - annaBefore -
                        (served->interfered && balanceKind && std::string(witnessNick) == "Anna"
                             ? (witness == Witness::OthersUp ? up : down)
                             : 0),
                    kind == Kind::Debit || kind == Kind::Credit ? -7 : 0);
                EXPECT_LE(std::abs(Sum() - sumBefore), amount);
                if (rowKind) {
                    int rows = 0;
                    for (const auto& r : tables.Rows(table))
                        rows += r.Score == score ? 1 : 0;
                    // The click's row beside the others' changes; at the
                    // next start a row is written only where the table
                    // shows exactly that it is not there.
                    const bool written = when == When::NextStart && kind == Kind::SeriesRow &&
                                         witness == Witness::Unchanged;
                    EXPECT_EQ(rows, click ? rowsFound[int(witness)] : rowsThen + (written ? 1 : 0));
                }
                if (when == When::NextStartStuck) {
                    EXPECT_TRUE(served->writes.empty());
                }

                // What the member is told is what the service showed.
                QStringList told;
                const QString folderText = QDir::toNativeSeparators(folder.Program());
                const bool moved = witness == Witness::OthersUp || witness == Witness::OthersDown;
                if (when == When::NextStartStuck) {
                    told = {W::PendingBlocked().arg(folderText)};
                } else if (moved) {
                    const bool upward = witness == Witness::OthersUp;
                    const int m = upward ? up : down;
                    switch (kind) {
                    case Kind::Credit:
                        told = {W::PendingTransferUntold().arg("7", "Boris", "0",
                                                               QString::number(7 + m))};
                        break;
                    case Kind::Debit:
                        told = {W::PendingDebitUntold().arg("7", "Boris", "110",
                                                            QString::number(103 + m))};
                        break;
                    case Kind::Charge:
                    case Kind::Result:
                        told = {W::PendingRecordUntold().arg(
                            QString::number(upward ? wanted.Kon + 1 : before.Kon - 1),
                            QString::number(before.Kon), QString::number(wanted.Kon))};
                        break;
                    case Kind::SeriesRow:
                        told = {W::PendingSeriesRowUntold().arg(QString::number(score), "2",
                                                                upward ? "4" : "1")};
                        break;
                    case Kind::SeriesCredit:
                        told = {W::PendingSeriesQivsUntold().arg("10", "3", "110",
                                                                 QString::number(120 + m))};
                        break;
                    case Kind::Score:
                        if (!click)
                            told = {W::PendingScoreUntold().arg(QString::number(score), "2",
                                                                upward ? "4" : "1")};
                        break;
                    }
                } else if (!click && kind == Kind::Credit && witness == Witness::Unchanged) {
                    told = {W::PendingTransferNotMade().arg("7", "Boris", "0")};
                } else if (!click && (kind == Kind::Credit || kind == Kind::Debit) &&
                           witness != Witness::Unreadable) {
                    told = {W::PendingTransferDone().arg("7", "Boris")};
                }
                EXPECT_EQ(dialogs.Texts(), told);
                // What could not be read waits; what was told is gone.
                if (witness == Witness::Unreadable || when == When::NextStartStuck) {
                    EXPECT_FALSE(PendingWrites::Journal().Entries().empty());
                }
                if (moved && when != When::NextStartStuck && !id.empty()) {
                    EXPECT_FALSE(PendingWrites::Find(id).has_value());
                }
            }
}

} // namespace

namespace {

std::string TransferAt(const char* step, int fromBefore) {
    return std::string("Format=2\n[Write]\nKind=transfer\nAmount=7\nFrom=Anna\nFromBefore=") +
           std::to_string(fromBefore) + "\nId=9\nStep=" + step + "\nTo=Boris\nToBefore=0\nEnd=1\n";
}

int ChangesOf(const FakeQivService& fake, const char* nick) {
    int n = 0;
    for (const FakeRequest& r : fake.Requests())
        n += r.form.count("labelqivsave") && r.form.count("nick") && r.form.at("nick") == nick;
    return n;
}

TEST_F(LostWrites, ADebitWaitsForTheServiceByTimeNeverByCountingCalls) {
    // Boris has the 7; Anna's debit is at its step and the service cannot be
    // read. Clicks and starts try it at most once a minute and never give it
    // up by their number; when the service answers, Anna is debited once.
    fake.AddAccount("Anna", Member(110));
    fake.AddAccount("Boris", Member(7));
    fake.AddAccount("Carl", Member(50));
    folder.Write(QLatin1String(PendingWrites::FileName), TransferAt("debit", 110));
    fake.SetMode(FakeQivService::Mode::Refuse);
    for (int start = 0; start < 3; ++start) {
        PendingWrites::Load();
        for (int click = 0; click < 10; ++click) {
            const size_t asked = fake.Requests().size();
            EXPECT_FALSE(FinishPendingWrites());
            // Once a minute at most: the clicks within it ask nothing.
            if (click > 0) {
                EXPECT_EQ(fake.Requests().size(), asked);
            }
        }
        steady.now += PendingWrites::RetryMs;
    }
    ASSERT_EQ(PendingWrites::Journal().Entries().size(), 1u);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    fake.SetMode(FakeQivService::Mode::Normal);
    EXPECT_TRUE(FinishPendingWrites());
    EXPECT_EQ(Balance("Anna"), 103);
    EXPECT_EQ(ChangesOf(fake, "Anna"), 1);
    EXPECT_EQ(dialogs.Texts(), QStringList{W::PendingTransferDone().arg("7", "Boris")});
}

TEST_F(LostWrites, AWriteThatCannotBeReadForAWeekIsGivenUpAndTold) {
    QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    Clock::Set([&now] { return now; });
    fake.AddAccount("Anna", Member(110));
    fake.AddAccount("Boris", Member(7));
    folder.Write(QLatin1String(PendingWrites::FileName), TransferAt("debit", 110));
    fake.SetMode(FakeQivService::Mode::Refuse);
    PendingWrites::Load();
    FinishPendingWrites();
    for (int day = 1; day <= 6; ++day) {
        now = now.addDays(1);
        steady.now += PendingWrites::RetryMs;
        PendingWrites::Load(); // a start a day
        FinishPendingWrites();
        EXPECT_EQ(PendingWrites::Journal().Entries().size(), 1u) << day;
    }
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    now = now.addDays(1);
    steady.now += PendingWrites::RetryMs;
    FinishPendingWrites();
    EXPECT_TRUE(PendingWrites::Journal().Entries().empty());
    EXPECT_EQ(dialogs.Texts(), QStringList{W::PendingTimedOut().arg(
                                   "7", W::PendingWhatTransfer().arg("7", "Boris", "110"))});
    // Nothing was sent for it, then or later.
    fake.SetMode(FakeQivService::Mode::Normal);
    FinishPendingWrites();
    EXPECT_EQ(ChangesOf(fake, "Anna"), 0);
    Clock::Set({});
}

TEST_F(LostWrites, ASeriesCreditGoesOnlyWithItsBalanceBeforeOnFile) {
    // The row is on the table and its Qivs are to be credited, but the disk
    // fills before the balance read for them can be kept: no credit goes
    // out, then or after a restart with a disk that has room again.
    fake.AddAccount("Anna", Member(100));
    TPendingWrite w;
    w.Kind = PendingKind::Series;
    for (const auto& [k, v] : std::map<std::string, std::string>{{"Nick", "Anna"},
                                                                 {"City", "Town"},
                                                                 {"Score", "77"},
                                                                 {"Step", "credit"},
                                                                 {"Place", "1"},
                                                                 {"Qivs", "25"}})
        w.Set(k, v);
    const std::string id = PendingWrites::Keep(w);
    ASSERT_FALSE(id.empty());
    w.Set("Id", id);
    {
        const RefusedWrites full(Refusal::FullDisk, folder.Program());
        if (!full.Holds()) GTEST_SKIP() << "the disk cannot be made full";
        TPendingWrite again = w;
        EXPECT_EQ(AdvanceSeries(again, false), TWriteOutcome::Landed);
        EXPECT_EQ(Game.QivsEarned, -1);
    }
    EXPECT_EQ(ChangesOf(fake, "Anna"), 0);
    EXPECT_FALSE(PendingWrites::Find(id)->Int("Before"));
    // The next start reads the balance, keeps it, and credits once.
    PendingWrites::Load();
    FinishPendingWrites();
    EXPECT_EQ(Balance("Anna"), 125);
    EXPECT_EQ(ChangesOf(fake, "Anna"), 1);
    EXPECT_TRUE(PendingWrites::Journal().Entries().empty());
}

TEST_F(LostWrites, AProcessThatCannotStoreResumesNothing) {
    // A closing result's series row at its write step and a debit owed: a
    // read-only folder and a full disk send neither, at every start, and
    // say why once a start.
    for (const Refusal way : {Refusal::ReadOnlyFolder, Refusal::FullDisk}) {
        SCOPED_TRACE(RefusalName(way));
        fake.AddAccount("Anna", Member(110));
        fake.AddAccount("Boris", Member(7));
        folder.Write(QLatin1String(PendingWrites::FileName),
                     TransferAt("debit", 110) +
                         "[Write]\nKind=series\nCity=Town\nId=10\nNick=Anna\nRows=0\nScore=55\n"
                         "Step=write\nEnd=1\n");
        dialogs.Clear();
        const size_t asked = fake.Requests().size();
        {
            const RefusedWrites refused(way, folder.Program());
            if (!refused.Holds()) GTEST_SKIP() << "the folder cannot be made to refuse writes";
            for (int start = 0; start < 3; ++start) {
                PendingWrites::Load();
                FinishPendingWrites();
                FinishPendingWrites();
            }
        }
        EXPECT_EQ(fake.Requests().size(), asked);
        EXPECT_TRUE(tables.Rows(TableAccount).empty());
        EXPECT_EQ(dialogs.Texts().count(
                      W::PendingBlocked().arg(QDir::toNativeSeparators(folder.Program()))),
                  3);
        EXPECT_EQ(dialogs.Texts().size(), 3);
    }
    // Without the folder's lock (another copy's, or none to be had) the same.
    FolderLock::Release();
    PendingWrites::Load();
    dialogs.Clear();
    FinishPendingWrites();
    EXPECT_EQ(Balance("Anna"), 110);
    EXPECT_EQ(dialogs.Texts().size(), 1);
    // Held again, the balance shows exactly that the debit did not arrive,
    // and the table that the row is not there: each goes once, and the
    // row's Qivs (place 1) after it.
    ASSERT_TRUE(FolderLock::Take());
    FinishPendingWrites();
    EXPECT_EQ(Balance("Anna"), 110 - 7 + 25);
    EXPECT_EQ(ChangesOf(fake, "Anna"), 2);
    EXPECT_EQ(tables.Rows(TableAccount).size(), 1u);
}

} // namespace
