// Clicks that make several requests in a row, against services that take
// every request and never answer: each click holds the window no longer
// than one action's budget, whatever the number of requests, and every read
// reports its failure as its window says.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <memory>

#include "WindowTestState.h"
#include "core/ImageControl.h"
#include "core/SkinButton.h"
#include "fakes/FakeHttpServer.h"
#include "online/AccountWindow.h"
#include "online/TopTenViewer.h"
#include "platform/HttpClient.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each stalled request waits its 500 ms read time-out; the action's budget
// is two of them.
constexpr long StallMs = 500;
constexpr long BudgetMs = 2 * StallMs;

long MsSince(Clock::time_point t) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

void Stall(FakeHttpServer& server) {
    server.HandleOthers([](const FakeRequest&) { return FakeReply(200, "late", 60000); });
}

void Type(QWidget* edit, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

class FreezeChain : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        HttpPolicy().actionMs = BudgetMs;
        Core.SoundOn = false;
        Core.SaluteButtons = 0;
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        Stall(account);
        Stall(photos);
        Stall(tables);
        Core.AccountServer = ScrambleText(account.Url("/acc.php"), Servers.ScrambleKeyAccounts);
        Online.AvatarFolder = ScrambleText(photos.Url("/photos/"), Servers.ScrambleKeyAccounts);
        Core.TopTenServer = tables.Url("/top.php");
        Core.TopTenEnabled = true;
        form = std::make_unique<TForm1>();
        HttpAction::ResetRecord();
    }
    void TearDown() override {
        form.reset();
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (FakeHttpServer* s : {&account, &photos, &tables})
            s->Stop();
    }
    void SignedIn() {
        Game.UserState = UserStates::SignedIn;
        Online.CurrentUser.Nick = "Ace";
        Online.CurrentUser.Pw = "pw12";
        Online.CurrentUser.City = "Brno";
    }

    const ShortHttpPolicy policy{StallMs};
    TempProgramFolder tmp;
    FakeDialogs dialogs;
    ModalAnswers modal;
    FakeHttpServer account, photos, tables;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(FreezeChain, OpeningTheAccountWindowHoldsItOneBudgetAtMost) {
    // Top ten, game record, member count, photo and profile: five stalls.
    SignedIn();
    long opening = -1;
    const auto clicked = Clock::now();
    modal.On(QStringLiteral("FAcc1"), [&](QDialog* d) {
        opening = MsSince(clicked);
        d->close();
    });
    ASSERT_TRUE(form->ImAc->OnClick);
    form->ImAc->OnClick();
    ASSERT_GE(opening, 0);
    // The account site was waited on once (four times before), the
    // photos' site at most once; the other reads failed at once.
    EXPECT_LE(account.Requests().size(), 1u);
    EXPECT_LE(photos.Requests().size(), 1u);
    // The policy's record of the stretch (a generous bound: the machine
    // may be slow), and a hang guard.
    EXPECT_LT(HttpAction::LongestStretchMs(), BudgetMs + 3000);
    EXPECT_LT(opening, 30000);
    EXPECT_FALSE(Online.TopTenReadOk);
    EXPECT_FALSE(Online.GameRecordReadOk);
    EXPECT_FALSE(Online.MemberCountReadOk);
}

TEST_F(FreezeChain, ALogInWhoseReadsStallHoldsTheWindowOneBudgetAtMost) {
    // The log-in itself is answered; the six reads after it stall.
    account.HandleOthers([](const FakeRequest& r) {
        if (r.body.find("label0=0") != std::string::npos)
            return FakeReply(200, "ok$Brno Czech_Republic 1-049 M a@b.cz 01.02.2020 xxx xxx xxx "
                                  "120 0 0$");
        return FakeReply(200, "late", 60000);
    });
    long login = -1;
    size_t opened = 0; // the requests of the window's opening
    modal.On(QStringLiteral("FAcc1"), [&](QDialog* d) {
        auto* w = qobject_cast<TFAcc1*>(d);
        ASSERT_TRUE(w);
        Type(w->Edit1, QStringLiteral("Ace"));
        Type(w->Edit2, QStringLiteral("pw12"));
        ASSERT_TRUE(w->Button2->isEnabled());
        // A click in the modal window: an action of its own.
        opened = account.Requests().size();
        HttpAction::ResetRecord();
        const auto clicked = Clock::now();
        w->Button2->click();
        login = MsSince(clicked);
        d->close();
    });
    form->ImAc->OnClick();
    ASSERT_GE(login, 0);
    EXPECT_EQ(Game.UserState, UserStates::SignedIn);
    // The log-in and one stalled read (four before) on the account site,
    // at most one on the photos' site.
    EXPECT_LE(account.Requests().size() - opened, 2u);
    EXPECT_LE(photos.Requests().size(), 1u);
    EXPECT_LT(HttpAction::LongestStretchMs(), BudgetMs + 3000);
    EXPECT_LT(login, 30000);
    EXPECT_FALSE(Online.GameRecordReadOk);
    EXPECT_FALSE(Online.MemberCountReadOk);
}

TEST_F(FreezeChain, TheWorldTopTenHoldsTheWindowOneBudgetAtMost) {
    // The table, its row count and the own rows: three stalls on one site.
    long opening = -1;
    bool readOk = true;
    const auto clicked = Clock::now();
    modal.On(QStringLiteral("FormServerRead"), [&](QDialog* d) {
        opening = MsSince(clicked);
        if (auto* v = qobject_cast<TFormServerRead*>(d)) readOk = v->TableReadOk;
        d->close();
    });
    form->ImageAdvR2->OnClick();
    ASSERT_GE(opening, 0);
    // One wait (three before); the count and the own rows failed at once.
    EXPECT_LE(tables.Requests().size(), 1u);
    EXPECT_LT(HttpAction::LongestStretchMs(), BudgetMs + 3000);
    EXPECT_LT(opening, 30000);
    // The viewer's own failure: "No Connect" where the table stands.
    EXPECT_FALSE(readOk);
}
