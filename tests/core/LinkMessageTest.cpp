/*
 * Shows the link message window and checks its fonts, layout, texts, link clicks and rendered
 * pixels. ShowLinkMessage holds the caller while its window is up, so the fixture queues a timer
 * beforehand and the test's checks run as a callback inside that call. Links opened on the way
 * land in a list on the fixture instead of reaching the desktop, and tests read that list after
 * the window has closed. One test puts a fake dialog provider in place, and then no window comes
 * up at all.
 */
#include "core/LinkMessage.h"
#include "core/Fonts.h"
#include "platform/Shell.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class LinkMessage : public ::testing::Test {
protected:
    // The font substitutes must be in place before a window is built, since the layout test
    // measures text in them. The handler returns true to report the link as opened.
    void SetUp() override {
        RegisterFontSubstitutes();
        SetOpenLinkHandler([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The handler captures this fixture, which is destroyed after each test, so it must not stay
    // installed.
    void TearDown() override { SetOpenLinkHandler({}); }

    // Calls ShowLinkMessage; `inspect` runs once the window is up. The
    // window is closed afterwards if `inspect` left it open, so a failing
    // test never hangs. Returns whether the window was seen.
    bool Show(const QString& l1, const QString& l2, const QString& l3,
              const std::function<void(TFormLink&)>& inspect) {
        bool seen = false;
        QObject context; // drops the timer if no window came
        // With a delay of 0 the timer fires as soon as an event loop runs, which is the one inside
        // ShowLinkMessage. Queued after that call, it would come too late.
        QTimer::singleShot(0, &context, [&] {
            auto* form = qobject_cast<TFormLink*>(QApplication::activeModalWidget());
            if (!form) return;
            seen = true;
            inspect(*form);
            // Also reached when a failed ASSERT in the callback returns early, before the
            // callback's own closing step.
            if (form->isVisible()) {
                leftOpen = true;
                form->close();
            }
        });
        ShowLinkMessage(l1, l2, l3);
        return seen;
    }

    // Sends a left press and release to the middle of the widget. sendEvent delivers them at once,
    // so the effect can be checked on the next line.
    static void Click(QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        const QPointF global = w->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The button list is empty here because it gives the buttons still held after the release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    // Qt hands a key event that a widget does not accept on to its parent, so Esc sent to a
    // control can still reach the window.
    static void PressEsc(QWidget* w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(w, &esc);
    }

    std::vector<QUrl> opened;
    // Set once a callback leaves its window up and not cleared within a test, so one check after a
    // loop covers all its rounds.
    bool leftOpen = false;
};

} // namespace

// QFontInfo tells which font was really matched, where QFont would only repeat the requested name.
TEST_F(LinkMessage, FontsAreTheLookAlikes) {
    QFont f(QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Comic Neue"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Courier New"))).family(),
              QStringLiteral("Liberation Mono"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(QFontInfo(QFont(QStringLiteral("FixedSys"))).fixedPitch());
}

TEST_F(LinkMessage, Layout) {
    const QString longLine =
        QStringLiteral("A message line that is a good deal wider than the smallest window");
    struct Case {
        QString l1, l2, l3;
        bool wide;
    };
    const Case cases[] = {
        {{}, {}, {}, false},
        {QStringLiteral("Short"), {}, {}, false},
        {longLine, QStringLiteral("Short"), {}, true},
        {{}, {}, longLine, true}, // measured in the underlined bold font of the link
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.l1 + "|" + c.l2 + "|" + c.l3).toStdString());
        EXPECT_TRUE(Show(c.l1, c.l2, c.l3, [&](TFormLink& f) {
            EXPECT_EQ(f.objectName(), QStringLiteral("FormLink"));
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Attention"));
            // The least width, kept when the texts need no more.
            int width = 400;
            if (c.wide) {
                QLabel* label = c.l1.isEmpty() ? f.Label3 : f.Label1;
                EXPECT_TRUE(label->font().bold());
                const int bold = QFontMetrics(label->font()).horizontalAdvance(longLine);
                QFont regular = label->font();
                regular.setBold(false);
                // The regular measure would clip the bold line.
                EXPECT_LT(QFontMetrics(regular).horizontalAdvance(longLine), bold);
                // Text starts at 59 and 50 pixels stay free after it. A bold line of 400 pixels
                // gives 59 + 400 + 50 = 509; the window grows past 400 only if the line is wider
                // than 291.
                width = 59 + bold + 50;
                ASSERT_GT(width, 400);
                EXPECT_GE(label->width(), bold);
            }
            EXPECT_EQ(f.width(), width);
            EXPECT_EQ(f.height(), 90);
            // The button follows the window's width with 5 pixels free on each side: 390 wide in a
            // window of 400.
            EXPECT_EQ(f.Button1->geometry(), QRect(5, 58, width - 10, 27));
            EXPECT_EQ(f.Button1->text(), QStringLiteral("Ok"));
            EXPECT_TRUE(f.Button1->isVisible());
            EXPECT_TRUE(f.Image1->isVisible());
            EXPECT_EQ(f.Image1->geometry(), QRect(5, 5, 48, 48));
            EXPECT_FALSE(f.Image2->isVisible());
            EXPECT_EQ(f.Label1->isVisible(), !c.l1.isEmpty());
            EXPECT_EQ(f.Label2->isVisible(), !c.l2.isEmpty());
            EXPECT_EQ(f.Label3->isVisible(), !c.l3.isEmpty());
            // The rows lie 16 pixels apart and keep their places even when a line above is empty
            // and hidden.
            EXPECT_EQ(f.Label1->pos(), QPoint(59, 5));
            EXPECT_EQ(f.Label2->pos(), QPoint(59, 21));
            EXPECT_EQ(f.Label3->pos(), QPoint(59, 37));
            EXPECT_EQ(f.Label3->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_TRUE(f.Label3->font().underline());
            EXPECT_FALSE(f.Label1->font().underline());
            EXPECT_EQ(f.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            f.Button1->click();
            EXPECT_FALSE(f.isVisible());
        }));
        EXPECT_FALSE(leftOpen);
    }
}

TEST_F(LinkMessage, TextsAreShownAsTheyStand) {
    EXPECT_TRUE(Show(QStringLiteral("<b>not bold</b>"), QStringLiteral("one\n\rtwo"), {},
                     [&](TFormLink& f) {
                         EXPECT_EQ(f.Label1->textFormat(), Qt::PlainText);
                         // The pair "\n\r" shows as a single line break, while the recorded
                         // message keeps the text as it was passed.
                         EXPECT_EQ(f.Label2->text(), QStringLiteral("one\ntwo"));
                         PressEsc(&f);
                     }));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(LastLinkMessage().Line2, QStringLiteral("one\n\rtwo"));
}

TEST_F(LinkMessage, LinkOpensAndWindowStays) {
    EXPECT_TRUE(Show(QStringLiteral("News"), {}, QStringLiteral("https://news.invalid/item?1"),
                     [&](TFormLink& f) {
                         Click(f.Label3);
                         EXPECT_TRUE(f.isVisible());
                         Click(f.Label3);
                         // Esc closes whichever control has the focus.
                         f.Button1->setFocus();
                         PressEsc(f.Button1);
                         EXPECT_FALSE(f.isVisible());
                     }));
    EXPECT_FALSE(leftOpen);
    // Two clicks give two entries, so a click neither closes the window nor disables the link.
    // ASSERT stops the test before opened[0] is read from an empty list.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://news.invalid/item?1")));
}

// A click on any of these third lines leaves the window up and passes nothing to the handler.
TEST_F(LinkMessage, OnlyWebAddressesOpen) {
    for (const char* line : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.invalid/",
                             "not a link", "/usr/bin/xterm"}) {
        EXPECT_TRUE(Show({}, {}, QString::fromLatin1(line), [&](TFormLink& f) {
            Click(f.Label3);
            EXPECT_TRUE(f.isVisible());
            f.Button1->click();
        }));
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(leftOpen);
}

TEST_F(LinkMessage, TestProviderTakesTheMessage) {
    FakeDialogs dialogs;
    // The provider takes the message, so no TFormLink appears and the empty callback never runs.
    EXPECT_FALSE(
        Show(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), [](TFormLink&) {}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Link);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("a"));
    EXPECT_EQ(dialogs.shown[0].line2, QStringLiteral("b"));
    EXPECT_EQ(dialogs.shown[0].line3, QStringLiteral("c"));
}

TEST_F(LinkMessage, Screenshot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("attention.png"));
    QRect button;
    EXPECT_TRUE(Show(QStringLiteral("Can`t save options!"), QStringLiteral("Second line"),
                     QStringLiteral("https://www.zorvak.invalid/"), [&](TFormLink& f) {
                         // Copied out because the form is not available once Show has returned.
                         // The grab covers the form itself, so these coordinates fit the image
                         // too.
                         button = f.Button1->geometry();
                         EXPECT_TRUE(f.grab().save(file, "PNG"));
                         f.Button1->click();
                     }));
    QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    // The positions below count on one image pixel per window unit; a grab at scale 2 would be 800
    // by 180 and stop here.
    ASSERT_EQ(shot.size(), QSize(400, 90));
    // A spot right of the texts and above the button, taken as the plain background colour.
    const QColor face = shot.pixelColor(395, 45);
    auto isRed = [](QColor c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; };
    auto isDark = [](QColor c) { return c.lightness() < 60; };
    // The sign (drawn at 5, 5): red edge at the top and the bottom corners,
    // the black exclamation mark inside, the background outside it.
    EXPECT_TRUE(isRed(shot.pixelColor(5 + 24, 5 + 5)));
    EXPECT_TRUE(isRed(shot.pixelColor(5 + 4, 5 + 42)));
    EXPECT_TRUE(isRed(shot.pixelColor(5 + 44, 5 + 42)));
    EXPECT_TRUE(isDark(shot.pixelColor(5 + 24, 5 + 22)));
    EXPECT_TRUE(isDark(shot.pixelColor(5 + 24, 5 + 36)));
    // This point lies within the picture's 48 by 48 area, so its corner must let the background
    // through.
    EXPECT_EQ(shot.pixelColor(5 + 2, 5 + 2), face);
    // The button: its frame differs from the window face, and "Ok" is drawn
    // in dark pixels near its middle.
    EXPECT_NE(shot.pixelColor(button.left(), button.center().y()), face);
    int dark = 0;
    // Keeps 3 pixels off the button's top and bottom edges so that its frame is not counted as
    // text.
    for (int x = button.center().x() - 20; x < button.center().x() + 20; ++x)
        for (int y = button.top() + 3; y < button.bottom() - 2; ++y)
            dark += isDark(shot.pixelColor(x, y));
    EXPECT_GT(dark, 20);
    // The link line is blue.
    int blue = 0;
    // The rows end at 57, just above the button's top at 58.
    for (int x = 59; x < 300; ++x)
        for (int y = 37; y < 58; ++y) {
            const QColor c = shot.pixelColor(x, y);
            blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
        }
    EXPECT_GT(blue, 20);
}
