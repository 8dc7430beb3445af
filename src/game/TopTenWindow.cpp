/*
 * Shows the ten places of the club file on a scroll picture, in a modal window. Showing the window
 * draws the scroll, and DrawLocalTopTen then reads the file, turns its lines into rows with
 * LocalTopTenRows, lays them out with LocalTopTenTexts and draws each text over the scroll. The
 * row and layout functions touch no window, so they work on plain data. When the file gives no
 * rows, the headings are still drawn.
 */
#include "game/TopTenWindow.h"

#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "game/ScoreSheetWindow.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace {
// Counted from 1, as lines of the file, not as an index into the vector.
constexpr int FirstPlaceLine = 6;
constexpr int LinesRead = FirstPlaceLine + ClubTopTenCount - 1; // 15

// The sheet's columns: the place number from 70, the name from 95, the
// score right-aligned to 380 in the score column's part under its heading.
constexpr int SheetWidth = 450;
constexpr int PlaceLeft = 70, NameLeft = 95, ScoreRight = 380;
// With the gap of 4, names get 95 to 302 and scores 306 to 380, so the two spans never touch.
constexpr int ScoreLeft = 306;
constexpr int ColumnGap = 4;
} // namespace

// It is all or nothing: a file one line short gives no rows, not nine.
std::vector<TTopTenRow> LocalTopTenRows(const std::vector<std::string>& clubLines) {
    std::vector<TTopTenRow> rows;
    if (int(clubLines.size()) < LinesRead) return rows;
    for (int p = 1; p <= ClubTopTenCount; ++p) {
        const std::string& line = clubLines[size_t(p + FirstPlaceLine - 2)];
        // A damaged line gives shorter texts, never a read past its end.
        rows.push_back({p, CodePage::ToUnicode(ClubColumns(line, 1, 20)),
                        CodePage::ToUnicode(ClubColumns(line, 21, 26)), p <= 3 ? clRed : clNavy,
                        150 + 33 * (p - 1)});
    }
    return rows;
}

QString LocalTopTenHeading(bool networkGame) {
    // The fixed headings live in the Russian row only.
    return (networkGame ? W::TopTenNetHeading : W::TopTenLocalHeading).In(1);
}

// The three headings come first and do not depend on the rows, so empty rows still give a sheet
// with headings. Each heading is fitted on its own to the width of its span.
std::vector<TSpanText> LocalTopTenTexts(const std::vector<TTopTenRow>& rows, bool networkGame,
                                        const QFont& font) {
    std::vector<TSpanText> texts;
    QFont bold(font);
    bold.setBold(true);
    const QString heading = LocalTopTenHeading(networkGame);
    texts.push_back(
        {heading, FitFont(bold, heading, SheetWidth), clMaroon, 0, SheetWidth, 85, 'c'});
    QFont regular(font);
    regular.setBold(false);
    texts.push_back(
        {W::TopTen(), FitFont(regular, W::TopTen(), 230 - 70), clMaroon, 70, 230, 120, 'c'});
    texts.push_back({W::TopTenScoreColumn(), FitFont(regular, W::TopTenScoreColumn(), 400 - 250),
                     clMaroon, 250, 400, 120, 'c'});

    QStringList places, names, scores;
    for (const TTopTenRow& row : rows) {
        places << QString::number(row.Place) + QLatin1Char('.');
        names << row.Name;
        scores << row.Score;
    }
    // Each fit starts from the font the one before returned, so the final font suits all three
    // columns: 21 wide for the numbers, 207 for the names and 74 for the scores. Starting each
    // from the regular font would lose the earlier limits.
    QFont rowFont = FitFont(regular, places, NameLeft - ColumnGap - PlaceLeft);
    rowFont = FitFont(rowFont, names, ScoreLeft - ColumnGap - NameLeft);
    rowFont = FitFont(rowFont, scores, ScoreRight - ScoreLeft);
    for (int i = 0; i < int(rows.size()); ++i) {
        const TTopTenRow& row = rows[size_t(i)];
        texts.push_back(
            {places[i], rowFont, row.Colour, PlaceLeft, NameLeft - ColumnGap, row.Y, 'l'});
        texts.push_back(
            {names[i], rowFont, row.Colour, NameLeft, ScoreLeft - ColumnGap, row.Y, 'l'});
        texts.push_back({scores[i], rowFont, row.Colour, ScoreLeft, ScoreRight, row.Y, 'r'});
    }
    return texts;
}

TFormTopTen::TFormTopTen(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormTopTen"), QString(), parent) {
    // The bounds below are in this designed size; LayoutForLook repeats those of Image1 and
    // Button1, so a change here must be made there too.
    designedSize_ = QSize(460, 700);
    PlaysOpenSound = false;
    Image0->hide();
    Panel1->hide();
    Image1 = new ImageControl(this, QStringLiteral("Image1"));
    Image1->SetTransparent(false);
    Image1->SetBounds(5, 5, 450, 570);
    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->setGeometry(50, 575, 240, 120);
    RxGIFAn1->hide();
    RxGIFAn2 = new TGifAnimator(this, QStringLiteral("RxGIFAn2"));
    RxGIFAn2->setGeometry(340, 565, 60, 75);
    RxGIFAn2->hide();
    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->SetHeightSB(D45);
    Button1->setGeometry(310, 647, 120, 45);
    OnButtonClick(Button1, [this] { close(); });
}

TFormTopTen::~TFormTopTen() = default;

TCaptionArt TFormTopTen::CaptionArt() const {
    // No caption area: nothing of the library is asked for.
    TCaptionArt art;
    art.CapText = windowTitle();
    return art;
}

// The look is ignored: every look gets the same layout, with the base window's picture and panel
// hidden again.
void TFormTopTen::LayoutForLook(TWindowLook) {
    Image0->hide();
    Panel1->hide();
    Image1->SetBounds(5, 5, 450, 570);
    Button1->setGeometry(310, 647, 120, 45);
}

void TFormTopTen::DrawLocalTopTen() {
    const QString path = ClubFileOfGame();
    // An unreadable file and one without enough lines are logged apart, and both leave rows empty.
    const auto lines = ReadClubFileLines(path, LinesRead);
    std::vector<TTopTenRow> rows;
    if (!lines)
        qCWarning(lcResults) << "cannot read the club file" << path;
    else if ((rows = LocalTopTenRows(*lines)).empty())
        qCWarning(lcResults) << "the club file" << path << "has no top ten";

    TCanvas canvas(&Image1->Picture());
    canvas.Brush.Style = TBrushStyle::bsClear;
    // Without a transparent background the texts would cover the scroll under them with boxes.
    canvas.TransparentText = true;
    for (const TSpanText& t :
         LocalTopTenTexts(rows, Core.NetworkGame, ResultsFont(Core.FontSerif, 20, "serif")))
        DrawSpanText(t, canvas);
    Image1->update();
}

void TFormTopTen::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They only go to the base class, so the sheet is not drawn and the file not read
    // again.
    const bool first = !e->spontaneous();
    if (first) {
        setFont(ResultsFont(Core.FontSerif, 24, "serif"));
        Button1->setFont(ResultsFont(Core.FontSerif, 24, "serif", true));
        Button1->setText(W::SignInOk());
        setWindowTitle(W::TopTen());
    }
    // Always the grey look: the purple setting is left as it is.
    const bool purple = Core.PurpleDesign;
    // The global setting is off only during the base class's show and is put back right after it,
    // so the rest of the program keeps its look.
    Core.PurpleDesign = false;
    TSecondaryWindow::showEvent(e);
    Core.PurpleDesign = purple;
    if (!first) return;

    // The scroll must come first, because the texts are drawn onto the same picture.
    DrawScrollPicture(Image1->Picture());
    DrawLocalTopTen();
    RxGIFAn1->LoadFromResource(QStringLiteral("GTopTen"));
    RxGIFAn2->LoadFromResource(Core.NetworkGame ? QStringLiteral("GClubG")
                                                : QStringLiteral("GClubF"));
    for (TGifAnimator* a : {RxGIFAn1, RxGIFAn2}) {
        a->show();
        // With animation switched off the pictures are still shown, only not animated.
        a->SetAnimate(Core.GifAnimationOn);
    }
}

// Both animations drop their pictures before the base class handles the close; the next showEvent
// loads them again.
void TFormTopTen::closeEvent(QCloseEvent* e) {
    RxGIFAn1->ClearPicture();
    RxGIFAn2->ClearPicture();
    TSecondaryWindow::closeEvent(e);
}

void ShowLocalTopTen(QWidget* parent) {
    (new TFormTopTen(parent))->exec();
}
