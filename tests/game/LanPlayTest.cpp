// LAN play on the real main window: the host's window against a peer that
// speaks the wire protocol by hand over 127.0.0.1 (a raw socket), the table
// chat, the face-up switch, a peer that leaves, and the waiting window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "LanWindowTest.h"
#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "core/TableGate.h"
#include "engine/DealMessage.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableEvents.h"
#include "game/LanPlay.h"
#include "game/RoundWindow.h"
#include "game/TableLayout.h"
#include "netplay/LanProtocol.h"
#include "netplay/LanSession.h"
#include "netplay/LanSockets.h"
#include "netplay/WaitWindow.h"
#include "platform/CodePage.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace {

void PressKey(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Answers every message box, noting the state of the game when it shows.
struct StateAtMessage : FakeDialogs {
    bool serverOpen = true, tableActive = true, timerOn = true;
    // Runs once, as the next box shows.
    std::function<void()> atMessage;
    Dialogs::Result MessageDlg(const QString& text, Dialogs::MsgType type, int buttons) override {
        if (atMessage) std::exchange(atMessage, nullptr)();
        serverOpen = ServerSocket1().Active();
        tableActive = Game.TableActive;
        timerOn = Form1 && Form1->Timer1->isActive();
        return FakeDialogs::MessageDlg(text, type, buttons);
    }
};

class LanPlayTest : public LanWindowTest {
protected:
    // The host's window has shaken hands with the raw peer and dealt.
    void HostDealt(TForm1& form) {
        Win.IntroShowing = false; // as after the title screen
        ListenAsHost();
        peer.connectToHost(QStringLiteral("127.0.0.1"), quint16(ServerSocket1().ListeningPort()));
        peer.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Guest")));
        ASSERT_TRUE(Until([] { return Game.ConnectStage == 2; }));
        EXPECT_TRUE(FormWait().Label2->isVisibleTo(&FormWait()));
        EXPECT_TRUE(FormWait().Button1->isEnabled());
        EXPECT_FALSE(FormWait().Button2->isEnabled());
        // The host's player says Ok.
        Game.StartConfirmed = true;
        StartLocalGame(form);
        ASSERT_TRUE(Game.TableActive);
        ASSERT_TRUE(Until([&] { return received.size() >= 28 + DealMessageSize; }));
        EXPECT_EQ(received.substr(0, 28), "connect2" + Club.CurrentSlot[0]);
        EXPECT_EQ(received.substr(28), Game.LanDealMessage);
        received.clear();
    }
    void ReadPeer() { received += peer.readAll().toStdString(); }
    void HostWinsATrick(TForm1& form);
    void CloseWhileHeld(bool peerLeaves);

    StateAtMessage dialogs;
    QTcpSocket peer;
    std::string received;
    QMetaObject::Connection reading =
        QObject::connect(&peer, &QTcpSocket::readyRead, [this] { ReadPeer(); });
};

// The window's table events, noting what the peer's end of the connection
// holds (in the system's buffer, unread) when the own card starts to fly.
struct FlightWatch : TableEvents {
    FlightWatch(TableEvents& innerEvents, QTcpSocket& peerSocket)
        : inner(innerEvents), peer(peerSocket) {}
    void DrawHand(int p, bool up) override { inner.DrawHand(p, up); }
    void DrawTable(int i) override { inner.DrawTable(i); }
    void DrawTableSlot(int p) override { inner.DrawTableSlot(p); }
    void DrawTableCard(int p) override { inner.DrawTableCard(p); }
    void DrawScoreboards() override { inner.DrawScoreboards(); }
    void DrawNamePlates() override { inner.DrawNamePlates(); }
    void FlyCardToTable(int p, int slot, int fromX, const TStr2& code) override {
        if (p == 2) {
            char bytes[64];
            const ssize_t n =
                ::recv(int(peer.socketDescriptor()), bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
            onWire = n > 0 ? std::string(bytes, size_t(n)) : std::string();
            flew = true;
        }
        inner.FlyCardToTable(p, slot, fromX, code);
    }
    void FlyCardOff(int p, int w, const TStr2& code) override { inner.FlyCardOff(p, w, code); }
    void FlyCardFromStock(int p) override { inner.FlyCardFromStock(p); }
    void PlaySound(std::string_view name, bool wait) override { inner.PlaySound(name, wait); }
    void ShowScoreSheet() override { inner.ShowScoreSheet(); }
    void SendMessage(MessageChannel c, const std::string& text) override {
        inner.SendMessage(c, text);
    }
    int HandZoneWidth(int p) override { return inner.HandZoneWidth(p); }

    TableEvents& inner;
    QTcpSocket& peer;
    std::string onWire;
    bool flew = false;
};

} // namespace

TEST_F(LanPlayTest, TheOwnMoveIsOnTheWireBeforeItsCardFlies) {
    TForm1 form;
    HostDealt(form);
    ASSERT_FALSE(HasFatalFailure());
    form.Button7->click();
    ASSERT_TRUE(Until([&] { return received == "hsitkon2"; }));
    received.clear();
    if (Game.Phase == 1) {
        // The peer leads.
        peer.write(QByteArray::fromStdString(Lan::BuildMove(Game.Hands[1][1])));
        ASSERT_TRUE(Until([] { return Game.Phase == 2; }));
    }
    Core.FlyCardsOn = true;
    FlightWatch watch(Events(), peer);
    SetTableEvents(&watch);
    int slot = 1;
    while (slot < 6 && (!Cards::IsCard(Game.Hands[2][slot]) || MustFollowSuit(slot)))
        ++slot;
    const TStr2 card = Game.Hands[2][slot];
    form.ImageCards2MouseUp(Qt::LeftButton, QPoint(Game.HandSlotX[2][slot] + 3, 10));
    SetTableEvents(&watch.inner);
    Core.FlyCardsOn = false;
    ASSERT_TRUE(watch.flew);
    EXPECT_EQ(watch.onWire, Lan::BuildMove(card));
    ASSERT_TRUE(Until([&] { return received == Lan::BuildMove(card); }));
}

// The host's window has dealt and won the first trick: it waits for the
// client's "o" once the client has collected it.
void LanPlayTest::HostWinsATrick(TForm1& form) {
    HostDealt(form);
    ASSERT_FALSE(HasFatalFailure());
    form.Button7->click();
    ASSERT_TRUE(Until([&] { return received == "hsitkon2"; }));
    received.clear();
    // A trick the host wins: it waits for the client's "o" after the client
    // has collected it.
    if (Game.Phase == 2) {
        // The peer answers lower in the led suit, or throws off a card when
        // it has none of that suit: the leader wins.
        int k = 0, s = 0;
        for (int j = 1; j <= 6 && !k; ++j) {
            bool hasSuit = false;
            for (int i = 1; i <= 6; ++i)
                hasSuit =
                    hasSuit || Cards::SuitOf(Game.Hands[1][i]) == Cards::SuitOf(Game.Hands[2][j]);
            for (int i = 1; i <= 6 && !k; ++i) {
                const bool same =
                    Cards::SuitOf(Game.Hands[1][i]) == Cards::SuitOf(Game.Hands[2][j]);
                if ((!hasSuit) || (same && Game.HandRank[1][i] < Game.HandRank[2][j])) {
                    k = i;
                    s = j;
                }
            }
        }
        ASSERT_NE(k, 0) << "no trick for the host in this deal";
        const TStr2 answer = Game.Hands[1][k];
        form.ImageCards2MouseUp(Qt::LeftButton, QPoint(Game.HandSlotX[2][s] + 3, 10));
        ASSERT_EQ(Game.Phase, 1);
        peer.write(QByteArray::fromStdString(Lan::BuildMove(answer)));
    } else {
        // The peer leads a card the host can beat in its suit.
        int k = 0, s = 0;
        for (int i = 1; i <= 6 && !k; ++i)
            for (int j = 1; j <= 6 && !k; ++j)
                if (Cards::SuitOf(Game.Hands[1][i]) == Cards::SuitOf(Game.Hands[2][j]) &&
                    Game.HandRank[2][j] > Game.HandRank[1][i]) {
                    k = i;
                    s = j;
                }
        ASSERT_NE(k, 0) << "no trick for the host in this deal";
        peer.write(QByteArray::fromStdString(Lan::BuildMove(Game.Hands[1][k])));
        ASSERT_TRUE(Until([] { return Game.Phase == 2; }));
        form.ImageCards2MouseUp(Qt::LeftButton, QPoint(Game.HandSlotX[2][s] + 3, 10));
    }
    ASSERT_TRUE(Until([] { return Game.Phase == 3; }));
    ASSERT_EQ(Game.Leader, "me");
    EXPECT_FALSE(form.Button7->isEnabled());
}

// The client's "ок" and its "o" arrive in one write, which a player's
// program that writes each message at its action never sends: the line
// shows as it came, "o" and all, and steps nothing; the table waits for a
// step written apart, and takes that one.
TEST_F(LanPlayTest, AShortChatGluedToTheStepIsALineAndTheStepComesApart) {
    TForm1 form;
    HostWinsATrick(form);
    ASSERT_FALSE(HasFatalFailure());
    peer.write("s\xEE\xEA"
               "o");
    ASSERT_TRUE(Until([&] { return !TableView.MemoLines[1].isEmpty(); }));
    EXPECT_EQ(TableView.MemoLines[1], QString::fromUtf8("окo"));
    EXPECT_FALSE(form.Button7->isEnabled());
    peer.write("o");
    ASSERT_TRUE(Until([&] { return form.Button7->isEnabled(); }));
    // The host collects and leads on.
    form.Button7->click();
    EXPECT_EQ(Game.Phase, 2);
}

// The client's player types "Bravo" and presses the button a moment
// later: two writes. The line shows whole and is no step; the "o" is. Also
// while the window is blocked (as in a card's flight) across both writes.
TEST_F(LanPlayTest, ALineEndingInOAndTheStepWrittenApartAreTheLineAndTheStep) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "window blocked" : "window free");
        TForm1 form;
        HostWinsATrick(form);
        ASSERT_FALSE(HasFatalFailure());
        if (!blocked) {
            peer.write("sBravo");
            peer.flush();
            // The line shows whole and steps nothing, however long the
            // player takes to press.
            ASSERT_TRUE(Until([] { return !TableView.MemoLines[1].isEmpty(); }));
            EXPECT_EQ(TableView.MemoLines[1], QStringLiteral("Bravo"));
            EXPECT_FALSE(form.Button7->isEnabled());
            peer.write("o");
            peer.flush();
        } else {
            const int fd = int(peer.socketDescriptor());
            std::thread writer([fd] {
                EXPECT_EQ(::write(fd, "sBravo", 6), 6);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                EXPECT_EQ(::write(fd, "o", 1), 1);
            });
            QThread::msleep(700);
            writer.join();
        }
        ASSERT_TRUE(Until([&] { return form.Button7->isEnabled(); }));
        EXPECT_EQ(TableView.MemoLines[1], QStringLiteral("Bravo"));
        form.Button7->click();
        EXPECT_EQ(Game.Phase, 2);
        peer.abort();
        ServerSocket1().Close();
        received.clear();
    }
}

namespace {

void TypeInto(QWidget* w, const QString& keys) {
    for (QChar c : keys)
        PressKey(w, Qt::Key_unknown, QString(c));
}

// What the entry says each time it takes less than it was given.
struct Rejections {
    explicit Rejections(QLineEdit* edit)
        : connection(QObject::connect(edit, &QLineEdit::inputRejected, [this] { ++count; })) {}
    ~Rejections() { QObject::disconnect(connection); }
    int count = 0;
    QMetaObject::Connection connection;
};

} // namespace

// The chat entry at the line's end: a 15th letter that would end the line
// in "o" is refused as a 16th is, however it comes (typed, pasted, put
// inside the line); in a tournament the relay frame has its length and the
// entry takes it. A line the wire could not carry whole is never sent cut.
TEST_F(LanPlayTest, TheChatEntryTakesNoLetterItsLineWouldLose) {
    TForm1 form;
    form.Edit1->setEnabled(true);
    const QString x13(13, QLatin1Char('x')), x14(14, QLatin1Char('x')), x15(15, QLatin1Char('x'));
    enum How { Type, Paste, InsertAt6 };
    const struct {
        QString before;
        How how;
        QString given;
        bool tournament;
        QString want;
        bool said;
    } cases[] = {
        {x14, Type, QStringLiteral("o"), false, x14, true},
        {x14, Type, QStringLiteral("O"), false, x14, true},
        {x14, Type, QStringLiteral("a"), false, x14 + "a", false},
        {x13, Type, QStringLiteral("o"), false, x13 + "o", false},
        // The 16th letter, refused the same way.
        {x15, Type, QStringLiteral("o"), false, x15, true},
        {x15, Type, QStringLiteral("y"), false, x15, true},
        {QString(), Type, QStringLiteral("Bravissimo ciao"), false,
         QStringLiteral("Bravissimo cia"), true},
        // A paste keeps what fits, as one past the 15th letter does.
        {QString(), Paste, QStringLiteral("Bravissimo ciao"), false,
         QStringLiteral("Bravissimo cia"), true},
        {QString(), Paste, QStringLiteral("Bravissimo ciao!"), false,
         QStringLiteral("Bravissimo cia"), true},
        {QStringLiteral("Bravissimo c"), Paste, QStringLiteral("iao"), false,
         QStringLiteral("Bravissimo cia"), true},
        {QString(), Paste, QStringLiteral("Bravissimo ciaX"), false,
         QStringLiteral("Bravissimo ciaX"), false},
        // Inside the line no letter already there goes.
        {QStringLiteral("Bravisimo ciao"), InsertAt6, QStringLiteral("s"), false,
         QStringLiteral("Bravisimo ciao"), true},
        {QStringLiteral("Bravisimo ciaz"), InsertAt6, QStringLiteral("s"), false,
         QStringLiteral("Bravissimo ciaz"), false},
        {x14, Type, QStringLiteral("o"), true, x14 + "o", false},
        {QString(), Paste, QStringLiteral("Bravissimo ciao"), true,
         QStringLiteral("Bravissimo ciao"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.before + " + " + c.given).toStdString() + (c.tournament ? " (tour)" : ""));
        Game.TournamentGame = c.tournament;
        form.Edit1->setText(c.before);
        ASSERT_EQ(form.Edit1->text(), c.before);
        Rejections rejected(form.Edit1);
        switch (c.how) {
        case Type:
            TypeInto(form.Edit1, c.given);
            break;
        case Paste:
            QApplication::clipboard()->setText(c.given);
            form.Edit1->paste();
            break;
        case InsertAt6:
            form.Edit1->setCursorPosition(6);
            TypeInto(form.Edit1, c.given);
            break;
        }
        EXPECT_EQ(form.Edit1->text(), c.want);
        EXPECT_EQ(rejected.count > 0, c.said) << rejected.count;
    }
    Game.TournamentGame = false;

    // A line that came into the entry in a tournament and stayed: Enter in
    // a LAN game keeps it in the entry, sent neither cut nor whole.
    Game.TournamentGame = true;
    form.Edit1->setText(QStringLiteral("Bravissimo ciao"));
    Game.TournamentGame = false;
    Rejections rejected(form.Edit1);
    PressKey(form.Edit1, Qt::Key_Return);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("Bravissimo ciao"));
    EXPECT_TRUE(TableView.MemoLines[1].isEmpty());
    EXPECT_EQ(rejected.count, 1);
}

// 15-letter lines ending in "o" at the table while the peer owes the host
// its step, against a peer that takes each read as one message and shows
// it less its first letter. Typed and sent with Enter, the entry refuses
// the final "o" as it refuses a 16th letter: what goes is what the entry
// showed, every letter of it, and the host's memo shows what the peer's
// does. 14 letters and a final "o" go with the blank as the 16th byte. The
// peer's own 15-letter line ending in "o" (no blank after it) shows whole
// and steps nothing; its step written apart does. (The memo's room ends
// lines wider than it in "...", the same on both screens: the narrow lines
// fit it.)
TEST_F(LanPlayTest, AFifteenLetterLineEndingInOLosesNoLetterOnEitherScreen) {
    TForm1 form;
    HostWinsATrick(form);
    ASSERT_FALSE(HasFatalFailure());
    // The host's own move of the trick.
    ASSERT_TRUE(Until([&] { return received.size() >= Lan::MoveSize; }));
    received.clear();
    const auto peerShows = [&] { return CodePage::ToUnicode(received.substr(1)); };
    const struct {
        QString typed, entry;
        std::string wire;
        int memoLine;
    } sent[] = {
        {QStringLiteral("Si, si, il tifo"), QStringLiteral("Si, si, il tif"), "sSi, si, il tif", 1},
        {QStringLiteral("Si si, il tifo"), QStringLiteral("Si si, il tifo"), "sSi si, il tifo ", 2},
        {QStringLiteral("Bravissimo ciao"), QStringLiteral("Bravissimo cia"), "sBravissimo cia", 3},
    };
    for (const auto& c : sent) {
        SCOPED_TRACE(c.typed.toStdString());
        Rejections rejected(form.Edit1);
        TypeInto(form.Edit1, c.typed);
        EXPECT_EQ(rejected.count > 0, c.entry != c.typed);
        EXPECT_EQ(form.Edit1->text(), c.entry);
        PressKey(form.Edit1, Qt::Key_Return);
        ASSERT_TRUE(Until([&] { return received.size() >= c.wire.size(); }));
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(received, c.wire);
        EXPECT_TRUE(peerShows().startsWith(c.entry));
        EXPECT_TRUE(form.Edit1->text().isEmpty());
        if (c.memoLine < 3) {
            EXPECT_EQ(TableView.MemoLines[c.memoLine], peerShows());
        }
        received.clear();
    }

    peer.write("sSi, si, il tifo");
    peer.flush();
    ASSERT_TRUE(Until([] { return TableView.MemoLines[4] == QStringLiteral("Si, si, il tifo"); }))
        << TableView.MemoLines[4].toStdString();
    EXPECT_FALSE(form.Button7->isEnabled());
    peer.write("o");
    peer.flush();
    ASSERT_TRUE(Until([&] { return form.Button7->isEnabled(); }));

    const QString shots = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        form.show();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        form.grab().save(QDir(shots).filePath(QStringLiteral("lan-chat-15-letters.png")));
    }
    form.Button7->click();
    EXPECT_EQ(Game.Phase, 2);
}

TEST_F(LanPlayTest, HostWindowChatsPlaysAndEndsWhenItsClientLeaves) {
    TForm1 form;
    HostDealt(form);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(form.Edit1->isVisibleTo(&form));
    EXPECT_TRUE(form.BitBtn1->isEnabled());

    // Chat both ways: Enter in the entry sends the 8-bit line.
    form.Edit1->setText(QString::fromUtf8("Привет"));
    PressKey(form.Edit1, Qt::Key_Return);
    ASSERT_TRUE(Until([&] { return received.size() >= 7; }));
    EXPECT_EQ(received, "s\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    EXPECT_EQ(TableView.MemoLines[1], QString::fromUtf8("Привет"));
    received.clear();
    peer.write("sHey");
    ASSERT_TRUE(Until([] { return !TableView.MemoLines[2].isEmpty(); }));
    EXPECT_EQ(TableView.MemoLines[2], QStringLiteral("Hey"));
    // While a handler at the table waits in a modal window, what arrives
    // waits for it.
    TableGate::Holding([&] {
        peer.write("sLater");
        QDeadlineTimer wait(200);
        while (!wait.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(TableView.MemoLines[3].isEmpty());
    });
    ASSERT_TRUE(Until([] { return !TableView.MemoLines[3].isEmpty(); }));
    EXPECT_EQ(TableView.MemoLines[3], QStringLiteral("Later"));

    // The round button's start goes out; a move of a card the host's
    // opponent does not hold changes nothing.
    form.Button7->click();
    ASSERT_TRUE(Until([&] { return received == "hsitkon2"; }));
    received.clear();
    const int before = Game.HandCount[1];
    peer.write(QByteArray::fromStdString(Lan::BuildMove(Game.Hands[2][1])));
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(Game.HandCount[1], before);

    // The client goes mid-round: the socket is closed and the table stopped
    // before the message, then the menu.
    dialogs.Clear();
    peer.abort();
    ASSERT_TRUE(Until([&] { return !dialogs.shown.empty(); }));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Client has interrupted game!")));
    EXPECT_FALSE(dialogs.serverOpen);
    EXPECT_FALSE(dialogs.tableActive);
    EXPECT_FALSE(dialogs.timerOn);
    EXPECT_TRUE(Win.MenuScreenShowing);
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_TRUE(Net.PeerDisconnected);
    form.Timer1Timer();
    EXPECT_FALSE(Net.PeerDisconnected);
}

// A close that comes while a handler holds the window (the client's
// leaving shows its box; the table is busy) waits for the handler and is
// then carried out: from the menu at once, from the table after asking.
void LanPlayTest::CloseWhileHeld(bool peerLeaves) {
    TForm1 form;
    HostDealt(form);
    ASSERT_FALSE(HasFatalFailure());
    form.show();
    dialogs.Clear();
    // The error box's OK; the leave question's Yes.
    dialogs.answers = {peerLeaves ? Dialogs::Result::OK : Dialogs::Result::Yes};
    bool openWhileHeld = false;
    auto closeWhileHeld = [&] {
        form.close();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        openWhileHeld = form.isVisible();
    };
    if (peerLeaves) {
        // The Close while the error box shows.
        dialogs.atMessage = closeWhileHeld;
        peer.abort();
        ASSERT_TRUE(Until([&] { return !dialogs.shown.empty(); }));
        EXPECT_TRUE(Until([&] { return !form.isVisible(); }));
        EXPECT_EQ(dialogs.shown.size(), 1u) << "left from the menu: nothing to ask";
    } else {
        TableGate::Holding(closeWhileHeld);
        EXPECT_TRUE(Until([&] { return !form.isVisible(); }));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbYes | Dialogs::mbNo);
    }
    EXPECT_TRUE(openWhileHeld);
    EXPECT_FALSE(form.Timer2->isActive()) << "the close's clean-up ran";
}

TEST_F(LanPlayTest, ACloseWhileTheLeavingBoxShowsQuitsOnceItIsAnswered) {
    CloseWhileHeld(true);
}

TEST_F(LanPlayTest, ACloseWhileTheTableIsBusyAsksOnceItIsFree) {
    CloseWhileHeld(false);
}

TEST_F(LanPlayTest, FaceUpSwitchWorksInLanGamesOnly) {
    TForm1 form;
    HostDealt(form);
    ASSERT_FALSE(HasFatalFailure());
    auto type = [&](const QString& keys) {
        for (QChar c : keys)
            PressKey(form.BitBtn1, Qt::Key_unknown, QString(c));
    };
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(form.BitBtn1, &in);
    type(QStringLiteral("58142"));
    EXPECT_TRUE(Game.ShowOpponentHand);
    type(QStringLiteral("58x142"));
    EXPECT_TRUE(Game.ShowOpponentHand) << "a non-digit spoils the buffer";
    QApplication::sendEvent(form.BitBtn1, &out);
    QApplication::sendEvent(form.BitBtn1, &in);
    type(QStringLiteral("58142"));
    EXPECT_FALSE(Game.ShowOpponentHand);

    Game.TournamentGame = true;
    QApplication::sendEvent(form.BitBtn1, &out);
    QApplication::sendEvent(form.BitBtn1, &in);
    type(QStringLiteral("58142"));
    EXPECT_FALSE(Game.ShowOpponentHand);
    Game.TournamentGame = false;
}

TEST_F(LanPlayTest, TheHostWaitsAgainWhenItsClientLeavesBeforeOk) {
    TForm1 form;
    ASSERT_TRUE(ServerSocket1().Open());
    Game.NetRole = 1;
    Game.ConnectStage = 1;
    Club.CurrentSlot[0] = Lan::WireName("Hostess");
    peer.connectToHost(QStringLiteral("127.0.0.1"), quint16(ServerSocket1().ListeningPort()));
    peer.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Guest")));
    ASSERT_TRUE(Until([] { return Game.ConnectStage == 2; }));
    peer.abort();
    ASSERT_TRUE(Until([] { return Game.ConnectStage == 1; }));
    EXPECT_FALSE(FormWait().Label2->isVisibleTo(&FormWait()));
    EXPECT_FALSE(FormWait().Button1->isEnabled());
    EXPECT_TRUE(FormWait().Button2->isEnabled());
    EXPECT_TRUE(ServerSocket1().Active()) << "still waiting for a client";
}

TEST_F(LanPlayTest, QuitClosesTheSocketOfTheRole) {
    TForm1 form;
    HostDealt(form);
    ASSERT_FALSE(HasFatalFailure());
    dialogs.answers.push_back(Dialogs::Result::Yes);
    form.QuitClick();
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ServerSocket1().Active());
    EXPECT_TRUE(Until([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(Win.MenuScreenShowing);
}

TEST(LanWaitWindowTest, ItsStatesOffscreen) {
    ResetWindowTestState();
    FakeDialogs dialogs;
    TFormWait& wait = FormWait();
    EXPECT_EQ(wait.size(), QSize(540, 70));
    EXPECT_TRUE(wait.Timer1->isActive()) << "its timer runs from creation";
    Game.ConnectFailed = true;
    wait.Label1->setText(QStringLiteral("Expectation of game..."));
    wait.Timer1Timer();
    EXPECT_EQ(wait.Label1->text(), QStringLiteral("There are no accessible games"));
    Game.ConnectFailed = false;

    // Shown: its caption, the second line's text, the animation running.
    wait.Label2->hide();
    wait.Button1->setEnabled(true);
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(wait.windowTitle(), QStringLiteral("Please, wait..."));
        EXPECT_EQ(wait.Label2->text(), QStringLiteral("The second player was connected..."));
        EXPECT_FALSE(wait.Label2->isVisible());
        EXPECT_TRUE(wait.RxGIFAnimator1->Animate());
        wait.Button1->click();
    });
    Game.StartConfirmed = false;
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
    EXPECT_TRUE(Game.StartConfirmed);
    EXPECT_FALSE(wait.RxGIFAnimator1->Animate());
}
