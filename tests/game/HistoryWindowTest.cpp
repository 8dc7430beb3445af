/*
 * Drives the history window against numbered history files written for each test into a temporary
 * program folder. The fixture resets the shared state (`Core`, `Game`, `Club`, `Online`,
 * `History`), fixes the clock and sets the history paths before a test writes files. Tests then
 * open the window and compare its list, grid, colours and geometry with what the files hold,
 * partly through accessors and partly by reading pixels of a grabbed picture. The chosen file and
 * row live in `History`, not in the window, so they outlast a closed window. The look and the
 * language are read from `Core` and must be set before opening.
 */
#include "game/HistoryWindow.h"

#include "PeWriter.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "engine/HistoryFiles.h"
#include "online/OnlineState.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"
#include "support/FakeDialogs.h"
#include "support/ImageBytes.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using PeWriter::Key;

// Two colours far apart in green and blue, so that a probe of one cannot pass for the other even
// with the default tolerance of `Near`.
const QColor BackgroundBlue(20, 40, 200);
const QColor CaptionGreen(0, 255, 0);

// Compares red, green and blue separately and ignores alpha. The default of 40 leaves room for
// JPEG loss and for the smoothing of a resized picture; tests that must tell close colours apart
// pass a smaller one.
bool Near(QColor a, QColor b, int tol = 40) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

// The members are built before `SetUp` runs, so the temporary folder and the fake dialogs are in
// place before the paths are set or a window is opened.
struct HistoryWindow : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;

    void SetUp() override {
        Core = CoreState{};
        Core.SaluteButtons = 0;
        Core.SoundOn = false;
        Game = GameState{};
        Club = ClubState{};
        Online = OnlineState{};
        // This reset must come before `SetHistoryPaths`, or the paths kept in `History` would be
        // lost again. The date format is set by hand because the list's captions, such as
        // "01.02.2024", depend on it.
        History = HistoryState{};
        History.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        Clock::Set([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7)); });
        // Modules cached by an earlier test could otherwise supply pictures from that test's
        // library.
        ResourceModules::ClearCache();
        SetHistoryPaths();
    }
    void TearDown() override {
        Clock::Set({});
        ResourceModules::ClearCache();
        // No event loop runs between tests, so windows that were closed but not yet deleted are
        // destroyed here, while the fixture's folder and dialogs still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // File k with one game line for each kind letter given.
    void WriteFile(int k, const std::string& kinds, const std::string& name = "Mr.X") {
        std::vector<std::string> lines;
        int n = 0;
        for (char kind : kinds) {
            ++n;
            // A is an account game, T a tourney and N a net game; any other letter, L by custom,
            // gives 0, a local game. The values of a line follow its position: the third game of
            // "LATN" is Mr.X3 with result 300, rating 1.5 and time 10:03.
            const uint8_t ac = kind == 'A' ? 1 : kind == 'T' ? 2 : kind == 'N' ? 3 : 0;
            lines.push_back(BuildHistoryLine({name + std::to_string(n), 1, 100 * n, 0.5 * n, ac},
                                             "10:0" + std::to_string(n % 10), "01.02.2024"));
        }
        lines.push_back(HistorySummaryLine());
        // The totals are worked out over the game lines and the summary line together, before the
        // totals line itself is added as the last one.
        const std::string totals = HistoryTotalsLine(lines);
        lines.push_back(totals);
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        QDir().mkpath(History.HistoryFolder);
        QFile f(HistoryFilePath(k));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        f.close();
        // The time is set in a second opening, after the contents are flushed, so that writing
        // cannot move it again. File k is dated k February 2024, which the list shows beside its
        // number; k must therefore be a valid day of that month.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2024, 2, k), QTime(12, 0)),
                      QFileDevice::FileModificationTime);
    }

    // The graphics library with the history window's pictures. The caption
    // is green only on its right part, so its resize shows.
    void WriteLibrary() {
        // A real resource library is built in memory and written where the program looks for its
        // graphics. A type number of 0 makes `add` use the type's text instead, as for "JPEG".
        std::vector<PeWriter::Resource> res;
        auto add = [&](uint16_t typeId, const char* type, const QString& name, QByteArray data) {
            res.push_back({typeId ? Key::Number(typeId) : Key::Text(type),
                           Key::Text(name.toStdString()), 0,
                           std::vector<uint8_t>(data.begin(), data.end())});
        };
        QImage bg(760, 490, QImage::Format_RGB32);
        bg.fill(BackgroundBlue);
        add(0, "JPEG", "GFormHistory", Encode(bg, "JPEG"));
        QImage caption(760, 110, QImage::Format_ARGB32);
        caption.fill(Qt::transparent);
        for (int y = 0; y < 110; ++y)
            for (int x = 600; x < 760; ++x)
                caption.setPixelColor(x, y, CaptionGreen);
        add(PeWriter::RtRcdata, "", "GFormHistoryEng", Encode(caption, "PNG"));
        // Ten frames of 48 pixels side by side, where the green channel tells the frame: frame 3
        // is (250, 75, 0). A test can thus read from one pixel which frame was drawn.
        QImage strip(480, 48, QImage::Format_ARGB32);
        for (int f = 0; f < 10; ++f)
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    strip.setPixelColor(f * 48 + x, y, QColor(250, 25 * f, 0));
        add(PeWriter::RtRcdata, "", "GIcon48History", Encode(strip, "PNG"));
        QImage design1(610, 48, QImage::Format_ARGB32);
        design1.fill(CaptionGreen);
        add(PeWriter::RtRcdata, "", "HistoryEng", Encode(design1, "PNG"));
        auto b = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
        folder.Write(GraphicsLibrary, std::string(b.begin(), b.end()));
        // Makes the next lookup read the new file rather than a module, or a failed load,
        // remembered from before.
        ResourceModules::ClearCache();
    }

    // Purple also sets `AuxDesign` to 2, the value of Grey2, so the two differ by `PurpleDesign`
    // alone.
    void SetLook(TWindowLook look) {
        Core.PurpleDesign = look == TWindowLook::Purple;
        Core.AuxDesign = look == TWindowLook::Grey1 ? 1 : look == TWindowLook::Grey3 ? 3 : 2;
    }

    // Opened as the history button opens it.
    TFHistory* Open() {
        // The flag is raised before the window is built, and showing the window must lower it. The
        // caller gets the bare pointer and keeps it in a `QPointer`, since closing leads to the
        // window's deletion.
        History.HistoryFirstShow = true;
        auto* w = new TFHistory;
        w->show();
        EXPECT_FALSE(History.HistoryFirstShow);
        return w;
    }
    static QStringList Items(const TFHistory* w) {
        QStringList items;
        for (int i = 0; i < w->ListBox1->count(); ++i)
            items << w->ListBox1->item(i)->text();
        return items;
    }
};

} // namespace

TEST_F(HistoryWindow, ListsTheFilesAndShowsTheChosenOne) {
    WriteFile(1, "LN");
    WriteFile(2, "LATN");
    QPointer<TFHistory> w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("History of games"));
    EXPECT_EQ(Items(w), (QStringList{"File I0001 01.02.2024", "File I0002 02.02.2024"}));
    EXPECT_TRUE(w->ListBox1->isEnabled());
    // The newest file is shown first.
    EXPECT_EQ(History.HistorySelectedFile, 2);
    EXPECT_EQ(w->ListBox1->currentRow(), 1);
    EXPECT_EQ(w->ListBox1->width(), 180);
    EXPECT_EQ(w->Button1->width(), 180);
    const QStringList header = {"Time", "Date", "Player", "Games", "Result", "Rating", "Type"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(w->Cells(c, 0), header[c]);
    // The count includes the header, which is row 0 of `Cells`: four games give five rows. `Cells`
    // takes the column first.
    ASSERT_EQ(w->RowCount(), 5);
    const QStringList row3 = {"10:03", "01.02.2024", "Mr.X3", "1", "300", "1,50", "Tourney"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(w->Cells(c, 3), row3[c]);
    EXPECT_EQ(w->Cells(6, 1), QStringLiteral("Local"));
    EXPECT_EQ(w->Cells(6, 2), QStringLiteral("Account"));
    EXPECT_EQ(w->Cells(6, 4), QStringLiteral("Net"));
    // Colours by kind of game; the current row on its own colour.
    EXPECT_EQ(w->ColoursOf(0).Text, clMaroon);
    EXPECT_EQ(w->ColoursOf(0).Back, TColor(16770790));
    EXPECT_EQ(w->ColoursOf(1).Text, clWindowText);
    EXPECT_EQ(w->ColoursOf(2).Text, clRed);
    EXPECT_EQ(w->ColoursOf(3).Text, clBlue);
    EXPECT_EQ(w->ColoursOf(4).Text, clGreen);
    EXPECT_EQ(w->Row(), 1);
    EXPECT_EQ(w->ColoursOf(1).Back, TColor(13421823));
    EXPECT_EQ(w->ColoursOf(4).Back, clWindow);
    // Moving the current row must store it in `History` and hand the highlight over: row 4 gains
    // the colour and row 1 falls back to the plain window colour.
    w->SetRow(4);
    EXPECT_EQ(History.HistoryGridRow, 4);
    EXPECT_EQ(w->ColoursOf(4).Back, TColor(13421823));
    EXPECT_EQ(w->ColoursOf(1).Back, clWindow);
    // The grid's own drawing: the network row in green on the current
    // row's colour.
    const QImage shot = w->SG->viewport()->grab().toImage();
    // The table widget keeps its header apart and takes the row first, so `item(3, 6)` is the cell
    // that `Cells(6, 4)` names.
    const QRect cell = w->SG->visualItemRect(w->SG->item(3, 6));
    // One pixel of the exact text colour is enough, as smoothed edges of the letters have mixed
    // colours. The background is probed near the cell's corner, clear of the text.
    bool green = false;
    for (int x = cell.left(); x < cell.right(); ++x)
        for (int y = cell.top(); y < cell.bottom(); ++y)
            green = green || shot.pixelColor(x, y) == QColor(0, 128, 0);
    EXPECT_TRUE(green);
    EXPECT_EQ(shot.pixelColor(cell.left() + 2, cell.top() + 1), ToQColor(13421823));

    // Choosing the other file refills the grid.
    w->ListBox1->setCurrentRow(0);
    EXPECT_EQ(History.HistorySelectedFile, 1);
    ASSERT_EQ(w->RowCount(), 3);
    EXPECT_EQ(w->Cells(2, 2), QStringLiteral("Mr.X2"));
    EXPECT_EQ(w->Cells(6, 2), QStringLiteral("Net"));
    EXPECT_EQ(w->ColoursOf(2).Text, clGreen);
    EXPECT_EQ(History.HistoryGridRow, 1);
    // Choosing a file puts the row back to 1, so a row of 2 after reopening can only come from the
    // stored state.
    w->SetRow(2);

    // "Ok" closes; the choice and the row stay for the next opening.
    w->Button1->click();
    // Closing only schedules the deletion; the posted event has to be delivered by hand before the
    // pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    w = Open();
    EXPECT_EQ(History.HistorySelectedFile, 1);
    EXPECT_EQ(w->ListBox1->currentRow(), 0);
    EXPECT_EQ(w->Row(), 2);
    w->close();
}

TEST_F(HistoryWindow, WithoutFilesTheListSaysSo) {
    QPointer<TFHistory> w = Open();
    EXPECT_EQ(Items(w), QStringList{"No History Files"});
    EXPECT_FALSE(w->ListBox1->isEnabled());
    EXPECT_EQ(History.HistorySelectedFile, -1);
    EXPECT_TRUE(w->ListedFiles().empty());
    EXPECT_EQ(w->RowCount(), 2); // the header and one empty row
    EXPECT_EQ(w->Cells(2, 1), QString());
    EXPECT_EQ(w->Cells(0, 0), QStringLiteral("Time"));
    w->close();
}

TEST_F(HistoryWindow, TheListStopsAtADamagedFileWhichTheNextGameBeginsAfresh) {
    // Files 1 to 4 are full and file 5 has two games. With files 1 and 2 full, the appended game
    // has to go into the damaged third, although file 5 has room.
    for (int k = 1; k <= 5; ++k)
        WriteFile(k, std::string(k == 5 ? 2 : size_t(HistoryMaxGameLines), 'L'));
    QFile f(HistoryFilePath(3));
    // Opening for both reading and writing keeps the contents, so a single byte changes and the
    // file's length stays the same.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(116 * 7 + 30);
    f.write("?");
    f.close();
    History.HistorySelectedFile = 5; // chosen in an earlier opening
    QPointer<TFHistory> w = Open();
    EXPECT_EQ(w->ListedFiles(), (std::vector<int>{1, 2}));
    // File 5 is no longer listed, so the stored choice gives way to the newest listed file.
    EXPECT_EQ(History.HistorySelectedFile, 2);
    EXPECT_EQ(w->RowCount(), HistoryMaxGameLines + 1);
    w->close();

    ASSERT_TRUE(AppendHistory({{"Newcomer", 1, 100, 1.0, 0}}));
    w = Open();
    // Once file 3 is sound again the list runs past it, and files 4 and 5 come back untouched.
    // File 3 now holds the new game alone, hence two rows with the header.
    EXPECT_EQ(w->ListedFiles(), (std::vector<int>{1, 2, 3, 4, 5}));
    w->ListBox1->setCurrentRow(2);
    ASSERT_EQ(w->RowCount(), 2);
    EXPECT_EQ(w->Cells(2, 1), QStringLiteral("Newcomer"));
    w->close();
}

TEST_F(HistoryWindow, ManyFilesWidenTheListAndManyRowsNarrowThePlayer) {
    // Seventeen files overfill the list, which widens from 180 to 193 together with the button
    // below it; the 40 games of the last file make the grid scroll.
    for (int k = 1; k <= 17; ++k)
        WriteFile(k, k == 17 ? std::string(40, 'L') : "L");
    QPointer<TFHistory> w = Open();
    EXPECT_EQ(History.HistorySelectedFile, 17);
    EXPECT_EQ(w->ListBox1->width(), 193);
    EXPECT_EQ(w->Button1->width(), 193);
    EXPECT_TRUE(w->GridScrolls());
    // The player's column gives the others what their captions need.
    auto others = [&] {
        int sum = 0;
        for (int c = 0; c < w->SG->columnCount(); ++c)
            sum += c == 2 ? 0 : w->SG->columnWidth(c);
        return sum;
    };
    // The designed widths of all columns but the player's. If captions made those columns 10 wider
    // in sum, the player's would be 180 with a scroll bar and 200 without.
    const int designed = 45 + 65 + 45 + 55 + 55 + 80;
    EXPECT_EQ(w->SG->columnWidth(2), 190 - (others() - designed));
    EXPECT_EQ(w->SG->columnWidth(6), 80);
    // A file with one game needs no scroll bar.
    w->ListBox1->setCurrentRow(0);
    EXPECT_FALSE(w->GridScrolls());
    EXPECT_EQ(w->SG->columnWidth(2), 210 - (others() - designed));
    // The list keeps its width until it is filled again.
    EXPECT_EQ(w->ListBox1->width(), 193);
    w->close();
}

TEST_F(HistoryWindow, EachLookPlacesTheControls) {
    WriteLibrary();
    WriteFile(1, "LNAT");
    struct Expect {
        TWindowLook look;
        int height, listTop, animationTop, okTop;
    };
    // The looks differ by one shift: the animation stands 280 below the list's top, the button
    // 360, and the window ends 400 below it. For Grey1, 75 gives 355, 435 and 475.
    const Expect looks[] = {{TWindowLook::Grey1, 475, 75, 355, 435},
                            {TWindowLook::Grey2, 490, 90, 370, 450},
                            {TWindowLook::Grey3, 536, 136, 416, 496},
                            {TWindowLook::Purple, 490, 90, 370, 450}};
    for (const Expect& e : looks) {
        SCOPED_TRACE(int(e.look));
        SetLook(e.look);
        QPointer<TFHistory> w = Open();
        EXPECT_EQ(w->Look(), e.look);
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(w->size(), QSize(760, e.height));
        EXPECT_EQ(w->ListBox1->y(), e.listTop);
        EXPECT_EQ(w->SG->y(), e.listTop);
        EXPECT_EQ(w->RxGIFAnimator1->y(), e.animationTop);
        EXPECT_EQ(w->Button1->y(), e.okTop);
        EXPECT_EQ(w->SG->geometry().bottom() + 1, e.okTop + 30);
        EXPECT_EQ(w->RowCount(), 5);
        const bool purple = e.look == TWindowLook::Purple;
        EXPECT_EQ(w->Image0->isVisible(), !purple);
        EXPECT_EQ(w->ListBox1->palette().color(QPalette::Base),
                  purple ? ToQColor(EditColour) : QColor(Qt::white));
        EXPECT_EQ(w->ColoursOf(0).Back, purple ? EditColour : TColor(16770790));
        EXPECT_EQ(w->ColoursOf(2).Back, purple ? TColor(16759267) : clWindow);
        EXPECT_EQ(w->ColoursOf(1).Back, purple ? TColor(11862015) : TColor(13421823));
        EXPECT_EQ(w->Button1->ColorSB(), purple ? DCards : DRed);
        EXPECT_EQ(w->Button1->FontColor(), purple ? ButtonFontColour : clYellow);
        const QImage shot = w->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // With the environment variable set, a picture of each look is saved there for viewing by
        // eye; no check depends on it.
        const QByteArray shots = qgetenv("ZORVAK_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            shot.save(QString::fromLocal8Bit(shots) +
                      QStringLiteral("/history-look%1.png").arg(int(e.look) + 1));
        }
        switch (e.look) {
        case TWindowLook::Grey1:
            EXPECT_EQ(w->Image0->height(), 48);
            // Green this far left shows that "HistoryEng", green all over, was drawn: the other
            // caption picture is clear on its left part.
            EXPECT_TRUE(Near(w->Image0->Picture().pixelColor(300, 20), CaptionGreen));
            break;
        case TWindowLook::Grey2:
            EXPECT_EQ(w->Image0->height(), 64);
            break;
        case TWindowLook::Grey3:
            EXPECT_EQ(w->Image0->height(), 116);
            // The caption picture is fitted to 590 x 100: its green right
            // part now begins near x 466.
            EXPECT_TRUE(Near(w->Image0->Picture().pixelColor(500, 50), CaptionGreen));
            EXPECT_FALSE(Near(w->Image0->Picture().pixelColor(440, 50), CaptionGreen));
            break;
        case TWindowLook::Purple: {
            EXPECT_TRUE(Near(shot.pixelColor(100, 60), BackgroundBlue));
            // Both icons show the strip's frame once the timer has ticked.
            QElapsedTimer waited;
            waited.start();
            // The icon's timer fires only while events are processed, so the test pumps them
            // itself. Five seconds bound the wait should it never tick.
            while (w->IconFrame() == 0 && waited.elapsed() < 5000) {
                QCoreApplication::processEvents();
                QThread::msleep(5);
            }
            ASSERT_NE(w->IconFrame(), 0);
            // The counter is one ahead of the frame on show: at 4 the icon shows frame 3. No
            // events run between reading it and the probes, so both speak of the same frame.
            // Neighbouring frames differ by 25 in green, which a tolerance of 12 tells apart.
            const QColor frame(250, 25 * (w->IconFrame() - 1), 0);
            EXPECT_TRUE(Near(w->Canvas.pixelColor(25 + 24, 23 + 24), frame, 12));
            EXPECT_TRUE(Near(w->Canvas.pixelColor(697 + 24, 23 + 24), frame, 12));
            break;
        }
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(HistoryWindow, TheAnimationRunsWhileTheWindowIsOpen) {
    QPointer<TFHistory> w = Open();
    if (w->RxGIFAnimator1->Empty()) {
        // The skip leaves the test at once, so the window is closed first.
        w->close();
        GTEST_SKIP() << "needs the program's GIF animation GClubF";
    }
    EXPECT_TRUE(w->RxGIFAnimator1->Animate() || w->RxGIFAnimator1->FrameCount() == 1);
    QPointer<TGifAnimator> animation = w->RxGIFAnimator1;
    w->close();
    // The animator may already be gone with its window, which counts as stopped too.
    EXPECT_TRUE(animation.isNull() || !animation->Animate());
}

// A heading or cell drawn smaller to fit its column stands on the line of
// its row, as the full-size texts beside it do.
TEST_F(HistoryWindow, ShrunkTextsKeepTheRowsLine) {
    WriteFile(1, "LN");
    QPointer<TFHistory> w = Open();
    ASSERT_GE(w->RowCount(), 2);
    // Capitals only, whose ink ends on the baseline: one too wide for the
    // time column, one short.
    w->SG->setHorizontalHeaderLabels({QStringLiteral("HHHHH"), QStringLiteral("H")});
    w->SG->item(0, 0)->setText(QStringLiteral("EEEEE"));
    w->SG->item(0, 1)->setText(QStringLiteral("E"));
    // Gives the lowest line holding a dark pixel, or -1 where there is none. Callers trim a pixel
    // from each side of the column so that its border is not taken for ink.
    auto inkBottom = [](const QImage& shot, int left, int width, int top, int height) {
        int bottom = -1;
        // The row's own line under it is grey, lighter than the letters.
        for (int y = top; y < top + height - 1; ++y)
            for (int x = left; x < left + width; ++x)
                if (QColor(shot.pixel(x, y)).lightness() < 100) bottom = std::max(bottom, y);
        return bottom;
    };
    QHeaderView* header = w->SG->horizontalHeader();
    const QImage heads = header->grab().toImage();
    const int h0 = inkBottom(heads, header->sectionViewportPosition(0) + 1,
                             header->sectionSize(0) - 2, 0, heads.height());
    const int h1 = inkBottom(heads, header->sectionViewportPosition(1) + 1,
                             header->sectionSize(1) - 2, 0, heads.height());
    ASSERT_GE(h0, 0);
    EXPECT_NEAR(h0, h1, 1);
    // (It had to be drawn smaller.)
    EXPECT_GT(QFontMetrics(header->font()).horizontalAdvance(QStringLiteral("HHHHH")),
              header->sectionSize(0) - 4);
    const QImage cells = w->SG->viewport()->grab().toImage();
    const QRect c0 = w->SG->visualItemRect(w->SG->item(0, 0));
    const QRect c1 = w->SG->visualItemRect(w->SG->item(0, 1));
    const int r0 = inkBottom(cells, c0.left() + 1, c0.width() - 2, c0.top(), c0.height());
    const int r1 = inkBottom(cells, c1.left() + 1, c1.width() - 2, c1.top(), c1.height());
    ASSERT_GE(r0, 0);
    EXPECT_NEAR(r0, r1, 1);
    w->close();
}

// The header's captions stand in one font, the grid's, each whole in its
// column: a column too narrow for its caption takes width from the player's
// (in the languages whose captions are longest), and none is drawn smaller
// than the rest of its row.
TEST_F(HistoryWindow, HeaderCaptionsShareTheGridFont) {
    WriteFile(1, "LN");
    for (int language = 0; language < 10; ++language) {
        SCOPED_TRACE(language);
        Core.LanguageIndex = uint8_t(language);
        QPointer<TFHistory> w = Open();
        const QFont header = w->SG->horizontalHeader()->font();
        EXPECT_EQ(header.pixelSize(), w->SG->font().pixelSize());
        int total = 0;
        for (int c = 0; c < w->SG->columnCount(); ++c) {
            const QString caption = w->SG->horizontalHeaderItem(c)->text();
            SCOPED_TRACE(caption.toStdString());
            total += w->SG->columnWidth(c);
            // `HistoryCellFont` gives the font for a text in a given width; getting the header's
            // own size back means the caption fits without shrinking.
            EXPECT_EQ(HistoryCellFont(header, caption, w->SG->columnWidth(c)).pixelSize(),
                      header.pixelSize());
        }
        // The sum stays 555 in each language, so whatever a long caption gains, the player's
        // column loses from its 210.
        EXPECT_EQ(total, 45 + 65 + 210 + 45 + 55 + 55 + 80);
        if (const QByteArray shots = qgetenv("ZORVAK_SHOTS"); !shots.isEmpty())
            w->grab().save(QString::fromLocal8Bit(shots) +
                           QStringLiteral("/history-header-%1.png").arg(language));
        w->close();
        // Deletes the window at once, before the next language's is built; Qt drops the deletion
        // still posted for it, and a pointer already null does no harm.
        delete w.data();
    }
    // `TearDown` leaves `Core` as it is, so the last language would otherwise carry over into
    // tests of other fixtures.
    Core.LanguageIndex = 0;
}
