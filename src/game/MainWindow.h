#pragma once
// The main window: the title screen, the menu screen and the card table.
// Controls keep their designer names; they are created in z-order: the
// window's own backing picture, then the image controls, then the flight
// overlay, then buttons and edit fields above it.
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/MainWindowPort.h"
#include "core/SkinButton.h"
#include "platform/MidiPlayer.h"
#include "platform/ModalClose.h"

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QMovie;
class WindowTableEvents;
class TProgramPorts;

// Program-wide values of the main window. A test resets them with
// `Win = MainWindowState{}`.
struct MainWindowState {
    int32_t GameId = 32;
    // The one-time start-up has not run yet.
    bool FirstPaintPending = true;
    // Which screen shows: the title, the menu, or (neither) the table.
    bool IntroShowing = true;
    bool MenuScreenShowing = false;
    // The music setting as it was when the program started.
    bool MusicOnAtStart = true;
    // The two menu pictures (160 x 200), drawn unscaled on the menu screen.
    QImage PngMenu1, PngMenu2;
};
extern MainWindowState Win;

class TForm1 : public QWidget, public TMainWindowPort {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- What the parts below the main window reach it through ----
    QWidget* Window() override { return this; }
    QImage& BackingPicture() override { return Canvas; }
    QWidget* Control(QAnyStringView name) const override;
    QAction* MenuItem(QAnyStringView name) const override;
    void FitFlightOverlay() override;
    void ApplyFonts() override;

    // The one-time start-up; queued from the first show.
    void StartUp();
    bool StartUpDone() const { return startUpDone_; }

    // ---- Handlers (public so that tests drive the window as a user would) ----
    // WireHandlers connects the clicks and Timer1 through the table gate,
    // which drops them while another handler runs; a direct call passes by it.
    void HelpClick();
    void QuitClick();
    void Button6Click();
    // A slot button (1-5): the sign-in window, or slot 5's rating game.
    void StartFromPlayerSlot(uint8_t slot);
    void GenCountClick();
    void ChangeNameClick();
    void Button9Click();
    void BHistoryClick();
    void Button7Click();
    void Button8Click();
    void Timer1Timer();
    void Timer2Timer();
    void ImageCards2MouseMove(QPoint at);
    void ImageCards2MouseUp(Qt::MouseButton button, QPoint at);
    void ImageStolMouseUp(Qt::MouseButton button, QPoint at);
    // Leaves the title screen for the menu (a click on the title or a key).
    void LeaveTitleScreen();
    // 0 builds the menu screen, 1 refreshes it.
    void ShowMainScreen(int mode);
    // Shows the round's state (Game.Button7Caption and the rest) on the
    // round buttons, Timer1 and the help context.
    void SyncRoundControls();
    // Points the cursor over the hand at `at` (hand over a card that may be
    // played, arrow elsewhere).
    void UpdateHandCursor(QPoint at);

    // The MIDI song's player (made at start-up).
    MidiPlayer* MediaPlayer1() const { return mediaPlayer_.get(); }
    // How players made by later windows send their sound out; tests render
    // by hand.
    static MidiPlayer::Output MidiOutput;

    // Opens the help at its contents page. Tests replace the opener.
    static std::function<bool(const QUrl&)> HelpOpener;
    // The contents page of the help installed with the program; empty when
    // it is not there.
    static QString HelpContentsFile();
    // Where the help is looked for first (empty: only beside the program).
    static QString HelpFolder;

    // The window's own backing picture ("drawing on the window"), client size.
    QImage Canvas;

    // ---- title ----
    ImageControl* Image1 = nullptr;
    // ---- table zones ----
    ImageControl* ImageCards1 = nullptr;
    ImageControl* ImageCards2 = nullptr;
    ImageControl* ImageCards3 = nullptr;
    ImageControl* ImageCards4 = nullptr;
    ImageControl* ImageTab1 = nullptr;
    ImageControl* ImageTab2 = nullptr;
    ImageControl* ImageTab3 = nullptr;
    ImageControl* ImageTab4 = nullptr;
    ImageControl* ImageSay1 = nullptr;
    ImageControl* ImageSay2 = nullptr;
    ImageControl* ImageSay3 = nullptr;
    ImageControl* ImageSay4 = nullptr;
    ImageControl* ImageKoloda = nullptr;
    ImageControl* ImageStol = nullptr;
    ImageControl* ImageKon = nullptr;
    ImageControl* ImageHelp = nullptr;
    ImageControl* ImTimer1 = nullptr;
    ImageControl* ImTimer2 = nullptr;
    ImageControl* ImTimer3 = nullptr;
    ImageControl* ImTimer4 = nullptr;
    ImageControl* ImageMemo = nullptr;
    // ---- menu screen pictures ----
    ImageControl* ImTitle = nullptr;
    ImageControl* ImCaption = nullptr;
    ImageControl* ImElite = nullptr;
    ImageControl* ImCalL = nullptr;
    ImageControl* ImCalR = nullptr;
    ImageControl* ImClock1 = nullptr;
    ImageControl* ImClock2 = nullptr;
    ImageControl* ImRadio = nullptr;
    ImageControl* ImNews = nullptr;
    ImageControl* ImageAdvL1 = nullptr;
    ImageControl* ImageAdvL2 = nullptr;
    ImageControl* ImageAdvL3 = nullptr;
    ImageControl* ImageAdvR1 = nullptr;
    ImageControl* ImageAdvR2 = nullptr;
    ImageControl* ImageAdvR3 = nullptr;
    ImageControl* ImAc = nullptr;
    ImageControl* ImHp = nullptr;
    ImageControl* ImTR = nullptr;
    ImageControl* ImageSvLeft = nullptr;
    ImageControl* ImageSvRight = nullptr;
    // Animated pictures of the menu.
    TGifAnimator* RxGIFAn1 = nullptr;
    TGifAnimator* RxGIFAn2 = nullptr;
    TGifAnimator* RxGIFAnNews = nullptr;
    TGifAnimator* RxGIFAnChat = nullptr;
    // ---- the card flight draws here: above the image controls, below the
    // buttons and edit fields; lets the mouse through; hidden unless flying.
    ImageControl* FlightOverlay = nullptr;
    // ---- buttons and edit fields ----
    TQivCardsButton* Button1 = nullptr;
    TQivCardsButton* Button2 = nullptr;
    TQivCardsButton* Button3 = nullptr;
    TQivCardsButton* Button4 = nullptr;
    TQivCardsButton* Button5 = nullptr;
    TQivCardsButton* Button6 = nullptr;
    TQivCardsButton* Button7 = nullptr;
    TQivCardsButton* Button8 = nullptr;
    TQivCardsButton* Button9 = nullptr;
    TQivCardsButton* Button10 = nullptr;
    TQivCardsButton* Button11 = nullptr;
    TQivCardsButton* BMode = nullptr;
    TQivCardsButton* BHistory = nullptr;
    // The records header (Panel4) and the top-ten plates (Panel1-3): skinned
    // buttons (TQivCardsButton, see Plate()) that are never enabled.
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    static TQivCardsButton* Plate(QWidget* panel) { return static_cast<TQivCardsButton*>(panel); }
    QLineEdit* Edit1 = nullptr; // chat entry, at most 15 characters
    TQivCardsButton* BitBtn1 = nullptr;
    // ---- menus ----
    QMenu* PopupMenu1 = nullptr;
    QAction* GenCount = nullptr;
    QAction* Quit = nullptr;
    QAction* ChangeName = nullptr;
    QAction* MSpeed = nullptr;
    QAction* Help = nullptr;
    QAction* About = nullptr;
    QAction* MRadio = nullptr;
    QAction* MChat = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Book = nullptr;
    QAction* MConv = nullptr;
    // ---- timers ----
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* TimerCal = nullptr;
    QTimer* TimerGIF = nullptr;
    QTimer* TimerTimer = nullptr;

    // The help context of the window (1 title/menu, 2 dealt, 5 running,
    // 10 scored).
    int HelpContext = 1;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void WireHandlers();
    void LoadWindowPictures();
    // Closing from the table asks first; false keeps the window open.
    bool FormCloseQuery();
    void CloseCleanUp(bool fromTable);
    // A close asked while a handler holds the window (a box it shows, a
    // busy table) is carried out once the handler is done.
    void CloseWhenFree();

    QTimer* closeWaits_ = nullptr;
    std::unique_ptr<ModalCloseWatch> modalClose_;

    std::unique_ptr<MidiPlayer> mediaPlayer_;
    std::unique_ptr<WindowTableEvents> tableEvents_;
    std::unique_ptr<TProgramPorts> ports_;
    bool firstShowPending_ = true;
    bool startUpDone_ = false;
    // How long the start-up waits for the window to be on the screen.
    static constexpr qint64 MaxExposeWaitMs = 1000;
    QElapsedTimer exposeWait_;
    // What the paint composes on Canvas (the background and the menu
    // pictures) and the parts of Canvas that already hold it: a repaint there
    // only copies. Kept while Canvas and what it is composed from stay as
    // they were.
    struct CanvasComposition {
        qint64 CanvasKey = 0, BackgroundKey = 0, Menu1Key = 0, Menu2Key = 0;
        bool Background = false, MenuPictures = false;
        bool operator==(const CanvasComposition&) const = default;
    };
    CanvasComposition composed_;
    QRegion composedRegion_;
    friend bool StartUpOnFirstPaint(TForm1& form);
};

extern TForm1* Form1;
