/*
 * Carries a dialog through its life in one of four looks: loading pictures, layout, painting and
 * icon animation. The constructor loads the pictures; showing the window runs ApplyLook, which
 * takes the look from the shared Core state, sizes the window, lets the derived class place its
 * controls, draws the grey caption and builds Canvas, which paintEvent copies to the screen. A
 * missing library picture writes design 2 back to Core, so windows shown later change too. The
 * program's own cursors are kept in one map for the whole run.
 */
#include "core/SecondaryWindow.h"

#include "core/FontScale.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/WindowRegistry.h"
#include "core/Word.h"
#include "platform/Checked.h"
#include "words/Words.generated.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <map>

Q_LOGGING_CATEGORY(lcLooks, "zorvak.core.looks")

namespace {
// The rows of a design-2 caption plate (64 high) inside its inner frame.
constexpr int CaptionPlateInnerTop = 10;
constexpr int CaptionPlateInnerBottom = 53;
} // namespace

// ---- Cursors ----

namespace {

std::map<int, QCursor>& OwnCursors() {
    static std::map<int, QCursor> cursors;
    return cursors;
}

// The first switch returns the program's cursor; only an exception or an unknown id reaches the
// second, which picks a system cursor. 31 has no case there because the default is already the
// arrow. ScreenCursor stores whichever comes back, so a damaged resource is not read again at each
// request.
QCursor LoadOwnCursor(int id) {
    try {
        switch (id) {
        case 31:
            return LoadCursorResource(QStringLiteral("CURARROW"));
        case 32:
            return LoadAnimatedCursor(QStringLiteral("CURHAND"));
        case 33:
            return LoadAnimatedCursor(QStringLiteral("CURWAIT"));
        case 34:
            return LoadAnimatedCursor(QStringLiteral("CUREDIT"));
        default:
            break;
        }
    } catch (const std::exception& e) {
        // A damaged cursor resource leaves the system's cursor of its kind.
        qCWarning(lcLooks) << e.what();
    }
    switch (id) {
    case 32:
        return QCursor(Qt::PointingHandCursor);
    case 33:
        return QCursor(Qt::WaitCursor);
    case 34:
        return QCursor(Qt::IBeamCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

int OwnIndex() {
    return Core.OwnCursor ? 1 : 0;
}

} // namespace

QCursor ScreenCursor(int id) {
    switch (id) {
    case 0:
        return QCursor(Qt::ArrowCursor);
    case -21:
        return QCursor(Qt::PointingHandCursor);
    case -11:
        return QCursor(Qt::WaitCursor);
    case -4:
        return QCursor(Qt::IBeamCursor);
    case 31:
    case 32:
    case 33:
    case 34: {
        auto& own = OwnCursors();
        auto it = own.find(id);
        if (it == own.end()) it = own.emplace(id, LoadOwnCursor(id)).first;
        return it->second;
    }
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void SetScreenCursor(int id, const QCursor& cursor) {
    OwnCursors()[id] = cursor;
}

QCursor ArrowCursor() {
    return ScreenCursor(CursorArrowSet[OwnIndex()]);
}
QCursor HandCursor() {
    return ScreenCursor(CursorHandSet[OwnIndex()]);
}
QCursor IBeamCursor() {
    return ScreenCursor(CursorIBeamSet[OwnIndex()]);
}

void ApplyCursorsByKind(QWidget* root) {
    if (!root) return;
    const QCursor arrow = ArrowCursor(), hand = HandCursor(), ibeam = IBeamCursor();
    root->setCursor(arrow);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            w->setCursor(ibeam);
            if (auto* te = qobject_cast<QTextEdit*>(w)) te->viewport()->setCursor(ibeam);
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QAbstractSlider*>(w) || qobject_cast<QTabBar*>(w) ||
                   qobject_cast<QAbstractSpinBox*>(w)) {
            // A spin box's arrows take the hand; its text field (a child
            // line edit) the I-beam, set above.
            w->setCursor(hand);
        } else {
            w->setCursor(arrow);
        }
    }
}

// ---- Looks ----

TWindowLook CurrentWindowLook() {
    // Purple wins over AuxDesign whatever its value, which is why FallBackToDesign2 has to change
    // both.
    if (Core.PurpleDesign) return TWindowLook::Purple;
    switch (Core.AuxDesign) {
    case 1:
        return TWindowLook::Grey1;
    case 3:
        return TWindowLook::Grey3;
    default:
        return TWindowLook::Grey2;
    }
}

void FallBackToDesign2() {
    Core.PurpleDesign = false;
    Core.AuxDesign = 2;
}

int SlotFontSize(int nominal, const QString& slot) {
    return ScaleFontSize(nominal, slot.toStdString());
}

QFont SlotFont(const QString& family, int nominal, const char* slot, bool bold, bool italic) {
    QFont f(family);
    // QFont takes only pixel sizes above 0, while a small percentage or an unknown slot can scale
    // to 0; the floor of 1 keeps the call valid.
    f.setPixelSize(std::max(1, int(ScaleFontSize(nominal, slot))));
    f.setBold(bold);
    f.setItalic(italic);
    AddCjkFallback(f, CurrentLanguage());
    return f;
}

QFont SerifFont(int nominal, bool bold) {
    return SlotFont(Core.FontSerif, nominal, "serif", bold);
}

void SetTextColour(QWidget* w, TColor colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(colour));
    w->setPalette(p);
}

namespace {

QString Library() {
    return QString::fromLatin1(GraphicsLibrary);
}

// Core is changed before the message is shown, so a window that asks for the look while the
// message stands already gets design 2.
void ReportMissingLibraryPicture() {
    FallBackToDesign2();
    ShowLinkMessage(W::CantFindFile() + QLatin1Char(' ') + Library());
}

} // namespace

// ---- The window ----

TSecondaryWindow::TSecondaryWindow(const QString& objectName, const QString& shortName,
                                   QWidget* parent, const QString& iconStrip)
    : QDialog(parent), shortName_(shortName),
      iconStrip_(iconStrip.isEmpty() ? QStringLiteral("GIcon48") + shortName : iconStrip) {
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    WindowRegistry::Register(this);

    Image0 = new ImageControl(this, QStringLiteral("Image0"));
    Image0->SetTransparent(false);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette red = Panel1->palette();
    red.setColor(QPalette::Window, ToQColor(clRed));
    Panel1->setPalette(red);

    Timer48 = new QTimer(this);
    Timer48->setObjectName(QStringLiteral("Timer48"));
    Timer48->setInterval(100);
    connect(Timer48, &QTimer::timeout, this, &TSecondaryWindow::Timer48Timer);

    // Only pictures are loaded here. A virtual call from a constructor does not reach the derived
    // class, so LayoutForLook, DesignSize and CaptionArt wait for showEvent.
    LoadLookPictures();
}

TSecondaryWindow::~TSecondaryWindow() {
    WindowRegistry::Unregister(this);
    ForgetPaintedTexts(&Canvas);
}

// The JPEG goes first because its outcome tells two cases apart. False means there is no library:
// Core falls back and picturesMissing_ stays false, so no message follows. An exception sets
// picturesMissing_, and ApplyLook reports it if the purple look is wanted. An empty shortName_
// loads nothing and leaves Core alone.
void TSecondaryWindow::LoadLookPictures() {
    if (shortName_.isEmpty()) return;
    const QString lib = Library();
    try {
        if (!LoadJpegFromModule(QStringLiteral("GForm") + shortName_, lib, Background)) {
            // No library: the grey default for the rest of the run, silently.
            FallBackToDesign2();
            return;
        }
        LoadPngFromModule(QStringLiteral("GForm") + shortName_ + LanguageCode(CurrentLanguage()),
                          lib, CaptionPicture);
        LoadPngFromModule(iconStrip_, lib, IconStrip);
    } catch (const std::exception& e) {
        // An older library without this window's pictures (or a damaged
        // one): the looks that need them are reported when shown.
        qCWarning(lcLooks) << e.what();
        picturesMissing_ = true;
    }
    // A strip 480 pixels wide gives 10 frames, and so does one of 500, since the division drops
    // the rest. A strip narrower than one frame keeps the default instead of setting the count to
    // 0.
    if (!IconStrip.isNull() && IconStrip.width() >= 48) IconFrames = IconStrip.width() / 48;
}

// With WA_DeleteOnClose set, QDialog::exec deletes the window before it returns. Nothing may touch
// the object after that call, neither here nor in the caller.
int TSecondaryWindow::exec() {
    if (PlaysOpenSound) PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    return QDialog::exec();
}

void TSecondaryWindow::ClickEffect() {
    if (Core.SaluteButtons == 1) PlayClickRipple();
}

// The window is the context of the connection, which therefore ends with it. An empty handler
// leaves just the effect, and a second call for the same button adds a handler instead of
// replacing the first.
void TSecondaryWindow::OnButtonClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] {
        ClickEffect();
        if (handler) handler();
    });
}

QSize TSecondaryWindow::DesignSize(TWindowLook) const {
    return designedSize_;
}

TCaptionArt TSecondaryWindow::CaptionArt() const {
    TCaptionArt art;
    art.CapText = windowTitle();
    return art;
}

void TSecondaryWindow::LayoutForLook(TWindowLook) {}

void TSecondaryWindow::SetCursors() {
    ApplyCursorsByKind(this);
}

// Settles the look in at most two passes. When design 1 or 3 lacks its library picture,
// DrawGreyCaption returns false and the second pass lays everything out again as design 2, which
// uses no library picture and so ends the loop. CaptionArt and DesignSize are asked again in each
// pass, because their answers may depend on the look.
void TSecondaryWindow::ApplyLook() {
    TWindowLook look = CurrentWindowLook();
    // A look that needs the library while this window's pictures are missing
    // from it goes back to design 2 and says so.
    if (look == TWindowLook::Purple && (picturesMissing_ || Background.isNull())) {
        if (picturesMissing_)
            ReportMissingLibraryPicture();
        else
            FallBackToDesign2();
        look = TWindowLook::Grey2;
    }
    for (int pass = 0; pass < 2; ++pass) {
        look_ = look;
        const bool purple = look == TWindowLook::Purple;
        SetFormColour(this, purple ? clBlack : clBtnFace);
        setFixedSize(DesignSize(look));
        for (auto* b : findChildren<TQivCardsButton*>()) {
            if (purple) {
                b->SetColorSB(DCards);
                b->SetFontColor(ButtonFontColour);
            } else {
                b->SetColorSB(DRed);
                b->SetFontColor(clWhite);
                b->SetColorMouse(clYellow);
            }
        }
        Image0->setVisible(!purple);
        Panel1->setVisible(!purple);
        if (!purple) {
            const TCaptionArt art = CaptionArt();
            const int h = art.Heights[look == TWindowLook::Grey1   ? 0
                                      : look == TWindowLook::Grey2 ? 1
                                                                   : 2];
            Image0->SetBounds(Image0->x(), Image0->y(), Image0->width(), h);
        }
        LayoutForLook(look);
        // This has to follow LayoutForLook, which places Image0 and the controls measured here,
        // and precede DrawGreyCaption, which draws the plate at the position and width found.
        if (look == TWindowLook::Grey2) PlaceCaptionPlate(CaptionArt());
        if (purple || DrawGreyCaption(look)) break;
        look = TWindowLook::Grey2; // the library lacked a picture: again in design 2
    }
    for (auto* b : findChildren<TQivCardsButton*>()) {
        b->SetNata(Core.NewButtons);
        b->update();
    }
    SetCursors();
    // Built after the loop, because PlaceCaptionPlate may have widened the window and Canvas has
    // to match its final size.
    RebuildCanvas();
    if (look_ == TWindowLook::Purple) Timer48->start();
    update();
}

bool TSecondaryWindow::DrawGreyCaption(TWindowLook look) {
    const TCaptionArt art = CaptionArt();
    QImage& pic = Image0->Picture();
    ForgetPaintedTexts(&pic);
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    // Underlay is in window coordinates and pic in those of Image0. With Image0 at (10, 5), the
    // shift brings the underlay's point (10, 5) to (0, 0) of the caption area.
    if (!art.Underlay.isNull()) canvas.Draw(-Image0->x(), -Image0->y(), art.Underlay);
    // A missing picture and a damaged one end alike: the message, the fall back to design 2, and
    // false, which makes ApplyLook run again. An empty name counts as success with nothing to
    // draw, so a window without a name picture keeps its design.
    auto libraryPicture = [&](const QString& name, QPoint at, QSize size = QSize()) {
        if (name.isEmpty()) return true;
        QImage png;
        try {
            if (!LoadPngFromModule(name, Library(), png)) {
                ReportMissingLibraryPicture();
                return false;
            }
        } catch (const std::exception& e) {
            qCWarning(lcLooks) << e.what();
            ReportMissingLibraryPicture();
            return false;
        }
        if (!size.isEmpty()) ResizePngBilinear(png, size.width(), size.height());
        canvas.Draw(at.x(), at.y(), png);
        return true;
    };
    // The program's own pictures cause no fall back: if one fails, the caption is drawn without
    // it. Resizing comes before stretching, so the plate already has its designed width when it is
    // compared with stretchWidth, and its middle is stretched only where PlaceCaptionPlate asked
    // for more.
    auto programPicture = [&](const QString& name, QPoint at, int resizeWidth = 0,
                              int stretchWidth = 0) {
        QImage png;
        try {
            if (!LoadPngFromModule(name, QString(), png)) return;
            if (resizeWidth > 0) ResizePngBilinear(png, resizeWidth, png.height());
            if (stretchWidth > png.width())
                png = StretchMiddle(png, stretchWidth, CaptionPlateEnd + CaptionPlateEnd / 2);
            canvas.Draw(at.x(), at.y(), png);
        } catch (const std::exception& e) {
            qCWarning(lcLooks) << e.what();
        }
    };
    bool ok = true;
    switch (look) {
    case TWindowLook::Grey1:
        ok = libraryPicture(art.Design1Picture, art.Design1At);
        break;
    case TWindowLook::Grey2: {
        programPicture(QStringLiteral("GCap") + QString::number(art.CapWidth),
                       QPoint(plateLeft_, art.CapAt.y()), art.CapResizeWidth, plateWidth_);
        // The word's letters, accents and tails and its shadow too, keep
        // inside the plate's inner frame: lower or higher than designed
        // where they would reach it, smaller where they cannot both.
        const QString word = art.CapText.toUpper();
        const QFont given = CaptionPlateFont(art);
        QFont font = given;
        int top = art.CapTextY;
        // Takes the largest size whose ink, with one row of shadow, fits the 44 rows from 10 to
        // 53, then shifts it into them. With CapTextY 10, an ascent of 36 and ink from -30 to 9
        // about the baseline at 46, the shadow ends at row 56, so shift is -3 and top is 7. If no
        // size fits, the floor size stays at CapTextY.
        for (int px = FontPixels(given); px >= ReadableFloorPixels(given); --px) {
            font.setPixelSize(px);
            const QRect ink = QFontMetrics(TextFont(font, word)).tightBoundingRect(word);
            if (ink.height() + 1 > CaptionPlateInnerBottom - CaptionPlateInnerTop + 1) continue;
            const int baseline = art.CapTextY + QFontMetrics(font).ascent();
            const int shift = std::max(0, CaptionPlateInnerTop - (baseline + ink.top())) -
                              std::max(0, baseline + ink.bottom() + 1 - CaptionPlateInnerBottom);
            top = art.CapTextY + shift;
            break;
        }
        canvas.Font.SetQ(font);
        canvas.TransparentText = true;
        canvas.Brush.Style = TBrushStyle::bsClear;
        // Centred on the plate, where it stands in the caption area, and
        // inside its end diamonds (24 pixels in at each end).
        const TRect room{std::max(0, plateLeft_) + CaptionPlateEnd, top,
                         std::min(pic.width(), plateLeft_ + plateWidth_) - CaptionPlateEnd,
                         pic.height()};
        canvas.Font.Color = clYellow;
        DrawTextInRoom(word, room, canvas, 'c', true);
        break;
    }
    case TWindowLook::Grey3:
        programPicture(art.Ribbon, art.RibbonAt);
        ok = libraryPicture(art.Design3Picture, art.Design3At, art.Design3Size);
        break;
    case TWindowLook::Purple:
        break;
    }
    Image0->update();
    return ok;
}

QFont CaptionPlateFont(const TCaptionArt& art) {
    QFont f(Core.FontSerif);
    AddCjkFallback(f, CurrentLanguage());
    TFont font(f);
    font.SetHeight(SlotFontSize(art.CapFontSize, QStringLiteral("serif")));
    font.SetBold(true);
    return font.Q();
}

// Finds where the plate lies, counted from the left edge of Image0. The designed place is stored
// first and stands if the word is empty or fits. Otherwise the plate grows, then the window if
// there is still no room, and at the end Image0, so that it covers the whole plate.
void TSecondaryWindow::PlaceCaptionPlate(const TCaptionArt& art) {
    const int designed = art.CapResizeWidth > 0 ? art.CapResizeWidth : art.CapWidth;
    plateLeft_ = art.CapAt.x();
    plateWidth_ = designed;
    const QString word = art.CapText.toUpper();
    if (word.isEmpty()) return;
    const int left = std::max(0, plateLeft_),
              right = std::min(Image0->width(), plateLeft_ + designed);
    // The word with its shadow and a pixel of air on each side.
    const int room = right - left - 2 * CaptionPlateEnd - 3;
    const QFont f = FitReadableFont(CaptionPlateFont(art), word, room);
    // The 51 pixels taken off for room (two ends of 24, and 3 for shadow and air) are added back
    // here. On a 300 plate that lies wholly inside the area, a word up to 249 wide gives at most
    // 300 and leaves the design alone; one of 309 asks for 360.
    const int plate = QFontMetrics(f).horizontalAdvance(word) + 3 + 2 * CaptionPlateEnd;
    if (plate <= right - left) return;
    // The plate grows about its middle, as far as the window's edge or the
    // control beside it on the right (a button) and the caption area's
    // start on the left (an icon may stand before it).
    const int margin = 5, minX = Image0->x();
    const QRect area = Image0->geometry();
    auto beside = [&](const QWidget* w) {
        const QRect g = w->geometry();
        return w != Image0 && g.top() <= area.bottom() && g.bottom() >= area.top();
    };
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    auto rightBound = [&] {
        int r = width() - margin;
        for (const QWidget* w : children)
            if (!w->isWindow() && w->isVisibleTo(this) && beside(w) && w->x() > area.center().x())
                r = std::min(r, w->x() - 2);
        return r;
    };
    int maxX = rightBound();
    // For a plate of 360 with minX 10 and maxX 355, short_ is 360 - 345 = 15. The window and the
    // bars across it grow by 15, a button right of the caption moves by 15, and the controls of
    // the middle move by 7. The right bound is then taken again, as the edge and the button have
    // moved.
    if (const int short_ = plate - (maxX - minX); short_ > 0) {
        // The window too: what stands right of the caption moves with the
        // window's edge, the bars and buttons across the window grow with
        // it, and the rest keeps to the middle.
        const int oldWidth = width();
        setFixedSize(oldWidth + short_, height());
        for (QWidget* w : children) {
            if (w->isWindow() || w == Image0) continue;
            const QRect g = w->geometry();
            if (beside(w))
                w->move(g.x() > area.center().x() ? g.x() + short_ : g.x(), g.y());
            else if (g.left() <= 2 * margin && g.right() >= oldWidth - 2 * margin)
                w->setGeometry(g.adjusted(0, 0, short_, 0));
            else
                w->move(g.x() + short_ / 2, g.y());
        }
        maxX = rightBound();
    }
    const int from = Image0->x();
    int spanLeft = from + (left + right) / 2 - plate / 2;
    // The inner limit keeps the plate's right end within maxX; the outer one is applied last, so
    // the start of Image0 wins if both cannot hold. With from 10, a designed span of 0 to 300,
    // plate 360 and maxX 370, the centred start of -20 becomes 10, and Image0 is widened to 360 if
    // it was narrower.
    spanLeft = std::max(from, std::min(spanLeft, maxX - plate));
    const int areaRight = std::max(from + Image0->width(), spanLeft + plate);
    Image0->SetBounds(from, Image0->y(), areaRight - from, Image0->height());
    plateLeft_ = spanLeft - from;
    plateWidth_ = plate;
}

// Starts the picture afresh: whatever a window has painted on Canvas itself is lost and has to be
// painted again. The texts recorded for Canvas are dropped together with their pixels.
void TSecondaryWindow::RebuildCanvas() {
    const QSize sz = size().isEmpty() ? DesignSize(look_) : size();
    if (Canvas.size() != sz) Canvas = QImage(sz, QImage::Format_RGB32);
    ForgetPaintedTexts(&Canvas);
    TCanvas canvas(&Canvas);
    if (look_ == TWindowLook::Purple) {
        Canvas.fill(Qt::black);
        if (!Background.isNull()) canvas.Draw(0, 0, Background);
        if (PaintsCaptionPicture && !CaptionPicture.isNull()) canvas.Draw(0, 0, CaptionPicture);
    } else {
        Canvas.fill(ToQColor(clBtnFace));
    }
}

void TSecondaryWindow::Timer48Timer() {
    // ApplyLook starts the timer but does not stop it when a shown window turns grey, so the look
    // is tested at each tick.
    if (look_ != TWindowLook::Purple || IconStrip.isNull() || Canvas.isNull()) return;
    TCanvas canvas(&Canvas);
    DrawStripFrame(canvas, IconAt.x(), IconAt.y(), *iconFrame_, IconFrames, Background, IconStrip);
    update(QRect(IconAt, QSize(48, 48)));
}

void TSecondaryWindow::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, as when a minimized window is restored,
    // and must not lay the window out or move it again. ApplyLook runs before the move because
    // centring needs the final size: a 400 x 300 window has its centre at (199, 149), so about the
    // point (700, 400) it goes to (501, 251).
    if (!e->spontaneous()) {
        ApplyLook();
        QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        const QRect around = over ? over->geometry()
                             : QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                 : QRect();
        if (!around.isEmpty()) move(around.center() - rect().center());
        // The window fills its texts in its own show, after this one.
        QTimer::singleShot(0, this, [this] { FitTexts(); });
    }
    QDialog::showEvent(e);
}

void TSecondaryWindow::FitTexts() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->textFormat() != Qt::RichText && l->pixmap().isNull()) FitTextToBox(l);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            FitTextToBox(w);
        } else if (auto* t = qobject_cast<QTabWidget*>(w); t && t->tabBar()->isVisibleTo(this)) {
            // A control whose captions stand elsewhere fits them there.
            FitTabCaptions(t->tabBar(), t->width());
        }
    }
}

void TSecondaryWindow::closeEvent(QCloseEvent* e) {
    Timer48->stop();
    QDialog::closeEvent(e);
}

void TSecondaryWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // With EscCloses off the key is still accepted, so Esc does nothing at all instead of
        // passing on to QDialog.
        if (EscCloses) close();
        e->accept(); // never the dialog's own reject on Esc
        return;
    }
    QDialog::keyPressEvent(e);
}

void TSecondaryWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!Canvas.isNull()) p.drawImage(0, 0, Canvas);
}

void TSecondaryWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The sizes are compared so that a resize for which ApplyLook has already built Canvas does
    // not wipe it a second time.
    if (Canvas.size() != size()) RebuildCanvas();
}
