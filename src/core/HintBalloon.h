#pragma once
// Balloon hints: small borderless pop-ups with rounded corners and an arrow
// that points at a control, holding a title with an optional icon and a
// word-wrapped text, or a picture. They never take the focus from the
// window under them and go away when clicked, when the user clicks
// elsewhere, when their time runs out or through CloseHintBalloons.
//
// Placement and shape are pure functions (below the window classes), so
// they are tested without windows.
#include "core/Canvas.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QTimer;
class QVariantAnimation;

enum TALHintBalloonMsgType { bmtInfo, bmtError, bmtWarning, bmtNone };
// Where the balloon stands relative to the point it points at.
enum TALHintBalloonArrowPosition { bapTopLeft, bapTopRight, bapBottomLeft, bapBottomRight };
enum TALHintBalloonAnimationType {
    batNone,
    batBlend,
    batCenter,
    batSlideLeftToRight,
    batSlideRightToLeft,
    batSlideTopToBottom,
    batSlideBottomToTop,
    batWipeLeftToRight,
    batWipeRightToLeft,
    batWipeTopToBottom,
    batWipeBottomToTop
};

constexpr int BalloonArrowHeight = 20;
constexpr int BalloonArrowWidth = 20;
constexpr int BalloonArrowOffset = 20;

class TALHintBalloon;
// Fills a balloon's main panel and sizes it.
using TALHintBalloonCreateContentProcess = std::function<void(TALHintBalloon*)>;

// ---- Content descriptions: 'name=value' entries joined by ';' ----
QString BalloonDescription(const std::vector<std::pair<QString, QString>>& entries);
QString BalloonValue(const QString& description, const QString& name);
QString AppendBalloonValue(const QString& description, const QString& name, const QString& value);

class TALHintBalloon : public QWidget {
    Q_OBJECT
public:
    // A top-level balloon; it frees itself when it goes away.
    TALHintBalloon();
    ~TALHintBalloon() override;

    QWidget* MainPanel() const { return mainPanel_; }
    QString CustomProperty;
    int BorderWidth = 1;
    QString YFontName = QStringLiteral("MS Sans Serif");
    int YFSize = 8;
    TColor YBorderColor = 0;
    TColor YFColor1 = clWindowText;
    TColor YFColor2 = clWindowText;
    TColor YBGColor = clInfoBk;

    void ShowHintBalloon(const TALHintBalloonCreateContentProcess& content, int left, int top,
                         QWidget* source, int duration, TALHintBalloonArrowPosition arrow,
                         TALHintBalloonAnimationType animation, unsigned animationSpeed);
    static uint32_t TranslateAnimation(TALHintBalloonAnimationType animation);

    TALHintBalloonArrowPosition ArrowPosition() const { return arrow_; }
    // The window's shape as placed (the mask may still be growing while
    // the balloon is animated in).
    const QRegion& Shape() const { return shape_; }
    // Hides the balloon now and frees it from the event loop.
    void Release();
    bool Releasing() const { return releasing_; }
    // A click on the balloon or on any of its controls.
    void OnFormClick() { Release(); }
    // The control the balloon points at (null for a bare point or once the
    // control is gone).
    QWidget* Source() const { return source_; }
    // Any click closes the balloon (on it, or elsewhere: the balloon never
    // takes the focus, so this is how it notices that the user moved on),
    // except one on the scroll bar of its own long text.
    bool ClosesOnPressAt(QObject* watched) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Reveal(double progress, TALHintBalloonAnimationType animation);
    void SetWindowShape(const QRegion& region);

    QWidget* mainPanel_;
    QPointer<QWidget> source_;
    TALHintBalloonArrowPosition arrow_ = bapTopLeft;
    QRegion shape_;
    QImage border_;
    QTimer* timer_ = nullptr;
    QVariantAnimation* animation_ = nullptr;
    bool releasing_ = false;
};

// Content procedures of the text and the picture balloon.
void CreateTextContent(TALHintBalloon* balloon);
void CreatePictureContent(TALHintBalloon* balloon);

class TALHintBalloonControl : public QObject {
    Q_OBJECT
public:
    explicit TALHintBalloonControl(QObject* owner = nullptr);

    int Duration = 0;
    TALHintBalloonAnimationType AnimationType = batBlend;
    unsigned AnimationSpeed = 300;
    QString FontName = QStringLiteral("MS Sans Serif");
    int FSize = 8;
    TColor BorderColor = 0;
    TColor FColor1 = clWindowText;
    TColor FColor2 = clWindowText;
    TColor BGColor = clInfoBk;

    // The last balloon this control showed; null once it is gone.
    QPointer<TALHintBalloon> FALHintBalloon;

    TALHintBalloon* ShowTextHintBalloon(TALHintBalloonMsgType msgType, const QString& title,
                                        const QString& text, int bestWidth, int left, int top,
                                        QWidget* source, TALHintBalloonArrowPosition arrow);
    TALHintBalloon* ShowPictureHintBalloon(const QString& imageFileName, int left, int top,
                                           QWidget* source, TALHintBalloonArrowPosition arrow);
    TALHintBalloon* ShowCustomHintBalloon(const TALHintBalloonCreateContentProcess& content,
                                          const QString& description, int left, int top,
                                          QWidget* source, TALHintBalloonArrowPosition arrow);
    // Closes every open balloon of the program; returns how many.
    static int CloseHintBalloons();
};

// What the windows call from their mouse-enter handlers. One balloon shows
// at a time: another open one is closed first, and while the control's own
// balloon is open a repeated call does nothing.
void ShowStyledTextBalloon(const QString& title, const QString& text, const QString& fontName,
                           TColor titleColour, TColor textColour, TColor backgroundColour,
                           TColor borderColour, int duration, int fontSize, int messageKind,
                           TALHintBalloonArrowPosition arrow, QWidget* control);
// A player's picture (History/<nick>.bmp in the program folder) during a
// tournament game. Nicks come from the server: one that could leave the
// History folder, or holds control characters, shows nothing. One balloon
// at a time, as for the text balloons.
void ShowPictureBalloon(const QString& playerName, TALHintBalloonArrowPosition arrow,
                        QWidget* image, bool tournamentGame);
// What the mouse-leave handlers call: closes every open balloon.
int CloseHintBalloons();
// The live balloons that are not going away, first shown first.
std::vector<TALHintBalloon*> OpenHintBalloons();

bool IsSafePictureNick(const QString& nick);

// A hint (tooltip) text as Qt must be given it so that it shows literally:
// Qt reads a text that looks like markup as rich text, so a nick such as
// "<img src=...>" would load a file and "<b>" would turn bold. Texts with
// nothing that looks like markup come back unchanged.
QString PlainHintText(const QString& text);

// ---- Placement (pure) ----
struct BalloonRoom {
    int X = 0, Y = 0;   // the point pointed at (the target's centre)
    int Hw = 0, Hh = 0; // half the target's width and height
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int MaxWidth = 0, MaxHeight = 0;
    TALHintBalloonArrowPosition Largest = bapTopLeft;
};
// The room around a target (a control's screen rectangle, or none for a
// bare point) on `screen`. Throws IntOverflow when an area does not fit in
// 32 bits.
BalloonRoom MeasureBalloonRoom(QPoint point, const std::optional<TRect>& target,
                               const TRect& screen);

struct BalloonPlacement {
    TALHintBalloonArrowPosition Arrow = bapTopLeft;
    int PanelTop = 0;
    int ClientWidth = 0, ClientHeight = 0;
    QPoint WindowPos;
    QPoint Anchor;
};
// Picks the arrow position for a panel of `panel` size (the requested one
// first, then the others in turn, else the roomiest corner) and places the
// window so the arrow's tip is at the target's corner.
BalloonPlacement PlaceBalloon(const BalloonRoom& room, const TRect& target, QSize panel,
                              TALHintBalloonArrowPosition requested);

struct BalloonShape {
    TRect Body;                    // rounded with a 7 x 7 corner ellipse
    std::array<QPoint, 3> Arrow{}; // the triangle
};
BalloonShape BalloonShapeFor(TALHintBalloonArrowPosition arrow, int width, int height);
// The pixels of a rounded rectangle (right and bottom exclusive).
QRegion RoundRectRegion(const TRect& r, int ellipseWidth, int ellipseHeight);
QRegion BalloonRegion(const BalloonShape& shape);
// The one-pixel frame along the inside of a region's edge, as a picture of
// `size` (opaque where the frame is).
QImage RegionFrame(const QRegion& region, QSize size, TColor colour);

// ---- Content layout (pure) ----
struct TextContentLayout {
    std::optional<TRect> Icon, Title;
    TRect Text;
    QSize Panel;
    bool Scroll = false;
};
// Lays out the text balloon: `iconSize` and `titleSize` when they exist,
// `textHeight(width)` the wrapped text's height at a label width.
TextContentLayout LayoutTextContent(std::optional<QSize> iconSize, std::optional<QSize> titleSize,
                                    const std::function<int(int)>& textHeight, int bestWidth,
                                    int maxWidth, int maxHeight);
// The picture balloon's image size: shrunk proportionally into the room.
QSize FitPicture(QSize picture, int maxWidth, int maxHeight);
