/*
 * Keeps two tab bars and one QTabWidget in step, with the widget's current index deciding which
 * page shows. A click or a key in a row sets that index, and the widget's currentChanged then
 * moves the matching row's current tab and repaints both. Fit copies the captions from the hidden
 * row, so the bars' tabs stay blank until it has run, and Place supplies the width that Fit
 * measures against.
 */
#include "options/TabRows.h"

#include "core/DrawHelpers.h"

#include <QApplication>
#include <QStyleOptionTab>
#include <QTabWidget>
#include <algorithm>

TTabRowBar::TTabRowBar(QTabWidget* pages, int first, QWidget* parent)
    : QTabBar(parent), pages_(pages), first_(first) {
    setDrawBase(false);
    setExpanding(true);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    // A click on the row's current tab must show its page too: the other
    // row may be the one showing.
    connect(this, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0) pages_->setCurrentIndex(first_ + i);
    });
    // Keyboard moves arrive here. The focus test ignores changes made by code, such as the first
    // addTab making its tab current, which would otherwise switch the page.
    connect(this, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && hasFocus()) pages_->setCurrentIndex(first_ + i);
    });
}

void TTabRowBar::initStyleOption(QStyleOptionTab* option, int tabIndex) const {
    QTabBar::initStyleOption(option, tabIndex);
    // The row's own current tab is selected only while its page shows.
    if (first_ + tabIndex == pages_->currentIndex())
        option->state |= QStyle::State_Selected;
    else
        option->state &= ~QStyle::State_Selected;
}

TTabRows::TTabRows(QTabWidget* pages, int firstRowTabs, QWidget* parent)
    : QWidget(parent), pages_(pages) {
    setObjectName(pages->objectName() + QStringLiteral("Rows"));
    pages->tabBar()->hide();
    // The captions keep the platform's colours over a window of any colour,
    // as the control's own row does.
    QPalette own = QApplication::palette(pages->tabBar());
    // Setting a colour to its own value marks it as explicitly set, so the parent's palette no
    // longer overrides it.
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
        own.setColor(role, own.color(role));
    setPalette(own);
    // Counted once, so the pages must be added beforehand. With 7 pages and 4 in the first row,
    // the second gets 3 and starts at page 4.
    const int counts[2] = {firstRowTabs, pages->count() - firstRowTabs};
    for (int r = 0; r < 2; ++r) {
        auto* bar = new TTabRowBar(pages, r == 0 ? 0 : firstRowTabs, this);
        bar->setObjectName(pages->objectName() + QStringLiteral("Row%1").arg(r + 1));
        for (int i = 0; i < counts[r]; ++i)
            bar->addTab(QString());
        rows_[size_t(r)] = bar;
    }
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        for (TTabRowBar* bar : rows_) {
            const int i = page - bar->First();
            if (i >= 0 && i < bar->count()) {
                // Without the blocker, a focused row would answer this change by setting the page
                // again.
                const QSignalBlocker quiet(bar);
                bar->setCurrentIndex(i);
            }
            // Both rows repaint, because the one that lost the page must drop its selected look
            // too.
            bar->update();
        }
    });
}

void TTabRows::Place(int x, int y, int width, int bottom) {
    area_ = QRect(x, y, width, bottom - y);
    Layout();
}

void TTabRows::Layout() {
    int top = 0;
    for (TTabRowBar* bar : rows_) {
        const int h = bar->sizeHint().height();
        bar->setGeometry(0, top, area_.width(), h);
        top += h;
    }
    setGeometry(area_.x(), area_.y(), area_.width(), top);
    pages_->setGeometry(area_.x(), area_.y() + top, area_.width(),
                        std::max(0, area_.height() - top));
}

bool TTabRows::Fit() {
    const QTabBar* own = pages_->tabBar();
    QFont font = own->font();
    bool fits = true;
    for (TTabRowBar* bar : rows_) {
        for (int i = 0; i < bar->count(); ++i)
            bar->setTabText(i, own->tabText(bar->First() + i));
        bar->setFont(own->font());
        // The call stands before && so that the second row is fitted even when the first did not
        // fit.
        fits = FitTabCaptions(bar, area_.width()) && fits;
        if (FontPixels(bar->font()) < FontPixels(font)) font = bar->font();
    }
    // Both rows in the same size.
    for (TTabRowBar* bar : rows_)
        bar->setFont(font);
    // Row heights follow the font, so the places are worked out again.
    Layout();
    return fits;
}
