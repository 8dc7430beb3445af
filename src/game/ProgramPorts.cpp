/*
 * Answers the port calls of the lower parts mostly by passing them on to free functions, adding
 * the main form where they need it. Many of those functions bear the same name as the method that
 * calls them, so the leading :: keeps such a call from coming back to the method itself. What else
 * the calls need is read from program-wide state such as Core, Online and Notices at the moment of
 * the call. The chat, server write and account windows are run with exec(), so their callers go on
 * only after the window has closed.
 */
#include "game/ProgramPorts.h"

#include <QApplication>
#include <QPainter>
#include <QThread>

#include "core/CoreState.h"
#include "core/Resources.h"
#include "engine/GameState.h"
#include "extras/CalendarTiles.h"
#include "game/EndCycleWindow.h"
#include "game/LanPlay.h"
#include "game/MainWindow.h"
#include "game/MenuScreen.h"
#include "game/MusicPlayer.h"
#include "game/Radio.h"
#include "game/ScoreSheetWindow.h"
#include "game/TournamentPlay.h"
#include "netplay/LanSockets.h"
#include "online/AccountTabs.h"
#include "online/ChatWindow.h"
#include "online/OnlineState.h"
#include "online/PassportWindow.h"
#include "online/ScoreWriteWindow.h"
#include "online/ServerTables.h"
#include "online/TourServer.h"
#include "online/TourTopTen.h"
#include "online/TourTopTenWindow.h"
#include "online/WebTransport.h"

namespace {

// The windows open over the main window that lives when they are asked
// for, never over one captured when the ports were made.
QWidget* MainForm() {
    // The search goes by object name, so the main window has to keep the name "Form1". Without a
    // match the result is null and a window made with it simply has no parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1")) return w;
    return nullptr;
}

// The port carries the addresses of the fields in Notices, not their values: what is changed
// through it changes the program's own notice state, with no copying back afterwards.
TChatPort NoticesChatPort() {
    TChatPort port;
    port.ChatLastNumber = &Notices.ChatLastNumber;
    port.ChatShownNumber = &Notices.ChatShownNumber;
    port.ChatNewestAtBottom = &Notices.ChatNewestAtBottom;
    port.ChatOpenOnNew = &Notices.ChatOpenOnNew;
    port.SaveChatNoticeState = [] { SaveChatNoticeState(); };
    return port;
}

} // namespace

// ---- The menu screen ----

void TProgramPorts::ShowMainScreen(int mode) {
    form_.ShowMainScreen(mode);
}

// The number is cut to a byte on the way, so only 0 to 255 arrive unchanged.
void TProgramPorts::DrawMusicButtons(int button, bool pressed) {
    ::DrawMusicButtons(uint8_t(button), pressed);
}

// ---- The options window ----

bool TProgramPorts::MenuScreenShowing() {
    return Win.MenuScreenShowing;
}

// The order is that of the layers: the background goes first because it would cover whatever was
// drawn on the canvas before it.
void TProgramPorts::RedrawMainScreen() {
    // Both pictures have to be there: a painter cannot work on a null canvas, and before the
    // background is loaded there is nothing to lay down.
    if (!form_.Canvas.isNull() && !Core.BackgroundJpeg.isNull()) {
        QPainter p(&form_.Canvas);
        p.drawImage(0, 0, Core.BackgroundJpeg);
    }
    // update() only asks for a paint event and does not paint at once, so the drawing steps below
    // can still be part of it.
    form_.update();
    RefreshMainButtons();
    ::DrawLanguageCaption(form_);
    ::DrawModeCaption(form_, Core.NetworkGame);
    ::ShowCalendarTiles(form_);
    DrawLinksPanel(form_);
    AnimateNoticeIcons(form_, Panels.NewsNoticeState, Panels.ChatNoticeState);
    DrawRadioIndicator(form_);
    DrawTitlePicture(form_);
    // The music buttons are numbered from 1, and all three are drawn released.
    for (uint8_t b = 1; b <= 3; ++b)
        ::DrawMusicButtons(b, false);
}

void TProgramPorts::ShowCalendarTiles() {
    ::ShowCalendarTiles(form_);
}

// The caption follows the argument, whereas RedrawMainScreen takes the mode from Core.NetworkGame.
void TProgramPorts::NetworkChanged(bool network) {
    ::DrawModeCaption(form_, network);
    ShowRecordsTable(form_, Core.RecordsViewMode, RecordsClubFile());
}

void TProgramPorts::PlayMidi(bool play) {
    // Without a media player the request is dropped, for starting and stopping alike.
    if (form_.MediaPlayer1()) ::PlayMidi(play, *form_.MediaPlayer1());
}

void TProgramPorts::MenuAnimations(bool animate) {
    // Each animation is paired with the frame it rests on, since the two may rest on different
    // ones.
    const std::pair<TGifAnimator*, int> gifs[2] = {{form_.RxGIFAn1, Menu.GifStillFrame1},
                                                   {form_.RxGIFAn2, Menu.GifStillFrame2}};
    for (const auto& [gif, still] : gifs) {
        if (animate) {
            gif->SetFrameIndex(0);
            gif->SetAnimate(true);
        } else {
            // Stopping comes before the still frame is set; the other way round, a running
            // animation could step on from that frame before it halts.
            gif->SetAnimate(false);
            gif->SetFrameIndex(still);
        }
    }
}

void TProgramPorts::LoadMedalGlyphs() {
    ::LoadMedalGlyphs(form_);
}

void TProgramPorts::LoadRadioDefaults(bool fetchListAgain) {
    ::LoadRadioDefaults(fetchListAgain);
}

void TProgramPorts::ShowPassportWindow() {
    // Through the port, so that a passport of a test's own answers here too.
    if (auto* passport = PortOf<TPassportPort>()) passport->ShowPassport();
}

// ---- Captions ----

void TProgramPorts::LayoutOptionsWindow() {
    // FormOptions is null while there is no options window. This call and the two after it then do
    // nothing.
    if (FormOptions) FormOptions->LayoutOptionsWindow();
}

void TProgramPorts::OptionsCaptions() {
    if (FormOptions) FormOptions->OptionsCaptions();
}

void TProgramPorts::DrawLanguageFlag() {
    if (FormOptions) FormOptions->DrawLanguageFlag();
}

bool TProgramPorts::IntroShowing() {
    return Win.IntroShowing;
}

void TProgramPorts::DrawLanguageCaption() {
    ::DrawLanguageCaption(form_);
}

void TProgramPorts::DrawModeCaption(bool network) {
    ::DrawModeCaption(form_, network);
}

// ---- Side panels, notices, radio ----

bool TProgramPorts::DrawCalendarTiles(const QString& fontName, int daySize, int monthSize,
                                      uint8_t& tileCount, TInfoCal& tiles, uint8_t language) {
    return ::DrawCalendarTiles(fontName, daySize, monthSize, tileCount, tiles, language);
}

void TProgramPorts::ShowChatWindow() {
    (new TFormChat(NoticesChatPort(), MainForm()))->exec();
}

void TProgramPorts::StartRadioStream() {
    ::StartRadioStream();
}

void TProgramPorts::StopRadioStream() {
    ::StopRadioStream();
}

// ---- The round ----

void TProgramPorts::ShowScoreSheet() {
    ::ShowScoreSheet(&form_);
}

void TProgramPorts::SendMessage(MessageChannel channel, const std::string& text) {
    SendTableMessage(channel, text);
}

// ---- The end of a game ----

void TProgramPorts::RefreshSidePanels() {
    ::RefreshSidePanels(form_);
}

void TProgramPorts::DrawWaitBar(bool shown) {
    ::DrawWaitBar(form_, shown);
}

void TProgramPorts::ShowServerWriteWindow() {
    (new TFormServerWrite(MainForm()))->exec();
}

int32_t TProgramPorts::ReadRatingPlace(bool& ok, int32_t& games, int32_t& rating) {
    // The tournament nick goes first; the nick of Online.CurrentUser serves only when that one is
    // empty.
    const std::string& nick =
        Game.MyTourClient.Nick.empty() ? Online.CurrentUser.Nick : Game.MyTourClient.Nick;
    // The flag ok stands first in the port's method but last in the free function, so the
    // arguments change places here.
    return ::ReadRatingPlace(SharedWebClient(), TourServerAddress(), OnlineGameId, nick, games,
                             rating, ok);
}

void TProgramPorts::ShowEndCycleWindow() {
    ::ShowEndCycleWindow(&form_);
}

void TProgramPorts::CloseLanSocket(uint8_t netRole) {
    ::CloseLanSocket(netRole);
}

// ---- The account ----

void TProgramPorts::ShowAccountWindow() {
    (new TFAcc1(&form_))->exec();
}

void TProgramPorts::AccountChanged(uint8_t userState) {
    DrawMainAccountIcon(form_, userState);
    form_.ShowMainScreen(0);
}

void TProgramPorts::MakeTab(TFAcc1& window, int tab) {
    // The index is used before the switch sorts out the tab numbers, so even a number that makes
    // no tab must lie within TabSheets.
    QWidget* page = window.TabSheets[size_t(tab)];
    const TAccountTabLinks links{Online.GameRecordReadOk, Online.TopTenReadOk};
    TAccountTab* made = nullptr;
    switch (tab) {
    case 2:
        made = new TResultsTab(page, links);
        break;
    case 3:
        made = new TTopTenTab(page, links);
        break;
    case 4:
        made = new TQivsTab(page);
        break;
    case 5:
        made = new TAboutMeTab(page);
        break;
    case 6:
        made = new TPresidentTab(page);
        break;
    // Pages without a tab class of their own, such as 0 and 1, are left as they are.
    default:
        return;
    }
    // The page is the tab's parent, and DrawTab later finds the tab through it. A child added to a
    // page that is already visible stays hidden until show() is called.
    made->raise();
    made->show();
}

void TProgramPorts::DrawTab(TFAcc1& window, int tab) {
    QWidget* page = window.TabSheets[size_t(tab)];
    if (!page) return;
    // Only direct children count, so a widget deeper inside a tab is not mistaken for it. A page
    // whose tab was never made draws nothing.
    if (auto* t = page->findChild<TAccountTab*>(QString(), Qt::FindDirectChildrenOnly))
        t->DrawTab();
}

void TProgramPorts::ShowPassport() {
    // The passport opens over the window that asked for it.
    ::ShowPassportWindow(QApplication::activeWindow());
}

// ---- The tournament lobby ----

void TProgramPorts::ShowTopTen(QWidget* parent) {
    OpenTournamentTopTen(parent);
}

// The port's mode argument is ignored: each value starts the game in the same way.
void TProgramPorts::StartTournamentGame(int) {
    // The lobby's deal reaches the table through the relay's window events;
    // this is the lobby's own way in.
    ::StartTournamentGame(form_);
}

int32_t TProgramPorts::ReadOwnPlace(int32_t score, bool& ok) {
    // The place is the answer to a write: the score is sent as a TourKindScore value, and the
    // call's result is handed back as the place.
    return WriteTourValue(SharedWebClient(), TourServerAddress(), OnlineGameId, TourKindScore,
                          score, ok);
}
