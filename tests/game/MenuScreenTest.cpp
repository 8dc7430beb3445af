// The menu screen: the records lines and their fitting, and the screen built
// on a real main window (places, what shows, a club file gone missing, the
// flames and the slot and history buttons driven as a user would).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "FakeCalendarPort.h"
#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/MenuScreen.h"
#include "game/Notices.h"
#include "game/SidePanels.h"
#include "game/TableLayout.h"
#include "online/OnlineState.h"
#include "options/Appliers.h"
#include "platform/Checked.h"
#include "platform/Folders.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"

namespace {

// The larger of the two sizes is taken because resize alone would cut a string longer than n; such
// a string comes back whole.
std::string Pad(std::string s, size_t n) {
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

// A club slot line: name, rating, games, cycle score, password code.
std::string Slot(const std::string& name, const std::string& rating, int games, int score) {
    // With a name of up to 20 characters and a rating of 10, the line has 20 + 10 + 7 + 1 + 6 + 15
    // = 59 characters. The games must fit 7 characters and the score 6: the subtractions below are
    // unsigned, so a longer number would wrap to a huge count and the string constructor would
    // throw.
    const std::string g = std::to_string(games), s = std::to_string(score);
    return Pad(name, 20) + rating + std::string(7 - g.size(), ' ') + g + " " +
           std::string(6 - s.size(), ' ') + s + std::string(15, '7');
}

// Stands in for the font's measure with 10 units per character, so a limit of 360 in the cases
// below simply means 36 characters.
int TenPerChar(const std::string& s) {
    return int(s.size()) * 10;
}

TEST(RecordsLines, SlotLinesOfBothViews) {
    const std::string empty = EmptySlotLine();
    EXPECT_EQ(RecordsSlotLine(empty, 1), std::string(20, '#') + "    ###    ######");
    EXPECT_EQ(RecordsSlotLine(empty, 2), std::string(20, '#') + "  #######  ######");
    const std::string fifty = Slot("Anna", "  5,254999", 50, 1234);
    // The same slot in both views: view 1 shows 0 for its 50 games, next to the score, and view 2
    // shows all 50 games and the rating with two decimals. Both texts are 37 characters long, so
    // the columns line up when the view changes.
    EXPECT_EQ(RecordsSlotLine(fifty, 1), Pad("Anna", 20) + "      0      1234");
    EXPECT_EQ(RecordsSlotLine(fifty, 2), Pad("Anna", 20) + "       50    5,25");
    // The minus sign takes one of the blanks in front of the rating, so the column keeps its width
    // of 8.
    EXPECT_EQ(RecordsSlotLine(Slot("Bob", " -1,500000", 3, -40), 2),
              Pad("Bob", 20) + "        3   -1,50");
    // A short line reads as blanks rather than failing.
    EXPECT_EQ(RecordsSlotLine("Zed", 1).substr(0, 20), Pad("Zed", 20));
    // The figure takes 6 characters in the plate's source line and 8 in the shown one; the two
    // extra blanks go in front.
    EXPECT_EQ(TopTenPlateLine(Pad("Top", 20) + "   512"), Pad("Top", 20) + "     512");
}

TEST(RecordsLines, AccountLineOnSlotFive) {
    // Each pair of fields has its own number, so a mix-up would show: view 1 takes KonL and Score,
    // view 2 takes Kon and Rating. The rating of 42.5 appears as 42, so a half is not rounded up
    // here.
    TQivGame g;
    g.Kon = 1234;
    g.KonL = 7;
    g.Score = -12;
    g.Rating = 42.5;
    EXPECT_EQ(AccountSlotLine("Ivan", g, 1), Pad("Ivan", 20) + "      7       -12");
    EXPECT_EQ(AccountSlotLine("Ivan", g, 2), Pad("Ivan", 20) + "     1234      42");
    // A long nick stays whole.
    EXPECT_EQ(AccountSlotLine(std::string(24, 'n'), g, 1).substr(0, 25),
              std::string(24, 'n') + " ");
}

TEST(RecordsLines, FittingCutsTheNameAndMarksTheCut) {
    const std::string full = Pad("ABCDEFGHIJKLMNOPQRST", 20) + "    ###    ######"; // 37 chars
    // Only the name gives way; the 17 characters after position 20 are kept. At a limit of 360 the
    // result is 16 letters, 3 dots and the tail of 17, 36 characters in all. With the limit of 10
    // the cutting stops at "...D" and the tail, 21 characters, though that is still wider than the
    // limit.
    struct Case {
        std::string line;
        int limit;
        std::string expected;
    } cases[] = {
        {full, 370, full}, // fits as it is
        {full, 360, "ABCDEFGHIJKLMNOP..." + full.substr(20)},
        {full, 350, "ABCDEFGHIJKLMNO..." + full.substr(20)},
        // Only blanks lost: no dots.
        {Pad("Bob", 20) + "    ###    ######", 340,
         "Bob" + std::string(14, ' ') + "    ###    ######"},
        // An empty slot never gets dots.
        {RecordsSlotLine(EmptySlotLine(), 1), 350, std::string(18, '#') + "    ###    ######"},
        // Never cut below position 5; the dots then stand at 1-3.
        {full, 10, "...D" + full.substr(20)},
    };
    // The measure is passed in as a function, so the fitting is checked without any font.
    for (const auto& c : cases)
        EXPECT_EQ(FitRecordsLine(c.line, c.limit, TenPerChar), c.expected) << c.limit;
}

TEST(RecordsLines, FlamesAndClockCondition) {
    // The first three entries are the left candelabrum's flames and run on from the step, wrapping
    // after frame 5: step 5 gives 5, 0, 1. The last three are the right one's and follow an order
    // of their own, so the two sides do not flicker alike.
    EXPECT_EQ(FlameFrames(0), (std::array<int, 6>{0, 1, 2, 2, 0, 3}));
    EXPECT_EQ(FlameFrames(5), (std::array<int, 6>{5, 0, 1, 3, 3, 2}));
    // The page is not simply the minute: minute 7 gives page 1 and minute 8 page 2.
    EXPECT_EQ(StatusPageForMinute(7), 1);
    EXPECT_EQ(StatusPageForMinute(8), 2);
    // At size 2 the client area decides, and it has to be larger than the bound: 1290 by 850 is
    // not enough, 1291 by 851 is.
    struct Case {
        int size, w, h;
        bool shown;
    } cases[] = {{1, 760, 500, false},  {3, 990, 650, false},  {4, 1200, 790, true},
                 {5, 1520, 1000, true}, {2, 1290, 850, false}, {2, 1291, 851, true}};
    for (const auto& c : cases) {
        Core.WindowSize = uint8_t(c.size);
        Core.MainClientWidth = c.w;
        Core.MainClientHeight = c.h;
        EXPECT_EQ(MenuClockShown(), c.shown) << c.size << " " << c.w;
    }
    // The cases wrote into the shared Core, so it is put back for the tests that follow.
    Core = CoreState{};
}

class MenuScreenTest : public testing::Test {
protected:
    // The order matters: the state is reset first, and the sound hook, the manual MIDI output and
    // the club files are in place before the window is built, so its constructor already meets
    // them. The hook does nothing with the sounds it is given.
    void SetUp() override {
        ResetWindowTestState();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        form = std::make_unique<TForm1>();
        Win.IntroShowing = false;
    }
    // The window is destroyed while the sound hook is still in, so a sound made on the way out
    // goes to the hook as well.
    void TearDown() override {
        form.reset();
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
    }
    void WriteSlots(const std::vector<std::string>& slotLines) {
        ClubText lines = NewClubText();
        for (size_t i = 0; i < slotLines.size(); ++i)
            lines[int(i) + 1] = slotLines[i];
        ASSERT_TRUE(RewriteClubFile(ClubFileOfGame(), lines));
    }
    // The screen size has to be set before the applier runs, because the sizes on offer depend on
    // the screen. The check at the end catches an applier that settled on another size, which
    // would make the places checked later meaningless.
    void Build(int windowSize) {
        SetScreenSizeForTests(QSize(1920, 1080));
        Core.WindowSize = uint8_t(windowSize);
        ApplyWindowSize();
        // The size applier builds the menu itself.
        ASSERT_EQ(Core.WindowSize, windowSize);
    }

    // The folder and the dialogs are declared before the form, so they exist before the window and
    // outlive it.
    TempProgramFolder tmp;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(MenuScreenTest, BuiltAtThreeSizes) {
    WriteSlots({Slot("Anna", "  1,000000", 3, 300)});
    for (int size : {1, 3, 5}) {
        Build(size);
        form->ShowMainScreen(1);
        // Setting this variable saves a picture of the menu at each size for looking at; the
        // checks do not depend on it.
        if (const QString shots = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR"); !shots.isEmpty())
            form->grab().save(shots + QStringLiteral("/menu-built-size%1.png").arg(size));
        // Read after Build, since each window size brings its own factors. Places and widths
        // follow the factor of their axis, while the row height follows the common one.
        const double sx = Core.ScaleFactorX, sy = Core.ScaleFactorY;
        const int row = RoundHalfEven(Core.ScaleFactor * 30);
        auto r = [](double v) { return RoundHalfEven(v); };
        EXPECT_TRUE(Win.MenuScreenShowing);
        EXPECT_EQ(form->Button1->geometry(), QRect(r(180 * sx), r(265 * sy), r(400 * sx), row));
        // The row height is rounded first and then multiplied, so the buttons touch without gaps.
        // With a factor of 1.25 a row is 37.5, rounded to 38, and this button stands 152 below the
        // first one, where rounding the whole distance would give 150.
        EXPECT_EQ(form->Button5->geometry(),
                  QRect(r(180 * sx), r(265 * sy) + 4 * row, r(400 * sx), row));
        EXPECT_EQ(form->Button6->geometry(),
                  QRect(r(280 * sx), r(265 * sy) + 5 * row + ScaleSize(10), r(200 * sx), row));
        EXPECT_EQ(form->Panel4->geometry(),
                  QRect(r(180 * sx), r(265 * sy) - row - ScaleSize(10), r(400 * sx), row));
        EXPECT_EQ(form->BMode->geometry(), QRect(r(620 * sx), r(255 * sy), r(100 * sx), row));
        EXPECT_EQ(form->Button11->geometry(), QRect(r(330 * sx), r(465 * sy), r(100 * sx), row));
        // The animation keeps its 160 by 200 pixels at every window size; FixedSizeLeft and
        // FixedSizeTop find the place for a picture that is not scaled.
        EXPECT_EQ(form->RxGIFAn2->geometry(),
                  QRect(FixedSizeLeft(592, 160), FixedSizeTop(290, 200), 160, 200));
        // No calendar library here: the candelabra stand at their own places
        // (the controls holding the art's columns of their pictures).
        EXPECT_EQ(form->ImageSvLeft->geometry(),
                  QRect(FixedSizeLeft(60, 100) + CandelabrumArtLeft, FixedSizeTop(30, 200),
                        CandelabrumArtRight - CandelabrumArtLeft, 200));
        // The controls are of different classes, and the braced list needs one common type, hence
        // the casts.
        for (QWidget* w :
             {static_cast<QWidget*>(form->Button1), static_cast<QWidget*>(form->Button6),
              static_cast<QWidget*>(form->Button9), static_cast<QWidget*>(form->Button10),
              static_cast<QWidget*>(form->BHistory), static_cast<QWidget*>(form->Panel4),
              static_cast<QWidget*>(form->ImageSvRight), static_cast<QWidget*>(form->ImTitle)})
            EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString() << " size " << size;
        EXPECT_TRUE(form->Panel1->isHidden());
        EXPECT_FALSE(form->Panel4->isEnabled());
        EXPECT_EQ(form->ImClock1->isHidden(), size != 5);
        if (size == 5) {
            // The clock stands between the foot of the candelabrum and Button9. With the foot at
            // 500 and the button at 600 its top is 500 + 50 - 36 = 514. Adding CandelabrumArtLeft
            // back to the control's left edge gives the edge of the full picture, from which the 7
            // is counted.
            const int b = form->ImageSvLeft->y() + 200;
            EXPECT_EQ(form->ImClock1->geometry(),
                      QRect(form->ImageSvLeft->x() - CandelabrumArtLeft - 7,
                            b + RoundHalfEven((form->Button9->y() - b) / 2.0) - 36, 115, 64));
        }
        EXPECT_EQ(TForm1::Plate(form->Panel4)->text(),
                  QStringLiteral(" The members of club    Games    Score "));
        EXPECT_EQ(form->Button1->text().left(4), QStringLiteral("Anna"));
        // The line in memory keeps its full 59 characters, rating and password code included,
        // whatever part of it the button shows.
        EXPECT_EQ(Club.SlotLines[1].size(), 59u);
    }
    // Checked after all three sizes, so a message box raised by any of the builds fails the test.
    EXPECT_TRUE(dialogs.shown.empty());
}

// The candelabra keep clear of the link icons at both window edges and of
// the calendar tiles at every window size, with the tiles and without them.
TEST_F(MenuScreenTest, CandelabraLeaveTheLinkIconsAndTilesUncovered) {
    Core.StoreLink = "https://127.0.0.1/store";
    const std::vector<QWidget*> around{form->ImageAdvL1, form->ImageAdvL2, form->ImHp,
                                       form->ImTR,       form->ImageAdvL3, form->ImageAdvR1,
                                       form->ImageAdvR2, form->ImageAdvR3, form->ImAc,
                                       form->ImCalL,     form->ImCalR};
    for (bool tiles : {false, true}) {
        // The port lives for one pass of the loop, so the runs with and without tiles do not mix.
        // Its answer decides whether the tiles show, while n is set either way.
        FakeCalendarPort calendar([tiles](uint8_t& n, TInfoCal&) {
            n = 3;
            return tiles;
        });
        for (const QSize screen : {QSize(1920, 1080), QSize(1024, 768)})
            for (int size = 1; size <= 5; ++size) {
                SetScreenSizeForTests(screen);
                Core.WindowSize = uint8_t(size);
                ApplyWindowSize();
                if (Core.WindowSize != size) continue; // not offered on this screen
                SCOPED_TRACE(testing::Message() << "tiles " << tiles << " size " << size << " on "
                                                << screen.width() << "x" << screen.height());
                // Confirms that the port's answer reached the screen; otherwise both passes could
                // test the same layout.
                EXPECT_EQ(form->ImCalL->isHidden(), !tiles);
                const QRect window(QPoint(0, 0), form->size());
                for (QWidget* candle : {form->ImageSvLeft, form->ImageSvRight}) {
                    ASSERT_FALSE(candle->isHidden());
                    EXPECT_TRUE(window.contains(candle->geometry()));
                    for (QWidget* w : around) {
                        // A hidden control keeps its old geometry, which could seem to overlap
                        // although nothing is drawn there.
                        if (w->isHidden()) continue;
                        EXPECT_FALSE(candle->geometry().intersects(w->geometry()))
                            << candle->objectName().toStdString() << " "
                            << w->objectName().toStdString();
                    }
                }
                EXPECT_FALSE(
                    form->ImageSvLeft->geometry().intersects(form->ImageSvRight->geometry()));
            }
    }
}

// The controls hold only the art's columns of the candelabra's pictures: the
// candelabra and the flames at their spots lie wholly inside them.
TEST(CandelabrumArt, LiesInsideTheColumnsTheControlsHold) {
    for (const char* name : {"ImageSvLeft", "ImageSvRight"}) {
        const QImage pic = MenuPicture(QString::fromLatin1(name));
        // Skipping leaves the whole test, so the flames below are not looked at either when the
        // art is absent.
        if (pic.isNull()) GTEST_SKIP() << "no menu art";
        ASSERT_EQ(pic.size(), QSize(100, 200));
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                if (x < CandelabrumArtLeft || x >= CandelabrumArtRight) {
                    // Columns outside the range must be fully transparent, because the controls
                    // cut them off. CandelabrumArtRight itself is already outside.
                    ASSERT_EQ(qAlpha(pic.pixel(x, y)), 0) << name << " at " << x << "," << y;
                }
    }
    const QImage flames = MenuPicture(QStringLiteral("ImageList2"));
    // This is an assertion and not a skip: the candelabra were found above, so the flames have to
    // be there too.
    ASSERT_FALSE(flames.isNull());
    // Flame spots of a candelabrum: (16, 15), (41, 1), (66, 15), frames 20 wide.
    for (const int spotX : {16, 41, 66})
        for (int frame = 0; frame < 6; ++frame)
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 20; ++x) {
                    // Turns a column of the frame into a column of the candelabrum's picture:
                    // column 19 at spot 66 is column 85. In the strip the six frames lie side by
                    // side, so column 19 of frame 5 is read at 5 * 20 + 19 = 119.
                    const int at = spotX + x;
                    if (at < CandelabrumArtLeft || at >= CandelabrumArtRight) {
                        ASSERT_EQ(qAlpha(flames.pixel(frame * 20 + x, y)), 0)
                            << "frame " << frame << " at spot " << spotX;
                    }
                }
}

TEST_F(MenuScreenTest, ClubFileGoneIsReportedAndTheMenuFinished) {
    // The file is removed after the window was built and before the menu is, so it is Build that
    // finds it gone.
    ASSERT_TRUE(QFile::remove(ClubFileOfGame()));
    Build(1);
    // Exactly one message: the menu must not report the same file again while it finishes.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Zorvak.clb")));
    EXPECT_TRUE(Win.MenuScreenShowing);
    // The slots in memory fall back to empty ones, which lets the menu go on without the file.
    EXPECT_TRUE(IsEmptySlot(Club.SlotLines[1]));
    // The slot line starts with 20 marks, but fitting may drop some of them to suit the button's
    // width, so fewer are asked for.
    EXPECT_TRUE(form->Button1->text().startsWith(QString(17, QLatin1Char('#'))));
    EXPECT_FALSE(form->RxGIFAn1->isHidden());
}

TEST_F(MenuScreenTest, FlamesStepAndModeSwitchesTheView) {
    Build(1);
    // 5 is the last of the six steps, so the next call must wrap to 0 and the one after it move on
    // to 1.
    Menu.FlameStep = 5;
    form->ShowMainScreen(1);
    EXPECT_EQ(Menu.FlameStep, 0);
    form->ShowMainScreen(1);
    EXPECT_EQ(Menu.FlameStep, 1);

    // Nothing redraws the menu between the click and the checks, so the click itself has to
    // rewrite the plate and the slot lines. The second click leads back to view 1.
    form->BMode->click();
    EXPECT_EQ(Core.RecordsViewMode, 2);
    EXPECT_EQ(TForm1::Plate(form->Panel4)->text(),
              QStringLiteral(" The members of club    Games   Rating "));
    EXPECT_EQ(form->Button1->text(), QString(20, QLatin1Char('#')) + "  #######  ######");
    form->BMode->click();
    EXPECT_EQ(Core.RecordsViewMode, 1);
    EXPECT_EQ(form->Button1->text(), QString(20, QLatin1Char('#')) + "    ###    ######");
}

TEST_F(MenuScreenTest, EmptySlotDoesNothingAndHistoryOpensItsWindow) {
    Build(1);
    ModalAnswers modal;
    // The answer must be registered before the click: the history window is modal and would
    // otherwise wait for a user.
    modal.On(QStringLiteral("FHistory"), [](QDialog* d) { d->reject(); });
    form->Button2->click();
    // Seen lists the dialogs that have opened, so an empty list means the click on an empty slot
    // brought up none.
    EXPECT_TRUE(modal.Seen.isEmpty());
    EXPECT_FALSE(Game.TableActive);
    form->BHistory->click();
    EXPECT_EQ(modal.Seen, QStringList{QStringLiteral("FHistory")});
}

// Everything the window repaints of itself while it is watched.
// What a window and the controls given paint, in the window's coordinates
// (a control that covers its place paints without the window under it).
class PaintWatch : public QObject {
public:
    // The window goes to the front of the list, and eventFilter relies on index 0 being the window
    // when it decides whether to shift a region.
    explicit PaintWatch(QWidget* w, std::vector<QWidget*> controls = {})
        : watched_(std::move(controls)) {
        watched_.insert(watched_.begin(), w);
        for (QWidget* c : watched_)
            c->installEventFilter(this);
    }
    // Goes through all watched controls once more, so they must still exist when the watch ends.
    ~PaintWatch() override {
        for (QWidget* c : watched_)
            c->removeEventFilter(this);
    }
    // The union of all painted regions since the watch began; it is not cleared between ticks.
    QRegion Painted;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        for (size_t i = 0; i < watched_.size(); ++i)
            if (o == watched_[i])
                Painted += static_cast<QPaintEvent*>(e)->region().translated(
                    i == 0 ? QPoint() : watched_[i]->pos());
        // Returning false lets the event go on to its control, so watching does not change what is
        // painted.
        return false;
    }

private:
    std::vector<QWidget*> watched_;
};

// The rectangles of a QRegion do not overlap, so their areas can simply be added up.
qint64 Area(const QRegion& r) {
    qint64 a = 0;
    for (const QRect& q : r)
        a += qint64(q.width()) * q.height();
    return a;
}

// A candelabrum with its flames at `step`, drawn whole as a refresh used to
// draw it on every tick.
QImage WholeCandelabrum(const ImageControl* c, const QString& name, int firstSpot, int step) {
    // QImage compares the format as well as the pixels, so this one has to match the format of the
    // control's picture.
    QImage pic(c->size(), QImage::Format_ARGB32_Premultiplied);
    // The background is taken from under the control's present place, so the result holds for that
    // place only. Without a background picture the table's plain colour is used.
    if (Core.BackgroundPicture != 0)
        DrawBackgroundUnder(pic, c->x(), c->y());
    else
        pic.fill(ToQColor(TableColour(0)));
    // The control holds only the art's columns of the picture.
    DrawPictureAt(pic, -CandelabrumArtLeft, 0, MenuPicture(name));
    const QImage& strip = MenuPicture(QStringLiteral("ImageList2"));
    const QPoint spots[3] = {{16, 15}, {41, 1}, {66, 15}};
    // firstSpot counts from 1: it is 1 for the left candelabrum and 4 for the right one. At step 5
    // the right one takes frames 3, 3 and 2, which begin at columns 60, 60 and 40 of the strip.
    for (int i = 0; i < 3; ++i)
        DrawPictureAt(pic, spots[i].x() - CandelabrumArtLeft, spots[i].y(),
                      strip.copy(FlameFrames(step)[size_t(firstSpot - 1 + i)] * 20, 0, 20, 30));
    return pic;
}

TEST_F(MenuScreenTest, ATickRepaintsOnlyWhatChangedAndShowsWhatAWholeRepaintShows) {
    // Compares what stands on the screen, put together by partial repaints, with a fresh drawing
    // of the whole window. Any remains of an earlier tick make them differ. Both are converted to
    // one format, so that the format alone cannot.
    auto shownEqualsWhole = [&] {
        const QImage shown = form->screen()->grabWindow(form->winId()).toImage();
        const QImage whole = form->grab().toImage();
        return shown.convertToFormat(QImage::Format_RGB32) ==
               whole.convertToFormat(QImage::Format_RGB32);
    };
    form->show();
    // The start-up runs once the window is on the screen.
    for (int i = 0; i < 100 && !form->StartUpDone(); ++i)
        QApplication::processEvents();
    Build(5); // with the clock
    // Only the test ticks. The menu animations are left out: a grab draws
    // their see-through edges otherwise than the window does.
    for (QTimer* t : {form->Timer1, form->Timer2, form->TimerCal})
        t->stop();
    form->RxGIFAn1->hide();
    form->RxGIFAn2->hide();
    // Lets the hidden animations vanish from the screen before the first comparison.
    QApplication::processEvents();
    form->ShowMainScreen(1);
    QApplication::processEvents();
    // The starting point: if the two pictures already differed here, the later comparisons would
    // say nothing about the ticks.
    ASSERT_TRUE(shownEqualsWhole());

    // Round the three flames of each candelabrum, and the clock.
    QRegion allowed;
    // The box around the three flame spots: frames of 20 by 30 at (16, 15), (41, 1) and (66, 15)
    // reach from 16 to 86 across and from 1 to 45 down, so 70 by 44. The shift by
    // CandelabrumArtLeft is needed because the control starts at that column of the picture.
    for (const ImageControl* c : {form->ImageSvLeft, form->ImageSvRight})
        allowed += QRect(16 - CandelabrumArtLeft, 1, 70, 44).translated(c->pos());
    allowed += form->ImClock1->geometry();
    // FlameStep holds the step to be drawn next, so the flames on the screen belong to the one
    // before it, and 0 means that step 5 was just drawn.
    auto lastStep = [] { return Menu.FlameStep == 0 ? 5 : Menu.FlameStep - 1; };
    {
        // The watch lives in its own block, so the whole repaints further down are not counted.
        PaintWatch watch(form.get(), {form->ImageSvLeft, form->ImageSvRight, form->ImClock1});
        // Eight ticks go past the six flame steps, so the wrap from the last step to the first is
        // covered too.
        for (int tick = 0; tick < 8; ++tick) {
            form->ShowMainScreen(1);
            QApplication::processEvents();
        }
        EXPECT_FALSE(watch.Painted.isEmpty());
        EXPECT_TRUE((watch.Painted - allowed).isEmpty()) << Area(watch.Painted - allowed);
        // The area is that of the union, so repainting one place eight times counts once. The
        // allowed places come to at most 2 * 70 * 44 + 115 * 64 = 13,520 pixels.
        EXPECT_LT(Area(watch.Painted), Area(QRegion(form->rect())) / 50);
    }
    EXPECT_TRUE(shownEqualsWhole());
    EXPECT_EQ(form->ImageSvLeft->Picture(),
              WholeCandelabrum(form->ImageSvLeft, "ImageSvLeft", 1, lastStep()));
    EXPECT_EQ(form->ImageSvRight->Picture(),
              WholeCandelabrum(form->ImageSvRight, "ImageSvRight", 4, lastStep()));

    // A new background under the menu: the next tick draws the candelabra
    // whole again.
    QImage felt(form->size(), QImage::Format_RGB32);
    felt.fill(qRgb(90, 20, 140));
    // The picture is exchanged in the shared state and the menu is not built again, so the tick
    // has to notice the change by itself. One plain colour makes any remains of the old background
    // stand out.
    Core.BackgroundJpeg = felt;
    form->update();
    form->ShowMainScreen(1);
    QApplication::processEvents();
    EXPECT_EQ(form->ImageSvLeft->Picture(),
              WholeCandelabrum(form->ImageSvLeft, "ImageSvLeft", 1, lastStep()));
    EXPECT_TRUE(shownEqualsWhole());
    // A whole round of flame steps on it: each step's flames stand on the new
    // background.
    for (int tick = 0; tick < 7; ++tick) {
        form->ShowMainScreen(1);
        QApplication::processEvents();
        // Checked after each tick and not once at the end, because a step with old background
        // behind its flames would be painted over by the next one.
        ASSERT_EQ(form->ImageSvRight->Picture(),
                  WholeCandelabrum(form->ImageSvRight, "ImageSvRight", 4, lastStep()))
            << tick;
    }
}

// What the window shows under the menu animations is the background with the
// menu pictures drawn over it as loaded, after repaints of what it already
// holds, after something drew on the window's picture, and after the
// background changed.
TEST_F(MenuScreenTest, TheWindowComposesItsBackgroundAndMenuPicturesAfresh) {
    form->show();
    QApplication::processEvents();
    Build(1);
    for (QTimer* t : {form->Timer1, form->Timer2, form->TimerCal})
        t->stop();
    // The animations lie over the menu pictures, so they are hidden to bring the window's own
    // drawing into view.
    form->RxGIFAn1->hide();
    form->RxGIFAn2->hide();
    // The expected picture below starts from the background picture, so the test makes no sense on
    // a plain table colour.
    ASSERT_NE(Core.BackgroundPicture, 0);
    QImage menu1, menu2;
    // The pictures are loaded afresh here, so the expected image does not depend on any copy the
    // window holds.
    ASSERT_TRUE(LoadPngFromModule(QStringLiteral("PngMenu1"), QString(), menu1));
    ASSERT_TRUE(LoadPngFromModule(QStringLiteral("PngMenu2"), QString(), menu2));
    const QRect place1(FixedSizeLeft(7, 160), FixedSizeTop(290, 200), 160, 200);
    const QRect place2(FixedSizeLeft(592, 160), FixedSizeTop(290, 200), 160, 200);
    auto expectComposed = [&](const char* when) {
        QImage expected(form->size(), QImage::Format_RGB32);
        {
            // The painter stands in its own block so that it has finished with the image before
            // the image is compared.
            QPainter p(&expected);
            p.drawImage(0, 0, Core.BackgroundJpeg);
            p.drawImage(place1.topLeft(), menu1);
            p.drawImage(place2.topLeft(), menu2);
        }
        const QImage shown = form->screen()
                                 ->grabWindow(form->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // Only the two places of the pictures are compared; the expected image holds none of the
        // buttons and other controls that the window shows elsewhere.
        for (const QRect& r : {place1, place2})
            EXPECT_EQ(shown.copy(r), expected.copy(r)) << when;
    };
    QApplication::processEvents();
    expectComposed("built");
    // A second repaint with nothing changed: if the pictures were blended onto their own earlier
    // result, their half-transparent edges would grow denser and differ from a single drawing.
    form->update(place1);
    form->update(place2);
    QApplication::processEvents();
    expectComposed("repainted");
    {
        // Spoils the window's picture under both places. The next repaint must bring back the
        // background and the menu pictures without a trace of yellow.
        QPainter p(&form->BackingPicture());
        p.fillRect(place1.united(place2), Qt::yellow);
    }
    form->update(place1);
    form->update(place2);
    QApplication::processEvents();
    expectComposed("drawn on");
    QImage felt(form->size(), QImage::Format_RGB32);
    felt.fill(qRgb(20, 90, 40));
    // Here just the two places are asked to repaint, with no new build of the menu, so the paint
    // itself has to pick up the new background.
    Core.BackgroundJpeg = felt;
    form->update(place1);
    form->update(place2);
    QApplication::processEvents();
    expectComposed("new background");
}

} // namespace
