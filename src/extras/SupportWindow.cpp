#include "extras/SupportWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "extras/InfoState.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <functional>

Q_LOGGING_CATEGORY(lcThank, "zorvak.extras.support")

namespace {

// The banner as designed, and the columns at each end that hold its corner
// ornaments and the ends of its frames (kept as they are when the banner
// grows); its lines stand between them.
constexpr int BannerWidth = 350;
constexpr int BannerEnds = 40;
// A channel's heading plate (160 x 20): its rim and the rows inside it that
// keep clear of the rim's edge.
constexpr int HeadingRim = 1;
constexpr int HeadingInkRows = 20 - 2 * (HeadingRim + 1);

struct TThankLayout {
    int Height;
    QPoint Image1At;
    int Image0Left, Image0Height, Panel1Top, ImageBgTop;
    int Heading12, Frame12, EditY, EditZ, Heading34, Frame34, Edit34, Button1Top;
};

TThankLayout ThankLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {415, {5, 5}, 58, 48, 62, 75, 162, 187, 212, 214, 272, 297, 324, 375};
    case TWindowLook::Grey2:
        return {430, {6, 12}, 57, 64, 77, 90, 177, 202, 227, 229, 287, 312, 339, 390};
    case TWindowLook::Grey3:
        return {500, {25, 30}, 80, 100, 110, 140, 247, 272, 297, 299, 357, 382, 409, 460};
    case TWindowLook::Purple:
        break;
    }
    return {500, {25, 30}, 80, 100, 110, 140, 247, 272, 297, 299, 357, 382, 409, 460};
}

} // namespace

TFormThank::TFormThank(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormThank"), QStringLiteral("Thank"), parent) {
    designedSize_ = QSize(480, 500);
    IconAt = QPoint(20, 39);
    SetIconFrameStore(&Info.ThankIconFrame);
    Image0->SetBounds(58, 5, 420, 48);
    Panel1->setGeometry(5, 55, 470, 6);
    auto image = [this](ImageControl*& c, const char* name, int x, int y, int w, int h) {
        c = NewOpaqueImage(this, QString::fromLatin1(name), x, y, w, h);
        c->Picture() = QImage(w, h, QImage::Format_ARGB32);
    };
    image(Image1, "Image1", 5, 5, 48, 48);
    image(ImageBg, "ImageBg", 65, 65, 350, 80);
    static const char* const heads[4] = {"ImageY1", "ImageZ1", "ImageE1", "ImageR1"};
    static const char* const frames[4] = {"ImageY2", "ImageZ2", "ImageE2", "ImageR2"};
    static const char* const edits[4] = {"EditY", "EditZ", "EditE", "EditR"};
    for (int i = 0; i < 4; ++i) {
        image(Headings[size_t(i)], heads[i], 0, 0, 160, 20);
        image(Frames[size_t(i)], frames[i], 0, 0, 180, 70);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(edits[i]));
        e->setReadOnly(true);
        e->setFrame(false);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        e->setPalette(p);
        Edits[size_t(i)] = e;
    }
    LabelBg = new QLabel(this);
    LabelBg->setObjectName(QStringLiteral("LabelBg"));
    LabelBg->setTextFormat(Qt::PlainText);
    LabelBg->setAlignment(Qt::AlignCenter);
    LabelBg->setWordWrap(true);
    LabelBg->setGeometry(90, 140, 300, 80);
    Button1 = NewSkinButton(this, QStringLiteral("Button1"));
    OnButtonClick(Button1, [this] { close(); });
}

TFormThank::~TFormThank() = default;

QSize TFormThank::DesignSize(TWindowLook look) const {
    return {480, ThankLayout(look).Height};
}

TCaptionArt TFormThank::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("SupportUs") + LanguageCode(CurrentLanguage());
    art.CapWidth = 430;
    art.CapResizeWidth = 420 - 5; // the caption box's width less 5
    art.CapText = W::PanelSupportUs();
    art.CapTextY = 12;
    art.CapFontSize = 36;
    art.Ribbon = QStringLiteral("GLenta300x100");
    art.RibbonAt = QPoint(10, 0);
    art.Design3Picture = QString(); // drawn over the ribbon in LayoutForLook
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 100;
    return art;
}

void TFormThank::FillBoxBackground(ImageControl* c) {
    QImage& pic = c->Picture();
    if (Look() == TWindowLook::Purple && !Background.isNull()) {
        QPainter p(&pic);
        p.drawImage(-c->x(), -c->y(), Background);
    } else {
        pic.fill(ToQColor(clBtnFace));
    }
}

void TFormThank::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TThankLayout l = ThankLayout(look);
    Image1->setVisible(!purple);
    ImageBg->setVisible(!purple);
    LabelBg->setVisible(purple);
    if (!purple) {
        Image1->move(l.Image1At);
        // The caption box ends at the window's edge (design 3 starts it
        // further right).
        Image0->SetBounds(l.Image0Left, 5, std::min(420, 480 - l.Image0Left), l.Image0Height);
        Panel1->setGeometry(5, l.Panel1Top, 470, 6);
        ImageBg->SetBounds(65, l.ImageBgTop, BannerWidth, 80);
        Button1->SetFontColor(clYellow);
    }
    LabelBg->move(90, 140);
    Headings[0]->move(40, l.Heading12);
    Headings[1]->move(277, l.Heading12);
    Frames[0]->move(30, l.Frame12);
    Frames[1]->move(267, l.Frame12);
    Edits[0]->setGeometry(44, l.EditY, 155, 28);
    Edits[1]->setGeometry(292, l.EditZ, 145, 28);
    Headings[2]->move(40, l.Heading34);
    Headings[3]->move(282, l.Heading34);
    Frames[2]->move(30, l.Frame34);
    Frames[3]->move(267, l.Frame34);
    Edits[2]->setGeometry(55, l.Edit34, 145, 28);
    Edits[3]->setGeometry(287, l.Edit34, 145, 28);
    Button1->setGeometry(5, l.Button1Top, 470, 30);
}

void TFormThank::showEvent(QShowEvent* e) {
    const bool first = !e->spontaneous();
    if (first) {
        setWindowTitle(W::SupportCaption());
        Button1->setText(W::SignInOk());
        Button1->setFont(SlotFont(Core.FontDecor, 20, "decor", true, false));
        const int heights[4] = {16, 15, 15, 14};
        for (int i = 0; i < 4; ++i) {
            QFont f = SlotFont(Core.FontSerif, heights[i], "none", true, false);
            f.setPixelSize(heights[i]);
            Edits[size_t(i)]->setFont(f);
        }
        LabelBg->setFont(SlotFont(Core.FontDecor, 20, "none", true, true));
        QFont lf = LabelBg->font();
        lf.setPixelSize(20);
        LabelBg->setFont(lf);
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    const bool purple = Look() == TWindowLook::Purple;
    if (!purple) {
        FillBoxBackground(Image1);
        QPainter(&Image1->Picture()).drawImage(0, 0, OptionalPng(QStringLiteral("AdvGiftG")));
        QFont f(Core.FontDecor);
        f.setPixelSize(18);
        f.setBold(true);
        f.setItalic(true);
        AddCjkFallback(f, CurrentLanguage());
        // Each line stands between the banner's ends, clear of the corner
        // ornaments and the dashed frame: a line too long for that makes the
        // banner wider, about its middle, as far as the window allows.
        // The room a line needs: it is centred by its advance in the font
        // asked for, while the face that draws it (the one that has its
        // letters) and the lean of italic letters may take more, on the
        // right.
        auto drawnWidth = [](const QFont& font, const QString& line) {
            const int advance = QFontMetrics(font).horizontalAdvance(line);
            const QFontMetrics drawn(TextFont(font, line));
            const int ink = std::max({advance, drawn.horizontalAdvance(line),
                                      drawn.tightBoundingRect(line).right() + 1});
            return ink + (ink - advance);
        };
        const QStringList lines{W::SupportAppeal1(), W::SupportAppeal2()};
        int need = 0;
        for (const QString& line : lines)
            need = std::max(need, drawnWidth(f, line));
        const int banner = std::clamp(need + 2 * BannerEnds + 2, BannerWidth, width() - 10);
        // Smaller where the widest banner is not wide enough, down to a
        // readable floor.
        const QFont given = f;
        for (int px = FontPixels(given); px >= ReadableFloorPixels(given); --px) {
            f.setPixelSize(px);
            if (drawnWidth(f, lines[0]) <= banner - 2 * BannerEnds &&
                drawnWidth(f, lines[1]) <= banner - 2 * BannerEnds)
                break;
        }
        ImageBg->SetBounds(width() / 2 - banner / 2, ImageBg->y(), banner, ImageBg->height());
        FillBoxBackground(ImageBg);
        TCanvas canvas(&ImageBg->Picture());
        canvas.Draw(0, 0,
                    StretchMiddle(OptionalPng(QStringLiteral("AdvBar3")), banner, BannerEnds));
        canvas.Font.SetQ(f);
        canvas.Font.Color = clMaroon;
        canvas.Brush.Style = TBrushStyle::bsClear;
        for (const auto& [text, y] : {std::pair{lines[0], 20}, std::pair{lines[1], 40}})
            DrawTextInRoom(text, {BannerEnds, y, banner - BannerEnds, y + 25}, canvas, 'c');
        if (Look() == TWindowLook::Grey3) {
            QImage name;
            try {
                LoadPngFromModule(QStringLiteral("GFormThank") + LanguageCode(CurrentLanguage()),
                                  QLatin1String(GraphicsLibrary), name);
            } catch (const std::exception&) {
                name = QImage(); // only the ribbon, as it is
            }
            if (!name.isNull()) {
                ResizePngBilinear(name, 400, 150);
                TCanvas cap(&Image0->Picture());
                cap.Draw(-40, -11, name);
            }
        }
    }
    static const std::function<QString()> headings[4] = {W::SupportChannel1, W::SupportChannel2,
                                                         W::SupportChannel3, W::SupportChannel4};
    // One font and one baseline for the four headings, as large as lets the
    // letters of each, those below the line too, stand inside the plate's
    // rims, their ink as a whole in the plate's middle.
    QFont headingFont(Core.FontSerif);
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    AddCjkFallback(headingFont, CurrentLanguage());
    const QFont givenHeading = headingFont;
    int inkTop = 0, inkBottom = 0;
    for (int px = 18; px >= ReadableFloorPixels(givenHeading); --px) {
        headingFont = givenHeading;
        headingFont.setPixelSize(px);
        inkTop = 0;
        inkBottom = 0;
        for (const auto& heading : headings) {
            const QRect ink =
                QFontMetrics(TextFont(headingFont, heading())).tightBoundingRect(heading());
            inkTop = std::min(inkTop, ink.top());
            inkBottom = std::max(inkBottom, ink.bottom());
        }
        if (inkBottom - inkTop + 1 <= HeadingInkRows) break;
    }
    const int baseline = HeadingRim + 1 + (HeadingInkRows - (inkBottom - inkTop + 1)) / 2 - inkTop;
    const int headingTop = baseline - QFontMetrics(headingFont).ascent();
    const int headingLine = QFontMetrics(headingFont).height();
    for (int i = 0; i < 4; ++i) {
        FillBoxBackground(Frames[size_t(i)]);
        QPainter(&Frames[size_t(i)]->Picture())
            .drawImage(0, 0, OptionalPng(QStringLiteral("AdvBar4")));
        ImageControl* h = Headings[size_t(i)];
        FillBoxBackground(h);
        TCanvas canvas(&h->Picture());
        canvas.Draw(0, 0, OptionalPng(QStringLiteral("SPRed")));
        canvas.Font.SetQ(headingFont);
        canvas.Font.Color = clWhite;
        canvas.Brush.Style = TBrushStyle::bsClear;
        DrawTextInRoom(headings[i](), {0, headingTop, 160, headingTop + headingLine}, canvas, 'c');
        h->update();
        Frames[size_t(i)]->update();
        // Fields over their frames.
        Edits[size_t(i)]->raise();
        QLineEdit* field = Edits[size_t(i)];
        field->setText(CodePage::ToUnicode(
            UnscrambleText(Info.DonationAccounts[size_t(i)], Servers.ScrambleKeyNews)));
        // The whole number in its box where a readable size allows it, from
        // the window's own font each time; else its start shows, not its end.
        field->setFont(FitReadableFont(font(), field->text(), field->width() - 6));
        field->setCursorPosition(0);
        Edits[size_t(i)]->setCursor(HandCursor());
    }
    QPalette lp = LabelBg->palette();
    lp.setColor(QPalette::WindowText, Qt::yellow);
    LabelBg->setPalette(lp);
    LabelBg->setText(W::SupportAppeal1() + QLatin1Char(' ') + W::SupportAppeal2());
    Image1->update();
    ImageBg->update();
    Image0->update();
}
