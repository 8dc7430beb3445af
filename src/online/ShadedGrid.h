#pragma once
// The owner-drawn grid of the grey looks' figure tables: no fixed cells,
// one-pixel grid lines, each cell a gradient from its row's colour to white
// in a grey frame, navy text (column 0 left, the others right-aligned).
// Each window gives its own columns, rows, colours and text offset.
#include "core/Canvas.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

// Colour bands one pixel row apart: step i (0 .. n - 1, n = yBottom - yTop)
// takes the pen colour colour1 + (colour2 - colour1) * i / (n - 1), each
// channel rounded half to even, and draws the rectangle (x1, yTop + i) -
// (x2, yBottom + i + 1) with the canvas's current brush. With a clear brush
// the cell shows one line a row, colour1 at the top to colour2 at the
// bottom; the lower edges fall below the cell, where the next row's
// painting covers them. Nothing is drawn for n below 1; a single row is
// colour1.
void DrawGradientRowsTall(TColor colour1, TColor colour2, int x1, int yTop, int x2, int yBottom,
                          TCanvas& canvas);

class TShadedGrid : public QWidget {
    Q_OBJECT
public:
    struct TShape {
        std::vector<int> ColWidths;
        int RowCount = 0;
        int RowHeight = 0;
        TColor (*RowColour)(int row) = nullptr;
        // How far below a cell's top its text stands.
        int TextTop = 0;
    };

    // Named "SG" and sized to show every cell and the border.
    explicit TShadedGrid(TShape shape, QWidget* parent = nullptr);
    ~TShadedGrid() override;

    std::vector<std::vector<QString>> Cells; // [col][row]

    // The cell's rectangle inside the grid's border.
    TRect CellRect(int col, int row) const;
    // The size that shows every cell and the border.
    QSize GridSize() const;
    // Gives a column the width its texts need at the readable floor of the
    // grid's font (the others full size), taken from the columns to its
    // right as far as their own texts allow; the grid keeps its width.
    void WidenForTexts(int col);
    // The grid's face as drawn, without the border.
    QImage Render() const;
    // The face as last drawn, one pixel in from the grid's corner, with the
    // texts painted on it (PaintedTexts).
    const QImage& Face() const { return face_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void SGDrawCell(TCanvas& canvas, int col, int row) const;
    TShape shape_;
    std::vector<int> givenWidths_;
    mutable QImage face_;
};
