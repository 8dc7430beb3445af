/*
 * Prepares rounds and settles tricks on the global Game, with drawing, sounds and messages going
 * out through the table's events. StartRound loads the player's record for a new game, shuffles
 * and deals when this program makes the deal, and leaves the table waiting for the round button.
 * PlayCard then moves a card from hand to table, and the second card of a trick leads straight
 * into ResolveTrick. A card's code, rank and counting value lie in parallel arrays that must
 * change together. The hand queries only read the hand they are given, and FillScoreSheet turns a
 * game's numbers into text.
 */
#include "engine/RoundEngine.h"

#include <fstream>
#include <stdexcept>

#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Numbers.h"
#include "engine/DealMessage.h"
#include "engine/HandOrder.h"
#include "engine/TableEvents.h"
#include "platform/Checked.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

// ---- The table's events ----

namespace {
TableEvents g_silent;
TableEvents* g_events = &g_silent;
} // namespace

TableEvents& Events() {
    return *g_events;
}
// Null returns to the silent default, so Events() has an object to return at all times. Only the
// pointer is kept: the caller still owns the object and must replace it here before destroying it.
void SetTableEvents(TableEvents* events) {
    g_events = events ? events : &g_silent;
}

// ---- Deck and deal ----

void ShuffleDeck() {
    // Draw card numbers until all 32 have come, rejecting repeats: the k-th
    // accepted number is deck position k. Every order is equally likely.
    bool taken[33] = {};
    int k = 1;
    while (k <= Cards::DeckSize) {
        const int n = Rng::Below(Cards::DeckSize) + 1;
        if (taken[n]) continue;
        taken[n] = true;
        Game.Deck[k] = Cards::CodeOfNumber(n);
        Game.DeckRank[k] = Cards::RankOfNumber(n);
        Game.DeckCounting[k] = Cards::CountingOfRank(Game.DeckRank[k]);
        ++k;
    }
}

void DealHands() {
    for (int p = 1; p <= 2; ++p) {
        Game.Hands[p].Fill(TStr2(Cards::Empty));
        Game.HandRank[p].Fill(Cards::EmptyRank);
        Game.HandCounting[p].Fill(Cards::EmptyCounting);
        for (int s = 1; s <= 6; ++s) {
            // For p = 2 and s = 3 this gives 6 + 3 = 9, so hand 2 starts right after hand 1's six
            // cards.
            const int k = (p - 1) * 6 + s;
            Game.Hands[p][s] = Game.Deck[k];
            Game.HandRank[p][s] = Game.DeckRank[k];
            Game.HandCounting[p][s] = Game.DeckCounting[k];
        }
        Game.HandCount[p] = 6;
    }
}

void DrawHand(int p, bool faceUp) {
    // Arranging sorts the hand, so a slot number taken before this call may name another card
    // after it.
    ArrangeHand(p, Events().HandZoneWidth(p));
    Events().DrawHand(p, faceUp);
}

// ---- Start of a round ----

namespace {

// True when this program makes the deal itself. For a LAN client or a tournament game StartRound
// leaves deck, hands and trump as they stand.
bool LocalOrLanHost() {
    return !Game.TournamentGame && !IsLanClient();
}

// Accepts a whole number with blanks around it and nothing else: "   41" gives 41, while a blank
// field, "4x" or a number too long for stoll throws runtime_error.
int32_t ParseCount(const std::string& text) {
    const std::string t =
        TrimRight(text.substr(std::min(text.find_first_not_of(' '), text.size())));
    size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(t, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The test for empty text is needed on its own: there used and the size are both 0, and the
    // length test alone would let it pass as 0.
    if (t.empty() || used != t.size()) throw std::runtime_error("bad number in club file: " + text);
    return CheckedCast<int32_t>(v);
}

// The club file's line `lineNumber` (1-based), without its line end.
std::string ReadClubLine(int lineNumber) {
    const std::string name = Core.NetworkGame ? "Zorvak.net" : "Zorvak.clb";
    const std::string path = (Folders::ProgramFolder()).toStdString() + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    for (int i = 1; i <= lineNumber; ++i) {
        if (!std::getline(in, line)) throw std::runtime_error("cannot read " + path);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

// The inner remainder is -1 for a negative odd number, so 2 is added before the second one. Game 7
// gives 1 + 1 = 2, game 8 gives 0 + 1 = 1, and -3 gives 1 + 1 = 2.
uint8_t FirstStarterByGameNumber(int32_t gameNumber) {
    return uint8_t(((gameNumber % 2) + 2) % 2 + 1);
}

// Each program counts its own player as 2, so the two seats must name the same person by opposite
// numbers.
uint8_t FirstStarterBySeat(int mySeat) {
    return mySeat == 2 ? 1 : 2;
}

// Game.PlayerSlot picks the source: 1 to 5 read that line of the club file, 7 takes the account's
// game record, 8 the tournament record, and 6 starts from zero. The records count finished games,
// so 41 played makes GameNumber 42. Any other slot number changes nothing.
void LoadPlayerRecord() {
    auto& slot = Club.CurrentSlot;
    const int ps = Game.PlayerSlot;
    if (ps == 6 || (ps == 7 && Game.CurrentGame.Kon == 0)) {
        Game.ScoreBefore = 0;
        Game.GameNumber = 1;
        Game.RatingBefore = 0;
        if (ps == 7) slot[0] = PadRight(Game.AccountNick, 20);
    } else if (ps >= 1 && ps <= 5) {
        // Read before anything is assigned, so a missing or short club file throws with the
        // previous record still in place.
        const std::string line = ReadClubLine(ps);
        Club.ClubLineText = line;
        slot[0] = ClubColumns(line, 1, 20);
        slot[1] = ClubColumns(line, 45, 59);
        slot[3] = ClubColumns(line, 31, 37);
        slot[4] = ClubColumns(line, 39, 44);
        Game.RatingBefore = ParseDecimal(ClubColumns(line, 21, 30), 0.0);
        Game.GameNumber = ParseCount(slot[3]);
        Game.ScoreBefore = ParseCount(slot[4]);
        Game.GameNumber = CheckedAdd(Game.GameNumber, int32_t(1));
    } else if (ps == 7) {
        slot[0] = PadRight(Game.AccountNick, 20);
        slot[3] = PadLeft(Game.CurrentGame.Kon, 7);
        slot[4] = PadLeft(Game.CurrentGame.Score, 6);
        Game.RatingBefore = Game.CurrentGame.Rating;
        Game.GameNumber = CheckedAdd(Game.CurrentGame.Kon, int32_t(1));
        Game.ScoreBefore = Game.CurrentGame.Score;
    } else if (ps == 8) {
        Game.GameNumber = CheckedAdd(Game.MyTourClient.Kon, int32_t(1));
        Game.GameResult = 0;
        // StartRound zeroes ScoreAfter before it calls this function, so the value set here stays.
        Game.ScoreAfter = Game.MyTourClient.Score;
        Game.RatingBefore = Game.MyTourClient.Rating;
        slot[0] = Game.AccountNick;
    }
}

// The order of the steps matters. The record must be loaded before GameNumber picks the first
// starter and before the name is copied for a computer game, and the deal and the starter must be
// settled before the LAN message is built.
StartRoundResult StartRound(int mode) {
    if (!Game.TournamentGame) Game.MySeat = 0;

    Events().DrawTableSlot(0);
    Events().DrawTable(100);

    if (mode == 0) {
        Game.MatchPoints.Fill(0);
        Game.RoundNumber = 0;
        Game.GameResult = 0;
        Game.ScoreAfter = 0;
        Game.ShowOpponentHand = false;
        LoadPlayerRecord();
    }

    const bool awaitingDeal =
        Core.NetworkGame && Game.LanClientAwaitingDeal && !Game.TournamentGame;
    // A client still waiting for its deal does not count the round yet. Its flag is cleared on the
    // way out, so the call that follows can count the round and open the table.
    if (!awaitingDeal) Game.RoundNumber = CheckedAdd(Game.RoundNumber, int32_t(1));

    if (LocalOrLanHost()) Game.TargetPoints = Core.GameToFivePoints ? 5 : 10;

    if (IsComputerGame()) {
        Game.NetRole = NetRoles::Alone;
        Game.PlayerNames[1] = "PC";
        Game.PlayerNames[2] = TrimRight(Club.CurrentSlot[0]);
    }

    if (LocalOrLanHost()) {
        ShuffleDeck();
        DealHands();
        Game.Trump = Cards::NoSuit;
    }

    // Later rounds keep the RoundStarter that ScoreRound set. A LAN client matches neither branch
    // and keeps the value already in Game.
    if (Game.RoundNumber == 1) {
        if (LocalOrLanHost())
            Game.RoundStarter = FirstStarterByGameNumber(Game.GameNumber);
        else if (Game.TournamentGame)
            Game.RoundStarter = FirstStarterBySeat(Game.MySeat);
    }

    if (IsLanHost()) {
        Game.LanDealMessage = BuildDealMessage();
        Game.ConnectStage = 3;
        Events().SendMessage(MessageChannel::Lan, Game.LanDealMessage);
    }

    Game.TableCard[1] = Cards::Empty;
    Game.TableCard[2] = Cards::Empty;
    Game.LedSuit = Cards::NoSuit;
    Game.CountingTotals.Fill(0);
    Game.TrickHistoryNext = 1;
    Game.GameSummedUp = false;
    Game.CycleComplete = false;
    Game.TableCardX = {Core.CardInset, Core.CardInset};
    Game.TableCardY = {0, 100};
    // Positions 1 to 12 belong to the hands, so the stock begins at 13 and holds 20 cards; 33
    // means it is used up.
    Game.StockIndex = 13;

    if (awaitingDeal) {
        Game.LanClientAwaitingDeal = false;
        return StartRoundResult::AwaitingDeal;
    }

    Game.TableActive = true;
    DrawHand(1, false);
    DrawHand(2, false);
    Game.GameEndReached = false;

    // Phase values 1 and 2 are also the number of the player to move, so the starter can be stored
    // directly.
    Game.Phase = Game.RoundStarter;
    Game.Leader = LeaderOf(Game.RoundStarter);
    Events().DrawScoreboards();
    Game.FirstDrawer = Game.Phase;

    Game.Button7Caption = RoundCaption::ToBeginOfRound;
    Game.Button7Enabled =
        Game.NetRole != NetRoles::Client && !(Game.TournamentGame && Game.MySeat == 2);
    Game.Button8Enabled = false;

    Events().DrawTable(Game.StockIndex);
    Events().DrawNamePlates();
    Events().PlaySound("WTasoKo", false);

    // State 1 is dealt but not begun: SubmitMove refuses cards until PressRoundButton or
    // TakeRemoteRoundStart sets 2.
    Game.RoundState = 1;
    Game.Timer1Enabled = false;
    for (int i = 1; i <= 32; ++i)
        Game.TrickHistory[i] = Cards::Empty;
    Game.StockOutAnnounced = false;
    Game.HelpContext = 2;
    return StartRoundResult::TableOpened;
}

// ---- Play of a card and the trick ----

bool PlayCard(int player, int slot) {
    if (player < 1 || player > 2 || slot < 1 || slot > 6) return false;
    const TStr2 card = Game.Hands[player][slot];
    if (!Cards::IsCard(card)) return false;

    // Leader and position are noted now because redrawing the hand rearranges its slots. The card,
    // its rank and its counting value are likewise copied before the slot is emptied.
    const int leader = LeaderPlayer();
    const int fromX = Game.HandSlotX[player][slot];
    Game.TableCard[player] = card;
    Game.TableRank[player] = Game.HandRank[player][slot];
    Game.TableCounting[player] = Game.HandCounting[player][slot];
    if (player == leader) Game.LedSuit = Cards::SuitOf(card);
    Game.HandCount[player] = uint8_t(Game.HandCount[player] - 1);

    auto emptySlot = [&] {
        Game.Hands[player][slot] = Cards::Empty;
        Game.HandRank[player][slot] = Cards::EmptyRank;
        Game.HandCounting[player][slot] = Cards::EmptyCounting;
        DrawHand(player, false);
    };
    if (Core.FlyCardsOn) {
        emptySlot();
        Events().FlyCardToTable(player, slot, fromX, card);
        Events().DrawTableCard(player);
    } else {
        Events().DrawTableCard(player);
        emptySlot();
    }
    Events().PlaySound("WHodsDo", true);

    if (player != leader)
        Game.Phase = Phases::TrickComplete;
    else
        Game.Phase = leader == 1 ? Phases::Player2ToPlay : Phases::Player1ToPlay;

    // ResolveTrick makes the winner the leader, so LeaderPlayer() below names the winner, not the
    // player who led. Against another program the button opens here only if player 1, the
    // opponent, won; otherwise it waits for TakeRemoteStep.
    if (Game.Phase == Phases::TrickComplete) {
        ResolveTrick();
        if (IsComputerGame() || LeaderPlayer() == 1) Game.Button7Enabled = true;
    }
    return true;
}

// A card of another suit cannot beat the leader's, whatever its rank, and equal ranks stay with
// the leader too. If player 2 leads rank 3 and player 1 answers with rank 6 of that suit, player 1
// wins.
int TrickWinner(int leader, const TStr2& card1, const TStr2& card2) {
    if (Cards::SuitOf(card1) == Cards::SuitOf(card2)) {
        const int r1 = Cards::RankOf(card1), r2 = Cards::RankOf(card2);
        if (r2 < r1) return 1;
        if (r1 < r2) return 2;
    }
    return leader;
}

// Must run once per trick with both cards on the table, because it adds to the winner's total each
// time: counting values 2 and 1 on a total of 9 make 12.
void ResolveTrick() {
    const int leader = LeaderPlayer();
    int winner = leader;
    if (Cards::SuitOf(Game.TableCard[1]) == Cards::SuitOf(Game.TableCard[2])) {
        if (Game.TableRank[2] < Game.TableRank[1]) winner = 1;
        if (Game.TableRank[1] < Game.TableRank[2]) winner = 2;
    }
    Game.Leader = LeaderOf(winner);
    Game.CountingTotals[winner] = CheckedAdd(
        Game.CountingTotals[winner], int32_t(Game.TableCounting[1] + Game.TableCounting[2]));
    Events().DrawScoreboards();
}

// ---- Hand queries ----

bool HandHasCard(const TStr2& card, const HandCards& hand) {
    return IndexOfCard(card, hand) != 0;
}

// An empty code also matches an empty slot, so a caller looking for a real card has to test it
// with IsCard first.
int IndexOfCard(const TStr2& card, const HandCards& hand) {
    int found = 0;
    for (int s = 1; s <= 6; ++s)
        if (hand[s] == card) found = s;
    return found;
}

bool HandHasSuit(const HandCards& hand, char suit) {
    for (int s = 1; s <= 6; ++s)
        if (Cards::IsCard(hand[s]) && hand[s][1] == suit) return true;
    return false;
}

int HighestRankOfSuit(const HandCards& hand, char suit) {
    int best = 0;
    for (int s = 1; s <= 6; ++s)
        if (Cards::SuitOf(hand[s]) == suit) best = std::max<int>(best, Cards::RankOf(hand[s]));
    return best;
}

// Ranks are tried upward from 1 and the slots inside that loop, so the first hit is the lowest
// card wherever it lies.
int LowestCardOfSuit(const HandCards& hand, char suit) {
    for (int r = 1; r <= 8; ++r) {
        const TStr2 card = Cards::Code(r, suit);
        for (int s = 1; s <= 6; ++s)
            if (hand[s] == card) return s;
    }
    return 0;
}

// ---- Score sheet ----

void FillScoreSheet(int32_t gameNumber, int32_t sessionGame, int32_t cycleLength,
                    int32_t scoreBefore, int32_t gameResult, double ratingBefore, TCount& sheet) {
    sheet.Count_KonAll = std::to_string(gameNumber);
    if (Game.UserState <= UserStates::SignedIn) {
        // The last game of a cycle shows the full length instead of 0: with 25, game 50 gives 25
        // and game 51 gives 1. A length of 0 or less avoids the division and uses the game number
        // itself.
        const int32_t inCycle = cycleLength > 0 ? gameNumber % cycleLength : gameNumber;
        sheet.Count_KonCur = std::to_string(inCycle == 0 ? cycleLength : inCycle);
    } else {
        sheet.Count_KonCur = std::to_string(sessionGame);
    }
    sheet.Count_ScoBeg = std::to_string(scoreBefore);
    sheet.Count_ScoCur = std::to_string(gameResult);
    sheet.Count_ScoAll = std::to_string(CheckedAdd(scoreBefore, gameResult));
    if (Game.UserState <= UserStates::SignedIn) {
        sheet.Count_ReiBeg = FormatHundredths(6, ratingBefore);
        sheet.Count_ReiCur =
            FormatHundredths(6, AverageRating(gameNumber, gameResult, ratingBefore));
    } else {
        // In this branch ratingBefore is ignored: the account's own rating is shown as a whole
        // number, and the new one is not worked out, hence the question mark.
        sheet.Count_ReiBeg = std::to_string(RoundHalfEven(Game.CurrentGame.Rating));
        sheet.Count_ReiCur = '?';
    }
}
