// Recording a round as an animated GIF: frames kept on change, the cap, the
// dated file, failures and the screen-capture fallback.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "core/CoreState.h"
#include "engine/HistoryFiles.h"
#include "game/GifRecorder.h"
#include "game/MainWindow.h"
#include "platform/Clock.h"
#include "platform/GifWriter.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// A window that shows one colour.
class Plain : public QWidget {
public:
    Plain() { resize(40, 30); }
    QColor Colour = Qt::red;
    QRect Square; // drawn blue over the colour

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Colour);
        p.fillRect(Square, Qt::blue);
    }
};

int MaxChannelError(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// A window of many colours (more than a GIF palette holds); those inside
// `Patch` change with `Seed`.
class Colourful : public QWidget {
public:
    Colourful() { resize(120, 90); }
    int Seed = 0;     // inside the patch
    int BaseSeed = 0; // outside it
    QRect Patch = QRect(0, 0, 120, 90);

protected:
    void paintEvent(QPaintEvent*) override {
        QImage img(size(), QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int s = Patch.contains(x, y) ? Seed : BaseSeed;
                img.setPixel(x, y, qRgb((x * 2 + s) & 0xFF, (y * 3) & 0xFF, (x * y + s) & 0xFF));
            }
        QPainter(this).drawImage(0, 0, img);
    }
};

struct ReadBack {
    int Frames = 0;
    QList<int> Delays;
    QSize Size;
    QList<QRgb> Corners; // pixel (0, 0) of each frame
};

ReadBack Read(const QString& file) {
    QImageReader reader(file, "gif");
    ReadBack r;
    r.Size = reader.size();
    for (QImage img = reader.read(); !img.isNull(); img = reader.read()) {
        ++r.Frames;
        r.Delays.push_back(reader.nextImageDelay());
        r.Corners.push_back(img.pixel(0, 0) | 0xFF000000u);
    }
    return r;
}

class GifRecorderTest : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        GifRec = GifRecorderState{};
        History = HistoryState{};
        Core.SaveGamesAsGif = true;
        Core.GifFrameDelay = 1000;
        Clock::Set([] { return QDateTime(QDate(2026, 12, 14), QTime(16, 5, 9)); });
    }
    void TearDown() override {
        Clock::Set(nullptr);
        CaptureScreenRect = saved;
        Core = CoreState{};
        GifRec = GifRecorderState{};
        History = HistoryState{};
    }
    QString Folder() const { return tmp.Program() + "GIFGame"; }
    QStringList Files() const {
        return QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    Plain window;
    std::function<QImage(const QRect&)> saved = CaptureScreenRect;
};

} // namespace

TEST(GifRecorderName, DateAndTimeWithDots) {
    EXPECT_EQ(GifFileName(QDateTime(QDate(2026, 12, 14), QTime(16, 5, 9))),
              "2026.12.14-16.05.09.gif");
    EXPECT_EQ(GifFileName(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5))), "2027.01.02-03.04.05.gif");
}

TEST_F(GifRecorderTest, ARoundIsWrittenWithChangedFramesOnly) {
    StartGifRecording(window);
    CaptureGifFrame(window); // unchanged: dropped
    window.Colour = Qt::blue;
    CaptureGifFrame(window);
    CaptureGifFrame(window);
    window.Colour = Qt::green;
    CaptureGifFrame(window);
    EXPECT_EQ(GifRec.RecordedFrameCount, 3);

    const QString file = WriteGameGif();
    EXPECT_EQ(file, Folder() + "/2026.12.14-16.05.09.gif");
    const ReadBack r = Read(file);
    EXPECT_EQ(r.Frames, 3);
    EXPECT_EQ(r.Size, QSize(40, 30));
    EXPECT_EQ(r.Delays, (QList<int>{1000, 1000, 5000}));
    EXPECT_EQ(r.Corners, (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)}));
    EXPECT_EQ(QFileInfo(file).permissions() & QFile::ReadOther, QFile::ReadOther);
    EXPECT_EQ(GifRec.RecordedFrameCount, 0);
    EXPECT_TRUE(GifRec.Frames.empty());
    EXPECT_TRUE(GifRec.LastRecordedFrame.isNull());
    EXPECT_EQ(History.ShortDateFormat, "yyyy MM dd");

    // A round saved in the same second keeps the first file.
    StartGifRecording(window);
    const QString second = WriteGameGif();
    EXPECT_EQ(second, Folder() + "/2026.12.14-16.05.09_2.gif");
    EXPECT_EQ(Read(file).Frames, 3);
    EXPECT_EQ(Read(second).Frames, 1);
    EXPECT_EQ(Read(second).Delays, QList<int>{5000});
    EXPECT_EQ(Files().size(), 2); // no temporary left behind
    EXPECT_TRUE(dialogs.shown.empty());
}

// Each frame is held reduced, packed and cut to where it differs from the
// frame before; the file is the one its whole pictures give.
TEST_F(GifRecorderTest, FramesAreHeldAsPackedDifferencesAndTheFileIsAsFromTheWholePictures) {
    Colourful busy;
    std::vector<GifWriter::Frame> whole;
    auto take = [&](QWidget& w) {
        QImage shot = w.grab().toImage();
        shot.setDevicePixelRatio(1);
        whole.push_back({shot.convertToFormat(QImage::Format_RGB32), Core.GifFrameDelay});
    };
    StartGifRecording(busy);
    take(busy);
    // A change all over, then two in a corner of it, as a card moves.
    const struct {
        int Seed;
        QRect Patch;
    } steps[] = {{40, busy.rect()}, {41, QRect(70, 50, 30, 25)}, {90, QRect(70, 50, 30, 25)}};
    busy.BaseSeed = 40;
    for (const auto& step : steps) {
        busy.Seed = step.Seed;
        busy.Patch = step.Patch;
        Core.GifFrameDelay = 300 + step.Seed;
        CaptureGifFrame(busy);
        take(busy);
    }
    CaptureGifFrame(busy);       // the same again: dropped
    window.Colour = Qt::magenta; // few colours, on a window of its own size
    CaptureGifFrame(window);
    take(window);

    ASSERT_EQ(GifRec.Frames.size(), whole.size());
    for (size_t n = 0; n < whole.size(); ++n) {
        const TKeptGifFrame& kept = GifRec.Frames[n];
        const QImage& full = whole[n].Image;
        EXPECT_EQ(kept.Size, full.size()) << n;
        // Packed indexes: at most a byte a pixel even for the busiest frame,
        // not four.
        EXPECT_LE(kept.HeldBytes() * 3, full.sizeInBytes()) << n;
    }
    // The first frame, a change all over and a frame of another size are
    // kept whole; a change in a corner keeps no more than the corner.
    for (size_t n : {0, 1, 4})
        EXPECT_EQ(GifRec.Frames[n].Part, QRect(QPoint(), whole[n].Image.size())) << n;
    for (size_t n : {2, 3}) {
        EXPECT_TRUE(steps[1].Patch.contains(GifRec.Frames[n].Part)) << n;
        const GifWriter::Frame part = UnpackGifFrame(GifRec.Frames[n]);
        EXPECT_EQ(part.At, GifRec.Frames[n].Part.topLeft());
        EXPECT_EQ(part.Image.size(), GifRec.Frames[n].Part.size());
    }
    // A frame of few colours, as a table scene is, packs to a sliver.
    EXPECT_LE(GifRec.Frames.back().HeldBytes() * 20, whole.back().Image.sizeInBytes());
    // Only the last kept picture stays whole, for the change test.
    EXPECT_EQ(GifRec.LastRecordedFrame.format(), QImage::Format_RGB32);

    // The file shows each whole picture: exactly where it has few colours,
    // reduced closely where it has more than a palette holds.
    const QString file = WriteGameGif();
    QImageReader reader(file, "gif");
    for (size_t n = 0; n < whole.size(); ++n) {
        const QImage shown = reader.read().convertToFormat(QImage::Format_RGB32);
        const QImage& want = whole[n].Image;
        if (n == 4)
            EXPECT_TRUE(shown.copy(want.rect()) == want) << n;
        else
            EXPECT_LE(MaxChannelError(shown, want), 40) << n;
    }
}

// A square moving over a plain window, as a card over the table: each frame
// keeps the square's old and new places only, with what stayed the same in
// them clear, and the file's frames are the window's pictures exactly.
TEST_F(GifRecorderTest, AMovingSquareIsKeptAsItsRectangleAndShownExactly) {
    std::vector<QImage> pictures;
    auto shot = [&] {
        QImage img = window.grab().toImage();
        img.setDevicePixelRatio(1);
        pictures.push_back(img.convertToFormat(QImage::Format_RGB32));
    };
    StartGifRecording(window);
    shot();
    for (int step = 0; step < 4; ++step) {
        window.Square = QRect(2 + 6 * step, 3 + 2 * step, 8, 6);
        CaptureGifFrame(window);
        shot();
    }
    ASSERT_EQ(GifRec.Frames.size(), pictures.size());
    EXPECT_EQ(GifRec.Frames[1].Part, QRect(2, 3, 8, 6));
    for (size_t n = 2; n < pictures.size(); ++n)
        EXPECT_EQ(GifRec.Frames[n].Part, QRect(2 + 6 * int(n - 2), 3 + 2 * int(n - 2), 14, 8)) << n;
    // In the rectangle, what the square neither left nor covered is kept clear.
    const QImage second = UnpackGifFrame(GifRec.Frames[2]).Image;
    EXPECT_EQ(qAlpha(second.pixel(13, 0)), 0); // red before and after
    EXPECT_EQ(qAlpha(second.pixel(7, 3)), 0);  // blue before and after
    EXPECT_EQ(second.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(13, 7), qRgb(0, 0, 255));
    QImageReader reader(WriteGameGif(), "gif");
    for (size_t n = 0; n < pictures.size(); ++n)
        EXPECT_TRUE(reader.read().convertToFormat(QImage::Format_RGB32) == pictures[n]) << n;
}

TEST_F(GifRecorderTest, AtMost250FramesAreKept) {
    StartGifRecording(window);
    for (int n = 1; n <= 260; ++n) {
        window.Colour = QColor(n % 256, n / 256, 7);
        CaptureGifFrame(window);
    }
    EXPECT_EQ(GifRec.RecordedFrameCount, MaxGifFrames);
    EXPECT_EQ(Read(WriteGameGif()).Frames, MaxGifFrames);
}

TEST_F(GifRecorderTest, NothingRecordedWritesNothing) {
    Core.SaveGamesAsGif = false;
    StartGifRecording(window);
    CaptureGifFrame(window);
    EXPECT_EQ(GifRec.RecordedFrameCount, 0);
    EXPECT_TRUE(WriteGameGif().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Folder()));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(GifRecorderTest, AnUnwritableFolderIsToldAndTheRecordingCleared) {
    tmp.Write("GIFGame", "not a folder");
    StartGifRecording(window);
    EXPECT_TRUE(WriteGameGif().isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(W::GifSaveFailed()));
    EXPECT_EQ(dialogs.shown[0].type, Dialogs::MsgType::Error);
    EXPECT_EQ(GifRec.RecordedFrameCount, 0);
    EXPECT_TRUE(GifRec.Frames.empty());
    EXPECT_EQ(tmp.Read("GIFGame"), "not a folder");
    // The next round records afresh.
    StartGifRecording(window);
    EXPECT_EQ(GifRec.RecordedFrameCount, 1);
}

TEST_F(GifRecorderTest, ScreenModeFallsBackToTheWindowOnceWhereTheScreenCannotBeRead) {
    Core.GifCaptureMode = 2;
    StartGifRecording(window); // offscreen: no screen to read
    window.Colour = Qt::blue;
    CaptureGifFrame(window);
    EXPECT_EQ(dialogs.Texts(), QStringList{W::GifScreenCaptureUnavailable()});
    ASSERT_EQ(GifRec.RecordedFrameCount, 2);
    EXPECT_EQ(UnpackGifFrame(GifRec.Frames[0]).Image.size(), QSize(40, 30));
    EXPECT_EQ(UnpackGifFrame(GifRec.Frames[1]).Image.pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(GifRecorderTest, ScreenModeTakesTheWholeWindowFromTheScreen) {
    Core.GifCaptureMode = 2;
    CaptureScreenRect = [](const QRect& r) {
        QImage img(r.size(), QImage::Format_RGB32);
        img.fill(Qt::yellow);
        return img;
    };
    StartGifRecording(window);
    ASSERT_EQ(GifRec.RecordedFrameCount, 1);
    EXPECT_EQ(UnpackGifFrame(GifRec.Frames[0]).Image.size(), window.frameGeometry().size());
    EXPECT_EQ(UnpackGifFrame(GifRec.Frames[0]).Image.pixel(0, 0), qRgb(255, 255, 0));
    EXPECT_TRUE(dialogs.shown.empty());
    // A black grab is what a display that forbids reading gives back.
    CaptureScreenRect = [](const QRect& r) {
        QImage img(r.size(), QImage::Format_RGB32);
        img.fill(Qt::black);
        return img;
    };
    CaptureGifFrame(window);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(GifRec.Frames.back().Size, QSize(40, 30));
}

TEST_F(GifRecorderTest, TheMainWindowRecordsARoundAndSavesIt) {
    TForm1 form;
    Win.FirstPaintPending = false; // shown for its paints, not started up
    // Without the start-up the title's picture is never prepared: its
    // animation, left running, would cover the window with it at a tick.
    form.Timer1->stop();
    form.show();
    QCoreApplication::processEvents();
    StartRoundRecording(form);
    EXPECT_TRUE(form.TimerGIF->isActive());
    EXPECT_EQ(form.TimerGIF->interval(), 100);
    // The window as it was before the round is no frame of it: the first
    // is taken once the table is dealt.
    EXPECT_EQ(GifRec.RecordedFrameCount, 0);
    TakeFirstGifFrame(form);
    EXPECT_EQ(GifRec.RecordedFrameCount, 1);
    EXPECT_EQ(UnpackGifFrame(GifRec.Frames[0]).Image.size(), form.size());
    TakeFirstGifFrame(form);
    EXPECT_EQ(GifRec.RecordedFrameCount, 1);

    // A tick takes the window only when something of it was painted: a
    // change not yet painted is not seen, and is once it is.
    form.ImageStol->SetBounds(10, 10, 30, 30);
    form.ImageStol->Picture().fill(Qt::red);
    form.ImageStol->show();
    QCoreApplication::processEvents();
    CaptureGifFrameOnTick(form);
    EXPECT_EQ(GifRec.RecordedFrameCount, 2);
    form.ImageStol->Picture().fill(Qt::blue);
    CaptureGifFrameOnTick(form);
    EXPECT_EQ(GifRec.RecordedFrameCount, 2);
    form.ImageStol->update();
    QCoreApplication::processEvents();
    CaptureGifFrameOnTick(form);
    EXPECT_EQ(GifRec.RecordedFrameCount, 3);
    // Kept: the changed control's rectangle alone.
    const GifWriter::Frame changed = UnpackGifFrame(GifRec.Frames[2]);
    EXPECT_EQ(changed.At, QPoint(10, 10));
    EXPECT_EQ(changed.Image.size(), QSize(30, 30));
    EXPECT_EQ(changed.Image.pixel(0, 0), qRgb(0, 0, 255));
    SaveGameGif(form);
    EXPECT_FALSE(form.TimerGIF->isActive());
    EXPECT_EQ(Files(), QStringList{"2026.12.14-16.05.09.gif"});
    EXPECT_TRUE(form.findChildren<ImageControl*>("GifNotice").isEmpty());

    // A disconnection with no recording running saves nothing.
    StopRecordingOnDisconnect(form);
    EXPECT_EQ(Files().size(), 1);
}
