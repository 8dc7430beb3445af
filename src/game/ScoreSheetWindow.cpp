/*
 * Shows the player's score sheet, Game.CurrentScoreSheet, as seven titled figures with a heading,
 * animations and account pictures, in three grey looks and a purple one. CountLayout gives the
 * designed coordinates of a look; LayoutForLook starts from them, then shrinks fonts and moves
 * rows by what the texts really measure. A show that the program itself causes fills fonts and
 * texts before the base class handles the event, and loads animations and account pictures after
 * it. Closing drops the animations, so the next such show loads them again. The club pictures and
 * the lamp follow the kind of game and Game.UserState.
 */
#include "game/ScoreSheetWindow.h"

#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/LineBreaks.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/TextRooms.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "online/OnlineState.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLoggingCategory>
#include <QShowEvent>
#include <QTimer>
#include <cmath>

Q_LOGGING_CATEGORY(lcResults, "zorvak.game.results")

QFont ResultsFont(const QString& family, int nominal, const char* slot, bool bold) {
    return SlotFont(family, nominal, slot, bold);
}

// The three grey looks share one arrangement under captions of different height: from the heading
// down, Grey2 sits 15 pixels lower than Grey1 and Grey3 50 lower, so the first title is at 155,
// 170 and 205. Grey rows step by 25, with 40 between the second and third. Whoever moves a row has
// to move its title and its value together, as the two lists are separate.
TCountLayout CountLayout(TWindowLook look) {
    TCountLayout l;
    switch (look) {
    case TWindowLook::Grey1:
        l = {510,
             48,
             55,
             65,
             120,
             {155, 180, 220, 245, 270, 295, 320},
             {152, 181, 217, 242, 267, 292, 317},
             475,
             {112, 330},
             350};
        break;
    case TWindowLook::Grey2:
        l = {525,
             64,
             72,
             82,
             135,
             {170, 195, 235, 260, 285, 310, 335},
             {167, 196, 232, 257, 282, 307, 332},
             490,
             {112, 345},
             365};
        break;
    case TWindowLook::Grey3:
        l = {560,
             100,
             107,
             117,
             170,
             {205, 230, 270, 295, 320, 345, 370},
             {202, 231, 267, 292, 317, 342, 367},
             525,
             {112, 380},
             400};
        break;
    case TWindowLook::Purple:
        // The zeros stand for the caption height, the panel and the scroll, which LayoutForLook
        // places in the grey looks only.
        l = {500,
             0,
             0,
             0,
             120,
             {158, 180, 219, 248, 279, 309, 339},
             {155, 185, 215, 245, 275, 305, 335},
             465,
             {115, 370},
             380};
        break;
    }
    return l;
}

// The designed room of a title: as wide as the gap before the value column allows, as high as the
// distance to the next title. Rows count from 1 to 7. In Grey1 the second title gets 220 - 180 =
// 40 pixels; the seventh has no successor and takes CountRowHeight.
QSize CountTitleBox(const TCountLayout& layout, int row, int titleLeft, int valueLeft) {
    const auto& tops = layout.TitleTops;
    const int top = tops[size_t(row - 1)];
    const int height = row < 7 ? tops[size_t(row)] - top : CountRowHeight;
    return {valueLeft - CountColumnGap - titleLeft, height};
}

// Tries the nominal size first, then goes down pixel by pixel until the text wraps into at most
// two lines. A title needing three lines at 16 and 15 pixels but two at 14 comes back at 14. If
// even the floor size does not do, the floor's measurement is returned, so callers can get more
// than two lines or a width beyond the one they asked for.
TCountTitleFit FitCountTitle(const QFont& given, const QString& text, int width) {
    // Measured in the face the label draws it in (a CJK face for wide
    // letters), as the label lays it out.
    auto measure = [&](const QFont& f) {
        const QFontMetrics fm(f);
        // The height of 1 << 20 is in effect unlimited, so the wrapped text is measured whole; the
        // width is kept at 1 or more.
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20),
                                        Qt::AlignLeft | Qt::TextWordWrap, KeepWordsWhole(text));
        // The line count comes from the height: 38 pixels at a spacing of 19 make 2. Rounding
        // absorbs small differences, and empty text still counts as one line.
        const int lines = std::max(1, int(std::lround(double(r.height()) / fm.lineSpacing())));
        // Wrapping cannot help a single piece wider than the room, so 99 marks such a size as too
        // large, however few lines it takes.
        return TCountTitleFit{f, r.width() > width ? 99 : lines, r.width(), r.height()};
    };
    const QFont face = WideTextFont(given, text);
    const int floor = ReadableFloorPixels(face);
    const QFont scalable = ScalableFont(face);
    // Measured before the loop as well, because the loop does not run at all when the face is
    // already smaller than the floor.
    TCountTitleFit fit = measure(face);
    for (int px = face.pixelSize(); px >= floor; --px) {
        // The scalable variant serves only the reduced sizes; at the nominal size the face stays
        // as it was given.
        QFont f = px == face.pixelSize() ? face : scalable;
        f.setPixelSize(px);
        fit = measure(f);
        if (fit.Lines <= 2) return fit;
    }
    return fit;
}

// Picks the pictures by the first condition that holds: tournament, then LAN, then rating game,
// then a plain local game. A purple rating game gives "GifA" and "GifB", a grey tournament game
// "GClubE" and an empty second name.
std::pair<QString, QString> CountClubAnimations(bool tournament, bool lanGame, uint8_t userState,
                                                bool purple) {
    std::pair<QString, QString> names;
    if (tournament)
        names = {QStringLiteral("E"), QString()};
    else if (lanGame)
        names = {QStringLiteral("G"), QString()};
    else if (userState == UserStates::RatingGame)
        names = {QStringLiteral("A"), QStringLiteral("B")};
    else
        names = {QStringLiteral("C"), QStringLiteral("F")};
    const QString prefix = purple ? QStringLiteral("Gif") : QStringLiteral("GClub");
    // An empty name must stay empty: LoadAnimations takes that as the sign to clear the third
    // animator instead of loading a picture.
    if (!names.first.isEmpty()) names.first.prepend(prefix);
    if (!names.second.isEmpty()) names.second.prepend(prefix);
    return names;
}

// A state outside the three listed gives an empty name.
QString StateLampName(uint8_t userState) {
    switch (userState) {
    case UserStates::SignedOut:
        return QStringLiteral("LampR24");
    case UserStates::SignedIn:
        return QStringLiteral("LampY24");
    case UserStates::RatingGame:
        return QStringLiteral("LampG24");
    default:
        return {};
    }
}

namespace {

// Shared by all looks; only the client height changes with the look.
constexpr int WindowWidth = 325;

// A program picture, or a null picture when the program lacks it (the art
// of a picture may land later than the window that shows it).

} // namespace

TFormCount::TFormCount(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormCount"), QStringLiteral("Count"), parent,
                       QStringLiteral("GIcon48COunt")) {
    designedSize_ = QSize(WindowWidth, 500);
    PlaysOpenSound = false;
    Timer48->setInterval(50);
    IconAt = QPoint(9, 22);
    // The strip is animated only if it is wide enough for 60 frames of 48 pixels, 2880 in all; a
    // narrower one leaves IconFrames as the base class set it.
    if (IconStrip.width() >= 60 * 48) IconFrames = 60;

    Image0->SetBounds(12, 5, 300, 48);
    Panel1->setGeometry(5, 55, 315, 6);
    Image1 = new ImageControl(this, QStringLiteral("Image1"));
    Image1->SetTransparent(false);
    Image1->SetBounds(5, 65, 315, 400);
    Image2 = new ImageControl(this, QStringLiteral("Image2"));
    Image2->SetTransparent(false);
    Image2->SetBounds(270, 22, 48, 48);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setGeometry(10, 110, 305, 25);
    // The arrays are used from index 1, so that the index matches the row number and the object
    // names, Label1a and Label1b onwards.
    for (int i = 1; i <= 7; ++i) {
        auto* title = new QLabel(this);
        title->setObjectName(QStringLiteral("Label%1a").arg(i));
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        title->setWordWrap(true);
        TitleLabels[i] = title;
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("Label%1b").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        value->resize(73, 25);
        ValueLabels[i] = value;
    }

    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->resize(100, 90);
    RxGIFAn2 = new TGifAnimator(this, QStringLiteral("RxGIFAn2"));
    RxGIFAn3 = new TGifAnimator(this, QStringLiteral("RxGIFAn3"));

    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(2, 465, 315, 30);
    Button1->SetHeightSB(D30);
    // The abacus is taken away before close(); closeEvent then clears all three animators,
    // whichever way the window is closed.
    OnButtonClick(Button1, [this] {
        RxGIFAn1->ClearPicture();
        RxGIFAn1->hide();
        close();
    });
}

TFormCount::~TFormCount() = default;

QSize TFormCount::DesignSize(TWindowLook look) const {
    return {WindowWidth, CountLayout(look).ClientHeight};
}

TCaptionArt TFormCount::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("CountInfo");
    art.CapWidth = 300;
    art.CapText = W::CountInfo();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta200x100");
    art.RibbonAt = QPoint(50, 0);
    art.Design3Picture = QStringLiteral("GFormCountL");
    art.Design3At = QPoint(50, -7);
    // The same caption heights as Image0Height in CountLayout for the three grey looks: 48, 64 and
    // 100.
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 100;
    return art;
}

// Puts back the nominal sizes. LayoutForLook calls it before fitting, since a fit only shrinks:
// without the reset, a font reduced for one look would stay small in the next.
void TFormCount::SetCountWindowFonts() {
    Button1->setFont(ResultsFont(Core.FontDecor, 20, "decor", true));
    Label1->setFont(ResultsFont(Core.FontSerif, 20, "serif"));
    for (int i = 1; i <= 7; ++i) {
        // The initial score's title keeps its own face whatever the slot's.
        const QString family = i == 3 ? QStringLiteral("Comic Sans MS") : Core.FontSerif;
        TitleLabels[i]->setFont(ResultsFont(family, 16, "serif"));
        ValueLabels[i]->setFont(ResultsFont(Core.FontSerif, 24, "serif"));
    }
}

// The two lists run in parallel, so an entry's place in both decides its row. SetCountWindowFonts
// relies on the order too: it gives the third title, the initial score, a face of its own. The
// figures are code page strings and are converted to Unicode for the labels.
void TFormCount::FillTexts() {
    const TCount& sheet = Game.CurrentScoreSheet;
    const std::string* values[7] = {&sheet.Count_KonAll, &sheet.Count_KonCur, &sheet.Count_ScoBeg,
                                    &sheet.Count_ScoCur, &sheet.Count_ScoAll, &sheet.Count_ReiBeg,
                                    &sheet.Count_ReiCur};
    const Word* titles[7] = {&W::CountGamesAll,     &W::CountGamesCycle, &W::CountScoreBegin,
                             &W::CountScoreCurrent, &W::CountScoreAll,   &W::CountRatingBegin,
                             &W::CountRatingCurrent};
    for (int i = 1; i <= 7; ++i) {
        ValueLabels[i]->setText(CodePage::ToUnicode(*values[i - 1]));
        TitleLabels[i]->setText((*titles[i - 1])());
    }
    Label1->setText(W::CountHeading());
    Button1->setText(W::SignInOk());
    setWindowTitle(W::PlayerScoreSheet() + QStringLiteral(":  ") +
                   CodePage::ToUnicode(Club.CurrentSlot[0]));
}

// Needs the texts in the labels already, since fonts, widths and row positions all come from
// measuring them. Rows are placed from the top down, each one starting from its designed place and
// pushed lower only when the row above reaches into it.
void TFormCount::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TCountLayout l = CountLayout(look);
    Image1->setVisible(!purple);
    Image2->setVisible(purple);
    if (!purple) {
        Image0->SetBounds(12, 5, 300, l.Image0Height);
        Panel1->setGeometry(5, l.Panel1Top, 315, 6);
        Image1->SetBounds(5, l.Image1Top, 315, 400);
        // The scroll is resized to this small sheet.
        Image1->Picture().fill(ToQColor(clBtnFace));
        // The fill before this leaves a plain face-coloured sheet when the scroll picture is not
        // there.
        QImage scroll = OptionalPng(QStringLiteral("GSvitok"));
        if (!scroll.isNull()) {
            ResizePngBilinear(scroll, 315, 400);
            TCanvas canvas(&Image1->Picture());
            canvas.Draw(0, 0, scroll);
        }
        Image1->update();
    }
    const int label1Left = purple ? 5 : 10;
    const int titleLeft = purple ? 55 : 63;
    const int valueLeft = 200;
    Label1->setGeometry(label1Left, l.Label1Top, 305, 25);
    SetTextColour(Label1, purple ? clYellow : clMaroon);
    // Each text keeps to its box, drawn smaller where the face here is wider
    // than the one the sheet was laid out for; the fit starts from the
    // nominal fonts, as the boxes differ between the looks.
    SetCountWindowFonts();
    Label1->setFont(FitFont(Label1->font(), Label1->text(), Label1->width(), Label1->height()));
    // The rows from the top down, each title at the caption size of its
    // neighbours: a title too long for its line takes a second one before
    // it is drawn smaller (and never below the readable floor), and reaches
    // right up to its value's figures. A row stands on one baseline, its
    // value's; a row whose title needs more height rises towards its
    // designed top, and the rows below keep clear of it.
    int titleBottom = Label1->y() + Label1->height(), valueInkBottom = titleBottom;
    // These start values keep the overlap tests below from firing for the first row, unless its
    // title runs past the value column's right edge at 273.
    int titleRightAbove = 0, valueInkLeftAbove = valueLeft + 73;
    for (int i = 1; i <= 7; ++i) {
        QLabel* value = ValueLabels[i];
        const QFont valueFont = value->font();
        value->setFont(FitFont(valueFont, value->text(), 73, 25));
        // A smaller font would lift the figures off their line, so the label's top goes down by
        // the drop and its height shrinks by as much; the bottom edge stays where it was.
        const int valueDrop = KeptBaselineDrop(valueFont, value->font(), 25);
        value->setGeometry(valueLeft, l.ValueTops[size_t(i - 1)] + valueDrop, 73, 25 - valueDrop);
        const QFontMetrics vm(value->font());
        const QRect valueInk = vm.tightBoundingRect(value->text());
        const int valueInkLeft = valueLeft + 73 - vm.horizontalAdvance(value->text());

        QLabel* title = TitleLabels[i];
        const QSize box = CountTitleBox(l, i, titleLeft, valueLeft);
        // Figures are right-aligned, so a short value leaves free space in its column. In a grey
        // look a value 30 pixels wide begins at 243, and the title may then run up to the gap
        // before 243 instead of the gap before 200.
        const int width = std::max(box.width(), valueInkLeft - CountColumnGap - titleLeft);
        const TCountTitleFit fit = FitCountTitle(title->font(), title->text(), width);
        title->setFont(fit.Font);
        // As the label measures it, in the font it resolved against the
        // window's.
        const QRect lines =
            QFontMetrics(title->font())
                .boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap,
                              KeepWordsWhole(title->text()));
        title->setGeometry(titleLeft, 0, width, std::max(fit.Height, lines.height()) + 1);
        const int ascent = LabelBaseline(title), height = title->height();
        const int top = l.TitleTops[size_t(i - 1)];
        const int next = i < 7 ? l.TitleTops[size_t(i)] : top + box.height();
        // For example, in Grey1's first row with a baseline of 172, an ascent of 15 and a title 40
        // high, the title would end at 197, past the next row's 180. It rises to its designed top,
        // 155, with the baseline at 170, and still ends at 195; the second row then has to start
        // from there.
        int baseline = value->y() + LabelBaseline(value);
        // A title that would run into the next row rises, as far as its own
        // designed top.
        if (baseline - ascent + height > next)
            baseline = std::max(top + ascent, next + ascent - height);
        // Clear of the row above, in each column and where a title runs
        // past the figures beside it.
        const int titleRight = titleLeft + fit.Width;
        // A title must clear the previous title, and the figures above too if it is long enough to
        // reach under them. The value below makes the mirrored test against the title above.
        const int clearTitle =
            std::max(titleBottom, titleRight > valueInkLeftAbove ? valueInkBottom + 2 : 0);
        const int clearValue =
            std::max(valueInkBottom + 2, titleRightAbove > valueInkLeft ? titleBottom : 0);
        // The ink's top is counted from the baseline and is negative above it, so subtracting it
        // moves the baseline down: a limit of 190 and ink reaching 17 above the line need a
        // baseline of at least 207.
        baseline = std::max({baseline, clearTitle + ascent, clearValue - valueInk.top()});
        value->move(valueLeft, baseline - LabelBaseline(value));
        title->move(titleLeft, baseline - ascent);
        titleBottom = title->y() + height;
        valueInkBottom = baseline + valueInk.bottom();
        titleRightAbove = titleRight;
        valueInkLeftAbove = valueInkLeft;
        SetTextColour(title, purple ? clYellow : clWindowText);
        SetTextColour(value, purple ? clYellow : clWindowText);
    }
    Button1->setGeometry(2, l.Button1Top, 315, 30);
    // The abacus keeps below the last row's title (its top would cover it).
    const int gif1Top =
        purple ? std::clamp(titleBottom, l.Gif1At.y(), l.Button1Top - 90)
               : std::max({l.Gif1At.y(), l.TitleTops[6] + CountRowHeight, titleBottom});
    RxGIFAn1->setGeometry(l.Gif1At.x(), gif1Top, 100, 90);
    if (purple) {
        RxGIFAn2->setGeometry(10, 380, 70, 70);
        RxGIFAn3->setGeometry(245, 380, 70, 70);
    } else {
        RxGIFAn2->setGeometry(50, l.Gif23Top, 60, 75);
        RxGIFAn3->setGeometry(215, l.Gif23Top, 60, 75);
    }
}

// Chooses pictures by the game as it stands at the moment of showing, and loads them anew each
// time because closing has cleared them.
void TFormCount::LoadAnimations() {
    const bool purple = Look() == TWindowLook::Purple;
    const bool lan = IsLanGame();
    RxGIFAn1->LoadFromResource(QStringLiteral("GGenCount"));
    RxGIFAn1->show();
    if (Core.GifAnimationOn) {
        RxGIFAn1->SetAnimate(true);
    } else {
        // With animations off the abacus rests on one chosen frame.
        RxGIFAn1->SetAnimate(false);
        RxGIFAn1->SetFrameIndex(14);
    }
    const auto [second, third] =
        CountClubAnimations(Game.TournamentGame, lan, Game.UserState, purple);
    const QString library = purple ? QString::fromLatin1(GraphicsLibrary) : QString();
    RxGIFAn2->LoadFromResource(second, library);
    if (third.isEmpty())
        RxGIFAn3->ClearPicture();
    else
        RxGIFAn3->LoadFromResource(third, library);
    RxGIFAn2->show();
    RxGIFAn3->show();
    if (purple) {
        // The same two conditions under which CountClubAnimations names a third picture; in a
        // tournament or LAN game the third animator is empty and has nothing to move.
        const bool local = !Game.TournamentGame && !lan;
        RxGIFAn2->SetAnimate(Core.GifAnimationOn);
        RxGIFAn3->SetAnimate(Core.GifAnimationOn && local);
    } else {
        // The club pictures move even when animations are off.
        RxGIFAn2->SetAnimate(true);
        RxGIFAn3->SetAnimate(true);
    }
}

// The grey looks draw the icon and the lamp into the caption picture, Image0; purple has a small
// box of its own, Image2. A picture that could not be loaded is skipped without affecting the
// other.
void TFormCount::DrawAccountPictures() {
    const QImage icon = OptionalPng(QStringLiteral("Account48"));
    const QImage lamp = OptionalPng(StateLampName(Game.UserState));
    QPoint iconAt, lampAt;
    ImageControl* target = Image0;
    switch (Look()) {
    case TWindowLook::Grey1:
        iconAt = {23, 0}, lampAt = {47, 0};
        break;
    case TWindowLook::Grey2:
        iconAt = {25, 7}, lampAt = {49, 7};
        break;
    case TWindowLook::Grey3:
        iconAt = {0, 25}, lampAt = {24, 25};
        break;
    case TWindowLook::Purple: {
        target = Image2;
        iconAt = {0, 0}, lampAt = {24, 0};
        Image2->Picture().fill(Qt::black);
        TCanvas c(&Image2->Picture());
        // Image2 is opaque, so the piece of window background it covers is copied in, making it
        // look transparent. The source rectangle is the box's own place, 48 pixels square from
        // (270, 22); if either moves, the other must follow. Without a background the box stays
        // black.
        if (!Background.isNull()) c.CopyRect({0, 0, 48, 48}, Background, {270, 22, 318, 70});
        break;
    }
    }
    TCanvas canvas(&target->Picture());
    if (!icon.isNull()) canvas.Draw(iconAt.x(), iconAt.y(), icon);
    if (!lamp.isNull()) canvas.Draw(lampAt.x(), lampAt.y(), lamp);
    target->update();
}

void TFormCount::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; texts and animations are still in place then, and only the base class acts.
    const bool first = !e->spontaneous();
    if (first) {
        SetCountWindowFonts();
        FillTexts();
    }
    TSecondaryWindow::showEvent(e);
    if (first) {
        LoadAnimations();
        DrawAccountPictures();
    }
}

void TFormCount::closeEvent(QCloseEvent* e) {
    RxGIFAn1->ClearPicture();
    RxGIFAn2->ClearPicture();
    RxGIFAn3->ClearPicture();
    TSecondaryWindow::closeEvent(e);
}

void ShowScoreSheet(QWidget* parent) {
    (new TFormCount(parent))->exec();
}
