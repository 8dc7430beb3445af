#pragma once
// An image control: a widget that owns its picture (a QImage canvas), paints
// it, and reports mouse events. Drawing "on the control" goes to Picture().
#include <QImage>
#include <QWidget>
#include <functional>

class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr, const QString& name = QString());
    ~ImageControl() override;

    // The picture; its size follows the control's size (SetSize) unless
    // Stretch is on, in which case the picture is drawn scaled to the control.
    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }
    // Replaces the picture; with AutoSize the control takes its size.
    void SetPicture(const QImage& img);
    // Moves and resizes the control; the canvas is resized to match (kept
    // content is cleared to transparent).
    void SetBounds(int left, int top, int width, int height);
    // Paints pixels of the picture that are fully transparent as holes
    // (what lies under the control shows through).
    void SetTransparent(bool on) { transparent_ = on; }
    // On, the control tells the window that its picture covers it wholly
    // with opaque pixels, so nothing under it is drawn before it paints: the
    // caller keeps it so (a picture drawn over the background, the title
    // screen). Off again for a picture that may hold holes.
    void SetOpaque(bool on);
    bool Opaque() const { return opaque_; }
    // Off, the control paints nothing though it stays shown: an overlay with
    // nothing on it costs no drawing, and showing or hiding it would repaint
    // all that lies under it.
    void SetPainted(bool on) { painted_ = on; }
    bool Painted() const { return painted_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on) {
        stretch_ = on;
        update();
    }
    void SetAutoSize(bool on) { autoSize_ = on; }
    // A control that lets every mouse event through to what lies under it.
    void SetClickThrough(bool on);
    // Clears the picture to a colour (transparent by default).
    void Clear(QColor c = Qt::transparent);

    // Mouse handlers, as the window wires them: button, position in the
    // control, keyboard modifiers.
    std::function<void(Qt::MouseButton, QPoint, Qt::KeyboardModifiers)> OnMouseDown;
    std::function<void(Qt::MouseButton, QPoint, Qt::KeyboardModifiers)> OnMouseUp;
    std::function<void(QPoint, Qt::KeyboardModifiers)> OnMouseMove;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QImage picture_;
    bool transparent_ = true;
    bool opaque_ = false;
    bool painted_ = true;
    bool stretch_ = false;
    bool autoSize_ = false;
    bool pressed_ = false;
};
