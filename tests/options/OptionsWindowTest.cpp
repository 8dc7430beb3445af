/*
 * Drives the options window through its own widgets and checks what reaches the settings in Core
 * and the calls it makes back to the main window. The fixture puts the global state back to
 * defaults, makes a main form and records those calls as short texts, so a test opens the window,
 * clicks or picks, then compares Core with the texts. Some tests first copy the built add-on
 * libraries into the temporary folder and are skipped without them; others run with no libraries
 * or with dummy files and check the fallbacks. The download tests get their files from a fake HTTP
 * server.
 */
#include "options/OptionsWindow.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/SkinButton.h"
#include "fakes/FakeHttpServer.h"
#include "game/WindowTestState.h"
#include "options/AddOns.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "platform/ResourceModules.h"
#include "support/FakeDialogs.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

#include <QDir>
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main window's side of the options window, recorded; the passport is
// the program's own.
struct RecordedOptionsSide final : TTestPorts<TOptionsPort> {
    // Both are references to the fixture's members, so a test can clear the steps or switch the
    // menu flag while the window is open. The fixture's members have to outlive this object.
    std::vector<std::string>& steps;
    bool& menuShowing;
    RecordedOptionsSide(std::vector<std::string>& s, bool& m) : steps(s), menuShowing(m) {}
    bool MenuScreenShowing() override { return menuShowing; }
    void RedrawMainScreen() override { steps.push_back("redraw"); }
    void ShowCalendarTiles() override { steps.push_back("calendar"); }
    void NetworkChanged(bool n) override { steps.push_back(n ? "net on" : "net off"); }
    void PlayMidi(bool p) override { steps.push_back(p ? "midi on" : "midi off"); }
    void MenuAnimations(bool a) override { steps.push_back(a ? "anim on" : "anim off"); }
    void LoadMedalGlyphs() override { steps.push_back("medals"); }
    // The two texts differ so that a test can tell a plain load from a repeated one; Has compares
    // whole texts, so "radio" does not match "radio list again".
    void LoadRadioDefaults(bool again) override {
        steps.push_back(again ? "radio list again" : "radio");
    }
    // Passed on to the program's own port instead of being recorded; without such a port the call
    // does nothing.
    void ShowPassportWindow() override {
        if (auto* own = ProgramPortOf<TOptionsPort>()) own->ShowPassportWindow();
    }
};

// The order of the members matters: side refers to steps and menuShowing, which are declared
// before it and so are destroyed after it. The folder and the fake dialogs exist before SetUp
// runs.
struct OptionsWindowTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::vector<std::string> steps;
    bool menuShowing = true;
    std::unique_ptr<RecordedOptionsSide> side;

    // The globals outlive a single test, so they are put back to defaults before the form is made.
    // The module cache goes too, or an answer found in an earlier test's folder could serve this
    // one.
    void SetUp() override {
        ResetWindowTestState();
        Opt = OptionsState{};
        AddOns = AddOnState{};
        ResourceModules::ClearCache();
        form = std::make_unique<TForm1>();
        // The program's own captions and layout; the main-window steps are
        // recorded.
        side = std::make_unique<RecordedOptionsSide>(steps, menuShowing);
    }
    void TearDown() override {
        // Still set when a test ended early, for instance at a failed ASSERT, and never reached
        // Close. The window has to go before the recording side and its parent form do.
        if (FormOptions) delete FormOptions.data();
        side.reset();
        // Undoes the screen size a test may have set, which would otherwise carry over into the
        // next test.
        SetScreenSizeForTests({});
        form.reset();
    }

    // The form is the window's parent. The returned pointer is good until Close, after which a
    // test has to call Open again for a new window.
    TFormOptions* Open() {
        auto* w = new TFormOptions(form.get());
        w->show();
        QCoreApplication::processEvents(); // the first paint
        return w;
    }
    // Closing leaves the deletion of the window as a posted event, and no event loop runs here to
    // deliver it. Sending it by hand destroys the window before this returns, so w must not be
    // used afterwards.
    void Close(TFormOptions* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The add-on libraries the build makes, in the folder above.
    void WithLibraries() {
        // GTEST_SKIP returns from this helper only, not from the test that called it. That is why
        // each caller asks IsSkipped() right after and returns by itself.
        if (!QFile::exists(QStringLiteral(ZORVAK_BINARY_DIR "/addons/QivCGraph1.dll")))
            GTEST_SKIP() << "the add-on libraries are not built";
        ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                                 folder.Shared());
        // Lookups made before the copy must not hide the files that are there now.
        ResourceModules::ClearCache();
    }
    // Qt emits activated only when a user picks an entry, not when code sets the index. Emitting
    // it by hand after the index is set makes the window's handler see the new entry as a user's
    // pick.
    static void Pick(QComboBox* c, int index) {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // Tells only that the step occurred since steps was last cleared, not how often or in which
    // order.
    bool Has(const std::string& step) const {
        return std::find(steps.begin(), steps.end(), step) != steps.end();
    }
};

} // namespace

// Opening and closing without a change keeps every setting, but for the
// two documented cases.
TEST_F(OptionsWindowTest, OpeningAndClosingLeavesTheSettingsAsTheyWere) {
    WithLibraries();
    if (IsSkipped()) return;
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void()> expectChange; // what the opening changes, if anything
    };
    const Case cases[] = {
        {"defaults", [] {}, [] {}},
        {"everything off",
         [] {
             Core.SoundOn = Core.MusicOn = Core.GifAnimationOn = Core.FlyCardsOn = false;
             Core.OwnCursor = 0;
             Core.SaluteButtons = Core.SaluteCards = 0;
             Core.RadioListFromServer = false;
         },
         [] {}},
        {"many on",
         [] {
             Core.NetworkGame = true;
             Core.NewButtons = true;
             Core.SaveGamesAsGif = true;
             Core.GifFrameDelay = 250;
             Core.GifCaptureMode = 2;
             Core.GameToFivePoints = 1;
             Core.OneDeckAlways = true;
             Core.CardBacksIndex = 3;
             Core.BackgroundPicture = 5;
             Core.BackgroundColour = 4;
             Core.LanguageIndex = 2;
             Core.FontScaleDecor = 120;
             // A family the machine does not have: opening the window must not replace it with one
             // that the font box can show.
             Core.FontDecor = QStringLiteral("No Such Font On This Machine");
         },
         [] {}},
        {"random back", [] { Core.CardBacksIndex = 9, Core.OneDeckAlways = true; },
         [] { Core.OneDeckAlways = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core = CoreState{};
        c.set();
        // expectChange works on the global Core, so the copy is swapped in, changed and swapped
        // out again. For "random back", expected ends with OneDeckAlways false while Core still
        // has it true when the window opens, so the window itself has to make the change.
        CoreState expected = Core;
        std::swap(expected, Core);
        c.expectChange();
        std::swap(expected, Core);
        Close(Open());
        // Comparing the bytes of the settings file covers every setting that is saved, without
        // naming each one.
        EXPECT_EQ(SettingsFileBytes(Core), SettingsFileBytes(expected));
        EXPECT_EQ(Core.FontDecor, expected.FontDecor);
    }
}

// All cases share one window and run in the order of the table, so later ones build on earlier
// ones. "frame delay out of range" passes 5 and expects the 300 stored by the case before it;
// "font scale out of range" likewise expects 130 after trying 151. Moving or removing a case can
// break those behind it.
TEST_F(OptionsWindowTest, EachHandlerWritesItsSettingAtOnce) {
    WithLibraries();
    if (IsSkipped()) return;
    TFormOptions* w = Open();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> holds;
    };
    // Clicking a box toggles it, so the expected values are the opposites of the defaults. Some
    // lists store their index plus one (background entry 6 gives picture 7, capture entry 1 gives
    // mode 2), others the index itself (colour 3, deck 2). "fonts default" is clicked while the
    // serif slot is showing and still takes the decor scale from 130 back to 100.
    const Case cases[] = {
        {"sound", [&] { w->CheckBox1->click(); }, [] { return !Core.SoundOn; }},
        {"flights", [&] { w->CheckBox4->click(); }, [] { return !Core.FlyCardsOn; }},
        {"cursor", [&] { w->CheckBoxCur->click(); }, [] { return Core.OwnCursor == 0; }},
        {"buttons", [&] { w->CheckBoxBut->click(); },
         [&] { return Core.NewButtons && w->Button1->Nata() && Has("medals"); }},
        {"network", [&] { w->CheckBoxNet->click(); },
         [&] { return Core.NetworkGame && Has("net on"); }},
        {"five points", [&] { w->CheckBox5->click(); }, [] { return Core.GameToFivePoints == 1; }},
        {"salute buttons", [&] { w->CheckBoxD1->click(); }, [] { return Core.SaluteButtons == 0; }},
        {"salute cards", [&] { w->CheckBoxD2->click(); }, [] { return Core.SaluteCards == 0; }},
        {"gif capture", [&] { Pick(w->ComboBoxSG1, 1); }, [] { return Core.GifCaptureMode == 2; }},
        {"frame delay", [&] { w->SpinEditSG1->setValue(300); },
         [] { return Core.GifFrameDelay == 300; }},
        {"frame delay out of range", [&] { w->SpinEditSG1Change(5); },
         [] { return Core.GifFrameDelay == 300; }},
        {"font scale", [&] { w->SpinEdit1->setValue(130); },
         [] { return Core.FontScaleDecor == 130; }},
        {"font scale out of range", [&] { w->SpinEdit1Change(151); },
         [] { return Core.FontScaleDecor == 130; }},
        {"serif slot", [&] { Pick(w->ComboBoxFont, 1); },
         [&] { return w->SpinEdit1->value() == Core.FontScaleSerif; }},
        {"fonts default", [&] { w->Button2->click(); },
         [] { return Core.FontScaleDecor == 100 && Core.FontDecor == "Comic Sans MS"; }},
        {"radio list from disk", [&] { w->RGRadio->Item(1)->click(); },
         [&] { return !Core.RadioListFromServer && Has("radio"); }},
        {"radio list from the site", [&] { w->RGRadio->Item(0)->click(); },
         [&] { return Core.RadioListFromServer && Has("radio list again"); }},
        {"background colour", [&] { Pick(w->ComboBoxBG2, 3); },
         [&] { return Core.BackgroundColour == 3 && Has("redraw"); }},
        {"background picture", [&] { Pick(w->ComboBoxBG1, 6); },
         [&] { return Core.BackgroundPicture == 7 && Has("redraw"); }},
        {"deck", [&] { Pick(w->ComboBox1, 2); }, [] { return Core.CardFacesIndex == 2; }},
        {"aux design", [&] { Pick(w->ComboBoxD3, 1); },
         [] { return !Core.PurpleDesign && Core.AuxDesign == 1; }},
        {"purple", [&] { Pick(w->ComboBoxD3, 3); },
         [&] {
             // The new look has to reach the open window at once, not at the next opening.
             // isVisibleTo asks whether the picture would show if its page did, so the answer does
             // not depend on which tab is in front.
             return Core.PurpleDesign && w->Look() == TWindowLook::Purple && w->height() == 400 &&
                    w->ImageN[0]->isVisibleTo(w->TabSheets[0]);
         }},
        {"table design", [&] { Pick(w->ComboBoxD2, 1); }, [] { return Core.TableDesign == 1; }},
        {"language", [&] { Pick(w->ComboBoxLan, 1); },
         [&] {
             // The language changes the open window and the main form together. The two lists must
             // still have their 48 and 10 entries afterwards.
             return Core.LanguageIndex == 1 && w->CheckBox1->text() == QStringLiteral("Звук") &&
                    w->ComboBox1->count() == 48 && w->ComboBoxBG1->count() == 10 &&
                    form->Button10->text() == QStringLiteral("Опции");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "redraw" left by the background colour would also satisfy the
        // background picture case.
        steps.clear();
        c.act();
        EXPECT_TRUE(c.holds());
    }
    // No handler may complain, not even for the values out of range, which are dropped silently.
    EXPECT_TRUE(dialogs.shown.empty());
    Close(w);
}

TEST_F(OptionsWindowTest, RandomBackStylesForceTheRandomModeAndBack) {
    WithLibraries();
    if (IsSkipped()) return;
    // Set before the window opens, because the radio group takes its first choice from it.
    Core.OneDeckAlways = true;
    TFormOptions* w = Open();
    EXPECT_EQ(w->RadioGroup2->ItemIndex(), 1);
    EXPECT_FALSE(w->RadioGroup2->Item(2)->isEnabled());
    // Entry 9 is a random style: it selects the third item, enables it, disables the first and
    // clears OneDeckAlways.
    Pick(w->ComboBox2, 9);
    EXPECT_EQ(w->RadioGroup2->ItemIndex(), 2);
    EXPECT_TRUE(w->RadioGroup2->Item(2)->isEnabled());
    EXPECT_FALSE(w->RadioGroup2->Item(0)->isEnabled());
    EXPECT_FALSE(Core.OneDeckAlways);
    Pick(w->ComboBox2, 4);
    // An ordinary back returns to the first item, not to the second one that was chosen when the
    // window opened: the forced change has already cleared OneDeckAlways, and nothing brings it
    // back.
    EXPECT_EQ(w->RadioGroup2->ItemIndex(), 0);
    EXPECT_TRUE(w->RadioGroup2->Item(1)->isEnabled());
    EXPECT_FALSE(w->RadioGroup2->Item(2)->isEnabled());
    EXPECT_EQ(Core.CardBacksIndex, 4);
    Close(w);
}

TEST_F(OptionsWindowTest, BackgroundsWithoutTheirLibraryFallBackAndThePurpleMenuKeepsTheChoice) {
    TFormOptions* w = Open(); // no add-on libraries at all
    // Entry 6 would be picture 7. Without its library the choice becomes picture 2 on colour 0,
    // and the list is moved to entry 1, which is picture 2 counted from zero.
    Pick(w->ComboBoxBG1, 6);
    EXPECT_EQ(Core.BackgroundPicture, 2);
    EXPECT_EQ(Core.BackgroundColour, 0);
    EXPECT_EQ(w->ComboBoxBG1->currentIndex(), 1);
    EXPECT_FALSE(dialogs.shown.empty()); // the missing file is named
    EXPECT_TRUE(Has("redraw"));

    // The "redraw" of the fallback above has to go, or the check for no redraw below would fail.
    steps.clear();
    Core.MenuDesign = 1;
    // With this menu design the pick is stored as it is, entry 4 as picture 5, and the main screen
    // is not redrawn.
    Pick(w->ComboBoxBG1, 4);
    EXPECT_EQ(Core.BackgroundPicture, 5);
    EXPECT_FALSE(Has("redraw"));
    Close(w);
}

TEST_F(OptionsWindowTest, PurpleWithoutTheGraphicsLibraryStaysGrey) {
    TFormOptions* w = Open();
    Pick(w->ComboBoxD3, 3);
    EXPECT_FALSE(Core.PurpleDesign);
    // Entries and design numbers do not run in step: the fallback is design 2 and shows as entry
    // 0, while entry 1 stores design 1 in the handler test above.
    EXPECT_EQ(Core.AuxDesign, 2);
    EXPECT_EQ(w->ComboBoxD3->currentIndex(), 0);
    ASSERT_FALSE(dialogs.shown.empty());
    Close(w);
}

TEST_F(OptionsWindowTest, TheGifBoxActsOnlyOnTheMenuScreen) {
    TFormOptions* w = Open();
    menuShowing = false;
    // The click unticks the box, but away from the menu screen neither the setting nor the
    // animations follow, so box and setting now differ.
    w->CheckBox3->click();
    EXPECT_TRUE(Core.GifAnimationOn);
    EXPECT_FALSE(Has("anim off"));
    menuShowing = true;
    // Two clicks are needed because the box is already unticked: the first puts the tick back, the
    // second is the untick that has to take effect.
    w->CheckBox3->click(); // checked again
    w->CheckBox3->click();
    EXPECT_FALSE(Core.GifAnimationOn);
    EXPECT_TRUE(Has("anim off"));
    Close(w);
}

TEST_F(OptionsWindowTest, TheLastTabIsRestoredAndTheFirstOpeningShowsGeneral) {
    TFormOptions* w = Open();
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    w->PageControl1->setCurrentIndex(4);
    Close(w);
    // Close has destroyed the first window, so the tab number must have been kept outside it.
    w = Open();
    EXPECT_EQ(w->PageControl1->currentIndex(), 4);
    Close(w);
}

TEST_F(OptionsWindowTest, TheFirstOpeningAfterStartUpLeavesTheMusicAlone) {
    Core.MusicOn = true;
    // The guard covers one opening. With it set, filling the window with the music on starts
    // nothing and clears the guard; the second opening has no guard and does record "midi on". The
    // steps are not cleared in between, so the check for silence has to come first.
    Opt.MusicClickGuard = true;
    Close(Open());
    EXPECT_FALSE(Has("midi on"));
    EXPECT_FALSE(Opt.MusicClickGuard);
    Close(Open());
    EXPECT_TRUE(Has("midi on"));
}

// A start-up with the music on, and the music turned off since (the radio
// took its place): the first opening finds no music to fill, and the
// player's tick on "Music" is the player's.
TEST_F(OptionsWindowTest, TheMusicGuardEndsWithTheFirstFillWhateverTheMusic) {
    Core.MusicOn = false;
    Opt.MusicClickGuard = true;
    TFormOptions* w = Open();
    // A guard still set here would swallow the click on the Music box below.
    EXPECT_FALSE(Opt.MusicClickGuard);
    EXPECT_FALSE(Has("midi on"));
    w->CheckBox2->click();
    EXPECT_TRUE(Core.MusicOn);
    EXPECT_TRUE(Has("midi on"));
    Close(w);
}

TEST_F(OptionsWindowTest, AWindowSizeOtherThanOneTurnsGifSavingOff) {
    // Has to be set before the window opens, since the screen decides how many window sizes the
    // list offers: five here, three on the smaller screen below.
    SetScreenSizeForTests(QSize(1920, 1080));
    Core.SaveGamesAsGif = true;
    TFormOptions* w = Open();
    EXPECT_EQ(w->ComboBoxWSize->count(), 5);
    // Opening alone leaves GIF saving on; only the pick of another size turns it off.
    EXPECT_TRUE(Core.SaveGamesAsGif);
    // Entry 2 is window size 3, as sizes count from one.
    Pick(w->ComboBoxWSize, 2);
    EXPECT_EQ(Core.WindowSize, 3);
    EXPECT_EQ(Core.MainClientWidth, 990);
    EXPECT_FALSE(Core.SaveGamesAsGif);
    // The GIF page has to show the change as well: its box is now both unticked and disabled.
    w->PageControl1->setCurrentIndex(6);
    EXPECT_FALSE(w->CheckBoxSG1->isEnabled());
    EXPECT_FALSE(w->CheckBoxSG1->isChecked());
    // Returning to size 1 does not switch GIF saving on again; the earlier setting is not
    // remembered.
    Pick(w->ComboBoxWSize, 0);
    EXPECT_FALSE(Core.SaveGamesAsGif);
    Close(w);

    SetScreenSizeForTests(QSize(1366, 768)); // offers sizes 1 to 3 only
    w = Open();
    EXPECT_EQ(w->ComboBoxWSize->count(), 3);
    Close(w);
}

TEST_F(OptionsWindowTest, AMissingFontIsShownButNeverWrittenBack) {
    Core.FontSerif = QStringLiteral("No Such Font On This Machine");
    TFormOptions* w = Open();
    // Filling the font box from code must not count as a pick, or the missing family would be
    // overwritten by whatever the box shows instead.
    Pick(w->ComboBoxFont, 1); // shows the serif slot
    EXPECT_EQ(Core.FontSerif, QStringLiteral("No Such Font On This Machine"));
    // A user's pick is written.
    const QString family = w->FontComboBox1->itemText(0);
    w->FontComboBox1->setCurrentIndex(0);
    emit w->FontComboBox1->activated(0);
    // The serif slot is still the chosen one, so the pick lands in FontSerif.
    EXPECT_EQ(Core.FontSerif, w->FontComboBox1->currentFont().family());
    // Guards against a machine without fonts, where the comparison above could hold with two empty
    // names.
    EXPECT_FALSE(family.isEmpty());
    Close(w);
}

// ---- Add-ons ----

TEST_F(OptionsWindowTest, AddOnButtonsFollowTheFilesOnDisk) {
    // One byte is enough, because the download buttons look only at whether the file is there, not
    // at whether it loads.
    auto write = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Only in the program folder: counts as present; all buttons of that
    // file change together.
    write(folder.Program() + QStringLiteral("QivCards06B.dll"));
    TFormOptions* w = Open();
    for (const char* name : {"ButtonDLLCardsB_1", "ButtonDLLCardsB_2", "ButtonDLLCardsB"}) {
        SCOPED_TRACE(name);
        TQivCardsButton* b = w->DownloadButton(QString::fromLatin1(name));
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->isEnabled());
        // The button's light goes with its state: 50 when the file is present and the button
        // disabled, 0 when it can still be downloaded.
        EXPECT_EQ(b->KLightSB(), 50);
    }
    EXPECT_TRUE(w->DownloadButton(QStringLiteral("ButtonDLLCardsA"))->isEnabled());
    EXPECT_EQ(w->DownloadButton(QStringLiteral("ButtonDLLCardsA"))->KLightSB(), 0);
    // No graphics library: both Salute boxes off, and their settings.
    EXPECT_FALSE(w->CheckBoxD1->isEnabled());
    EXPECT_FALSE(w->CheckBoxD2->isChecked());
    // The opening itself writes these zeros; nobody clicked the boxes.
    EXPECT_EQ(Core.SaluteButtons, 0);
    EXPECT_EQ(Core.SaluteCards, 0);
    EXPECT_TRUE(Has("radio"));
    Close(w);

    // All nine, in the folder above.
    for (const char* name : AddOnFileNames)
        write(folder.Shared() + QString::fromLatin1(name));
    // Set again by hand, because the first opening stored 0 in both. This time the graphics
    // library's file exists and the values must survive.
    Core.SaluteButtons = Core.SaluteCards = 1;
    w = Open();
    for (const auto& d : w->DownloadButtons)
        EXPECT_FALSE(d.Button->isEnabled()) << d.Button->objectName().toStdString();
    EXPECT_TRUE(w->CheckBoxD1->isEnabled());
    EXPECT_TRUE(w->CheckBoxD2->isChecked());
    EXPECT_EQ(Core.SaluteButtons, 1);
    Close(w);
}

// File numbers start at 1, so 0 has no name, and 10 lies past the nine files and has no address.
TEST(AddOnFiles, NamesAndAddresses) {
    TempProgramFolder folder;
    AddOns = AddOnState{};
    AddOns.SiteAddress = "http://example.invalid/";
    EXPECT_EQ(AddOnDownloadAddress(1),
              "http://example.invalid/downloads/progr/cards/QivCards06A.dll");
    EXPECT_EQ(AddOnDownloadAddress(5), "http://example.invalid/downloads/progr/cards/QivRadio.rad");
    EXPECT_EQ(AddOnDownloadAddress(10), "");
    EXPECT_TRUE(AddOnFileName(0).isEmpty());
    EXPECT_FALSE(AddOnFilePresent(QStringLiteral("../Zorvak.ini")));
    // This test runs without the window fixture, so it puts the add-on state back itself.
    AddOns = AddOnState{};
}

namespace {

// Records the caption of each paint of a button: a paint sent while the
// window's thread is held in a download is what the player sees.
struct PaintedCaptions : QObject {
    std::vector<QString> captions;
    // Returning false lets the button go on and paint. The cast holds only because the filter is
    // installed on a button and nothing else.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            captions.push_back(static_cast<QAbstractButton*>(o)->text());
        return false;
    }
};

} // namespace

TEST_F(OptionsWindowTest, ALongDownloadShowsItsProgressOnItsButton) {
    const ShortHttpPolicy policy(100); // progress after 100 ms
    HttpPolicy().downloadRateWindowMs = 400;
    FakeHttpServer server;
    // 2000 bytes in chunks of 250 make eight chunks, 100 ms apart, so the download lasts well
    // beyond the first 100 ms and leaves time for several progress texts.
    server.Handle("/downloads/progr/cards/QivBackG03.dll", [](const FakeRequest&) {
        FakeReply r;
        r.streamBytes = 2000;
        r.chunkBytes = 250;
        r.chunkDelayMs = 100;
        r.declaredLength = 2000;
        return r;
    });
    AddOns.SiteAddress = server.Url("");
    TFormOptions* w = Open();
    // A button on a hidden page gets no paint events, so its page has to be in front and laid out
    // before the click.
    w->PageControl1->setCurrentIndex(5); // the backgrounds, with the button
    QCoreApplication::processEvents();
    TQivCardsButton* bg = w->DownloadButton(QStringLiteral("ButtonDLLBackG_1"));
    const QString caption = bg->text();
    PaintedCaptions painted;
    bg->installEventFilter(&painted);
    // The click returns only when the download is over, so the file can be checked straight after
    // it.
    bg->click();
    bg->removeEventFilter(&painted);
    EXPECT_TRUE(QFile::exists(folder.Shared() + QStringLiteral("QivBackG03.dll")));
    const auto shown = std::count_if(painted.captions.begin(), painted.captions.end(),
                                     [](const QString& c) { return c.endsWith(QLatin1Char('%')); });
    // Only a lower bound, because the number of paints depends on timing.
    EXPECT_GE(shown, 2);
    EXPECT_EQ(bg->text(), caption);
    // With a known length the text is a percentage, 500 * 100 / 2000 = 25. A length of -1 means
    // unknown, and the text gives the amount instead: 3072 bytes are 3 KB.
    EXPECT_EQ(DownloadProgressText(500, 2000), QStringLiteral("25%"));
    EXPECT_EQ(DownloadProgressText(3 * 1024, -1), QStringLiteral("3 KB"));
    Close(w);
}

// Three downloads, three outcomes: one complete, one answered with 404, and one whose connection
// ends before the declared length is reached. Only the first may leave a file.
TEST_F(OptionsWindowTest, ADownloadLandsAboveTheProgramFolderWholeOrNotAtAll) {
    FakeHttpServer server;
    const std::string body(3000, 'L');
    server.SetPage("/downloads/progr/cards/QivBackG03.dll", body);
    server.SetPage("/downloads/progr/cards/QivCalendar01.dll", "gone", 404);
    server.Handle("/downloads/progr/cards/QivCVoice3.dll", [](const FakeRequest&) {
        FakeReply r;
        r.streamBytes = 1000;
        r.declaredLength = 5000; // cut after 1000
        return r;
    });
    AddOns.SiteAddress = server.Url("");
    TFormOptions* w = Open();
    TQivCardsButton* bg = w->DownloadButton(QStringLiteral("ButtonDLLBackG_1"));
    ASSERT_TRUE(bg->isEnabled());
    bg->click();
    EXPECT_TRUE(QFile::exists(folder.Shared() + QStringLiteral("QivBackG03.dll")));
    EXPECT_FALSE(QFile::exists(folder.Program() + QStringLiteral("QivBackG03.dll")));
    EXPECT_FALSE(bg->isEnabled());
    // Another button for the same file; it goes off too, although it was not clicked.
    EXPECT_FALSE(w->DownloadButton(QStringLiteral("ButtonDLLBackG"))->isEnabled());

    for (const char* name : {"ButtonDLLCalendar", "ButtonDLLVoice"}) {
        SCOPED_TRACE(name);
        w->DownloadButton(QString::fromLatin1(name))->click();
        // After a failure the button stays enabled, so the player can try again.
        EXPECT_TRUE(w->DownloadButton(QString::fromLatin1(name))->isEnabled());
    }
    // Nothing left behind: no target, no temporary copy.
    QStringList files = QDir(folder.Shared()).entryList(QDir::Files);
    // The complete download is taken out first. The rest is matched by the start of the name,
    // which also catches a partial copy that carries the file's name with something added.
    files.removeAll(QStringLiteral("QivBackG03.dll"));
    for (const QString& f : files)
        EXPECT_FALSE(f.startsWith(QStringLiteral("QivCalendar")) ||
                     f.startsWith(QStringLiteral("QivCVoice")))
            << f.toStdString();
    Close(w);
}
