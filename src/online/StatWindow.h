#pragma once
// The world statistics window: the figures the statistics service keeps of
// this game (read once each time the window is shown) and the
// "I like this game!" vote. The main window opens it with
//     (new TFStat(parent))->exec();
#include "core/Canvas.h"
#include "core/SecondaryWindow.h"
#include "online/GameStats.h"
#include "online/ShadedGrid.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>

class ImageControl;
class QLabel;
class TQivCardsButton;

// The figures' grid of the grey looks: two columns, ten rows; rows 0-1
// pink, 2-3 pale green, 4 on pale blue.
class TStatGrid : public TShadedGrid {
    Q_OBJECT
public:
    static constexpr int ColCount = 2;
    static constexpr int RowCount = 10;

    explicit TStatGrid(QWidget* parent = nullptr);

    static TColor RowColour(int row);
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
    // Gives the purple look's caption of row k the room its figure leaves.
    void PlaceFigureRow(int k);
    void ReadAndShowStats();
    void RedrawRibbonCaption();
    void DrawIcon();
};
