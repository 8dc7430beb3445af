/*
 * Core.CardSpeed links the slider and the timer: TrackBar1Change writes it and each Timer48 tick
 * reads it back, so a new speed changes the pace from the next tick on. The constructor creates
 * the controls at their purple places, LayoutForLook sets fonts, colours and places for the look
 * in use, and FitTexts starts from those places when the prompt needs a larger box. showEvent
 * loads the stored speed into the slider before it starts the timer.
 */
#include "options/SpeedWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "words/Words.generated.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>

uint8_t SpeedIconFrame = 0;

// Clamping comes before the lookup, so no speed can index outside the table: 0 is taken as 1 and
// gives 110 ms, 9 is taken as 6 and gives 25 ms.
int SpeedStripInterval(int cardSpeed) {
    static constexpr int Intervals[6] = {110, 95, 80, 65, 40, 25};
    return Intervals[std::clamp(cardSpeed, 1, 6) - 1];
}

namespace {

constexpr int ScaleLeft[6] = {162, 187, 212, 236, 260, 285};
constexpr int GreyScaleX[6] = {145, 170, 195, 220, 245, 270};

struct TGreySpeedPlaces {
    int Height, Image0Height, Panel1Top, Image1Top, Label0Top, TrackTop, ScaleTop, Button1Top;
};
// One row per grey look, in the order GreyIndex returns. In each row the scale starts 40 below the
// slider's top, the button 45 below the scale's, and the window ends 55 below the button's top.
constexpr TGreySpeedPlaces GreyPlaces[3] = {{260, 48, 55, 70, 80, 120, 160, 205},
                                            {275, 64, 70, 85, 95, 135, 175, 220},
                                            {295, 90, 95, 105, 115, 155, 195, 240}};

// Every look but Grey1 and Grey3 gets the middle row, purple included, so callers deal with purple
// first.
int GreyIndex(TWindowLook look) {
    return look == TWindowLook::Grey1 ? 0 : look == TWindowLook::Grey3 ? 2 : 1;
}

QFont SlotFont(const QString& family, int height, bool bold) {
    QFont f(family);
    AddCjkFallback(f, CurrentLanguage());
    // Qt does not accept a pixel size of zero or less, hence the floor of 1.
    f.setPixelSize(std::max(1, height));
    f.setBold(bold);
    return f;
}

// The window's own picture of the grey looks: a dial with its needle near
// the fast end.
QImage SpeedDial() {
    QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 0, 0), 3));
    p.setBrush(QColor(250, 245, 230));
    p.drawEllipse(QRectF(6, 6, 116, 116));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    constexpr double Pi = 3.14159265358979323846;
    for (int i = 0; i < 6; ++i) {
        // The six marks run clockwise in steps of 54 degrees, from 225 (lower left, i = 0) to -45
        // (lower right, i = 5). The sine is negated because y grows downwards in the picture.
        const double a = Pi * (1.25 - i * 0.3);
        const QPointF c(64, 64);
        p.drawLine(c + QPointF(std::cos(a) * 44, -std::sin(a) * 44),
                   c + QPointF(std::cos(a) * 54, -std::sin(a) * 54));
    }
    p.setPen(QPen(QColor(200, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    // 0.5 radians is about 29 degrees, which puts the needle between the fourth mark (63) and the
    // fifth (9).
    p.drawLine(QPointF(64, 64), QPointF(64 + 40 * std::cos(0.5), 64 - 40 * std::sin(0.5)));
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(64, 64), 6, 6);
    return img;
}

} // namespace

TFormSpeed::TFormSpeed(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormSpeed"), QStringLiteral("Speed"), parent) {
    designedSize_ = QSize(340, 280);
    EscCloses = false;
    // Opened from a menu item and from the options: no sound of its own.
    PlaysOpenSound = false;
    IconAt = QPoint(55, 138);
    SetIconFrameStore(&SpeedIconFrame);
    setWindowTitle(W::OptSpeedTitle());

    Image0->SetBounds(20, 5, 300, 48);
    Panel1->setGeometry(5, 55, 330, 6);
    Image1 = new ImageControl(this, QStringLiteral("Image1"));
    Image1->SetBounds(25, 90, 128, 128);
    Image1->SetPicture(SpeedDial());

    Label0 = new QLabel(this);
    Label0->setObjectName(QStringLiteral("Label0"));
    Label0->setTextFormat(Qt::PlainText);
    Label0->setAlignment(Qt::AlignCenter);
    Label0->setWordWrap(true);
    Label0->setGeometry(159, 120, 146, 41);

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(1, 6);
    TrackBar1->setPageStep(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setGeometry(158, 164, 150, 30);
    // Connected only after setRange, which lifts the slider's value from 0 to 1 and signals it; an
    // earlier connection would overwrite the stored speed with 1.
    connect(TrackBar1, &QSlider::valueChanged, this, &TFormSpeed::TrackBar1Change);

    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QString::number(i + 1), this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(ScaleLeft[i], 195, 20, 20);
        ScaleLabels[i] = l;
    }

    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->SetHeightSB(D45);
    Button1->setText(QStringLiteral("Ok"));
    Button1->setGeometry(10, 225, 320, 45);
    OnButtonClick(Button1, [this] { close(); });

    // A starting value only: showEvent replaces it before the timer first runs.
    Timer48->setInterval(100);
    connect(Timer48, &QTimer::timeout, this, &TFormSpeed::Timer48Tick);
}

void TFormSpeed::TrackBar1Change() {
    Core.CardSpeed = uint8_t(std::clamp(TrackBar1->value(), 1, 6));
}

void TFormSpeed::Timer48Tick() {
    // The base draws the frame (purple look only); here the pace follows
    // the speed.
    Timer48->setInterval(SpeedStripInterval(Core.CardSpeed));
}

QSize TFormSpeed::DesignSize(TWindowLook look) const {
    if (look == TWindowLook::Purple) return designedSize_;
    // The grey controls are 300 wide from x = 5, which leaves 5 on either side of the 310.
    return {310, GreyPlaces[GreyIndex(look)].Height};
}

TCaptionArt TFormSpeed::CaptionArt() const {
    TCaptionArt art;
    const QString code = LanguageCode(CurrentLanguage());
    art.Design1Picture = QStringLiteral("Speed") + code;
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 300;
    art.CapAt = QPoint(0, 0);
    art.CapText = W::SpeedItem();
    art.CapTextY = 10;
    art.Ribbon = QStringLiteral("GLenta280x090");
    art.RibbonAt = QPoint(10, 0);
    art.Design3Picture = QStringLiteral("GFormSpeed") + code;
    art.Design3At = QPoint(-20, -5);
    return art;
}

void TFormSpeed::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    Image1->setVisible(!purple);
    Label0->setText(W::OptSpeedPrompt());
    const TColor text = purple ? ButtonFontColour : clBlack;
    const QFont labels = SlotFont(Core.FontDecor, ScaleFontSize(20, "serif"), true);
    for (QLabel* l : {Label0, ScaleLabels[0], ScaleLabels[1], ScaleLabels[2], ScaleLabels[3],
                      ScaleLabels[4], ScaleLabels[5]}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ToQColor(text));
        l->setPalette(pal);
        l->setFont(labels);
    }
    Button1->setFont(SlotFont(Core.FontDecor, ScaleFontSize(20, "decor"), true));
    if (purple) {
        // The constructor's places are set again, since a grey look or FitTexts may have moved
        // these controls meanwhile.
        Label0->setGeometry(159, 120, 146, 41);
        TrackBar1->setGeometry(158, 164, 150, 30);
        for (int i = 0; i < 6; ++i)
            ScaleLabels[i]->setGeometry(ScaleLeft[i], 195, 20, 20);
        Button1->setGeometry(10, 225, 320, 45);
        return;
    }
    const TGreySpeedPlaces& g = GreyPlaces[GreyIndex(look)];
    Image0->SetBounds(5, 5, 300, g.Image0Height);
    Panel1->setGeometry(5, g.Panel1Top, 300, 6);
    Image1->SetBounds(10, g.Image1Top, 128, 128);
    Label0->setGeometry(140, g.Label0Top, 146, 41);
    TrackBar1->setGeometry(140, g.TrackTop, 150, 30);
    for (int i = 0; i < 6; ++i)
        ScaleLabels[i]->setGeometry(GreyScaleX[i], g.ScaleTop, 20, 20);
    Button1->setGeometry(5, g.Button1Top, 300, 45);
}

// Tries ever larger boxes for the prompt and stops at the first that holds it. It counts on
// LayoutForLook having put the label and slider at their designed places.
void TFormSpeed::FitTexts() {
    TSecondaryWindow::FitTexts();
    if (FitTextToBox(Label0)) return;
    if (Look() == TWindowLook::Purple) {
        // The box now runs from 104 to 162, just short of the slider at 164, and ends 5 before the
        // window's right edge.
        Label0->setGeometry(159, 104, width() - 164, 58);
    } else {
        const TGreySpeedPlaces& g = GreyPlaces[GreyIndex(Look())];
        // Panel1 is 6 high, so this is one pixel below it.
        const int top = g.Panel1Top + 7;
        // Above the slider (further right when a long caption widened the
        // window).
        const int left = TrackBar1->x();
        Label0->setGeometry(left, top, width() - 5 - left, g.TrackTop - 1 - top);
        if (FitTextToBox(Label0)) return;
        // Three lines under the tall caption of design 3: the slider gives
        // up the room it keeps above its scale.
        const int room = g.ScaleTop - g.TrackTop - TrackBar1->height() - 2;
        // With the slider 30 high, room is 40 - 30 - 2 = 8: in Grey3 it moves from 155 to 163 and
        // ends at 193, 2 above the scale. The target is counted from TrackTop, so repeated calls
        // do not push it further down.
        TrackBar1->move(TrackBar1->x(), g.TrackTop + room);
        Label0->resize(Label0->width(), Label0->height() + room);
    }
    // The box has changed since the last try, so the text is fitted again; with no larger box
    // left, the result is not needed.
    FitTextToBox(Label0);
}

void TFormSpeed::showEvent(QShowEvent* e) {
    TSecondaryWindow::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // leaves the slider and timer as they are.
    if (e->spontaneous()) return;
    TrackBar1->setValue(std::clamp<int>(Core.CardSpeed, 1, 6));
    // setValue signals only a changed value. With a stored speed of 0 and the slider already at 1
    // nothing would be signalled, so this direct call writes the clamped speed back.
    TrackBar1Change();
    TrackBar1->setCursor(HandCursor());
    Button1->setCursor(HandCursor());
    Timer48->setInterval(SpeedStripInterval(Core.CardSpeed));
    Timer48->start();
}

void ShowSpeedWindow(QWidget* parent) {
    (new TFormSpeed(parent))->exec();
}
