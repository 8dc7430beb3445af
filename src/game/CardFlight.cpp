#include "game/CardFlight.h"

#include "core/CardDrawing.h"
#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "game/MainWindow.h"
#include "platform/Checked.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

int32_t Abs(int32_t v) {
    return v < 0 ? CheckedSub(int32_t(0), v) : v;
}

QRect SpriteRect(const TSprite& s) {
    return QRect(s.Left, s.Top, s.Width, s.Height);
}

// One flight on one overlay. The overlay stays clear but for the card: what
// lies under it is painted by its own widgets in the few pixels a step
// changes, so a flight needs no copy of the window, and the overlay, once
// shown, stays shown (showing or hiding it would repaint the whole window).
class Flight {
public:
    Flight(QWidget& window, ImageControl& overlay, TSprite sprite)
        : window_(window), overlay_(overlay), sprite_(std::move(sprite)) {}

    ~Flight() {
        // Also on the way out of an error: the card never stays on the
        // overlay and the flight state is always cleared.
        if (drawn_) {
            const QRect r = SpriteRect(sprite_);
            Erase(r);
            overlay_.update(r);
        }
        overlay_.SetPainted(false);
        TableView.CardInFlight = false;
    }

    void Begin() {
        const QSize size = window_.size();
        if (overlay_.geometry() != QRect(QPoint(0, 0), size) || overlay_.Picture().size() != size)
            overlay_.SetBounds(0, 0, size.width(), size.height());
        overlay_.SetTransparent(true);
        overlay_.SetPainted(true);
        if (overlay_.isHidden()) {
            overlay_.Picture().fill(Qt::transparent);
            overlay_.show();
        }
        DrawSprite();
        overlay_.repaint(SpriteRect(sprite_));
    }

    // Moves the card to (x, y) and shows the change at once: the one
    // rectangle round the places the card leaves and enters goes to the
    // screen. A step moves a pixel or two, so the rectangle is hardly larger
    // than the card, and every picture under it is drawn through a plain
    // rectangle; the two places as a region would be three rectangles on a
    // slanting step, which costs each picture far more.
    void Step(int32_t x, int32_t y) {
        const QRect old = SpriteRect(sprite_);
        sprite_.Left = x;
        sprite_.Top = y;
        Erase(old);
        DrawSprite();
        overlay_.repaint(FlightStepRepaint(old, SpriteRect(sprite_)));
    }

    // Takes the card off the window at its last place.
    void Finish() {
        const QRect r = SpriteRect(sprite_);
        Erase(r);
        drawn_ = false;
        overlay_.repaint(r.adjusted(-2, -2, 2, 2));
    }

    const TSprite& Sprite() const { return sprite_; }

private:
    void Erase(const QRect& r) {
        QPainter p(&overlay_.Picture());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r, Qt::transparent);
    }
    void DrawSprite() {
        QPainter p(&overlay_.Picture());
        p.drawImage(sprite_.Left, sprite_.Top, sprite_.Picture);
        drawn_ = true;
    }

    QWidget& window_;
    ImageControl& overlay_;
    TSprite sprite_;
    bool drawn_ = false;
};

} // namespace

std::vector<QPoint> FlightPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = CheckedSub(x1, x0);
    const int32_t dy = CheckedSub(y1, y0);
    std::vector<QPoint> path;
    if (dx == 0 && dy == 0) return path;
    const bool alongX = Abs(dx) >= Abs(dy);
    const int32_t steps = alongX ? Abs(dx) : Abs(dy);
    path.reserve(size_t(steps));
    int32_t x = x0, y = y0;
    for (int32_t k = 1; k <= steps; ++k) {
        if (alongX) {
            x = x1 >= x0 ? CheckedAdd(x, int32_t(1)) : CheckedSub(x, int32_t(1));
            y = RoundHalfEven(double(CheckedMul(dy, CheckedSub(x, x0))) / dx + y0);
        } else {
            y = y1 >= y0 ? CheckedAdd(y, int32_t(1)) : CheckedSub(y, int32_t(1));
            x = RoundHalfEven(double(CheckedMul(dx, CheckedSub(y, y0))) / dy + x0);
        }
        path.emplace_back(x, y);
    }
    // The line's last point is the target by construction; stated here so
    // that no rounding can ever leave a card short of it.
    path.back() = QPoint(x1, y1);
    return path;
}

QRect FlightStepRepaint(const QRect& from, const QRect& to) {
    return from.united(to);
}

int FlightPause(int speed, uint8_t& counter) {
    switch (speed) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3: {
        int pause = 0;
        if (counter == 0)
            counter = 1;
        else if (counter == 1) {
            counter = 0;
            pause = 1;
        }
        if (counter >= 2) counter = 0;
        return pause;
    }
    case 4: {
        int pause = 0;
        if (counter == 0)
            counter = 1;
        else if (counter == 1)
            counter = 2;
        else if (counter == 2) {
            counter = 0;
            pause = 1;
        }
        if (counter >= 3) counter = 0;
        return pause;
    }
    default:
        return 0;
    }
}

FlightPacer::FlightPacer(Now now, SleepUntil sleepUntil)
    : now_(now ? std::move(now) : Now([] { return SteadyClock::now(); })),
      sleepUntil_(sleepUntil ? std::move(sleepUntil) : SleepUntil([](SteadyClock::time_point t) {
          std::this_thread::sleep_until(t);
      })),
      start_(now_()), mark_(start_) {}

void FlightPacer::Drawn() {
    const SteadyClock::time_point now = now_();
    fastestStep_ = std::min(fastestStep_, now - mark_);
    ++steps_;
    mark_ = now;
}

void FlightPacer::Pause(int ms) {
    if (ms <= 0) return;
    pauses_ += std::chrono::milliseconds(ms);
    const SteadyClock::duration drawing =
        steps_ > 0 ? steps_ * fastestStep_ : SteadyClock::duration(0);
    const SteadyClock::time_point due = start_ + pauses_ + drawing;
    if (due > now_()) sleepUntil_(due);
    mark_ = now_();
}

bool FlightStepDrawn(int speed, size_t index, size_t steps) {
    return !(speed == 6 && index == 0 && steps > 1);
}

TSprite MakeCardSprite(const TStr2& card, int32_t left, int32_t top) {
    TSprite s;
    s.Left = left;
    s.Top = top;
    const bool classic = Core.ClassicCards == 1;
    s.Width = classic ? ClassicCardWidth : Core.CardWidth;
    s.Height = classic ? ClassicCardHeight : Core.CardHeight;
    s.Picture =
        QImage(std::max(1, s.Width), std::max(1, s.Height), QImage::Format_ARGB32_Premultiplied);
    s.Picture.fill(Qt::transparent);
    // The card exactly as it lies in a hand or on the table, so nothing
    // changes when it lands; its cut corners stay transparent.
    TCanvas c(&s.Picture);
    if (card == Cards::FaceDown)
        DrawBackUpright(0, 0, c);
    else
        DrawCardAt(0, 0, card, c);
    return s;
}

void FlyCard(QWidget& window, ImageControl& overlay, QImage* windowCanvas, int32_t x0, int32_t y0,
             int32_t x1, int32_t y1, const TStr2& card, bool restore) {
    // A card already at its place has nowhere to fly.
    if (x0 == x1 && y0 == y1) return;
    const int speed = std::clamp<int>(Core.CardSpeed, 1, 6);
    const std::vector<QPoint> path = FlightPath(x0, y0, x1, y1);

    TSprite landed;
    {
        // Sleeps of a millisecond or two, on a real-time deadline: no timer
        // resolution needs raising (or lowering again).
        FlightPacer pacer;
        Flight flight(window, overlay, MakeCardSprite(card, x0, y0));
        flight.Begin();
        TableView.CardInFlight = true;
        for (size_t i = 0; i < path.size(); ++i) {
            if (!FlightStepDrawn(speed, i, path.size())) continue;
            flight.Step(path[i].x(), path[i].y());
            pacer.Drawn();
            const int pause = FlightPause(speed, TableView.FlightPauseCounter);
            if (pause <= 0) continue;
            if (TableView.FlightSleep)
                TableView.FlightSleep(pause);
            else
                pacer.Pause(pause);
        }
        if (restore)
            flight.Finish();
        else
            landed = flight.Sprite();
    }
    if (!restore && windowCanvas && !windowCanvas->isNull()) {
        // The card stays where it landed, on the window's own picture.
        QPainter p(windowCanvas);
        p.drawImage(landed.Left, landed.Top, landed.Picture);
        p.end();
        window.repaint(SpriteRect(landed));
    }
}

void FlyCard(TForm1& form, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const TStr2& card,
             bool restore) {
    if (!form.FlightOverlay) return;
    FlyCard(form, *form.FlightOverlay, &form.Canvas, x0, y0, x1, y1, card, restore);
}
