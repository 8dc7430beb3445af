#include "game/EndOfGame.h"

#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Numbers.h"
#include "core/Resources.h"
#include "engine/GameState.h"
#include "engine/HistoryFiles.h"
#include "game/EndCycleWindow.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "game/TableLayout.h"
#include "netplay/LanSockets.h"
#include "online/Accounts.h"
#include "online/GameStats.h"
#include "online/OnlineState.h"
#include "online/PendingWrites.h"
#include "online/RatingGame.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "words/Words.generated.h"

#include <QLoggingCategory>
#include <optional>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcEndOfGame, "zorvak.game.endofgame")

namespace {

constexpr int HistoryNameWidth = 51;

// The two names of a network or tournament game, the own one first.
std::string BothNames() {
    return TrimRight(Game.PlayerNames[2]) + "/" + TrimRight(Game.PlayerNames[1]);
}

void ShowEndCycle(TForm1& form) {
    if (auto* port = PortOf<TEndOfGamePort>())
        port->ShowEndCycleWindow();
    else
        ShowEndCycleWindow(&form);
}

// Writes a closed account series to the world table until it goes through
// or the player gives up; the end-of-cycle window tells the place. The
// write is kept in the journal of pending writes before it goes out. A
// write that failed may have reached the table with its reply lost, so a
// repeat first reads the table: a row that is there is not written again,
// and while the table cannot be read nothing is written. A Yes to "Repeat?"
// is a step of its own (a fresh budget; the table is asked again however it
// answered before); after No the series is finished at the next chance.
void WriteAccountSeries(TForm1& form) {
    const TQivUser& u = Online.CurrentUser;
    // The result that closed the series handed over to its entry.
    std::optional<TPendingWrite> kept = PendingWrites::Find(ClosedSeriesEntry());
    // A result not handed over yet (its store failed) does so at the next
    // chance: a series of its own now would write the row twice.
    if (kept && kept->Kind == PendingKind::Result) {
        kept.reset();
    } else if (!kept || kept->Kind != PendingKind::Series) {
        TPendingWrite series;
        series.Kind = PendingKind::Series;
        series.Set("Nick", u.Nick);
        series.Set("City", u.City);
        series.Set("Country", u.Country1);
        series.Set("Sex", std::string(1, u.Sex));
        series.Set("Score", Game.ScoreAfter);
        series.Set("Step", "count");
        const std::string id = PendingWrites::Keep(series);
        if (!id.empty()) {
            series.Set("Id", id);
            kept = series;
        } else {
            kept.reset();
        }
    }
    std::optional<HttpAction> repeat;
    for (bool again = false;; again = true) {
        // Not kept, not written: told as a write that failed.
        const TWriteOutcome row = kept ? AdvanceSeries(*kept, again) : TWriteOutcome::Unknown;
        // Ended and told: a repeat would write what cannot be told.
        if (row == TWriteOutcome::CannotTell) return;
        if (row == TWriteOutcome::Landed) {
            if (Game.QivsEarned >= 0) {
                bool balanceOk = false;
                const int32_t balance =
                    ReadQivsBalance(SharedWebClient(), AccountServerAddress(), u.Nick, balanceOk);
                if (balanceOk) Online.CurrentUser.R04 = balance;
            }
            ShowEndCycle(form);
            return;
        }
        if (Dialogs::MessageDlg(W::UnableToWriteResult() + QLatin1Char(' ') + W::RepeatQuestion(),
                                Dialogs::MsgType::Confirmation,
                                Dialogs::mbYes | Dialogs::mbNo) != Dialogs::Result::Yes)
            return;
        repeat.reset();
        repeat.emplace(HttpAction::Fresh);
    }
}

} // namespace

void FinishGame(TForm1& form, int32_t gameResult, int deals) {
    (void)deals; // one deal makes a game
    const TEndOfGamePlan plan = PlanEndOfGame(Game.UserState);
    const bool tournament = plan.Tournament;
    const bool lan = plan.Lan;

    // 1. The table goes; the wait bar shows while the services are asked.
    auto* port = PortOf<TEndOfGamePort>();
    if (port) port->RefreshSidePanels();
    HideTableZones(form);
    if (port) port->DrawWaitBar(true);

    // 2. The account's rating game is settled first.
    const bool seriesClosed = UpdateRatingGameRecord(gameResult, Game.ScoreAfter);

    // 3. The new rating.
    if (!tournament) {
        if (Game.UserState <= UserStates::SignedIn) {
            try {
                Game.RatingAfter = AverageRating(Game.GameNumber, gameResult, Game.RatingBefore);
            } catch (const std::exception& e) {
                // A games column that is no number: the rating stays.
                qCWarning(lcEndOfGame) << "rating not averaged:" << e.what();
                Game.RatingAfter = Game.RatingBefore;
            }
        } else {
            Game.RatingAfter = Game.CurrentGame.Rating;
        }
    }
    if (port) port->DrawWaitBar(false);

    // 5. The history entry and the club slot line.
    HisStr entry = BuildHistoryEntry(gameResult, Game.RatingAfter, Game.UserState);
    const std::string slotLine =
        BuildClubSlotLine(Club.CurrentSlot[0], Game.RatingAfter, Game.GameNumber, Game.ScoreAfter,
                          Club.CurrentSlot[2]);

    // 6. A tournament game is filed with the change of the tournament score.
    if (tournament) {
        entry.HName = BothNames().substr(0, HistoryNameWidth);
        entry.HKon = 1;
        bool ok = false;
        int32_t games = 0, rating = 0, score = -1;
        if (port)
            score = port->ReadRatingPlace(ok, games, rating);
        else
            qCInfo(lcEndOfGame) << "no tournament service yet: the tournament score is not read";
        // A reply without the record gives the place -1: nothing was read.
        if (ok && score >= 0) {
            entry.HRei = rating;
            entry.HRes = score - Game.MyTourClient.Score;
        } else {
            // Nothing read: the game's own result and the seat's rating
            // rather than a made-up -1.
            entry.HRei = Game.MyTourClient.Rating;
            entry.HRes = gameResult;
        }
    }

    // 7. The history.
    AppendHistory({entry});

    // 8. The statistics post; its success does not matter here.
    Game.GameResult = gameResult;
    {
        bool ok = false;
        PostGameResults(SharedWebClient(), Core.StatServer, Win.GameId,
                        GameResultValues(lan, tournament, lan && Game.NetRole == NetRoles::Host,
                                         tournament && Game.MySeat == 1, Game.GameNumber,
                                         gameResult),
                        ok);
    }

    const bool cycleEnd = plan.CycleEnd;
    // 9. A cycle's end has the end-of-cycle window's own sounds.
    if (!cycleEnd) {
        if (gameResult > 0) PlayWavResource(QStringLiteral("WKoGood"), false, Core.SoundOn);
        if (gameResult < 0) PlayWavResource(QStringLiteral("WKoBads"), false, Core.SoundOn);
    }

    // 10. The club file of a local player.
    const bool localPlayer = plan.LocalPlayer;
    if (localPlayer) {
        Game.CycleComplete = cycleEnd;
        const QString club =
            Folders::ProgramFolder() + QLatin1String(lan ? ClubFileNetName : ClubFileLocalName);
        DeleteClubSlot(club, Game.PlayerSlot);
        try {
            const ClubInsertResult r = InsertClubResult(slotLine, club, Game.CycleComplete);
            if (Game.CycleComplete) {
                Game.LastSessionPlace = r.Place;
                Game.LastSessionScore = r.Score;
            }
        } catch (const std::invalid_argument& e) {
            // Our own line is always well formed; log it should it ever not be.
            qCWarning(lcEndOfGame) << "slot line not filed:" << e.what();
        }
    }

    // 11. The LAN connection ends with the game.
    if (plan.CloseConnection) {
        if (port)
            port->CloseLanSocket(Game.NetRole);
        else
            CloseLanSocket(Game.NetRole);
    }

    // 12. The cycle windows of a local player.
    if (plan.ShowCycleWindows) {
        ShowEndCycle(form);
        if (plan.SendCycleToTopTen) {
            Game.CycleScore = Game.ScoreAfter;
            Game.TopTenPlace = -1;
            if (port)
                port->ShowServerWriteWindow();
            else
                qCInfo(lcEndOfGame) << "no World Top Ten send window yet: the cycle is not sent";
        }
    }

    // 13. An account's closed series goes to the world table.
    if (WritesAccountSeries(plan, Game.UserState, seriesClosed)) WriteAccountSeries(form);

    // 14-16. Back to the menu (ReturnToMenu lowers UserState 3 to 2).
    ReturnToMenu(form);
}
