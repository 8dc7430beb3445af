#pragma once
// The title screen shown at every start: a black picture with two bevelled
// frames, the release date, the version and two logos, the product title in
// large letters whose colours wander from letter to letter, and four gift
// boxes that run round between the two frames, leaving a trail.
//
// DrawIntroScreen(0, ...) prepares the picture once at start-up (and makes
// the start-up's line check of the local club file); the main window's
// 20 ms timer then calls DrawIntroFrame (mode 1) on every tick while the
// title screen shows, and ReleaseIntroScreen when the player leaves it.
#include <array>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>

#include "core/Canvas.h"
#include "platform/Array1.h"

inline constexpr int IntroRunnerCount = 4;
inline constexpr int IntroRingSize = 10;
inline constexpr int IntroMaxLetters = 10;
inline constexpr int IntroRunnerWidth = 60;
inline constexpr int IntroRunnerHeight = 70;
inline constexpr const char* IntroVersionText = "V 5.7f";
inline constexpr const char* IntroLogoName = "Logo";
// The four runner pictures of the main window's image list ImageList1
// (60 x 70 with alpha): "ImageList1_0" .. "ImageList1_3".
inline constexpr const char* IntroRunnerPictureStem = "ImageList1_";

using IntroRing = Array1<TColor, IntroRingSize>;
using IntroRunners = Array1<QPoint, IntroRunnerCount>;
using ReleaseDates = std::array<QString, 10>;
// The pictures of an image list, drawn by index from 0.
using IntroImageList = std::array<QImage, IntroRunnerCount>;

// The colours of the ring before it first moves (slots 1..10).
IntroRing IntroInitialRing();
// Where the four runners start: the corners of their track.
IntroRunners IntroRunnerStarts();

struct IntroState {
    // The off-screen title picture, as large as the main window; null before
    // the title screen is prepared and after it was left.
    QImage IntroBitmap;
    IntroRunners IntroRunnerPositions = IntroRunnerStarts();
    IntroRing IntroLetterColours = IntroInitialRing();
    int32_t IntroFrameCount = 0; // frames since the ring last moved, 0..10
    // The runner pictures PrepareIntroScreen loaded for DrawIntroFrame.
    IntroImageList RunnerPictures;
    // The window picture as the last frame left it (its cache key): a frame
    // copies only what it changed while the window still holds the picture.
    qint64 WindowShownKey = 0;
};
extern IntroState Intro;

// The release date in each interface language (the about window shows it
// too).
ReleaseDates ReleaseDateTexts();

// ---- The pure steps of a frame ----

// The letters of a title as the intro draws them (at most the first ten
// characters are drawn, one by one).
std::vector<QString> IntroTitleLetters(const QString& title);
// The x of each drawn letter: the centred start for the title's length, then
// the kerning of wide and narrow letters. One entry per drawn letter.
std::vector<int> IntroLetterPositions(const QString& title);
inline constexpr int IntroLetterTop = 175;
// The ring slot whose colour letter k (1..10) takes: 10 - k for letters 1..9,
// slot 10 for letter 10.
int IntroLetterSlot(int letter);
// The colour of letter k (1..10) with the ring as it stands.
TColor IntroLetterColour(const IntroRing& ring, int letter);
// Step 5 of a frame: every tenth frame the ring moves one step (slot i takes
// slot i + 1's colour, slot 10 the old slot 1), then the count grows.
void AdvanceIntroRing(IntroRing& ring, int32_t& frameCount);
// One step of runner 1..4 round the track (155, 68)-(550, 362), clockwise,
// one pixel a frame, a corner taken diagonally.
void StepIntroRunner(int runner, QPoint& position);

// ---- Drawing ----

// Mode 0 prepares: checks the local club file (sets Club.ClubFileMalformed
// when it exists; a well-formed file flagged Russian switches the language
// to Russian unless the settings file gave a language), creates IntroBitmap
// at the size of `window`, draws the frames, date, version and logos, and
// puts runners, ring and frame count to their start. Shows nothing.
// Mode 1 draws the next frame into IntroBitmap, copies it to `window` and
// moves the runners; the list's pictures are drawn opaque, silver where they
// are transparent. Mode 1 without a prepared picture does nothing.
// The first frame copies the whole picture; later frames copy only the parts
// they drew (the letters and the runners), as long as `window` holds what the
// frame before left there. `changed` (when given) receives the parts of
// `window` that were copied.
void DrawIntroScreen(uint8_t mode, const QString& title, const ReleaseDates& releaseDates,
                     const QString& version, QImage& window, const IntroImageList& imageList,
                     QRegion* changed = nullptr);

// The runner pictures from the program's resources; a missing one stays
// null and is not drawn.
IntroImageList LoadIntroImageList();

// What the start-up calls (mode 0) and what the main window's timer calls on
// each tick while the title screen shows (mode 1), with the title of the
// current language, the release dates, the version and the runner pictures.
void PrepareIntroScreen(QImage& window);
// Returns the parts of `window` the frame changed, for the control to repaint.
QRegion DrawIntroFrame(QImage& window);
// Leaving the title screen: the picture is released.
void ReleaseIntroScreen();
