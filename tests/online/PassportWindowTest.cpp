// The passport window: what it stores and when, the key filter, the rule
// that keeps it open while a field is bad, and its looks.
#include <gtest/gtest.h>

#include "PeWriter.h"
#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "online/CountryPicker.h"
#include "online/PassportWindow.h"
#include "online/StateLamp.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ImageBytes.h"
#include "support/TempFolder.h"
#include "support/TestLibrary.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Drives a real TFormServerInfo with key events, clicks and close calls, then checks both its
// widgets and the global Core, which the window reads as it opens and writes as its fields change.
// The fixture puts Core, the resource cache and the sound hook into a known state before each
// test, so a test sets up Core or the look before it calls Open(). Windows are deleted through
// deferred events, which no running loop delivers here, so Closed() and TearDown() send them by
// hand. The colours below fill the test pictures and are looked for again in the window's pixels.
const QColor BackgroundBlue(20, 40, 200);
const QColor Design1Magenta(255, 0, 255);
const QColor TitleCyan(0, 255, 255);

// Compares channel by channel, with a difference of exactly `tol` still passing. The slack is
// needed because the background goes through JPEG, which does not give back exact colours. The
// test colours stay distinct all the same: blue and cyan are 215 apart in green, magenta and cyan
// 255 apart in red.
bool Near(QColor a, QColor b, int tol = 40) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

// Types `text` into `w` key by key, as the keyboard would.
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        // Qt's key codes for Latin letters equal their upper-case character values, so "a" is sent
        // as Key_A while the event's text keeps the lower case. Backspace has a key code of its
        // own, unrelated to character 8.
        const int key = c == QChar(8) ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // Delivered at once and straight to `w`, so the widget needs no focus and has handled this
        // key before the next one is sent.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// A key event that a widget does not accept travels on to its parent, so Esc sent to an edit field
// can still reach the window.
void PressEsc(QWidget* w) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
}

class PassportWindow : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;

    void SetUp() override {
        // A fresh state also brings the defaults some tests rely on, such as the nick "Incognito"
        // and the city "Moscow".
        Core = CoreState{};
        Core.SaluteButtons = 0;
        // Without this, pictures loaded from an earlier test's folder could be served again.
        ResourceModules::ClearCache();
        // Swallows every sound for the length of the test; TearDown() takes the hook out again.
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
    }
    void TearDown() override {
        SoundPlayer::SetHook({});
        ResourceModules::ClearCache();
        // Removes windows a test left waiting for deletion while `folder` and `dialogs` still
        // exist, since the fixture's members are destroyed only after TearDown().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The graphics library with the passport window's pictures.
    void WriteLibrary() {
        // Every picture is one flat colour, so a single pixel of the window tells which picture
        // was drawn there.
        TestLibrary lib;
        QImage bg(300, 475, QImage::Format_RGB32);
        bg.fill(BackgroundBlue);
        lib.Add("JPEG", 0, "GFormPass", Encode(bg, "JPEG"));
        QImage title(300, 110, QImage::Format_ARGB32);
        title.fill(TitleCyan);
        lib.Add("", PeWriter::RtRcdata, "GFormPassEng", Encode(title, "PNG"));
        // 31 squares of 48 pixels side by side, all alike, so the icon test need not know which of
        // them is drawn.
        QImage strip(31 * 48, 48, QImage::Format_ARGB32);
        strip.fill(QColor(250, 120, 0));
        lib.Add("", PeWriter::RtRcdata, "GIcon48Pass", Encode(strip, "PNG"));
        QImage design1(200, 48, QImage::Format_ARGB32);
        design1.fill(Design1Magenta);
        lib.Add("", PeWriter::RtRcdata, "PassportEng", Encode(design1, "PNG"));
        folder.Write(GraphicsLibrary, lib.Image());
        // The library has just changed on disk, so whatever was cached before must not be used by
        // the next window.
        ResourceModules::ClearCache();
    }

    // Purple and Grey2 both leave AuxDesign at 2, and only PurpleDesign tells them apart. Call it
    // before Open().
    static void SetLook(TWindowLook look) {
        Core.PurpleDesign = look == TWindowLook::Purple;
        Core.AuxDesign = look == TWindowLook::Grey1 ? 1 : look == TWindowLook::Grey3 ? 3 : 2;
    }

    // The window has no parent and may delete itself after closing. The QPointer then turns null,
    // where a plain pointer would dangle.
    static QPointer<TFormServerInfo> Open() {
        QPointer<TFormServerInfo> w = new TFormServerInfo;
        w->show();
        return w;
    }

    // Delivers a pending deletion first, then counts the window as closed when it is either gone
    // or merely hidden. After a false result `w` is still valid to use.
    static bool Closed(QPointer<TFormServerInfo>& w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull() || !w->isVisible();
    }
};

} // namespace

TEST(PassportKeys, OnlyLettersDigitsAndAFewSignsMayBeTyped) {
    // "ё" is listed apart because it lies outside the unbroken run from "а" to "я" in Unicode, so
    // a plain range check would miss it.
    for (const QChar c : QStringLiteral("aZ09!(),-.@_ёЖя"))
        EXPECT_TRUE(PassportKeyAllowed(c)) << QString(c).toStdString();
    EXPECT_TRUE(PassportKeyAllowed(QChar(8))); // Backspace
    for (const QChar c : QStringLiteral(" #$%&*+/:;<=>?[]^`{|}~\"'\té中"))
        EXPECT_FALSE(PassportKeyAllowed(c)) << QString(c).toStdString();
}

TEST_F(PassportWindow, TheKeyFilterDropsWhatMayNotBeTyped) {
    auto w = Open();
    w->Edit1->clear();
    // Both blanks, the "#" and the "é" are dropped one by one, and the letters after them still
    // arrive.
    Type(w->Edit1, QStringLiteral("An n#a é!"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Anna!"));
    Type(w->Edit1, QString(QChar(8)));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Anna"));
    // The nick holds 12 characters, the city 15.
    Type(w->Edit1, QStringLiteral("abcdefghijk"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Annaabcdefgh"));
    w->Edit2->clear();
    Type(w->Edit2, QStringLiteral("Saint-Petersburg"));
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("Saint-Petersbur"));
    // Checked before the window closes: a valid pair is stored while it is typed.
    EXPECT_EQ(Core.PassportNick, "Annaabcdefgh");
    EXPECT_EQ(Core.PassportCity, "Saint-Petersbur");
    w->close();
    EXPECT_TRUE(Closed(w));
}

// A bad field keeps the window open by every way out, and the focus goes to
// the first bad field; a valid pair lets it close.
TEST_F(PassportWindow, ItClosesOnlyWhileBothFieldsAreValid) {
    struct Case {
        const char* nick;
        const char* city;
        int nickLamp, cityLamp;
        const char* focus; // where a refused close puts it; null: it closes
    };
    // Lamp level 1 marks a bad field, here an empty one, a single character or one with a blank; 2
    // goes with the Cyrillic texts and 3 with the Latin ones. With both fields bad, Edit1 gets the
    // focus.
    const Case cases[] = {
        {"", "Moscow", 1, 3, "Edit1"},
        {"Ann", "", 3, 1, "Edit2"},
        {"A", "Moscow", 1, 3, "Edit1"},
        {"Ann", "M", 3, 1, "Edit2"},
        {"", "", 1, 1, "Edit1"},
        {"Ann a", "Moscow", 1, 3, "Edit1"},
        {"Вася", "Москва", 2, 2, nullptr},
        {"Ann", "Moscow", 3, 3, nullptr},
        {"Incognito", "Rome", 3, 3, nullptr},
    };
    enum Way { OkButton, Esc, CloseBox };
    for (const Case& c : cases) {
        for (Way way : {OkButton, Esc, CloseBox}) {
            SCOPED_TRACE(std::string(c.nick) + "/" + c.city + "/" + std::to_string(way));
            auto w = Open();
            // setText() brings in "Ann a" although a blank cannot be typed, so the window has to
            // judge the text itself and not rely on the key filter.
            w->Edit1->setText(QString::fromUtf8(c.nick));
            w->Edit2->setText(QString::fromUtf8(c.city));
            EXPECT_EQ(w->Image3->Level(), c.nickLamp);
            EXPECT_EQ(w->Image4->Level(), c.cityLamp);
            EXPECT_EQ(w->PassportOk, c.focus == nullptr);
            EXPECT_EQ(w->Button1->isEnabled(), c.focus == nullptr);
            // Focus somewhere else first, so a refusal visibly moves it.
            w->ComboBox3->setFocus();
            switch (way) {
            case OkButton:
                w->Button1->click(); // does nothing while disabled
                break;
            case Esc:
                PressEsc(w->Edit1);
                break;
            case CloseBox:
                w->close();
                break;
            }
            if (c.focus) {
                // Must stop the test on failure, because the lines below use `w`, which would be
                // null if the window had deleted itself.
                ASSERT_FALSE(Closed(w));
                ASSERT_TRUE(w->focusWidget());
                // The disabled button cannot be pressed at all; the other
                // ways are refused.
                EXPECT_EQ(w->focusWidget()->objectName(), way == OkButton
                                                              ? QStringLiteral("ComboBox3")
                                                              : QString::fromLatin1(c.focus));
                // The dialog's own way out is refused too.
                w->reject();
                EXPECT_FALSE(Closed(w));
                // Repairs both fields so that this window can close as well and the check below
                // holds for refused and accepted cases alike.
                w->Edit1->setText(QStringLiteral("Ann"));
                w->Edit2->setText(QStringLiteral("Rome"));
                w->close();
            }
            EXPECT_TRUE(Closed(w));
            // Frees a window that was only hidden; if it has deleted itself the pointer is null
            // and the delete does nothing.
            delete w.data();
        }
    }
}

TEST_F(PassportWindow, ValidPairsAreStoredAndBadOnesAreNot) {
    auto w = Open();
    ASSERT_EQ(w->Edit1->text(), QStringLiteral("Incognito"));
    ASSERT_EQ(w->Edit2->text(), QStringLiteral("Moscow"));
    ASSERT_TRUE(w->PassportOk);
    // A bad city: neither field is stored, however the nick changes.
    w->Edit2->clear();
    w->Edit1->end(false); // the whole text was selected on show
    // Backspace takes the final "o" and "X" takes its place.
    Type(w->Edit1, QString(QChar(8)) + QStringLiteral("X"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("IncognitX"));
    EXPECT_EQ(Core.PassportNick, "Incognito");
    EXPECT_EQ(Core.PassportCity, "Moscow");
    // Once the city is valid again, the nick typed meanwhile is kept too.
    Type(w->Edit2, QStringLiteral("Омск"));
    EXPECT_EQ(Core.PassportNick, "IncognitX");
    // The city is stored as Windows-1251 bytes, one per letter: CE EC F1 EA for "Омск".
    EXPECT_EQ(Core.PassportCity, "\xCE\xEC\xF1\xEA");
    // The same the other way round.
    w->Edit1->setText(QStringLiteral("B"));
    w->Edit2->setText(QStringLiteral("Kiev"));
    // "Kiev" is valid but waits, since the nick "B" is too short; both are stored together once it
    // becomes "Bo".
    EXPECT_EQ(Core.PassportCity, "\xCE\xEC\xF1\xEA");
    w->Edit1->setText(QStringLiteral("Bo"));
    EXPECT_EQ(Core.PassportNick, "Bo");
    EXPECT_EQ(Core.PassportCity, "Kiev");
    w->close();
    EXPECT_TRUE(Closed(w));
}

TEST_F(PassportWindow, CountryAndSexTakeEffectAtOnce) {
    // The digit before the dash is the continent's list index plus one and the three after it are
    // the country's index, so "2-007" selects entries 1 and 7.
    Core.PassportCountry = "2-007";
    Core.PassportSex = "W";
    auto w = Open();
    EXPECT_EQ(w->ComboBox1->currentIndex(), 1);
    EXPECT_EQ(w->ComboBox2->currentIndex(), 7);
    EXPECT_EQ(w->ComboBox2->count(), 52);
    EXPECT_EQ(w->ComboBox3->currentIndex(), 1);
    EXPECT_EQ(w->ComboBox3->itemText(0), QStringLiteral("Male"));
    // Another continent resets the country to "Unknown", although Africa
    // also has an index 7.
    w->ComboBox1->activated(5);
    EXPECT_EQ(Core.PassportCountry, "6-000");
    EXPECT_EQ(w->ComboBox2->count(), 55);
    EXPECT_EQ(w->ComboBox2->currentIndex(), 0);
    w->ComboBox2->setCurrentIndex(48);
    w->ComboBox2->activated(48);
    EXPECT_EQ(Core.PassportCountry, "6-048");
    w->ComboBox3->setCurrentIndex(0);
    w->ComboBox3->activated(0);
    EXPECT_EQ(Core.PassportSex, "M");
    // Left with the texts untouched: they stay as they were.
    PressEsc(w);
    EXPECT_TRUE(Closed(w));
    EXPECT_EQ(Core.PassportNick, "Incognito");
    EXPECT_EQ(Core.PassportCountry, "6-048");
}

// The entry point of the openers: modal, and back only once the window has
// been let go.
TEST_F(PassportWindow, ShowPassportWindowReturnsWhenTheWindowHasClosed) {
    Core.PassportNick = "x"; // a bad nick, say from a damaged settings file
    bool refused = false;
    // Queued before the call below blocks, so it runs inside the modal window's own event loop.
    // The captured `refused` is still alive then, because ShowPassportWindow() has not returned.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TFormServerInfo*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        w->close();
        // Still visible after close() means the bad nick held the window open; the valid one then
        // lets the second close() end the modal loop.
        refused = w->isVisible();
        w->Edit1->setText(QStringLiteral("Xena"));
        w->close();
    });
    ShowPassportWindow();
    EXPECT_TRUE(refused);
    EXPECT_EQ(Core.PassportNick, "Xena");
    // Delivers any deletion still pending, so that a window found by the loop below is a real
    // leftover.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* left : QApplication::allWidgets())
        EXPECT_FALSE(qobject_cast<TFormServerInfo*>(left));
}

// Every look once: the size, the caption pictures, the lamps and the
// purple look's colours and icon.
TEST_F(PassportWindow, EachLook) {
    WriteLibrary();
    Core.PassportNick = "\xC2\xE0\xF1\xFF"; // Вася: the yellow lamp
    for (TWindowLook look :
         {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3, TWindowLook::Purple}) {
        SCOPED_TRACE(int(look));
        SetLook(look);
        auto w = Open();
        ASSERT_EQ(w->Look(), look);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Passport"));
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Nick:"));
        EXPECT_EQ(w->Label4->text(), QStringLiteral("Sex:"));
        EXPECT_EQ(w->Button1->text(), QStringLiteral("Ok"));
        EXPECT_EQ(w->Image3->Level(), 2);
        EXPECT_EQ(w->Image4->Level(), 3);
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // With this variable set to a folder, each look is also saved there as a picture, numbered
        // from 1; otherwise nothing is written.
        const QByteArray shots = qgetenv("ZORVAK_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            shot.save(QString::fromLocal8Bit(shots) +
                      QStringLiteral("/passport-look%1.png").arg(int(look) + 1));
        }
        const bool purple = look == TWindowLook::Purple;
        EXPECT_EQ(w->Image1->isVisible(), !purple);
        EXPECT_EQ(w->Image0->isVisible(), !purple);
        // The lamps: yellow beside the nick, green beside the city.
        const QPoint nickLamp = w->Image3->geometry().center();
        const QPoint cityLamp = w->Image4->geometry().center();
        // Yellow is strong in both red and green, while green has little red, so the red channel
        // is what separates the two lamps.
        EXPECT_GT(shot.pixelColor(nickLamp).red(), 150);
        EXPECT_GT(shot.pixelColor(nickLamp).green(), 120);
        EXPECT_LT(shot.pixelColor(cityLamp).red(), 120);
        EXPECT_GT(shot.pixelColor(cityLamp).green(), 120);
        const QPoint caption = w->Image0->pos();
        switch (look) {
        case TWindowLook::Grey1:
            // The greys differ in height, yet the button's top stays 40 above the bottom edge: 365
            // - 325, 380 - 340 and 405 - 365.
            EXPECT_EQ(w->size(), QSize(265, 365));
            EXPECT_EQ(w->Button1->geometry(), QRect(5, 325, 255, 30));
            EXPECT_EQ(w->Edit1->x(), 40);
            EXPECT_EQ(w->Image3->x(), 215);
            EXPECT_TRUE(Near(shot.pixelColor(caption + QPoint(100, 20)), Design1Magenta));
            break;
        case TWindowLook::Grey2:
            EXPECT_EQ(w->size(), QSize(265, 380));
            EXPECT_EQ(w->Button1->y(), 340);
            EXPECT_EQ(w->Image0->height(), 64);
            break;
        case TWindowLook::Grey3:
            EXPECT_EQ(w->size(), QSize(265, 405));
            EXPECT_EQ(w->Button1->y(), 365);
            EXPECT_EQ(w->Image0->height(), 90);
            // The title picture, resized over the ribbon.
            EXPECT_TRUE(Near(shot.pixelColor(caption + QPoint(75, 45)), TitleCyan));
            break;
        case TWindowLook::Purple:
            // The same size as the background picture. Its blue is sampled near the bottom because
            // the title picture covers the top 110 rows.
            EXPECT_EQ(w->size(), QSize(300, 475));
            EXPECT_TRUE(Near(shot.pixelColor(10, 465), BackgroundBlue));
            EXPECT_TRUE(Near(shot.pixelColor(5, 5), TitleCyan));
            EXPECT_EQ(w->Edit1->palette().color(QPalette::Base), ToQColor(EditColour));
            EXPECT_EQ(w->Edit1->palette().color(QPalette::Text), QColor(Qt::yellow));
            EXPECT_TRUE(w->Edit1->font().bold());
            EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText), ToQColor(ButtonFontColour));
            EXPECT_TRUE(w->Timer48->isActive());
            EXPECT_EQ(w->Timer48->interval(), 75);
            // Called directly instead of waiting 75 ms for the timer. The pixel checked is the
            // middle of a 48-pixel square whose corner is at (127, 123).
            w->Timer48Timer();
            EXPECT_TRUE(Near(w->Canvas.pixelColor(127 + 24, 123 + 24), QColor(250, 120, 0)));
            break;
        }
        EXPECT_TRUE(dialogs.shown.empty());
        w->close();
        EXPECT_TRUE(Closed(w));
    }
}
