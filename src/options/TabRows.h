#pragma once
// The tab captions of a tab control laid out in two rows above its pages,
// for a control with more tabs than one row of its width holds. The
// control's own tab row is hidden; clicking a caption of either row shows
// that page, and only the caption of the page shown is drawn selected.
#include <QRect>
#include <QTabBar>
#include <QWidget>
#include <array>

class QTabWidget;

class TTabRowBar : public QTabBar {
    Q_OBJECT
public:
    TTabRowBar(QTabWidget* pages, int first, QWidget* parent);
    // The page of the control that the row's first tab stands for.
    int First() const { return first_; }

protected:
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override;

private:
    QTabWidget* pages_;
    int first_;
};

class TTabRows : public QWidget {
    Q_OBJECT
public:
    // The first `firstRowTabs` tabs of `pages` go into the upper row, the
    // others into the lower.
    TTabRows(QTabWidget* pages, int firstRowTabs, QWidget* parent);

    // Puts the rows at x, y, `width` wide, and the pages under them, down to
    // `bottom`.
    void Place(int x, int y, int width, int bottom);
    // Takes the captions and the font of the control's own tab row, made
    // smaller down to the readable floor until every caption fits its row.
    // Returns whether they fit.
    bool Fit();
    TTabRowBar* Row(int i) const { return rows_[size_t(i)]; }

private:
    void Layout();

    QTabWidget* pages_;
    std::array<TTabRowBar*, 2> rows_{};
    QRect area_;
};
