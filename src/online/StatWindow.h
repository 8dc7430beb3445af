#pragma once
// The world statistics window: the figures the statistics service keeps of
// this game (read once each time the window is shown) and the
// "I like this game!" vote. The main window opens it with
//     (new TFStat(parent))->exec();
#include "core/Canvas.h"
#include "core/SecondaryWindow.h"
#include "online/GameStats.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>

class ImageControl;
class QLabel;
class TQivCardsButton;

// Colour bands one pixel row apart: step i (0 .. n - 1, n = yBottom - yTop)
// takes the pen colour colour1 + (colour2 - colour1) * i / (n - 1), each
// channel rounded half to even, and draws the rectangle (x1, yTop + i) -
// (x2, yBottom + i + 1) with the canvas's current brush. With a clear brush
// the cell shows one line a row, colour1 at the top to colour2 at the
// bottom; the lower edges fall below the cell, where the next row's
// painting covers them. Nothing is drawn for n below 1; a single row is
// colour1. Shared with the tournament lobby's grid.
void DrawGradientRowsTall(TColor colour1, TColor colour2, int x1, int yTop, int x2, int yBottom,
                          TCanvas& canvas);

// The owner-drawn grid of the grey looks: two columns, ten rows, no fixed
// cells, each cell a gradient from its row's colour to white in a grey
// frame, navy text (column 0 left, column 1 right-aligned).
class TStatGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int ColCount = 2;
    static constexpr int RowCount = 10;

    explicit TStatGrid(QWidget* parent = nullptr);

    std::array<int, ColCount> ColWidths{248, 148};
    int DefaultRowHeight = 24;
    std::array<std::array<QString, RowCount>, ColCount> Cells; // [col][row]

    // The cell's rectangle inside the grid's border (one-pixel grid lines
    // between cells).
    TRect CellRect(int col, int row) const;
    // The size that shows every cell and the border.
    QSize GridSize() const;
    // The grid's face as drawn, without the border.
    QImage Render() const;
    // Row colours: rows 0-1 pink, 2-3 pale green, 4 on pale blue.
    static TColor RowColour(int row);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void DrawCell(TCanvas& canvas, int col, int row) const;
};

class TFStat : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFStat(QWidget* parent = nullptr);
    ~TFStat() override;

    ImageControl* Image1 = nullptr; // the 48 x 48 icon of the grey looks
    TStatGrid* SG = nullptr;
    QLabel* Label1 = nullptr; // since which version the figures are kept
    // The purple look's figures: captions Label11, Label21 ... Label91,
    // Label01 and values Label12 ... Label02, row k = 0 .. 9.
    std::array<QLabel*, 10> NameLabels{};
    std::array<QLabel*, 10> ValueLabels{};
    TQivCardsButton* Button1 = nullptr; // "Ok"
    TQivCardsButton* Button2 = nullptr; // "I like this game!"

    // The statistics as last read, and whether the read succeeded.
    TQivStat Stat;
    bool StatReadOk = false;

    // The vote: asks an "Incognito" player for a nick, posts the like and,
    // when the service took it, disables the button, records VoteSent and
    // saves the settings.
    void Button2Click();

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;

private:
    void SetFonts();
    void FillCaptions();
    void ReadAndShowStats();
    void RedrawRibbonCaption();
    void DrawIcon();
};
