/*
 * Runs the tournament lobby: it reads the tables, the server state and the player's rating from
 * the web service, shows them, and takes or frees a seat there. Taking a seat also opens the relay
 * connection CS, whose events pass through the relay client to the event object here and on to the
 * main window's side once that is set. Tour.LobbyTable and Tour.LobbySeat, both 0 when no seat is
 * held, decide what a click does and whether the window may close. Two timers run while it is
 * open: one repeats the refresh, the other answers a failed relay connection.
 */
#include "netplay/TourLobby.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/HintBalloon.h"
#include "core/ImageControl.h"
#include "core/LinkMessage.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/ServerPages.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "netplay/RelaySocket.h"
#include "netplay/TourRelay.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/ProgramState.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcLobby, "zorvak.netplay.lobby", QtInfoMsg)

LobbyState Lobby;
namespace {
const TStateReset LobbyReset([] { Lobby = LobbyState{}; });
}

// ---- The relay client the lobby and the game share ----

namespace {

const QString NoConnect = QStringLiteral("No Connect");
const QString ServerOff = QStringLiteral("Server Off");

// The relay client's events: the connection is the program's CS; the lobby
// closes on the first deal and hands the round to the main window; the
// rest goes to the main window's side once its wiring is there.
class TournamentRelayEvents : public SocketRelayEvents {
public:
    using SocketRelayEvents::SocketRelayEvents;
    // Null until SetTournamentTableEvents sets it, and not owned. The handlers below test it;
    // without it a call is either dropped or answered by a fallback here.
    RelayEvents* Table = nullptr;

    void PlaySound(std::string_view name) override {
        // The view need not end in a zero byte, so the conversion in the fallback gets its length
        // as well.
        if (Table)
            Table->PlaySound(name);
        else
            PlayWavResource(QString::fromLatin1(name.data(), qsizetype(name.size())), false,
                            Core.SoundOn);
    }
    void AddMemoLine(int key, const std::string& text) override {
        if (Table) Table->AddMemoLine(key, text);
    }
    void DrawMoveTimer(int player, int seconds) override {
        if (Table) Table->DrawMoveTimer(player, seconds);
    }
    void ShowAttention(const QString& l1, const QString& l2) override {
        if (Table)
            Table->ShowAttention(l1, l2);
        else
            ShowLinkMessage(l1, l2);
    }
    void CloseLobby() override {
        // close() goes through closeEvent, which refuses while Tour.LobbyTable is not 0, so the
        // seat must have been cleared before this call for the window to go.
        if (Lobby.FTour) Lobby.FTour->close();
        if (Table) Table->CloseLobby();
    }
    void LeaveMenuScreen() override {
        if (Table) Table->LeaveMenuScreen();
    }
    // Without the main window's side the program stands at its menu.
    bool MenuScreenShowing() override { return Table ? Table->MenuScreenShowing() : true; }
    void StartRound(int mode) override {
        // The first taker gets the round: the table's events, then the lobby port. Both paths
        // return, so the relay is left only when neither is there.
        if (Table) {
            Table->StartRound(mode);
            return;
        }
        if (auto* port = PortOf<TLobbyPort>()) {
            port->StartTournamentGame(mode);
            return;
        }
        // No table to play on: the deal is dropped and the relay left, so
        // nothing waits for moves that will never be made.
        qCWarning(lcLobby) << "a tournament deal arrived, but no game can start on the table";
        Game.TournamentGame = false;
        TourRelay.RelayState = 0;
        CloseConnection();
    }
    void SetChatEnabled(bool on) override {
        if (Table) Table->SetChatEnabled(on);
    }
    void SetClockTimer(bool on) override {
        if (Table) Table->SetClockTimer(on);
    }
    void GameStateChanged() override {
        if (Table) Table->GameStateChanged();
    }
};

TournamentRelayEvents& RelayEventsOfTheProgram() {
    // Made once and not deleted, so the object handed to the relay client stays valid for the
    // whole run.
    static auto* events = new TournamentRelayEvents(CS());
    return *events;
}

// Keeps the two settings in step: an enabled button has lightness 0 and a disabled one 50, the
// same pairs that TableSeatViews gives the seat buttons.
void SetLight(TQivCardsButton* b, bool enabled) {
    b->setEnabled(enabled);
    b->SetKLightSB(enabled ? 0 : 50);
}

void ShowLobbyBalloon(const QString& title, const QString& text, TALHintBalloonArrowPosition arrow,
                      QWidget* control) {
    ShowStyledTextBalloon(title, text, Core.FontDecor, TColor(0x000080), TColor(0x0000FF),
                          TColor(0xE1FFFF), TColor(0x0000FF), 5000, 9, 1, arrow, control);
}

// The own-results row labels, rows 0..5.
QString OwnLabel(int row) {
    // The order must match OwnValues in ShowOwnTourData, where row 2 holds the place and row 5 the
    // city. Any row outside 0..4 gets the city label.
    switch (row) {
    case 0:
        return W::LobbyNick();
    case 1:
        return W::LobbyYourScore();
    case 2:
        return W::LobbyYourPlace();
    case 3:
        return W::LobbyRating();
    case 4:
        return W::LobbyGame();
    default:
        return W::LobbyCity();
    }
}

// Where the grey looks put the controls.
struct TLobbyLayout {
    QPoint Image2At, Image0At;
    int Image0Height;
    QPoint Image3At, Panel1At;
    int LabelTop;
    QPoint SGAt, Edit1At;
    // RowsTop is the y of table 1's row, ButtonsTop that of the three bottom buttons, and
    // ClientHeight the design height that DesignSize returns for the look.
    int RowsTop, ButtonsTop, ClientHeight;
};

// The values are matched to the fields of TLobbyLayout by position, so a field added or moved
// there needs the same change in the three lists here.
TLobbyLayout GreyLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {{5, 5}, {80, 5}, 48, {887, 5}, {5, 55}, 65, {630, 100}, {720, 410}, 100, 450, 505};
    case TWindowLook::Grey3:
        return {{30, 35},   {80, 5},    114, {862, 35}, {5, 110}, 120,
                {630, 150}, {720, 455}, 150, 500,       550};
    // Purple would land here too, but both callers handle it before they ask for a grey layout.
    default:
        return {{5, 13},    {80, 5},    64,  {887, 13}, {5, 71}, 81,
                {630, 116}, {720, 426}, 116, 466,       521};
    }
}

constexpr int DesignedRowsTop = 150;
constexpr int DesignedButtonsTop = 500;
constexpr int DesignedHeight = 550;

} // namespace

TourRelayClient& TournamentRelay() {
    // The first call makes the client and binds CS to it. Later calls just return it, so handlers
    // that a window has put on CS since then are not overwritten.
    static TourRelayClient* client = [] {
        auto* c = new TourRelayClient(RelayEventsOfTheProgram());
        BindRelaySocket(CS(), *c);
        return c;
    }();
    return *client;
}

void SetTournamentTableEvents(RelayEvents* events) {
    // The client is bound to the connection first, so that a window may put
    // its own handlers on the connection after this.
    TournamentRelay();
    // Null brings the fallbacks of TournamentRelayEvents back. The object passed in has to stay
    // alive for as long as it is set here.
    RelayEventsOfTheProgram().Table = events;
}

void OpenTournamentLobby(QWidget* parent) {
    // Played before the account check, so it is heard on a refusal too.
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    if (Game.UserState <= UserStates::SignedOut) {
        ShowLinkMessage(W::LobbyLogInToAccount());
        return;
    }
    if (Lobby.FTour && Lobby.FTour->isVisible()) return; // one lobby at a time
    auto* lobby = new TFTour(parent);
    // Set before exec(), which returns only after the lobby has closed: CloseLobby has to find the
    // window while it is open.
    Lobby.FTour = lobby;
    lobby->exec();
}

void ReturnToLobby(QWidget* parent) {
    if (!Game.TournamentGame) return;
    // Cleared before the lobby opens, so a second call for the same game returns at the test
    // above.
    Game.TournamentGame = false;
    if (Lobby.FTour && Lobby.FTour->isVisible()) return;
    auto* lobby = new TFTour(parent);
    Lobby.FTour = lobby;
    lobby->exec();
}

// ---- The own-results grid ----

TLobbyGrid::TLobbyGrid(QWidget* parent)
    : TShadedGrid({{ColWidth, ColWidth}, RowCount, RowHeight, &TLobbyGrid::RowColour, 13}, parent) {
}

TColor TLobbyGrid::RowColour(int row) {
    return row % 2 == 0 ? TColor(0xCCCCFF) : TColor(0xCCFFCC);
}

// ---- The window ----

TFTour::TFTour(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FTour"), QStringLiteral("Tour"), parent) {
    designedSize_ = QSize(940, DesignedHeight);
    IconAt = QPoint(63, 39);
    IconFrames = 20;
    // The main window's command plays the opening sound itself.
    PlaysOpenSound = false;
    setWindowTitle(QStringLiteral("WORLD ONLINE TOURNAMENT"));

    Image0->SetBounds(80, 5, 780, 48);
    Panel1->setGeometry(5, 55, 930, 6);
    Image2 = NewOpaqueImage(this, QStringLiteral("Image2"), 5, 5, 48, 48);
    Image3 = NewOpaqueImage(this, QStringLiteral("Image3"), 887, 5, 48, 48);
    // eventFilter shows the lamp's balloon and needs this to see the mouse enter and leave the
    // picture.
    Image3->installEventFilter(this);
    // Image1 and SG show the same own results: Image1 is painted for the purple look, SG is filled
    // for the grey ones, and LayoutForLook shows one and hides the other.
    Image1 = NewOpaqueImage(this, QStringLiteral("Image1"), 600, 100, 320, 360);
    Image1->hide();
    SG = new TLobbyGrid(this);
    SG->move(630, 150);

    LabelWe = new QLabel(this);
    LabelWe->setObjectName(QStringLiteral("LabelWe"));
    LabelWe->setAlignment(Qt::AlignCenter);
    LabelWe->setTextFormat(Qt::PlainText); // the service's text
    LabelPl = new QLabel(this);
    LabelPl->setObjectName(QStringLiteral("LabelPl"));
    LabelPl->setAlignment(Qt::AlignCenter);
    LabelPl->setTextFormat(Qt::PlainText);

    // Tables are numbered from 1 and index the three button arrays directly; slot 0 is not filled
    // here.
    for (int n = 1; n <= 10; ++n) {
        // Two digits with a leading zero: table 3 gives ButtonT03, ButtonT03a and ButtonT03b,
        // table 10 gives ButtonT10 and its two seats.
        const QString num = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        auto make = [this](const QString& name) { return NewSkinButton(this, name); };
        TableLabels[size_t(n)] = make(QStringLiteral("ButtonT") + num);
        // This button serves as the row's label: it stays disabled and gets no click handler.
        TableLabels[size_t(n)]->setEnabled(false);
        SeatA[size_t(n)] = make(QStringLiteral("ButtonT") + num + QLatin1Char('a'));
        SeatB[size_t(n)] = make(QStringLiteral("ButtonT") + num + QLatin1Char('b'));
        const QString rules = PlainHintText(TableRulesText(n));
        for (TQivCardsButton* b : {TableLabels[size_t(n)], SeatA[size_t(n)], SeatB[size_t(n)]})
            b->setToolTip(rules);
        for (int seat = 1; seat <= 2; ++seat) {
            TQivCardsButton* b = SeatButton(n, seat);
            // The table and seat are captured by value, because the loop variables are gone by the
            // time a click arrives.
            connect(b, &QAbstractButton::clicked, this, [this, n, seat] { ClickSeat(n, seat); });
            b->OnMouseEnter = [n](TQivCardsButton* self) {
                ShowLobbyBalloon(W::LobbyRules(), TableRulesText(n), bapBottomRight, self);
            };
            b->OnMouseLeave = [](TQivCardsButton*) { CloseHintBalloons(); };
        }
    }
    auto bottom = [this](const QString& name) { return NewSkinButton(this, name, D45); };
    ButtonUp = bottom(QStringLiteral("ButtonUp"));
    ButtonOk = bottom(QStringLiteral("ButtonOk"));
    ButtonTop = bottom(QStringLiteral("ButtonTop"));
    ButtonTop->setText(QStringLiteral("Top 10"));
    const QString games = PlainHintText(W::NumberGames() + QStringLiteral(" 1"));
    ButtonUp->setToolTip(games);
    Image1->setToolTip(games);
    OnButtonClick(ButtonUp, [this] {
        ShowOwnTourData();
        RefreshTournamentTables();
    });
    OnButtonClick(ButtonOk, [this] { close(); });
    OnButtonClick(ButtonTop, [this] { ButtonTopClick(); });

    // Shown to the administrator alone. ClickSeat connects to the address typed here instead of
    // the service's, so left untouched it leads to a relay on this machine.
    Edit1 = new QLineEdit(QStringLiteral("127.0.0.1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Playing from the server's own address? Enter 127.0.0.1 or "
                                     "your local 192.168.0.N address."));
    Edit1->resize(200, 24);
    Edit1->hide();

    // FormShow starts both timers, and closeEvent and done stop them. Timer1 refreshes every 10
    // seconds; Timer2 looks once a second for a failed relay connection.
    Timer1 = new QTimer(this);
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

TFTour::~TFTour() {
    CloseHintBalloons();
    // Cleared only while it still names this window: a newer lobby may have taken the place since
    // this one was hidden.
    if (Lobby.FTour == this) Lobby.FTour = nullptr;
}

TQivCardsButton* TFTour::SeatButton(int table, int seat) const {
    // Null for a table outside 1..10, and below for a seat other than 1 or 2. ClickSeat relies on
    // this as its range check before it uses the numbers.
    if (table < 1 || table > 10) return nullptr;
    return seat == 1 ? SeatA[size_t(table)] : seat == 2 ? SeatB[size_t(table)] : nullptr;
}

QSize TFTour::DesignSize(TWindowLook look) const {
    if (look == TWindowLook::Purple) return {940, DesignedHeight};
    // The width is the same for every look; the height is 505 for Grey1, 550 for Grey3 and 521 for
    // the default layout.
    return {940, GreyLayout(look).ClientHeight};
}

TCaptionArt TFTour::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("WorldOnlineTournament");
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 610;
    art.CapAt = QPoint(85, 0);
    art.CapText = W::LobbyWorldOnlineTournament();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta590x116");
    art.RibbonAt = QPoint(95, 0);
    art.Design3Picture = QStringLiteral("GFormTourL");
    art.Design3At = QPoint(140, -9);
    // These heights also stand in GreyLayout as Image0Height, in the order Grey1, default, Grey3,
    // so a change here needs the same change there.
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    // Ends above the labels of design 3 (top 120).
    art.Heights[2] = 114;
    return art;
}

void TFTour::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    Image2->setVisible(!purple);
    SG->setVisible(!purple);
    Image1->setVisible(purple);
    // The purple look keeps these two; a grey look replaces them from its layout below, and the
    // code after that is shared.
    int rowsTop = DesignedRowsTop, buttonsTop = DesignedButtonsTop;
    for (TQivCardsButton* b : {ButtonUp, ButtonOk, ButtonTop})
        if (!purple) b->SetColorMouse(clYellow);
    const TColor labels = purple ? ButtonFontColour : clMaroon;
    SetTextColour(LabelWe, labels);
    SetTextColour(LabelPl, labels);
    if (purple) {
        Image3->move(829, 41);
        LabelWe->setGeometry(150, 110, 640, 40);
        LabelPl->setGeometry(610, 155, 310, 40);
        Image1->move(600, 100);
        Edit1->move(705, 465);
    } else {
        const TLobbyLayout l = GreyLayout(look);
        Image2->move(l.Image2At);
        Image0->SetBounds(l.Image0At.x(), l.Image0At.y(), 780, l.Image0Height);
        Image3->move(l.Image3At);
        Panel1->setGeometry(l.Panel1At.x(), l.Panel1At.y(), 930, 6);
        LabelWe->setGeometry(10, l.LabelTop, 580, 30);
        LabelPl->setGeometry(630, l.LabelTop, 300, 30);
        SG->setGeometry(l.SGAt.x(), l.SGAt.y(), SG->GridSize().width(), SG->GridSize().height());
        Edit1->move(l.Edit1At);
        rowsTop = l.RowsTop;
        buttonsTop = l.ButtonsTop;
    }
    for (int n = 1; n <= 10; ++n) {
        // Rows are 35 apart and 30 high. With rowsTop 150, table 10 runs from 465 to 495 and
        // clears the bottom buttons at 500.
        const int top = rowsTop + 35 * (n - 1);
        // Up to the seat button: "Table № 10" is longer than 100 pixels hold
        // at a readable size in several languages.
        TableLabels[size_t(n)]->setGeometry(10, top, 110, 30);
        SeatA[size_t(n)]->setGeometry(120, top, 235, 30);
        SeatB[size_t(n)]->setGeometry(365, top, 235, 30);
    }
    // Called once the labels have their geometry, because the names are fitted to a label's
    // caption box.
    FitTableButtons();
    ButtonUp->setGeometry(20, buttonsTop, 280, 45);
    ButtonOk->setGeometry(330, buttonsTop, 280, 45);
    ButtonTop->setGeometry(640, buttonsTop, 280, 45);
    if (!purple) DrawGreyIcon();
    // Image3 has just moved, and in the purple look its picture contains the piece of background
    // under it, so it has to be drawn again.
    DrawServerState();
}

void TFTour::FitTableButtons() {
    // The ten table buttons read as one column: all in the size in which the
    // longest name ("Table № 10") fits, not each in its own.
    QStringList names;
    for (int n = 1; n <= 10; ++n)
        names << StripAccelerator(TableLabels[size_t(n)]->text());
    // LayoutForLook gives the ten labels one size, so the box of label 1 stands for the others.
    const TRect box = TableLabels[1]->CaptionBox();
    const QFont common = FitFont(LanguageFont(TableLabels[1]->font(), CurrentLanguage()), names,
                                 box.Width(), box.Height());
    for (int n = 1; n <= 10; ++n)
        TableLabels[size_t(n)]->setFont(common);
}

void TFTour::SetCursors() {
    TSecondaryWindow::SetCursors();
    setCursor(ArrowCursor());
    for (int n = 1; n <= 10; ++n)
        for (QWidget* w :
             {static_cast<QWidget*>(TableLabels[size_t(n)]),
              static_cast<QWidget*>(SeatA[size_t(n)]), static_cast<QWidget*>(SeatB[size_t(n)])})
            w->setCursor(HandCursor());
    for (TQivCardsButton* b : {ButtonUp, ButtonOk, ButtonTop})
        b->setCursor(HandCursor());
}

// Puts the table labels back to their nominal size 20, so FitTableButtons has to run after it for
// the common fitted size to hold.
void TFTour::SetLobbyFonts() {
    const QString& serif = Core.FontSerif;
    setFont(SlotFont(serif, 24, "serif", false));
    for (int n = 1; n <= 10; ++n) {
        TableLabels[size_t(n)]->setFont(SlotFont(serif, 20, "serif", true));
        SeatA[size_t(n)]->setFont(SlotFont(serif, 20, "serif", true));
        SeatB[size_t(n)]->setFont(SlotFont(serif, 20, "serif", true));
        TableLabels[size_t(n)]->setText(W::LobbyTable() + QStringLiteral(" № ") +
                                        QString::number(n));
    }
    for (TQivCardsButton* b : {ButtonUp, ButtonOk, ButtonTop})
        b->setFont(SlotFont(serif, 24, "serif", true));
    LabelWe->setFont(SlotFont(serif, 28, "serif", true));
    LabelPl->setFont(SlotFont(serif, 28, "serif", true));
    SG->setFont(SlotFont(serif, 20, "serif", true));
}

void TFTour::DrawGreyIcon() {
    QImage& pic = Image2->Picture();
    pic.fill(ToQColor(clBtnFace));
    // One whole frame of 48 pixels is needed; with a narrower or empty strip the square stays
    // plain.
    if (IconStrip.width() >= 48) {
        TCanvas c(&pic);
        c.Draw(0, 0, IconStrip.copy(0, 0, 48, 48));
    }
    Image2->update();
}

void TFTour::DrawServerState() {
    // Any state other than 'Y' counts as off.
    const bool on = Lobby.TourServerState == 'Y';
    QImage& pic = Image3->Picture();
    TCanvas c(&pic);
    if (Look() == TWindowLook::Purple && !Background.isNull()) {
        // Drawn shifted by the picture's own position, so that the part behind it falls on its
        // origin: with Image3 at (829, 41), the background's pixel (829, 41) lands on (0, 0). The
        // lamp then seems to stand on the window itself.
        c.Draw(-Image3->x(), -Image3->y(), Background);
    } else {
        c.Brush.Color = clBtnFace;
        c.Brush.Style = TBrushStyle::bsSolid;
        c.Pen.Color = clBtnFace;
        c.Rectangle(0, 0, pic.width(), pic.height());
    }
    const QImage lamp = OptionalPng(on ? QStringLiteral("GTourOn") : QStringLiteral("GTourOff"));
    // Without a lamp picture the plain ground remains, and the tool tip set below still tells the
    // state.
    if (!lamp.isNull()) c.Draw(0, 0, lamp);
    Image3->setToolTip(on ? QStringLiteral("Server On") : ServerOff);
    Image3->update();
}

bool TFTour::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Image3) {
        if (e->type() == QEvent::Enter)
            ShowLobbyBalloon(QStringLiteral("Server"),
                             Lobby.TourServerState == 'Y' ? QStringLiteral("On")
                                                          : QStringLiteral("Off"),
                             bapBottomLeft, Image3);
        else if (e->type() == QEvent::Leave)
            CloseHintBalloons();
    }
    // The events are watched, not consumed: they go on to the base class whether or not a balloon
    // was shown.
    return TSecondaryWindow::eventFilter(watched, e);
}

void TFTour::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. FormShow must not run then: it sets the held seat to 0 while the service still has
    // the player at the table. A repeated show by the program does run it.
    const bool first = !e->spontaneous();
    // Writes the table names as well, which FitTableButtons measures, so they have to be there
    // before a layout that is to fit them.
    if (first) SetLobbyFonts();
    TSecondaryWindow::showEvent(e);
    if (first) FormShow();
}

void TFTour::FormShow() {
    ButtonUp->setText(W::LobbyRefresh());
    ButtonOk->setText(W::LobbyClose());
    LabelPl->setText(W::LobbyMyResults());
    for (TQivCardsButton* b : {ButtonUp, ButtonOk, ButtonTop})
        SetLight(b, true);
    RefreshTournamentTables();
    Timer1->start();
    Tour.LobbyTable = 0;
    Tour.LobbySeat = 0;
    TourRelay.RelayState = 0;
    // A failure left over from an earlier connection must not be reported in this lobby, so the
    // flag is cleared before Timer2 starts to look at it.
    Game.ConnectFailed = false;
    Timer2->start();

    TQivClient& me = Game.MyTourClient;
    me.Nick = Online.CurrentUser.Nick;
    bool ok = false;
    int32_t kon = me.Kon, rating = me.Rating;
    me.Score = ReadRatingPlace(SharedWebClient(), TourServerAddress(), OnlineGameId, me.Nick, kon,
                               rating, ok);
    me.Kon = kon;
    me.Rating = rating;
    me.Country = Online.CurrentUser.Country1;
    me.City = Online.CurrentUser.City;
    me.Sex = Online.CurrentUser.Sex;
    // ClickSeat compares this address with that of seat 1 before it lets the player take seat 2.
    me.IP = TrimPublicAddress(GetPublicIp());
    // A HumanPlayer outside 1..4 falls back to 2, which keeps the index within the four players.
    Tour.SeatClients[Game.HumanPlayer >= 1 && Game.HumanPlayer <= 4 ? Game.HumanPlayer : 2] = me;
    // The record has to be complete by now: the rows shown here and the test for the administrator
    // below both read it.
    ShowOwnTourData();
    Edit1->setVisible(me.Nick == Lobby.TourAdminNick);
    for (auto* b : findChildren<TQivCardsButton*>()) {
        b->SetNata(Core.NewButtons);
        b->update();
    }
}

void TFTour::closeEvent(QCloseEvent* e) {
    // No way out while a seat is held: Close, Esc and the system menu alike.
    if (Tour.LobbyTable != 0) {
        e->ignore();
        return;
    }
    // Stopped only after the seat test: a refused close leaves the timers running, and the held
    // seat still needs both of them.
    Timer1->stop();
    Timer2->stop();
    CloseHintBalloons();
    TSecondaryWindow::closeEvent(e);
}

void TFTour::done(int r) {
    // The dialog's own accept and reject, and with them Esc, arrive here, so the seat is tested
    // here as well as in closeEvent. Stopping a timer that has already stopped does nothing.
    if (Tour.LobbyTable != 0) return;
    Timer1->stop();
    Timer2->stop();
    TSecondaryWindow::done(r);
}

// ---- Tables and seats ----

void TFTour::ShowTableSeats(int table, TQivCardsButton* a, TQivCardsButton* b,
                            const std::string& nick1, const std::string& nick2, int32_t score1,
                            int32_t score2) {
    // The held seat decides the captions too, so Tour.LobbyTable and Tour.LobbySeat must be up to
    // date before a refresh; ClickSeat sets them first.
    const TTableSeatViews v =
        TableSeatViews(table, nick1, nick2, score1, score2, Tour.LobbyTable, Tour.LobbySeat);
    for (auto [button, view] : {std::pair{a, v.Seat1}, std::pair{b, v.Seat2}}) {
        button->setText(view.Caption);
        button->setEnabled(view.Enabled);
        button->SetKLightSB(view.Light);
    }
}

// Reads the tables and the server state anew and redraws what depends on them. Seats are shown
// only when both reads succeeded and the state is 'Y'; otherwise the seat buttons read "Server
// Off" and a held seat is given up.
void TFTour::RefreshTournamentTables() {
    // A timer firing under a modal box must not start a second refresh
    // inside the first.
    if (refreshing_) return;
    refreshing_ = true;
    // Clears the flag on every way out of the function; left set, it would block later refreshes
    // for as long as the window lives.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{refreshing_};

    WebClient& http = SharedWebClient();
    const std::string url = TourServerAddress();
    TQivTables tables;
    bool tablesOk = false;
    ReadTourTables(http, url, OnlineGameId, tables, tablesOk);
    std::string welcome;
    bool infoOk = false;
    Lobby.TourServerState = ReadServerInfo(http, url, OnlineGameId, welcome, infoOk);
    std::replace(welcome.begin(), welcome.end(), '_', ' ');

    // A failed read has no relay: no address and a base of -1.
    Lobby.RelayAddress = tablesOk ? LobbyAddress(tables[1].IP) : std::string();
    // One less than table 1's port, so that RelayPortFor can add the table number: port 5001 gives
    // base 5000, and table 3 then gets 5003. The subtraction is made in 64 bits and held at
    // INT32_MIN, so the smallest port value cannot wrap round to a large one.
    Lobby.RelayBasePort =
        tablesOk ? int32_t(std::max<int64_t>(INT32_MIN, int64_t(tables[1].Port) - 1)) : -1;

    const bool on = tablesOk && infoOk && Lobby.TourServerState == 'Y';
    // One failed read is enough to give the seat up. This comes before the rows are filled and the
    // buttons locked, so both already see the player without a seat.
    if (!on && Tour.LobbyTable != 0) ReleaseBecauseServerOff();
    for (int n = 1; n <= 10; ++n) {
        TQivCardsButton* a = SeatA[size_t(n)];
        TQivCardsButton* b = SeatB[size_t(n)];
        if (on) {
            const TQivTable& t = tables[n];
            ShowTableSeats(n, a, b, t.Nick1, t.Nick2, t.Score1, t.Score2);
        } else {
            for (TQivCardsButton* s : {a, b}) {
                s->setEnabled(false);
                s->SetKLightSB(50);
                s->setText(ServerOff);
            }
        }
    }
    DrawServerState();
    const QString text = CodePage::ToUnicode(welcome);
    // The size goes by the length of the converted text, not by the bytes the service sent.
    LabelWe->setFont(SlotFont(Core.FontSerif, WelcomeFontSize(int(text.size())), "serif", true));
    LabelWe->setText(infoOk ? text : NoConnect);
    // While a seat is held on a running server the bottom buttons are locked, and closing is
    // refused as well; the way out is the player's own seat button.
    const bool locked = Tour.LobbyTable != 0 && Lobby.TourServerState == 'Y';
    for (TQivCardsButton* b : {ButtonUp, ButtonOk, ButtonTop})
        SetLight(b, !locked);
}

// Takes leave of the relay and closes the connection. The message goes out first, and
// CloseConnection flushes it before closing. A temporary SocketRelayEvents is enough, as it holds
// nothing but the reference to the socket.
void TFTour::DropRelay() {
    TClientSocket& cs = CS();
    if (cs.Connected()) SendTourMessage20("disA", cs);
    SocketRelayEvents(cs).CloseConnection();
}

void TFTour::ReleaseBecauseServerOff() {
    bool answered = false;
    // The result is not looked at: the seat is given up here whatever the service answers. The
    // call needs the table and seat numbers, so they are cleared last.
    RegisterSeat(SharedWebClient(), TourServerAddress(), OnlineGameId, Tour.LobbySeat,
                 Tour.LobbyTable, SeatFree, FreeSeatRecord('X'), answered);
    // The relay must not deal a game for the freed seat.
    DropRelay();
    TourRelay.RelayState = 0;
    Tour.LobbyTable = 0;
    Tour.LobbySeat = 0;
}

// Frees the held seat at the service and does nothing without a valid one. It leaves
// Tour.LobbyTable and Tour.LobbySeat as they are: Timer2Timer still reads them afterwards and
// clears them itself.
void TFTour::ReleaseOwnSeat(char sex) {
    if (Tour.LobbyTable < 1 || Tour.LobbyTable > 10) return;
    if (Tour.LobbySeat != 1 && Tour.LobbySeat != 2) return;
    bool answered = false;
    RegisterSeat(SharedWebClient(), TourServerAddress(), OnlineGameId, Tour.LobbySeat,
                 Tour.LobbyTable, SeatFree, FreeSeatRecord(sex), answered);
}

// A click has three outcomes: on the player's own seat it leaves the table, on another seat while
// one is held it does nothing, and otherwise it tries to take the seat and connect to that table's
// relay.
void TFTour::ClickSeat(int table, int seat) {
    if (!SeatButton(table, seat)) return;
    ClickEffect();
    WebClient& http = SharedWebClient();
    const std::string url = TourServerAddress();
    bool answered = false;
    if (Tour.LobbyTable == table && Tour.LobbySeat == seat) {
        const int r = RegisterSeat(http, url, OnlineGameId, seat, table, SeatLeave,
                                   FreeSeatRecord('X'), answered);
        // Any answer but 0 is a refusal: the seat stays held and the relay connection stays open.
        if (r != 0) {
            PlayWavResource(QStringLiteral("WWrongs"), true, Core.SoundOn);
            return;
        }
        // Cleared before the refresh, which would otherwise draw the seat as still the player's
        // own and keep the bottom buttons locked.
        Tour.LobbyTable = 0;
        Tour.LobbySeat = 0;
        DropRelay();
        RefreshTournamentTables();
        TourRelay.RelayState = 0;
        return;
    }
    // One seat at a time.
    if (Tour.LobbyTable != 0) return;
    TQivClient& me = Game.MyTourClient;
    if (seat == 2) {
        TQivClient first;
        bool ok = false;
        // Seat 1's record is read now, because what the last refresh showed may be some seconds
        // old.
        ReadSeatClient(http, url, OnlineGameId, 1, table, first, ok);
        if (RefuseSameAddress(first.IP, me.IP, Lobby.RelayAddress, me.Nick, Lobby.TourAdminNick)) {
            ShowLinkMessage(W::LobbySameAddress());
            return;
        }
    }
    const int r = RegisterSeat(http, url, OnlineGameId, seat, table, SeatTake, me, answered);
    // A refusal changes no state here, but the refresh at the end still runs and shows who holds
    // the seat now.
    if (r != 0) {
        PlayWavResource(QStringLiteral("WWrongs"), true, Core.SoundOn);
    } else {
        Tour.LobbyTable = uint8_t(table);
        Tour.LobbySeat = uint8_t(seat);
        TourRelay.RelayState = 1;
        // Has to be set before anything is sent to the relay: SendTourMessage20 ends its frame
        // with this digit.
        Game.MySeat = uint8_t(seat);
        Tour.TourTable = uint8_t(table);
        std::string address = Lobby.RelayAddress;
        // If the administrator empties the field, the service's relay address is used after all.
        if (me.Nick == Lobby.TourAdminNick && !Edit1->text().trimmed().isEmpty())
            address = CodePage::FromUnicode(Edit1->text());
        TournamentRelay(); // the connection's events go to the relay client
        TClientSocket& cs = CS();
        cs.Address = LobbyAddress(address);
        cs.Port = RelayPortFor(Lobby.RelayBasePort, table);
        // No usable address or port is a failed connection: the watcher
        // reports it and frees the seat.
        if (cs.Address.empty() || cs.Port == 0 || !cs.Open()) {
            qCWarning(lcLobby) << "no relay at" << QByteArray::fromStdString(cs.Address) << cs.Port;
            Game.ConnectFailed = true;
        }
    }
    RefreshTournamentTables();
}

void TFTour::Timer1Timer() {
    // Tested here as well as in RefreshTournamentTables, because ShowOwnTourData has no such guard
    // and would run in the middle of a refresh.
    if (refreshing_) return;
    ShowOwnTourData();
    RefreshTournamentTables();
}

// Answers a failed relay connection: it tells the player, frees the seat at the service, clears it
// here and refreshes the tables. The failure arrives as a flag, so the message box opens from this
// timer and not from within the click that set it.
void TFTour::Timer2Timer() {
    // The timer can fire again while the message box is open; watching_ keeps a second box from
    // opening over the first.
    if (watching_ || !Game.ConnectFailed) return;
    watching_ = true;
    // Cleared before the box opens, so that a failure reported in the meantime is kept for a later
    // tick.
    Game.ConnectFailed = false;
    Dialogs::ShowMessage(W::LobbyConnectionError());
    // Has to come before the numbers are cleared below, since it reads the table and seat from
    // them.
    ReleaseOwnSeat('M');
    // Seat 1's relay connection failed: the table's relay cannot serve the
    // game, so seat 2 is freed as well, and nobody waits there for a game
    // that will not be dealt.
    if (Tour.LobbySeat == 1 && Tour.LobbyTable >= 1 && Tour.LobbyTable <= 10) {
        bool answered = false;
        RegisterSeat(SharedWebClient(), TourServerAddress(), OnlineGameId, 2, Tour.LobbyTable,
                     SeatFree, FreeSeatRecord('M'), answered);
    }
    TourRelay.RelayState = 0;
    Tour.LobbyTable = 0;
    Tour.LobbySeat = 0;
    watching_ = false;
    RefreshTournamentTables();
}

void TFTour::ButtonTopClick() {
    if (auto* port = PortOf<TLobbyPort>())
        port->ShowTopTen(this);
    else
        qCWarning(lcLobby) << "no tournament top ten to show";
}

// ---- The own results ----

void TFTour::ShowOwnTourData() {
    // Builds the six rows in OwnLabels and OwnValues, then puts them into the grid for a grey look
    // or paints them into Image1 for the purple one. The place is asked for here; the other values
    // come from the player's record as it stands.
    const TQivClient& me = Game.MyTourClient;
    for (int row = 0; row < 6; ++row) {
        OwnLabels[size_t(row)] = OwnLabel(row) + QLatin1Char(':');
        OwnValues[size_t(row)].clear();
    }
    bool ok = false;
    // Without a port ok stays false, and the place row reads "No Connect" instead of -1.
    int32_t place = -1;
    if (auto* port = PortOf<TLobbyPort>()) place = port->ReadOwnPlace(me.Score, ok);
    OwnValues = {CodePage::ToUnicode(me.Nick),
                 QString::number(me.Score),
                 ok ? QString::number(place) : NoConnect,
                 QString::number(me.Rating),
                 QString::number(me.Kon),
                 CodePage::ToUnicode(me.City)};
    if (Look() != TWindowLook::Purple) {
        for (int row = 0; row < 6; ++row) {
            SG->Cells[0][size_t(row)] = OwnLabels[size_t(row)];
            SG->Cells[1][size_t(row)] = OwnValues[size_t(row)];
        }
        SG->update();
        return;
    }
    // Its six rows end near y 250: the picture stops at the window's edge.
    Image1->SetBounds(600, 200, 320, std::min(360, height() - 200));
    QImage& pic = Image1->Picture();
    TCanvas c(&pic);
    // The piece of background under the picture also wipes out the old text, which the clear brush
    // below would leave showing through the new.
    if (!Background.isNull()) c.Draw(-Image1->x(), -Image1->y(), Background);
    c.Brush.Style = TBrushStyle::bsClear;
    c.Font.SetQ(SlotFont(Core.FontSerif, 20, "serif", true));
    c.Font.Color = ButtonFontColour;
    // The rows are 43 apart: 7 + 5 * 43 = 222 for the last.
    static constexpr int Rows[6] = {7, 50, 93, 136, 179, 222};
    for (int row = 0; row < 6; ++row) {
        c.TextOut(20, Rows[row], OwnLabels[size_t(row)]);
        // Labels start at x 20 and values end at 310, ten short of the picture's width of 320.
        DrawTextRight(OwnValues[size_t(row)], 310, Rows[row], c);
    }
    Image1->update();
}
