/*
 * Checks that an exception leaving an event handler or a timer ends up as an error dialog, and
 * that events are still delivered afterwards.
 */
#include "support/FakeDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Throws from its event handler when it gets a user event.
class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("broken handler");
        // An int is not a std::exception, so only a handler that catches everything can stop it.
        if (e->type() == QEvent::User + 1) throw 42;
        if (e->type() == QEvent::User + 2) {
            ++handled;
            return true;
        }
        return QObject::event(e);
    }
};

// The zero timer ends the loop after one short round, in which zero timers started earlier can
// fire as well.
void RunPending() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(Application, ExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn) {
    FakeDialogs dialogs;
    Thrower t;
    QEvent thrown(QEvent::User);
    // An event whose handler threw counts as not handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&t, &thrown));
    QEvent unknown(QEvent::Type(QEvent::User + 1));
    EXPECT_FALSE(QCoreApplication::sendEvent(&t, &unknown));
    QEvent fine(QEvent::Type(QEvent::User + 2));
    EXPECT_TRUE(QCoreApplication::sendEvent(&t, &fine));
    EXPECT_EQ(t.handled, 1);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Message);
    EXPECT_EQ(dialogs.shown[0].type, Dialogs::MsgType::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbOK);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("broken handler"));
    // The thrown int carries no message, so the dialog has to supply a text of its own.
    EXPECT_FALSE(dialogs.shown[1].text.isEmpty());
}

TEST(Application, ExceptionFromATimerInTheEventLoop) {
    FakeDialogs dialogs;
    bool after = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("timer failed"); });
    QTimer::singleShot(0, [&] { after = true; });
    // The second round gives the other timer its turn in case the exception cut the first one
    // short.
    RunPending();
    RunPending();
    EXPECT_TRUE(after) << "the event loop stopped after the exception";
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("timer failed")});
}
