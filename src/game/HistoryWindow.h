#pragma once
// The history window: the list of valid history files and the chosen file
// as a grid of its games, one row per game, coloured by the kind of game.
// Opened by the main window's history button:
//     History.HistoryFirstShow = true;
//     (new TFHistory(parent))->exec();
#include "core/SecondaryWindow.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class QListWidget;
class QTableWidget;
class TGifAnimator;
class TQivCardsButton;

// The font a grid cell's text is drawn in: the grid's font, made smaller
// when the text is wider than the part of the cell that shows it (header and
// data cells alike).
inline constexpr int HistoryCellTextRoom(int cellWidth) {
    return cellWidth - 6;
}
QFont HistoryCellFont(const QFont& gridFont, const QString& text, int cellWidth);
// The header's captions in one font, the grid's where the columns can hold
// them: a column too narrow for its caption grows, and the player's column
// gives what the others take, down to three quarters of its width; only
// beyond that are the captions drawn smaller, never below the readable floor.
QFont HistoryHeaderLayout(const QFont& gridFont, const QStringList& captions,
                          std::vector<int>& widths);

class TFHistory : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFHistory(QWidget* parent = nullptr);
    ~TFHistory() override;

    QListWidget* ListBox1 = nullptr;
    QTableWidget* SG = nullptr;
    TQivCardsButton* Button1 = nullptr;
    TGifAnimator* RxGIFAnimator1 = nullptr;

    // Fills the list with the valid files (from file 1 up to the first
    // missing or damaged one) and chooses the file to show.
    void ListHistoryFiles();
    // Fills the grid from History.HistorySelectedFile.
    void ShowHistoryFile();

    // The file number of each list item (empty when no file is listed).
    const std::vector<int>& ListedFiles() const { return listed_; }
    // The grid as a string grid: row 0 is the header, rows 1.. the games.
    int RowCount() const;
    QString Cells(int column, int row) const;
    // The current game row, 1-based; SetRow ignores a row the grid lacks.
    int Row() const;
    void SetRow(int row);
    // The kind letter of a game row ('L', 'N', 'A', 'T'; 0 for none).
    char RowKind(int row) const;
    // The grid has more rows than it can show (and so a scroll bar).
    bool GridScrolls() const;
    // The list (and "Ok") width for the chosen file.
    int ListWidth() const;
    // The width an item's text has; an item too wide for it is drawn smaller.
    int ListTextRoom() const;
    // The colours a grid cell is drawn with.
    struct CellColours {
        TColor Text, Back;
    };
    CellColours ColoursOf(int row) const;

protected:
    void FitListItems();
    QSize DesignSize(TWindowLook look) const override;
    void LayoutForLook(TWindowLook look) override;
    TCaptionArt CaptionArt() const override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ChooseListedFile(int item);
    void SizeColumns();
    void DrawDesign3Caption();
    void DrawSecondIcon();

    std::vector<int> listed_;
    bool filling_ = false;
};
