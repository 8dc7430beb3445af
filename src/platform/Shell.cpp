#include "platform/Shell.h"

#include "platform/HttpClient.h"

#include <QDesktopServices>

namespace {

std::function<bool(const QUrl&)>& Handler() {
    static std::function<bool(const QUrl&)> handler;
    return handler;
}

} // namespace

bool OpenLink(const QString& url) {
    // Links come from server pages and files: anything but a web address
    // (file:, a program, a custom scheme) is never handed to the desktop.
    const QString trimmed = url.trimmed();
    if (!IsHttpUrl(trimmed)) return false;
    const QUrl u(trimmed, QUrl::StrictMode);
    if (Handler()) return Handler()(u);
    return QDesktopServices::openUrl(u);
}

void SetOpenLinkHandler(std::function<bool(const QUrl&)> handler) {
    Handler() = std::move(handler);
}
