/*
 * Paints name plates and move-timer dials straight into the picture held by each image control.
 * Painting starts from the window background under the control, so old content is gone before a
 * coloured picture and centred text go on top. The overloads taking a form look up the control for
 * a player and pass it on to the one that draws; an 8-bit name is first converted to Unicode.
 * Sizes and fonts come from the shared Core settings, and the dials also depend on
 * Game.TournamentGame.
 */
#include "game/NamePlates.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/TableLayout.h"
#include "platform/Checked.h"
#include "platform/CodePage.h"

QString PlatePictureName(char colourLetter, int windowSize) {
    QString name;
    switch (colourLetter) {
    case 'b':
        name = QStringLiteral("SPBlue");
        break;
    case 'g':
        name = QStringLiteral("SPGreen");
        break;
    case 'r':
        name = QStringLiteral("SPRed");
        break;
    case 'y':
        name = QStringLiteral("SPYellow");
        break;
    case 'o':
        name = QStringLiteral("SPFiolet");
        break;
    default:
        return QString();
    }
    if (windowSize != 1) name += QLatin1Char('B');
    return name;
}

// The height 14 is returned unmeasured, so a very long name can still exceed the limit. Widths of
// 170 at 18 and 155 at 16 against a limit of 150 give 14.
int32_t NameFontHeight(const std::function<int(int32_t)>& widthAt) {
    const int32_t limit = ScaleSize(150);
    int32_t h = ScaleFontSize(ScaleSize(18), "serif");
    if (widthAt(h) > limit) {
        h = ScaleFontSize(ScaleSize(16), "serif");
        if (widthAt(h) > limit) h = ScaleFontSize(ScaleSize(14), "serif");
    }
    return h;
}

void DrawNamePlate(ImageControl& plate, int p, const QString& name, char colourLetter) {
    QImage& pic = plate.Picture();
    DrawBackgroundUnder(pic, plate.x(), plate.y());
    if (name.isEmpty()) {
        plate.update();
        return;
    }
    TCanvas c(&pic);
    c.Font.Color = clWhite;
    c.Font.SetName(Core.FontSerif);
    QFont font = c.Font.Q();
    AddCjkFallback(font, Core.LanguageIndex);
    c.Font.SetQ(font);
    // Measured in the bold face it is drawn in.
    c.Font.SetBold(true);
    // Trailing blanks would count towards the width, shrinking the font needlessly and pushing the
    // visible name left of centre.
    const QString trimmed = TrimTrailingSpaces(name);
    // Measuring changes the canvas font as a side effect and may end on 16 when 14 is chosen, so
    // the returned height must be set once more.
    c.Font.SetHeight(NameFontHeight([&c, &trimmed](int32_t h) {
        c.Font.SetHeight(h);
        return c.TextWidth(trimmed);
    }));

    const QString picture = PlatePictureName(colourLetter, Core.WindowSize);
    if (!picture.isEmpty()) {
        if (Core.WindowSize == 1) {
            c.Draw(0, 0, TablePicture(picture));
        } else {
            QImage png = TablePicture(picture);
            ResizePngBilinear(png, pic.width(), pic.height());
            c.Draw(0, 0, png);
        }
    }
    c.Brush.Style = TBrushStyle::bsClear;
    const int32_t right = ScaleSize(CheckedSub(PlateZoneBase.Right[p], PlateZoneBase.Left[p]));
    // Dividing by 2.0 keeps the half pixel for the rounding: 5 spare pixels give 2.5 and then 2, 7
    // give 3.5 and then 4.
    const int32_t y = RoundHalfEven((pic.height() - c.TextHeight(trimmed)) / 2.0);
    DrawTextCentered(trimmed, 0, right, y, c);
    plate.repaint();
}

void DrawNamePlate(TForm1& form, int p, const QString& name, char colourLetter) {
    // A player without a plate control is passed over silently.
    if (ImageControl* plate = PlateImage(form, p)) DrawNamePlate(*plate, p, name, colourLetter);
}

void DrawNamePlate(TForm1& form, int p, const std::string& name, char colourLetter) {
    DrawNamePlate(form, p, CodePage::ToUnicode(name), colourLetter);
}

void DrawMoveTimer(ImageControl& dial, int seconds) {
    // Outside tournaments even a clearing call with -1 leaves the picture untouched.
    if (!Game.TournamentGame) return;
    QImage& pic = dial.Picture();
    DrawBackgroundUnder(pic, dial.x(), dial.y());
    // Only -1 clears the dial; 0 is still drawn as a number.
    if (seconds == -1) {
        dial.update();
        return;
    }
    TCanvas c(&pic);
    c.Font.SetName(Core.FontSerif);
    c.Font.SetHeight(ScaleFontSize(ScaleSize(18), "serif"));
    c.Font.SetBold(true);
    c.Brush.Style = TBrushStyle::bsClear;
    const bool hurry = seconds < 8;
    c.Font.Color = hurry ? clYellow : clRed;
    QImage png = TablePicture(hurry ? QStringLiteral("GTimerR") : QStringLiteral("GTimerY"));
    ResizePngBilinear(png, pic.width(), pic.height());
    c.Draw(0, 0, png);
    const QString text = QString::number(seconds);
    DrawTextCentered(text, 0, pic.height(),
                     RoundHalfEven((pic.height() - c.TextHeight(text)) / 2.0), c);
    dial.repaint();
}

void DrawMoveTimer(TForm1& form, int p, int seconds) {
    if (!Game.TournamentGame) return;
    if (ImageControl* dial = TimerImage(form, p)) DrawMoveTimer(*dial, seconds);
}

// The settings stay on the canvas after the call, and size is the unscaled height.
void SetDecorFont(TCanvas& canvas, int32_t size) {
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clYellow;
    canvas.Font.SetHeight(ScaleFontSize(ScaleSize(size), "decor"));
    canvas.Font.SetName(Core.FontDecor);
}
