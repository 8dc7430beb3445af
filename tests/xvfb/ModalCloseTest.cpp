// The window manager's Close on the main window while a message box shows,
// on a real X server (Xvfb): the request comes as the display's own message,
// as from a window manager, and the box is then answered with Return. The
// close is carried out once the box is gone, never lost. Run through
// run-under-xvfb.sh; every wait is bounded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTcpSocket>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

#include "core/TableGate.h"
#include "engine/DealMessage.h"
#include "game/LanWindowTest.h"
#include "game/RoundWindow.h"
#include "netplay/WaitWindow.h"
#include "platform/Dialogs.h"
#include "support/ModalAnswers.h"

namespace {

constexpr int WaitMs = 5000;

// What a window manager sends for its Close button: WM_DELETE_WINDOW, by way
// of the X server (sent on the program's own connection, so that it comes
// back in order with the rest of the display's events).
void WindowManagerClose(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->connection());
    xcb_connection_t* c = x11->connection();
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = xcb_window_t(window->winId());
    m.type = atom("WM_PROTOCOLS");
    m.data.data32[0] = atom("WM_DELETE_WINDOW");
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

void PressReturn(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// With ZORVAK_SCREENSHOT_DIR set, what the screen shows is saved there.
void Screenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name));
}

class ModalClose : public LanWindowTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: run through run-under-xvfb.sh";
        alarm(60);
        LanWindowTest::SetUp();
        // The program's own message boxes.
        Dialogs::SetProvider(nullptr);
    }
    void TearDown() override {
        LanWindowTest::TearDown();
        alarm(0);
    }
    // The host's window at a dealt table against a peer written by hand.
    void HostDealt(TForm1& form) {
        form.move(40, 40);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, WaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.StartUpDone(); }, WaitMs));
        form.LeaveTitleScreen();
        // The start-up read the settings over the fixture's.
        Core.NetworkGame = true;
        Core.FlyCardsOn = false;
        Core.SoundOn = false;
        Win.IntroShowing = false;
        ListenAsHost();
        peer.connectToHost(QStringLiteral("127.0.0.1"), quint16(ServerSocket1().ListeningPort()));
        peer.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Guest")));
        ASSERT_TRUE(Until([] { return Game.ConnectStage == 2; }));
        Game.StartConfirmed = true;
        StartLocalGame(form);
        ASSERT_TRUE(Game.TableActive);
        // The handshake's answer and the deal have gone out.
        ASSERT_TRUE(Until([&] {
            received += peer.readAll().size();
            return received >= qint64(28 + DealMessageSize);
        }));
    }
    struct Case {
        bool peerLeaves;         // else a box of the table's own
        const char* leaveAnswer; // the leave question's button, if it comes
        bool closed;
    };
    // The window manager's Close while the box shows, then Return on it.
    void CloseUnderABox(const Case& c);

    QTcpSocket peer;
    qint64 received = 0;
};

} // namespace

void ModalClose::CloseUnderABox(const Case& c) {
    TForm1 form;
    HostDealt(form);
    ASSERT_FALSE(HasFatalFailure());
    ModalAnswers boxes;
    QStringList texts;
    bool openUnderTheBox = false;
    boxes.On(QStringLiteral("QMessageBox"), [&](QDialog* d) {
        auto* box = static_cast<QMessageBox*>(d);
        texts << box->text();
        if (texts.size() > 1) {
            // The leave question, asked once the first box is gone.
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == QLatin1String(c.leaveAnswer)) b->click();
            return;
        }
        if (c.peerLeaves) Screenshot(QStringLiteral("close-under-error-box.png"));
        WindowManagerClose(&form);
        QTest::qWait(300);
        openUnderTheBox = form.isVisible() && box->isVisible();
        PressReturn(box);
    });
    if (c.peerLeaves) {
        peer.abort();
    } else {
        // A handler at the table shows a box, as a tick's would.
        QTimer::singleShot(0, &form, [] {
            TableGate::Click([] {
                Dialogs::MessageDlg(QStringLiteral("Round over"), Dialogs::MsgType::Information,
                                    Dialogs::mbOK);
            });
        });
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, WaitMs));
    EXPECT_TRUE(openUnderTheBox) << "the box holds the close";
    if (c.closed) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, WaitMs));
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return texts.size() == 2; }, WaitMs));
        QTest::qWait(300);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(Game.TableActive);
    }
    if (c.peerLeaves) {
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Client has interrupted game!")));
        EXPECT_EQ(texts.size(), 1) << "left from the menu: nothing to ask";
    } else {
        ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("You want to leave from game?")))
            << texts[1].toStdString();
    }
    peer.abort();
}

TEST_F(ModalClose, UnderThePeersErrorBoxTheCloseQuitsOnceTheBoxIsAnswered) {
    CloseUnderABox({true, nullptr, true});
}

TEST_F(ModalClose, UnderABoxAtTheTableTheCloseAsksOnceTheBoxIsAnswered) {
    CloseUnderABox({false, "Yes", true});
}

TEST_F(ModalClose, StayingAtTheTableWhenTheCloseAsksAfterTheBox) {
    CloseUnderABox({false, "No", false});
}
