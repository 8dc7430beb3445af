/*
 * Records a round as an animated GIF: StartRoundRecording empties the store and starts TimerGIF,
 * CaptureGifFrame takes pictures of the window or the screen, and SaveGameGif stops the timer and
 * has WriteGameGif make the file. Frames wait in GifRec as compressed palette images of just the
 * rectangle that changed, while LastRecordedFrame holds the latest kept picture whole, as the base
 * of the next comparison. At the end the frames are unpacked one by one into the encoder.
 */
#include "game/GifRecorder.h"

#include "core/Canvas.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/ImageControl.h"
#include "core/Resources.h"
#include "engine/HistoryFiles.h"
#include "game/MainWindow.h"
#include "game/SidePanels.h"
#include "game/TableLayout.h"
#include "platform/Checked.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/ProgramState.h"
#include "words/Words.generated.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>

Q_LOGGING_CATEGORY(lcGifRec, "zorvak.game.gif")

GifRecorderState GifRec;
namespace {
// Puts back the whole state, ScreenCaptureUnavailable included. ClearRecording leaves that flag
// alone, so a refused screen grab still counts in the next round.
const TStateReset GifRecReset([] { GifRec = GifRecorderState{}; });
}

namespace {

constexpr int NoticeWidth = 175;
constexpr int NoticeHeight = 40;
// Name clashes within one second get "_2", "_3", ... before ".gif".
constexpr int MaxNameSuffix = 99;

// The pixel loops read rows through QRgb pointers and so need this 32-bit layout. Its top byte
// carries no colour, which is why they mask with 0xFFFFFF.
QImage Opaque(const QImage& img) {
    return img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
}

// A grab that is null, of the wrong size, or wholly black is what displays
// that forbid reading the screen give back.
bool UsableScreenPicture(const QImage& img, const QSize& wanted) {
    if (img.isNull() || img.size() != wanted) return false;
    const QImage rgb = Opaque(img);
    // The first pixel that is not black ends the scan, so an ordinary picture is accepted early
    // and only a black one is read to the end.
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] & 0xFFFFFFu) != 0) return true;
    }
    return false;
}

QImage GrabScreenRect(const QRect& r) {
    // Offscreen and Wayland cannot (or may not) read what is on the screen.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
        platform.startsWith(QLatin1String("wayland")))
        return QImage();
    QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return QImage();
    // The grab counts from the screen's own corner: on a screen that starts at x = 1920, a window
    // at x = 2000 is grabbed from 80.
    const QPoint origin = screen->geometry().topLeft();
    QImage img =
        screen->grabWindow(0, r.x() - origin.x(), r.y() - origin.y(), r.width(), r.height())
            .toImage();
    // A scaled display gives more pixels than r asks for. The picture is brought back to r's size,
    // which UsableScreenPicture insists on.
    img.setDevicePixelRatio(1);
    if (img.size() != r.size() && !img.isNull())
        img = img.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

// Has the widget draw itself, so it works where the screen cannot be read, but shows no window
// frame and no other windows.
QImage ClientPicture(QWidget& window) {
    QImage img = window.grab().toImage();
    img.setDevicePixelRatio(1);
    if (img.size() != window.size() && !img.isNull())
        img = img.scaled(window.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Opaque(img);
}

// The part of `now` at `part`, with the pixels that `before` shows the same
// made clear: the file leaves them as shown, and they pack to next to
// nothing.
QImage ChangedPixels(const QImage& now, const QImage& before, const QRect& part) {
    QImage out = Opaque(now).copy(part).convertToFormat(QImage::Format_ARGB32);
    // Without an earlier picture of the same size there is nothing to compare with, and the part
    // stays opaque throughout.
    if (before.size() != now.size()) return out;
    const QImage old = Opaque(before);
    for (int y = 0; y < out.height(); ++y) {
        // `old` is a whole frame but `out` only the part, so the part's corner is added: with the
        // part at (40, 30), pixel (2, 1) of `out` is compared with (42, 31) of `old`.
        const QRgb* was = reinterpret_cast<const QRgb*>(old.constScanLine(part.y() + y)) + part.x();
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (!((line[x] ^ was[x]) & 0xFFFFFFu)) line[x] = 0;
    }
    return out;
}

void ClearRecording() {
    GifRec.Frames.clear();
    GifRec.RecordedFrameCount = 0;
    GifRec.LastRecordedFrame = QImage();
}

void SaveFailed(const QString& why) {
    qCWarning(lcGifRec) << "recording not saved:" << why;
    Dialogs::ErrorBox(W::GifSaveFailed() + QStringLiteral("\n") + why);
}

// The notice over the middle of the window, painted at once.
std::unique_ptr<ImageControl> ShowNotice(TForm1& form) {
    // A half goes to the even neighbour: in a window 800 wide, 400 - 87.5 = 312.5 gives 312.
    const int left = RoundHalfEven(form.width() / 2.0 - NoticeWidth / 2.0);
    const int top = RoundHalfEven(form.height() / 2.0 - NoticeHeight / 2.0);
    auto notice = std::make_unique<ImageControl>(&form, QStringLiteral("GifNotice"));
    notice->SetBounds(left, top, NoticeWidth, NoticeHeight);
    notice->Picture().fill(Qt::transparent);
    DrawBackgroundUnder(notice->Picture(), left, top);
    QImage bar = MenuPicture(QStringLiteral("AdvBar3"));
    if (!bar.isNull()) {
        ResizePngBilinear(bar, NoticeWidth, NoticeHeight);
        DrawPictureAt(notice->Picture(), 0, 0, bar);
    }
    TCanvas canvas(&notice->Picture());
    canvas.Font.SetName(Core.FontDecor);
    canvas.Font.SetHeight(ScaleFontSize(20, "serif"));
    canvas.Font.SetBold(false);
    canvas.Font.SetItalic(false);
    canvas.Font.Color = clRed;
    canvas.Brush.Style = TBrushStyle::bsClear;
    DrawTextCentered(W::GifCreating(), 0, NoticeWidth, 10, canvas);
    notice->show();
    notice->raise();
    // The caller goes on to write the file without returning to the event loop, so a mere update()
    // would be painted too late.
    notice->repaint();
    return notice;
}

// Tells whether anything of one window was painted since it was last
// taken: a still table then costs no new picture of the window at all.
class PaintWatcher : public QObject {
public:
    // The filter sits on the application, not on the window, so that paints of child widgets are
    // seen too. It is installed once; later calls only change the window and mark it as painted.
    void Watch(QWidget& window) {
        if (!installed_) {
            QCoreApplication::instance()->installEventFilter(this);
            installed_ = true;
        }
        window_ = &window;
        painted_ = true;
    }
    // Whether to take the window now; the answer starts the next interval.
    bool TakeChanged() {
        const bool changed = painted_;
        painted_ = false;
        return changed;
    }
    // Paints of our own picture-taking are not changes.
    bool Taking = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A child counts through its top-level window, while a dialog is a window of its own and
        // does not. The pointer turns null when the watched window is destroyed, hence the test.
        if (e->type() == QEvent::Paint && !Taking && !painted_ && window_ &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window_)
            painted_ = true;
        // The filter only looks on: false lets the event reach its widget.
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool painted_ = true;
    bool installed_ = false;
};

PaintWatcher& Watcher() {
    static auto* w = new PaintWatcher; // lives as long as the application
    return *w;
}

} // namespace

// CaptureGifFrame grabs through this variable, so another function can be put in its place.
std::function<QImage(const QRect& r)> CaptureScreenRect = GrabScreenRect;

// Compares colours only and ignores the top byte. Two null images are equal; a null and a real one
// differ by size.
bool GifFramesEqual(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    if (a.isNull()) return true;
    const QImage x = Opaque(a), y = Opaque(b);
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if ((p[col] ^ q[col]) & 0xFFFFFFu) return false;
    }
    return true;
}

QString GifFileName(const QDateTime& when) {
    // Written as "yyyy mm dd" and "hh nn ss" with the blanks made dots.
    QString date = when.date().toString(QStringLiteral("yyyy MM dd"));
    // 14:07:09 ends up as 14.07.09, as colons are not allowed in Windows file names.
    QString time = when.time().toString(QStringLiteral("HH mm ss"));
    date.replace(QLatin1Char(' '), QLatin1Char('.'));
    time.replace(QLatin1Char(' '), QLatin1Char('.'));
    return date + QLatin1Char('-') + time + QStringLiteral(".gif");
}

// Takes the first frame at once and leaves the timer alone, unlike StartRoundRecording.
void StartGifRecording(QWidget& window) {
    ClearRecording();
    CaptureGifFrame(window);
}

void CaptureGifFrame(QWidget& window) {
    // Once the limit is reached further pictures are dropped, so a long round keeps its beginning.
    if (!Core.SaveGamesAsGif || GifRec.RecordedFrameCount >= MaxGifFrames) return;
    QImage f;
    if (Core.GifCaptureMode == 2 && !GifRec.ScreenCaptureUnavailable) {
        const QRect outer = window.frameGeometry();
        f = CaptureScreenRect(outer);
        if (!UsableScreenPicture(f, outer.size())) {
            // Set before the message: its modal loop lets TimerGIF tick.
            GifRec.ScreenCaptureUnavailable = true;
            f = QImage();
            Dialogs::ShowMessage(W::GifScreenCaptureUnavailable());
            // Ticks during the message may have filled the recording, or the setting may have
            // changed, so the entry conditions are tested again.
            if (!Core.SaveGamesAsGif || GifRec.RecordedFrameCount >= MaxGifFrames) return;
        } else {
            f = Opaque(f);
        }
    }
    if (f.isNull()) {
        // Taking the picture makes the widgets paint. Counted as a change, that would bring a new
        // picture at each tick, even of a still table.
        Watcher().Taking = true;
        f = ClientPicture(window);
        Watcher().Taking = false;
    }
    if (f.isNull()) return;
    std::optional<TKeptGifFrame> kept = KeepGifFrame(
        f, GifRec.RecordedFrameCount > 0 ? GifRec.LastRecordedFrame : QImage(), Core.GifFrameDelay);
    // An unchanged picture adds no frame and does not lengthen the one before, so still stretches
    // play back shorter than they were.
    if (!kept) return;
    GifRec.Frames.push_back(std::move(*kept));
    GifRec.RecordedFrameCount += 1;
    // Kept in full colour, not as reduced to the palette, so that the next comparison sees real
    // changes only.
    GifRec.LastRecordedFrame = f;
}

std::optional<TKeptGifFrame> KeepGifFrame(const QImage& now, const QImage& before,
                                          int32_t delayMs) {
    QRect part = now.rect();
    if (!before.isNull()) {
        part = ChangedGifArea(now, before);
        if (part.isEmpty()) return std::nullopt;
    }
    // Kept reduced to its palette, and only where it differs from the frame
    // before: a round of 250 frames then holds a few megabytes, not hundreds.
    const QImage changed = before.isNull() ? Opaque(now) : ChangedPixels(now, before, part);
    return PackGifFrame(GifWriter::ReduceToIndexed8(changed), delayMs, part.topLeft(), now.size());
}

TKeptGifFrame PackGifFrame(const QImage& indexed8, int32_t delayMs, QPoint at, QSize frameSize) {
    TKeptGifFrame kept;
    kept.Size = frameSize.isEmpty() ? indexed8.size() : frameSize;
    kept.Part = QRect(at, indexed8.size());
    kept.Palette = indexed8.colorTable();
    kept.DelayMs = delayMs;
    const int w = indexed8.width();
    QByteArray rows;
    rows.reserve(qsizetype(w) * indexed8.height());
    // Rows are joined without the padding Qt adds to reach a multiple of 4 bytes: a part 10 wide
    // takes 12 bytes a row in the image but 10 here. UnpackGifFrame counts on exactly width times
    // height bytes.
    for (int y = 0; y < indexed8.height(); ++y)
        rows.append(reinterpret_cast<const char*>(indexed8.constScanLine(y)), w);
    // Level 1 is the fastest compression; this runs while the game is being played.
    kept.PackedIndexes = qCompress(rows, 1);
    return kept;
}

// Finds the smallest rectangle around the differing pixels: empty when there are none, the whole
// picture when the sizes differ.
QRect ChangedGifArea(const QImage& now, const QImage& before) {
    if (now.size() != before.size() || now.isNull()) return now.rect();
    const QImage a = Opaque(now), b = Opaque(before);
    // Starting values lie outside the picture, so the first differing row replaces them; right
    // still at -1 means no row differed.
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int x = 0;
        while (x < a.width() && !((p[x] ^ q[x]) & 0xFFFFFFu))
            ++x;
        if (x == a.width()) continue;
        // Needs no lower bound, since the pixel at x is known to differ. With differences at 5 and
        // 9 in a row of 20, x stops at 5 and last comes down from 19 to 9.
        int last = a.width() - 1;
        while (!((p[last] ^ q[last]) & 0xFFFFFFu))
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A frame whose measures, palette or data do not fit together comes back with a null image, which
// WriteGameGif skips.
GifWriter::Frame UnpackGifFrame(const TKeptGifFrame& kept) {
    const QRect& r = kept.Part;
    const int w = r.width(), h = r.height();
    if (w <= 0 || h <= 0 || !QRect(QPoint(), kept.Size).contains(r) || kept.Palette.isEmpty())
        return {QImage(), kept.DelayMs, {}};
    const QByteArray rows = qUncompress(kept.PackedIndexes);
    // Must hold before the copying below, which reads width times height bytes from the buffer.
    if (rows.size() != qsizetype(w) * h) return {QImage(), kept.DelayMs, {}};
    QImage image(r.size(), QImage::Format_Indexed8);
    image.setColorTable(kept.Palette);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), rows.constData() + qsizetype(y) * w, size_t(w));
    return {image, kept.DelayMs, r.topLeft()};
}

QString WriteGameGif() {
    // Taken out and cleared first, so the recording is empty afterwards on each way out, failures
    // included.
    std::vector<TKeptGifFrame> kept = std::move(GifRec.Frames);
    ClearRecording();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const TKeptGifFrame& k) { return k.Size.isEmpty(); }),
               kept.end());
    if (kept.empty()) return QString();

    const QString folder = Folders::ProgramFolder() + QStringLiteral("GIFGame");
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        SaveFailed(QDir::toNativeSeparators(folder));
        return QString();
    }
    // From the first recording on, the history's dates follow its pattern.
    History.ShortDateFormat = QStringLiteral("yyyy MM dd");
    const QString name = GifFileName(Clock::Now());

    // One frame's part unpacked at a time: the round is never held whole,
    // and no frame is made whole again.
    QSize screen;
    // The canvas takes the largest width and the largest height: frames of 800 x 600 and 640 x 700
    // give 800 x 700.
    for (const TKeptGifFrame& k : kept)
        screen = screen.expandedTo(k.Size);
    GifWriter::Encoder encoder(screen);
    // Has to come before the loop, which hands over each delay together with its frame.
    kept.back().DelayMs = LastGifFrameDelayMs;
    for (TKeptGifFrame& k : kept) {
        const GifWriter::Frame frame = UnpackGifFrame(k);
        // Frees the packed data at once, so memory shrinks while the encoder's output grows.
        k = TKeptGifFrame{};
        if (frame.Image.isNull()) continue;
        if (!encoder.Add(frame)) break;
    }
    kept.clear();
    QString why;
    const QByteArray bytes = encoder.Finish(&why);
    if (bytes.isEmpty()) {
        SaveFailed(why);
        return QString();
    }

    // Written whole under a temporary name, then moved into place, so a
    // failed write never leaves a broken recording behind.
    QTemporaryFile tmp(folder + QStringLiteral("/.recording-XXXXXX"));
    // The flush is checked as well, because write() may have filled only a buffer. Lying in the
    // target folder, the file can be moved by a plain rename.
    if (!tmp.open() || tmp.write(bytes) != bytes.size() || !tmp.flush()) {
        SaveFailed(tmp.errorString());
        return QString();
    }
    tmp.close();
    const QString stem = name.chopped(4);
    for (int n = 1; n <= MaxNameSuffix; ++n) {
        const QString target =
            folder + QLatin1Char('/') + (n == 1 ? name : stem + QStringLiteral("_%1.gif").arg(n));
        // A taken name leads to the next suffix, and so does a rename that fails.
        if (QFileInfo::exists(target)) continue;
        if (tmp.rename(target)) {
            // After the rename this object stands for the target and would delete it when
            // destroyed. On the earlier returns that deletion is wanted.
            tmp.setAutoRemove(false);
            // Qt creates temporary files for the owner alone; this lets other users read the
            // recording.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
            return target;
        }
    }
    SaveFailed(QDir::toNativeSeparators(folder + QLatin1Char('/') + name));
    return QString();
}

void StartRoundRecording(TForm1& form) {
    if (!Core.SaveGamesAsGif) return;
    QImage felt;
    try {
        // If the picture cannot be loaded, the present background stays and the recording starts
        // all the same.
        if (LoadPngFromModule(QStringLiteral("GIFBackGr"), QString(), felt) && !felt.isNull())
            Core.BackgroundJpeg = felt.convertToFormat(QImage::Format_RGB32);
    } catch (const std::exception& e) {
        qCWarning(lcGifRec) << "recording felt not loaded:" << e.what();
    }
    ClearRecording();
    Watcher().Watch(form);
    // Looks for a change ten times a second; how fast the file plays is set apart from this, by
    // Core.GifFrameDelay.
    form.TimerGIF->setInterval(100);
    form.TimerGIF->start();
    // The first frame waits for the dealt table (TakeFirstGifFrame): taken
    // now it would show what the window showed before the round.
}

void CaptureGifFrame(TForm1& form) {
    // The cast picks the QWidget overload; without it this function would call itself without end.
    CaptureGifFrame(static_cast<QWidget&>(form));
}

void TakeFirstGifFrame(TForm1& form) {
    if (form.TimerGIF->isActive() && GifRec.RecordedFrameCount == 0) CaptureGifFrame(form);
}

void CaptureGifFrameOnTick(TForm1& form) {
    // The window's own picture changes only by being painted; the screen
    // under it may change by other windows too.
    const bool windowPicture = Core.GifCaptureMode != 2 || GifRec.ScreenCaptureUnavailable;
    // TakeChanged() stands first so that each tick resets its mark, even where another condition
    // would be enough.
    if (Watcher().TakeChanged() || !windowPicture || GifRec.RecordedFrameCount == 0)
        CaptureGifFrame(form);
}

void SaveGameGif(TForm1& form) {
    // Stopped before anything else, so that no tick adds frames while an error box is open.
    form.TimerGIF->stop();
    if (!Core.SaveGamesAsGif) {
        ClearRecording();
        return;
    }
    std::unique_ptr<ImageControl> notice;
    if (!GifRec.Frames.empty()) {
        form.RxGIFAn1->hide();
        notice = ShowNotice(form);
    }
    WriteGameGif();
    notice.reset();
    form.ImageStol->update();
}

void StopRecordingOnDisconnect(TForm1& form) {
    // Either a running timer or waiting frames is enough to save. After a save both are gone, so a
    // second call does nothing.
    if (!form.TimerGIF->isActive() && GifRec.Frames.empty()) return;
    SaveGameGif(form);
}
