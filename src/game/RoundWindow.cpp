#include "game/RoundWindow.h"

#include "game/GifRecorder.h"

#include "core/CardDrawing.h"
#include "core/CardPictures.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Resources.h"
#include "core/TableGate.h"
#include "engine/RoundRules.h"
#include "game/CardFlight.h"
#include "game/HandView.h"
#include "game/LanPlay.h"
#include "game/MainWindow.h"
#include "game/NamePlates.h"
#include "game/Scoreboard.h"
#include "game/SidePanels.h"
#include "game/TableLayout.h"
#include "game/TournamentPlay.h"
#include "online/OnlineState.h"
#include "platform/Checked.h"
#include "platform/Dialogs.h"
#include "words/Words.generated.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRoundWindow, "zorvak.game.roundwindow")

namespace {

// The left edge of a card centred on player p's hand zone.
int32_t HandCentreX(int p) {
    const double left = TableView.HandZone.Left[p];
    const double right = TableView.HandZone.Right[p];
    return RoundHalfEven(left + (right - left) / 2 - Core.CardWidth / 2.0);
}

// Player p's card place on the table, in window pixels.
QPoint TablePlace(int p) {
    return {ScaleSize(Game.TableCardX[p]) + TableView.TableZone.Left,
            ScaleSize(Game.TableCardY[p]) + TableView.TableZone.Top};
}

void Show(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets)
        w->setVisible(on);
}

// Before the deal: the table laid out for the window size, the zones of a
// two-player game shown, and the table cleared to the background.
void BeforeDeal(TForm1& form) {
    // A recorded round takes the recorder's background before anything is
    // drawn.
    if (Core.SaveGamesAsGif) StartRoundRecording(form);
    PickWeekdayBack();
    if (Core.MusicOn && form.MediaPlayer1()) PlayMidi(false, *form.MediaPlayer1());
    form.Quit->setEnabled(true);
    form.GenCount->setEnabled(true);
    form.ChangeName->setEnabled(!Core.NetworkGame && !Game.TournamentGame &&
                                Game.UserState < UserStates::RatingGame);
    form.Button8->setText(W::ExitToMenu());
    LayoutTable(form);
    Show({form.ImTimer1, form.ImTimer2, form.ImTimer3, form.ImTimer4}, false);
    Show({form.ImageCards1, form.ImageCards2, form.ImageTab1, form.ImageTab2, form.ImageSay1,
          form.ImageSay2, form.ImageKoloda, form.ImageStol, form.ImageKon},
         true);
    Show({form.ImageCards3, form.ImageCards4, form.ImageTab3, form.ImageTab4, form.ImageSay3,
          form.ImageSay4, form.ImageHelp},
         false);
    DrawTableSlot(form, 0);
    DrawNamePlate(form, 1, std::string(), 'n');
    DrawNamePlate(form, 2, std::string(), 'n');
    DrawTable(form.ImageKoloda->Picture(), TableView.StockZone.Left, TableView.StockZone.Top,
              StockBackgroundOnly);
    for (int p = 1; p <= 2; ++p) {
        ImageControl* hand = HandImage(form, p);
        DrawBackgroundUnder(hand->Picture(), TableView.HandZone.Left[p], TableView.HandZone.Top[p]);
        hand->update();
    }
    Game.AccountNick = Online.CurrentUser.Nick;
}

// After the deal: the round panel, the round buttons and the game's hint.
void AfterDeal(TForm1& form) {
    DrawRoundPanel(form);
    LayoutRoundButtons(form);
    form.Button7->show();
    form.Button8->show();
    ShowTableChat(form);
    form.Timer1->setInterval(200);
    form.SyncRoundControls();
    form.ImageKon->setToolTip(
        W::GameCounter() +
        QStringLiteral(": %1 / %2").arg(Game.GameNumber).arg(Game.TournamentGame ? 1 : 25));
    form.update();
    TakeFirstGifFrame(form);
}

// A LAN client waiting for the host's first deal shows that it waits.
void ShowAwaitingDeal(TForm1& form) {
    ImageControl* hand = form.ImageCards1;
    TCanvas canvas(&hand->Picture());
    SetDecorFont(canvas, 24);
    const QString text = W::ExpectationOfServer();
    DrawTextCentered(text, 0, hand->width(), ScaleSize(40), canvas);
    hand->update();
    Events().DrawScoreboards();
}

// A round that could not be dealt: its recording is dropped, and the menu
// comes back with a word on the club file.
void AbandonRoundStart(TForm1& form) {
    form.TimerGIF->stop();
    GifRec.Frames.clear();
    GifRec.RecordedFrameCount = 0;
    GifRec.LastRecordedFrame = QImage();
    RefreshSidePanels(form);
    const QString path = ClubFileOfGame();
    // The rebuilt menu's records table tells of a file it cannot read
    // ("Can`t find the file"); one it reads but whose record is damaged is
    // told here.
    const auto lines = ReadClubFileLines(path, 9);
    const bool menuTellsIt = !lines || lines->size() < 9;
    ReturnToMenu(form);
    if (!menuTellsIt)
        Dialogs::ErrorBox(W::IncorrectFile() + QStringLiteral(" \"") + path +
                          QStringLiteral("\"!"));
}

} // namespace

// ---- Messages held back ----

bool TableHoldsMessages() {
    return TableView.CardInFlight || (TableGate::HeldBeyondRemote() && Game.TableActive);
}

// ---- The table's events ----

void WindowTableEvents::DrawHand(int player, bool faceUp) {
    DrawHandImage(form_, player, faceUp);
    HandImage(form_, player)->repaint();
}

void WindowTableEvents::DrawTable(int stockIndex) {
    ::DrawTable(form_.ImageKoloda->Picture(), TableView.StockZone.Left, TableView.StockZone.Top,
                stockIndex);
    form_.ImageKoloda->repaint();
}

void WindowTableEvents::DrawTableSlot(int player) {
    ::DrawTableSlot(form_, player);
    form_.ImageStol->repaint();
}

void WindowTableEvents::DrawTableCard(int player) {
    DrawCardAt(ScaleSize(Game.TableCardX[player]), ScaleSize(Game.TableCardY[player]),
               Game.TableCard[player], form_.ImageStol->Picture());
    form_.ImageStol->repaint();
}

void WindowTableEvents::DrawScoreboards() {
    // The engine redraws the boards at four moments, told apart by the phase:
    // a trick decided (3), a round scored (4), a game summed up (5), and a
    // round dealt (any other).
    for (int p = 1; p <= 2; ++p) {
        ImageControl& board = *ScoreImage(form_, p);
        switch (Game.Phase) {
        case Phases::TrickComplete: {
            const int winner = LeaderPlayer();
            ::DrawScoreboard(p, board, p == winner, Game.CountingTotals[p], ScoreUnchanged,
                             ScoreUnchanged, false);
            break;
        }
        case Phases::RoundScored: {
            const bool won = p == Game.RoundStarter;
            ::DrawScoreboard(p, board, won, Game.CountingTotals[p], Game.MatchPoints[p],
                             won ? int32_t(Game.RoundPoints) : ScoreBlank, false);
            break;
        }
        case Phases::GameOver: {
            const int32_t result = p == 2 ? Game.GameResult : -Game.GameResult;
            ::DrawScoreboard(p, board, p == Game.RoundStarter, result, Game.MatchPoints[p],
                             ScoreBlank, false);
            break;
        }
        default:
            ::DrawScoreboard(p, board, p == Game.RoundStarter, 0, Game.MatchPoints[p],
                             ScoreUnchanged, true);
            break;
        }
    }
}

void WindowTableEvents::DrawNamePlates() {
    for (int p = 1; p <= 2; ++p)
        DrawNamePlate(form_, p, Game.PlayerNames[p], 'y');
}

void WindowTableEvents::FlyCardToTable(int player, int /*slot*/, int fromX, const TStr2& code) {
    HandImage(form_, player)->repaint();
    const int32_t x0 = player == 1 ? HandCentreX(1) : fromX + TableView.HandZone.Left[2];
    const int32_t y0 = TableView.HandZone.Top[player];
    const QPoint to = TablePlace(player);
    FlyCard(form_, x0, y0, to.x(), to.y(), code, true);
}

void WindowTableEvents::FlyCardOff(int player, int winner, const TStr2& code) {
    form_.ImageStol->repaint();
    const QPoint from = TablePlace(player);
    const int32_t y1 = winner == 1 ? -Core.CardHeight : Core.MainClientHeight;
    FlyCard(form_, from.x(), from.y(), HandCentreX(winner), y1, code, true);
}

void WindowTableEvents::FlyCardFromStock(int player) {
    form_.ImageKoloda->repaint();
    FlyCard(form_, TableView.StockZone.Left + ScaleSize(12), TableView.StockZone.Top,
            HandCentreX(player), TableView.HandZone.Top[player], TStr2(Cards::FaceDown), true);
}

void WindowTableEvents::PlaySound(std::string_view name, bool wait) {
    PlayWavResource(QString::fromLatin1(name.data(), qsizetype(name.size())), wait, Core.SoundOn);
}

void WindowTableEvents::ShowScoreSheet() {
    if (auto* port = PortOf<TRoundWindowPort>()) port->ShowScoreSheet();
}

void WindowTableEvents::SendMessage(MessageChannel channel, const std::string& text) {
    if (auto* port = PortOf<TRoundWindowPort>()) port->SendMessage(channel, text);
}

int WindowTableEvents::HandZoneWidth(int player) {
    return HandLayoutWidth(player);
}

// ---- The round on the window ----

StartRoundResult StartRoundOnWindow(TForm1& form, int mode) {
    BeforeDeal(form);
    const StartRoundResult result = StartRound(mode);
    if (result == StartRoundResult::AwaitingDeal) {
        DrawRoundPanel(form);
        ShowTableChat(form, true);
        ShowAwaitingDeal(form);
        return result;
    }
    AfterDeal(form);
    return result;
}

void PressRoundButtonOnWindow(TForm1& form) {
    // The press that deals the next round lays the table out for it first.
    const bool deals = Game.Button7Enabled && Game.RoundState == 2 &&
                       Game.Phase == Phases::NextRoundPending && !Game.TournamentGame;
    if (deals) BeforeDeal(form);
    const bool pressed = Game.Button7Enabled;
    PressRoundButton();
    if (pressed) TournamentStepTaken();
    // A scored round ends its recording.
    if (form.TimerGIF->isActive() && Game.Phase >= Phases::RoundScored) {
        CaptureGifFrame(form);
        SaveGameGif(form);
    }
    if (deals) AfterDeal(form);
    form.SyncRoundControls();
}

void StartLocalGame(TForm1& form) {
    // A tournament game left by its exit button is over: this one is local.
    LeaveTournamentGame(form);
    Win.MenuScreenShowing = false;
    try {
        StartRoundOnWindow(form, 0);
    } catch (const std::exception& e) {
        // The player's record could not be read: the club file went away or
        // was damaged after the menu was built.
        qCWarning(lcRoundWindow) << "the game did not start:" << e.what();
        AbandonRoundStart(form);
    }
}

void StartNewPlayerGame(TForm1& form, const std::string& name, const std::string& password) {
    Game.PlayerSlot = 6;
    auto& slot = Club.CurrentSlot;
    slot[0] = name.substr(0, 20);
    slot[0].resize(20, ' ');
    slot[1] = PadSlotPassword(password);
    slot[2] = EncodeSlotPassword(slot[1]);
    slot[3] = "  0";
    slot[4] = "     0";
    StartLocalGame(form);
}

void ReturnToMenu(TForm1& form) {
    if (Game.UserState == UserStates::RatingGame) Game.UserState = UserStates::SignedIn;
    HideTableZones(form);
    Win.MenuScreenShowing = true;
    Game.TableActive = false;
    form.ShowMainScreen(0);
    form.Timer1->start();
    if (Core.MusicOn && form.MediaPlayer1()) PlayMidi(true, *form.MediaPlayer1());
    form.HelpContext = 1;
}
