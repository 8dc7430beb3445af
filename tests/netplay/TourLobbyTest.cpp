// The tournament lobby: its seat rules and relay port, and the window
// against the fake tournament service and the fake relay on 127.0.0.1:
// taking and leaving seats, the relay watcher, the service going off, the
// same-address refusal, the first deal, closing while seated, its looks,
// the own results and the balloons.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <utility>

#include "PeWriter.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/HintBalloon.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeRelay.h"
#include "fakes/FakeTourServer.h"
#include "netplay/LobbyRules.h"
#include "netplay/RelayFrames.h"
#include "netplay/RelaySocket.h"
#include "netplay/TourLobby.h"
#include "netplay/TourRelay.h"
#include "online/OnlineState.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// The caption of a free seat, offered or not: the cases below use it with the button enabled and
// disabled alike, so the caption alone does not tell whether a seat can be taken.
const QString Take = QStringLiteral("Take the place of");

// ---- The rules ----

TEST(LobbySeats, TheTruthTableOfATablesTwoSeats) {
    // Each row gives the nicks on both seats and where the player sits, then the caption, enabled
    // flag and third value expected for each seat. "X" is the nick of a free seat. In these rows
    // the third value goes with the flag: 0 when the button is enabled, 50 when it is not.
    const struct {
        const char *nick1, *nick2;
        int lobbyTable, lobbySeat;
        TSeatView seat1, seat2;
    } cases[] = {
        // Both free, the player not seated: seat 2 waits for seat 1.
        {"X", "X", 0, 0, {Take, true, 0}, {QStringLiteral("Free"), false, 50}},
        // Seat 1 someone else's: seat 2 is offered.
        {"Bob", "X", 0, 0, {QStringLiteral("Bob : 12"), false, 50}, {Take, true, 0}},
        // The player sits on seat 1 here.
        {"Ann", "X", 3, 1, {QStringLiteral("Log off"), true, 0}, {Take, false, 50}},
        // ... on seat 2 here.
        {"Bob",
         "Ann",
         3,
         2,
         {QStringLiteral("Bob : 12"), false, 50},
         {QStringLiteral("Log off"), true, 0}},
        // Seated at another table: nothing here can be taken.
        {"X", "X", 5, 1, {Take, false, 50}, {QStringLiteral("Free"), false, 50}},
        {"Bob", "X", 5, 1, {QStringLiteral("Bob : 12"), false, 50}, {Take, false, 50}},
        // The same nick at another table's seat is not the player's seat.
        {"Ann",
         "Cid",
         5,
         1,
         {QStringLiteral("Ann : 12"), false, 50},
         {QStringLiteral("Cid : -4"), false, 50}},
    };
    for (const auto& c : cases) {
        // Every row is asked about table 3 with scores 12 and -4. A lobbyTable of 3 therefore
        // means seated here, 5 means seated elsewhere and 0 not seated at all. A seated opponent
        // reads as nick and score, so "Bob" on seat 1 becomes "Bob : 12" and "Cid" on seat 2 "Cid
        // : -4".
        const TTableSeatViews v =
            TableSeatViews(3, c.nick1, c.nick2, 12, -4, c.lobbyTable, c.lobbySeat);
        EXPECT_EQ(v.Seat1, c.seat1) << c.nick1 << "/" << c.nick2 << " seated " << c.lobbyTable;
        EXPECT_EQ(v.Seat2, c.seat2) << c.nick1 << "/" << c.nick2 << " seated " << c.lobbyTable;
    }
}

// The port is the base plus the table number, where the base is table 1's port less one: 4999 + 7
// gives 5006. A result outside the port range comes back as 0, which callers take as having no
// port to connect to.
TEST(LobbySeats, RelayPortsFollowTableOnesPortAndStayInRange) {
    EXPECT_EQ(RelayPortFor(5000 - 1, 1), 5000);
    EXPECT_EQ(RelayPortFor(5000 - 1, 7), 5006);
    // A failed read (base -1) and values out of range give no port.
    EXPECT_EQ(RelayPortFor(-1, 1), 0);
    // 65534 + 2 is 65536, one past the last port, so the answer is 0; the same base with table 1
    // lands exactly on 65535 and is still accepted.
    EXPECT_EQ(RelayPortFor(65535 - 1, 2), 0);
    EXPECT_EQ(RelayPortFor(65535 - 1, 1), 65535);
    // The casts matter: INT32_MIN - 1 would overflow as a 32-bit int before the call. The sum has
    // to be made in 64 bits as well, because INT32_MAX + 10 does not fit in 32 and could not be
    // compared with the range properly.
    EXPECT_EQ(RelayPortFor(int64_t(INT32_MIN) - 1, 10), 0);
    EXPECT_EQ(RelayPortFor(int64_t(INT32_MAX), 10), 0);
}

TEST(LobbySeats, SameAddressIsRefusedExceptOnThisMachineOrForTheAdministrator) {
    const struct {
        const char *seat1, *own, *relay, *nick;
        bool refused;
    } cases[] = {
        {"10.0.0.9", "10.0.0.9", "10.1.1.1", "Ann", true},
        // Line ends and blanks around either side do not matter.
        {" 10.0.0.9", "10.0.0.9\r\n", "10.1.1.1", "Ann", true},
        {"10.0.0.8", "10.0.0.9", "10.1.1.1", "Ann", false},
        // The two exceptions.
        {"10.0.0.9", "10.0.0.9", "127.0.0.1", "Ann", false},
        {"10.0.0.9", "10.0.0.9", "10.1.1.1", "Boss", false},
        // No public address and an unreadable seat 1: the same (unknown) address.
        {"", "", "10.1.1.1", "Ann", true},
        {"0.0.0.0", "", "10.1.1.1", "Ann", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefuseSameAddress(c.seat1, c.own, c.relay, c.nick, "Boss"), c.refused)
            << c.seat1 << " / " << c.own << " via " << c.relay << " as " << c.nick;
    EXPECT_EQ(LobbyAddress(" 0.0.0.0\r\n"), "");
    EXPECT_EQ(LobbyAddress("\t127.0.0.1 "), "127.0.0.1");
}

TEST(LobbySeats, WelcomeTextSizeAndRules) {
    // The size steps down as the text grows, and the pairs pin both sides of each step: 39
    // characters still get 28, 40 to 54 get 24, and 55 already gets 20.
    EXPECT_EQ(WelcomeFontSize(39), 28);
    EXPECT_EQ(WelcomeFontSize(40), 24);
    EXPECT_EQ(WelcomeFontSize(54), 24);
    EXPECT_EQ(WelcomeFontSize(55), 20);
    EXPECT_EQ(TableRulesText(5), QStringLiteral("Game to 5 numbers: Yes"));
    EXPECT_EQ(TableRulesText(6), QStringLiteral("Game to 5 numbers: No"));
    // A free seat is a full record with "X" in its text fields, not an empty one; the sex passed
    // in is kept.
    const TQivClient free = FreeSeatRecord('M');
    EXPECT_EQ(free.Nick, "X");
    EXPECT_EQ(free.IP, "X");
    EXPECT_EQ(free.Sex, 'M');
}

// ---- The window ----

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    // Sockets and timers on this thread move on only while events are processed, so waiting has to
    // pump them rather than sleep. The condition is tested before the deadline, so one that
    // already holds returns true at once without handling any event, and one met during the last
    // pump still counts.
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Counts the requests that carry the given form field and, unless `can` is empty, whose "can"
// value equals it. In the tests below "clienton1" and "clienton2" go with seats 1 and 2; "can" is
// "2" when the player leaves by a click and "0" when the lobby frees a seat after a relay error or
// with the service off.
int CountRequests(const FakeTourServer& fake, const std::string& field, const std::string& can) {
    int n = 0;
    for (const FakeRequest& r : fake.Requests())
        if (r.form.count(field) &&
            (can.empty() || (r.form.count("can") && r.form.at("can") == can)))
            ++n;
    return n;
}

bool Received(const FakeRelay& relay, int seat, const std::string& text) {
    // rfind with position 0 can match only at the start of the frame, so this is a prefix test and
    // whatever follows the text in the frame does not matter.
    for (const std::string& f : relay.Received(seat))
        if (f.rfind(text, 0) == 0) return true;
    return false;
}

// Message boxes answered at once; `underBox` runs once while the next plain
// box is up, as the window's timers do under a real one.
struct BoxDialogs : FakeDialogs {
    // Lets a test run code in the middle of ShowMessage, after the text is recorded and before the
    // caller gets control back. The exchange empties the member before the call, so a second box
    // raised from inside it does not run it again.
    std::function<void()> underBox;
    void ShowMessage(const QString& text) override {
        FakeDialogs::ShowMessage(text);
        if (auto f = std::exchange(underBox, nullptr)) f();
    }
};

// Puts the global state, the two fake services and the fake relay in place before each test and
// takes them down after it. The lobby works on globals, so whatever a test leaves there would
// otherwise reach the next one.
class Lobby_ : public testing::Test {
protected:
    void SetUp() override {
        // All the state structs are replaced whole before single fields are set, so each test
        // starts from the defaults plus the values listed here: an account player "Ann", with
        // "Boss" as the administrator.
        Core = CoreState{};
        Club = ClubState{};
        Game = GameState{};
        Game.HumanPlayer = 2;
        Tour = TourServerState{};
        TourRelay = TourRelayState{};
        Online = OnlineState{};
        Lobby = LobbyState{};
        Lobby.TourAdminNick = "Boss";
        Core.SaluteButtons = 0;
        Core.SoundOn = false;
        Game.UserState = 2;
        Online.CurrentUser.Nick = "Ann";
        Online.CurrentUser.City = "Riga";
        Online.CurrentUser.Country1 = "Latvia";
        // The server address is held scrambled, so the fake's URL has to be scrambled with the
        // same key before the lobby can read it back.
        Servers.TournamentServerScrambled = ScrambleText(fake.Url(), Servers.ScrambleKeyTournament);
        site.SetPage("/get_ip.php", "10.0.0.9\r\n");
        Servers.SiteAddress = site.Url("/");
        fake.SetServerInfo('Y', "Welcome_to_the_tournament!");
        fake.SetRecord({"Ann", "1-001", "Riga", "W", "", 320, 14, 1510});
        // Only table 1's port is given and the others count up from it. With the fake relay on
        // port P, table 1 gets P - 2, the base is P - 3 and table 3 arrives at P. A test that uses
        // another table needs another offset.
        fake.SetTable(1, "127.0.0.1", relay.Port() - 2); // table 3's relay is the fake
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        TournamentRelay(); // bound to CS once
    }
    void TearDown() override {
        // The window refuses to close while a table is held, so the mark is cleared before close()
        // is called.
        Tour.LobbyTable = 0; // lets a window that is still open close
        if (lobby) lobby->close();
        CS().Close();
        SoundPlayer::SetHook({});
        // The server settings are global too; without this later tests would go on using the
        // addresses of fakes that no longer run.
        Servers = ServerConfig{};
        CloseHintBalloons();
        // Deferred deletes are not handled by processEvents outside a running event loop, so they
        // are sent by hand. Doing it here destroys the window while the fakes, which are members
        // of the fixture, still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the window without a modal loop, so the test keeps control and pumps events itself.
    // The tables, the welcome text and the own record are already read when it returns, so fakes
    // and globals must be set up before the call.
    TFTour* Open() {
        lobby = new TFTour;
        Lobby.FTour = lobby.data();
        lobby->show();
        return lobby;
    }

    TempProgramFolder folder;
    BoxDialogs dialogs;
    FakeHttpServer site;
    FakeTourServer fake;
    FakeRelay relay;
    // A QPointer turns null when the window is destroyed, so TearDown does not touch one that a
    // test has already closed and deleted.
    QPointer<TFTour> lobby;
};

TEST_F(Lobby_, ShowingReadsTablesStateWelcomeAndOwnRecord) {
    fake.Seat(2, 1, {"Bob", "1-001", "Oslo", "M", "10.0.0.1", 77, 3, 1400});
    TFTour* w = Open();
    // The service sends underscores in place of blanks, and the label shows them as blanks.
    EXPECT_EQ(w->LabelWe->text(), QStringLiteral("Welcome to the tournament!"));
    EXPECT_EQ(w->SeatA[2]->text(), QStringLiteral("Bob : 77"));
    EXPECT_FALSE(w->SeatA[2]->isEnabled());
    EXPECT_EQ(w->SeatB[2]->text(), Take);
    EXPECT_TRUE(w->SeatB[2]->isEnabled());
    EXPECT_EQ(w->SeatB[1]->text(), QStringLiteral("Free"));
    EXPECT_EQ(w->TableLabels[7]->text(), QStringLiteral("Table № 7"));
    EXPECT_EQ(Lobby.RelayAddress, "127.0.0.1");
    // Table 1 was announced on Port() - 2 and the base lies one below it, so that adding a table
    // number gives that table's port.
    EXPECT_EQ(Lobby.RelayBasePort, relay.Port() - 3);
    // The own record: the tournament's score, games and rating, the account's
    // city and sex, the public address without its line end.
    EXPECT_EQ(Game.MyTourClient.Nick, "Ann");
    EXPECT_EQ(Game.MyTourClient.Score, 320);
    EXPECT_EQ(Game.MyTourClient.Kon, 14);
    EXPECT_EQ(Game.MyTourClient.Rating, 1510);
    EXPECT_EQ(Game.MyTourClient.IP, "10.0.0.9");
    EXPECT_EQ(Tour.SeatClients[2], Game.MyTourClient);
    // The address field is for the administrator only. isVisibleTo asks about the field's own
    // state relative to the window, whether or not the window itself is on screen.
    EXPECT_FALSE(w->Edit1->isVisibleTo(w));
    // The place needs its request; without one only that row says so.
    EXPECT_EQ(w->SG->Cells[0][2], QStringLiteral("Your place:"));
    EXPECT_EQ(w->SG->Cells[1][2], QStringLiteral("No Connect"));
    EXPECT_EQ(w->SG->Cells[1][1], QStringLiteral("320"));
    EXPECT_EQ(w->SG->Cells[1][5], QStringLiteral("Riga"));
}

// Every caption a seat can show fits its button at a readable size in every
// language: the offer, the own seat, a free one, the server off and a seated
// player of a long nick.
TEST_F(Lobby_, SeatCaptionsFitTheirButtonsInEveryLanguage) {
    for (int language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(language);
        // The language is set before the window is made, so a new window is opened for every
        // language.
        Core.LanguageIndex = uint8_t(language);
        TFTour* w = Open();
        TQivCardsButton* seat = w->SeatA[1];
        // The language's font for this button is what the lower limit is worked out from. A
        // caption may be drawn smaller to fit its box, but not below ReadableFloorPixels of this
        // font.
        const QFont floor = LanguageFont(seat->font(), language);
        for (const QString& text :
             {W::MenuTakeThePlace(), W::LobbyLogOff(), W::LobbyFree(), QStringLiteral("Server Off"),
              QStringLiteral("Alexander_99 : 12345")}) {
            // The caption goes in first and the box and font are read back after it, so the check
            // is made with what the button really uses for this text.
            seat->setText(text);
            const TRect box = seat->CaptionBox();
            EXPECT_TRUE(TextFits(seat->CaptionFont(), text, box.Width(), box.Height()))
                << text.toStdString();
            EXPECT_GE(FontPixels(seat->CaptionFont()), ReadableFloorPixels(floor))
                << text.toStdString();
        }
        w->close();
        // The closed window is destroyed before the next language opens its own, so two lobbies
        // never share the global state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Core.LanguageIndex = 0;
}

TEST_F(Lobby_, TakingASeatConnectsTheRelayAndLeavingItSaysDisA) {
    TFTour* w = Open();
    w->ClickSeat(3, 1);
    // The seat request is finished when ClickSeat returns, so the service and the marks can be
    // checked straight away. The relay connection is not, and has to be waited for.
    EXPECT_EQ(fake.SeatNick(3, 1), "Ann");
    EXPECT_EQ(Tour.LobbyTable, 3);
    EXPECT_EQ(Tour.LobbySeat, 1);
    EXPECT_EQ(Tour.TourTable, 3);
    EXPECT_EQ(Game.MySeat, 1);
    EXPECT_EQ(w->SeatA[3]->text(), QStringLiteral("Log off"));
    EXPECT_FALSE(w->SeatA[4]->isEnabled());
    EXPECT_FALSE(w->ButtonOk->isEnabled());
    EXPECT_FALSE(w->ButtonUp->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return Received(relay, 1, "connect1"); }));
    // In these tests RelayState is 0 with no relay in use, 1 while the connection is still being
    // made and 2 once it stands.
    EXPECT_EQ(TourRelay.RelayState, 2);

    // Seated: neither Close, Esc nor the window's close box lets go.
    EXPECT_FALSE(w->close());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
    w->reject();
    EXPECT_TRUE(w->isVisible());

    // A click on the own seat, now captioned "Log off", gives it up. The same call both takes and
    // leaves, depending on the marks in Tour.
    w->ClickSeat(3, 1);
    EXPECT_EQ(fake.SeatNick(3, 1), "");
    EXPECT_EQ(CountRequests(fake, "clienton1", "2"), 1);
    EXPECT_EQ(Tour.LobbyTable, 0);
    EXPECT_EQ(TourRelay.RelayState, 0);
    // The marks are reset within the click, but the relay reads the frame only later, hence the
    // wait. That it arrives shows the text was sent before the socket was closed.
    EXPECT_TRUE(WaitFor([&] { return Received(relay, 1, "disA"); }));
    EXPECT_FALSE(CS().Active());
    EXPECT_TRUE(w->ButtonOk->isEnabled());
    EXPECT_TRUE(w->close());
}

TEST_F(Lobby_, ARefusedTakeKeepsTheMarksAndRereadsTheTables) {
    TFTour* w = Open();
    // Someone sits down between the read and the click.
    fake.Seat(3, 1, {"Cid", "1-001", "Oslo", "M", "10.0.0.2", 5, 1, 1000});
    w->ClickSeat(3, 1);
    EXPECT_EQ(Tour.LobbyTable, 0);
    EXPECT_EQ(TourRelay.RelayState, 0);
    EXPECT_FALSE(CS().Active());
    EXPECT_EQ(w->SeatA[3]->text(), QStringLiteral("Cid : 5"));
}

TEST_F(Lobby_, ARelayErrorOnSeatOneFreesBothSeatsOfTheTableOnce) {
    // Nothing listens on table 3's port.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();
    fake.SetTable(1, "127.0.0.1", closedPort - 2);
    TFTour* w = Open();
    w->ClickSeat(3, 1);
    ASSERT_EQ(Tour.LobbyTable, 3);
    // Bob is put on the service only after Ann has taken seat 1. The window's own last reading
    // does not show him, yet his seat has to be freed too.
    fake.Seat(3, 2, {"Bob", "1-001", "Oslo", "M", "10.0.0.1", 7, 1, 1000});
    ASSERT_TRUE(WaitFor([&] { return dialogs.Texts().contains("Server connection error!"); }));
    EXPECT_EQ(Tour.LobbyTable, 0);
    EXPECT_EQ(TourRelay.RelayState, 0);
    EXPECT_EQ(fake.SeatNick(3, 1), "");
    // Seat 1's relay serves the table: nobody may wait at seat 2 for a game
    // it cannot deal.
    EXPECT_EQ(fake.SeatNick(3, 2), "");
    EXPECT_EQ(CountRequests(fake, "clienton2", "0"), 1);
    EXPECT_EQ(CountRequests(fake, "clienton1", "0"), 1);
    // Reported once; a later tick with nothing held frees nothing.
    Game.ConnectFailed = true;
    // The failure flag is raised again by hand and the timer slot called directly. The box appears
    // a second time, but with no table held no further release request goes out, so both request
    // counts stay at 1.
    w->Timer2Timer();
    EXPECT_EQ(dialogs.Texts().count("Server connection error!"), 2);
    EXPECT_EQ(CountRequests(fake, "clienton1", "0"), 1);
    EXPECT_EQ(CountRequests(fake, "clienton2", "0"), 1);
    EXPECT_TRUE(w->close());
}

TEST_F(Lobby_, ARelayErrorOnSeatTwoFreesOnlyTheOwnSeat) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();
    fake.SetTable(1, "127.0.0.1", closedPort - 2);
    // Seat 1 must be taken before the window opens, because seat 2 is offered only when someone
    // sits at seat 1.
    fake.Seat(3, 1, {"Bob", "1-001", "Oslo", "M", "10.0.0.1", 7, 1, 1000});
    TFTour* w = Open();
    w->ClickSeat(3, 2);
    ASSERT_EQ(Tour.LobbyTable, 3);
    ASSERT_TRUE(WaitFor([&] { return dialogs.Texts().contains("Server connection error!"); }));
    EXPECT_EQ(fake.SeatNick(3, 2), "");
    EXPECT_EQ(fake.SeatNick(3, 1), "Bob");
    EXPECT_EQ(CountRequests(fake, "clienton2", "0"), 1);
    // Seat 1 belongs to the opponent here. Losing the own connection at seat 2 must not send any
    // release for it, so Bob stays seated.
    EXPECT_EQ(CountRequests(fake, "clienton1", "0"), 0);
    EXPECT_TRUE(w->close());
}

TEST_F(Lobby_, ALostRelayWhileWaitingAtASeatLetsThePlayerLeaveOrSitAgain) {
    // The relay of table 3 takes the connection, then goes away while seat 2
    // waits for its opponent; the service frees the seat meanwhile.
    QTcpServer gone;
    // A plain server that accepts the connection but says nothing, so that the test decides when
    // the line drops. Its port again sits at table 3's place in the count.
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    fake.SetTable(1, "127.0.0.1", gone.serverPort() - 2);
    fake.Seat(3, 1, {"Bob", "1-001", "Oslo", "M", "10.0.0.1", 7, 1, 1000});
    TFTour* w = Open();
    w->ClickSeat(3, 2);
    ASSERT_EQ(Tour.LobbyTable, 3);
    ASSERT_TRUE(WaitFor([&] { return gone.hasPendingConnections(); }));
    QTcpSocket* seat = gone.nextPendingConnection();
    // The connection has to be fully up first; otherwise the abort below would exercise a failed
    // connect instead of a lost one.
    ASSERT_TRUE(WaitFor([&] { return TourRelay.RelayState == 2; }));
    // The record of a free seat is written straight to the fake, as if the service had cleared it
    // itself. The lobby must then still drop its own marks and offer the seat again.
    fake.Seat(3, 2, {"X", "X", "X", "X", "X", 0, 0, 0});
    seat->abort();
    ASSERT_TRUE(WaitFor([&] { return dialogs.Texts().contains("Server connection error!"); }));
    EXPECT_TRUE(WaitFor([&] { return w->ButtonOk->isEnabled(); }));
    EXPECT_EQ(Tour.LobbyTable, 0);
    EXPECT_EQ(TourRelay.RelayState, 0);
    EXPECT_FALSE(CS().Active());
    EXPECT_TRUE(w->ButtonUp->isEnabled());
    EXPECT_TRUE(w->SeatB[3]->isEnabled()) << "the seat can be taken again";
    EXPECT_EQ(w->SeatB[3]->text(), QStringLiteral("Take the place of"));
    EXPECT_TRUE(w->close());
}

TEST_F(Lobby_, TimersUnderTheErrorBoxDoNotActTwice) {
    // Table 1 on 70000 puts table 3 at 70002, which is above 65535, so RelayPortFor gives 0 and no
    // socket is opened.
    fake.SetTable(1, "127.0.0.1", 70000); // no relay port: the connection fails at once
    TFTour* w = Open();
    w->ClickSeat(3, 1);
    ASSERT_TRUE(Game.ConnectFailed);
    // While the error box is up the service goes off and both timers fire.
    dialogs.underBox = [&] {
        // Runs inside the first Timer2Timer, while its box is up. The nested Timer2Timer must not
        // report the same failure again, and Timer1Timer finds the service off and frees the seat.
        // When the outer call goes on, the table is already 0 and it must not send a release of
        // its own.
        fake.SetServerInfo('N', "Closed");
        w->Timer2Timer();
        w->Timer1Timer();
    };
    w->Timer2Timer();
    EXPECT_EQ(dialogs.Texts().count("Server connection error!"), 1);
    // One release (the server-off one), none for table 0 afterwards.
    EXPECT_EQ(CountRequests(fake, "clienton1", "0"), 1);
    // "num" is the table number in a request. A "0" here would mean that the outer call went on
    // with the marks the nested one had already cleared.
    for (const FakeRequest& r : fake.Requests())
        if (r.form.count("num")) {
            EXPECT_NE(r.form.at("num"), "0");
        }
    EXPECT_EQ(Tour.LobbyTable, 0);
}

TEST_F(Lobby_, ARelayPortOutOfRangeIsAFailedConnection) {
    fake.SetTable(1, "127.0.0.1", 70000);
    TFTour* w = Open();
    w->ClickSeat(3, 1);
    EXPECT_FALSE(CS().Active());
    // The flag is raised within the click itself, with no socket error to wait for; the next timer
    // tick then reports it and frees the seat as for any other failed connection.
    EXPECT_TRUE(Game.ConnectFailed);
    w->Timer2Timer();
    EXPECT_EQ(fake.SeatNick(3, 1), "");
    EXPECT_EQ(Tour.LobbyTable, 0);
}

TEST_F(Lobby_, TheServiceGoingOffFreesTheSeatOnceAndLeavesTheRelay) {
    TFTour* w = Open();
    w->ClickSeat(3, 1);
    ASSERT_TRUE(WaitFor([&] { return Received(relay, 1, "connect1"); }));
    fake.SetServerInfo('N', "Closed");
    // Called directly instead of waiting for the timer. This tick reads the service state, finds
    // 'N' and gives up both the seat and the relay.
    w->Timer1Timer();
    EXPECT_EQ(fake.SeatNick(3, 1), "");
    EXPECT_EQ(CountRequests(fake, "clienton1", "0"), 1);
    EXPECT_EQ(Tour.LobbyTable, 0);
    EXPECT_EQ(TourRelay.RelayState, 0);
    EXPECT_FALSE(CS().Active());
    EXPECT_TRUE(WaitFor([&] { return Received(relay, 1, "disA"); }));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(w->SeatA[n]->text(), QStringLiteral("Server Off"));
        EXPECT_FALSE(w->SeatB[n]->isEnabled());
    }
    EXPECT_TRUE(w->ButtonOk->isEnabled());
    EXPECT_TRUE(w->ButtonTop->isEnabled());
    // The next refresh frees nothing more.
    w->RefreshTournamentTables();
    EXPECT_EQ(CountRequests(fake, "clienton1", "0"), 1);
    EXPECT_TRUE(w->close());
}

TEST_F(Lobby_, DisAGoesOnlyOnAnEstablishedConnection) {
    TFTour* w = Open();
    // The state of a player still connecting is set by hand: the marks say seat 1 of table 3,
    // while the socket has never been opened. The click then counts as leaving, and "disA" must
    // not be sent on a connection that does not stand.
    TourRelay.RelayState = 1;
    Tour.LobbyTable = 3;
    Tour.LobbySeat = 1;
    Game.MySeat = 1;
    fake.Seat(3, 1, {"Ann", "1-001", "Riga", "W", "10.0.0.9", 0, 0, 0});
    EXPECT_FALSE(CS().Connected());
    w->ClickSeat(3, 1);
    EXPECT_EQ(Tour.LobbyTable, 0);
    EXPECT_TRUE(relay.Received(1).empty());
}

TEST_F(Lobby_, SameAddressAtSeatTwoIsRefusedUnlessLocalOrAdministrator) {
    // Bob has Ann's address, with a line end added, and the relay below is not on this machine. So
    // neither exception applies and the trimmed addresses match.
    fake.Seat(4, 1, {"Bob", "1-001", "Oslo", "M", "10.0.0.9\r\n", 7, 1, 1000});
    // This test plays at table 4: with table 1 on P - 3 the base is P - 4, and table 4 arrives at
    // the fake relay's port P.
    fake.SetTable(1, "10.20.30.40", relay.Port() - 3);
    TFTour* w = Open();
    w->ClickSeat(4, 2);
    EXPECT_EQ(LastLinkMessage().Line1, W::LobbySameAddress());
    // An empty "can" matches every value, so this shows the refusal comes before any request for
    // seat 2 reaches the service.
    EXPECT_EQ(CountRequests(fake, "clienton2", ""), 0);
    EXPECT_EQ(Tour.LobbyTable, 0);

    // The administrator may, and connects through the address typed in.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Online.CurrentUser.Nick = "Boss";
    fake.SetRecord({"Boss", "1-001", "Riga", "M", "", 1, 1, 1});
    w = Open();
    ASSERT_TRUE(w->Edit1->isVisibleTo(w));
    w->Edit1->setText(QStringLiteral("127.0.0.1"));
    w->ClickSeat(4, 2);
    EXPECT_EQ(fake.SeatNick(4, 2), "Boss");
    EXPECT_EQ(CS().Address, "127.0.0.1");
    ASSERT_TRUE(WaitFor([&] { return Received(relay, 2, "connect2"); }));
    // The next refresh has table 1's address again.
    w->RefreshTournamentTables();
    EXPECT_EQ(Lobby.RelayAddress, "10.20.30.40");
}

TEST_F(Lobby_, SameAddressIsFineWhenTheRelayRunsOnThisMachine) {
    fake.Seat(3, 1, {"Bob", "1-001", "Oslo", "M", "10.0.0.9", 7, 1, 1000});
    TFTour* w = Open();
    w->ClickSeat(3, 2);
    EXPECT_EQ(fake.SeatNick(3, 2), "Ann");
    EXPECT_EQ(Tour.LobbySeat, 2);
}

// The other seat of the table, as a bare relay client.
struct OtherSeat {
    QTcpSocket socket;
    // waitForConnected and flush work without the event loop, so the "connect2" frame is handed to
    // the system before Connect returns and the caller only has to wait for the relay's answer.
    void Connect(int port) {
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        socket.waitForConnected(3000);
        socket.write(QByteArray::fromStdString(TourFrame20("connect2", 2)));
        socket.flush();
    }
};

TEST_F(Lobby_, TheFirstDealClosesTheLobbyAndStartsTheGame) {
    // Takes the place of what the lobby calls outside itself. Nothing hands this object to the
    // window, so creating it is what puts it in place; it must exist before the deal arrives.
    struct StartedGame final : TTestPorts<TLobbyPort> {
        // -1 stands for not started, since the mode the lobby passes is itself 0.
        int started = -1;
        void ShowTopTen(QWidget*) override {}
        void StartTournamentGame(int mode) override { started = mode; }
        int32_t ReadOwnPlace(int32_t, bool& ok) override {
            ok = false;
            return -1;
        }
    } side;
    const int& started = side.started;
    TFTour* w = Open();
    // The deal closes the window and it may be destroyed while events are pumped, so `w` must not
    // be used after that point. The QPointer can still be asked.
    QPointer<TFTour> watch = w;
    w->ClickSeat(3, 1);
    // Ann's frame has to be in before Bob joins. The relay deals once both seats are there, and
    // that deal is what ends the lobby.
    ASSERT_TRUE(WaitFor([&] { return Received(relay, 1, "connect1"); }));
    OtherSeat bob;
    bob.Connect(relay.Port());
    ASSERT_TRUE(WaitFor([&] { return started != -1; }));
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(Game.TournamentGame);
    EXPECT_EQ(Game.PlayerSlot, 8);
    EXPECT_EQ(Tour.LobbyTable, 0);
    EXPECT_EQ(Game.TargetPoints, 5);
    ASSERT_TRUE(WaitFor([&] { return watch.isNull() || !watch->isVisible(); }));
    // Leaving through a deal differs from giving up the seat: the marks are cleared, but the
    // connection stays open because the game goes on over it.
    EXPECT_TRUE(CS().Active());
}

TEST_F(Lobby_, ADealWithoutAGameToStartLeavesTheRelay) {
    // No port object is created here, so there is nothing to start the game with. The lobby must
    // not leave the tournament flag set or the connection open.
    TFTour* w = Open();
    w->ClickSeat(3, 1);
    ASSERT_TRUE(WaitFor([&] { return Received(relay, 1, "connect1"); }));
    OtherSeat bob;
    bob.Connect(relay.Port());
    // Both conditions are needed: an inactive socket alone could also mean that the connection
    // dropped before any deal was sent.
    ASSERT_TRUE(WaitFor([&] { return relay.DealsSent() > 0 && !CS().Active(); }));
    EXPECT_FALSE(Game.TournamentGame);
    EXPECT_EQ(TourRelay.RelayState, 0);
}

TEST_F(Lobby_, TheTournamentCommandNeedsAnAccountAndTheLobbyComesBackAfterAGame) {
    Game.UserState = 1;
    OpenTournamentLobby(nullptr);
    EXPECT_EQ(LastLinkMessage().Line1, QStringLiteral("Log in to your account!"));
    EXPECT_TRUE(Lobby.FTour.isNull());

    ModalAnswers modal;
    // OpenTournamentLobby shows the window modally and would not return by itself; this answer
    // closes it as soon as it is up.
    modal.On(QStringLiteral("FTour"), [](QDialog* d) { d->close(); });
    Game.UserState = 2;
    OpenTournamentLobby(nullptr);
    EXPECT_EQ(modal.Seen.count(QStringLiteral("FTour")), 1);

    Game.TournamentGame = true;
    // The flag is what tells a tournament game from others. It is cleared before the lobby opens
    // again, so the second call finds it false and opens nothing.
    ReturnToLobby(nullptr);
    EXPECT_FALSE(Game.TournamentGame);
    EXPECT_EQ(modal.Seen.count(QStringLiteral("FTour")), 2);
    // Outside a tournament game nothing opens.
    ReturnToLobby(nullptr);
    EXPECT_EQ(modal.Seen.count(QStringLiteral("FTour")), 2);
}

TEST_F(Lobby_, WithoutTheGraphicsLibraryTheLobbyOpensInDesignTwo) {
    // The purple look needs pictures from the graphics library, and the test folder has none. The
    // lobby then changes the global settings themselves, not just its own look, to design 2.
    Core.PurpleDesign = true;
    TFTour* w = Open();
    EXPECT_FALSE(Core.PurpleDesign);
    EXPECT_EQ(Core.AuxDesign, 2);
    EXPECT_EQ(w->Look(), TWindowLook::Grey2);
    EXPECT_EQ(w->height(), 521);
    EXPECT_EQ(w->SeatA[1]->y(), 116);
    // Rows are 35 apart, so row 10 starts at 116 + 315 = 431, and the buttons follow one step
    // below it at 466.
    EXPECT_EQ(w->SeatA[10]->y(), 116 + 35 * 9);
    EXPECT_EQ(w->ButtonUp->y(), 466);
    EXPECT_TRUE(w->SG->isVisibleTo(w));
    EXPECT_FALSE(w->Image1->isVisibleTo(w));
}

// The graphics library with the lobby's pictures.
void WriteLobbyLibrary(TempProgramFolder& folder) {
    using PeWriter::Key;
    std::vector<PeWriter::Resource> res;
    // Encodes a picture in the given format and files it under its name. A non-zero typeId gives a
    // numbered resource type; with 0 the type is the text in `type`, so nullptr is passed only
    // alongside a number.
    auto add = [&](uint16_t typeId, const char* type, const char* name, const QImage& img,
                   const char* format) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, format, 100);
        res.push_back({typeId ? Key::Number(typeId) : Key::Text(type), Key::Text(name), 0,
                       std::vector<uint8_t>(b.begin(), b.end())});
    };
    QImage bg(940, 550, QImage::Format_RGB32);
    bg.fill(QColor(40, 0, 60));
    add(0, "JPEG", "GFormTour", bg, "JPEG");
    QImage clear(400, 60, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    add(PeWriter::RtRcdata, nullptr, "GFormTourEng", clear, "PNG");
    add(PeWriter::RtRcdata, nullptr, "GFormTourL", clear, "PNG");
    add(PeWriter::RtRcdata, nullptr, "WorldOnlineTournament", clear, "PNG");
    // 960 by 48 pixels: twenty squares of 48 side by side.
    QImage strip(20 * 48, 48, QImage::Format_ARGB32);
    strip.fill(QColor(250, 120, 0));
    add(PeWriter::RtRcdata, nullptr, "GIcon48Tour", strip, "PNG");
    const auto b = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
    folder.Write(GraphicsLibrary, std::string(b.begin(), b.end()));
    // Lookups made before the file existed may be remembered, so the cache is emptied once the
    // library is written.
    ResourceModules::ClearCache();
}

TEST_F(Lobby_, LooksPlaceTheRowsAndTheGridShadesItsRows) {
    WriteLobbyLibrary(folder);
    // The last row has aux 2 as the second does, but purple wins over it. In each row the buttons
    // stand 350 below the first row, which is ten rows of 35.
    const struct {
        bool purple;
        uint8_t aux;
        TWindowLook look;
        int rowsTop, buttonsTop, height;
        QPoint image3;
    } looks[] = {{false, 1, TWindowLook::Grey1, 100, 450, 505, {887, 5}},
                 {false, 2, TWindowLook::Grey2, 116, 466, 521, {887, 13}},
                 {false, 3, TWindowLook::Grey3, 150, 500, 550, {862, 35}},
                 {true, 2, TWindowLook::Purple, 150, 500, 550, {829, 41}}};
    for (const auto& l : looks) {
        Core.PurpleDesign = l.purple;
        Core.AuxDesign = l.aux;
        TFTour* w = Open();
        EXPECT_EQ(w->Look(), l.look) << int(l.aux) << l.purple;
        EXPECT_EQ(w->height(), l.height) << int(l.aux) << l.purple;
        EXPECT_EQ(w->SeatB[1]->y(), l.rowsTop) << int(l.aux) << l.purple;
        EXPECT_EQ(w->TableLabels[10]->y(), l.rowsTop + 35 * 9);
        EXPECT_EQ(w->ButtonTop->y(), l.buttonsTop);
        EXPECT_EQ(w->Image3->pos(), l.image3);
        // The own results appear in one of two ways: the grid in the grey looks, a picture drawn
        // on Image1 in the purple one. Exactly one of them may be visible.
        EXPECT_EQ(w->SG->isVisibleTo(w), !l.purple);
        EXPECT_EQ(w->Image1->isVisibleTo(w), l.purple);
        if (l.purple) {
            // The own results drawn on Image1, the labels bold in the
            // purple look's text colour.
            // It ends at the window's edge.
            EXPECT_EQ(w->Image1->geometry(), QRect(600, 200, 320, w->height() - 200));
            EXPECT_EQ(w->OwnValues[1], QStringLiteral("320"));
            EXPECT_EQ(w->OwnLabels[4], QStringLiteral("Game:"));
            const QImage& pic = w->Image1->Picture();
            bool text = false;
            // Searches the area of the first label for a single pixel of exactly the text colour;
            // one is enough to show that text was drawn there.
            for (int y = 7; y < 40 && !text; ++y)
                for (int x = 20; x < 120 && !text; ++x)
                    text = pic.pixelColor(x, y) == ToQColor(ButtonFontColour);
            EXPECT_TRUE(text);
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Core.PurpleDesign = false;
    Core.AuxDesign = 2;
    TFTour* w = Open();

    // Rows alternate from row 0; the value column is right-aligned.
    const QImage face = w->SG->Render();
    for (int row = 0; row < TLobbyGrid::RowCount; ++row) {
        const TRect r = w->SG->CellRect(0, row);
        // The sample lies on the top line of the cell, clear of the text, so it shows the row's
        // own colour.
        EXPECT_EQ(face.pixelColor(r.Left + 1, r.Top), ToQColor(TLobbyGrid::RowColour(row))) << row;
    }
    EXPECT_EQ(ToQColor(TLobbyGrid::RowColour(0)), QColor(0xFF, 0xCC, 0xCC));
    EXPECT_EQ(ToQColor(TLobbyGrid::RowColour(1)), QColor(0xCC, 0xFF, 0xCC));
    const TRect value = w->SG->CellRect(1, 1); // "320"
    // Tells whether any text lies between two columns of the value cell. Text pixels have blue
    // above 90 and red below 90; the background of row 1 is (CC, FF, CC) with red 204, so it can
    // never match.
    auto inked = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = value.Top + 13; y < value.Bottom; ++y)
                if (face.pixelColor(x, y).blue() > 90 && face.pixelColor(x, y).red() < 90)
                    return true;
        return false;
    };
    // Text near the right edge and none in the first 60 pixels is what right alignment looks like
    // for a value as short as "320".
    EXPECT_TRUE(inked(value.Right - 40, value.Right - 4));
    EXPECT_FALSE(inked(value.Left, value.Left + 60));
}

TEST_F(Lobby_, TheOwnPlaceComesFromItsRequest) {
    struct OwnPlace final : TTestPorts<TLobbyPort> {
        int32_t askedFor = -1;
        void ShowTopTen(QWidget*) override {}
        void StartTournamentGame(int) override {}
        int32_t ReadOwnPlace(int32_t score, bool& ok) override {
            // Keeps the score the lobby passes in. It should be the 320 of the tournament record
            // from SetUp, which means that record has to be read before the place is asked for.
            askedFor = score;
            ok = true;
            return 7;
        }
    } side;
    const int32_t& askedFor = side.askedFor;
    TFTour* w = Open();
    EXPECT_EQ(askedFor, 320);
    EXPECT_EQ(w->SG->Cells[1][2], QStringLiteral("7"));
    EXPECT_EQ(w->SG->Cells[1][0], QStringLiteral("Ann"));
}

TEST_F(Lobby_, BalloonsTellTheRulesAndTheServiceStateAndCloseOnLeave) {
    TFTour* w = Open();
    // One odd and one even table, since tables 5 and 6 carry different rules texts.
    for (int table : {5, 6}) {
        TQivCardsButton* b = w->SeatB[table];
        // The hover handlers are called directly with the button as sender; no real mouse movement
        // is needed.
        b->OnMouseEnter(b);
        auto open = OpenHintBalloons();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->Source(), b);
        EXPECT_EQ(BalloonValue(open[0]->CustomProperty, QStringLiteral("Title")),
                  QStringLiteral("Rules"));
        EXPECT_EQ(BalloonValue(open[0]->CustomProperty, QStringLiteral("Text")),
                  TableRulesText(table));
        b->OnMouseLeave(b);
        // Each balloon must be gone before the next button is entered, or the count of one at the
        // top of the loop would fail for table 6.
        EXPECT_TRUE(OpenHintBalloons().empty());
    }
    EXPECT_EQ(w->Image3->toolTip(), QStringLiteral("Server On"));
    // The picture is driven with real enter and leave events sent to the widget. Its text follows
    // the service state, which SetUp gave as 'Y'.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w->Image3, &enter);
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(BalloonValue(open[0]->CustomProperty, QStringLiteral("Title")),
              QStringLiteral("Server"));
    EXPECT_EQ(BalloonValue(open[0]->CustomProperty, QStringLiteral("Text")), QStringLiteral("On"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->Image3, &leave);
    EXPECT_TRUE(OpenHintBalloons().empty());
}

} // namespace
