#include "platform/ClickRipple.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>
#include <QWidget>

namespace ClickRipple {
namespace {

// A child of the window under the pointer rather than a window of its own:
// it needs no compositor for its transparency, and it repaints at once, with
// no round trip through the window system (which would need an event loop).
class Overlay : public QWidget {
public:
    explicit Overlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QImage frame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, frame);
    }
};

} // namespace

bool Supported() {
    const QString p = QGuiApplication::platformName();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

void Play(const QImage& strip, QPoint at, int frameSize, int frameMs) {
    if (!Supported() || strip.isNull() || frameSize <= 0) return;
    QWidget* under = QApplication::widgetAt(at);
    if (!under) return;
    QWidget* window = under->window();
    const int frames = strip.width() / frameSize;
    if (frames <= 0) return;

    Overlay overlay(window);
    overlay.setGeometry(QRect(window->mapFromGlobal(at) - QPoint(frameSize / 2, frameSize / 2),
                              QSize(frameSize, frameSize)));
    overlay.raise();
    overlay.show();
    for (int i = 0; i < frames; ++i) {
        overlay.frame = strip.copy(i * frameSize, 0, frameSize, frameSize);
        overlay.repaint();
        QThread::msleep(ulong(std::max(frameMs, 0)));
    }
    overlay.hide();
    // Paint what lay under the overlay straight away.
    window->repaint(overlay.geometry());
}

} // namespace ClickRipple
