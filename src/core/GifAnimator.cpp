#include "core/GifAnimator.h"

#include "core/Resources.h"
#include "platform/SteadyClock.h"

#include <QBuffer>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

namespace {
// A GIF that asks for no delay (or a silly small one) is played at 10 frames
// a second, as browsers do.
constexpr int MinDelayMs = 20;
constexpr int DefaultDelayMs = 100;
// A hostile or damaged file cannot make us hold thousands of frames.
constexpr int MaxFrames = 1000;
} // namespace

TGifAnimator::TGifAnimator(QWidget* parent, const QString& name) : QWidget(parent) {
    if (!name.isEmpty()) setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

TGifAnimator::~TGifAnimator() = default;

bool TGifAnimator::LoadFromResource(const QString& name, const QString& library) {
    QByteArray bytes;
    try {
        if (!LoadGifFromModule(name, library, bytes)) {
            ClearPicture();
            return false;
        }
    } catch (const std::exception&) {
        ClearPicture();
        return false;
    }
    return LoadFromBytes(bytes);
}

bool TGifAnimator::LoadFromBytes(const QByteArray& gif) {
    const bool wasAnimating = animate_;
    ClearPicture();
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    while (int(frames_.size()) < MaxFrames) {
        QImage img = reader.read();
        if (img.isNull()) break;
        frames_.push_back(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const int d = reader.nextImageDelay();
        delays_.push_back(d < MinDelayMs ? DefaultDelayMs : d);
    }
    frame_ = 0;
    update();
    if (frames_.empty()) return false;
    if (wasAnimating) SetAnimate(true);
    return true;
}

void TGifAnimator::ClearPicture() {
    if (timer_) killTimer(timer_);
    timer_ = 0;
    animate_ = false;
    frames_.clear();
    delays_.clear();
    frame_ = 0;
    update();
}

bool TGifAnimator::Empty() const {
    return frames_.empty();
}

void TGifAnimator::SetAnimate(bool on) {
    animate_ = on && frames_.size() > 1;
    if (timer_) killTimer(timer_);
    timer_ = 0;
    if (animate_) ScheduleNext();
}

void TGifAnimator::SetFrameIndex(int frame) {
    if (frames_.empty()) return;
    frame_ = std::clamp(frame, 0, int(frames_.size()) - 1);
    update();
}

const QImage& TGifAnimator::CurrentFrame() const {
    static const QImage none;
    return frames_.empty() ? none : frames_[size_t(frame_)];
}

void TGifAnimator::ScheduleNext() {
    if (paced_) {
        nextDue_ = Clock::SteadyMs() + delays_[size_t(frame_)];
        return;
    }
    // Unseen, it waits for its showing (showEvent) to go on.
    if (isVisible()) timer_ = startTimer(delays_[size_t(frame_)], Qt::PreciseTimer);
}

void TGifAnimator::Step() {
    if (frames_.size() < 2) return;
    int next = frame_ + 1;
    if (next >= int(frames_.size())) {
        if (!loop_) {
            SetAnimate(false);
            return;
        }
        next = 0;
    }
    frame_ = next;
    update();
    if (OnFrameChanged) OnFrameChanged(frame_);
}

void TGifAnimator::SetPaced(bool on) {
    if (on == paced_) return;
    paced_ = on;
    // The running animation goes on with the other clock.
    if (animate_) SetAnimate(true);
}

void TGifAnimator::Pace() {
    if (!paced_ || !animate_ || frames_.empty() || !isVisible()) return;
    const qint64 now = Clock::SteadyMs();
    if (now < nextDue_) return;
    Step();
    if (!animate_ || frames_.empty()) return;
    // The next frame is due its delay after this one was; a tick that came
    // much later (the window was busy) starts the count afresh.
    nextDue_ += delays_[size_t(frame_)];
    if (nextDue_ <= now) nextDue_ = now + delays_[size_t(frame_)];
}

void TGifAnimator::timerEvent(QTimerEvent* e) {
    if (e->timerId() != timer_) return QWidget::timerEvent(e);
    killTimer(timer_);
    timer_ = 0;
    Step();
    if (animate_ && !timer_) ScheduleNext();
}

void TGifAnimator::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (animate_ && !paced_ && !timer_) ScheduleNext();
}

void TGifAnimator::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (timer_) killTimer(timer_);
    timer_ = 0;
}

void TGifAnimator::paintEvent(QPaintEvent* e) {
    if (frames_.empty()) return;
    QPainter p(this);
    const QImage& frame = frames_[size_t(frame_)];
    if (frame.size() != size()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), frame);
        return;
    }
    // Unscaled, in bands of a few rows: Qt hands a blend of many rows
    // through a clip of several rectangles to its thread pool, and waking
    // the pool for a small picture many times a second costs more than the
    // blend itself.
    constexpr int BandRows = 64;
    for (const QRect& r : e->region())
        for (int y = r.top(); y <= r.bottom(); y += BandRows) {
            const QRect band(r.left(), y, r.width(), std::min(BandRows, r.bottom() + 1 - y));
            p.drawImage(band.topLeft(), frame, band);
        }
}
