#include "online/ShadedGrid.h"

#include "core/DrawHelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

void DrawGradientRowsTall(TColor colour1, TColor colour2, int x1, int yTop, int x2, int yBottom,
                          TCanvas& canvas) {
    const int n = yBottom - yTop;
    if (n < 1) return;
    colour1 = ColorToRGB(colour1);
    colour2 = ColorToRGB(colour2);
    auto blend = [n](int c1, int c2, int i) -> uint8_t {
        // One row has no second colour to blend to.
        if (n == 1) return uint8_t(c1);
        const long double v = std::nearbyint(c1 - static_cast<long double>(c1 - c2) / (n - 1) * i);
        return uint8_t(std::clamp(v, 0.0L, 255.0L));
    };
    for (int i = 0; i < n; ++i) {
        canvas.Pen.Color = RGBColor(blend(GetRValue(colour1), GetRValue(colour2), i),
                                    blend(GetGValue(colour1), GetGValue(colour2), i),
                                    blend(GetBValue(colour1), GetBValue(colour2), i));
        canvas.Rectangle(x1, yTop + i, x2, yBottom + i + 1);
    }
}

TShadedGrid::TShadedGrid(TShape shape, QWidget* parent)
    : QWidget(parent),
      Cells(shape.ColWidths.size(), std::vector<QString>(size_t(std::max(0, shape.RowCount)))),
      shape_(std::move(shape)) {
    setObjectName(QStringLiteral("SG"));
    resize(GridSize());
}

TRect TShadedGrid::CellRect(int col, int row) const {
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += shape_.ColWidths[size_t(c)] + 1;
    const int top = row * (shape_.RowHeight + 1);
    return {left, top, left + shape_.ColWidths[size_t(col)], top + shape_.RowHeight};
}

QSize TShadedGrid::GridSize() const {
    const TRect last = CellRect(int(shape_.ColWidths.size()) - 1, shape_.RowCount - 1);
    // The last grid lines and a one-pixel border on every side.
    return {last.Right + 1 + 2, last.Bottom + 1 + 2};
}

namespace {

// The room a cell gives its text: five pixels in from each side of a cell
// drawn 4 pixels wider on the left (so that the next cell, drawn as wide
// over this one's end, leaves the text whole).
int TextRoomWidth(int colWidth) {
    return colWidth - 6;
}

} // namespace

void TShadedGrid::WidenForTexts(int col) {
    if (col < 0 || size_t(col) >= shape_.ColWidths.size()) return;
    auto widest = [this](int c, const QFont& f) {
        const QFontMetrics fm(f);
        int w = 0;
        for (const QString& t : Cells[size_t(c)])
            w = std::max(w, fm.horizontalAdvance(t));
        return w;
    };
    std::vector<int>& widths = shape_.ColWidths;
    // Start again from the widths the grid was made with.
    if (givenWidths_.empty()) givenWidths_ = widths;
    widths = givenWidths_;
    const QFont floor = FitReadableFont(font(), QStringLiteral("M"), 0);
    int more = widest(col, floor) - TextRoomWidth(widths[size_t(col)]);
    // What the other columns spare with their texts full size, then what
    // they spare drawn smaller down to the floor.
    for (const QFont& theirs : {font(), floor})
        for (size_t c = size_t(col) + 1; c < widths.size() && more > 0; ++c) {
            const int spare = TextRoomWidth(widths[c]) - widest(int(c), theirs);
            const int take = std::clamp(spare, 0, more);
            widths[c] -= take;
            widths[size_t(col)] += take;
            more -= take;
        }
}

void TShadedGrid::SGDrawCell(TCanvas& canvas, int col, int row) const {
    TRect r = CellRect(col, row);
    r.Left -= 4;
    canvas.Font.SetQ(font());
    canvas.Font.Color = clNavy;
    canvas.Pen.Color = clGray;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    DrawGradientRowsTall(shape_.RowColour(row), clWhite, r.Left, r.Top, r.Right, r.Bottom, canvas);
    const QString& text = Cells[size_t(col)][size_t(row)];
    if (text.isEmpty()) return;
    // Column 0 from five pixels in, the others ending five pixels before
    // the right edge; a text too long for its cell keeps to it, clear of
    // the next cell, which is drawn over this one's last pixels.
    const int top = r.Top + shape_.TextTop, bottom = top + QFontMetrics(font()).height();
    DrawTextInRoom(text, {r.Left + 5, top, r.Right - 5, bottom}, canvas, col == 0 ? 'l' : 'r');
}

TShadedGrid::~TShadedGrid() {
    ForgetPaintedTexts(&face_);
}

QImage TShadedGrid::Render() const {
    const QSize outer = GridSize();
    face_ = QImage(outer.width() - 2, outer.height() - 2, QImage::Format_RGB32);
    face_.fill(ToQColor(clWindow));
    ForgetPaintedTexts(&face_);
    QImage& face = face_;
    TCanvas canvas(&face);
    // Row by row, as a grid paints: each cell's lower edges spill into the
    // row below, which then covers them.
    for (int row = 0; row < shape_.RowCount; ++row)
        for (int col = 0; col < int(shape_.ColWidths.size()); ++col)
            SGDrawCell(canvas, col, row);
    return face;
}

void TShadedGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(clBtnShadow));
    p.drawImage(1, 1, Render());
}
