// The real main window in a tournament game whose relay, on 127.0.0.1,
// goes silent after an honest deal: the game stops with the program's own
// message, no card of the opponent is played, and "Exit to menu" reaches
// the menu. Junk the relay passes on from the opponent (control bytes, a
// "b" frame mid-round, a flood of chat) neither ends nor stalls the game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <random>

#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "engine/Cards.h"
#include "engine/GameState.h"
#include "fakes/FakeTourServer.h"
#include "fakes/HostileRelay.h"
#include "game/MainWindow.h"
#include "game/TableLayout.h"
#include "game/TournamentPlay.h"
#include "netplay/RelaySocket.h"
#include "netplay/TourLobby.h"
#include "online/TourServer.h"
#include "platform/ResourceModules.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// Runs the main window against a scripted relay and checks how the tournament game ends or carries
// on. The fixture fills the global server, tour and user state, and each test then sets the seat,
// table and relay address before it opens the shared relay socket. From there a loop of
// processEvents drives window and relay together until a message or a card appears. Messages are
// recorded along with the game's state at that moment, because leaving the game afterwards changes
// it.
struct Attention {
    QString line1;
    int phase = -1;
    bool relayOpen = true, button8 = false;
};

// Notes the phase, the relay socket and the button while the message is being raised, then hands
// the call on so that the fake dialog still gives its usual result.
struct RecordingDialogs : FakeDialogs {
    std::vector<Attention> attention;
    bool LinkMessage(const QString& l1, const QString& l2, const QString& l3) override {
        attention.push_back({l1, Game.Phase, CS().Active(), Form1 && Form1->Button8->isEnabled()});
        return FakeDialogs::LinkMessage(l1, l2, l3);
    }
};

// Builds the deal as "b", the 32 card codes in number order, 32 rank digits and 32 counting
// digits. The deck is left unshuffled so that the tests know who holds what: seat 1 gets cards 1
// to 6. A value is written as one character, 7 as '7', which holds for 0 to 9.
std::string HonestDeal() {
    std::string deal = "b";
    std::string ranks, counting;
    for (int n = 1; n <= 32; ++n) {
        const std::string code = Cards::CodeOfNumber(n);
        deal += code;
        ranks += char('0' + Cards::RankOf(code));
        counting += char('0' + Cards::CountingOf(code));
    }
    return deal + ranks + counting;
}

// Works on a copy, so hands can be compared whatever order the window keeps them in.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class HostileRelayGameTest : public testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, since the lines below fill in global state it could otherwise
        // wipe.
        ResetWindowTestState();
        Tour = TourServerState{};
        TourRelay = TourRelayState{};
        Servers.TournamentServerScrambled =
            ScrambleText(service.Url(), Servers.ScrambleKeyTournament);
        Online.AvatarFolder = ScrambleText(service.PhotoFolder(), Servers.ScrambleKeyAccounts);
        service.Seat(3, 1, {"Bob", "1-001", "Oslo", "W"});
        service.Seat(3, 2, {"Ann"});
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ResourceModules::InstallBundledLibraries();
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        Core.FlyCardsOn = false;
        Core.SoundOn = false;
        Game.UserState = 2;
        Online.CurrentUser.Nick = "Ann";
        Game.MyTourClient.Nick = "Ann";
    }
    // The relay socket is shared between tests, so it is closed here even when a failed ASSERT
    // leaves the body early.
    void TearDown() override { CS().Close(); }

    TempProgramFolder tmp;
    RecordingDialogs dialogs;
    FakeTourServer service;
};

} // namespace

TEST_F(HostileRelayGameTest, TheGameStopsWithItsMessageAndExitsToTheMenu) {
    const std::string deal = HonestDeal();
    const struct {
        const char* what;
        std::string after;
        std::string flood;
        bool silent;
    } cases[] = {
        {"silence", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.attention.clear();
        TourRelay = TourRelayState{};
        Game.GameNumber = 0;
        TForm1 form;
        HostileRelay relay;
        relay.Script({deal, c.after});
        relay.Flood(c.flood, c.flood.empty() ? 0 : 4u << 20);
        Win.IntroShowing = false;
        Win.MenuScreenShowing = true;
        Game.MySeat = 2; // the opponent begins: its clock runs
        Tour.TourTable = 3;
        TourRelay.RelayState = 1;
        CS().Address = "127.0.0.1";
        CS().Port = relay.Port();
        ASSERT_TRUE(CS().Open());

        form.TimerTimer->stop(); // the test ticks the clock
        std::vector<std::string> dealtOpponent;
        QDeadlineTimer deadline(20000);
        // Pumps events until the first message or 20 seconds. The opponent's hand is copied once,
        // on the first pass with an active table, and the clock is ticked by hand on every pass
        // after the deal, so the silence runs out at loop speed.
        while (dialogs.attention.empty() && !deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (Game.TableActive && dealtOpponent.empty())
                for (int k = 1; k <= 6; ++k)
                    dealtOpponent.push_back(Game.Hands[1][k]);
            if (c.silent && Game.TableActive) TimerTimerTimer(form);
        }
        // An ASSERT, because the checks below index the first entry.
        ASSERT_EQ(dialogs.attention.size(), 1u);
        EXPECT_EQ(dialogs.attention[0].line1, W::RelayLostConnection());
        EXPECT_EQ(dialogs.attention[0].phase, 5);
        // The socket was already closed when the message came up, not merely by the time the loop
        // ended.
        EXPECT_FALSE(dialogs.attention[0].relayOpen);
        EXPECT_TRUE(dialogs.attention[0].button8);
        EXPECT_LE(TournamentRelay().PendingBytes(), RelayRoundByteCap);
        // Seat 1's cards are deck cards 1-6, all still in its hand.
        std::vector<std::string> seat1;
        for (int n = 1; n <= 6; ++n)
            seat1.push_back(Cards::CodeOfNumber(n));
        EXPECT_EQ(Sorted(dealtOpponent), Sorted(seat1));
        std::vector<std::string> now;
        for (int k = 1; k <= 6; ++k)
            now.push_back(Game.Hands[1][k]);
        EXPECT_EQ(Sorted(now), Sorted(seat1));

        // Queued before the click, as the question is answered from this list while QuitClick
        // runs.
        dialogs.answers.push_back(Dialogs::Result::Yes);
        form.QuitClick();
        EXPECT_TRUE(Win.MenuScreenShowing);
        EXPECT_FALSE(Game.TournamentGame);
        EXPECT_FALSE(CS().Active());
        QDeadlineTimer gone(10000);
        // The relay notices the closed connection through the event loop, so events are pumped
        // while waiting.
        while (!relay.ClientGone() && !gone.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(relay.ClientGone());
        // And no second message comes after it.
        QDeadlineTimer wait(200);
        while (!wait.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(dialogs.attention.size(), 1u);
    }
}

TEST_F(HostileRelayGameTest, JunkPassedOnFromTheOpponentNeitherEndsNorStallsTheGame) {
    std::string flood;
    // 70 * 1024 / 20 gives 3584 frames, 71,680 bytes of chat in one piece of the script.
    for (int n = 0; n < 70 * 1024 / 20; ++n)
        flood += TourFrame20("sflood", 1);
    const std::string card = Cards::CodeOfNumber(1); // seat 1's
    TForm1 form;
    HostileRelay relay;
    // The hex escape ends at 'h', so the text is a control byte followed by "hi". It is expected
    // in the chat as "?hi", with the leading 's' gone and the control byte replaced.
    relay.Script({HonestDeal(), TourFrame20(std::string("s\x01hi"), 1),
                  // Mid-round a "b" frame is 20 bytes: the frames behind it
                  // are the opponent's round start and card.
                  TourFrame20("bad", 1), flood,
                  TourFrame20("hsitkon2", 1) + TourFrame20("hhod" + card, 1)});
    Win.IntroShowing = false;
    Win.MenuScreenShowing = true;
    Game.MySeat = 2;
    Tour.TourTable = 3;
    TourRelay.RelayState = 1;
    CS().Address = "127.0.0.1";
    CS().Port = relay.Port();
    ASSERT_TRUE(CS().Open());
    bool sawChat = false;
    QDeadlineTimer deadline(20000);
    // The card is the last thing in the script, so once it lies on the table the junk before it
    // has been read. The chat lines are looked at on each pass because the flood behind "?hi" may
    // push it out before the loop ends.
    while (Game.TableCard[1] != card && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int j = 1; j <= 4; ++j)
            sawChat = sawChat || TableView.MemoLines[j] == QStringLiteral("?hi");
    }
    EXPECT_EQ(Game.TableCard[1], card);
    EXPECT_EQ(Game.Phase, 2); // the window's player answers
    EXPECT_EQ(Game.RoundState, 2);
    EXPECT_TRUE(sawChat);
    EXPECT_TRUE(dialogs.attention.empty());
    EXPECT_TRUE(CS().Active());
    EXPECT_FALSE(relay.ClientGone());
    EXPECT_LE(TournamentRelay().PendingBytes(), RelayRoundByteCap);
    // The clock has passed to seat 2, the window's own, now that seat 1 has played.
    EXPECT_EQ(TourRelay.ClockOwner, 2);
}
