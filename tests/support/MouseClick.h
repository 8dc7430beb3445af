#pragma once
// A press and release of a mouse button on a widget, as a player's click
// arrives: at the widget's centre unless a point is given.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1)) {
    if (at.x() < 0) at = w->rect().center();
    const QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void Click(QWidget* w, QPoint at) {
    Click(w, Qt::LeftButton, at);
}
