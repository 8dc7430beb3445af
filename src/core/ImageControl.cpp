/*
 * Keeps a premultiplied ARGB canvas that callers draw on through the picture accessor, and copies
 * it to the widget when Qt asks for a repaint. Replacing or clearing the canvas here schedules
 * that repaint, and ForgetPaintedTexts is called with the canvas's address each time its pixels
 * are discarded. Mouse events go to optional callbacks, with a click put together from a press and
 * a release.
 */
#include "core/ImageControl.h"

#include "core/Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent, const QString& name) : QWidget(parent) {
    if (!name.isEmpty()) setObjectName(name);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    picture_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    ForgetPaintedTexts(&picture_);
}

ImageControl::~ImageControl() {
    ForgetPaintedTexts(&picture_);
}

void ImageControl::SetPicture(const QImage& img) {
    picture_ = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ForgetPaintedTexts(&picture_);
    if (autoSize_) resize(picture_.size());
    update();
}

// A move at unchanged size keeps the drawing. Sizes are raised to at least 1, since a zero-sized
// QImage is null and cannot be painted on: 0 by 20 becomes 1 by 20.
void ImageControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    setGeometry(left, top, width, height);
    if (!stretch_ && picture_.size() != QSize(width, height)) {
        picture_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::transparent);
        ForgetPaintedTexts(&picture_);
    }
    update();
}

void ImageControl::SetOpaque(bool on) {
    if (on == opaque_) return;
    opaque_ = on;
    setAttribute(Qt::WA_OpaquePaintEvent, on);
}

void ImageControl::SetClickThrough(bool on) {
    setAttribute(Qt::WA_TransparentForMouseEvents, on);
}

void ImageControl::Clear(QColor c) {
    picture_.fill(c);
    ForgetPaintedTexts(&picture_);
    update();
}

void ImageControl::paintEvent(QPaintEvent* e) {
    if (!painted_) return;
    QPainter p(this);
    // An opaque picture is copied, not blended.
    if (!transparent_ || opaque_) p.setCompositionMode(QPainter::CompositionMode_Source);
    if (stretch_) {
        p.drawImage(rect(), picture_);
        return;
    }
    // Rectangle by rectangle: small pieces (a flame, a clock) are repainted
    // many times a second, and a clip of many rectangles is slow to draw
    // through.
    for (const QRect& r : e->region())
        p.drawImage(r.topLeft(), picture_, r);
}

void ImageControl::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    if (OnMouseDown) OnMouseDown(e->button(), e->position().toPoint(), e->modifiers());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* e) {
    // Copied and cleared before the handlers run. A release outside the control gives OnMouseUp
    // but no OnClick.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (OnMouseUp) OnMouseUp(e->button(), e->position().toPoint(), e->modifiers());
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) &&
        OnClick)
        OnClick();
}

void ImageControl::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(e->position().toPoint(), e->modifiers());
}

// Qt sends this in place of the second press. Without OnDblClick it counts as a press, so the next
// release clicks again; with it, pressed_ stays false and that release gives no OnClick.
void ImageControl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (OnDblClick)
        OnDblClick();
    else
        mousePressEvent(e);
}

void ImageControl::leaveEvent(QEvent*) {
    if (OnMouseLeave) OnMouseLeave();
}
