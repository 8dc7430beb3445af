/*
 * Watches the X11 event stream for a close request aimed at one window while a modal window blocks
 * it. The constructor looks up the two atoms that identify such a request and installs a Filter.
 * That object listens in two places: Qt events on the window keep its blocked flag current, and
 * native events are matched against the atoms and the window's id. The owner's callback runs only
 * when both agree. Off X11 no filter is made, and the destructor has nothing to undo.
 */
#include "platform/ModalClose.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcModalClose, "zorvak.platform.modalclose", QtInfoMsg)

namespace {

// Waits for the X server's answer. The reply is heap memory that the caller of xcb must free.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

class ModalCloseWatch::Filter : public QObject, public QAbstractNativeEventFilter {
public:
    Filter(QWidget* window, std::function<void()> asked, xcb_atom_t protocols, xcb_atom_t close)
        : window_(window), asked_(std::move(asked)), protocols_(protocols), close_(close) {
        window->installEventFilter(this);
    }

    // Qt's own word on whether a modal window blocks the window, as it
    // changes: the one that decides whether the request reaches it.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window_ && e->type() == QEvent::WindowBlocked) blocked_ = true;
        if (watched == window_ && e->type() == QEvent::WindowUnblocked) blocked_ = false;
        // The window's events are only observed, so they always go on to it.
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !window_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client, so it is masked off: 161 (33 with the
        // bit set) still compares as 33, a client message.
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != close_) return false;
        // Only a window that has been shown has a native window to compare.
        if (!window_->testAttribute(Qt::WA_WState_Created) ||
            m->window != xcb_window_t(window_->winId()))
            return false;
        // Unblocked, the request reaches the window as a close event.
        if (!blocked_) return false;
        qCInfo(lcModalClose) << "a Close asked while a modal window shows waits for it";
        asked_();
        // Qt goes on and drops it, as before.
        return false;
    }

private:
    // Turns null when the window is destroyed, after which nativeEventFilter ignores everything.
    QPointer<QWidget> window_;
    std::function<void()> asked_;
    xcb_atom_t protocols_, close_;
    bool blocked_ = false;
};

ModalCloseWatch::ModalCloseWatch(QWidget* window, std::function<void()> asked) {
    auto* app = qApp;
    if (!app || !window) return;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t protocols = InternAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t close = InternAtom(c, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || close == XCB_ATOM_NONE) return;
    filter_ = new Filter(window, std::move(asked), protocols, close);
    app->installNativeEventFilter(filter_);
}

ModalCloseWatch::~ModalCloseWatch() {
    if (!filter_) return;
    // The application may already be gone at shutdown; otherwise the filter is taken out before it
    // is deleted.
    if (qApp) qApp->removeNativeEventFilter(filter_);
    delete filter_;
}

bool ModalCloseWatch::Blocked(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    // A window that is itself the active modal one does not count as blocked.
    return modal && modal != window;
}
