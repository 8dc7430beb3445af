/*
 * Carries the chosen window size, button style and cursors over to the windows. ApplyWindowSize is
 * the longest path: it corrects the size number, turns it into a client size and scale factors,
 * resizes the main window, then repaints and reloads what depends on them. The steps hand their
 * results on through Core, so their order matters. The main window is reached through its port,
 * and its part of the work is skipped while there is none.
 */
#include "options/Appliers.h"

#include "core/Backgrounds.h"
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/MainWindowPort.h"
#include "core/SecondaryWindow.h"
#include "core/SkinButton.h"
#include "core/WindowRegistry.h"
#include "options/OptionsWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr int BaseWidth = 760, BaseHeight = 500;

// An empty size means no override, and ScreenArea then asks the real screen.
QSize& ScreenOverride() {
    static QSize size;
    return size;
}

// The extra that the window's frame adds around the client area.
QSize FrameExtra(const QWidget* w) {
    // A child widget has no frame of its own, so it adds nothing.
    if (!w || !w->isWindow()) return {};
    const QSize extra = w->frameGeometry().size() - w->geometry().size();
    return QSize(std::max(0, extra.width()), std::max(0, extra.height()));
}

QRect ScreenArea() {
    if (!ScreenOverride().isEmpty()) return QRect(QPoint(0, 0), ScreenOverride());
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, BaseWidth, BaseHeight);
}

// Gives the main window the client size of the settings and centres it on
// the screen (full screen: its top left at the screen's).
QWidget* MainWidget() {
    return MainWindowPort() ? MainWindowPort()->Window() : nullptr;
}

// Takes the client size from Core, so SetClientSizeAndScale has to run first.
void ResizeMainWindow() {
    TMainWindowPort* main = MainWindowPort();
    if (!main) return;
    QWidget* w = main->Window();
    const QSize client(Core.MainClientWidth, Core.MainClientHeight);
    w->setFixedSize(client);
    QImage& picture = main->BackingPicture();
    // Only a changed size replaces the picture. The new one is plain grey and the old drawing is
    // lost, so the background has to be painted again afterwards.
    if (picture.size() != client) {
        QImage canvas(client, QImage::Format_RGB32);
        canvas.fill(QColor(0xC0, 0xC0, 0xC0));
        picture = canvas;
    }
    main->FitFlightOverlay();
    const QRect area = ScreenArea();
    // Centring counts the frame too: 990 x 650 without a frame on a 1920 x 1080 area at 0,0 lands
    // at 465,215.
    const QSize outer = client + FrameExtra(w);
    if (Core.WindowSize == 2)
        w->move(area.topLeft());
    else
        w->move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 2);
}

void PaintBackgroundOnMainWindow() {
    TMainWindowPort* main = MainWindowPort();
    if (!main) return;
    // Without a background the picture keeps what it holds, but the window is still repainted. The
    // image is drawn unscaled from the top left.
    if (!Core.BackgroundJpeg.isNull()) {
        QPainter p(&main->BackingPicture());
        p.drawImage(0, 0, Core.BackgroundJpeg);
    }
    main->Window()->update();
}

// The main window's controls of the given designer names that it has.
std::vector<QWidget*> Controls(std::initializer_list<const char*> names) {
    std::vector<QWidget*> out;
    if (TMainWindowPort* main = MainWindowPort())
        for (const char* n : names)
            if (QWidget* w = main->Control(n)) out.push_back(w);
    return out;
}

} // namespace

TWindowSizeRow WindowSizeRow(int size) {
    switch (size) {
    case 2:
        // Full screen has no fixed row; SetClientSizeAndScale works its size out from the screen
        // instead.
        return {0, 0, 0, ""};
    case 3:
        return {990, 650, 1.3, "990 x 650"};
    case 4:
        return {1290, 850, 1.7, "1290 x 850"};
    case 5:
        return {1520, 1000, 2.0, "1520 x 1000"};
    default:
        return {760, 500, 1.0, "760 x 500"};
    }
}

// Each fixed size needs 20 pixels more height than its client area. A 1366 x 768 screen is wide
// enough for 1290 but too low for 870, so it gets 3. The result is at least 2, so sizes 1 and 2
// are never lowered by it.
int LargestOfferedWindowSize(QSize screen) {
    auto holds = [&](int w, int h) { return screen.width() >= w && screen.height() >= h; };
    if (holds(1520, 1020)) return 5;
    if (holds(1290, 870)) return 4;
    if (holds(990, 670)) return 3;
    return 2;
}

TScale ScaleOfClient(int clientWidth, int clientHeight) {
    TScale s;
    s.X = double(clientWidth) / BaseWidth;
    s.Y = double(clientHeight) / BaseHeight;
    // The smaller factor, so that what is scaled by it fits both ways: 1520 x 500 gives X 2.0, Y
    // 1.0 and Uniform 1.0.
    s.Uniform = s.X > s.Y ? s.Y : s.X;
    return s;
}

QSize AvailableScreenSize() {
    return ScreenArea().size();
}

void SetScreenSizeForTests(QSize size) {
    ScreenOverride() = size;
}

void SetClientSizeAndScale() {
    const int size = Core.WindowSize;
    if (size == 2) {
        // The frame has to fit on the screen as well, so it comes off the client size. The lower
        // limit of 1 keeps the size and the factors above zero.
        const QSize client = AvailableScreenSize() - FrameExtra(MainWidget());
        Core.MainClientWidth = std::max(1, client.width());
        Core.MainClientHeight = std::max(1, client.height());
        const TScale s = ScaleOfClient(Core.MainClientWidth, Core.MainClientHeight);
        Core.ScaleFactorX = s.X;
        Core.ScaleFactorY = s.Y;
        Core.ScaleFactor = s.Uniform;
        return;
    }
    const TWindowSizeRow row = WindowSizeRow(size);
    Core.MainClientWidth = row.ClientWidth;
    Core.MainClientHeight = row.ClientHeight;
    // The fixed sizes use the rounded scale of their row for all three factors: 990 / 760 is about
    // 1.303, but the row gives 1.3.
    Core.ScaleFactorX = Core.ScaleFactorY = Core.ScaleFactor = row.Scale;
}

void ApplyWindowSize() {
    // A size read from the settings is not checked against the screen: one
    // the screen no longer holds becomes the largest it offers.
    int size = std::clamp<int>(Core.WindowSize, 1, 5);
    // Size 5 on a 1366 x 768 screen becomes 3, and on 800 x 600 it becomes 2, full screen. The
    // corrected number is stored before anything below reads it.
    size = std::min(size, LargestOfferedWindowSize(AvailableScreenSize()));
    Core.WindowSize = uint8_t(size);

    SetClientSizeAndScale();
    ResizeMainWindow();

    // Comes after the resize, which may have left a blank grey picture, and before the painting,
    // which draws the background held in Core.
    LoadTableBackground(Core.MenuDesign == 1);
    PaintBackgroundOnMainWindow();

    RefreshMainButtons();
    if (MainWindowPort()) MainWindowPort()->ApplyFonts();
    LayoutChangedHook();
    if (auto* screen = PortOf<TMainScreenPort>()) screen->ShowMainScreen(0);

    // The card size for the new scale, then the pictures at that size
    // (loading the faces also sets the stock's inset for the size).
    UpdateCardWidth();
    // A set that cannot be loaded puts its index back to 0.
    if (!LoadDeckFaces()) Core.CardFacesIndex = 0;
    if (!LoadDeckBacks()) Core.CardBacksIndex = 0;

    // Games are recorded as GIF only in the small window.
    if (Core.WindowSize != 1) Core.SaveGamesAsGif = false;

    if (auto* screen = PortOf<TMainScreenPort>())
        for (int button = 1; button <= 3; ++button)
            screen->DrawMusicButtons(button, false);
}

void ApplyButtonStyle() {
    // Either window may be absent and is then skipped. The search also reaches buttons nested
    // inside panels.
    for (QWidget* w : {MainWidget(), WindowRegistry::FindByName(QStringLiteral("FormWait"))}) {
        if (!w) continue;
        for (auto* b : w->findChildren<TQivCardsButton*>()) {
            b->SetNata(Core.NewButtons);
            b->update();
        }
    }
}

void ApplyCursorSet(bool withOptions) {
    if (withOptions) {
        if (FormOptions)
            FormOptions->ApplyOwnCursors();
        else
            ApplyCursorsByKind(WindowRegistry::FindByName(QStringLiteral("FormOptions")));
    }
    TMainWindowPort* main = MainWindowPort();
    if (!main) return;
    // Child widgets without a cursor of their own inherit this arrow; the buttons and the edit
    // field get theirs below.
    main->Window()->setCursor(ArrowCursor());
    const QCursor hand = HandCursor();
    for (QWidget* b :
         Controls({"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7",
                   "Button8", "Button9", "Button10", "Button11", "BHistory", "BMode", "BitBtn1"}))
        b->setCursor(hand);
    if (QWidget* edit = main->Control(u"Edit1")) edit->setCursor(IBeamCursor());
}

void RefreshMainButtons() {
    for (QWidget* w : Controls({"Button1", "Button2", "Button3", "Button4", "Button5", "Button6",
                                "Button9", "Button10", "Button11", "Panel1", "Panel2", "Panel3",
                                "Panel4", "BHistory", "BMode"}))
        w->update();
}
