#pragma once
// Program-wide state of the card game: the deck, the hands, the trick on the
// table, the counting totals and match points, the phase of the round, and the
// game-wide variables of the current player and game. Player 1 is the
// opponent (computer or remote player, top), player 2 the local human
// (bottom). A test resets it with `Game = GameState{}`.
#include <cstdint>
#include <string>

#include <QString>

#include "core/CoreState.h"
#include "engine/Cards.h"
#include "engine/RatingRules.h"
#include "engine/TourClient.h"
#include "platform/Array1.h"

// Hands are declared for four players and 64 slots; this game uses players
// 1 and 2 and slots 1..6.
using HandCards = Array1<TStr2, 64>;
using HandBytes = Array1<uint8_t, 64>;

// The score sheet of one game, seven texts in this order.
struct TCount {
    std::string Count_KonAll; // game number
    std::string Count_KonCur; // game within the 25-game cycle or run
    std::string Count_ScoBeg; // score before
    std::string Count_ScoCur; // this game's result
    std::string Count_ScoAll; // score after
    std::string Count_ReiBeg; // rating before
    std::string Count_ReiCur; // rating after
    bool operator==(const TCount&) const = default;
};

// Which caption the round button shows; the window maps it to its word.
enum class RoundCaption : uint8_t {
    ToBeginOfRound, // "To Begin of Round"
    Ok,             // "OK"
    NextRound,      // "Next Round"
    ToSumUpOfGame,  // "To sum up of game"
};

// The values of the round's variables, by name. Peers and saved games know
// the values themselves, so the names only stand for them.

// Game.Phase: whose card is due, or where the round stands. A player's
// number is the phase in which that player is to play.
namespace Phases {
inline constexpr uint8_t Player1ToPlay = 1;
inline constexpr uint8_t Player2ToPlay = 2;
inline constexpr uint8_t TrickComplete = 3;    // both cards down, waiting for "OK"
inline constexpr uint8_t RoundScored = 4;      // the round is over and scored
inline constexpr uint8_t GameOver = 5;         // waiting for the game's sum-up
inline constexpr uint8_t NextRoundPending = 6; // waiting for "Next Round"
} // namespace Phases

// Game.Leader: the player who leads the current trick, or won the last one.
namespace Leaders {
inline constexpr const char* Player1 = "co";
inline constexpr const char* Player2 = "me";
} // namespace Leaders

// Game.NetRole: this program's side of a LAN game.
namespace NetRoles {
inline constexpr uint8_t Alone = 0; // no LAN peer: against the computer, or a tournament
inline constexpr uint8_t Host = 1;
inline constexpr uint8_t Client = 2;
} // namespace NetRoles

// Game.UserState: the account's state.
namespace UserStates {
inline constexpr uint8_t SignedOut = 1; // no account, or signed out
inline constexpr uint8_t SignedIn = 2;
inline constexpr uint8_t RatingGame = 3; // signed in and playing for the world rating
} // namespace UserStates

struct GameState {
    // ---- Constants set when the main window is created ----
    uint8_t HumanPlayer = 2;
    uint8_t HandSlotCount = 6; // hand slots the sorter examines
    uint8_t RankCount = 8;     // rank values the sorter examines

    // ---- The deck and the stock ----
    Array1<TStr2, 32> Deck = EmptyDeck();
    Array1<uint8_t, 32> DeckRank;
    Array1<uint8_t, 32> DeckCounting;
    uint8_t StockIndex = 13; // next stock card; 33 = the stock is empty
    char Trump = Cards::NoSuit;

    // ---- Hands ----
    Array1<HandCards, 4> Hands = EmptyHands();
    Array1<HandBytes, 4> HandRank = FilledHands(Cards::EmptyRank);
    Array1<HandBytes, 4> HandCounting = FilledHands(Cards::EmptyCounting);
    Array1<uint8_t, 4> HandCount;

    // ---- The trick on the table ----
    Array1<TStr2, 2> TableCard = {"##", "##"};
    Array1<uint8_t, 2> TableRank;
    Array1<uint8_t, 2> TableCounting;
    char LedSuit = Cards::NoSuit;
    std::string Leader = Leaders::Player2; // see Leaders
    uint8_t FirstDrawer = 2;
    Array1<TStr2, 64> TrickHistory = EmptyHistory();
    uint8_t TrickHistoryNext = 1;
    Array1<int32_t, 2> TableCardX;
    Array1<int32_t, 2> TableCardY = {0, 100};

    // ---- Round and game ----
    uint8_t Phase = Phases::Player1ToPlay; // see Phases
    uint8_t RoundState = 1;                // 1 dealt, waiting for the round button; 2 running
    int32_t RoundNumber = 0;               // 0 before the first deal
    uint8_t RoundStarter = 2;
    uint8_t RoundLoser = 1;
    uint8_t RoundPoints = 0;
    uint8_t TargetPoints = 10;
    Array1<int32_t, 2> CountingTotals;
    Array1<int32_t, 2> MatchPoints;
    bool TableActive = false;
    bool GameEndReached = false;
    bool GameSummedUp = false;
    bool StockOutAnnounced = false;
    int32_t GameNumber = 1;
    int32_t ScoreBefore = 0;
    int32_t GameResult = 0;
    int32_t ScoreAfter = 0;
    int32_t ValCode = 0;
    std::string PanelText;

    // ---- What the round button and window should show (the window mirrors it) ----
    RoundCaption Button7Caption = RoundCaption::ToBeginOfRound;
    bool Button7Enabled = false;
    bool Button8Enabled = false;
    bool Timer1Enabled = false;
    int32_t HelpContext = 1;

    // ---- Hand positions inside the hand zones ----
    Array1<int32_t, 36> CardPositions;
    Array1<Array1<int32_t, 36>, 4> HandSlotX;

    // ---- The player and the game's results ----
    uint8_t PlayerSlot = 6; // 1-5 club slot, 6 new player, 7 account game, 8 tournament
    // Deals that make one game, and the points a rating game is charged
    // before it starts (refunded with its result afterwards).
    uint8_t DealsPerGame = 1;
    int32_t RatingAdvanceCharge = 300;
    // The longest name of a LAN player.
    uint8_t NetNameMaxLength = 9;
    bool StartConfirmed = false;
    Array1<std::string, 4> PlayerNames;
    bool ShowOpponentHand = false;
    bool CycleComplete = false;
    double RatingBefore = 0.0;
    double RatingAfter = 0.0;
    int32_t LastSessionScore = 0;
    int32_t LastSessionPlace = 0;
    int32_t QivsEarned = 0;
    int32_t CycleScore = 0;
    int32_t TopTenPlace = 0;
    TCount CurrentScoreSheet;

    // ---- How this program sits at the table. Set by whoever starts the
    // game (LAN, tournament and account code) before StartRound. ----
    bool TournamentGame = false;
    uint8_t MySeat = 0;                // tournament seat 1 or 2
    uint8_t NetRole = NetRoles::Alone; // see NetRoles
    uint8_t ConnectStage = 0;
    // The LAN waiting window shows "There are no accessible games" while set.
    bool ConnectFailed = false;
    bool LanClientAwaitingDeal = false;
    // The account's state (UserStates), written by the account code and read
    // by the round, the menu and the end of game alike.
    uint8_t UserState = UserStates::SignedOut;
    std::string AccountNick; // the signed-in account's nick
    // The signed-in account's game record: read and saved by the rating
    // game, read by the round and the end of game. Its one home.
    TQivGame CurrentGame;
    TQivClient MyTourClient; // the own tournament seat record
    // The LAN deal message built for the client at the last deal.
    std::string LanDealMessage;

    static Array1<TStr2, 32> EmptyDeck() {
        Array1<TStr2, 32> a;
        a.Fill("##");
        return a;
    }
    static Array1<TStr2, 64> EmptyHistory() {
        Array1<TStr2, 64> a;
        a.Fill("##");
        return a;
    }
    static Array1<HandCards, 4> EmptyHands() {
        Array1<HandCards, 4> a;
        for (auto& h : a)
            h.Fill("##");
        return a;
    }
    static Array1<HandBytes, 4> FilledHands(uint8_t v) {
        Array1<HandBytes, 4> a;
        for (auto& h : a)
            h.Fill(v);
        return a;
    }
};

extern GameState Game;

// The club file of the game's kind in the program folder: "Zorvak.net" while
// the network-game option is on, else "Zorvak.clb".
QString ClubFileOfGame();
// The local club file "Zorvak.clb".
QString LocalClubFile();

// The player (1 or 2) that Game.Leader names, and the Leader naming one.
inline int LeaderPlayer() {
    return Game.Leader == Leaders::Player1 ? 1 : 2;
}
inline const char* LeaderOf(int player) {
    return player == 1 ? Leaders::Player1 : Leaders::Player2;
}

// A LAN game (network play, not a tournament game).
inline bool IsLanGame() {
    return Core.NetworkGame && !Game.TournamentGame;
}
inline bool IsLanHost() {
    return IsLanGame() && Game.NetRole == NetRoles::Host;
}
inline bool IsLanClient() {
    return IsLanGame() && Game.NetRole == NetRoles::Client;
}
// A game against the computer: neither LAN nor tournament.
inline bool IsComputerGame() {
    return !Core.NetworkGame && !Game.TournamentGame;
}
