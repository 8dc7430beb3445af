/*
 * Keeps the last four chat messages in TableView.MemoLines and MemoColours, slots 1 to 4, and
 * paints them on the memo picture. AddMemoLine stores a message through PushMemoLine, which cuts
 * it with ShortenMemoText, and then repaints the frame and all four slots. What is drawn comes
 * from those two arrays alone, so a slot's text and colour must move together.
 */
#include "game/TableMemo.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "game/MainWindow.h"
#include "game/TableLayout.h"

TColor MemoColour(int p) {
    switch (p) {
    case 1:
        return clMaroon;
    case 2:
        return clNavy;
    case 3:
        return clGreen;
    case 4:
        return clOlive;
    default:
        return clNone;
    }
}

// The dots come after the measuring, on top of maxWidth. At 10 per character and a maxWidth of 85,
// "abcdefghij" loses two characters and becomes "abcdefgh...".
QString ShortenMemoText(const QString& text, const TextMeasure& width, int maxWidth) {
    QString t = text;
    int removed = 0;
    // At most twelve characters go, so a very wide line may still run over.
    while (removed < 12 && !t.isEmpty() && width(t) > maxWidth) {
        t.chop(1);
        ++removed;
    }
    if (removed > 0) t += QStringLiteral("...");
    return t;
}

int PushMemoLine(int p, const QString& message, const TextMeasure& width, int maxWidth) {
    auto& lines = TableView.MemoLines;
    auto& colours = TableView.MemoColours;
    int b = 0;
    // An empty string marks a free slot, so a message with nothing after its first character
    // leaves its slot free for the next one.
    for (int i = 1; i <= 4 && b == 0; ++i)
        if (lines[i].isEmpty()) b = i;
    if (b == 0) {
        // Going upwards copies each slot before it is overwritten. Slot 4 keeps its old colour,
        // which a player without a memo colour then takes over.
        for (int i = 1; i <= 3; ++i) {
            lines[i] = lines[i + 1];
            colours[i] = colours[i + 1];
        }
        b = 4;
    }
    if (const TColor c = MemoColour(p); c != clNone) colours[b] = c;
    lines[b] = ShortenMemoText(message.mid(1), width, maxWidth);
    return b;
}

QFont MemoFont() {
    TFont f;
    f.SetName(Core.FontSerif);
    f.SetHeight(ScaleSize(14));
    f.SetBold(false);
    return f.Q();
}

int MemoMaxWidth() {
    return ScaleSize(85);
}

void DrawMemoFrame(ImageControl& memo) {
    QImage& pic = memo.Picture();
    // The window background first: the frame's rounded corners let it show.
    DrawBackgroundUnder(pic, memo.x(), memo.y());
    TCanvas c(&pic);
    if (Core.WindowSize == 1) {
        c.Draw(0, 0, TablePicture(QStringLiteral("RamkaERSm")));
    } else {
        QImage frame = TablePicture(QStringLiteral("RamkaERBg"));
        ResizePngBilinear(frame, pic.width(), pic.height());
        c.Draw(0, 0, frame);
    }
    memo.update();
}

void DrawMemoFrame(TForm1& form) {
    if (form.ImageMemo) DrawMemoFrame(*form.ImageMemo);
}

void AddMemoLine(ImageControl& memo, int p, const QString& message) {
    TCanvas c(&memo.Picture());
    c.Brush.Style = TBrushStyle::bsClear;
    QFont font = MemoFont();
    // The fallback is added before measuring, so widths are taken in the font that draws the
    // lines.
    AddCjkFallback(font, Core.LanguageIndex);
    c.Font.SetQ(font);
    PushMemoLine(
        p, message, [&c](const QString& s) { return c.TextWidth(s); }, MemoMaxWidth());
    // The frame covers the old lines, so it has to be drawn before the texts.
    DrawMemoFrame(memo);
    for (int j = 1; j <= 4; ++j) {
        c.Font.Color = TableView.MemoColours[j];
        // The unscaled tops of the four lines are 17, 31, 45 and 59.
        c.TextOut(ScaleSize(20), ScaleSize(17 + 14 * (j - 1)), TableView.MemoLines[j]);
    }
    memo.update();
}

void AddMemoLine(TForm1& form, int p, const QString& message) {
    if (form.ImageMemo) AddMemoLine(*form.ImageMemo, p, message);
}
