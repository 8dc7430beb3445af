/*
 * Decides which moves and button presses count, and carries a round from trick to trick up to the
 * game's result. SubmitMove checks a card from either side and hands it to PlayCard, which leaves
 * a full trick in the phase TrickComplete. From there PressRoundButton steps on by phase: it
 * collects the trick, scores and closes the round once both hands are empty, then deals again or
 * sums up the game. Between two programs one side often has to wait for the other, with its button
 * locked until TakeRemoteStep releases it.
 */
#include "engine/RoundRules.h"

#include <stdexcept>

#include "core/CoreState.h"
#include "core/Numbers.h"
#include "engine/RoundEngine.h"
#include "engine/TableEvents.h"
#include "platform/Checked.h"
#include "words/Words.generated.h"

namespace {

bool Seat(int seat) {
    return Game.TournamentGame && Game.MySeat == seat;
}

// Player p takes the next stock card into its free slot.
void TakeFromStock(int p) {
    // Needs a hand with a gap and a StockIndex of 32 or less. Only the gap is tested here;
    // CollectTrick sees to the index.
    int free = 0;
    for (int s = 1; s <= 6 && free == 0; ++s)
        if (!Cards::IsCard(Game.Hands[p][s])) free = s;
    if (free == 0) throw std::logic_error("a full hand cannot draw");
    const int k = Game.StockIndex;
    Game.Hands[p][free] = Game.Deck[k];
    Game.HandRank[p][free] = Game.DeckRank[k];
    Game.HandCounting[p][free] = Game.DeckCounting[k];
    Game.StockIndex = uint8_t(k + 1);
}

} // namespace

// ---- Who may play what ----

bool MustFollowSuitOf(int player, int slot) {
    if (player < 1 || player > 2 || slot < 1 || slot > 6) return false;
    if (Game.LedSuit == Cards::NoSuit) return false;
    const TStr2& card = Game.Hands[player][slot];
    // The duty to follow suit holds only while the stock has cards. From StockIndex 33 on, a card
    // of another suit is allowed even if the hand holds the led suit.
    if (Cards::SuitOf(card) == Game.LedSuit || Game.StockIndex >= 33) return false;
    return HandHasSuit(Game.Hands[player], Game.LedSuit);
}

bool MustFollowSuit(int slot) {
    return MustFollowSuitOf(2, slot);
}

MoveResult SubmitMove(int player, int slot, MoveSource source,
                      const std::function<void()>& afterSend) {
    // A card from a source other than the mouse has to be player 1's, the opponent's hand on this
    // side.
    const int expected = source == MoveSource::Mouse ? Game.HumanPlayer : 1;
    if (player != expected) return MoveResult::NotYourTurn;
    if (!Game.TableActive || Game.RoundState != 2 || Game.Phase != player)
        return MoveResult::NotYourTurn;
    if (slot < 1 || slot > 6 || !Cards::IsCard(Game.Hands[player][slot]))
        return MoveResult::NoSuchCard;
    if (player != LeaderPlayer() && MustFollowSuitOf(player, slot)) {
        if (source == MoveSource::Mouse) Events().PlaySound("WWrongs", false);
        return MoveResult::MustFollowSuit;
    }
    // Only mouse moves are sent on, otherwise a move received from the other program would go back
    // to it. The text must be built before PlayCard empties the slot.
    if (source == MoveSource::Mouse) {
        Events().DrawNamePlates();
        const std::string move = "hhod" + Game.Hands[player][slot];
        if (Game.TournamentGame)
            Events().SendMessage(MessageChannel::Relay, move);
        else if (IsLanGame())
            Events().SendMessage(MessageChannel::Lan, move);
    }
    if (afterSend) afterSend();
    PlayCard(player, slot);
    return MoveResult::Played;
}

MoveResult SubmitRemoteCard(const TStr2& card, MoveSource source) {
    // The card arrives by its code, not by a slot. IsCard comes first because IndexOfCard would
    // find an empty slot for an empty code.
    const int slot = Cards::IsCard(card) ? IndexOfCard(card, Game.Hands[1]) : 0;
    if (slot == 0) return MoveResult::NoSuchCard;
    return SubmitMove(1, slot, source);
}

// True when this side's button is locked and the next step waits for the other program. An open
// button gives false, so a repeated message changes nothing.
bool RemoteStepDue() {
    const bool lan = IsLanGame();
    if ((!lan && !Game.TournamentGame) || !Game.TableActive || Game.RoundState != 2 ||
        Game.Button7Enabled)
        return false;
    switch (Game.Phase) {
    case Phases::TrickComplete:
        return LeaderPlayer() == 2; // the other side collects the trick it lost
    case Phases::RoundScored:
        return IsLanHost() || Seat(1); // the other side took the last trick
    case Phases::GameOver:
        // On the LAN the last trick's winner releases the sum-up; the relay
        // tells seat 2 with "e".
        return lan && !Game.GameSummedUp;
    default:
        return false;
    }
}

// Only unlocks the button; the step itself is taken by the next PressRoundButton.
bool TakeRemoteStep() {
    if (!RemoteStepDue()) return false;
    Game.Button7Enabled = true;
    return true;
}

// Does for a LAN client or seat 2 what PressRoundButton does in state 1 on the other side. Once
// RoundState is 2, a second start message is refused.
bool TakeRemoteRoundStart() {
    const bool follower = IsLanClient() || Seat(2);
    if (!follower || !Game.TableActive || Game.RoundState != 1) return false;
    Game.RoundState = 2;
    Game.Button7Caption = RoundCaption::Ok;
    Game.Timer1Enabled = true;
    return true;
}

MoveResult TakeRemoteMove(const TStr2& card, MoveSource source) {
    const MoveResult r = SubmitRemoteCard(card, source);
    if (r == MoveResult::Played) Game.Timer1Enabled = true;
    return r;
}

bool ComputerToMove() {
    return IsComputerGame() && Game.TableActive && Game.RoundState == 2 &&
           Game.Phase == Phases::Player1ToPlay;
}

// ---- Scoring ----

int RoundWinner(int32_t total1, int32_t total2) {
    // A tie names player 2. RoundPointsOf gives 0 points for it, so the match score stays, but
    // player 2 starts the next round.
    return total1 > total2 ? 1 : 2;
}

// Only the higher total counts, and the first limit it reaches decides: 17 to 5 misses 18 but
// reaches 16 and gives 3.
int RoundPointsOf(int32_t total1, int32_t total2) {
    if (total1 == total2) return 0;
    const int32_t t = std::max(total1, total2);
    if (t >= 20) return 5;
    if (t >= 18) return 4;
    if (t >= 16) return 3;
    if (t >= 14) return 2;
    if (t >= 11) return 1;
    return 0;
}

// The size is worked out first and the sign set last, negative when player 1 is ahead. At 4 to 10
// with target 10, d = 6 gives 6 * (12 + 10) = 132, doubled to 264; at 3 to 5 with target 5, d = 2
// gives 2 * 14 = 28.
int32_t ComputeGameResult(int32_t points1, int32_t points2, int targetPoints) {
    const int32_t d =
        points2 >= points1 ? CheckedSub(points2, points1) : CheckedSub(points1, points2);
    int32_t r = CheckedMul(d, CheckedAdd(CheckedMul(int32_t(2), d), int32_t(10)));
    if (targetPoints == 10) r = CheckedMul(r, int32_t(2));
    return points2 < points1 ? -r : r;
}

// ---- Steps of the round button ----

bool CollectTrick() {
    // ResolveTrick has already made the winner the leader, so this is not the player who led the
    // trick.
    const int winner = LeaderPlayer();
    if (Core.FlyCardsOn) {
        for (int p : {winner, 3 - winner}) {
            const TStr2 card = Game.TableCard[p];
            Events().DrawTableSlot(p);
            Events().FlyCardOff(p, winner, card);
        }
    } else {
        Events().DrawTableSlot(0);
    }
    Events().DrawNamePlates();
    // The winner leads the next trick. If no cards are left, ScoreRound replaces this phase
    // further down.
    Game.Phase = uint8_t(winner);

    // The pair must be saved before the table is cleared, player 2's card first. Sixteen tricks
    // fill entries 1 to 32.
    const int h = Game.TrickHistoryNext;
    Game.TrickHistory[h] = Game.TableCard[2];
    Game.TrickHistory[h + 1] = Game.TableCard[1];
    Game.TrickHistoryNext = uint8_t(h + 2);
    Game.TableCard[1] = Cards::Empty;
    Game.TableCard[2] = Cards::Empty;
    Game.LedSuit = Cards::NoSuit;

    // The leader of the trick just played draws first.
    if (Game.StockIndex <= 32) {
        for (int p : {int(Game.FirstDrawer), 3 - Game.FirstDrawer}) {
            if (Game.StockIndex > 32) break;
            TakeFromStock(p);
            if (Core.FlyCardsOn) {
                Events().DrawTable(Game.StockIndex);
                Events().FlyCardFromStock(p);
                DrawHand(p, false);
            }
        }
        if (!Core.FlyCardsOn) {
            Events().DrawTable(Game.StockIndex);
            DrawHand(1, false);
            DrawHand(2, false);
        }
        // Changed only after the draw: the winner leads the next trick and so draws first once
        // that one is collected.
        Game.FirstDrawer = uint8_t(winner);
    }

    if (Game.StockIndex > 32 && !Game.StockOutAnnounced) {
        Events().PlaySound("WKoloNo", true);
        Game.StockOutAnnounced = true;
    }
    Game.Button7Enabled = false;

    // The other program sees this trick as won by its own player 2 and keeps its button locked
    // until this message arrives.
    if (winner == 1) {
        if (IsLanGame())
            Events().SendMessage(MessageChannel::Lan, "o");
        else if (Game.TournamentGame)
            Events().SendMessage(MessageChannel::Relay, "O");
    }

    if (Game.HandCount[1] == 0 && Game.HandCount[2] == 0) {
        ScoreRound();
        // The other program took the last trick: this side closes the round
        // on its next press, which that program's "o" enables.
        if (winner == 1 && (IsLanHost() || Seat(1))) return false;
    }
    return true;
}

// RoundStarter takes the round's winner, and StartRound leaves it alone after round 1, so the
// winner opens the next round.
void ScoreRound() {
    Game.Phase = Phases::RoundScored;
    Game.HelpContext = 10;
    const int winner = RoundWinner(Game.CountingTotals[1], Game.CountingTotals[2]);
    Game.RoundStarter = uint8_t(winner);
    Game.RoundLoser = uint8_t(3 - winner);
    Game.RoundPoints = uint8_t(RoundPointsOf(Game.CountingTotals[1], Game.CountingTotals[2]));
    Game.MatchPoints[winner] = CheckedAdd(Game.MatchPoints[winner], int32_t(Game.RoundPoints));
}

void CloseRound() {
    Events().PlaySound(Game.RoundStarter == 1 ? "WKoBadX" : "WKoGutX", false);
    Events().DrawScoreboards();
    const bool wonLastTrick = LeaderPlayer() == 2;
    if (Game.MatchPoints[1] < Game.TargetPoints && Game.MatchPoints[2] < Game.TargetPoints) {
        Game.Button7Caption = RoundCaption::NextRound;
        Game.Phase = Phases::NextRoundPending;
        Game.Button7Enabled = IsComputerGame() || IsLanHost() || Seat(1);
    } else {
        Game.Button7Caption = RoundCaption::ToSumUpOfGame;
        Game.GameEndReached = true;
        Game.Phase = Phases::GameOver;
        // A LAN client that lost the last trick cannot sum up yet; it waits for the "o" the host
        // sends just below.
        Game.Button7Enabled =
            IsComputerGame() || IsLanHost() || (IsLanClient() && wonLastTrick) || Seat(1);
        if (IsLanHost() && wonLastTrick) Events().SendMessage(MessageChannel::Lan, "o");
    }
    // If the client won the last trick, the host collected first and stopped before closing. The
    // client now closes, and this message opens the host's button so that it can close too.
    if (IsLanClient() && wonLastTrick) Events().SendMessage(MessageChannel::Lan, "o");
    if (Seat(2) && wonLastTrick) Events().SendMessage(MessageChannel::Relay, "O");
}

void SumUpGame() {
    Game.GameEndReached = true;
    Game.GameResult =
        ComputeGameResult(Game.MatchPoints[1], Game.MatchPoints[2], Game.TargetPoints);
    Events().DrawScoreboards();
    // A result of 0 gets the same sound as a loss.
    Events().PlaySound(Game.GameResult < 1 ? "WKoBads" : "WKoGood", false);
    Game.GameSummedUp = true;
    Game.ScoreAfter = CheckedAdd(Game.ScoreBefore, Game.GameResult);
    if (!Game.TournamentGame) {
        FillScoreSheet(Game.GameNumber, CheckedAdd(Game.CurrentGame.KonL, int32_t(1)), 25,
                       Game.ScoreBefore, Game.GameResult, Game.RatingBefore,
                       Game.CurrentScoreSheet);
        Events().ShowScoreSheet();
    }
    Game.Button7Enabled = false;
    Game.Button8Enabled = true;
    // Seat 1 sends the result from both points of view, its own first: 264 goes out as 264 and
    // -264, each padded to five characters. The value is widened before the sign changes because
    // the lowest int32 has no positive counterpart.
    if (Seat(1))
        Events().SendMessage(MessageChannel::Relay, 'o' + PadLeft(Game.GameResult, 5) +
                                                        PadLeft(-int64_t(Game.GameResult), 5));
}

void PressRoundButton() {
    if (!Game.Button7Enabled) return;
    if (Game.RoundState == 1) {
        Game.RoundState = 2;
        Game.Button7Enabled = false;
        Game.Button7Caption = RoundCaption::Ok;
        Game.Timer1Enabled = true;
        Game.HelpContext = 5;
        if (IsLanHost()) Events().SendMessage(MessageChannel::Lan, "hsitkon2");
        if (Seat(1)) Events().SendMessage(MessageChannel::Relay, "hsitkon2");
        return;
    }
    // The phase is noted before CollectTrick changes it. A press that collects the last trick may
    // close the round and end the game, but the sum-up then needs another press.
    const int start = Game.Phase;
    bool closeNow = true;
    if (start == Phases::TrickComplete) closeNow = CollectTrick();
    // Tests the current phase, not the noted one, so a round scored by this very press is closed
    // at once, unless CollectTrick returned false to wait for the other side.
    if (Game.Phase == Phases::RoundScored) {
        if (closeNow) CloseRound();
    } else if (start == Phases::GameOver) {
        SumUpGame();
    } else if (start == Phases::NextRoundPending) {
        // A tournament game does not deal here: seat 1 locks its button and asks for the next
        // round through the relay.
        if (!Game.TournamentGame) {
            Game.Timer1Enabled = false;
            StartRound(1);
        } else if (Game.MySeat == 1) {
            Game.Button7Enabled = false;
            Events().SendMessage(MessageChannel::Relay, "bnext");
        }
    }
}

QString CaptionText(RoundCaption caption) {
    switch (caption) {
    case RoundCaption::ToBeginOfRound:
        return W::ToBeginOfRound();
    case RoundCaption::Ok:
        return W::RoundOk();
    case RoundCaption::NextRound:
        return W::NextRound();
    case RoundCaption::ToSumUpOfGame:
        return W::ToSumUpOfGame();
    }
    // Reached only by a value outside the four captions above, which gets an empty text.
    return {};
}
