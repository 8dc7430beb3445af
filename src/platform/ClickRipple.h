#pragma once
// The click ripple: frames of a picture strip shown over the window under
// the pointer, on a frameless, see-through overlay that lets clicks pass.
// The call returns when the last frame has gone; it runs no event loop.
#include <QImage>
#include <QPoint>

namespace ClickRipple {

// Whether the platform shows windows at all (not on "offscreen"/"minimal").
bool Supported();

// Shows each `frameSize` square of `strip` (left to right) centred on the
// global position `at` for `frameMs`, then removes the overlay, leaving the
// window as it was. Does nothing when unsupported or when no window of the
// program lies under `at`.
void Play(const QImage& strip, QPoint at, int frameSize = 100, int frameMs = 12);

} // namespace ClickRipple
