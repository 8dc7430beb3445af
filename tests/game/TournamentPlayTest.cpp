// A tournament game on the real main window, through the fake relay on
// 127.0.0.1, against a relay client of ours (no window) on the other seat,
// with the tournament service faked for the opponents: the rounds play to
// the sum-up, the dials tick, chat crosses both ways, frames wait for a
// handler's modal window; then the own clock runs out, the opponent
// leaves, and the relay goes away, each with its message shown only after
// the game has stopped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <map>
#include <memory>
#include <utility>

#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "core/LinkMessage.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableEvents.h"
#include "fakes/FakeRelay.h"
#include "fakes/FakeTourServer.h"
#include "game/LanPlay.h"
#include "game/RoundWindow.h"
#include "game/TableLayout.h"
#include "game/TournamentPlay.h"
#include "netplay/RelaySocket.h"
#include "netplay/TourLobby.h"
#include "online/TourServer.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

template <class Step, class Done> bool Until(Step step, Done done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        step();
    }
    return true;
}
template <class Done> bool Until(Done done) {
    return Until([] {}, done);
}

void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The opponent: a relay client of ours with its own copy of the
// program-wide state, swapped in around everything it does.
struct Opponent : public SocketRelayEvents, public TableEvents {
    Opponent() : SocketRelayEvents(socket) {
        game.MySeat = 2;
        game.PlayerNames[1] = "Ann";
        tour.TourTable = 3; // a game to 5 points
        BindRelaySocket(socket, client);
        for (auto* f : {&socket.OnConnect, &socket.OnRead, &socket.OnDisconnect}) {
            auto inner = *f;
            *f = [this, inner] { Inside([&] { inner(); }); };
        }
        auto inner = socket.OnError;
        socket.OnError = [this, inner](const QString& e) { Inside([&] { inner(e); }); };
    }
    template <class F> void Inside(F&& f) {
        TableEvents* windows = &Events();
        std::swap(Game, game);
        std::swap(TourRelay, relay);
        std::swap(Tour, tour);
        SetTableEvents(this);
        f();
        SetTableEvents(windows);
        std::swap(Game, game);
        std::swap(TourRelay, relay);
        std::swap(Tour, tour);
    }
    void ConnectTo(int port) {
        relay.RelayState = 1;
        socket.Address = "127.0.0.1";
        socket.Port = port;
        ASSERT_TRUE(socket.Open());
    }
    // Presses the round button when it may, else plays its first allowed card.
    void Act() {
        Inside([this] {
            if (!Game.TournamentGame || (TourRelay.RelayState == 10 && !Game.Button7Enabled))
                return;
            if (Game.Button7Enabled) {
                PressRoundButton();
                client.AfterLocalStep();
                return;
            }
            if (!Game.TableActive || Game.RoundState != 2 || Game.Phase != 2) return;
            for (int s = 1; s <= 6; ++s)
                if (Cards::IsCard(Game.Hands[2][s]) &&
                    SubmitMove(2, s, MoveSource::Mouse) == MoveResult::Played) {
                    client.AfterLocalStep();
                    return;
                }
        });
    }
    void Chat(const std::string& text) {
        Inside([&] { client.SendChat(text); });
    }

    void ShowAttention(const QString& a, const QString& b) override {
        attention.push_back(a.toStdString() + " | " + b.toStdString());
    }
    void AddMemoLine(int key, const std::string& text) override {
        memo.push_back(std::to_string(key) + text);
    }
    bool MenuScreenShowing() override { return menu; }
    void LeaveMenuScreen() override { menu = false; }
    void SendMessage(MessageChannel channel, const std::string& text) override {
        if (channel == MessageChannel::Relay) client.SendTourMessage20(text);
    }

    GameState game;
    TourRelayState relay;
    TourServerState tour;
    TClientSocket socket;
    TourRelayClient client{static_cast<SocketRelayEvents&>(*this)};
    bool menu = true;
    std::vector<std::string> attention, memo;
};

// The game as it stands when the Attention window shows.
struct AtAttention {
    QString line1, line2;
    int phase = -1;
    bool summedUp = false, clockTimer = true, relayOpen = true, button7 = true, button8 = false,
         chat = true;
    int relayState = 0;
};

struct RecordingDialogs : FakeDialogs {
    std::vector<AtAttention> attention;
    bool LinkMessage(const QString& l1, const QString& l2, const QString& l3) override {
        AtAttention a;
        a.line1 = l1;
        a.line2 = l2;
        a.phase = Game.Phase;
        a.summedUp = Game.GameSummedUp;
        a.relayState = TourRelay.RelayState;
        a.relayOpen = CS().Active();
        if (Form1) {
            a.clockTimer = Form1->TimerTimer->isActive();
            a.button7 = Form1->Button7->isEnabled();
            a.button8 = Form1->Button8->isEnabled();
            a.chat = Form1->Edit1->isEnabled() || Form1->BitBtn1->isEnabled();
        }
        attention.push_back(a);
        return FakeDialogs::LinkMessage(l1, l2, l3);
    }
};

class TournamentPlayTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        Tour = TourServerState{};
        TourRelay = TourRelayState{};
        Servers.TournamentServerScrambled =
            ScrambleText(service.Url(), Servers.ScrambleKeyTournament);
        Online.AvatarFolder = ScrambleText(service.PhotoFolder(), Servers.ScrambleKeyAccounts);
        service.Seat(3, 1, {"Ann"});
        service.Seat(3, 2, {"Bob", "1-001", "Oslo", "W"});
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ResourceModules::InstallBundledLibraries();
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        for (const char* name : {"STimerA", "STimerB", "WToMenK", "WWrongs", "WKoGutX"}) {
            QByteArray wav;
            ResourceModules::Load(QString(), ResourceModules::Type::Rcdata,
                                  QString::fromLatin1(name), wav);
            soundNames[wav] = name;
        }
        SoundPlayer::SetHook([this](const QByteArray& wav, bool) {
            const auto it = soundNames.find(wav);
            if (it != soundNames.end()) sounds.push_back(it->second);
        });
        Core.FlyCardsOn = false;
        Core.SoundOn = true;
        Game.UserState = 2;
        Online.CurrentUser.Nick = "Ann";
        Game.MyTourClient.Nick = "Ann";
    }
    void TearDown() override {
        CS().Close();
        SoundPlayer::SetHook(nullptr);
    }

    // The lobby's part: seat 1 of table 3 taken, the relay connection opened
    // from the menu screen; the opponent takes seat 2; both are dealt.
    void SeatedAndDealt(TForm1&, FakeRelay& relay) {
        Win.IntroShowing = false;
        Win.MenuScreenShowing = true;
        Game.MySeat = 1;
        Tour.TourTable = 3;
        TourRelay.RelayState = 1;
        CS().Address = "127.0.0.1";
        CS().Port = relay.Port();
        ASSERT_TRUE(CS().Open());
        opponent = std::make_unique<Opponent>();
        opponent->ConnectTo(relay.Port());
        ASSERT_TRUE(Until(
            [&] { return Game.TableActive && Game.TournamentGame && opponent->game.TableActive; }));
        EXPECT_FALSE(Win.MenuScreenShowing);
        EXPECT_EQ(Game.PlayerSlot, 8);
    }

    // One step of the window's player, through the window's controls.
    void WindowActs(TForm1& form) {
        if (!Game.TableActive || TableGate::Busy()) return;
        if (form.Button7->isEnabled() && form.Button7->isVisibleTo(&form)) {
            emit form.Button7->clicked();
            return;
        }
        if (Game.RoundState != 2 || Game.Phase != 2) return;
        for (int s = 1; s <= 6; ++s) {
            if (!Cards::IsCard(Game.Hands[2][s])) continue;
            const int before = Game.HandCount[2];
            form.ImageCards2->OnMouseUp(Qt::LeftButton, QPoint(Game.HandSlotX[2][s] + 3, 10), {});
            if (Game.HandCount[2] != before || Game.Phase != 2) return;
        }
    }

    int Count(const std::string& sound) const {
        return int(std::count(sounds.begin(), sounds.end(), sound));
    }

    TempProgramFolder tmp;
    RecordingDialogs dialogs;
    FakeTourServer service;
    std::unique_ptr<Opponent> opponent;
    std::map<QByteArray, std::string> soundNames;
    std::vector<std::string> sounds;
};

} // namespace

TEST_F(TournamentPlayTest, AGamePlaysToItsSumUpWithTheClockAndChatThenQuitCleansUp) {
    TForm1 form;
    FakeRelay relay(11);
    SeatedAndDealt(form, relay);
    ASSERT_FALSE(HasFatalFailure());

    // The opponents of the table, their photos, the two empty dials, the
    // chat entry, the clock with the local player (seat 1 begins).
    EXPECT_EQ(Game.PlayerNames[1], "Bob");
    EXPECT_EQ(Game.PlayerNames[2], "Ann");
    EXPECT_TRUE(QFile::exists(tmp.Program() + QStringLiteral("History/Bob.bmp")));
    for (ImageControl* dial : {form.ImTimer1, form.ImTimer2}) {
        EXPECT_TRUE(dial->isVisibleTo(&form));
        EXPECT_EQ(dial->width(), dial->height());
    }
    EXPECT_EQ(form.ImTimer2->y(), TableView.PlateZone.Top[2]);
    EXPECT_GT(form.ImTimer2->x(), TableView.PlateZone.Right[2]);
    EXPECT_TRUE(form.TimerTimer->isActive());
    EXPECT_EQ(TourRelay.ClockOwner, 2);
    EXPECT_TRUE(form.Edit1->isEnabled());
    EXPECT_TRUE(form.Button7->isEnabled()); // seat 1 begins the round
    // The lobby's call once the first deal is in changes nothing more.
    const auto hand = Game.Hands[2];
    StartTournamentGame(form);
    EXPECT_EQ(Game.RoundNumber, 1);
    EXPECT_EQ(Game.Hands[2], hand);
    EXPECT_EQ(relay.DealsSent(), 1);

    // The own dial ticks with its sound; the opponent's dial stays empty.
    const QImage emptyDial = form.ImTimer2->Picture().copy();
    const QImage emptyDial1 = form.ImTimer1->Picture().copy();
    sounds.clear();
    TimerTimerTimer(form);
    EXPECT_EQ(TourRelay.ClockSeconds, 25);
    EXPECT_NE(form.ImTimer2->Picture(), emptyDial);
    EXPECT_EQ(sounds, std::vector<std::string>{"STimerA"});

    // Chat both ways.
    form.Edit1->setText(QStringLiteral("Hi Bob"));
    PressKey(form.Edit1, Qt::Key_Return);
    ASSERT_TRUE(Until([&] { return !opponent->memo.empty(); }));
    EXPECT_EQ(opponent->memo, std::vector<std::string>{"1sHi Bob"});
    EXPECT_EQ(TableView.MemoLines[1], QStringLiteral("Hi Bob"));
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    sounds.clear();
    opponent->Chat("Hi Ann");
    ASSERT_TRUE(Until([] { return TableView.MemoLines[2] == QStringLiteral("Hi Ann"); }));
    EXPECT_EQ(Count("WToMenK"), 1);

    // While a handler at the table waits in a modal window, what arrives
    // waits for it.
    TableGate::Holding([&] {
        opponent->Chat("Later");
        QDeadlineTimer wait(300);
        while (!wait.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(TableView.MemoLines[3].isEmpty());
    });
    ASSERT_TRUE(Until([] { return TableView.MemoLines[3] == QStringLiteral("Later"); }));

    // The round button's press hands the clock over: seat 1 leads, so its
    // clock starts again after the press, with precise ticks that start
    // again too, so that its first second is a whole one.
    EXPECT_EQ(form.TimerTimer->timerType(), Qt::PreciseTimer);
    {
        // Well into one of the clock's seconds, so that a restart shows
        // however long the machine takes between here and the check.
        QDeadlineTimer wait(10000);
        while (!wait.hasExpired() && form.TimerTimer->remainingTime() >= 300)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const int beforePress = form.TimerTimer->remainingTime();
    ASSERT_LT(beforePress, 300);
    TourRelay.ClockSeconds = 20;
    form.Button7Click();
    EXPECT_EQ(TourRelay.ClockOwner, 2);
    EXPECT_EQ(TourRelay.ClockSeconds, 26);
    // Without a restart the time left could only have shrunk.
    EXPECT_GT(form.TimerTimer->remainingTime(), beforePress);
    // The own card passes the clock to the opponent.
    WindowActs(form);
    EXPECT_EQ(Game.Phase, 1);
    EXPECT_EQ(TourRelay.ClockOwner, 1);
    EXPECT_EQ(TourRelay.ClockSeconds, 26);

    // The game plays to its sum-up on both sides.
    const bool ended = Until(
        [&] {
            WindowActs(form);
            opponent->Act();
        },
        [&] { return Game.GameSummedUp && opponent->game.GameSummedUp; });
    ASSERT_TRUE(ended) << "window phase " << int(Game.Phase) << ", opponent phase "
                       << int(opponent->game.Phase);
    EXPECT_EQ(Game.MatchPoints[1], opponent->game.MatchPoints[2]);
    EXPECT_EQ(Game.MatchPoints[2], opponent->game.MatchPoints[1]);
    EXPECT_EQ(Game.GameResult, -opponent->game.GameResult);
    EXPECT_EQ(relay.Received(1).back()[0], 'o');
    EXPECT_EQ(relay.DealsSent(), Game.RoundNumber);
    // Seat 1's sum-up ends the relay game here.
    EXPECT_EQ(TourRelay.RelayState, 10);
    EXPECT_FALSE(form.TimerTimer->isActive());
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    EXPECT_EQ(form.ImTimer1->Picture(), emptyDial1);
    EXPECT_EQ(form.ImTimer2->Picture(), emptyDial);
    EXPECT_TRUE(form.Button8->isEnabled());
    EXPECT_TRUE(dialogs.attention.empty());
    EXPECT_TRUE(opponent->attention.empty());

    // "Exit to menu" from the table: the relay connection closed, the clock
    // off, no tournament game any more, and no message about the connection.
    dialogs.answers.push_back(Dialogs::Result::Yes);
    form.QuitClick();
    EXPECT_TRUE(Win.MenuScreenShowing);
    EXPECT_FALSE(CS().Active());
    EXPECT_FALSE(form.TimerTimer->isActive());
    EXPECT_FALSE(Game.TournamentGame);
    QDeadlineTimer wait(200);
    while (!wait.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(dialogs.attention.empty());
}

TEST_F(TournamentPlayTest, QuittingAGameInProgressLetsTheOpponentWin) {
    TForm1 form;
    FakeRelay relay(12);
    SeatedAndDealt(form, relay);
    ASSERT_FALSE(HasFatalFailure());
    dialogs.answers.push_back(Dialogs::Result::Yes);
    form.QuitClick();
    EXPECT_FALSE(CS().Active());
    EXPECT_FALSE(form.TimerTimer->isActive());
    EXPECT_FALSE(Game.TournamentGame);
    ASSERT_TRUE(Until([&] { return !opponent->attention.empty(); }));
    EXPECT_EQ(opponent->attention, std::vector<std::string>{"Player Ann interrupted the game! | "
                                                            "You won!"});
    EXPECT_TRUE(dialogs.attention.empty());
}

TEST_F(TournamentPlayTest, EachEndOfTheGameShowsItsMessageOnlyAfterTheGameStopped) {
    enum Ending { OwnClock, OpponentLeaves, RelayGone };
    const struct {
        Ending ending;
        QString line1, line2;
    } cases[] = {
        {OwnClock, W::RelayYourTimeIsUp(), W::RelayYouLose()},
        {OpponentLeaves, W::RelayPlayer() + QStringLiteral(" Bob ") + W::RelayInterrupted(),
         W::RelayYouWon()},
        {RelayGone, W::RelayLostConnection(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ending));
        dialogs.attention.clear();
        TourRelay = TourRelayState{};
        Game.GameNumber = 0;
        TForm1 form;
        auto relay = std::make_unique<FakeRelay>(20 + int(c.ending));
        SeatedAndDealt(form, *relay);
        ASSERT_FALSE(HasFatalFailure());
        sounds.clear();
        switch (c.ending) {
        case OwnClock: {
            // The window's player never moves: at the 26th tick its clock
            // is out, and the opponent hears of it, whatever window the
            // player has opened meanwhile.
            form.TimerTimer->stop();
            for (int t = 1; t <= 25; ++t)
                TimerTimerTimer(form);
            EXPECT_EQ(TourRelay.ClockSeconds, 1);
            QDialog window(&form);
            QTimer::singleShot(0, &window, [&] {
                TimerTimerTimer(form);
                EXPECT_EQ(TourRelay.ClockSeconds, 0);
                EXPECT_EQ(TourRelay.RelayState, 10);
                EXPECT_FALSE(CS().Active());
                // The message waits for the window.
                QDeadlineTimer wait(200);
                while (!wait.hasExpired())
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
                EXPECT_TRUE(dialogs.attention.empty());
                window.accept();
            });
            // A handler at the table waits in the window.
            TableGate::Holding([&] { window.exec(); });
            ASSERT_TRUE(Until([&] { return !dialogs.attention.empty(); }));
            EXPECT_EQ(Count("STimerA"), 18);
            EXPECT_EQ(Count("STimerB"), 7);
            EXPECT_EQ(Count("WWrongs"), 1);
            ASSERT_TRUE(Until([&] { return !opponent->attention.empty(); }));
            EXPECT_EQ(relay->Received(1).back(), TourFrame20("TOut", 1));
            EXPECT_EQ(opponent->attention,
                      std::vector<std::string>{"Player Ann time is up! | You won!"});
            break;
        }
        case OpponentLeaves:
            opponent->socket.Close();
            ASSERT_TRUE(Until([&] { return !dialogs.attention.empty(); }));
            EXPECT_EQ(Count("WWrongs"), 1);
            break;
        case RelayGone:
            relay.reset();
            ASSERT_TRUE(Until([&] { return !dialogs.attention.empty(); }));
            break;
        }
        ASSERT_EQ(dialogs.attention.size(), 1u);
        const AtAttention& a = dialogs.attention[0];
        EXPECT_EQ(a.line1, c.line1);
        EXPECT_EQ(a.line2, c.line2);
        EXPECT_EQ(a.phase, 5);
        EXPECT_TRUE(a.summedUp);
        EXPECT_EQ(a.relayState, 10);
        EXPECT_FALSE(a.clockTimer);
        EXPECT_FALSE(a.relayOpen);
        EXPECT_FALSE(a.button7);
        EXPECT_TRUE(a.button8);
        EXPECT_FALSE(a.chat);
        // The game is left with "Exit to menu" as after a sum-up.
        EXPECT_TRUE(Game.GameSummedUp);
        EXPECT_TRUE(form.Button8->isEnabled());
        if (c.ending == RelayGone) {
            // A local game after it is no tournament game.
            StartNewPlayerGame(form, "Carl", "");
            EXPECT_FALSE(Game.TournamentGame);
            EXPECT_TRUE(Game.TableActive);
            EXPECT_EQ(Game.PlayerNames[1], "PC");
            EXPECT_FALSE(form.ImTimer1->isVisibleTo(&form));
        }
        opponent.reset();
        CS().Close();
    }
}

TEST_F(TournamentPlayTest,
       WhatTheOpponentSendsCannotEndTheGameAndTheFinishedTableLetsGoOfTheRelay) {
    TForm1 form;
    FakeRelay relay(14);
    SeatedAndDealt(form, relay);
    ASSERT_FALSE(HasFatalFailure());
    // The opponent's program sends a chat line with control bytes, then
    // 70 KiB of chat, through the relay.
    opponent->socket.SendText(TourFrame20(std::string("s\x01hi\x02"), 2));
    const auto shows = [](const QString& line) {
        for (int j = 1; j <= 4; ++j)
            if (TableView.MemoLines[j] == line) return true;
        return false;
    };
    ASSERT_TRUE(Until([&] { return shows(QStringLiteral("?hi?")); }));
    std::string flood;
    for (int n = 0; n < 70 * 1024 / 20; ++n)
        flood += TourFrame20("sflood", 2);
    opponent->socket.SendText(flood);
    ASSERT_TRUE(Until([&] { return shows(QStringLiteral("flood")); }));

    // The game plays on to its sum-up on both sides, with nothing shown.
    const bool ended = Until(
        [&] {
            WindowActs(form);
            opponent->Act();
        },
        [&] { return Game.GameSummedUp && opponent->game.GameSummedUp; });
    ASSERT_TRUE(ended) << "window phase " << int(Game.Phase) << ", opponent phase "
                       << int(opponent->game.Phase);
    EXPECT_EQ(Game.GameResult, -opponent->game.GameResult);
    EXPECT_TRUE(dialogs.attention.empty());
    EXPECT_TRUE(opponent->attention.empty());
    EXPECT_LE(TournamentRelay().PendingBytes(), RelayRoundByteCap);

    // "Exit to menu": the relay connection of the finished table is gone
    // before the lobby opens, so a late frame of it finds nobody.
    ModalAnswers modal;
    bool relayOpenInLobby = true;
    modal.On(QStringLiteral("FTour"), [&](QDialog* d) {
        relayOpenInLobby = CS().Active();
        opponent->socket.Close(); // the relay would tell us "a"
        QDeadlineTimer wait(300);
        while (!wait.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        d->close();
    });
    ASSERT_TRUE(form.Button8->isEnabled());
    form.Button8Click();
    EXPECT_EQ(modal.Seen.count(QStringLiteral("FTour")), 1);
    EXPECT_FALSE(relayOpenInLobby);
    EXPECT_FALSE(Game.TournamentGame);
    EXPECT_TRUE(dialogs.attention.empty());
}

TEST_F(TournamentPlayTest, ADealThatNeverComesAfterNextRoundIsALostConnectionOnBothSeats) {
    TForm1 form;
    FakeRelay relay(13);
    relay.DealOnNext(false);
    SeatedAndDealt(form, relay);
    ASSERT_FALSE(HasFatalFailure());
    const auto sent = [&](const std::string& head) {
        for (const std::string& f : relay.Received(1))
            if (f.rfind(head, 0) == 0) return true;
        return false;
    };
    ASSERT_TRUE(Until(
        [&] {
            WindowActs(form);
            opponent->Act();
        },
        [&] { return sent("bnext"); }));
    // Nobody can act now, and no dial runs.
    form.TimerTimer->stop(); // the test ticks both clocks
    EXPECT_FALSE(form.Button7->isEnabled());
    EXPECT_EQ(TourRelay.ClockOwner, 0);
    ASSERT_TRUE(Until(
        [&] {
            TimerTimerTimer(form);
            opponent->Inside([&] { opponent->client.TimerTimerTimer(); });
        },
        [&] { return !dialogs.attention.empty() && !opponent->attention.empty(); }));
    ASSERT_EQ(dialogs.attention.size(), 1u);
    EXPECT_EQ(dialogs.attention[0].line1, W::RelayLostConnection());
    EXPECT_EQ(dialogs.attention[0].phase, 5);
    EXPECT_EQ(opponent->attention, std::vector<std::string>{"Lost connection with the server! | "});
    // Neither lost on time.
    EXPECT_FALSE(sent("TOut"));
    for (const std::string& f : relay.Received(2))
        EXPECT_NE(f.rfind("TOut", 0), 0u);
}
