#include "game/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "core/Backgrounds.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/IntroScreen.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/SecondaryWindow.h"
#include "core/Settings.h"
#include "core/TableGate.h"
#include "core/Word.h"
#include "engine/ComputerPlayer.h"
#include "engine/HandOrder.h"
#include "engine/HistoryFiles.h"
#include "engine/RoundRules.h"
#include "game/AccountWiring.h"
#include "game/EndCycleWindow.h"
#include "game/EndOfGame.h"
#include "game/ExtrasWiring.h"
#include "game/GifRecorder.h"
#include "game/HistoryWindow.h"
#include "game/LanPlay.h"
#include "game/MainCommands.h"
#include "game/MenuScreen.h"
#include "game/MusicPlayer.h"
#include "game/NamePlates.h"
#include "game/Notices.h"
#include "game/ProgramPorts.h"
#include "game/RoundWindow.h"
#include "game/ScoreSheetWindow.h"
#include "game/SidePanels.h"
#include "game/SignInWindow.h"
#include "game/StartUp.h"
#include "game/TableLayout.h"
#include "game/TopTenWindow.h"
#include "game/TournamentPlay.h"
#include "game/WorldTopTenCommands.h"
#include "netplay/TourLobby.h"
#include "online/OnlineState.h"
#include "online/RatingGame.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "options/OptionsWindow.h"
#include "platform/AudioThreads.h"
#include "platform/Checked.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "platform/ProgramState.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcMainWindow, "zorvak.game.mainwindow")

TForm1* Form1 = nullptr;
MainWindowState Win;
namespace {
const TStateReset WinReset([] { Win = MainWindowState{}; });
}
MidiPlayer::Output TForm1::MidiOutput = MidiPlayer::Output::Automatic;
std::function<bool(const QUrl&)> TForm1::HelpOpener;
QString TForm1::HelpFolder;

namespace {

constexpr int BaseClientWidth = 760, BaseClientHeight = 500;
const QColor Silver(0xC0, 0xC0, 0xC0);

void OpeningSound() {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
}

// Leaving a club slot's game before its end gives the slot up.
void GiveUpClubSlot() {
    if (Game.TournamentGame || Game.PlayerSlot < 1 || Game.PlayerSlot > 5) return;
    DeleteClubSlot(ClubFileOfGame(), Game.PlayerSlot);
}

bool AtTable() {
    return !Win.IntroShowing && !Win.MenuScreenShowing;
}

// A fixed-size picture stays centred on where its scaled copy would be.
int CentredLeft(int x, int width) {
    return RoundHalfEven(Core.ScaleFactorX * x) +
           RoundHalfEven((Core.ScaleFactorX - 1) * width / 2);
}
int CentredTop(int y, int height) {
    return RoundHalfEven(Core.ScaleFactorY * y) +
           RoundHalfEven((Core.ScaleFactorY - 1) * height / 2);
}

bool Inside(const QWidget* w, QPoint p) {
    if (!w || !w->isVisible()) return false;
    const QRect r = w->geometry();
    // Edges included.
    return p.x() >= r.left() && p.x() <= r.right() + 1 && p.y() >= r.top() &&
           p.y() <= r.bottom() + 1;
}

} // namespace

// ---- Creation ----

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this;
    SetMainWindowPort(this);
    setObjectName(QStringLiteral("Form1"));
    // The paint copies Canvas over every pixel it repaints: nothing need be
    // filled under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Constants of the game and the program.
    Win.GameId = 32;
    Game.HumanPlayer = 2;
    Game.HandSlotCount = 6;
    Game.RankCount = 8;
    Online.GameKeyPrefix = "crdzor";
    Game.UserState = UserStates::SignedOut;
    Online.RatingGameReady = false;
    Game.TournamentGame = false;

    // The start-up information page is fetched by the start-up, once the
    // intro screen is on the screen.
    setWindowTitle(TitleText(CurrentLanguage()));
    InitTempFolder();

    setFixedSize(BaseClientWidth, BaseClientHeight);
    move(0, 0);
    Canvas = QImage(BaseClientWidth, BaseClientHeight, QImage::Format_RGB32);
    Canvas.fill(Silver);
    setMouseTracking(true);
    modalClose_ = std::make_unique<ModalCloseWatch>(this, [this] { CloseWhenFree(); });
    CreateControls();
    Image1->SetBounds(0, 0, BaseClientWidth, BaseClientHeight);
    Image1->show();

    Win.FirstPaintPending = true;
    Win.IntroShowing = true;
    Win.MenuScreenShowing = false;
    Game.TableActive = false;
    TableView.CardInFlight = false;

    LoadWindowPictures();
    WireHandlers();
    WireMainCommands(*this);
    WireExtras(*this);
    WireWorldTopTen(*this);
    WireLanPlay(*this);
    WireTournamentPlay(*this);
    WireAccountWindow(*this);
    mediaPlayer_ = std::make_unique<MidiPlayer>(MidiOutput);
    tableEvents_ = std::make_unique<WindowTableEvents>(*this);
    SetTableEvents(tableEvents_.get());

    // What the parts below this window ask of it, all at once.
    ports_ = std::make_unique<TProgramPorts>(*this);
    // A table whose background is not the menu's redraws the music buttons
    // on it.
    TableView.RedrawMusicButtons = [] {
        for (uint8_t b = 1; b <= 3; ++b)
            DrawMusicButtons(b, false);
    };

    // The window previews keys: any key released on the title leaves it.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    // Nothing below may reach the window while it goes.
    ports_.reset();
    if (Form1 == this) {
        TableView.RedrawMusicButtons = nullptr;
        SetTableEvents(nullptr);
        Form1 = nullptr;
    }
    if (MainWindowPort() == this) SetMainWindowPort(nullptr);
}

QWidget* TForm1::Control(QAnyStringView name) const {
    const std::pair<const char*, QWidget*> controls[] = {
        {"Button1", Button1},   {"Button2", Button2},       {"Button3", Button3},
        {"Button4", Button4},   {"Button5", Button5},       {"Button6", Button6},
        {"Button7", Button7},   {"Button8", Button8},       {"Button9", Button9},
        {"Button10", Button10}, {"Button11", Button11},     {"BMode", BMode},
        {"BHistory", BHistory}, {"Panel1", Panel1},         {"Panel2", Panel2},
        {"Panel3", Panel3},     {"Panel4", Panel4},         {"Edit1", Edit1},
        {"BitBtn1", BitBtn1},   {"Image1", Image1},         {"ImageMemo", ImageMemo},
        {"ImRadio", ImRadio},   {"ImNews", ImNews},         {"ImAc", ImAc},
        {"ImTR", ImTR},         {"ImageAdvL1", ImageAdvL1}, {"ImageAdvR1", ImageAdvR1},
    };
    for (const auto& [n, w] : controls)
        if (name == QAnyStringView(n)) return w;
    return nullptr;
}

QAction* TForm1::MenuItem(QAnyStringView name) const {
    const std::pair<const char*, QAction*> items[] = {
        {"GenCount", GenCount}, {"Quit", Quit},   {"ChangeName", ChangeName}, {"MSpeed", MSpeed},
        {"Help", Help},         {"About", About}, {"MRadio", MRadio},         {"MChat", MChat},
        {"Book", Book},         {"MConv", MConv},
    };
    for (const auto& [n, a] : items)
        if (name == QAnyStringView(n)) return a;
    return nullptr;
}

void TForm1::FitFlightOverlay() {
    if (FlightOverlay) FlightOverlay->SetBounds(0, 0, Core.MainClientWidth, Core.MainClientHeight);
}

void TForm1::ApplyFonts() {
    ApplyMainFormFonts(*this);
}

void TForm1::CreateControls() {
    auto img = [this](ImageControl*& c, const char* name) {
        c = new ImageControl(this, QString::fromLatin1(name));
        c->hide();
    };
    img(Image1, "Image1");
    img(ImageCards1, "ImageCards1");
    img(ImageCards2, "ImageCards2");
    img(ImageCards3, "ImageCards3");
    img(ImageCards4, "ImageCards4");
    img(ImageTab1, "ImageTab1");
    img(ImageTab2, "ImageTab2");
    img(ImageTab3, "ImageTab3");
    img(ImageTab4, "ImageTab4");
    img(ImageSay1, "ImageSay1");
    img(ImageSay2, "ImageSay2");
    img(ImageSay3, "ImageSay3");
    img(ImageSay4, "ImageSay4");
    img(ImageKoloda, "ImageKoloda");
    img(ImageStol, "ImageStol");
    img(ImageKon, "ImageKon");
    img(ImageHelp, "ImageHelp");
    img(ImTimer1, "ImTimer1");
    img(ImTimer2, "ImTimer2");
    img(ImTimer3, "ImTimer3");
    img(ImTimer4, "ImTimer4");
    img(ImageMemo, "ImageMemo");
    img(ImTitle, "ImTitle");
    img(ImCaption, "ImCaption");
    img(ImElite, "ImElite");
    img(ImCalL, "ImCalL");
    img(ImCalR, "ImCalR");
    img(ImClock1, "ImClock1");
    img(ImClock2, "ImClock2");
    img(ImRadio, "ImRadio");
    img(ImNews, "ImNews");
    img(ImageAdvL1, "ImageAdvL1");
    img(ImageAdvL2, "ImageAdvL2");
    img(ImageAdvL3, "ImageAdvL3");
    img(ImageAdvR1, "ImageAdvR1");
    img(ImageAdvR2, "ImageAdvR2");
    img(ImageAdvR3, "ImageAdvR3");
    img(ImAc, "ImAc");
    img(ImHp, "ImHp");
    img(ImTR, "ImTR");
    img(ImageSvLeft, "ImageSvLeft");
    img(ImageSvRight, "ImageSvRight");
    auto gif = [this](TGifAnimator*& c, const char* name) {
        c = new TGifAnimator(this, QString::fromLatin1(name));
        c->hide();
    };
    gif(RxGIFAn1, "RxGIFAn1");
    gif(RxGIFAn2, "RxGIFAn2");
    gif(RxGIFAnNews, "RxGIFAnNews");
    gif(RxGIFAnChat, "RxGIFAnChat");

    img(FlightOverlay, "FlightOverlay");
    FlightOverlay->SetClickThrough(true);
    FlightOverlay->SetBounds(0, 0, width(), height());

    auto btn = [this](TQivCardsButton*& b, const char* name) {
        b = new TQivCardsButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->hide();
    };
    btn(Button1, "Button1");
    btn(Button2, "Button2");
    btn(Button3, "Button3");
    btn(Button4, "Button4");
    btn(Button5, "Button5");
    btn(Button6, "Button6");
    btn(Button7, "Button7");
    btn(Button8, "Button8");
    btn(Button9, "Button9");
    btn(Button10, "Button10");
    btn(Button11, "Button11");
    btn(BMode, "BMode");
    btn(BHistory, "BHistory");
    btn(BitBtn1, "BitBtn1");
    // As designed: the menu's own looks never touch slot 5's caption colours.
    Button5->SetFontColor(clAqua);
    Button5->SetColorMouse(clYellow);
    auto panel = [this](QWidget*& p, const char* name) {
        p = new TQivCardsButton(this);
        p->setObjectName(QString::fromLatin1(name));
        p->setEnabled(false);
        p->hide();
    };
    panel(Panel1, "Panel1");
    panel(Panel2, "Panel2");
    panel(Panel3, "Panel3");
    panel(Panel4, "Panel4");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(15);
    Edit1->hide();

    PopupMenu1 = new QMenu(this);
    auto act = [](QMenu* m, QAction*& a, const char* name) {
        a = m->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
    };
    act(PopupMenu1, GenCount, "GenCount");
    act(PopupMenu1, Quit, "Quit");
    act(PopupMenu1, ChangeName, "ChangeName");
    act(PopupMenu1, MSpeed, "MSpeed");
    PopupMenu1->addSeparator();
    act(PopupMenu1, Help, "Help");
    act(PopupMenu1, About, "About");
    PopupMenu1->addSeparator();
    act(PopupMenu1, MRadio, "MRadio");
    act(PopupMenu1, MChat, "MChat");
    Quit->setEnabled(false);
    GenCount->setEnabled(false);
    ChangeName->setEnabled(false);
    MRadio->setEnabled(false);
    MChat->setEnabled(false);
    // Their windows come with later parts of the program.
    About->setEnabled(false);
    PopupMenu2 = new QMenu(this);
    act(PopupMenu2, Book, "Book");
    act(PopupMenu2, MConv, "MConv");

    auto timer = [this](QTimer*& t, const char* name, int ms, bool on) {
        t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
        if (on) t->start();
    };
    timer(Timer1, "Timer1", 20, true);
    timer(Timer2, "Timer2", 1000, true);
    timer(TimerCal, "TimerCal", 10000, false);
    timer(TimerGIF, "TimerGIF", 100, false);
    timer(TimerTimer, "TimerTimer", 1000, false);
    // The move clock's ticks are seconds of the player's time: a coarse
    // timer may fire 5 % early, and 26 of them would cut a move short.
    TimerTimer->setTimerType(Qt::PreciseTimer);
}

void TForm1::WireHandlers() {
    // The commands and Timer1 go through the table gate: one at a time, and
    // none inside another's modal window or card flight.
    using TableGate::Connect;
    using TableGate::Gated;
    // The menu animations change frame with the tick's repaint, also while a
    // window is open over the menu; the rest of the tick goes through the gate.
    // What the tick changed (title, animation frames, flames, clock) then
    // goes to the screen at once, in one repaint of all of it, rather than
    // on another round of the event loop.
    connect(Timer1, &QTimer::timeout, this, [this] {
        RxGIFAn1->Pace();
        RxGIFAn2->Pace();
        TableGate::Click([this] { Timer1Timer(); });
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    });
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(TimerGIF, &QTimer::timeout, this, [this] { CaptureGifFrameOnTick(*this); });
    Connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    {
        const std::array slotButtons{Button1, Button2, Button3, Button4, Button5};
        for (uint8_t n = 1; n <= 5; ++n)
            Connect(slotButtons[n - 1], &QPushButton::clicked, this,
                    [this, n] { StartFromPlayerSlot(n); });
    }
    Connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    Connect(BHistory, &QPushButton::clicked, this, [this] { BHistoryClick(); });
    Connect(GenCount, &QAction::triggered, this, [this] { GenCountClick(); });
    Connect(ChangeName, &QAction::triggered, this, [this] { ChangeNameClick(); });
    Connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    Connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button11, &QPushButton::clicked, this, &QWidget::close);
    Connect(Quit, &QAction::triggered, this, [this] { QuitClick(); });
    Connect(Help, &QAction::triggered, this, [this] { HelpClick(); });
    Image1->OnClick = [this] { LeaveTitleScreen(); };
    ImageCards2->OnMouseMove = [this](QPoint at, Qt::KeyboardModifiers) {
        ImageCards2MouseMove(at);
    };
    ImageCards2->OnMouseUp = Gated(
        [this](Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers) { ImageCards2MouseUp(b, at); });
    ImageStol->OnMouseUp = Gated(
        [this](Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers) { ImageStolMouseUp(b, at); });
}

void TForm1::LoadWindowPictures() {
    // The program's own cursors take the screen slots 31 to 34.
    const struct {
        int id;
        const char* name;
        bool animated;
    } cursors[] = {{31, "CURARROW", false},
                   {32, "CURHAND", true},
                   {33, "CURWAIT", true},
                   {34, "CUREDIT", true}};
    for (const auto& c : cursors) {
        try {
            const QString name = QString::fromLatin1(c.name);
            SetScreenCursor(c.id, c.animated ? LoadAnimatedCursor(name) : LoadCursorResource(name));
        } catch (const std::exception& e) {
            qCWarning(lcMainWindow) << "cursor" << c.name << "not loaded:" << e.what();
        }
    }
    for (auto [name, png] : {std::pair{"PngMenu1", &Win.PngMenu1}, {"PngMenu2", &Win.PngMenu2}}) {
        try {
            LoadPngFromModule(QString::fromLatin1(name), QString(), *png);
            // Premultiplied once: the window draws them under the menu
            // animations on each of their frames, and a picture of another
            // form would be converted on every draw.
            if (png->hasAlphaChannel())
                *png = png->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } catch (const std::exception& e) {
            qCWarning(lcMainWindow) << "menu picture" << name << "not loaded:" << e.what();
        }
    }
}

// ---- Start-up and painting ----

void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (firstShowPending_) {
        firstShowPending_ = false;
        // Never inside a paint: the start-up may show message boxes.
        QTimer::singleShot(0, this, &TForm1::StartUp);
    }
}

void TForm1::StartUp() {
    if (startUpDone_ || !Win.FirstPaintPending) return;
    // The intro screen it draws is to be seen while its requests wait: the
    // window system is given a moment to put the window on the screen.
    if (!exposeWait_.isValid()) exposeWait_.start();
    if (QWindow* w = windowHandle();
        w && !w->isExposed() && !exposeWait_.hasExpired(MaxExposeWaitMs)) {
        QTimer::singleShot(0, this, &TForm1::StartUp);
        return;
    }
    startUpDone_ = true;
    // The whole start-up is one action: its requests share one budget.
    const HttpAction action;
    // A club file that failed its check has closed the window already.
    if (StartUpOnFirstPaint(*this)) LoadRadioDefaults();
    update();
}

void TForm1::paintEvent(QPaintEvent* e) {
    if (Canvas.size() != size()) {
        QImage canvas(size(), QImage::Format_RGB32);
        canvas.fill(Silver);
        Canvas = canvas;
    }
    // Only the parts being repainted are composed again and copied, one
    // rectangle at a time: the menu's animations repaint small pieces of the
    // window many times a second.
    CanvasComposition now;
    now.CanvasKey = Canvas.cacheKey();
    now.Background =
        !Win.IntroShowing && Core.BackgroundPicture != 0 && !Core.BackgroundJpeg.isNull();
    now.MenuPictures = Win.MenuScreenShowing && Core.BackgroundPicture != 0;
    now.BackgroundKey = now.Background ? Core.BackgroundJpeg.cacheKey() : 0;
    now.Menu1Key = now.MenuPictures ? Win.PngMenu1.cacheKey() : 0;
    now.Menu2Key = now.MenuPictures ? Win.PngMenu2.cacheKey() : 0;
    // Composing again gives the same pixels only where an opaque background
    // covers what lies under the menu pictures, or where nothing is drawn.
    const bool repeatable = (!now.Background && !now.MenuPictures) ||
                            (now.Background && !Core.BackgroundJpeg.hasAlphaChannel() &&
                             QRect(QPoint(), Core.BackgroundJpeg.size()).contains(Canvas.rect()));
    if (!repeatable || !(now == composed_)) composedRegion_ = QRegion();
    const QRegion compose = e->region() - composedRegion_;
    if (!compose.isEmpty() && (now.Background || now.MenuPictures)) {
        QPainter c(&Canvas);
        for (const QRect& r : compose) {
            c.setClipRect(r);
            if (now.Background) c.drawImage(0, 0, Core.BackgroundJpeg);
            if (now.MenuPictures) {
                const int y = CentredTop(290, 200);
                c.drawImage(CentredLeft(7, 160), y, Win.PngMenu1);
                c.drawImage(CentredLeft(592, 160), y, Win.PngMenu2);
            }
        }
        c.end();
        now.CanvasKey = Canvas.cacheKey();
    }
    if (repeatable) composedRegion_ += compose;
    composed_ = now;
    QPainter p(this);
    for (const QRect& r : e->region())
        p.drawImage(r.topLeft(), Canvas, r);
}

void TForm1::contextMenuEvent(QContextMenuEvent* e) {
    // A right click on the hand, the table cards or the stock belongs to
    // them (it speaks a card), never to the menu.
    const QPoint at = mapFromGlobal(e->globalPos());
    if (Inside(ImageCards2, at) || Inside(ImageStol, at) || Inside(ImageKoloda, at)) return;
    PopupMenu1->popup(e->globalPos());
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    HandleBalloonEvent(*this, watched, e);
    if (e->type() == QEvent::KeyRelease && Win.IntroShowing) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) LeaveTitleScreen();
    }
    // Enter presses the button that has the focus, as Space does (a push
    // button outside a dialog takes only Space of its own).
    if (e->type() == QEvent::KeyPress && !Win.IntroShowing) {
        const auto* k = static_cast<QKeyEvent*>(e);
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (b && b->window() == this && b->hasFocus() &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (!k->isAutoRepeat() && b->isEnabled() && b->isVisible()) b->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---- Closing ----

bool TForm1::FormCloseQuery() {
    // No click or tick acts while the question is asked.
    return TableGate::Holding([] {
        OpeningSound();
        return Dialogs::MessageDlg(W::LeaveFromGame() + QLatin1Char(' ') + W::AllDataLost(),
                                   Dialogs::MsgType::Confirmation,
                                   Dialogs::mbYes | Dialogs::mbNo) == Dialogs::Result::Yes;
    });
}

void TForm1::closeEvent(QCloseEvent* e) {
    // A close asked while a handler runs (from a modal box it shows) waits
    // for it to end.
    if (TableGate::Busy()) {
        e->ignore();
        CloseWhenFree();
        return;
    }
    if (closeWaits_) closeWaits_->stop();
    const bool fromTable = AtTable();
    if (fromTable && !FormCloseQuery()) {
        e->ignore();
        return;
    }
    CloseCleanUp(fromTable);
    e->accept();
}

void TForm1::CloseWhenFree() {
    if (!closeWaits_) {
        closeWaits_ = new QTimer(this);
        closeWaits_->setInterval(TableGate::RetryMs);
        connect(closeWaits_, &QTimer::timeout, this, [this] {
            if (TableGate::Busy() || ModalCloseWatch::Blocked(this)) return;
            closeWaits_->stop();
            close();
        });
    }
    closeWaits_->start();
}

void TForm1::CloseCleanUp(bool fromTable) {
    // The round being recorded is saved as far as it went.
    if (fromTable) SaveGameGif(*this);
    for (QTimer* t : {Timer1, Timer2, TimerCal, TimerGIF, TimerTimer})
        t->stop();
    // Before the start-up has read the settings there is nothing to keep,
    // and writing the defaults would lose the player's settings.
    if (startUpDone_) {
        SaveSettings();
        SaveRadioDefaults();
    }
    if (fromTable) GiveUpClubSlot();
    // Everything is kept: from here on the sound's threads get one short
    // deadline together, and what is stuck on its server is left behind.
    AudioThreads::BeginQuit();
    if (mediaPlayer_) {
        mediaPlayer_->Stop();
        mediaPlayer_->Close();
    }
    // The song file is removed only on the way out: the player keeps it open
    // while the program runs.
    if (!Res.MidiFileName.isEmpty()) QFile::remove(Res.TempFolder + Res.MidiFileName);
}

// ---- Menu items ----

QString TForm1::HelpContentsFile() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {HelpFolder.isEmpty() ? QString() : HelpFolder + QStringLiteral("/index.html"),
          dir + QStringLiteral("/help/index.html"),
          dir + QStringLiteral("/../share/zorvak/help/index.html")}) {
        const QFileInfo f(candidate);
        if (f.isFile()) return f.canonicalFilePath();
    }
    return {};
}

void TForm1::HelpClick() {
    OpeningSound();
    // The bundled help is written in English.
    if (Core.LanguageIndex != 0)
        Dialogs::MessageDlg(W::HelpExcuse() + QStringLiteral("\n\r") + W::HelpNotTranslated(),
                            Dialogs::MsgType::Information, Dialogs::mbOK);
    const QString file = HelpContentsFile();
    if (file.isEmpty()) {
        Dialogs::ErrorBox(W::CantFindFile() + QStringLiteral(" help/index.html"));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(file);
    const bool opened = HelpOpener ? HelpOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        Dialogs::ErrorBox(W::HelpNotOpened() + QStringLiteral("\n") +
                          QDir::toNativeSeparators(file));
}

void TForm1::QuitClick() {
    OpeningSound();
    if (!AtTable()) return;
    if (Dialogs::MessageDlg(W::LeaveToMainMenu() + QStringLiteral("\n\r") + W::AllDataLost(),
                            Dialogs::MsgType::Confirmation,
                            Dialogs::mbYes | Dialogs::mbNo) != Dialogs::Result::Yes)
        return;
    CloseLanSocketOnQuit();
    LeaveTournamentGame(*this);
    SaveGameGif(*this);
    // The recording's felt gives way to the menu's background.
    RefreshSidePanels(*this);
    GiveUpClubSlot();
    ReturnToMenu(*this);
}

// ---- Title and menu screens ----

void TForm1::LeaveTitleScreen() {
    if (!Win.IntroShowing) return;
    // The click or key that leaves the title is one action (news page, chat
    // board): its requests share one budget.
    const HttpAction action;
    ReleaseIntroScreen();
    Image1->SetOpaque(false);
    Timer1->stop();
    Win.IntroShowing = false;
    ApplyWindowSize();
    // The radio item waits for the radio window. With the radio on, its
    // stream starts in place of the music.
    auto* stream = PortOf<TRadioStreamPort>();
    if (Notices.RadioState.Enabled && stream) {
        if (Core.MusicOn) {
            Core.MusicOn = false;
            // No song plays now for the options window's first fill to find.
            Opt.MusicClickGuard = false;
            if (mediaPlayer_) PlayMidi(false, *mediaPlayer_);
        }
        stream->StartRadioStream();
    }
    // The radio and chat items wait for the menu screen and their windows.
    MRadio->setEnabled(stream != nullptr);
    MChat->setEnabled(PortOf<TChatWindowPort>() != nullptr);
    ShowMainScreen(0);
    Timer1->start();
    Win.MenuScreenShowing = true;
}

void TForm1::ShowMainScreen(int mode) {
    ::ShowMainScreen(*this, mode);
}

// ---- Timers ----

void TForm1::Timer1Timer() {
    if (Win.IntroShowing) {
        // Only the letters and the runners change from frame to frame.
        const QRegion changed = DrawIntroFrame(Image1->Picture());
        if (Image1->Picture().size() == Image1->size()) {
            // The title covers the window with its picture from the first
            // frame on: what lies under it need not be drawn first.
            Image1->SetOpaque(true);
            Image1->update(changed);
        } else {
            Image1->update();
        }
    }
    if (Win.MenuScreenShowing) {
        ShowMainScreen(1);
        CloseLanSocketAfterPeerLeft();
    }
    if (ComputerToMove()) {
        DrawNamePlate(*this, 1, Game.PlayerNames[1], 'y');
        ComputerMove();
        SyncRoundControls();
    }
}

void TForm1::Timer2Timer() {
    if (!Core.MusicOn || !mediaPlayer_ || !(Win.IntroShowing || Win.MenuScreenShowing)) return;
    if (mediaPlayer_->GetMode() == MidiPlayer::Mode::Stopped) PlayMidi(true, *mediaPlayer_);
}

// ---- The round ----

void TForm1::SyncRoundControls() {
    if (!Game.TableActive) return;
    Button7->setText(CaptionText(Game.Button7Caption));
    Button7->setEnabled(Game.Button7Enabled);
    Button8->setEnabled(Game.Button8Enabled);
    if (Game.Timer1Enabled) {
        if (!Timer1->isActive()) Timer1->start();
    } else {
        Timer1->stop();
    }
    HelpContext = Game.HelpContext;
}

void TForm1::Button6Click() {
    if (Core.SaluteButtons) PlayClickRipple();
    Game.StartConfirmed = false;
    Game.PlayerSlot = 6;
    OpeningSound();
    (new TFormPassword(this))->exec();
    if (Game.StartConfirmed) StartLocalGame(*this);
}

void TForm1::StartFromPlayerSlot(uint8_t slot) {
    if (slot < 1 || slot > 5) return;
    if (Core.SaluteButtons) PlayClickRipple();
    // With an account signed in, slot 5 is the rating game.
    if (slot == 5 && Game.UserState >= UserStates::SignedIn && !Core.NetworkGame) {
        if (CheckRatingGame()) StartLocalGame(*this);
        return;
    }
    if (IsEmptySlot(Club.SlotLines[slot])) return;
    Game.StartConfirmed = false;
    Game.PlayerSlot = slot;
    OpeningSound();
    (new TFormPassword(this))->exec();
    if (Game.StartConfirmed) StartLocalGame(*this);
}

void TForm1::GenCountClick() {
    if (!AtTable()) return;
    if (Game.TournamentGame) {
        const auto& seat = Game.MyTourClient;
        Game.CurrentScoreSheet = {std::to_string(Game.GameNumber),
                                  "-",
                                  std::to_string(seat.Score),
                                  std::to_string(Game.GameResult),
                                  std::to_string(int64_t(seat.Score) + Game.GameResult),
                                  std::to_string(int64_t(seat.Rating)),
                                  "?"};
    } else {
        FillScoreSheet(Game.GameNumber, CheckedAdd(Game.CurrentGame.KonL, int32_t(1)), 25,
                       Game.ScoreBefore, Game.GameResult, Game.RatingBefore,
                       Game.CurrentScoreSheet);
    }
    OpeningSound();
    ShowScoreSheet(this);
}

void TForm1::ChangeNameClick() {
    if (!AtTable()) return;
    ChangePlayerName(*this);
}

void TForm1::Button9Click() {
    OpeningSound();
    if (Core.SaluteButtons) PlayClickRipple();
    OpenChampions(*this);
}

void TForm1::BHistoryClick() {
    if (Core.SaluteButtons) PlayClickRipple();
    History.HistoryFirstShow = true;
    (new TFHistory(this))->exec();
}

void TForm1::Button7Click() {
    if (Core.SaluteButtons) PlayClickRipple();
    PressRoundButtonOnWindow(*this);
}

void TForm1::Button8Click() {
    if (Core.SaluteButtons) PlayClickRipple();
    if (!Game.GameSummedUp) return;
    // The finished table's relay connection goes before the services are
    // asked and the lobby opens: a late "a" or "T" must find nobody.
    if (Game.TournamentGame) DetachTournamentRelay(*this);
    FinishGame(*this, Game.GameResult, 1);
    if (Game.TournamentGame) ReturnToLobby(this);
}

void TForm1::UpdateHandCursor(QPoint at) {
    bool legal = false;
    if (Game.TableActive && Game.Phase == Phases::Player2ToPlay && Game.RoundState == 2) {
        const int slot = CardAtX(2, at.x());
        legal = slot != 0 && !(LeaderPlayer() == 1 && MustFollowSuit(slot));
    }
    ImageCards2->setCursor(legal ? HandCursor() : ArrowCursor());
}

void TForm1::ImageCards2MouseMove(QPoint at) {
    UpdateHandCursor(at);
}

void TForm1::ImageCards2MouseUp(Qt::MouseButton button, QPoint at) {
    if (!Game.TableActive) return;
    const int slot = CardAtX(2, at.x());
    if (button == Qt::RightButton) {
        if (slot != 0) SayCard(Game.Hands[2][slot], false);
        return;
    }
    if (Game.Phase == Phases::Player2ToPlay && Game.RoundState == 2 && slot != 0) {
        // The move goes to the other program first, then the ripple, then
        // the card is played.
        const auto ripple = [] {
            if (Core.SaluteCards) PlayClickRipple();
        };
        if (SubmitMove(2, slot, MoveSource::Mouse, ripple) == MoveResult::Played)
            TournamentStepTaken();
        SyncRoundControls();
    }
    UpdateHandCursor(at);
}

void TForm1::ImageStolMouseUp(Qt::MouseButton button, QPoint at) {
    if (button != Qt::RightButton) return;
    for (int p = 1; p <= 2; ++p) {
        const int x = ScaleSize(Game.TableCardX[p]), y = ScaleSize(Game.TableCardY[p]);
        if (at.x() >= x && at.x() <= x + Core.CardWidth && at.y() >= y &&
            at.y() <= y + Core.CardHeight && Game.TableCard[p] != Cards::Empty)
            SayCard(Game.TableCard[p], false);
    }
}
