#pragma once
// Recording each round of a game as an animated GIF: while the round runs
// the window is taken every 100 ms (the window's TimerGIF) and kept as a
// new frame whenever it changed; the round's end writes the frames to
// "GIFGame/<date>-<time>.gif" in the program folder.
//
// What the main window calls:
//   StartRoundRecording(form)      from StartRound, when Core.SaveGamesAsGif
//   TakeFirstGifFrame(form)        once the round's table is dealt and drawn
//   CaptureGifFrameOnTick(form)    on every TimerGIF tick
//   CaptureGifFrame(form)          at a round's end before the save
//   SaveGameGif(form)              at a round's end, and from the close
//                                  question and "Exit to menu" while a round's
//                                  table is up and TimerGIF runs
//   StopRecordingOnDisconnect(form) when a LAN game ends by a disconnection
#include "platform/GifWriter.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class TForm1;

// A frame as the recording keeps it until the save: the rectangle in which
// it differs from the frame kept before (all of it for the first frame and
// after a change of size), the pixels in it that stayed the same clear,
// reduced to a palette of its own and kept as its indexes, row by row,
// packed with zlib. A table scene changes in a card's
// rectangle or two from frame to frame, so a round of 250 frames holds a few
// megabytes.
struct TKeptGifFrame {
    QSize Size; // the whole frame
    QRect Part; // what is kept of it, in the frame
    QVector<QRgb> Palette;
    QByteArray PackedIndexes;
    int32_t DelayMs = 0;
    // What the frame costs in memory.
    qsizetype HeldBytes() const {
        return PackedIndexes.size() + Palette.size() * qsizetype(sizeof(QRgb));
    }
};
// The window's picture `now` as the recording keeps it after the frame kept
// before it (null for the first frame); nothing when the two are the same.
std::optional<TKeptGifFrame> KeepGifFrame(const QImage& now, const QImage& before, int32_t delayMs);
// Packs a picture reduced to its palette (Format_Indexed8) as the part at
// `at` of a frame of `frameSize` (empty: the picture is the whole frame).
TKeptGifFrame PackGifFrame(const QImage& indexed8, int32_t delayMs, QPoint at = QPoint(),
                           QSize frameSize = QSize());
// The kept part as a frame at its place; over the frames before it, it
// shows the whole picture that was taken.
GifWriter::Frame UnpackGifFrame(const TKeptGifFrame& kept);
// The rectangle in which two pictures of one size differ (alpha ignored);
// empty when they are the same.
QRect ChangedGifArea(const QImage& now, const QImage& before);
// Program-wide values of the recording. A test resets them with
// `GifRec = GifRecorderState{}`.
struct GifRecorderState {
    // Frames kept in the current round, 0 to MaxGifFrames.
    int32_t RecordedFrameCount = 0;
    // The last frame kept, for the change test and the next frame's
    // difference; null outside a recording.
    QImage LastRecordedFrame;
    // The round's frames, each with its display time, each kept as its
    // difference from the one before, reduced and packed when it was taken.
    std::vector<TKeptGifFrame> Frames;
    // The screen cannot be read on this display: capture mode 2 records the
    // window's own picture for the rest of the run (the player is told once).
    bool ScreenCaptureUnavailable = false;
};
extern GifRecorderState GifRec;

inline constexpr int32_t MaxGifFrames = 250;
inline constexpr int32_t LastGifFrameDelayMs = 5000;

// Same size and the same pixels (alpha ignored).
bool GifFramesEqual(const QImage& a, const QImage& b);

// A picture of the screen area `r` (screen coordinates), or a null picture
// when the display does not let the screen be read. Tests may replace it.
extern std::function<QImage(const QRect& r)> CaptureScreenRect;

// "2026.12.14-16.05.09.gif" for 14 December 2026, 16:05:09.
QString GifFileName(const QDateTime& when);

// ---- The recording on any window (the main window's parts below) ----
// Clears the frames and takes the first one.
void StartGifRecording(QWidget& window);
// Takes one picture of the window (mode 1: its client area as drawn; mode 2:
// the screen under the whole window, frame included) and keeps it when it
// differs from the last one kept. Nothing when recording is off or 250
// frames are kept.
void CaptureGifFrame(QWidget& window);
// Writes the round's frames (the last shown for 5 s) to a new file in
// "GIFGame" and ends the recording; the frames are cleared whatever happens.
// No frames: nothing is written. A failure is told through an error box.
// Returns the file written, or an empty text.
QString WriteGameGif();

// ---- The main window ----
// What StartRound does for the recording: the felt "GIFBackGr" under the
// table, a cleared recording, TimerGIF on at 100 ms.
void StartRoundRecording(TForm1& form);
// The round's first frame, the dealt table; nothing when a frame is kept
// already or the round is not recorded.
void TakeFirstGifFrame(TForm1& form);
void CaptureGifFrame(TForm1& form);
// A TimerGIF tick: the window is taken only when something of it was
// painted since the last tick.
void CaptureGifFrameOnTick(TForm1& form);
// Shows the "Creating a GIF..." notice, writes the file and stops TimerGIF.
// Nothing when recording is off.
void SaveGameGif(TForm1& form);
// A LAN game that ended by a disconnection: the round so far is saved when
// it was being recorded.
void StopRecordingOnDisconnect(TForm1& form);
