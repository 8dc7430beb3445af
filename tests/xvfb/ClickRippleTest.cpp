// The click ripple on a real X server: it shows on the screen where the
// pointer clicked, and the window is as it was once it has run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/ClickRipple.h"

namespace {

QImage ScreenOf(const QWidget& w) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, w.mapToGlobal(QPoint()).x(), w.mapToGlobal(QPoint()).y(), w.width(),
                     w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(ClickRipple, ShowsAtThePointAndLeavesTheWindowAsItWas) {
    if (!ClickRipple::Supported())
        GTEST_SKIP() << "needs an X server: run through run-under-xvfb.sh";
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    window.setStyleSheet("background: #336699");
    window.show();
    QElapsedTimer t;
    t.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    // Settled once two grabs in a row agree.
    QImage before = ScreenOf(window);
    for (t.restart(); t.elapsed() < 5000;) {
        QCoreApplication::processEvents();
        const QImage again = ScreenOf(window);
        if (again == before) break;
        before = again;
    }
    ASSERT_EQ(before.pixel(150, 100), QColor(0x33, 0x66, 0x99).rgb());

    // A strip of two 100 px frames, each red; one watches the screen while
    // the second frame shows.
    QImage strip(200, 100, QImage::Format_ARGB32);
    strip.fill(QColor(255, 0, 0));
    QImage during;
    struct Grab : QObject {
        QImage* out;
        const QWidget* window;
        int paints = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            // At the second frame's paint the first is on the screen.
            if (e->type() == QEvent::Paint && o != window && ++paints == 2)
                *out = ScreenOf(*window);
            return false;
        }
    } grab;
    grab.out = &during;
    grab.window = &window;
    qApp->installEventFilter(&grab);
    ClickRipple::Play(strip, window.mapToGlobal(QPoint(150, 100)), 100, 1);
    qApp->removeEventFilter(&grab);

    ASSERT_FALSE(during.isNull()) << "the ripple painted nothing";
    EXPECT_EQ(QColor(during.pixel(150, 100)), QColor(Qt::red));
    EXPECT_EQ(QColor(during.pixel(10, 10)), QColor(0x33, 0x66, 0x99)) << "outside the ripple";
    EXPECT_EQ(ScreenOf(window), before);
}

} // namespace
