/*
 * Shows the game's world statistics in a secondary window and lets the player post one like. A
 * non-spontaneous show sets fonts and captions, lets the base class handle the event, then reads
 * the figures from the service. Captions and figures go both into the grid's cells and into the
 * rows of labels, and LayoutForLook makes just one of the two sets visible: labels in the purple
 * look, grid in the others. Label positions depend on their texts, so PlaceFigureRow has to run
 * again after a value changes. Core.VoteSent keeps the like from being posted twice.
 */
#include "online/StatWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "core/SkinButton.h"
#include "core/TextRooms.h"
#include "core/Word.h"
#include "online/Countries.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "words/Words.generated.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLoggingCategory>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcStat, "zorvak.online.stat")

// ---- The grid ----

TStatGrid::TStatGrid(QWidget* parent)
    : TShadedGrid({{248, 148}, RowCount, 24, &TStatGrid::RowColour, 5}, parent) {}

// The base grid takes this as a plain function pointer, so it has to stay static and can depend on
// nothing but the row.
TColor TStatGrid::RowColour(int row) {
    if (row <= 1) return RGBColor(255, 204, 204);
    if (row <= 3) return RGBColor(204, 255, 204);
    return RGBColor(204, 204, 255);
}

// ---- The window ----

namespace {

constexpr int WindowWidth = 420;
// Stands in the first value row when the read fails; the other value rows then stay empty.
const QString NoConnect = QStringLiteral("No Connect");

// Where the controls stand in a look.
struct TStatLayout {
    // StatLayout fills these fields by position, so reordering them means reordering the numbers
    // in each of its returns.
    int ClientHeight;
    QPoint Image1At;
    int Panel1Top, GridTop, Label1Top, Button2Top, Button1Top;
};

TStatLayout StatLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {460, {5, 5}, 55, 65, 325, 380, 420};
    case TWindowLook::Grey2:
        return {475, {5, 13}, 70, 80, 340, 395, 435};
    case TWindowLook::Grey3:
        return {530, {5, 40}, 115, 135, 395, 450, 490};
    case TWindowLook::Purple:
        break;
    }
    // The two zeros are Panel1Top and GridTop, which LayoutForLook does not use in the purple
    // look.
    return {600, {5, 5}, 0, 0, 440, 500, 545};
}

// Top of row k of the purple look's figures: 24 pixels a row, and from
// row 5 on one pixel more for each row.
int PurpleRowTop(int k) {
    // Row 4 stands at 161 + 96 = 257, row 5 at 161 + 120 + 1 = 282 and row 9 at 161 + 216 + 5 =
    // 382.
    return 161 + 24 * k + (k >= 5 ? k - 4 : 0);
}

// A picture of the program or of the graphics library; null when it is
// missing (its art may land after the window does).

QString FigureText(const TQivStat& s, int row) {
    switch (row) {
    case 0:
        return QString::number(s.Stat1);
    case 1:
        return QString::number(s.Stat2);
    case 2:
        return QString::number(s.Stat3);
    case 3:
        return CodePage::ToUnicode(s.Stat4);
    default:
        // Rows 4 to 9 take StatX[1] to StatX[6]; element 0 is not shown. Callers pass rows 0 to 9
        // only.
        return QString::number(s.StatX[row - 3]);
    }
}

} // namespace

TFStat::TFStat(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FStat"), QStringLiteral("Stat"), parent) {
    designedSize_ = QSize(WindowWidth, 600);
    IconAt = QPoint(78, 30);
    // Nineteen frames of 48 pixels need a strip at least 912 pixels wide; with a narrower one
    // IconFrames keeps the value it had.
    if (IconStrip.width() >= 19 * 48) IconFrames = 19;

    Image0->SetBounds(55, 5, 320, 48);
    Panel1->setGeometry(10, 55, 400, 6);
    Image1 = NewOpaqueImage(this, QStringLiteral("Image1"), 5, 5, 48, 48);

    SG = new TStatGrid(this);
    SG->move(10, 65);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);

    for (int k = 0; k < 10; ++k) {
        // The object names count from 1 and wrap at ten: k = 0 gives "Label11" and "Label12", k =
        // 9 gives "Label01" and "Label02".
        const int digit = (k + 1) % 10;
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("Label") + QString::number(digit) + QLatin1Char('1'));
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        NameLabels[size_t(k)] = name;
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("Label") + QString::number(digit) + QLatin1Char('2'));
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The last like is any voter's nick: never read as markup.
        value->setTextFormat(Qt::PlainText);
        ValueLabels[size_t(k)] = value;
    }

    Button2 = NewSkinButton(this, QStringLiteral("Button2"));
    OnButtonClick(Button2, [this] { Button2Click(); });
    Button1 = NewSkinButton(this, QStringLiteral("Button1"));
    OnButtonClick(Button1, [this] { close(); });
}

TFStat::~TFStat() = default;

QSize TFStat::DesignSize(TWindowLook look) const {
    return {WindowWidth, StatLayout(look).ClientHeight};
}

TCaptionArt TFStat::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("WorldStats");
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 300;
    art.CapAt = QPoint(10, 0);
    art.CapText = W::StatWorldStats();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    // Drawn here at its own size; RedrawRibbonCaption puts it at 320 x 100.
    art.Ribbon = QStringLiteral("GLenta360x100");
    art.RibbonAt = QPoint(0, 0);
    art.Design3Picture = QStringLiteral("GFormStatL");
    art.Design3At = QPoint(10, -17);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 100;
    return art;
}

void TFStat::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TStatLayout l = StatLayout(look);
    Image1->setVisible(!purple);
    SG->setVisible(!purple);
    if (!purple) {
        // Only the place and width are set here; the height is carried over as it stands.
        Image0->SetBounds(55, 5, 320, Image0->height());
        Panel1->setGeometry(10, l.Panel1Top, 400, 6);
        Image1->SetBounds(l.Image1At.x(), l.Image1At.y(), 48, 48);
        // The shape's numbers give 400 x 252 here: 248 + 148 plus grid lines and border across,
        // ten rows of 25 pixels plus the border's 2 down. WidenForTexts only moves width between
        // columns, so this size holds afterwards.
        SG->setGeometry(10, l.GridTop, SG->GridSize().width(), SG->GridSize().height());
    }
    // The label fills the gap down to Button2 less two pixels, for example 380 - 325 - 2 = 53 in
    // Grey1.
    Label1->setGeometry(10, l.Label1Top, 400, l.Button2Top - l.Label1Top - 2);
    SetTextColour(Label1, purple ? ButtonFontColour : clRed);
    for (int k = 0; k < 10; ++k) {
        QLabel* name = NameLabels[size_t(k)];
        QLabel* value = ValueLabels[size_t(k)];
        name->setVisible(purple);
        value->setVisible(purple);
        value->setGeometry(230, PurpleRowTop(k), 150, 24);
        // Has to follow the value's setGeometry, because the caption is placed from the value's
        // top and right edge.
        PlaceFigureRow(k);
        SetTextColour(name, ButtonFontColour);
        SetTextColour(value, ButtonFontColour);
    }
    Button2->setGeometry(10, l.Button2Top, 400, 30);
    Button1->setGeometry(10, l.Button1Top, 400, 30);
}

// Lays out one label row from the value's present text and geometry, so it must be called again
// whenever either changes. With the value's right edge at 380, an empty value leaves the caption
// 340 pixels, and a figure 60 pixels wide leaves 380 - 68 - 40 = 272.
void TFStat::PlaceFigureRow(int k) {
    QLabel* name = NameLabels[size_t(k)];
    QLabel* value = ValueLabels[size_t(k)];
    // The caption may run under the value column as far as the figure,
    // right-aligned, leaves it room.
    const int figure = value->text().isEmpty()
                           ? 0
                           : QFontMetrics(value->font()).horizontalAdvance(value->text()) + 8;
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge
    // itself.
    const int right = value->geometry().right() + 1;
    name->setGeometry(40, value->y(), std::min(340, right - figure - 40), 24);
    // isVisibleTo asks whether the label would show together with the window, so this also works
    // before the window is on screen. In the grey looks the labels are hidden and need no fitting.
    if (name->isVisibleTo(this)) {
        FitTextToBox(name);
        FitTextToBox(value);
    }
    // A caption in a CJK face has a taller line than the figure's: it
    // stands on the figure's baseline all the same.
    PutOnBaseline(name, value->y() + LabelBaseline(value));
}

void TFStat::SetFonts() {
    Label1->setFont(SlotFont(Core.FontDecor, 22, "decor"));
    const QFont buttons = SlotFont(Core.FontDecor, 20, "decor", true);
    Button1->setFont(buttons);
    Button2->setFont(buttons);
    const QFont figures = SlotFont(Core.FontDecor, 18, "decor");
    SG->setFont(figures);
    for (int k = 0; k < 10; ++k) {
        NameLabels[size_t(k)]->setFont(figures);
        ValueLabels[size_t(k)]->setFont(figures);
    }
}

void TFStat::FillCaptions() {
    setWindowTitle(W::StatTitle());
    Label1->setText(W::StatSinceVersion());
    Button1->setText(W::SignInOk());
    Button2->setText(W::StatILikeThisGame());
    for (int k = 0; k < 10; ++k) {
        const QString caption = StatCaption(k) + QLatin1Char(':');
        SG->Cells[0][size_t(k)] = caption;
        NameLabels[size_t(k)]->setText(caption);
    }
}

// Paints over the whole caption picture, so nothing drawn earlier shows beside the narrower
// ribbon. Either picture may be missing; that part is then left out.
void TFStat::RedrawRibbonCaption() {
    QImage& pic = Image0->Picture();
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    QImage ribbon = OptionalPng(QStringLiteral("GLenta360x100"));
    if (!ribbon.isNull()) {
        ResizePngBilinear(ribbon, 320, 100);
        canvas.Draw(0, 0, ribbon);
    }
    const QImage name =
        OptionalPng(QStringLiteral("GFormStatL"), QString::fromLatin1(GraphicsLibrary));
    if (!name.isNull()) canvas.Draw(10, -17, name);
    Image0->update();
}

// The square is filled first, so a missing icon leaves a plain patch in the face colour.
void TFStat::DrawIcon() {
    QImage& pic = Image1->Picture();
    pic.fill(ToQColor(clBtnFace));
    const QImage icon = OptionalPng(QStringLiteral("Stats"));
    if (!icon.isNull()) {
        TCanvas canvas(&pic);
        canvas.Draw(0, 0, icon);
    }
    Image1->update();
}

// Clears all the values before reading, so a failed read cannot leave older figures standing. The
// read hands back its result through Stat and StatReadOk.
void TFStat::ReadAndShowStats() {
    for (int k = 0; k < 10; ++k) {
        SG->Cells[1][size_t(k)].clear();
        ValueLabels[size_t(k)]->clear();
    }
    ReadGameStats(SharedWebClient(), Core.StatServer, OnlineGameId, Stat, StatReadOk);
    if (StatReadOk) {
        for (int k = 0; k < 10; ++k) {
            const QString text = FigureText(Stat, k);
            SG->Cells[1][size_t(k)] = text;
            ValueLabels[size_t(k)]->setText(text);
        }
    } else {
        // Whatever a damaged reply held before its bad field is not shown.
        SG->Cells[1][0] = NoConnect;
        ValueLabels[0]->setText(NoConnect);
    }
    // Runs after the texts are in, on success and failure alike, because the width of each value
    // decides the room of its caption.
    for (int k = 0; k < 10; ++k)
        PlaceFigureRow(k);
    // A long caption takes what the figures leave of their column.
    SG->WidenForTexts(0);
    // Cells is plain data, so writing to it causes no repaint by itself.
    SG->update();
}

// Spontaneous show events come from the window system, as when a minimised window is restored.
// They go only to the base class, so the service is not asked again.
void TFStat::showEvent(QShowEvent* e) {
    const bool first = !e->spontaneous();
    if (first) {
        SetFonts();
        FillCaptions();
    }
    TSecondaryWindow::showEvent(e);
    if (first) {
        // The base draws the ribbon at its own size; this caption wants it
        // narrower. The look is still design 3 only when the library held
        // the name picture.
        if (Look() == TWindowLook::Grey3) RedrawRibbonCaption();
        DrawIcon();
        Button2->setEnabled(!Core.VoteSent);
        ReadAndShowStats();
    }
}

// Sends the like and changes the window only after the service has accepted it. A failed post
// leaves the button enabled and VoteSent unset, so the player can try again.
void TFStat::Button2Click() {
    if (Core.VoteSent) return;
    if (Core.PassportNick == "Incognito") {
        QString nick = CodePage::ToUnicode(Core.PassportNick);
        // Asks again for as long as the nick is rated 1, keeping the last entry in the box.
        // Cancelling leaves before anything is stored or sent.
        do {
            if (!Dialogs::InputQuery(W::StatNick(), W::StatNick(), nick)) return;
        } while (RatePassportText(nick, PassportNickText) == 1);
        // The cut to 12 comes after the conversion, so it counts bytes of the code page and not
        // QString characters.
        Core.PassportNick = CodePage::FromUnicode(nick).substr(0, 12);
    }
    bool ok = false;
    PostGameStat34(SharedWebClient(), Core.StatServer, OnlineGameId, 1, Core.PassportNick, ok);
    if (!ok) return;
    Button2->setEnabled(false);
    if (Look() == TWindowLook::Purple) {
        QLabel* likes = ValueLabels[2];
        bool isNumber = false;
        // Counts the new like without a second read: "41" becomes "42". After a failed read this
        // label is empty, the conversion fails and it stays empty.
        const qlonglong n = likes->text().toLongLong(&isNumber);
        if (isNumber) likes->setText(QString::number(n + 1));
        ValueLabels[3]->setText(CodePage::ToUnicode(Core.PassportNick));
        // Both values may have changed width, so their captions need new room.
        PlaceFigureRow(2);
        PlaceFigureRow(3);
    }
    Core.VoteSent = true;
    SaveSettings();
}
