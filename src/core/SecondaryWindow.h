#pragma once
// The base of every secondary window: a modal dialog in one of the four
// looks the player chooses (grey designs 1 to 3 and purple), closed by Esc,
// that plays "WOpenFo" when it opens, gives its skinned buttons the chosen
// button skin and its controls the chosen cursors, and in the purple look
// paints its background and caption pictures from the graphics library and
// animates its 48 x 48 icon strip.
//
// A window is made with new and frees itself when it closes:
//     (new TFormSpeed(Form1))->exec();
#include "core/Canvas.h"

#include <QCursor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

class ImageControl;
class QAbstractButton;
class QTimer;

// ---- Colours of the purple look ----
inline constexpr TColor ButtonFontColour = 0x32AFC8; // buttons and labels
inline constexpr TColor EditColour = 0xE20088;       // edit and list controls

// ---- Cursor sets, indexed by Core.OwnCursor ----
// Negative numbers and 0 are the system's cursors (0 arrow, -21 hand,
// -11 hourglass, -4 I-beam); 31 to 34 the program's own.
inline constexpr int CursorArrowSet[2] = {0, 31};
inline constexpr int CursorHandSet[2] = {-21, 32};
inline constexpr int CursorWaitSet[2] = {-11, 33};
inline constexpr int CursorIBeamSet[2] = {-4, 34};

// The cursor of an identifier. The program's own (31 arrow, 32 hand,
// 33 hourglass, 34 I-beam) come from its cursor resources the first time
// they are asked for, unless SetScreenCursor put one there before; any other
// number is the system arrow.
QCursor ScreenCursor(int id);
void SetScreenCursor(int id, const QCursor& cursor);
// The arrow, hand and I-beam of the set chosen by Core.OwnCursor.
QCursor ArrowCursor();
QCursor HandCursor();
QCursor IBeamCursor();
// The cursors by kind of control over `root` and everything in it: the
// arrow on windows, pages, frames and labels; the hand on buttons, check
// boxes, radio buttons, combo boxes, sliders, tab bars and spin arrows; the
// I-beam on text fields (also those inside spin and combo boxes).
void ApplyCursorsByKind(QWidget* root);

// ---- The looks ----
enum class TWindowLook { Grey1, Grey2, Grey3, Purple };
// From Core.PurpleDesign and Core.AuxDesign (an AuxDesign outside 1..3 is
// design 2).
TWindowLook CurrentWindowLook();
// Back to grey design 2 for the whole program.
void FallBackToDesign2();
// The font size of a slot ("decor", "serif", "fixed", "conew") scaled by its
// percentage; 0 for another slot.
int SlotFontSize(int nominal, const QString& slot);
// A font of `family` at a nominal pixel height scaled by the slot's
// percentage (at least one pixel), in the faces of the interface language.
QFont SlotFont(const QString& family, int nominal, const char* slot, bool bold = false,
               bool italic = false);
// The same in the serif family (Core.FontSerif) and slot.
QFont SerifFont(int nominal, bool bold = false);
// The colour of a control's own text (its palette's WindowText).
void SetTextColour(QWidget* w, TColor colour);

// How far in from each end of a design-2 caption plate its words may begin.
inline constexpr int CaptionPlateEnd = 24;
struct TCaptionArt;
// The font of a design-2 caption word, before it is fitted to its plate.
QFont CaptionPlateFont(const TCaptionArt& art);

// The caption of a window in the grey looks, drawn into its caption area
// (Image0) after clearing it with the button face.
struct TCaptionArt {
    // Design 1: a picture of the window's name from the graphics library.
    QString Design1Picture;
    QPoint Design1At;
    // Design 2: the program's "GCap" + width picture, and on it the word in
    // upper case, bold, yellow with a shadow, in the serif font, centred
    // across the caption area.
    int CapWidth = 300;
    // Above 0: the "GCap" picture is resized to this width (its height
    // kept) before it is drawn.
    int CapResizeWidth = 0;
    QPoint CapAt;
    QString CapText; // in the interface language; upper-cased when drawn
    int CapTextY = 10;
    int CapFontSize = 40; // nominal, scaled by the serif slot
    // Design 3: the program's ribbon "GLenta" + width "x" height and over it
    // a picture of the window's name from the graphics library.
    QString Ribbon = QStringLiteral("GLenta280x090");
    QPoint RibbonAt;
    QString Design3Picture;
    QPoint Design3At;
    // Not empty: the name picture is resized to this size before it is drawn.
    QSize Design3Size;
    // Heights of the caption area in designs 1, 2 and 3.
    int Heights[3] = {48, 64, 90};
    // A window painted over a picture of its own: the caption area shows the
    // part of it that lies under the area instead of the button face.
    QImage Underlay;
};

class TSecondaryWindow : public QDialog {
    Q_OBJECT
public:
    // `shortName` names the graphics library's pictures of the window:
    // "GForm" + shortName (JPEG background of the purple look), "GForm" +
    // shortName + language code (PNG caption of the purple look) and
    // "GIcon48" + shortName (PNG strip of 48 x 48 frames). Loading them is
    // the test that the library is there: without it the program goes back
    // to grey design 2, without a message. A window whose strip has another
    // name gives it as `iconStrip`.
    TSecondaryWindow(const QString& objectName, const QString& shortName, QWidget* parent = nullptr,
                     const QString& iconStrip = QString());
    ~TSecondaryWindow() override;

    // Plays "WOpenFo" (when PlaysOpenSound and sound is on), then shows the
    // window modally.
    int exec() override;

    // The look of this showing, fixed when the window is shown.
    TWindowLook Look() const { return look_; }

    // The caption area of the grey looks and the red line under it; the
    // derived window places them in LayoutForLook.
    ImageControl* Image0 = nullptr;
    QWidget* Panel1 = nullptr;
    // The icon-strip timer: draws the next frame in the purple look only.
    QTimer* Timer48 = nullptr;

    // The purple look's pictures (null when the library lacks them).
    QImage Background;
    QImage CaptionPicture;
    QImage IconStrip;
    // Where the strip's frames are drawn, how many it has, and the current
    // frame (a window may keep the frame program-wide: SetIconFrameStore).
    QPoint IconAt{10, 10};
    int IconFrames = 10;
    uint8_t IconFrame() const { return *iconFrame_; }
    void SetIconFrameStore(uint8_t* store) { iconFrame_ = store ? store : &ownIconFrame_; }

    // The window's own picture, client size, painted under its controls.
    QImage Canvas;

    // Esc closes the window (the default); a few windows close only with
    // their buttons.
    bool EscCloses = true;
    bool PlaysOpenSound = true;
    // The purple look paints the library's caption picture over the
    // background (a window with a caption picture of its own turns it off).
    bool PaintsCaptionPicture = true;

    // Fits the texts of the window's labels, check boxes and radio buttons
    // to their boxes (FitTextToBox: smaller down to a readable floor, then
    // wrapped). Runs once the window has been shown and filled; a window that
    // changes its texts later, or may widen a box, calls or extends it.
    virtual void FitTexts();

    // The click effect of buttons: the ripple when Core.SaluteButtons is 1.
    static void ClickEffect();
    // Runs `handler` on a click of `button`, after the click effect.
    void OnButtonClick(QAbstractButton* button, std::function<void()> handler);

    // Lays the window out for the current look now (also done on show).
    void ApplyLook();
    // Timer48's tick: the next frame of the icon strip, in the purple look.
    void Timer48Timer();

protected:
    // Places and colours the window's own controls for the look; the base
    // has set the window colour, the buttons' skin colours, the caption
    // area's visibility and the client size (DesignSize) before.
    virtual void LayoutForLook(TWindowLook look);
    // The client size of the window in a look (the designed size by default).
    virtual QSize DesignSize(TWindowLook look) const;
    // The caption pictures of the grey looks.
    virtual TCaptionArt CaptionArt() const;
    // The cursors of the chosen set by kind of control; a window with
    // clickable pictures adds their hands after calling this.
    virtual void SetCursors();

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    // The designed client size (purple look and the default of DesignSize).
    QSize designedSize_{400, 300};

private:
    void LoadLookPictures();
    // Draws the caption of a grey look; false when a picture of the
    // graphics library was missing (the look has then fallen back).
    bool DrawGreyCaption(TWindowLook look);
    // Design 2: makes the caption plate wide enough for its word at the
    // readable floor between its end ornaments, widening the caption area
    // and, where the window is too narrow for it, the window.
    void PlaceCaptionPlate(const TCaptionArt& art);
    void RebuildCanvas();

    QString shortName_;
    QString iconStrip_;
    TWindowLook look_ = TWindowLook::Grey2;
    bool picturesMissing_ = false; // the library is there but lacks one
    uint8_t ownIconFrame_ = 0;
    uint8_t* iconFrame_ = &ownIconFrame_;
    // Where design 2's plate lies on the caption area, and its width.
    int plateLeft_ = 0, plateWidth_ = 0;
};
