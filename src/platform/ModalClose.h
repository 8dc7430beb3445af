#pragma once
// A window manager's Close asked of a window while a modal window of the
// program blocks it. Qt drops such a request before the window hears of it
// (no close event follows), so a player who closes the main window while a
// message box shows would find it still open once the box is answered. The
// watch hears the request first, from the display's own events (X11), and
// tells the window's owner, who decides when to carry it out.
#include <QPointer>
#include <QWidget>
#include <functional>

class ModalCloseWatch {
public:
    // Watches `window` for its life (or the watch's); `asked` runs on the
    // window's thread for each Close that a modal window blocked. Does
    // nothing on a platform without the display's events (offscreen), where
    // a close reaches the window as a close event.
    ModalCloseWatch(QWidget* window, std::function<void()> asked);
    ~ModalCloseWatch();
    ModalCloseWatch(const ModalCloseWatch&) = delete;
    ModalCloseWatch& operator=(const ModalCloseWatch&) = delete;

    // Whether a modal window other than `window` holds the program.
    static bool Blocked(const QWidget* window);

private:
    class Filter;
    Filter* filter_ = nullptr;
};
