// The account window in the program's own main window: the account picture
// opens it, slot 5 starts the rating game through it, and an account made
// there signs in by itself at the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "core/ImageControl.h"
#include "core/Scrambler.h"
#include "core/Settings.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeQivService.h"
#include "game/MainWindow.h"
#include "game/StartUp.h"
#include "online/AccountRules.h"
#include "online/AccountTabs.h"
#include "online/AccountWindow.h"
#include "online/OnlineState.h"
#include "online/PendingWrites.h"
#include "online/RatingGame.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

void Type(QWidget* edit, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

class AccountWiring : public testing::Test {
protected:
    TempProgramFolder tmp;
    FakeDialogs dialogs;
    FakeQivService service;

    void SetUp() override {
        ResetWindowTestState();
        Servers.AccountServerScrambled = ScrambleText(service.Url(), Servers.ScrambleKeyAccounts);
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // As the program starts, up to the menu.
    void Start(TForm1& form) {
        Online.AvatarFolder = ScrambleText(service.PhotoFolder(), Servers.ScrambleKeyAccounts);
        form.show();
        for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(form.StartUpDone());
        form.LeaveTitleScreen();
        ASSERT_TRUE(Win.MenuScreenShowing);
    }
};

TEST_F(AccountWiring, AnAccountMadeInTheWindowPlaysARatingGameAfterARestart) {
    ModalAnswers answers;
    std::function<void(TFAcc1*)> act;
    answers.On(QStringLiteral("FAcc1"), [&act](QDialog* d) {
        auto* w = qobject_cast<TFAcc1*>(d);
        ASSERT_TRUE(w);
        act(w);
        w->ButtonOk->click();
    });
    {
        TForm1 form;
        Start(form);
        ASSERT_TRUE(form.ImAc->OnClick);
        // Create the account.
        act = [](TFAcc1* w) {
            EXPECT_FALSE(w->CheckBox2->isEnabled()); // the plain opening
            Type(w->Edit1, QStringLiteral("Newbie"));
            Type(w->Edit2, QStringLiteral("pw12"));
            Type(w->Edit4, QStringLiteral("Brno"));
            Type(w->Edit5, QStringLiteral("me@x.cz"));
            ASSERT_TRUE(w->Button1->isEnabled());
            w->Button1->click();
            EXPECT_EQ(Game.UserState, 2);
        };
        form.ImAc->OnClick();
        ASSERT_TRUE(service.Account("Newbie"));
        EXPECT_EQ(form.ImAc->toolTip(), W::PanelLoggedIn());
        // Again: keep it in the user file, and sign out.
        act = [](TFAcc1* w) {
            ASSERT_TRUE(w->Button3->isEnabled());
            w->Button3->click();
            w->Button2->click();
        };
        form.ImAc->OnClick();
        EXPECT_EQ(Game.UserState, 1);
        EXPECT_TRUE(Online.UserFileSaved);
        EXPECT_EQ(form.ImAc->toolTip(), W::PanelNotLoggedIn());
        form.close();
    }

    // The next start signs in from the user file; slot 5 is the rating game.
    ResetWindowTestState();
    Servers.AccountServerScrambled = ScrambleText(service.Url(), Servers.ScrambleKeyAccounts);
    TForm1 form;
    Start(form);
    ASSERT_EQ(Game.UserState, 2);
    EXPECT_EQ(Online.CurrentUser.Nick, "Newbie");
    act = [](TFAcc1* w) {
        ASSERT_TRUE(w->CheckBox2->isEnabled());
        w->CheckBox2->click();
    };
    form.StartFromPlayerSlot(5);
    EXPECT_TRUE(Online.RatingGameOn);
    EXPECT_TRUE(Game.TableActive);
    EXPECT_EQ(Game.PlayerSlot, 7);
    EXPECT_EQ(service.Account("Newbie")->Games["crdzor"][0], "1"); // charged in advance
    // The game's end files its result on the service.
    UpdateRatingGameRecord(28, 28);
    const auto stored = service.Account("Newbie")->Games["crdzor"];
    EXPECT_EQ(stored[0], "1");
    EXPECT_EQ(stored[4], "1");
    EXPECT_EQ(stored[5], "28");
    EXPECT_EQ(answers.Seen.count(QStringLiteral("FAcc1")), 3);
    form.close();
}

TEST_F(AccountWiring, TransfersInTheAccountWindowNeverMakeQivsAndOneLeftOpenEndsAfterARestart) {
    // Four transfers of 7 from the account window's own loop, each a click
    // of its own. The service makes each change and the answers the test
    // picks stall past the time-out: the balances tell what happened, and
    // what they cannot tell in time is kept in the program folder and
    // finished by the next click, or by the next start.
    const ShortHttpPolicy policy(100);
    // Room for every step of a click however slow the machine: the budget
    // is not what is tried here.
    HttpPolicy().actionMs = 5000;
    FakeAccount anna;
    anna.Pw = "pw12";
    anna.City = "Brno";
    anna.R04 = 110;
    service.AddAccount("Anna", anna);
    service.AddAccount("Boris", FakeAccount{});
    ASSERT_TRUE(SaveUserFile("Anna", ScrambleText("pw12", Servers.ScrambleKeyAccounts)));
    using Fields = std::map<std::string, std::string>;
    const auto change = [](const char* nick) {
        return [nick](const Fields& f) { return f.count("labelqivsave") && f.at("nick") == nick; };
    };
    // Boris's credit and every request about Boris after it.
    const auto creditAndAfter = [] {
        return [seen = std::make_shared<bool>(false)](const Fields& f) {
            const auto n = f.find("nick");
            if (n == f.end() || n->second != "Boris") return false;
            if (f.count("labelqivsave")) *seen = true;
            return *seen;
        };
    };
    // The second debit of Anna: the third click first debits her for the
    // transfer the second left open.
    const auto secondDebit = [change] {
        return [debit = change("Anna"), n = std::make_shared<int>(0)](const Fields& f) {
            return debit(f) && ++*n == 2;
        };
    };
    const std::vector<std::pair<FakeQivService::FieldTest, int>> stalls = {
        {change("Boris"), 1}, {creditAndAfter(), 2}, {secondDebit(), 1}, {creditAndAfter(), 2}};
    struct Seen {
        int anna, boris;
        bool open;
        QString said;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    std::function<void(TFAcc1*, TQivsTab*, size_t)> step = [&](TFAcc1* w, TQivsTab* tab, size_t i) {
        if (i == stalls.size()) {
            w->ButtonOk->click();
            return;
        }
        service.StallRepliesWhen(stalls[i].first, stalls[i].second, 2000);
        dialogs.Clear();
        dialogs.answers = {Dialogs::Result::Yes};
        tab->SpinQivsAddUs->setValue(7);
        tab->EditQivsAddUs->setText(QStringLiteral("Boris"));
        tab->ButtonQivsAddUs->click();
        seen.push_back({service.Account("Anna")->R04, service.Account("Boris")->R04,
                        !PendingWrites::Load().empty(),
                        dialogs.Texts().isEmpty() ? QString() : dialogs.Texts().back()});
        // The next click comes after the window has waited for it.
        QTimer::singleShot(5, w, [&step, w, tab, i] { step(w, tab, i + 1); });
    };
    ModalAnswers answers;
    answers.On(QStringLiteral("FAcc1"), [&step](QDialog* d) {
        auto* w = qobject_cast<TFAcc1*>(d);
        ASSERT_TRUE(w);
        w->PageControl1->setCurrentIndex(3);
        auto* tab = w->findChild<TQivsTab*>();
        ASSERT_TRUE(tab);
        step(w, tab, 0);
    });
    {
        TForm1 form;
        Start(form);
        ASSERT_EQ(Game.UserState, 2);
        form.ImAc->OnClick();
        form.close();
    }
    const QString ok = QStringLiteral("Transfer is successful!"),
                  no = QStringLiteral("No Connect!");
    EXPECT_EQ(
        seen,
        (std::vector<Seen>{
            {103, 7, false, ok}, {103, 14, true, no}, {89, 21, false, ok}, {89, 28, true, no}}));

    // The next start signs in and debits the transfer left open, once.
    ResetWindowTestState();
    Servers.AccountServerScrambled = ScrambleText(service.Url(), Servers.ScrambleKeyAccounts);
    TForm1 form;
    Start(form);
    ASSERT_EQ(Game.UserState, 2);
    EXPECT_EQ(service.Account("Anna")->R04, 82);
    EXPECT_EQ(service.Account("Boris")->R04, 28);
    EXPECT_EQ(Online.CurrentUser.R04, 82);
    EXPECT_TRUE(PendingWrites::Load().empty());
    form.close();
}

TEST_F(AccountWiring, WithoutTheServiceEveryStepSaysSoAndTheUserFileStays) {
    const std::string pwc = ScrambleText("pw12", Servers.ScrambleKeyAccounts);
    ASSERT_TRUE(SaveUserFile("Keeper", pwc));
    Servers.AccountServerScrambled =
        ScrambleText("http://127.0.0.1:1/a", Servers.ScrambleKeyAccounts);
    ModalAnswers answers;
    answers.On(QStringLiteral("FAcc1"), [](QDialog* d) {
        auto* w = qobject_cast<TFAcc1*>(d);
        ASSERT_TRUE(w);
        Type(w->Edit4, QStringLiteral("Brno"));
        Type(w->Edit5, QStringLiteral("me@x.cz"));
        w->Button1->click();
        w->Button2->click();
        w->ButtonOk->click();
    });
    TForm1 form;
    Start(form);
    // The start-up's sign-in failed but kept the nick and password to try.
    EXPECT_EQ(Game.UserState, 1);
    EXPECT_TRUE(Online.UserFileSaved);
    dialogs.Clear();
    form.ImAc->OnClick();
    EXPECT_EQ(dialogs.Texts(), (QStringList{W::AccCouldNotCreate(), W::AccLoginFailed()}));
    EXPECT_EQ(Game.UserState, 1);
    std::string nick, stored;
    ASSERT_TRUE(ReadUserFile(nick, stored));
    EXPECT_EQ(nick, "Keeper");
    EXPECT_EQ(stored, pwc);
    form.close();
}

TEST_F(AccountWiring, TheAutomaticSignInTakesOnlyTheAccountsBlock) {
    FakeAccount anna;
    anna.Pw = "pw12";
    anna.City = "Oslo";
    anna.Country1 = "Norway";
    anna.Country2 = "1-035";
    anna.Sex = "M";
    anna.DateR = "01.02.2020";
    anna.R01 = anna.R02 = anna.R03 = "xxx";
    anna.R04 = 120;
    service.AddAccount("Anna", anna);
    QFile user(tmp.Shared() + "QivUser.qiv");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(
        ("Qiv User File\r\nAnna\r\n" + ScrambleText("pw12", Servers.ScrambleKeyAccounts) + "\r\n")
            .c_str());
    user.close();
    Core.AccountServer = ScrambleText(service.Url(), Servers.ScrambleKeyAccounts);
    // Whatever answers in the service's place signs nobody in, silently.
    for (const char* reply : {"", "x", "ok", "<html>Accept cookies: ok</html>"}) {
        SCOPED_TRACE(reply);
        Online = OnlineState{};
        Game.UserState = UserStates::SignedOut;
        service.SetFixedReply(std::string(reply));
        AutoSignIn();
        EXPECT_EQ(Game.UserState, 1);
        EXPECT_EQ(Online.CurrentUser.City, "#");
        EXPECT_EQ(Online.CurrentUser.DateR, "00.00.0000");
        EXPECT_EQ(Online.CurrentUser.R04, 0);
        EXPECT_TRUE(dialogs.shown.empty());
    }
    service.SetFixedReply(std::nullopt);
    AutoSignIn();
    EXPECT_EQ(Game.UserState, 2);
    EXPECT_EQ(Online.CurrentUser.City, "Oslo");
    EXPECT_EQ(Online.CurrentUser.R04, 120);
}

TEST_F(AccountWiring, AUserFileWhoseNickIsNoneIsNeverSent) {
    QFile user(tmp.Shared() + "QivUser.qiv");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(
        ("Qiv User File\r\n../a b\r\n" + ScrambleText("pw12", Servers.ScrambleKeyAccounts) + "\r\n")
            .c_str());
    user.close();
    TForm1 form;
    Start(form);
    EXPECT_EQ(Game.UserState, 1);
    for (const FakeRequest& r : service.Requests())
        EXPECT_FALSE(r.form.count("label0")) << "a log-in was sent";
    form.close();
}

} // namespace
