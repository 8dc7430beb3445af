// The account window's tabs 2 to 6 against the fake accounts service: the
// rating text, the balance's size, the transfer's decisions and its button,
// the president's rows and what each tab draws.
#include "online/AccountTabs.h"

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeQivService.h"
#include "online/OnlineState.h"
#include "online/PendingWrites.h"
#include "platform/FolderLock.h"
#include "platform/HttpClient.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/RefusedWrites.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

#include "words/Words.generated.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

FakeAccount Member(int balance, const char* name1) {
    FakeAccount a;
    a.Pw = "pw1";
    a.City = "Torino";
    a.Country2 = "1-024";
    a.R04 = balance;
    a.Info = {name1, "B",  "about", "555", "a@b.it", "skype", "https://a.example/",
              "ok",  "vk", "tg",    "fb",  "tw",     "ig",    "yt"};
    a.Games["crdzor"] = {"30", "410", "21.5", "1", "5", "120", "0", "#"};
    return a;
}

class AccountTabsTest : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeQivService fake;
    bool gameOk = false, topOk = false;
    TAccountTabLinks links{gameOk, topOk};
    std::vector<QString> opened;

    void SetUp() override {
        Core = CoreState{};
        Core.SaluteButtons = 0;
        Online = OnlineState{};
        Game = GameState{};
        AccountTabs = AccountTabsState{};
        Core.AccountServer = ScrambleText(fake.Url(), Servers.ScrambleKeyAccounts);
        Online.AvatarFolder = ScrambleText(fake.PhotoFolder(), Servers.ScrambleKeyAccounts);
        fake.AddAccount("Anna", Member(120, "Anna"));
        fake.AddAccount("Boris", Member(5, "Boris"));
        SignIn("Anna", 120);
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        SetOpenLinkHandler([this](const QUrl& u) {
            opened.push_back(u.toString());
            return true;
        });
    }
    void TearDown() override {
        SetOpenLinkHandler({});
        SoundPlayer::SetHook({});
        fake.Stop();
        Online = OnlineState{};
        Game.UserState = UserStates::SignedOut;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void SignIn(const std::string& nick, int balance) {
        Game.UserState = 2;
        Online.CurrentUser.Nick = nick;
        Online.CurrentUser.Pw = "pw1";
        Online.CurrentUser.R04 = balance;
    }
    int Total() const {
        int n = 0;
        for (const char* nick : {"Anna", "Boris", "Carl"})
            n += fake.Account(nick) ? fake.Account(nick)->R04 : 0;
        return n;
    }
    int Changes() const {
        int n = 0;
        for (const FakeRequest& r : fake.Requests())
            n += r.form.count("labelqivsave") ? 1 : 0;
        return n;
    }
};

TEST(AccountTabRules, FormatRatingKeepsThreeDecimalsAfterAComma) {
    const struct {
        double x;
        const char* text;
    } cases[] = {{2, "2,000"},      {1.5, "1,500"},      {0.1234, "0,123"},
                 {-1.5, "-1,500"},  {12.3456, "12,346"}, {0.0625, "0,062"},
                 {0.0635, "0,064"}, {-0.0004, "0,000"},  {1234567.1, "1234567,100"},
                 {0, "0,000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatRating(c.x).toStdString(), c.text) << c.x;
}

TEST(AccountTabRules, TheBalanceShrinksWithItsDigits) {
    const struct {
        int32_t balance;
        int height, dy;
    } cases[] = {{-7, 48, 0},      {9, 48, 0},     {10, 44, 2},      {99, 44, 2},
                 {100, 40, 4},     {999, 40, 4},   {1000, 36, 6},    {9999, 36, 6},
                 {10000, 32, 8},   {99999, 32, 8}, {100000, 28, 10}, {999999, 28, 10},
                 {1000000, 24, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(BalanceFont(c.balance).Height, c.height) << c.balance;
        EXPECT_EQ(BalanceFont(c.balance).Dy, c.dy) << c.balance;
    }
}

TEST(AccountTabRules, APresidentRowIsHitOnlyStrictlyInsideIt) {
    const struct {
        int x, y, row;
    } cases[] = {{300, 40, 0}, {300, 41, 1},  {300, 70, 1},   {300, 71, 0},
                 {300, 72, 2}, {300, 102, 0}, {300, 411, 12}, {300, 412, 0},
                 {259, 50, 0}, {260, 50, 1},  {700, 50, 1},   {701, 50, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PresidentRowAt(c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST_F(AccountTabsTest, TheTransferCreditsTheRecipientBeforeDebitingAndSaysWhatFailed) {
    using R = Dialogs::Result;
    const struct {
        const char* what;
        int amount;
        const char* to;
        R answer;
        std::function<bool(const std::map<std::string, std::string>&)> refuse;
        int serverBalance; // Anna's balance on the server
        const char* message;
        int changes, anna, boris;
    } cases[] = {
        {"success", 50, "Boris", R::Yes, {}, 120, "Transfer is successful!", 2, 70, 55},
        {"low balance on the server",
         50,
         "Boris",
         R::Yes,
         {},
         10,
         "You do not have enough Qivs to transfer!",
         0,
         10,
         5},
        {"zero", 0, "Boris", R::Yes, {}, 120, "I can not make an empty transfer!", 0, 120, 5},
        {"answered No", 50, "Boris", R::No, {}, 120, nullptr, 0, 120, 5},
        {"failed read", 50, "Boris", R::Yes,
         [](const auto& f) { return f.count("labelqivread") > 0; }, 120, "No Connect!", 0, 120, 5},
        // The recipient's balance is read first: no member, nothing sent.
        {"failed credit",
         50,
         "Nobody",
         R::Yes,
         {},
         120,
         "There is no club member with that nick!",
         0,
         120,
         5},
        // The recipient's balance was just read: a credit that did not
        // arrive is a failed connection, not a missing member.
        {"credit not made", 50, "Boris", R::Yes,
         [](const auto& f) { return f.count("labelqivsave") && f.at("nick") == "Boris"; }, 120,
         "No Connect!", 1, 120, 5},
        // A debit that did not arrive is tried once more.
        {"failed debit", 50, "Boris", R::Yes,
         [](const auto& f) { return f.count("labelqivsave") && f.at("nick") == "Anna"; }, 120,
         "No Connect!", 3, 120, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.AddAccount("Anna", Member(c.serverBalance, "Anna"));
        fake.AddAccount("Boris", Member(5, "Boris"));
        fake.SetRefuseWhen(c.refuse);
        SignIn("Anna", 120);
        AccountTabs = AccountTabsState{};
        dialogs.Clear();
        dialogs.answers = {c.answer};
        const size_t before = fake.Requests().size();
        QWidget page;
        TQivsTab tab(&page);
        tab.DrawQivsTab();
        tab.SpinQivsAddUs->setValue(c.amount);
        tab.EditQivsAddUs->setText(QString::fromLatin1(c.to));
        tab.ButtonQivsAddUsClick();
        int changes = 0;
        const auto all = fake.Requests();
        for (size_t i = before; i < all.size(); ++i)
            changes += all[i].form.count("labelqivsave") ? 1 : 0;
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(fake.Account("Anna")->R04, c.anna);
        EXPECT_EQ(fake.Account("Boris")->R04, c.boris);
        const QStringList texts = dialogs.Texts();
        if (c.message) {
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.back().toStdString(), c.message);
        } else {
            // Only the question was asked.
            EXPECT_EQ(texts.size(), 1);
        }
        if (c.amount > 0 && c.answer == R::Yes && !c.refuse) {
            EXPECT_EQ(Online.CurrentUser.R04, c.anna);
        }
    }
}

TEST_F(AccountTabsTest, ALostReplyNeverCreatesQivsAndASecondTransferCountsOnce) {
    // The credit arrives and its answer is lost; the balances tell what
    // happened, so the sender is debited once, and a second transfer of 7
    // gives the recipient 14 and takes 14 from the sender.
    for (const char* lost : {"credit", "debit"}) {
        SCOPED_TRACE(lost);
        const std::string whose = std::string(lost) == "credit" ? "Boris" : "Anna";
        fake.AddAccount("Anna", Member(110, "Anna"));
        fake.AddAccount("Boris", Member(0, "Boris"));
        fake.LoseRepliesWhen([whose](const std::map<std::string, std::string>& f) {
            return f.count("labelqivsave") && f.at("nick") == whose;
        });
        SignIn("Anna", 110);
        AccountTabs = AccountTabsState{};
        for (int transfer = 1; transfer <= 2; ++transfer) {
            dialogs.Clear();
            dialogs.answers = {Dialogs::Result::Yes};
            QWidget page;
            TQivsTab tab(&page);
            tab.DrawQivsTab();
            tab.SpinQivsAddUs->setValue(7);
            tab.EditQivsAddUs->setText(QStringLiteral("Boris"));
            tab.ButtonQivsAddUsClick();
            EXPECT_EQ(fake.Account("Boris")->R04, 7 * transfer);
            EXPECT_EQ(fake.Account("Anna")->R04, 110 - 7 * transfer);
            EXPECT_EQ(Online.CurrentUser.R04, 110 - 7 * transfer);
            ASSERT_FALSE(dialogs.Texts().isEmpty());
            EXPECT_EQ(dialogs.Texts().back(), QStringLiteral("Transfer is successful!"));
        }
    }
}

TEST_F(AccountTabsTest, ACreditThatCannotBeToldIsKeptAndTheNextClickFinishesIt) {
    // The credit's answer is lost and the balance cannot be read again: no
    // debit and no second credit now; the transfer is kept in the program
    // folder, and the next click that reaches the service debits the
    // sender once.
    fake.AddAccount("Anna", Member(110, "Anna"));
    fake.AddAccount("Boris", Member(0, "Boris"));
    int boris = 0;
    fake.LoseRepliesWhen(
        [&boris](const std::map<std::string, std::string>& f) {
            // Boris's credit, and every read of his balance after his first.
            const auto nick = f.find("nick");
            return nick != f.end() && nick->second == "Boris" &&
                   (f.count("labelqivsave") || ++boris > 1);
        },
        3);
    SignIn("Anna", 110);
    AccountTabs = AccountTabsState{};
    dialogs.answers = {Dialogs::Result::Yes};
    QWidget page;
    TQivsTab tab(&page);
    tab.DrawQivsTab();
    tab.SpinQivsAddUs->setValue(7);
    tab.EditQivsAddUs->setText(QStringLiteral("Boris"));
    const size_t before = fake.Requests().size();
    tab.ButtonQivsAddUsClick();
    int changes = 0;
    const auto all = fake.Requests();
    for (size_t i = before; i < all.size(); ++i)
        changes += all[i].form.count("labelqivsave") ? 1 : 0;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fake.Account("Anna")->R04, 110);
    EXPECT_EQ(fake.Account("Boris")->R04, 7);
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts().back(), QStringLiteral("No Connect!"));
    EXPECT_EQ(PendingWrites::Load().size(), 1u);

    fake.LoseRepliesWhen({}, 0);
    tab.ButtonRef4->click();
    EXPECT_EQ(fake.Account("Anna")->R04, 103);
    EXPECT_EQ(fake.Account("Boris")->R04, 7);
    EXPECT_EQ(Online.CurrentUser.R04, 103);
    EXPECT_TRUE(PendingWrites::Load().empty());
    EXPECT_EQ(Changes(), 2);
}

TEST_F(AccountTabsTest, AStalledReplyNeverMakesOrLosesQivsHoweverOftenTheMemberTriesAgain) {
    // The service makes the change and its answer stalls past the time-out,
    // as a dropped connection does. Each click is an action of its own; the
    // balances are read to tell what happened, also after the time-out.
    const ShortHttpPolicy policy(100);
    // Room for every step of a click however slow the machine: the budget
    // is not what is tried here.
    HttpPolicy().actionMs = 5000;
    using Fields = std::map<std::string, std::string>;
    const auto of = [](const Fields& f, const char* nick) {
        const auto n = f.find("nick");
        return n != f.end() && n->second == nick;
    };
    const struct {
        const char* what;
        std::function<FakeQivService::FieldTest()> stall;
        int times;
        bool toldAtOnce;
    } cases[] = {
        {"the credit's answer",
         [of] {
             return [of](const Fields& f) { return f.count("labelqivsave") && of(f, "Boris"); };
         },
         1, true},
        {"the debit's answer",
         [of] {
             return [of](const Fields& f) { return f.count("labelqivsave") && of(f, "Anna"); };
         },
         1, true},
        // Then the read of Boris's balance that would tell stalls too.
        {"the credit's answer and the read after it",
         [of] {
             return [of, n = std::make_shared<int>(0)](const Fields& f) {
                 return of(f, "Boris") && ++*n >= 2;
             };
         },
         2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.AddAccount("Anna", Member(110, "Anna"));
        fake.AddAccount("Boris", Member(0, "Boris"));
        PendingWrites::Store({});
        SignIn("Anna", 110);
        AccountTabs = AccountTabsState{};
        fake.StallRepliesWhen(c.stall(), c.times, 2000);
        QWidget page;
        TQivsTab tab(&page);
        for (int click = 1; click <= 3; ++click) {
            SCOPED_TRACE(click);
            dialogs.Clear();
            dialogs.answers = {Dialogs::Result::Yes};
            tab.DrawQivsTab();
            tab.SpinQivsAddUs->setValue(7);
            tab.EditQivsAddUs->setText(QStringLiteral("Boris"));
            {
                const HttpAction action;
                tab.ButtonQivsAddUs->click();
            }
            const int anna = fake.Account("Anna")->R04, boris = fake.Account("Boris")->R04;
            const bool pending = !PendingWrites::Load().empty();
            if (click == 1 && !c.toldAtOnce) {
                // Boris was credited; Anna's debit waits in the journal.
                EXPECT_TRUE(pending);
                EXPECT_EQ(boris, 7);
                EXPECT_EQ(anna, 110);
                EXPECT_EQ(dialogs.Texts().back(), QStringLiteral("No Connect!"));
                continue;
            }
            EXPECT_FALSE(pending);
            EXPECT_EQ(anna + boris, 110);
            EXPECT_EQ(boris, 7 * click);
            EXPECT_EQ(Online.CurrentUser.R04, anna);
            ASSERT_FALSE(dialogs.Texts().isEmpty());
            EXPECT_EQ(dialogs.Texts().back(), QStringLiteral("Transfer is successful!"));
        }
    }
}

namespace {

// A transfer of 7 from Anna to Boris as the journal keeps it, at `step`,
// with the balances read before it.
std::string TransferEntry(const char* id, int fromBefore, int toBefore, const char* step) {
    return std::string("[Write]\nKind=transfer\nId=") + id + "\nFrom=Anna\nTo=Boris\nAmount=7\n" +
           "FromBefore=" + std::to_string(fromBefore) + "\nToBefore=" + std::to_string(toBefore) +
           "\nStep=" + step + "\n";
}

} // namespace

TEST_F(AccountTabsTest, AResumedTransferEndsByOneRuleAndHoldsNothingBackForGood) {
    // The journal holds a transfer from an earlier click or run, and the
    // service's balances are as below (Carl is a third member whose
    // transfers move Boris's balance). The Refresh click finishes it, and
    // a transfer of 7 after it goes through.
    const struct {
        const char* what;
        std::string journal;
        int anna, boris, carl; // on the service before the click
        int total;             // of the three before the transfer was sent
        int annaAfter, borisAfter;
        QString told; // what the member is told of the earlier transfer
    } cases[] = {
        // The credit arrived, then Carl gave Boris 5: Boris's balance can no
        // longer tell it, so it is neither sent again nor debited, and Anna
        // is told so with the figures (7 Qivs made at most).
        {"a credit moved on by another's transfer", TransferEntry("9", 110, 0, "credit"), 110, 12,
         0, 122, 110, 12, W::PendingTransferUntold().arg("7", "Boris", "0", "12")},
        // Killed between keeping the entry and sending the credit.
        {"killed before sending", TransferEntry("9", 110, 0, "credit"), 110, 0, 5, 115, 110, 0,
         W::PendingTransferNotMade().arg("7", "Boris", "0")},
        // Killed after both replies, before the entry was cleared.
        {"killed before clearing", TransferEntry("9", 110, 0, "credit"), 103, 7, 5, 115, 103, 7,
         W::PendingTransferDone().arg("7", "Boris")},
        {"killed after the debit was sent", TransferEntry("9", 110, 0, "debit"), 103, 7, 5, 115,
         103, 7, W::PendingTransferDone().arg("7", "Boris")},
        // The same entry twice is one transfer.
        {"an entry that stands twice",
         TransferEntry("9", 400, 100, "credit") + TransferEntry("9", 400, 100, "credit"), 400, 107,
         0, 500, 393, 107, W::PendingTransferDone().arg("7", "Boris")},
        // Junk after a whole entry leaves the entry.
        {"junk after the entry", TransferEntry("9", 400, 100, "credit") + "\x01\xFFjunk\nNam\n",
         400, 107, 0, 500, 393, 107, W::PendingTransferDone().arg("7", "Boris")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.AddAccount("Anna", Member(c.anna, "Anna"));
        fake.AddAccount("Boris", Member(c.boris, "Boris"));
        fake.AddAccount("Carl", Member(c.carl, "Carl"));
        folder.Write(QLatin1String(PendingWrites::FileName), c.journal);
        PendingWrites::Load();
        SignIn("Anna", c.anna);
        AccountTabs = AccountTabsState{};
        dialogs.Clear();
        QWidget page;
        TQivsTab tab(&page);
        tab.DrawQivsTab();
        tab.ButtonRef4->click();
        EXPECT_EQ(Total(), c.total);
        EXPECT_EQ(fake.Account("Anna")->R04, c.annaAfter);
        EXPECT_EQ(fake.Account("Boris")->R04, c.borisAfter);
        EXPECT_EQ(Online.CurrentUser.R04, c.annaAfter);
        EXPECT_EQ(dialogs.Texts(), QStringList{c.told});
        EXPECT_TRUE(PendingWrites::Load().empty());
        // Nothing is held back: the next transfer goes through once.
        dialogs.Clear();
        dialogs.answers = {Dialogs::Result::Yes};
        tab.SpinQivsAddUs->setValue(7);
        tab.EditQivsAddUs->setText(QStringLiteral("Boris"));
        tab.ButtonQivsAddUsClick();
        EXPECT_EQ(dialogs.Texts().back(), W::AccTabTransferOk());
        EXPECT_EQ(fake.Account("Anna")->R04, c.annaAfter - 7);
        EXPECT_EQ(fake.Account("Boris")->R04, c.borisAfter + 7);
        EXPECT_EQ(Total(), c.total);
    }
}

TEST_F(AccountTabsTest, AJournalThatCannotBeReplacedSendsNoWriteTwiceAndNoneUnkept) {
    // Anna 400, Boris 107: the credit of a transfer of 7 landed and the
    // journal still holds it at its credit step, but the folder refuses
    // every change of it. Nothing is resumed while its next step could not
    // be kept: the start-up, a transfer and two Refresh clicks send
    // nothing, the member is told once why, and the new transfer, which
    // cannot be kept, is not sent.
    for (const Refusal way : {Refusal::FullDisk, Refusal::ReadOnlyFolder}) {
        SCOPED_TRACE(RefusalName(way));
        fake.AddAccount("Anna", Member(400, "Anna"));
        fake.AddAccount("Boris", Member(107, "Boris"));
        folder.Write(QLatin1String(PendingWrites::FileName),
                     TransferEntry("9", 400, 100, "credit"));
        PendingWrites::Load();
        SignIn("Anna", 400);
        AccountTabs = AccountTabsState{};
        dialogs.Clear();
        const RefusedWrites refused(way, folder.Program());
        if (!refused.Holds()) GTEST_SKIP() << "the folder cannot be made to refuse writes";
        FinishPendingWrites(); // as the start-up does
        QWidget page;
        TQivsTab tab(&page);
        tab.DrawQivsTab();
        dialogs.answers = {Dialogs::Result::Yes};
        tab.SpinQivsAddUs->setValue(7);
        tab.EditQivsAddUs->setText(QStringLiteral("Boris"));
        const int changesBefore = Changes();
        tab.ButtonQivsAddUsClick();
        // The transfer kept waits: no other goes out beside it.
        EXPECT_EQ(dialogs.Texts().back(), W::PendingWriteWaits());
        EXPECT_EQ(Changes(), changesBefore);
        tab.ButtonRef4->click();
        tab.ButtonRef4->click();
        EXPECT_EQ(Changes(), changesBefore);
        EXPECT_EQ(fake.Account("Anna")->R04, 400);
        EXPECT_EQ(fake.Account("Boris")->R04, 107);
        EXPECT_EQ(dialogs.Texts().count(
                      W::PendingBlocked().arg(QDir::toNativeSeparators(folder.Program()))),
                  1);
    }
}

TEST_F(AccountTabsTest, TheTransferButtonWantsAnAmountAndAnotherMembersNickAndTheFormIsKept) {
    const struct {
        uint8_t state;
        int balance, amount;
        const char* nick;
        bool form, button;
    } cases[] = {
        {2, 10, 5, "Boris", true, true},  {3, 10, 5, "Boris", true, true},
        {2, 10, 0, "Boris", true, false}, {2, 10, 5, "", true, false},
        {2, 10, 5, "Anna", true, false},  {2, 10, 5, "anna", true, true},
        {2, 0, 0, "Boris", false, false}, {1, 10, 5, "Boris", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nick) + " " + std::to_string(c.amount));
        Game.UserState = c.state;
        Online.CurrentUser.R04 = c.balance;
        AccountTabs = AccountTabsState{};
        QWidget page;
        TQivsTab tab(&page);
        tab.DrawQivsTab();
        tab.SpinQivsAddUs->setValue(c.amount);
        tab.EditQivsAddUs->setText(QString::fromLatin1(c.nick));
        EXPECT_EQ(tab.SpinQivsAddUs->isEnabled(), c.form);
        EXPECT_EQ(tab.EditQivsAddUs->isEnabled(), c.form);
        EXPECT_EQ(tab.ButtonQivsAddUs->isEnabled(), c.button);
    }
    // Typed once, the form comes back at the next opening, also when the
    // balance has shrunk below the amount meanwhile.
    Game.UserState = 2;
    Online.CurrentUser.R04 = 10;
    AccountTabs = AccountTabsState{};
    {
        QWidget page;
        TQivsTab tab(&page);
        tab.DrawQivsTab();
        tab.SpinQivsAddUs->setValue(7);
        tab.EditQivsAddUs->setText(QStringLiteral("Boris"));
    }
    EXPECT_EQ(AccountTabs.TransferAmount, 7);
    EXPECT_EQ(AccountTabs.TransferNick, "Boris");
    Online.CurrentUser.R04 = 3;
    QWidget page;
    TQivsTab tab(&page);
    tab.DrawQivsTab();
    EXPECT_EQ(tab.EditQivsAddUs->text(), QStringLiteral("Boris"));
    EXPECT_EQ(tab.SpinQivsAddUs->value(), 3);
    EXPECT_EQ(AccountTabs.TransferAmount, 7);
}

TEST_F(AccountTabsTest, TheTopUpCopiesTheCommentAndOpensOnlyAWebPaymentPage) {
    QWidget page;
    TQivsTab tab(&page);
    tab.ButtonQivsAddMeClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Anna#Refill"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("100")));
    AccountTabs.PaymentPage = "file:///etc/passwd?";
    tab.ButtonQivsAddMeClick();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AccountTabsTest, PresidentRowsAreCopiedOrOpenedAndOnlyWebAddressesOpen) {
    Online.PresidentInfo.Telephone = "555-12";
    Online.PresidentInfo.WebSite = "https://a.example/";
    Online.PresidentInfo.OK = "javascript:alert(1)";
    QWidget page;
    TPresidentTab tab(&page);
    tab.PictureMouseUp(300, 71);
    EXPECT_TRUE(dialogs.shown.empty());
    tab.PictureMouseUp(300, 72);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("555-12"));
    ASSERT_EQ(dialogs.Texts().size(), 1);
    EXPECT_EQ(dialogs.Texts()[0], QStringLiteral("Copied to clipboard!"));
    tab.PictureMouseUp(300, 31 * 3 + 45); // row 4, the web site
    tab.PictureMouseUp(300, 31 * 5 + 45); // row 6, not a web address
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://a.example/")});
}

TEST_F(AccountTabsTest, RefreshButtonsReadTheServerAndEveryTabDrawsOnItsPage) {
    QTabWidget pages;
    pages.resize(720, 500);
    QWidget* sheets[6];
    for (int i = 0; i < 6; ++i) {
        sheets[i] = new QWidget;
        pages.addTab(sheets[i], QString::number(i + 1));
    }
    auto* results = new TResultsTab(sheets[1], links);
    auto* top = new TTopTenTab(sheets[2], links);
    auto* qivs = new TQivsTab(sheets[3]);
    auto* about = new TAboutMeTab(sheets[4]);
    auto* president = new TPresidentTab(sheets[5]);
    pages.show();
    TAccountTab* tabs[] = {results, top, qivs, about, president};
    for (int i = 1; i < 6; ++i) {
        tabs[i - 1]->Picture->Picture().fill(Qt::black);
        pages.setCurrentIndex(i);
        // Drawn when shown: the gradient's first row is there.
        EXPECT_NE(tabs[i - 1]->Picture->Picture().pixel(1, 1), qRgb(0, 0, 0)) << i;
    }

    fake.AddAccount("Anna", Member(80, "Anna"));
    results->ButtonRef2->click();
    EXPECT_TRUE(gameOk);
    EXPECT_EQ(Game.CurrentGame.Kon, 30);
    EXPECT_EQ(Game.CurrentGame.Place, 1);
    top->ButtonRef3->click();
    EXPECT_TRUE(topOk);
    EXPECT_EQ(Online.RatingTopTen[1].Nick, "Anna");
    qivs->ButtonRef4->click();
    EXPECT_EQ(Online.CurrentUser.R04, 80);

    fake.SetMode(FakeQivService::Mode::Fail);
    results->ButtonRef2->click();
    EXPECT_FALSE(gameOk);
    qivs->ButtonRef4->click();
    EXPECT_EQ(Online.CurrentUser.R04, 80); // the old balance stays
}

TEST_F(AccountTabsTest, ASignedOutAboutMeTabShowsNoTextsAndCannotBeRefreshed) {
    QWidget page;
    TAboutMeTab tab(&page);
    auto draw = [&] {
        tab.DrawAboutMeTab();
        return tab.Picture->Picture().copy(300, 10, 400, 434);
    };
    Online.CurrentUser.Info = TInfo14{};
    Game.UserState = 1;
    const QImage empty = draw();
    for (int i = 0; i < 14; ++i)
        Online.CurrentUser.Info.*ProfileRows[i].Field = "WWWWWWWW";
    EXPECT_EQ(draw(), empty);
    EXPECT_FALSE(tab.ButtonAva1->isEnabled());
    Game.UserState = 2;
    EXPECT_NE(draw(), empty);
    EXPECT_TRUE(tab.ButtonAva1->isEnabled());
}

TEST_F(AccountTabsTest, AfterTheProfileEditorThePresidentIsReadAgain) {
    Online.RatingTopTen[1].Nick = "Anna";
    const auto editor = TAboutMeTab::OpenProfileEditor;
    TAboutMeTab::OpenProfileEditor = [this](QWidget*) {
        fake.AddAccount("Anna", Member(120, "Annabel"));
    };
    QWidget page;
    TAboutMeTab tab(&page);
    tab.ButtonAva1Click();
    TAboutMeTab::OpenProfileEditor = editor;
    EXPECT_EQ(Online.PresidentInfo.Name1, "Annabel");
}

} // namespace
