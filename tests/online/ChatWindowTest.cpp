// The chat board's texts and stamp, and the chat window against the fake
// World Top Ten service: reading, sending, the pace, the options, the
// passport condition and the marks of new messages.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/SkinButton.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakePassport.h"
#include "fakes/FakeQivTables.h"
#include "online/ChatBoard.h"
#include "online/ChatWindow.h"
#include "online/ServerTables.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <optional>

namespace {

using Mode = FakeQivTables::Mode;

TEST(ChatBoardText, KeepsThePassportCharactersAndMarksTheRest) {
    const struct {
        QString typed;
        std::string board;
    } cases[] = {
        {QStringLiteral("Hello world"), "Hello_world"},
        {QStringLiteral("a_b"), "a_b"},
        {QStringLiteral("ok! (1,2) -.@"), "ok!_(1,2)_-.@"},
        {QStringLiteral("Привет, Ёж"), "\xCF\xF0\xE8\xE2\xE5\xF2,_\xA8\xE6"},
        // Signs outside the set, characters the code page lacks, markup.
        {QStringLiteral("a&b=c%d'e\"f"), "a_b_c_d_e_f"},
        {QStringLiteral("日本") + QChar(0x20AC), "___"},
        {QStringLiteral("<b>x</b>"), "_b_x__b_"},
        {QString(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(ChatBoardText(c.typed), c.board);
    }
    // At most 80 bytes go on the board.
    EXPECT_EQ(ChatBoardText(QString(100, QLatin1Char('x'))), std::string(80, 'x'));
    // Shown again: every "_" a blank, typed or not.
    EXPECT_EQ(ChatShownText("Hello_world"), QStringLiteral("Hello world"));
    EXPECT_EQ(ChatShownText("\xCF\xF0\xE8\xE2\xE5\xF2,_a"), QStringLiteral("Привет, a"));
}

TEST(ChatBoardText, TheStampHasFixedFormsWithoutBlanks) {
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 41));
    EXPECT_EQ(ChatStamp(at), "09:05_07.03.2026_Zorvak");
    EXPECT_EQ(ChatStamp(QDateTime(QDate(1999, 12, 31), QTime(23, 59))), "23:59_31.12.1999_Zorvak");
    // However the desktop's locale writes dates, the stamp is one field.
    // (American short times read "9:05 AM").
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ChatStamp(at), "09:05_07.03.2026_Zorvak");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ChatStamp(at).find(' '), std::string::npos);
}

TEST(ChatBoardText, BandsRunNewestFirstOrNewestLast) {
    EXPECT_EQ(ChatBand(1, false), 1);
    EXPECT_EQ(ChatBand(10, false), 10);
    EXPECT_EQ(ChatBand(1, true), 10);
    EXPECT_EQ(ChatBand(10, true), 1);
}

class ChatWindow : public testing::Test {
protected:
    TempProgramFolder folder;
    std::optional<FakePassport> passport;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables fake{server};

    int32_t last = 0, shown = 0;
    bool atBottom = false, openOnNew = false;
    // What each save found.
    std::vector<std::tuple<int32_t, int32_t, bool, bool>> saves;

    void SetUp() override {
        Core = CoreState{};
        Core.TopTenServer = fake.TablesUrl();
        Core.SaluteButtons = 0;
        Core.PassportNick = "Ann";
        Core.PassportCity = "Oslo";
        Core.PassportCountry = "1-035";
        Core.PassportSex = "W";
        passport.reset();
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        Clock::Set([] { return QDateTime(QDate(2026, 3, 7), QTime(21, 4)); });
    }
    void TearDown() override {
        Clock::Set({});
        passport.reset();
        SoundPlayer::SetHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TChatPort Port() {
        TChatPort p;
        p.ChatLastNumber = &last;
        p.ChatShownNumber = &shown;
        p.ChatNewestAtBottom = &atBottom;
        p.ChatOpenOnNew = &openOnNew;
        p.SaveChatNoticeState = [this] { saves.emplace_back(last, shown, atBottom, openOnNew); };
        return p;
    }

    void Messages(int from, int to) {
        for (int n = from; n <= to; ++n) {
            FakeQivTables::Row r;
            r.Score = n;
            r.Nick = "Bob" + std::to_string(n);
            r.Country = "1-016";
            r.City = "Berlin";
            r.R7 = 'M';
            r.R9 = "10:00_01.01.2026_Zorvak";
            r.R10 = "message_" + std::to_string(n) + "*";
            fake.AddRow(TableChat, r);
        }
    }

    TFormChat* Open() {
        auto* w = new TFormChat(Port());
        w->show();
        return w;
    }

    static void PressEnter(QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }

    size_t Writes() const {
        size_t n = 0;
        for (const FakeRequest& r : server.Requests())
            n += r.form.count("score");
        return n;
    }
};

TEST_F(ChatWindow, TheFirstMessageOnAnEmptyBoardIsNumberOne) {
    QPointer<TFormChat> w = Open();
    EXPECT_TRUE(w->ReadOk);
    EXPECT_EQ(last, 0);
    ASSERT_TRUE(w->Edit1->isEnabled());
    w->Edit1->setText(QStringLiteral("Hi all, a_b & c"));
    PressEnter(w->Edit1);

    const std::vector<FakeQivTables::Row> rows = fake.Rows(TableChat);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Score, 1);
    EXPECT_EQ(rows[0].Nick, "Ann");
    EXPECT_EQ(rows[0].City, "Oslo");
    EXPECT_EQ(rows[0].Country, "1-035");
    EXPECT_EQ(rows[0].R7, "W");
    EXPECT_EQ(rows[0].R9, "21:04_07.03.2026_Zorvak");
    EXPECT_EQ(rows[0].R10, "Hi_all,_a_b___c*");
    // The write went to the chat table, its text percent-encoded.
    FakeRequest write;
    for (const FakeRequest& r : server.Requests())
        if (r.form.count("score")) write = r;
    EXPECT_EQ(write.form.at("gid"), "100");
    EXPECT_NE(write.body.find("R10=Hi_all%2C_a_b___c%2A"), std::string::npos) << write.body;

    // The line is cleared and closed, the board shows the own message (still
    // marked new), and the number is seen and saved.
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_FALSE(w->Edit1->isEnabled());
    EXPECT_FALSE(w->Image3->isVisible());
    EXPECT_EQ(w->Rows[1].Score, 1);
    EXPECT_EQ(w->MarkedNew, std::vector<int32_t>{1});
    EXPECT_EQ(last, 1);
    EXPECT_EQ(shown, 1);
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back(), std::make_tuple(1, 1, false, false));
    EXPECT_TRUE(dialogs.shown.empty());
    w->close();
}

TEST_F(ChatWindow, OneMessageAndOneRefreshEachFifteenSeconds) {
    Messages(1, 3);
    QPointer<TFormChat> w = Open();
    EXPECT_EQ(w->Timer1->interval(), 15000);
    EXPECT_TRUE(w->Timer1->isActive());
    // The board was just read: the refresh button waits for the tick.
    EXPECT_FALSE(w->Image3->isVisible());
    w->Edit1->setText(QStringLiteral("one"));
    w->Button3->click();
    EXPECT_EQ(fake.Rows(TableChat).front().Score, 4);
    // Until the tick nothing reopens the line: not "My Passport" either.
    passport.emplace([] {});
    w->Button2Click();
    EXPECT_FALSE(w->Edit1->isEnabled());
    w->Edit1->setText(QStringLiteral("two"));
    w->Button3->click();
    PressEnter(w->Edit1);
    EXPECT_EQ(Writes(), 1u);

    w->Timer1Timer();
    EXPECT_TRUE(w->Edit1->isEnabled());
    EXPECT_FALSE(w->Image3->isHidden());
    w->Button3->click();
    EXPECT_EQ(Writes(), 2u);
    EXPECT_EQ(fake.Rows(TableChat).front().Score, 5);

    // The refresh button reads once and hides until the next tick.
    w->Timer1Timer();
    const size_t requests = server.Requests().size();
    ASSERT_TRUE(w->Image3->OnClick);
    w->Image3->OnClick();
    EXPECT_EQ(server.Requests().size(), requests + 1);
    EXPECT_TRUE(w->Image3->isHidden());
    w->close();
}

TEST_F(ChatWindow, AFailedReadOrWriteKeepsTheText) {
    Messages(1, 2);
    for (bool failRead : {true, false}) {
        SCOPED_TRACE(failRead ? "read" : "write");
        fake.SetMode(Mode::Normal);
        fake.SetWriteMode(Mode::Normal);
        dialogs.Clear();
        saves.clear();
        QPointer<TFormChat> w = Open();
        if (failRead)
            fake.SetMode(Mode::Fail);
        else
            fake.SetWriteMode(Mode::Fail);
        const size_t writes = Writes();
        w->Edit1->setText(QStringLiteral("keep me"));
        PressEnter(w->Edit1);
        // No write follows a failed read.
        EXPECT_EQ(Writes(), writes + (failRead ? 0 : 1));
        EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Unable to send a message!")});
        EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Plain);
        EXPECT_EQ(w->Edit1->text(), QStringLiteral("keep me"));
        EXPECT_TRUE(w->Edit1->isEnabled());
        EXPECT_TRUE(saves.empty());
        EXPECT_EQ(fake.Rows(TableChat).size(), 2u);
        w->close();
    }
    // A board that cannot be read says so and leaves the number known.
    fake.SetMode(Mode::Fail);
    last = 7;
    QPointer<TFormChat> w = Open();
    EXPECT_FALSE(w->ReadOk);
    EXPECT_EQ(last, 7);
    EXPECT_TRUE(w->MarkedNew.empty());
    w->close();
}

TEST_F(ChatWindow, ABoardNotInItsFormIsNoConnectAndNumbersNothing) {
    // Reads get a page in the service's place; writes would be taken.
    std::string answer;
    server.Handle("/other", [&answer](const FakeRequest& r) {
        return FakeReply(200, r.form.count("score") ? "ok$1" : answer);
    });
    Core.TopTenServer = server.Url("/other");
    for (const char* reply : {"", "\r\n", "x", "<html>cookies: ok$</html>",
                              "ok$4 0 4 Bob 1-016 Ber", "ok$4 0 4 Bob 1-016 Berlin M*"}) {
        SCOPED_TRACE(reply);
        answer = reply;
        dialogs.Clear();
        QPointer<TFormChat> w = Open();
        EXPECT_FALSE(w->ReadOk);
        EXPECT_EQ(w->Rows[1].Nick, "#");
        w->Edit1->setText(QStringLiteral("hello"));
        PressEnter(w->Edit1);
        EXPECT_EQ(Writes(), 0u);
        EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Unable to send a message!")});
        w->close();
    }
}

// With the window open the board's read comes back with an empty body (a
// dropped connection, a proxy's blank page): that is no empty board. The
// board says "No Connect", nothing is written under number 1, and the next
// message follows the newest one, also when the service answers its own
// empty table for a board this window has seen holding three.
TEST_F(ChatWindow, AnEmptyBodyIsNoBoardAndTheNextNumberNeverGoesBack) {
    std::vector<FakeQivTables::Row> board; // newest first, as served
    for (int n = 3; n >= 1; --n) {
        FakeQivTables::Row r;
        r.Score = n;
        r.Nick = "Bob" + std::to_string(n);
        r.Country = "1-016";
        r.City = "Berlin";
        r.R7 = "M";
        r.R10 = "message_" + std::to_string(n) + "*";
        board.push_back(r);
    }
    std::optional<std::string> readAnswer; // in place of the board's rows
    server.Handle("/board", [&](const FakeRequest& r) {
        if (r.form.count("score")) {
            FakeQivTables::Row row;
            row.Score = std::stoi(r.form.at("score"));
            row.Nick = r.form.at("nick");
            row.R10 = r.form.at("R10");
            board.insert(board.begin(), row);
            return FakeReply(200, "ok$1");
        }
        if (readAnswer) return FakeReply(200, *readAnswer);
        std::string body = "ok";
        for (size_t i = 0; i < board.size() && i < 10; ++i)
            body += FakeQivTables::RowText(int(i + 1), board[i]);
        return FakeReply(200, body);
    });
    Core.TopTenServer = server.Url("/board");
    const auto numbers = [&board] {
        std::vector<int32_t> n;
        for (const FakeQivTables::Row& r : board)
            n.push_back(r.Score);
        return n;
    };

    QPointer<TFormChat> w = Open();
    ASSERT_TRUE(w->ReadOk);
    EXPECT_EQ(last, 3);

    readAnswer = "";
    w->Timer1Timer();
    w->Image3->OnClick();
    EXPECT_FALSE(w->ReadOk); // drawn as "No Connect"
    EXPECT_EQ(w->Rows[1].Nick, "#");
    EXPECT_EQ(last, 3);
    w->Edit1->setText(QStringLiteral("hello"));
    PressEnter(w->Edit1);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Unable to send a message!")});
    EXPECT_EQ(numbers(), (std::vector<int32_t>{3, 2, 1}));

    // The service's own empty table, on a board known to hold three.
    readAnswer = "$";
    dialogs.Clear();
    PressEnter(w->Edit1);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(numbers(), (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(last, 4);
    w->close();
}

TEST_F(ChatWindow, SendingAgainAfterALostAnswerMakesNoSecondMessage) {
    Messages(1, 4);
    QPointer<TFormChat> w = Open();
    // The board takes the message; its answer goes astray.
    fake.SetWriteMode(Mode::Lost);
    w->Edit1->setText(QStringLiteral("only once"));
    PressEnter(w->Edit1);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Unable to send a message!")});
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("only once"));
    ASSERT_EQ(fake.Rows(TableChat).size(), 5u);

    // A minute on, the player sends it again: the board holds it already.
    Clock::Set([] { return QDateTime(QDate(2026, 3, 7), QTime(21, 5)); });
    fake.SetWriteMode(Mode::Normal);
    dialogs.Clear();
    PressEnter(w->Edit1);
    EXPECT_TRUE(dialogs.shown.empty());
    const std::vector<FakeQivTables::Row> rows = fake.Rows(TableChat);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Score, 5);
    EXPECT_EQ(rows[0].R10, "only_once*");
    EXPECT_EQ(Writes(), 1u);
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_EQ(last, 5);

    // A new text after that is a new message, numbered on the board read
    // just before it.
    w->Timer1Timer();
    w->Edit1->setText(QStringLiteral("only once"));
    PressEnter(w->Edit1);
    EXPECT_EQ(fake.Rows(TableChat).front().Score, 6);
    w->close();
}

TEST_F(ChatWindow, NewMarksLastUntilTheWindowClosesAndTheCloseIsSaved) {
    Messages(1, 4);
    shown = 2;
    QPointer<TFormChat> w = Open();
    EXPECT_EQ(last, 4);
    EXPECT_EQ(w->MarkedNew, (std::vector<int32_t>{4, 3}));
    w->Timer1Timer();
    w->Image3->OnClick(); // read again: the marks stay while the window is open
    EXPECT_EQ(w->MarkedNew, (std::vector<int32_t>{4, 3}));
    w->Button1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(shown, 4);
    // What was seen is stored as the window closes.
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back(), std::make_tuple(4, 4, false, false));

    Messages(5, 5);
    w = Open();
    EXPECT_EQ(w->MarkedNew, std::vector<int32_t>{5});
    w->close();
}

TEST_F(ChatWindow, TheOptionsAreStoredAndTheOrderWaitsForTheTick) {
    Messages(1, 3);
    atBottom = false;
    openOnNew = true;
    QPointer<TFormChat> w = Open();
    EXPECT_FALSE(w->CheckBox1->isChecked());
    EXPECT_TRUE(w->CheckBox2->isChecked());
    const size_t reads = server.Requests().size();
    w->CheckBox1->click();
    EXPECT_TRUE(atBottom);
    EXPECT_EQ(server.Requests().size(), reads + 1);
    EXPECT_FALSE(w->CheckBox1->isEnabled());
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves.back(), std::make_tuple(3, 0, true, true));
    w->CheckBox2->click();
    EXPECT_FALSE(openOnNew);
    EXPECT_EQ(saves.back(), std::make_tuple(3, 0, true, false));
    w->Timer1Timer();
    EXPECT_TRUE(w->CheckBox1->isEnabled());
    w->close();
}

TEST_F(ChatWindow, ABadPassportKeepsTheLineClosed) {
    Messages(1, 1);
    const struct {
        std::string nick, city;
        bool open;
    } cases[] = {
        {"Ann", "Oslo", true},      {"\xC0\xED\xFF", "Oslo", true}, // a Cyrillic nick may write
        {"A", "Oslo", false},                                       // too short
        {"Ann Lee", "Oslo", false},                                 // a blank
        {"Ann", "", false},         {"Ann", "New York", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick + " / " + c.city);
        Core.PassportNick = c.nick;
        Core.PassportCity = c.city;
        QPointer<TFormChat> w = Open();
        EXPECT_EQ(w->Edit1->isEnabled(), c.open);
        w->Timer1Timer();
        EXPECT_EQ(w->Edit1->isEnabled(), c.open);
        w->close();
    }
    // "My Passport" from the window: the condition follows the new passport;
    // a closed line sends nothing, even with a text left in it.
    Core.PassportNick = "Ann";
    Core.PassportCity = "Oslo";
    QPointer<TFormChat> w = Open();
    w->Edit1->setText(QStringLiteral("typed"));
    passport.emplace([] { Core.PassportNick = 'A'; });
    w->Button2->click();
    EXPECT_FALSE(w->Edit1->isEnabled());
    w->Button3->click();
    EXPECT_EQ(Writes(), 0u);
    passport.emplace([] { Core.PassportNick = "Anna"; });
    w->Button2->click();
    EXPECT_TRUE(w->Edit1->isEnabled());
    w->close();
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ChatWindow, NewestAtTheBottomFillsTheBandsFromBelow) {
    Messages(1, 3);
    atBottom = true;
    QPointer<TFormChat> w = Open();
    const QImage board = w->Image2->Picture();
    // Band 1 (an empty row) keeps its pale gradient; band 10 carries the
    // newest message's text.
    auto inkIn = [&](int band) {
        int dark = 0;
        const int y0 = 50 * (band - 1);
        for (int y = y0 + 2; y < y0 + 48; ++y)
            for (int x = 5; x < 600; ++x) {
                if (y == y0 + 24 || y == y0 + 25) continue; // the frames between
                const QColor c = board.pixelColor(x, y);
                dark += c.red() + c.green() + c.blue() < 400;
            }
        return dark;
    };
    EXPECT_EQ(inkIn(1), 0);
    EXPECT_GT(inkIn(10), 50);
    EXPECT_GT(inkIn(8), 50);
    EXPECT_EQ(inkIn(7), 0);
    // The bands' frames and gradients: maroon, light red at the top.
    EXPECT_EQ(board.pixelColor(0, 0), QColor(128, 0, 0));
    EXPECT_EQ(board.pixelColor(690, 1), QColor(255, 200, 200));
    EXPECT_EQ(board.pixelColor(690, 26), QColor(200, 200, 255));
    EXPECT_EQ(board.pixelColor(0, 30), QColor(0, 0, 128));
    w->close();
}

TEST_F(ChatWindow, EachLookLaysTheWindowOut) {
    const struct {
        bool purple;
        int aux;
        QSize size;
        int boardTop, editTop;
    } looks[] = {
        {false, 1, {710, 660}, 70, 575},
        {false, 2, {710, 675}, 85, 590},
        {false, 3, {710, 725}, 135, 640},
        {true, 2, {710, 725}, 135, 640},
    };
    ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                             folder.Shared());
    ResourceModules::ClearCache();
    for (const auto& l : looks) {
        SCOPED_TRACE(l.aux + (l.purple ? 10 : 0));
        Core.PurpleDesign = l.purple;
        Core.AuxDesign = uint8_t(l.aux);
        QPointer<TFormChat> w = Open();
        ASSERT_EQ(w->Look(), l.purple ? TWindowLook::Purple : TWindowLook(l.aux - 1));
        EXPECT_EQ(w->size(), l.size);
        EXPECT_EQ(w->Image2->y(), l.boardTop);
        EXPECT_EQ(w->Edit1->y(), l.editTop);
        EXPECT_EQ(w->Image1->isVisible(), !l.purple);
        if (l.purple) {
            EXPECT_TRUE(w->Timer48->isActive());
            EXPECT_EQ(w->Image3->pos(), QPoint(586, 28));
            // The backdrop below the board runs from black to light violet.
            EXPECT_EQ(w->Canvas.pixelColor(300, 500), QColor(Qt::black));
            EXPECT_EQ(w->Canvas.pixelColor(300, 689), QColor(230, 192, 250));
        }
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Qiv Games Chat"));
        EXPECT_EQ(w->CheckBox1->text(), QStringLiteral("Last message at the bottom"));
        EXPECT_EQ(w->Button2->text(), QStringLiteral("Passport"));
        EXPECT_EQ(w->Image2->size(), QSize(700, 500));
        EXPECT_EQ(w->Edit1->maxLength(), 80);
        // Esc closes this window.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &esc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

} // namespace
