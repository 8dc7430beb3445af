// The sign-in window: slot passwords, new players, the LAN part with its
// checks and sockets, the waiting window, renaming during a game, the looks.
#include "game/SignInWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "PeWriter.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Numbers.h"
#include "core/Resources.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "game/MainWindow.h"
#include "netplay/LanSockets.h"
#include "netplay/WaitWindow.h"
#include "online/OnlineState.h"
#include "platform/CodePage.h"
#include "platform/ResourceModules.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// Only ever widens: the size asked for is the larger of the present one and n, so "Boris" padded
// to 20 gains 15 blanks, while a longer text comes back whole and would push later columns out of
// place.
std::string Pad(std::string s, size_t n) {
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

// A slot line: name, rating, games, cycle score, the password's code.
std::string SlotLine(const std::string& name, double rating, int games, int score,
                     const std::string& password) {
    // The fields run together without separators except the one blank after the games, so each
    // must fill its column exactly. A games count of 1234567 takes all seven places, and a score
    // of -40 becomes "   -40".
    return Pad(name, 20) + FormatMillionths(rating) + PadLeft(games, 7) + " " + PadLeft(score, 6) +
           EncodeSlotPassword(password);
}

// The window reads and writes process-wide state (Core, Game, Club, Online, Servers and two
// sockets), so the fixture puts all of it back before each test. The folder and the dialogs are
// members and therefore exist before SetUp runs.
struct SignInTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;

    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        Club = ClubState{};
        Online = OnlineState{};
        Servers = ServerConfig{};
        ResourceModules::ClearCache();
        // An empty hook swallows the sounds, so no test plays any.
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        ServerSocket1().Close();
        ClientSocket1().Close();
        // The host's listen stays on this computer in tests.
        ServerSocket1().ListenAddress = QStringLiteral("127.0.0.1");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // club files. TearDown still runs.
        ASSERT_TRUE(SeedClubFiles(folder.Program()));
    }
    void TearDown() override {
        ServerSocket1().Close();
        ClientSocket1().Close();
        // The address outlives the fixture because the socket is shared by the whole process. Left
        // set, it would also bind the sockets of later tests.
        ServerSocket1().ListenAddress.clear();
        SoundPlayer::SetHook({});
        SetOpenLinkHandler({});
        Servers = ServerConfig{};
        ResourceModules::ClearCache();
        // Carries out any deleteLater still pending, for all objects, while the folder and the
        // fake dialogs still exist. Without it a closed window could linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes the slots into a club file and keeps them for the slot buttons.
    void WriteSlots(const std::vector<std::string>& slotLines,
                    const char* name = ClubFileLocalName) {
        ClubText lines = NewClubText();
        for (size_t i = 0; i < slotLines.size(); ++i)
            lines[int(i) + 1] = slotLines[i];
        // The checksums cover the finished lines, so this has to come after the slots are filled
        // in and before the text is turned into bytes.
        ComputeClubChecksums(lines);
        folder.Write(name, ClubFileBytes(lines));
        // All five slots are copied, not only the given ones, so slots left out take the new club
        // text's own lines and memory agrees with the file.
        for (int i = 1; i <= 5; ++i)
            Club.SlotLines[i] = lines[i];
    }

    // A shown window in the mode the caller set.
    QPointer<TFormPassword> Open() {
        // Slot, network and table flags must be set before this call. The QPointer turns null if
        // the window is deleted on closing, which lets a test ask about it afterwards without
        // touching freed memory.
        QPointer<TFormPassword> w = new TFormPassword;
        w->show();
        return w;
    }

    // What every refusal has in common: the window stays open, the message line shows the reason
    // and the start is not confirmed. isVisibleTo asks about the label's own state relative to the
    // window.
    static void ExpectMessage(TFormPassword* w, const QString& text) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->Label4->isVisibleTo(w));
        EXPECT_EQ(w->Label4->text(), text);
        EXPECT_FALSE(Game.StartConfirmed);
    }
};

} // namespace

TEST_F(SignInTest, SlotSignInComparesThePasswordCode) {
    const struct {
        // Both are bytes in the program's code page, not Unicode. The last case uses letters above
        // 0x7F to show that typed text is turned back into the same bytes before the codes are
        // compared.
        std::string stored, typed;
        bool accepted;
    } cases[] = {
        {"abc", "abc", true}, {"abc", "abd", false},
        {"abc", "", false},   {"", "", true}, // a slot without a password: five blanks
        {"", "x", false},     {"\xEF\xE0\xF0", "\xEF\xE0\xF0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored + " / " + c.typed);
        // Two slots with different passwords, and the player takes the second, so a check against
        // the wrong line would refuse "abc".
        WriteSlots(
            {SlotLine("Anna", 5, 3, 10, "z"), SlotLine("Boris", 2.5, 1234567, -40, c.stored)});
        // An accepted case leaves StartConfirmed set. Without this reset the next refused case
        // would fail in ExpectMessage.
        Game = GameState{};
        Game.PlayerSlot = 2;
        QPointer<TFormPassword> w = Open();
        // A saved slot shows its name with all 20 columns, blanks included, and locked. A new
        // player's name is trimmed instead.
        EXPECT_EQ(w->Edit1->text(), QString::fromStdString(Pad("Boris", 20)));
        EXPECT_FALSE(w->Edit1->isEnabled());
        EXPECT_FALSE(w->Edit3->isEnabled());
        EXPECT_FALSE(w->Label4->isVisibleTo(w));
        w->Edit2->setText(CodePage::ToUnicode(c.typed));
        w->Edit3->setText(QStringLiteral("other")); // never compared for a slot
        w->Button1Click();
        if (!c.accepted) {
            ExpectMessage(w, W::IncorrectPassword());
            w->close();
            continue;
        }
        EXPECT_TRUE(Game.StartConfirmed);
        // Closing may or may not have deleted the window yet. The null test comes first so that
        // the pointer is not used after deletion.
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        // The record left by a sign-in: padded name, password as typed, password code, games and
        // score, each still text at a column width.
        const auto& slot = Club.CurrentSlot;
        EXPECT_EQ(slot[0], Pad("Boris", 20));
        EXPECT_EQ(slot[1], PadSlotPassword(c.typed));
        EXPECT_EQ(slot[2], EncodeSlotPassword(c.stored));
        EXPECT_EQ(slot[3], "1234567"); // the whole games column
        EXPECT_EQ(slot[4], "   -40");
        EXPECT_EQ(Core.PlayerName, QString::fromStdString(Pad("Boris", 20)));
    }
}

TEST_F(SignInTest, NewPlayerNamesAndPasswords) {
    // The club text has five slots, so 6 means a player without one. That mode unlocks the name
    // and the repeated password.
    Game.PlayerSlot = 6;
    Core.PlayerName = QStringLiteral("  Bob  ");
    QPointer<TFormPassword> w = Open();
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Bob"));
    EXPECT_TRUE(w->Edit3->isEnabled());
    EXPECT_EQ(w->Edit1->maxLength(), 20);
    EXPECT_FALSE(w->RadioGroup1->isVisibleTo(w));
    EXPECT_FALSE(w->Button4->isVisibleTo(w));

    // Names the club file cannot hold are refused.
    for (const QString& bad :
         {QString(), QStringLiteral("名前"), QStringLiteral("a\tb"), QStringLiteral("x\u0085")}) {
        // Each bad name fails for its own reason: nothing typed, letters with no place in the code
        // page, a tab, and a control character above the ASCII range.
        w->Edit1->setText(bad);
        w->Button1Click();
        ExpectMessage(w, W::IncorrectName());
    }
    w->Edit1->setText(QStringLiteral("Иван"));
    w->Edit2->setText(QStringLiteral("12"));
    w->Edit3->setText(QStringLiteral("13"));
    w->Button1Click();
    ExpectMessage(w, W::PasswordsDiffer());
    EXPECT_EQ(Core.PlayerName, QStringLiteral("Иван")); // taken before the password check

    w->Edit3->setText(QStringLiteral("12"));
    w->Button1Click();
    EXPECT_TRUE(Game.StartConfirmed);
    const auto& slot = Club.CurrentSlot;
    // Four Cyrillic letters give four bytes followed by 16 blanks. In UTF-8 they would take eight
    // bytes and the column would no longer mean 20 letters.
    EXPECT_EQ(slot[0], Pad("\xC8\xE2\xE0\xED", 20));
    EXPECT_EQ(slot[1], "12   ");
    EXPECT_EQ(slot[2], EncodeSlotPassword("12"));
    // A new player's zero games come in three columns, while a saved slot hands over the full
    // seven-column field.
    EXPECT_EQ(slot[3], "  0");
    EXPECT_EQ(slot[4], "     0");

    std::string bytes;
    // The limit counts code page bytes: 20 Cyrillic letters just fit into 20. Below, ten letters
    // against a limit of 9 are refused.
    EXPECT_TRUE(NameBytesOf(QString(20, u'Ж'), 20, bytes));
    EXPECT_EQ(bytes, std::string(20, '\xC6'));
    EXPECT_FALSE(NameBytesOf(QString(10, u'a'), 9, bytes));

    // A name longer than the network limit is not proposed there; during a
    // game the current name is.
    Core.NetworkGame = true;
    // Eleven letters against the network limit of 9, so the window proposes its stock name and
    // does not cut this one short.
    Core.PlayerName = QStringLiteral("Alexandrina");
    QPointer<TFormPassword> net = Open();
    EXPECT_EQ(net->Edit1->text(), W::MrX());
    EXPECT_EQ(net->Edit1->maxLength(), 9);
    net->close();
    Core.NetworkGame = false;
    // With a game on the table the name comes from the current slot, trimmed to "Carl", although
    // Core.PlayerName still holds "Alexandrina".
    Game.TableActive = true;
    Club.CurrentSlot[0] = Pad("Carl", 20);
    QPointer<TFormPassword> renaming = Open();
    EXPECT_EQ(renaming->Edit1->text(), QStringLiteral("Carl"));
    renaming->close();
}

// Walks one window through the checks in their order: name, address, port. A later check can only
// be reached once the earlier ones pass, so each step repairs just one field.
TEST_F(SignInTest, NetworkChecksComeInOrder) {
    Core.NetworkGame = true;
    Core.LanPort = "25666";
    Core.LanServerIp = "10.0.0.7";
    Game.PlayerSlot = 6;
    QPointer<TFormPassword> w = Open();
    EXPECT_EQ(w->height(), 455);
    EXPECT_TRUE(w->RadioGroup1->isVisibleTo(w));
    EXPECT_TRUE(w->Button4->isVisibleTo(w));
    // The window opens in the host's role, 1, where the address box is locked. Choosing index 1 of
    // the radio group below gives role 2, the client, and fills that box from Core.
    EXPECT_EQ(Game.NetRole, 1);
    EXPECT_FALSE(w->Edit4->isEnabled());
    EXPECT_EQ(w->Edit5->text(), QStringLiteral("25666"));
    EXPECT_EQ(w->SpinEdit1->value(), 1);
    EXPECT_FALSE(w->SpinEdit1->isEnabled());

    w->RadioGroup1Click(1);
    EXPECT_EQ(Game.NetRole, 2);
    EXPECT_EQ(w->Edit4->text(), QStringLiteral("10.0.0.7"));
    w->Edit4->setText(QStringLiteral("192.168.1"));
    // The text reaches Core as it is typed, even while incomplete. Its shape is only judged when
    // the button is clicked.
    EXPECT_EQ(Core.LanServerIp, "192.168.1"); // the client's box is the address

    // The name comes first, whatever the address.
    w->Edit1->clear();
    w->Button1Click();
    ExpectMessage(w, W::IncorrectName());
    w->Edit1->setText(QStringLiteral("Anna"));
    w->Button1Click();
    ExpectMessage(w, W::IncorrectIp());
    // Stage 0 shows that the refusal came before any attempt to connect.
    EXPECT_EQ(Game.ConnectStage, 0);

    // Typing hides the message; a letter puts the last address back.
    w->Edit4->setText(QStringLiteral("192.168.1.5"));
    EXPECT_FALSE(w->Label4->isVisibleTo(w));
    w->Edit4->setText(QStringLiteral("192.168.1.x"));
    // The box returns to the last text it accepted, not to the address it was opened with.
    EXPECT_EQ(w->Edit4->text(), QStringLiteral("192.168.1.5"));

    // The port box: a letter brings the port back, an emptied box keeps it,
    // a port outside 1-65535 is refused.
    w->Edit5->setText(QStringLiteral("2566a"));
    EXPECT_EQ(w->Edit5->text(), QStringLiteral("25666"));
    w->Edit5->clear();
    // Core keeps its good port although the box is empty, yet the click is refused. The check
    // therefore goes by the box and not by the stored port.
    EXPECT_EQ(Core.LanPort, "25666");
    w->Button1Click();
    ExpectMessage(w, W::IncorrectPort());
    // Both are plain digits, so the letter filter lets them through and they are stored. The range
    // is only tested on the click, before the client's socket is opened.
    for (const char* bad : {"70000", "0"}) {
        w->Edit5->setText(QString::fromLatin1(bad));
        EXPECT_EQ(Core.LanPort, bad);
        w->Button1Click();
        ExpectMessage(w, W::IncorrectPort());
        EXPECT_EQ(Game.ConnectStage, 0);
        EXPECT_FALSE(ClientSocket1().Active());
    }
    w->close();
}

TEST_F(SignInTest, ServerAddressShape) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"192.168.1.5", true}, {"999.1.1.1", true}, {"1.2.3.4", true},       {"192.168.1", false},
        {"192.168.1.", false}, {"192..1.5", false}, {"1921.168.1.5", false}, {"1.2.3.4.5", false},
        {".1.2.3", false},     {"", false},         {"a.b.c.d", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsServerAddressText(QString::fromLatin1(c.text)), c.ok) << c.text;
    // The highest port passes and one more gives 0. As 0 also stands for an empty text, it serves
    // as the "no valid port" answer, and a typed 0 is refused in the same way.
    EXPECT_EQ(PortOfText(QStringLiteral("65535")), 65535);
    EXPECT_EQ(PortOfText(QStringLiteral("65536")), 0);
    EXPECT_EQ(PortOfText(QStringLiteral("")), 0);
}

TEST_F(SignInTest, HostOnATakenPortIsReportedWithoutWaiting) {
    TServerSocket blocker;
    // Same address as the host's own listen, so that the two really compete for the port.
    blocker.ListenAddress = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(blocker.Open());
    const QString port = QString::number(blocker.ListeningPort());

    Core.NetworkGame = true;
    Game.PlayerSlot = 6;
    QPointer<TFormPassword> w = Open();
    w->Edit1->setText(QStringLiteral("Anna"));
    w->Edit5->setText(port);
    // Should the window wait after all, this ends the wait.
    bool waited = false;
    // Button1Click does not return while the wait window is up, so only a timer can end a wrong
    // wait. Without it a failure would hang the run instead of being reported.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (!FormWait().isVisible()) return;
        waited = true;
        FormWait().Button2->click();
    });
    guard.start(2000);
    w->Button1Click();
    EXPECT_FALSE(waited);
    ExpectMessage(w, W::CantOpenPort().arg(port));
    // A failed open must leave nothing half done: the stage is back at 0 and the socket closed,
    // which lets the same window try again below.
    EXPECT_EQ(Game.ConnectStage, 0);
    EXPECT_FALSE(ServerSocket1().Active());

    // A free port opens and waits; the handshake's "Ok" starts the game.
    blocker.Close();
    QString label;
    bool okEnabled = true;
    // Queued before the click and run by the wait window's own event loop, since the click blocks
    // until that window ends. What it sees is kept in locals and checked afterwards.
    QTimer::singleShot(0, [&] {
        label = FormWait().Label1->text();
        okEnabled = FormWait().Button1->isEnabled();
        EXPECT_TRUE(ServerSocket1().Active());
        EXPECT_EQ(Game.ConnectStage, 1);
        // No client takes part here, so the test enables the button itself and clicks it in place
        // of a finished handshake.
        FormWait().Button1->setEnabled(true);
        FormWait().Button1->click();
    });
    w->Button1Click();
    EXPECT_EQ(label, W::AwaitingPlayers());
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(Game.LanClientAwaitingDeal);
    EXPECT_TRUE(Game.StartConfirmed);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(Core.LanPort, port.toStdString());
}

TEST_F(SignInTest, ClientConnectsAndCancelsTheWait) {
    TServerSocket host;
    host.ListenAddress = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(host.Open());
    Core.NetworkGame = true;
    Core.LanServerIp = "127.0.0.1";
    Game.PlayerSlot = 6;
    QPointer<TFormPassword> w = Open();
    w->Edit1->setText(QStringLiteral("Boris"));
    // Switching to the client's role also copies Core.LanServerIp into the address box, so the
    // address has to be in Core before this line.
    w->RadioGroup1Click(1);
    w->Edit5->setText(QString::number(host.ListeningPort()));

    // Filled in while the click below is blocked and checked once it returns. The stage starts at
    // -1, a value the checks never accept, so a callback that never ran cannot pass for a real
    // stage.
    struct Seen {
        bool connected = false, timedOut = false, labelsHidden = false, okDisabled = false;
        int stage = -1;
        QString label, afterTick;
    } seen;
    // Host and client share this thread, so the callback runs inside the client's wait, the one
    // moment when its window can be looked at.
    host.OnClientConnect = [&](TCustomWinSocket*) {
        TFormWait& wait = FormWait();
        seen.connected = true;
        seen.stage = Game.ConnectStage;
        seen.label = wait.Label1->text();
        seen.labelsHidden = !wait.Label2->isVisibleTo(&wait) && !wait.Label4->isVisibleTo(&wait);
        seen.okDisabled = !wait.Button1->isEnabled();
        // The tick is called directly, so the test does not depend on the timer's interval.
        wait.Timer1Timer(); // a client waits with "no games" until the host answers
        seen.afterTick = wait.Label1->text();
        // Cancel is put off until this callback has returned. Clicked here, it would close the
        // client's socket while the host is still handling the connection.
        QTimer::singleShot(0, [] { FormWait().Button2->click(); });
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (!FormWait().isVisible()) return;
        seen.timedOut = true;
        FormWait().Button2->click();
    });
    guard.start(5000);
    w->Button1Click();

    EXPECT_TRUE(seen.connected);
    EXPECT_FALSE(seen.timedOut);
    EXPECT_EQ(seen.stage, 1);
    EXPECT_EQ(seen.label, W::AwaitingGame());
    EXPECT_TRUE(seen.labelsHidden);
    EXPECT_TRUE(seen.okDisabled);
    EXPECT_EQ(seen.afterTick, W::NoAccessibleGames());
    // Cancel closed the socket; the sign-in window stays open.
    EXPECT_EQ(Game.ConnectStage, 0);
    EXPECT_FALSE(ClientSocket1().Active());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Game.StartConfirmed);
    // Marks the client's side and stays set after Cancel. The host's test expects the same flag to
    // be false.
    EXPECT_TRUE(Game.LanClientAwaitingDeal);
    EXPECT_EQ(Core.LanPort, std::to_string(host.ListeningPort()));
    w->close();
}

TEST_F(SignInTest, OwnAddressesAndRouterHelp) {
    FakeHttpServer site;
    site.SetPage("/get_ip.php", "203.0.113.7");
    Servers.SiteAddress = site.Url("/");
    std::vector<QUrl> opened;
    // Catches the link so that no browser opens. The handler refers to the local vector, which is
    // why TearDown has to take it away again.
    SetOpenLinkHandler([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    Core.NetworkGame = true;
    Game.PlayerSlot = 6;
    QPointer<TFormPassword> w = Open();
    for (QLineEdit* e : w->EditIP)
        EXPECT_FALSE(e->isVisibleTo(w));
    w->Button3Click();
    int shown = 0;
    // Counts the boxes shown from the front. The bound is tested first so that the index never
    // passes the sixth box, and the loop below then proves that there are no gaps.
    while (shown < 6 && w->EditIP[shown]->isVisibleTo(w))
        ++shown;
    // Two addresses do not depend on the computer's network: the one the site reports and the
    // loopback. A machine without a network shows just these.
    ASSERT_GE(shown, 2);
    for (int i = shown; i < 6; ++i)
        EXPECT_FALSE(w->EditIP[i]->isVisibleTo(w));
    // The order is local addresses, then the outside one, then the loopback. With four boxes
    // shown, 0 and 1 are local, 2 is the site's answer and 3 is 127.0.0.1.
    EXPECT_EQ(w->EditIP[shown - 2]->text(), QStringLiteral("203.0.113.7"));
    EXPECT_EQ(w->EditIP[shown - 2]->toolTip(), QString::fromStdString(Servers.SiteAddress));
    EXPECT_EQ(w->EditIP[shown - 1]->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(w->EditIP[shown - 1]->toolTip(), W::LoopHint());
    for (int i = 0; i < shown - 2; ++i)
        EXPECT_EQ(w->EditIP[i]->text().toStdString(), Core.LocalIpAddresses[size_t(i)]);

    w->Button4Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString().toStdString(), site.Url("/downloads/any/routerc.doc"));
    w->close();
}

namespace {

// Renaming drives the modal window from a timer, as the player would.
struct RenameTest : SignInTest {
    std::unique_ptr<TForm1> form;
    std::string fileBefore;

    void SetUp() override {
        // Comes first because it clears the globals and seeds the club files, which the slots
        // written next replace.
        SignInTest::SetUp();
        // Carl (slot 3) has the rating of Boris above him.
        WriteSlots({SlotLine("Anna", 5, 9, 50, "a"), SlotLine("Boris", 1, 4, 10, "b"),
                    SlotLine("Carl", 1, 7, 20, "c"), SlotLine("Dora", 0.5, 2, 5, "d")});
        // The bytes as written, so a test can show that a cancelled or failed rename left the file
        // untouched.
        fileBefore = folder.Read(ClubFileLocalName);
        // A game of slot 3 is on the table, as the round engine starts it.
        form = std::make_unique<TForm1>();
        Game.PlayerSlot = 3;
        Game.TableActive = true;
        Club.ClubLineText = Club.SlotLines[3];
        // Must agree with the slot line above: the same name, code, games and score, in their
        // column widths.
        Club.CurrentSlot = {Pad("Carl", 20), EncodeSlotPassword("c"), EncodeSlotPassword("c"),
                            "      7", "    20"};
        Game.PlayerNames[2] = "Carl";
    }
    void TearDown() override {
        // The form goes before the base clears up, so that it does not outlive the sockets, hooks
        // and state it was made with.
        form.reset();
        SignInTest::TearDown();
    }

    // Renames (or cancels, with an empty name) from inside the modal window.
    void Rename(const QString& name, const QString& password) {
        // Queued first because ChangePlayerName blocks in a modal window, and this then runs in
        // that window's loop. The cast gives null if some other window is on top.
        QTimer::singleShot(0, [&, name, password] {
            auto* w = qobject_cast<TFormPassword*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->Edit1->text(), QStringLiteral("Carl"));
            EXPECT_TRUE(w->Edit3->isEnabled()); // the new-player mode
            if (name.isEmpty()) return w->Button2->click();
            w->Edit1->setText(name);
            w->Edit2->setText(password);
            // Both password boxes get the same text. If they differed, the window would stay open
            // with its message and the call below would not return.
            w->Edit3->setText(password);
            w->Button1->click();
        });
        ChangePlayerName(*form);
    }
};

} // namespace

TEST_F(RenameTest, TheLineIsFiledAgainAndThePlayerSlotFollowsIt) {
    Rename(QStringLiteral("Carlos"), QStringLiteral("new"));
    // The renamed line takes its place above the equal-rated Boris.
    EXPECT_EQ(Game.PlayerSlot, 2);
    auto line = [&](int n) {
        return ReadClubLine(folder.Program() + ClubFileLocalName, n).value();
    };
    // Read back from the disk: only the name and the password's code are new, while rating, games
    // and score are carried over.
    EXPECT_EQ(line(2), Pad("Carlos", 20) + FormatMillionths(1) + PadLeft(7, 7) + " " +
                           PadLeft(20, 6) + EncodeSlotPassword("new"));
    EXPECT_EQ(ClubColumns(line(3), 1, 20), Pad("Boris", 20));
    EXPECT_EQ(ClubColumns(line(4), 1, 20), Pad("Dora", 20));
    EXPECT_TRUE(IsEmptySlot(line(5)));
    // The checksums have to be worked out again after the lines change places, or the file would
    // no longer verify.
    EXPECT_TRUE(VerifyClubFile(folder.Program() + ClubFileLocalName, nullptr));
    EXPECT_EQ(Club.ClubLineText, line(2));
    EXPECT_EQ(Club.CurrentSlot[3], "      7"); // the games played stay
    // The rename goes through the sign-in window, whose OK sets this flag. It has to be cleared
    // again, or the rename would count as starting a game.
    EXPECT_FALSE(Game.StartConfirmed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, W::NameChanged() + QString::fromStdString(Pad("Carlos", 20)));
    EXPECT_EQ(Game.PlayerNames[2], "Carlos");
}

TEST_F(RenameTest, CancelOrAFailedWriteChangesNothing) {
    // QImage compares by content, so this shows that the name plate was not redrawn differently.
    const QImage plate = form->ImageSay2->Picture();
    const auto slot = Club.CurrentSlot;
    Rename(QString(), QString());
    EXPECT_EQ(Game.PlayerSlot, 3);
    EXPECT_EQ(folder.Read(ClubFileLocalName), fileBefore);
    EXPECT_EQ(Club.CurrentSlot, slot);
    EXPECT_EQ(Game.PlayerNames[2], "Carl");
    EXPECT_EQ(form->ImageSay2->Picture(), plate);
    EXPECT_TRUE(dialogs.shown.empty());

    // A file we may not write: no success is claimed and the name stays.
    Club.ClubFileBadAttributes = true;
    // Name and passwords are valid here, so the refused write is the only thing that can stop the
    // rename. Slot, record and player name must still be the old ones.
    Rename(QStringLiteral("Carlos"), QStringLiteral("new"));
    EXPECT_EQ(Game.PlayerSlot, 3);
    EXPECT_EQ(folder.Read(ClubFileLocalName), fileBefore);
    EXPECT_EQ(Club.CurrentSlot, slot);
    EXPECT_EQ(Game.PlayerNames[2], "Carl");
    // One dialog in all, since the cancelled rename before it showed none.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, W::DiskWriteError());
}

namespace {

std::vector<uint8_t> Encoded(const QImage& img, const char* format) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    // The iterators do not convert to bytes, so the braces pick the vector's range constructor and
    // copy the whole buffer.
    return {b.begin(), b.end()};
}

} // namespace

TEST_F(SignInTest, EachLookIsLaidOut) {
    // The window's pictures in a small graphics library of our own.
    using PeWriter::Key;
    std::vector<PeWriter::Resource> res;
    // A null type files the picture as raw data under the numeric type. Otherwise the type is a
    // text such as "JPEG".
    auto add = [&](const char* type, const char* name, QSize size, const char* format) {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(QColor(90, 20, 120));
        res.push_back({type ? Key::Text(type) : Key::Number(PeWriter::RtRcdata), Key::Text(name), 0,
                       Encoded(img, format)});
    };
    add("JPEG", "GFormPw", {430, 455}, "JPEG");
    add(nullptr, "GFormPwEng", {430, 100}, "PNG");
    add(nullptr, "GIcon48Pw", {480, 48}, "PNG");
    add(nullptr, "Pw", {300, 48}, "PNG");
    add(nullptr, "GFormPwL", {280, 100}, "PNG");
    const auto lib = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
    folder.Write(GraphicsLibrary, std::string(lib.begin(), lib.end()));
    // A library looked up earlier may still be cached, so the cache is emptied once the new file
    // is in place and before a window asks for its pictures.
    ResourceModules::ClearCache();

    Game.PlayerSlot = 6;
    const struct {
        // Purple wins over the aux number, so the last row keeps aux 2 and still expects the
        // purple look. Its two zero measures are never compared.
        bool purple;
        int aux, captionHeight, panelTop;
    } looks[] = {{false, 1, 48, 58}, {false, 2, 64, 75}, {false, 3, 90, 100}, {true, 2, 0, 0}};
    for (const auto& l : looks) {
        for (bool network : {false, true}) {
            SCOPED_TRACE(std::to_string(l.aux) + (l.purple ? " purple" : "") +
                         (network ? " network" : ""));
            // All three settings have to be in place before Open, which builds the layout from
            // them. Four looks, each with and without the network part, make eight windows.
            Core.PurpleDesign = l.purple;
            Core.AuxDesign = uint8_t(l.aux);
            Core.NetworkGame = network;
            QPointer<TFormPassword> w = Open();
            // The network part adds 160 to the height, 295 to 455, and the button and the message
            // line move down with it.
            EXPECT_EQ(w->size(), QSize(430, network ? 455 : 295));
            EXPECT_EQ(w->windowTitle(), W::Welcome());
            EXPECT_EQ(w->Button1->y(), network ? 420 : 240);
            EXPECT_EQ(w->Label4->y(), network ? 435 : 270);
            EXPECT_EQ(w->RxGIFAn2->isVisibleTo(w), l.aux == 1 && !l.purple);
            if (l.purple) {
                EXPECT_EQ(w->Look(), TWindowLook::Purple);
                EXPECT_FALSE(w->Image0->isVisibleTo(w));
                EXPECT_EQ(w->Button1->ColorSB(), DCards);
                EXPECT_EQ(w->Edit1->palette().color(QPalette::Base), ToQColor(EditColour));
                EXPECT_EQ(w->Edit1->palette().color(QPalette::Text), ToQColor(clYellow));
                EXPECT_EQ(w->SpinEdit1->palette().color(QPalette::Base), ToQColor(16757980));
            } else {
                // The plain looks are numbered from 0 and the aux design from 1, so aux 3 gives
                // look 2.
                EXPECT_EQ(int(w->Look()), l.aux - 1);
                EXPECT_EQ(w->Image0->height(), l.captionHeight);
                EXPECT_EQ(w->Panel1->y(), l.panelTop);
                EXPECT_EQ(w->Button1->ColorSB(), DRed);
                EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText), ToQColor(clBlue));
            }
            EXPECT_EQ(w->Label4->palette().color(QPalette::WindowText), ToQColor(clRed));
            // With the message line and, in network play, the own addresses.
            w->Edit1->clear();
            w->Button1Click();
            if (network) w->Button3Click();
            // Every control of the mode lies inside the window.
            for (QWidget* c : w->findChildren<QWidget*>()) {
                // Only direct children are measured, because a widget's geometry is given in its
                // parent's coordinates and can be compared with the window's rectangle only there.
                if (c->parentWidget() != w || !c->isVisibleTo(w)) continue;
                EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
            }
            // Grabbing paints the whole window, so the drawing code of each look runs even when no
            // picture is kept.
            const QPixmap shot = w->grab();
            EXPECT_FALSE(shot.isNull());
            // ZORVAK_SHOTS=<folder> keeps the pictures for a look by eye.
            const QString shots = qEnvironmentVariable("ZORVAK_SHOTS");
            if (!shots.isEmpty() && QDir().mkpath(shots))
                shot.save(shots +
                          QStringLiteral("/signin-%1%2.png")
                              .arg(l.purple ? QStringLiteral("purple") : QString::number(l.aux))
                              .arg(network ? QStringLiteral("-net") : QString()));
            EXPECT_TRUE(dialogs.shown.empty());
            w->close();
        }
    }
}
