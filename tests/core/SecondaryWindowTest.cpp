/*
 * Opens small windows derived from the shared window base and checks what the user would see, hear
 * and click in each of its four looks. The fixture writes a graphics library with plainly coloured
 * pictures into a temporary program folder, and a test picks a look through the design settings in
 * Core before it creates a window. Grabbed pixels then tell which picture was painted where. A
 * picture that the library lacks sends the window, and Core with it, to the second grey design.
 * Closed windows are deleted later, so the tests deliver the deferred delete events themselves.
 */
#include "core/SecondaryWindow.h"

#include "PeWriter.h"
#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/WindowRegistry.h"
#include "core/Word.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ImageBytes.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using PeWriter::Key;

std::vector<uint8_t> V(const QByteArray& b) {
    return {b.begin(), b.end()};
}

// Colours of the fixture library's pictures, easy to tell apart.
const QColor BackgroundBlue(20, 40, 200);
const QColor CaptionGreen(0, 255, 0);
const QColor Design1Magenta(255, 0, 255);
const QColor Design3Cyan(0, 255, 255);

// A small window of the kind every later window is: a button, a text field,
// its own layout per look and its caption pictures.
class TFormProbe : public TSecondaryWindow {
public:
    // The names handed to the base match the fixture's pictures GFormProbe and GIcon48Probe.
    // Changing one side without the other leaves the window without its pictures.
    explicit TFormProbe(QWidget* parent = nullptr)
        : TSecondaryWindow(QStringLiteral("FormProbe"), QStringLiteral("Probe"), parent) {
        designedSize_ = QSize(320, 240);
        setWindowTitle(QStringLiteral("Probe"));
        Button1 = new TQivCardsButton(this);
        Button1->setObjectName(QStringLiteral("Button1"));
        Button1->setText(QStringLiteral("Ok"));
        Edit1 = new QLineEdit(this);
        // A 48-pixel frame placed here ends at 298 by 198, inside the 320 by 240 of the purple
        // look. The strip test samples its centre, 24 pixels in.
        IconAt = QPoint(250, 150);
    }
    TQivCardsButton* Button1;
    QLineEdit* Edit1;

protected:
    // The heights grow with the caption: captions of 48, 64 and 90 pixels go with windows of 200,
    // 215 and 240. The purple look takes the size set in the constructor.
    QSize DesignSize(TWindowLook look) const override {
        switch (look) {
        case TWindowLook::Grey1:
            return {310, 200};
        case TWindowLook::Grey2:
            return {310, 215};
        case TWindowLook::Grey3:
            return {310, 240};
        default:
            return designedSize_;
        }
    }
    void LayoutForLook(TWindowLook look) override {
        // Only the position and width change here; the height Image0 already has is passed back to
        // it. Panel1 follows 8 pixels below that height, so a 64-pixel caption puts it at 72.
        Image0->SetBounds(5, 5, 300, Image0->height());
        Panel1->setGeometry(5, Image0->height() + 8, 300, 6);
        Edit1->setGeometry(5, 120, 200, 24);
        // In the lowest window, 200 high, the button starts at 150, just under the text field that
        // ends at 144, and leaves 5 pixels below it.
        Button1->setGeometry(5, DesignSize(look).height() - 50, 300, 45);
    }
    TCaptionArt CaptionArt() const override {
        TCaptionArt art;
        // The language code is part of both picture names, and the fixture library holds only the
        // ones ending in Eng. A test that changes the language has to supply matching pictures.
        const QString code = LanguageCode(CurrentLanguage());
        art.Design1Picture = QStringLiteral("Probe") + code;
        art.CapWidth = 300;
        art.CapText = QStringLiteral("Probe");
        art.RibbonAt = QPoint(10, 0);
        art.Design3Picture = QStringLiteral("GFormProbe") + code;
        art.Design3At = QPoint(0, 0);
        return art;
    }
};

// Core is reset before a test and not after it, so a test here may leave the settings changed for
// whatever runs next outside this fixture.
struct SecondaryWindowTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;
    std::vector<QByteArray> played;

    void SetUp() override {
        Core = CoreState{};
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([this](const QByteArray& w, bool) { played.push_back(w); });
    }
    void TearDown() override {
        // The hook holds this fixture's address. It has to go before the fixture does, or a later
        // sound would be recorded in a vector that no longer exists.
        SoundPlayer::SetHook({});
        ResourceModules::ClearCache();
    }

    // The graphics library with the probe window's pictures, less those
    // named in `leaveOut`.
    void WriteLibrary(const QStringList& leaveOut = {}) {
        std::vector<PeWriter::Resource> res;
        // A typeId other than 0 makes a numbered resource type and the text in `type` is ignored;
        // with 0 the text is the type. A name in `leaveOut` is skipped without a trace, which is
        // how a test gets a library with one picture missing.
        auto add = [&](const char* type, uint16_t typeId, const QString& name, QByteArray data) {
            if (leaveOut.contains(name)) return;
            res.push_back({typeId ? Key::Number(typeId) : Key::Text(type),
                           Key::Text(name.toStdString()), 0, V(data)});
        };
        QImage bg(320, 240, QImage::Format_RGB32);
        bg.fill(BackgroundBlue);
        // JPEG does not keep colours exactly, so this picture is compared with a tolerance.
        add("JPEG", 0, "GFormProbe", Encode(bg, "JPEG"));
        QImage caption(320, 110, QImage::Format_ARGB32);
        caption.fill(Qt::transparent);
        // The green block covers x 100 to 219 and y 20 to 59, the rest stays transparent. A sample
        // at (150, 40) therefore finds the lettering, while one left of x 100 finds what was
        // painted beneath.
        for (int y = 20; y < 60; ++y)
            for (int x = 100; x < 220; ++x)
                caption.setPixelColor(x, y, CaptionGreen);
        add("", PeWriter::RtRcdata, "GFormProbeEng", Encode(caption, "PNG"));
        // Ten frames of 48 pixels side by side. Each has its own green value, 25 more than the one
        // before, so a single pixel tells which frame is shown: the first has 0, the tenth 225.
        QImage strip(480, 48, QImage::Format_ARGB32);
        for (int f = 0; f < 10; ++f)
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    strip.setPixelColor(f * 48 + x, y, QColor(250, 25 * f, 0));
        add("", PeWriter::RtRcdata, "GIcon48Probe", Encode(strip, "PNG"));
        QImage design1(300, 48, QImage::Format_ARGB32);
        design1.fill(Design1Magenta);
        add("", PeWriter::RtRcdata, "ProbeEng", Encode(design1, "PNG"));
        auto b = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
        folder.Write(GraphicsLibrary, std::string(b.begin(), b.end()));
        // One test writes the library three times under the same name, so what was loaded from the
        // former file has to be dropped.
        ResourceModules::ClearCache();
    }

    // Both settings are written each time, so nothing is left over from the look before. Purple
    // shares AuxDesign 2 with Grey2; PurpleDesign alone tells them apart.
    void SetLook(TWindowLook look) {
        Core.PurpleDesign = look == TWindowLook::Purple;
        Core.AuxDesign = look == TWindowLook::Grey1 ? 1 : look == TWindowLook::Grey3 ? 3 : 2;
    }

    // The window as the screen shows it, through a PNG file.
    QImage Screenshot(QWidget* w, const QString& name) {
        const QString file = folder.Program() + name + ".png";
        EXPECT_TRUE(w->grab().save(file, "PNG"));
        // With this variable set to a folder, the pictures are kept there as well, to be looked at
        // after the temporary folder is gone.
        const QByteArray shots = qgetenv("ZORVAK_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            // QFile::copy does not overwrite, so a picture from an earlier run must be removed
            // first or it would stay.
            QFile::remove(QString::fromLocal8Bit(shots) + '/' + name + ".png");
            QFile::copy(file, QString::fromLocal8Bit(shots) + '/' + name + ".png");
        }
        QImage img(file);
        EXPECT_FALSE(img.isNull());
        return img.convertToFormat(QImage::Format_RGB32);
    }
};

// Compares each channel by itself, limits included: with the default 40, a red of 60 still matches
// 20 and 61 does not.
bool Near(QColor a, QColor b, int tol = 40) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

bool HasYellowIn(const QImage& img, QRect r) {
    // QRect's bottom and right are the last row and column inside the rectangle, hence <=.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 220 && c.green() > 220 && c.blue() < 60) return true;
        }
    return false;
}

} // namespace

TEST_F(SecondaryWindowTest, EachLookIsPaintedWithItsCaptionPictures) {
    WriteLibrary();
    for (TWindowLook look :
         {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3, TWindowLook::Purple}) {
        SCOPED_TRACE(int(look));
        SetLook(look);
        QPointer<TFormProbe> w = new TFormProbe;
        w->show();
        EXPECT_EQ(w->Look(), look);
        const QImage shot = Screenshot(w, QStringLiteral("probe-look%1").arg(int(look) + 1));
        // The samples below are given relative to the caption and moved by this point. In the
        // purple look Image0 is hidden, so there they are plain window coordinates.
        const QPoint caption = w->Image0->pos();
        switch (look) {
        case TWindowLook::Grey1:
            EXPECT_EQ(w->size(), QSize(310, 200));
            EXPECT_EQ(w->Image0->height(), 48);
            // Design 1 has one picture as wide and high as the caption, 300 by 48, so its middle
            // must be magenta.
            EXPECT_TRUE(Near(shot.pixelColor(caption + QPoint(150, 20)), Design1Magenta));
            break;
        case TWindowLook::Grey2: {
            EXPECT_EQ(w->Image0->height(), 64);
            // The program's caption plate with the name in yellow on it.
            const QColor plate = shot.pixelColor(caption + QPoint(30, 55));
            EXPECT_GT(plate.red(), 2 * plate.green());
            EXPECT_TRUE(HasYellowIn(shot, QRect(caption + QPoint(60, 10), QSize(180, 40))));
            break;
        }
        case TWindowLook::Grey3: {
            EXPECT_EQ(w->Image0->height(), 90);
            // The ribbon (red) and over it the library's name picture.
            const QColor ribbon = shot.pixelColor(caption + QPoint(60, 45));
            EXPECT_GT(ribbon.red(), 120);
            EXPECT_LT(ribbon.green(), 80);
            EXPECT_TRUE(Near(shot.pixelColor(caption + QPoint(150, 40)), CaptionGreen));
            break;
        }
        case TWindowLook::Purple:
            EXPECT_FALSE(w->Image0->isVisible());
            EXPECT_FALSE(w->Panel1->isVisible());
            EXPECT_EQ(w->size(), QSize(320, 240));
            EXPECT_TRUE(Near(shot.pixelColor(10, 100), BackgroundBlue));
            EXPECT_TRUE(Near(shot.pixelColor(150, 40), CaptionGreen));
            EXPECT_EQ(w->Button1->ColorSB(), DCards);
            EXPECT_EQ(w->Button1->FontColor(), ButtonFontColour);
            break;
        }
        if (look != TWindowLook::Purple) {
            EXPECT_TRUE(w->Image0->isVisible());
            EXPECT_EQ(w->Button1->ColorSB(), DRed);
            EXPECT_EQ(w->Button1->FontColor(), clWhite);
        }
        EXPECT_TRUE(dialogs.shown.empty());
        w->close();
        // No event loop runs here, so a deferred delete would stay in the queue. Sending it by
        // hand lets the QPointer show whether closing the window really freed it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()); // the window frees itself
    }
}

TEST_F(SecondaryWindowTest, IconStripAdvancesOnlyInThePurpleLook) {
    WriteLibrary();
    uint8_t kept = 9; // a window may keep its frame between openings
    for (bool purple : {true, false}) {
        SetLook(purple ? TWindowLook::Purple : TWindowLook::Grey2);
        auto* w = new TFormProbe;
        // The window writes through this pointer. `kept` therefore lives outside the loop and
        // outlasts both windows, which are deleted only at the end of the test.
        w->SetIconFrameStore(&kept);
        w->show();
        EXPECT_EQ(w->Timer48->isActive(), purple);
        // Read after show, so the check does not depend on whether opening moves the frame. Frames
        // count from 1 to 10 and then start again: after 9 comes 10, after 10 comes 1.
        const uint8_t before = kept;
        w->Timer48Timer();
        if (purple) {
            EXPECT_EQ(kept, before == 10 ? 1 : before + 1);
            // Frame k of the strip is red 250, green 25 (k - 1).
            const QColor c = w->grab().toImage().pixelColor(w->IconAt + QPoint(24, 24));
            // Neighbouring frames differ by 25 in green, so a tolerance of 12 cannot mistake one
            // for the next.
            EXPECT_TRUE(Near(c, QColor(250, 25 * (kept - 1), 0), 12)) << c.name().toStdString();
        } else {
            EXPECT_EQ(kept, before);
        }
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SecondaryWindowTest, AMissingLibraryPictureFallsBackToDesign2WithTheMessage) {
    for (TWindowLook look : {TWindowLook::Grey1, TWindowLook::Grey3, TWindowLook::Purple}) {
        SCOPED_TRACE(int(look));
        dialogs.Clear();
        // Each look misses a picture of its own: design 1 its caption, design 3 the name picture,
        // the purple look the icon strip. The other pictures are present, so a single gap is
        // enough for the fallback.
        WriteLibrary({look == TWindowLook::Grey1   ? "ProbeEng"
                      : look == TWindowLook::Grey3 ? "GFormProbeEng"
                                                   : "GIcon48Probe"});
        // Needed in each pass, because the fallback of the pass before has set Core to design 2.
        SetLook(look);
        QPointer<TFormProbe> w = new TFormProbe;
        w->show();
        EXPECT_EQ(w->Look(), TWindowLook::Grey2);
        EXPECT_FALSE(Core.PurpleDesign);
        EXPECT_EQ(Core.AuxDesign, 2);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Link);
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Can`t find the file QivCGraph1.dll"));
        // Drawn in design 2 at once.
        EXPECT_EQ(w->Image0->height(), 64);
        EXPECT_EQ(w->size(), QSize(310, 215));
        const QImage shot = Screenshot(w, QStringLiteral("probe-fallback%1").arg(int(look) + 1));
        EXPECT_TRUE(HasYellowIn(shot, QRect(w->Image0->pos() + QPoint(60, 10), QSize(180, 40))));
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SecondaryWindowTest, WithoutTheLibraryTheWindowIsGreyDesign2WithoutAMessage) {
    // No library is written here. The constructor alone must already put Core back to design 2,
    // which is checked before show; unlike a library with a gap, a library that is absent brings
    // no message.
    SetLook(TWindowLook::Purple);
    auto* w = new TFormProbe;
    EXPECT_FALSE(Core.PurpleDesign);
    EXPECT_EQ(Core.AuxDesign, 2);
    w->show();
    EXPECT_EQ(w->Look(), TWindowLook::Grey2);
    EXPECT_TRUE(dialogs.shown.empty());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SecondaryWindowTest, EscClosesUnlessTheWindowKeepsItOpen) {
    WriteLibrary();
    for (bool escCloses : {true, false}) {
        QPointer<TFormProbe> w = new TFormProbe;
        w->EscCloses = escCloses;
        w->show();
        w->Edit1->setFocus();
        // From the focused text field, as the user would press it.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // QLineEdit does not use Esc, so the event travels on to its parent, the window. A closed
        // window is freed, which makes a null pointer the sign that Esc closed it.
        QApplication::sendEvent(w->Edit1, &esc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.isNull(), escCloses);
        if (w) w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SecondaryWindowTest, OpeningPlaysWOpenFoUnlessSoundIsOff) {
    WriteLibrary();
    QByteArray openSound;
    ASSERT_TRUE(ResourceModules::Load(QString(), ResourceModules::Type::Rcdata,
                                      QStringLiteral("WOpenFo"), openSound));
    for (bool sound : {true, false}) {
        played.clear();
        Core.SoundOn = sound;
        QPointer<TFormProbe> w = new TFormProbe;
        bool wasVisible = false;
        // exec does not return until the window is closed, so the check and the close are queued
        // to run inside its loop. Visibility has to be noted there, as the window is gone
        // afterwards.
        QTimer::singleShot(0, w, [&] {
            wasVisible = w->isVisible();
            w->close();
        });
        w->exec();
        EXPECT_TRUE(wasVisible);
        EXPECT_TRUE(w.isNull()); // freed when exec returns
        if (sound) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0], openSound);
        } else {
            EXPECT_TRUE(played.empty());
        }
    }
}

TEST_F(SecondaryWindowTest, ShowGivesButtonSkinAndCursorsOfTheSettings) {
    WriteLibrary();
    for (uint8_t own : {0, 1}) {
        // Both settings change together: the first pass has the old button skin with system
        // cursors, the second the new skin with picture cursors. Mixed settings are not covered.
        Core.NewButtons = own == 1;
        Core.OwnCursor = own;
        auto* w = new TFormProbe;
        w->show();
        EXPECT_EQ(w->Button1->Nata(), own == 1);
        if (own == 0) {
            EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
            EXPECT_EQ(w->Button1->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_EQ(w->Edit1->cursor().shape(), Qt::IBeamCursor);
        } else {
            // The program's own cursors are pictures.
            EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
            EXPECT_EQ(w->Button1->cursor().shape(), Qt::BitmapCursor);
            EXPECT_EQ(w->Edit1->cursor().shape(), Qt::BitmapCursor);
            // The shape is BitmapCursor for both, so the pixmap keys are what shows that button
            // and text field have different pictures.
            EXPECT_NE(w->Button1->cursor().pixmap().cacheKey(),
                      w->Edit1->cursor().pixmap().cacheKey());
        }
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SecondaryWindowTest, ClickEffectFollowsSaluteButtons) {
    WriteLibrary();
    auto* w = new TFormProbe;
    int clicks = 0;
    // The handler is set once and SaluteButtons changes afterwards. One call per click is expected
    // with the effect off and on, so an effect that swallowed or doubled a click would show in the
    // count.
    w->OnButtonClick(w->Button1, [&] { ++clicks; });
    for (uint8_t salute : {0, 1}) {
        Core.SaluteButtons = salute;
        w->Button1->click(); // the ripple itself shows nothing offscreen
    }
    EXPECT_EQ(clicks, 2);
    // The window was never shown, so it is deleted directly and not by closing it.
    delete w;
}

// The graphics library the build makes: the options window's pictures in
// every look, rendered for a look at them.
TEST_F(SecondaryWindowTest, BuiltLibraryHoldsTheOptionsWindowLooks) {
    const QString built = QStringLiteral(ZORVAK_BINARY_DIR "/addons/") + GraphicsLibrary;
    if (!QFile::exists(built)) GTEST_SKIP() << "the add-on libraries are not built";
    // The copy lies where the fixture library would, so the window finds it in the same way.
    QFile::copy(built, folder.Program() + GraphicsLibrary);
    ResourceModules::ClearCache();

    class TFormOptionsLook : public TSecondaryWindow {
    public:
        TFormOptionsLook()
            : TSecondaryWindow(QStringLiteral("FormOptionsLook"), QStringLiteral("Opt")) {
            designedSize_ = QSize(500, 400);
            setWindowTitle(QStringLiteral("Options"));
            Button1 = new TQivCardsButton(this);
            Button1->setText(QStringLiteral("Ok"));
            Button1->SetHeightSB(D45);
            IconAt = QPoint(440, 12);
        }
        TQivCardsButton* Button1;

    protected:
        QSize DesignSize(TWindowLook look) const override {
            // Indexed by the number of the look, so the heights must stay in the order of the
            // enumeration. The last one, 400, equals the designed height that the purple look has.
            const int h[4] = {360, 375, 410, 400};
            return {500, h[int(look)]};
        }
        void LayoutForLook(TWindowLook look) override {
            Image0->SetBounds(5, 5, 490, Image0->height());
            Panel1->setGeometry(5, Image0->height() + 7, 490, 6);
            Button1->setGeometry(5, DesignSize(look).height() - 50, 490, 45);
        }
        TCaptionArt CaptionArt() const override {
            TCaptionArt art;
            const QString code = LanguageCode(CurrentLanguage());
            art.Design1Picture = QStringLiteral("Options") + code;
            art.Design1At = QPoint(95, 0);
            art.CapAt = QPoint(95, 0);
            art.CapText = QStringLiteral("Options");
            art.RibbonAt = QPoint(105, 0);
            art.Design3Picture = QStringLiteral("GFormOpt") + code;
            art.Design3At = QPoint(-5, -7);
            return art;
        }
    };

    for (TWindowLook look :
         {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3, TWindowLook::Purple}) {
        SCOPED_TRACE(int(look));
        SetLook(look);
        auto* w = new TFormOptionsLook;
        w->show();
        // These ticks move the icon strip on in the purple look and change nothing in the grey
        // ones.
        for (int i = 0; i < 4; ++i)
            w->Timer48Timer();
        EXPECT_EQ(w->Look(), look);
        const QImage shot = Screenshot(w, QStringLiteral("options-look%1").arg(int(look) + 1));
        // Gold or yellow lettering in the caption's middle, dark blue in
        // design 1.
        bool lettering = false;
        // One matching pixel is enough, and both loops stop at it. The area, x 180 to 319 and y 10
        // to 79, is wide enough for the lettering to shift between looks.
        for (int y = 10; y < 80 && !lettering; ++y)
            for (int x = 180; x < 320 && !lettering; ++x) {
                const QColor c = shot.pixelColor(x, y);
                lettering = look == TWindowLook::Grey1
                                ? c.blue() > 80 && c.red() < 60
                                : c.red() > 220 && c.green() > 160 && c.blue() < 110;
            }
        EXPECT_TRUE(lettering);
        // A missing picture would have brought the message and design 2, so this and the look
        // above show that the built library has the pictures needed.
        EXPECT_TRUE(dialogs.shown.empty());
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
