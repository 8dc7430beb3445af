/*
 * Paints the scoreboards, the round panel and the card places straight into the pictures of image
 * controls. For a scoreboard, PlanScoreboard first decides without drawing what each field gets,
 * then DrawScoreboard wipes the fields that change with pieces of an empty board and writes the
 * new texts. The pictures keep their pixels between calls, so a field left unchanged still shows
 * its last text. Places are given in base-layout units and scaled here, while Core, Game and
 * TableView are read at the time of the call and must be up to date by then.
 */
#include "game/Scoreboard.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/ImageControl.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/TableLayout.h"
#include "platform/Checked.h"
#include "words/Words.generated.h"

#include <QPainter>

namespace {

// A rectangle of the board's base layout, scaled piece by piece.
TRect BoardRect(int x, int y, int w, int h) {
    // The right and bottom edges are sums of scaled parts, so a field keeps the same size wherever
    // it stands. Scaling x + w in one go could round to a different width.
    const int32_t left = ScaleSize(x), top = ScaleSize(y);
    return {left, top, CheckedAdd(left, ScaleSize(w)), CheckedAdd(top, ScaleSize(h))};
}

// Puts the blank piece of `blank` back at its place on the board.
void DrawBlankPiece(QImage& board, const QImage& blank, const TRect& piece) {
    QPainter p(&board);
    // Source mode copies transparent pixels too. With the default mode the old digits would stay
    // visible wherever the blank piece is not opaque.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(piece.ToQRect().topLeft(), blank, piece.ToQRect());
}

// Both codes are tested before the number is turned into text, so they cannot appear as digits.
// Zero is an ordinary value and gives "0".
ScoreField Field(int32_t value, TColor colour) {
    ScoreField f;
    if (value == ScoreUnchanged) return f;
    if (value == ScoreBlank) {
        f.Action = ScoreField::Blank;
        return f;
    }
    f.Action = ScoreField::Value;
    f.Text = QString::number(value);
    f.Colour = colour;
    return f;
}

} // namespace

// At the game's end a counting of 12 becomes "+12", while -12 brings its own sign and 0 stays "0".
// Points and added are not affected by gameEnd.
ScoreboardFields PlanScoreboard(int32_t counting, int32_t points, int32_t added, bool gameEnd) {
    ScoreboardFields s;
    s.Counting = Field(counting, gameEnd ? clRed : clFuchsia);
    if (gameEnd && s.Counting.Action == ScoreField::Value && counting > 0)
        s.Counting.Text.prepend(QLatin1Char('+'));
    s.Points = Field(points, clBlue);
    s.Added = Field(added, clNavy);
    return s;
}

// The marker has no "unchanged" code: each call either draws the hand or wipes its field. With
// drawBackground false the rest of the board keeps its old pixels.
void DrawScoreboard(int p, ImageControl& image, bool marker, int32_t counting, int32_t points,
                    int32_t added, bool drawBackground) {
    QImage& board = image.Picture();
    const bool small = Core.WindowSize == 1;
    const QImage& picture =
        TablePicture(small ? QStringLiteral("TabloSm") : QStringLiteral("TabloBg"));
    const TRect whole{0, 0, board.width(), board.height()};
    TCanvas c(&board);
    if (drawBackground) {
        DrawBackgroundUnder(board, image.x(), image.y());
        if (small)
            c.Draw(0, 0, picture);
        else
            c.StretchDraw(whole, picture);
    }
    // The board's empty fields, to wipe what a field showed before.
    QImage blank(board.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before the board picture is drawn over
    // it.
    blank.fill(Qt::transparent);
    {
        TCanvas b(&blank);
        b.StretchDraw(whole, picture);
    }
    // In base units the lower fields span x 15-50, 55-100 and 105-140. The gaps of 5 keep the
    // wiping of one field from cutting into its neighbour.
    const TRect countingField = BoardRect(15, 15, 125, 31);
    const TRect markerField = BoardRect(15, 50, 35, 31);
    const TRect pointsField = BoardRect(55, 50, 45, 31);
    const TRect addedField = BoardRect(105, 50, 35, 31);

    if (marker) {
        if (small) {
            // The small hands: image 1 points up (player 1), image 0 down.
            const QImage& strip = TablePicture(QStringLiteral("ImageList3"));
            // Frames in the strip are 20 pixels wide, so index 1 reads from x 20 and index 0 from
            // x 0.
            const int index = p == 1 ? 1 : 0;
            QPainter painter(&board);
            painter.drawImage(QPoint(22, p == 1 ? 49 : 50), strip, QRect(20 * index, 0, 20, 30));
        } else {
            c.StretchDraw(
                BoardRect(23, 49, 20, 30),
                TablePicture(p == 1 ? QStringLiteral("Hand_Up") : QStringLiteral("Hand_Down")));
        }
    } else {
        DrawBlankPiece(board, blank, markerField);
    }

    c.Brush.Style = TBrushStyle::bsClear;
    c.Font.SetName(Core.FontDecor);
    c.Font.SetBold(false);
    const ScoreboardFields f = PlanScoreboard(counting, points, added, Game.GameEndReached);
    // The field is wiped before its text is drawn, and a Blank field stops after the wiping. The
    // three fields share one canvas font, so each sets its own colour and size.
    if (f.Counting.Action != ScoreField::Unchanged) {
        DrawBlankPiece(board, blank, countingField);
        if (f.Counting.Action == ScoreField::Value) {
            c.Font.Color = f.Counting.Colour;
            c.Font.SetHeight(ScaleFontSize(ScaleSize(30), "decor"));
            // The middle of 0-155 is 77.5, which is also the middle of the counting field (15-140)
            // and of the points field (55-100).
            DrawTextCentered(f.Counting.Text, 0, ScaleSize(155), ScaleSize(14), c);
        }
    }
    if (f.Points.Action != ScoreField::Unchanged) {
        DrawBlankPiece(board, blank, pointsField);
        if (f.Points.Action == ScoreField::Value) {
            c.Font.Color = f.Points.Colour;
            c.Font.SetHeight(ScaleSize(20));
            DrawTextCentered(f.Points.Text, 0, ScaleSize(155), ScaleSize(54), c);
        }
    }
    if (f.Added.Action != ScoreField::Unchanged) {
        DrawBlankPiece(board, blank, addedField);
        if (f.Added.Action == ScoreField::Value) {
            c.Font.Color = f.Added.Colour;
            c.Font.SetSize(ScaleSize(14));
            DrawTextCentered(f.Added.Text, ScaleSize(105), ScaleSize(140), ScaleSize(52), c);
        }
    }
    // An immediate repaint shows the new score even if the caller does not return to the event
    // loop for a while.
    image.repaint();
}

QString RoundPanelText(int32_t roundNumber) {
    return W::RoundLabel() + QLatin1Char(' ') + QString::number(roundNumber);
}

void DrawRoundPanel(ImageControl& panel) {
    QImage& pic = panel.Picture();
    DrawBackgroundUnder(pic, panel.x(), panel.y());
    TCanvas c(&pic);
    if (Core.WindowSize == 1)
        c.Draw(0, 0, TablePicture(QStringLiteral("RamkaFBSm")));
    else
        c.StretchDraw({0, 0, pic.width(), pic.height()}, TablePicture(QStringLiteral("RamkaFBBg")));
    c.Font.Color = clBlue;
    c.Font.SetName(Core.FontDecor);
    c.Font.SetHeight(ScaleFontSize(ScaleSize(28), "decor"));
    c.Font.SetBold(false);
    c.Brush.Style = TBrushStyle::bsClear;
    const TRect& zone = TableView.PanelZone;
    // Inside the frame's rims, smaller in a language whose word is long.
    const QString text = RoundPanelText(Game.RoundNumber);
    const int width = zone.Right - zone.Left;
    // The fit starts from the font set above, so name, height and weight must be set first. A zone
    // 160 wide with a scaled rim of 10 leaves 140 for the text.
    c.Font.SetQ(FitReadableFont(c.Font.Q(), text, width - 2 * ScaleSize(10)));
    DrawTextCentered(text, 0, width, ScaleSize(15), c);
    panel.update();
}

void DrawRoundPanel(TForm1& form) {
    if (form.ImageKon) DrawRoundPanel(*form.ImageKon);
}

void DrawTableSlot(ImageControl& table, int place) {
    QImage& pic = table.Picture();
    const TRect& zone = TableView.TableZone;
    if (place == 0) {
        DrawBackgroundUnder(pic, zone.Left, zone.Top);
        table.update();
        return;
    }
    // Other numbers are ignored, which also keeps them from being used as an index into the card
    // positions.
    if (place != 1 && place != 2) return;
    const int32_t x = ScaleSize(Game.TableCardX[place]);
    const int32_t y = ScaleSize(Game.TableCardY[place]);
    const QRect card(x, y, Core.CardWidth, Core.CardHeight);
    QPainter p(&pic);
    // Filling with a transparent colour clears pixels in Source mode; in the default mode it would
    // change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(card, Qt::transparent);
    // Card places count from the table zone's corner, the background from its own. With zone.Left
    // 200 and a card at x 30, the piece is read from x 230. Without a background picture the place
    // stays transparent.
    if (!Core.BackgroundJpeg.isNull())
        p.drawImage(card.topLeft(), Core.BackgroundJpeg, card.translated(zone.Left, zone.Top));
    p.end();
    table.update();
}

void DrawTableSlot(TForm1& form, int place) {
    if (form.ImageStol) DrawTableSlot(*form.ImageStol, place);
}
