#include "online/RatingGame.h"

#include "core/CoreState.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "engine/GameState.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/PendingWrites.h"
#include "online/WebTransport.h"
#include "platform/Dialogs.h"
#include "platform/HttpClient.h"
#include "words/Words.generated.h"

#include <QLoggingCategory>
#include <optional>

Q_LOGGING_CATEGORY(lcRatingGame, "zorvak.online.ratinggame")

namespace {

constexpr int32_t SessionLength = 25;

// The series entry the last closing result handed over to.
std::string g_closedSeries;

void WrongSound() {
    PlayWavResource(QStringLiteral("WWrongs"), false, Core.SoundOn);
}

void Read(TQivGame& record, bool& ok) {
    const TQivUser& u = Online.CurrentUser;
    // A failed read leaves an empty record, as the service would have none.
    TQivGame read;
    ReadGameRecord(SharedWebClient(), AccountServerAddress(), u.Nick, u.Pw, Online.GameKeyPrefix,
                   read, ok);
    record = ok ? read : TQivGame{};
}

// A charge or result of the signed-in account is still to be settled.
bool RecordPending() {
    const std::string& nick = Online.CurrentUser.Nick;
    return !PendingWrites::OfKind(PendingKind::Charge, "Nick", nick).empty() ||
           !PendingWrites::OfKind(PendingKind::Result, "Nick", nick).empty();
}

void AccountChanged(uint8_t userState) {
    if (auto* port = PortOf<TRatingGamePort>()) port->AccountChanged(userState);
}

} // namespace

bool CheckRatingGame() {
    Online.RatingGameReady = false;
    Online.RatingCheckEnabled = 1;
    Online.RatingGameOn = false;
    const uint8_t stateBefore = Game.UserState;
    const std::string nickBefore = Online.CurrentUser.Nick;

    if (auto* port = PortOf<TRatingGamePort>())
        port->ShowAccountWindow();
    else
        qCInfo(lcRatingGame) << "no account window yet: the rating game is not offered";

    if (Game.UserState == UserStates::RatingGame) {
        // A charge or a result of this account that an earlier click could
        // not tell is settled first; while one still cannot be, the record
        // on the service is not known, so nothing is charged on top of it.
        FinishPendingWrites();
        const bool settled = !RecordPending();
        bool readOk = false;
        if (settled) Read(Game.CurrentGame, readOk);
        bool charged = false;
        if (readOk) {
            const TQivGame asRead = Game.CurrentGame;
            TQivGame charge = asRead;
            const int32_t k = asRead.Kon, n = Game.DealsPerGame;
            charge.Kon = k + n;
            charge.Rating =
                RatingAfterDeals(k + n, n, Game.RatingAdvanceCharge, SessionLength, asRead.Rating);
            charge.KonL = 0;
            charge.Score = 0;
            // A lost reply is told by the record; a charge that cannot be
            // told is put back once the record shows it, now or at the next
            // chance, and the outcome stays a failure. No pause: the click
            // holds the window only for its requests.
            charged = SendCharge(asRead, charge) == TWriteOutcome::Landed;
            // In memory the record stays as read.
            Game.CurrentGame = asRead;
            if (!charged) WrongSound();
        }
        Online.RatingGameReady = charged;
    } else {
        Online.RatingGameReady = false;
    }

    if (Online.RatingGameReady) {
        Online.RatingGameOn = true;
        Game.PlayerSlot = 7;
        Game.TableActive = true;
        return true;
    }
    if (Game.UserState == UserStates::RatingGame) {
        ShowLinkMessage(W::CouldNotConnectToServer(), QString(), QString());
        Game.UserState = UserStates::SignedOut;
        AccountChanged(1);
        return false;
    }
    if (Game.UserState != stateBefore || Online.CurrentUser.Nick != nickBefore)
        AccountChanged(Game.UserState);
    return false;
}

std::string ClosedSeriesEntry() {
    return g_closedSeries;
}

bool UpdateRatingGameRecord(int32_t gameResult, int32_t sessionScore) {
    g_closedSeries.clear();
    if (Game.UserState != UserStates::RatingGame) {
        Online.RatingGameOn = false;
        return false;
    }
    const int32_t kL = Game.CurrentGame.KonL;
    const bool closes = kL + Game.DealsPerGame >= SessionLength;
    // The record to save is worked out once, from the first good read. A
    // save whose reply was lost may have reached the service all the same:
    // a retry sends this very record again (the save sets every field, so a
    // second one changes nothing), never the result added to a re-read
    // record that may hold it already.
    std::optional<TQivGame> asRead, settled;
    TPendingWrite pending;
    bool closed = false;
    // A "Repeat?" answered Yes is a step of its own: a fresh budget, and the
    // site that timed out before is asked again.
    std::optional<HttpAction> repeat;
    for (bool again = false;; again = true) {
        if (!settled) {
            bool readOk = false;
            Read(Game.CurrentGame, readOk);
            // The charge before the game counted it, so a record of no games
            // now is a failed read, never an account to save over.
            if (readOk && Game.CurrentGame.Kon == 0) readOk = false;
            if (readOk) {
                asRead = Game.CurrentGame;
                TQivGame g = *asRead;
                g.Rating = RatingAddPoints(g.Kon, gameResult, Game.RatingAdvanceCharge,
                                           SessionLength, g.Rating);
                if (closes) {
                    if (g.Best < sessionScore) g.Best = sessionScore;
                    g.Sessions += 1;
                    g.KonL = 0;
                    g.Score = 0;
                } else {
                    g.KonL = kL + Game.DealsPerGame;
                    g.Score = sessionScore;
                }
                settled = g;
                // Kept before it is sent, with the series it may close.
                const TQivUser& u = Online.CurrentUser;
                pending.Kind = PendingKind::Result;
                pending.Set("Nick", u.Nick);
                pending.SetRecord("Read", *asRead);
                pending.SetRecord("Settled", g);
                pending.Set("Closes", closes ? "1" : "0");
                pending.Set("City", u.City);
                pending.Set("Country", u.Country1);
                pending.Set("Sex", std::string(1, u.Sex));
                pending.Set("Score", sessionScore);
                const std::string id = PendingWrites::Keep(pending);
                if (id.empty()) {
                    // Not kept, not sent: told as a failed save.
                    settled.reset();
                } else {
                    pending.Set("Id", id);
                }
                again = false;
            }
        }
        bool saved = false;
        if (settled) {
            // A repeat reads first: the save that failed may have arrived.
            // A result that closes the series hands over to its entry.
            const TWriteOutcome result = AdvanceResult(pending, again);
            saved = result == TWriteOutcome::Landed;
            // Ended and told: a repeat would send what cannot be told.
            if (result == TWriteOutcome::CannotTell) {
                Game.CurrentGame = *asRead;
                Game.CurrentGame.KonL = kL;
                break;
            }
            if (saved) {
                Game.CurrentGame = *settled;
                closed = closes;
                if (closes) g_closedSeries = pending.Id();
            } else {
                Game.CurrentGame = *asRead;
                Game.CurrentGame.KonL = kL;
            }
        }
        if (saved) break;
        const auto answer = Dialogs::MessageDlg(
            W::CouldNotConnectToServer() + QStringLiteral("\n\r") + W::RepeatQuestion(),
            Dialogs::MsgType::Confirmation, Dialogs::mbYes | Dialogs::mbNo);
        // After No a result that was kept is finished at the next chance.
        if (answer != Dialogs::Result::Yes) break;
        Game.CurrentGame.KonL = kL;
        repeat.reset();
        repeat.emplace(HttpAction::Fresh);
    }
    Online.RatingGameReady = false;
    Online.RatingGameOn = false;
    return closed;
}
