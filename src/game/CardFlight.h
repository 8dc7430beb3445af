#pragma once
// A card flying across the main window in one-pixel steps along a straight
// line. The flight draws on the window's flight overlay (above the image
// controls, below buttons and edit fields), which holds nothing but the card:
// each step clears the card's old place, draws it at its new place, and
// forces only that small rectangle to the screen, where the widgets under
// the overlay show through. The flight holds the user-interface thread until
// it ends and never runs an event loop, so no timer or socket handler can
// act half-way through it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>

#include "engine/Cards.h"
#include "game/TableLayout.h"

class QWidget;
class TForm1;
class ImageControl;

// The points a card passes from (x0, y0) to (x1, y1), its start excluded:
// max(|dx|, |dy|) steps, the longer axis leading (x on a tie), one pixel on
// the leading axis a step and the other axis following the straight line,
// rounded half to even. The last point is always the target; no points when
// start and target are the same.
std::vector<QPoint> FlightPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// What a step from the card's place `from` to `to` repaints: the one
// rectangle round both.
QRect FlightStepRepaint(const QRect& from, const QRect& to);

// The pause in milliseconds after a drawn step at `speed` (1 slowest .. 6
// fastest), advancing the shared step counter of speeds 3 and 4.
int FlightPause(int speed, uint8_t& counter);

// The pauses of one flight. Each sleeps to a deadline counted from the
// flight's start: the pauses so far plus the drawing of the steps so far,
// each step counted at the time of the fastest step drawn. A sleep that
// ends late shortens the next one instead of adding up, and so does a step
// that draws slower for coming straight after a sleep (the window system
// has gone idle meanwhile): a flight lasts its pauses and its drawing, as
// long as those delays are shorter than the pauses.
class FlightPacer {
public:
    using SteadyClock = std::chrono::steady_clock;
    using Now = std::function<SteadyClock::time_point()>;
    using SleepUntil = std::function<void(SteadyClock::time_point)>;

    // Empty functions take the steady clock and the thread's sleep. The
    // flight starts at the pacer's making.
    explicit FlightPacer(Now now = {}, SleepUntil sleepUntil = {});
    // A step has been drawn (since the last step or pause ended).
    void Drawn();
    // The pause of `ms` milliseconds after a drawn step.
    void Pause(int ms);

private:
    Now now_;
    SleepUntil sleepUntil_;
    SteadyClock::time_point start_;
    // Where the step being drawn began.
    SteadyClock::time_point mark_;
    SteadyClock::duration pauses_{0};
    SteadyClock::duration fastestStep_ = SteadyClock::duration::max();
    int64_t steps_ = 0;
};

// Whether step `index` (0-based) of a flight of `steps` steps is drawn: at
// speed 6 the first step of a flight longer than one step is not.
bool FlightStepDrawn(int speed, size_t index, size_t steps);

// The sprite of a card code ("00" for the current back) at (left, top): the
// card as the table draws it (71 x 96 classic, else CardWidth x CardHeight),
// transparent at its cut-off corners.
TSprite MakeCardSprite(const TStr2& card, int32_t left, int32_t top);

// Flies `card` with its top-left corner from (x0, y0) to (x1, y1) at
// Core.CardSpeed (read once). With `restore` the card is taken off the
// window at the end, for the caller to draw it at its new place; without,
// it stays drawn on the window's backing picture `windowCanvas` (when
// given). A flight to its own start returns at once.
void FlyCard(QWidget& window, ImageControl& overlay, QImage* windowCanvas, int32_t x0, int32_t y0,
             int32_t x1, int32_t y1, const TStr2& card, bool restore);
void FlyCard(TForm1& form, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const TStr2& card,
             bool restore);
