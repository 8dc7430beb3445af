/*
 * Wraps the delivery of each event so that an exception becomes a log line and an error box, and
 * the event counts as not handled.
 */
#include "platform/Application.h"

#include "platform/AudioThreads.h"
#include "platform/Dialogs.h"

#include <QLoggingCategory>
#include <exception>
#include <mutex>

Q_LOGGING_CATEGORY(lcApp, "zorvak.platform.application")

ZorvakApplication::ZorvakApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZorvakApplication::notify(QObject* receiver, QEvent* event) {
    QString what;
    // The turn belongs to the try block, so it is given back before the error box opens.
    try {
        // A stream thread handles its events in its turn in the media backend.
        const auto turn = AudioThreads::TakeTurn();
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
        what = QStringLiteral("Unknown error");
    }
    qCWarning(lcApp) << "exception in event handler:" << what;
    static bool showing = false;
    // An exception thrown while the box is open is only logged, so boxes do not pile up.
    if (!showing) {
        showing = true;
        Dialogs::ErrorBox(what);
        showing = false;
    }
    return false;
}
