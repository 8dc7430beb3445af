#include "netplay/TourRelay.h"

#include <QLoggingCategory>
#include <algorithm>

#include "engine/GameState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "online/TourServer.h"
#include "platform/CodePage.h"
#include "platform/ProgramState.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcRelay, "zorvak.netplay.relay", QtInfoMsg)

TourRelayState TourRelay;
namespace {
const TStateReset TourRelayReset([] { TourRelay = TourRelayState{}; });
}

void RelayEvents::StartRound(int mode) {
    ::StartRound(mode);
}

int PlayerToActNext() {
    const int seat1Player = Game.MySeat == 1 ? 2 : 1;
    if (Game.RoundState == 1) return seat1Player; // seat 1 begins the round
    switch (Game.Phase) {
    case Phases::Player1ToPlay:
        return 1;
    case Phases::Player2ToPlay:
        return 2;
    case Phases::TrickComplete:
        // The trick's loser collects it.
        return LeaderPlayer() == 1 ? 2 : 1;
    case Phases::RoundScored:
        // Seat 1 waits for the opponent to close a round whose last trick
        // it took.
        return 1;
    default:
        // Next round and sum-up are seat 1's.
        return seat1Player;
    }
}

// ---- Sending ----

void TourRelayClient::SendTourMessage20(const std::string& text) {
    const std::string frame = TourFrame20(text, Game.MySeat);
    qCDebug(lcRelay) << "out" << QByteArray::fromStdString(frame);
    if (text == "bnext") {
        // The relay deals next; until it does nobody can act.
        reader_.ExpectDeal();
        TourRelay.AwaitingDeal = true;
        TourRelay.DealWaitSeconds = 0;
    }
    events_.SendText(frame);
}

void TourRelayClient::SendChat(const std::string& text) {
    if (text.empty()) return;
    // A chat frame's fill begins by its 17th byte: 15 bytes of text at most.
    const std::string line = "s" + text.substr(0, 15);
    SendTourMessage20(line);
    events_.AddMemoLine(Game.MySeat, line);
}

void TourRelayClient::CSWrite(bool connectionActive) {
    if (TourRelay.RelayState != 1 || !connectionActive) return;
    reader_.Clear();
    reader_.ExpectDeal();
    TourRelay.AwaitingDeal = false;
    SendTourMessage20("connect" + std::to_string(Game.MySeat));
    TourRelay.RelayState = 2;
    Game.GameNumber = 0;
}

// ---- The clock ----

void TourRelayClient::GiveClockTo(int player) {
    if (player != 1 && player != 2) return;
    events_.DrawMoveTimer(3 - player, -1);
    TourRelay.ClockOwner = uint8_t(player);
    TourRelay.ClockSeconds = MoveClockSeconds;
    TourRelay.OverdueSeconds = 0;
    // The ticks start again with the new clock, so that its first second
    // is a whole one.
    if (TourRelay.ClockTimerOn) events_.SetClockTimer(true);
}

void TourRelayClient::StopClock() {
    events_.DrawMoveTimer(1, -1);
    events_.DrawMoveTimer(2, -1);
    TourRelay.ClockTimerOn = false;
    events_.SetClockTimer(false);
}

void TourRelayClient::AfterLocalStep() {
    if (!Game.TournamentGame || TourRelay.RelayState == 10) return;
    if (Game.MySeat == 1 && Game.GameSummedUp) {
        // Seat 1's sum-up has sent the result: the relay game is over.
        TourRelay.RelayState = 10;
        events_.SetChatEnabled(false);
        StopClock();
        return;
    }
    if (TourRelay.AwaitingDeal) {
        // "bnext" went out: no dial runs, the clock timer only counts the
        // wait for the deal.
        events_.DrawMoveTimer(1, -1);
        events_.DrawMoveTimer(2, -1);
        TourRelay.ClockOwner = 0;
        TourRelay.ClockSeconds = 0;
        events_.GameStateChanged();
        return;
    }
    // Seat 2's round is over: the relay's next deal may come.
    if (Game.MySeat == 2 && Game.Phase == Phases::NextRoundPending) reader_.ExpectDeal();
    GiveClockTo(PlayerToActNext());
}

void TourRelayClient::TimerTimerTimer() {
    if (!Game.TournamentGame || !TourRelay.ClockTimerOn) return;
    if (TourRelay.AwaitingDeal) {
        if (++TourRelay.DealWaitSeconds >= RelayDealWaitSeconds) {
            qCWarning(lcRelay) << "the relay did not deal";
            LostConnection();
        }
        return;
    }
    const bool ranOutBefore = TourRelay.ClockSeconds == 0;
    if (TourRelay.ClockSeconds > 0) --TourRelay.ClockSeconds;
    const int32_t left = TourRelay.ClockSeconds;
    events_.DrawMoveTimer(TourRelay.ClockOwner, left);
    // The opponent's clock running out is the opponent's to report; when
    // neither its move nor the report comes, the relay is taken for gone
    // rather than leave the game waiting for ever.
    if (TourRelay.ClockOwner != 2) {
        if (ranOutBefore && ++TourRelay.OverdueSeconds >= RelaySilenceSeconds) {
            qCWarning(lcRelay) << "the relay went silent";
            LostConnection();
        }
        return;
    }
    if (left > 7)
        events_.PlaySound("STimerA");
    else if (left >= 1)
        events_.PlaySound("STimerB");
    if (left > 0) return;
    TourRelay.RelayState = 10;
    SendTourMessage20("TOut");
    TourRelay.ClockTimerOn = false;
    events_.SetClockTimer(false);
    events_.PlaySound("WWrongs");
    Game.GameSummedUp = true;
    EndGameHere();
    events_.ShowAttention(W::RelayYourTimeIsUp(), W::RelayYouLose());
}

// ---- Ends of the game on this side ----

void TourRelayClient::EndGameHere() {
    TourRelay.AwaitingDeal = false;
    events_.CloseConnection();
    reader_.Clear();
    events_.SetChatEnabled(false);
    Game.Button7Enabled = false;
    Game.Button8Enabled = true;
    Game.Phase = Phases::GameOver;
    events_.GameStateChanged();
}

void TourRelayClient::LostConnection() {
    StopClock();
    TourRelay.RelayState = 10; // reported once
    Game.GameSummedUp = true;
    EndGameHere();
    events_.ShowAttention(W::RelayLostConnection(), QString());
}

void TourRelayClient::CSDisconnect() {
    events_.SetChatEnabled(false);
    if (TourRelay.RelayState == 10) return;
    if (events_.MenuScreenShowing()) {
        // Seated in the lobby: the relay for the seat has gone, and no deal
        // will come. The lobby's watcher reports it as a failed connection
        // and frees the seat, so that the player can leave or sit again.
        if (Tour.LobbyTable != 0 && (TourRelay.RelayState == 1 || TourRelay.RelayState == 2)) {
            qCWarning(lcRelay) << "the relay connection of the seat was lost";
            Game.ConnectFailed = true;
            events_.CloseConnection();
            reader_.Clear();
        }
        return;
    }
    LostConnection();
}

void TourRelayClient::CSError() {
    Game.ConnectFailed = true;
    events_.CloseConnection();
    reader_.Clear();
    // In a running game the error is the end of the connection: the game
    // must not wait for frames that will never come.
    if (!events_.MenuScreenShowing() && TourRelay.RelayState != 10 && Game.TournamentGame) {
        events_.SetChatEnabled(false);
        LostConnection();
    }
}

// ---- Reading ----

void TourRelayClient::DropHostileRelay(const char* what) {
    qCWarning(lcRelay) << what << "from the relay: the connection is dropped";
    if (events_.MenuScreenShowing() || TourRelay.RelayState == 10 || !Game.TournamentGame) {
        // Still in the lobby: the lobby's watcher reports the failure.
        Game.ConnectFailed = true;
        events_.CloseConnection();
        reader_.Clear();
        return;
    }
    LostConnection();
}

bool TourRelayClient::AtDealPoint() const {
    // Seat 2 after its round's end, seat 1 after its "bnext" (its round
    // button is off then).
    return Game.TournamentGame && Game.TableActive && TourRelay.RelayState == 2 &&
           Game.Phase == Phases::NextRoundPending && (Game.MySeat == 2 || !Game.Button7Enabled);
}

void TourRelayClient::CSRead(std::string_view received) {
    Receive(received);
    ActOnReceived();
}

void TourRelayClient::Receive(std::string_view received) {
    if (received.empty()) return;
    if (!reader_.DealExpected() && !reader_.DealQueued() && AtDealPoint()) reader_.ExpectDeal();
    reader_.Append(received);
    if (reader_.Overflowed()) DropHostileRelay("a flood of the relay's own frames");
}

void TourRelayClient::ActOnReceived() {
    // A modal window opened by a frame runs the event loop: what arrives
    // meanwhile waits in the reader for the loop below.
    if (reading_) return;
    reading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reading_};
    while (const auto frame = reader_.Next())
        ActOn(*frame);
}

void TourRelayClient::ActOn(const std::string& frame) {
    qCDebug(lcRelay) << "in" << QByteArray::fromStdString(frame);
    // What the relay passes on comes from the other seat's program: a frame
    // of it that holds a control byte is none of ours and is skipped (a
    // chat line is shown with them replaced); it says nothing about the
    // relay. The relay's own "e", "a" and "T" are known only by their first
    // letter, so their fill is not looked at.
    if (frame.size() == RelayFrameSize && KindOfRelayFrame(frame) == RelayFrameKind::PassedOn &&
        frame[0] != 's' && HasControlBytes(frame)) {
        qCInfo(lcRelay) << "skipping a passed-on frame that is no text";
        return;
    }
    // The opponent's frames come with the opponent's seat digit.
    const bool fromOpponent = FrameSenderSeat(frame) == 3 - Game.MySeat;
    const auto opponent = [] { return CodePage::ToUnicode(Game.PlayerNames[1]); };
    switch (frame[0]) {
    case 's': {
        const int seat = FrameSenderSeat(frame);
        if (seat == 0) return;
        std::string line = ChatTextOf(frame);
        std::replace_if(
            line.begin(), line.end(), [](char c) { return uint8_t(c) < 0x20; }, '?');
        events_.PlaySound("WToMenK");
        events_.AddMemoLine(seat, line);
        return;
    }
    case 'b':
        // The reader hands out a 'b' only as a whole deal where one can come.
        ReadDeal(frame);
        return;
    case 'h':
        if (fromOpponent) ReadMove(frame);
        return;
    case 'O':
        // Only where the opponent owes the step: a stray one lets nobody
        // collect or close a round, nor takes the clock.
        if (!fromOpponent || !TakeRemoteStep()) return;
        GiveClockTo(2);
        events_.GameStateChanged();
        return;
    case 'e':
        Game.Button7Enabled = true;
        TourRelay.RelayState = 10;
        events_.SetChatEnabled(false);
        StopClock();
        events_.GameStateChanged();
        return;
    case 'a':
        if (TourRelay.RelayState == 10) return;
        if (TourRelay.AwaitingDeal) {
            // The relay owes the deal that "bnext" asked for: the seat that
            // gave up on it first is no winner of the other.
            qCWarning(lcRelay) << "the opponent left while the relay owed a deal";
            LostConnection();
            return;
        }
        events_.PlaySound("WWrongs");
        TourRelay.RelayState = 10;
        Game.GameSummedUp = true;
        StopClock();
        EndGameHere();
        events_.ShowAttention(W::RelayPlayer() + QLatin1Char(' ') + opponent() + QLatin1Char(' ') +
                                  W::RelayInterrupted(),
                              W::RelayYouWon());
        return;
    case 'T':
        if (TourRelay.RelayState == 10) return;
        events_.PlaySound("WKoGutX");
        TourRelay.RelayState = 10;
        Game.GameSummedUp = true;
        StopClock();
        EndGameHere();
        events_.ShowAttention(W::RelayTimePlayer() + QLatin1Char(' ') + opponent() +
                                  QLatin1Char(' ') + W::RelayTimeIsUp(),
                              W::RelayYouWon());
        return;
    default:
        return; // a frame of no known form
    }
}

void TourRelayClient::ReadDeal(const std::string& frame) {
    if (!IsValidRelayDeal(frame)) {
        DropHostileRelay("a damaged deal");
        return;
    }
    TourRelay.AwaitingDeal = false;
    TourRelay.DealWaitSeconds = 0;
    const bool firstDeal = Game.GameNumber == 0;
    // A tied round leaves both programs taking themselves for its winner;
    // seat 1 leads the next round on both sides, as in the first.
    const bool tiedRound =
        !firstDeal && Game.TournamentGame && Game.CountingTotals[1] == Game.CountingTotals[2];

    Game.TournamentGame = true;
    for (int k = 1; k <= 32; ++k) {
        Game.Deck[k] = frame.substr(size_t(2 * k - 1), 2);
        Game.DeckRank[k] = uint8_t(frame[size_t(64 + k)] - '0');
        Game.DeckCounting[k] = uint8_t(frame[size_t(96 + k)] - '0');
    }
    Game.TargetPoints = Tour.TourTable <= 5 ? 5 : 10;
    for (int p = 1; p <= 2; ++p) {
        Game.Hands[p].Fill(TStr2(Cards::Empty));
        Game.HandRank[p].Fill(Cards::EmptyRank);
        Game.HandCounting[p].Fill(Cards::EmptyCounting);
        // Seat 1 plays deck cards 1-6, seat 2 cards 7-12.
        const bool seat1Cards = (p == 2) == (Game.MySeat == 1);
        const int first = seat1Cards ? 1 : 7;
        for (int s = 1; s <= 6; ++s) {
            Game.Hands[p][s] = Game.Deck[first + s - 1];
            Game.HandRank[p][s] = Game.DeckRank[first + s - 1];
            Game.HandCounting[p][s] = Game.DeckCounting[first + s - 1];
        }
        Game.HandCount[p] = 6;
    }
    Game.Trump = Cards::NoSuit;
    Tour.LobbyTable = 0;
    Tour.LobbySeat = 0;
    if (firstDeal) events_.CloseLobby();
    events_.LeaveMenuScreen();
    Game.PlayerSlot = 8;
    if (tiedRound) Game.RoundStarter = FirstStarterBySeat(Game.MySeat);
    events_.StartRound(firstDeal ? 0 : 1);

    TourRelay.ClockOwner = Game.MySeat == 1 ? 2 : 1;
    TourRelay.ClockSeconds = MoveClockSeconds;
    TourRelay.OverdueSeconds = 0;
    TourRelay.ClockTimerOn = true;
    events_.SetClockTimer(true);
    events_.GameStateChanged();
}

void TourRelayClient::ReadMove(const std::string& frame) {
    if (frame.compare(0, 4, "hhod") == 0) {
        const TStr2 card = frame.substr(4, 2);
        switch (TakeRemoteMove(card, MoveSource::Relay)) {
        case MoveResult::Played:
            GiveClockTo(PlayerToActNext());
            events_.GameStateChanged();
            return;
        case MoveResult::NoSuchCard:
            qCWarning(lcRelay) << "a move of a card the opponent does not hold";
            return;
        default:
            qCWarning(lcRelay) << "a move out of turn";
            return;
        }
    }
    // Only seat 1 begins a round, once.
    if (frame.compare(0, 8, "hsitkon2") == 0 && TakeRemoteRoundStart()) {
        if (Game.Phase == Phases::Player1ToPlay) GiveClockTo(1);
        if (Game.Phase == Phases::Player2ToPlay) GiveClockTo(2);
        events_.GameStateChanged();
    }
}
