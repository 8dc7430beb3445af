// Balloon hints: placement, shape and content layout as tables, then real
// balloons on the offscreen screen (closing, lifetime, pictures) and a
// screenshot of one.
#include "core/HintBalloon.h"
#include "core/CoreState.h"
#include "platform/Checked.h"
#include "platform/ResourceModules.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks hint balloons from plain arithmetic up to painted pixels. The table tests pass sizes and
// rectangles through the layout steps in order: the room around a target decides the placement,
// and the placement's client size decides the shape. The tests on the Balloons fixture open real
// widgets and share the global Core, which is reset before and after each of them. Closing a
// balloon only schedules its deletion, so a test that expects the object itself to be gone must
// call FlushDeletes between the close and the check.
const TRect Screen{0, 0, 800, 600};

// Carries out the pending deleteLater calls of all objects at once. No event loop runs in these
// test bodies, so without this a closed balloon would stay allocated and a QPointer to it would
// not turn null.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Delivers a left press straight to w, with no matching release and no hit testing, so w gets it
// even when another window covers that point. Application-wide event filters still see the press
// first, as with a real click.
void Click(QWidget* w, QPoint at = QPoint(2, 2)) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A window with a button at a known place on the screen.
struct Window {
    // Places the button at (100, 80) in the form, so with the default position it covers (300,
    // 280) to (400, 310) on the screen. The form is its parent and deletes it.
    Window(QPoint at = QPoint(200, 200)) {
        form.setGeometry(at.x(), at.y(), 300, 200);
        button = new QPushButton(&form);
        button->setGeometry(100, 80, 100, 30);
        // Gives the button an ordinary hint, so that a test can see a styled balloon clear it.
        button->setToolTip(QStringLiteral("plain hint"));
        form.show();
    }
    QWidget form;
    QPushButton* button;
};

// Fixes the arguments the tests don't vary. The colours carry red in the low byte: 0x000080 is the
// maroon and 0x0000FF the red that the screenshot test looks for. The 5000 is the lifetime in
// milliseconds.
void ShowStyled(QWidget* control, const QString& title, const QString& text,
                TALHintBalloonArrowPosition arrow = bapBottomRight, TColor border = clRed) {
    ShowStyledTextBalloon(title, text, QStringLiteral("Comic Sans MS"), 0x000080, 0x0000FF,
                          0xE1FFFF, border, 5000, 9, 1, arrow, control);
}

class Balloons : public testing::Test {
protected:
    void SetUp() override { Core = CoreState{}; }
    // Runs after the test body's locals, its Window included, are destroyed. Balloons are closed
    // and really deleted before Core is replaced, so none is carried into the next test.
    void TearDown() override {
        CloseHintBalloons();
        FlushDeletes();
        Core = CoreState{};
    }
};

} // namespace

// Each row goes through both steps, measuring the room and then placing the panel in it. In the
// first row the 200 pixel panel doesn't fit the 110 left of the target, but 610 by 70 at the top
// right holds 200 by 50, so the arrow changes from the requested corner.
TEST(BalloonPlacement, Table) {
    struct Case {
        const char* name;
        QPoint point;
        // Without a target the point itself is the target, and the four corners fall together.
        std::optional<TRect> target;
        QSize panel;
        // Only a wish: the corner is kept when the panel fits there, otherwise another one is
        // chosen.
        TALHintBalloonArrowPosition requested;
        // expected
        int left, top, right, bottom;
        // The room at the corner with the largest area, not the largest width and height taken
        // separately. For the point (700, 100) that is bottom-left with 710 by 470.
        int maxW, maxH;
        TALHintBalloonArrowPosition arrow;
        QPoint pos;
        // The client area is one pixel wider than the panel, and 19 higher with the arrow below or
        // 23 with it above. PanelTop is 22 when the arrow is above the panel and 0 when it is
        // below.
        int width, height, panelTop;
    } cases[] = {
        {"control in the open, top-left too small, top-right fits", QPoint(10, 0),
         TRect{100, 100, 200, 130}, QSize(200, 50), bapTopLeft, 110, 70, 610, 440, 610, 440,
         bapTopRight, QPoint(180, 31), 201, 69, 0},
        {"control near the top-left corner: only bottom-right fits", QPoint(10, 0),
         TRect{5, 5, 45, 25}, QSize(200, 50), bapTopLeft, 15, -25, 765, 545, 765, 545,
         bapBottomRight, QPoint(25, 23), 201, 73, 22},
        {"nothing fits: the roomiest corner", QPoint(10, 0), TRect{5, 5, 45, 25}, QSize(2000, 2000),
         bapTopLeft, 15, -25, 765, 545, 765, 545, bapBottomRight, QPoint(25, 23), 2001, 2023, 22},
        {"bare point, equal corners: ties go to top-left", QPoint(400, 300), std::nullopt,
         QSize(100, 40), bapBottomLeft, 410, 270, 410, 270, 410, 270, bapBottomLeft,
         QPoint(319, 298), 101, 63, 22},
        {"requested top-right, top-right full: the cycle goes on to bottom-left", QPoint(700, 100),
         std::nullopt, QSize(150, 100), bapTopRight, 710, 70, 110, 470, 710, 470, bapBottomLeft,
         QPoint(569, 98), 151, 123, 22},
        {"a tiny panel keeps the least size", QPoint(400, 300), std::nullopt, QSize(10, 0),
         bapTopLeft, 410, 270, 410, 270, 410, 270, bapTopLeft, QPoint(379, 278), 41, 22, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The horizontal room is the distance to the screen's edge plus 10, the vertical room the
        // distance less 30. For the target 100, 100, 200, 130 that gives 110 and 70, then 800 -
        // 200 + 10 = 610 and 600 - 130 - 30 = 440. Close to an edge the vertical room turns
        // negative, as with 5 - 30 = -25.
        const BalloonRoom room = MeasureBalloonRoom(c.point, c.target, Screen);
        EXPECT_EQ(room.Left, c.left);
        EXPECT_EQ(room.Top, c.top);
        EXPECT_EQ(room.Right, c.right);
        EXPECT_EQ(room.Bottom, c.bottom);
        EXPECT_EQ(room.MaxWidth, c.maxW);
        EXPECT_EQ(room.MaxHeight, c.maxH);
        // Placement needs a rectangle in any case, so a bare point becomes one of zero size.
        const TRect target =
            c.target ? *c.target : TRect{c.point.x(), c.point.y(), c.point.x(), c.point.y()};
        const BalloonPlacement p = PlaceBalloon(room, target, c.panel, c.requested);
        EXPECT_EQ(p.Arrow, c.arrow);
        EXPECT_EQ(p.WindowPos, c.pos);
        EXPECT_EQ(p.ClientWidth, c.width);
        EXPECT_EQ(p.ClientHeight, c.height);
        EXPECT_EQ(p.PanelTop, c.panelTop);
    }
    // Areas are 32-bit products.
    EXPECT_THROW(MeasureBalloonRoom(QPoint(50000, 50000), std::nullopt, {0, 0, 100000, 100000}),
                 IntOverflow);
}

// Ties the placement to the shape, which are computed separately: if one changes its arrow offsets
// without the other, the tip no longer meets the target.
TEST(BalloonPlacement, ArrowTipIsAtTheTargetCorner) {
    const TRect target{300, 200, 380, 230};
    const BalloonRoom room = MeasureBalloonRoom({}, target, Screen);
    for (auto arrow : {bapTopLeft, bapTopRight, bapBottomLeft, bapBottomRight}) {
        const BalloonPlacement p = PlaceBalloon(room, target, QSize(120, 60), arrow);
        // The target leaves at least 310 by 170 at each corner, enough for a 120 by 60 panel, so
        // the requested arrow must survive. The tip check below relies on that.
        ASSERT_EQ(p.Arrow, arrow);
        const BalloonShape s = BalloonShapeFor(arrow, p.ClientWidth, p.ClientHeight);
        // The triangle's point that lies on the tip's column.
        const QPoint tip = (arrow == bapTopLeft || arrow == bapTopRight) ? s.Arrow[1] : s.Arrow[0];
        EXPECT_EQ(p.WindowPos + tip, p.Anchor) << arrow;
    }
}

// The tip's column is 20 from the left side for the right-hand arrows and 20 from the right side
// for the left-hand ones, here 201 - 20 = 181. The triangle's base overlaps the body's edge row
// for top balloons, 49 against a body ending at 51, so no gap opens between them.
TEST(BalloonShape, ShapesAndRegion) {
    struct Case {
        TALHintBalloonArrowPosition arrow;
        int w, h;
        TRect body;
        std::array<QPoint, 3> tri;
    } cases[] = {
        {bapTopLeft, 201, 69, {0, 0, 201, 51}, {QPoint(161, 49), QPoint(181, 69), QPoint(181, 49)}},
        {bapTopRight, 201, 69, {0, 0, 201, 51}, {QPoint(20, 49), QPoint(20, 69), QPoint(40, 49)}},
        {bapBottomRight,
         201,
         73,
         {0, 22, 201, 73},
         {QPoint(20, 2), QPoint(20, 22), QPoint(40, 22)}},
        {bapBottomLeft,
         201,
         73,
         {0, 22, 201, 73},
         {QPoint(181, 2), QPoint(181, 22), QPoint(161, 22)}},
    };
    for (const auto& c : cases) {
        const BalloonShape s = BalloonShapeFor(c.arrow, c.w, c.h);
        EXPECT_EQ(s.Body, c.body) << c.arrow;
        EXPECT_EQ(s.Arrow, c.tri) << c.arrow;
    }
    // The pixels probe the rounded corners, the exclusive right and bottom edges (201 and 51 are
    // already out) and the slanted side. That side runs from (161, 49) to (181, 69), so (178, 60)
    // is inside it and (150, 60) is not.
    const QRegion r = BalloonRegion(BalloonShapeFor(bapTopLeft, 201, 69));
    struct Pixel {
        int x, y;
        bool in;
    } pixels[] = {{0, 0, false},    {1, 0, false},   {2, 0, true},     {0, 2, true},
                  {100, 0, true},   {200, 25, true}, {201, 25, false}, {100, 50, true},
                  {100, 51, false}, {180, 66, true}, {178, 60, true},  {150, 60, false},
                  {200, 50, false}};
    for (const auto& p : pixels)
        EXPECT_EQ(r.contains(QPoint(p.x, p.y)), p.in) << p.x << "," << p.y;

    // The frame runs along the inside of the edge.
    const QImage frame = RegionFrame(RoundRectRegion({0, 0, 20, 10}, 7, 7), QSize(20, 10), clRed);
    EXPECT_EQ(frame.pixel(10, 0), ToQRgb(clRed));
    EXPECT_EQ(frame.pixel(10, 9), ToQRgb(clRed));
    EXPECT_EQ(frame.pixel(0, 5), ToQRgb(clRed));
    EXPECT_EQ(qAlpha(frame.pixel(10, 5)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0);
}

// The table is indexed by the enumerator's value, so its entries must keep the order of the
// enumeration and grow along with it.
TEST(BalloonShape, TranslateAnimation) {
    const uint32_t flags[] = {0, 0x80000, 0x10, 0x40001, 0x40002, 0x40004, 0x40008, 1, 2, 4, 8};
    for (int a = batNone; a <= batWipeBottomToTop; ++a)
        EXPECT_EQ(TALHintBalloon::TranslateAnimation(TALHintBalloonAnimationType(a)), flags[a]);
}

// The values hold the quote, semicolon, equals sign and line breaks on purpose: a description is
// one string, and reading an entry back must not stop at any of these.
TEST(BalloonContent, DescriptionsQuoteTheirEntries) {
    const QString d = BalloonDescription({{"Title", "It's; a=test"}, {"Text", "two\n\rlines"}});
    EXPECT_EQ(BalloonValue(d, "Title"), QStringLiteral("It's; a=test"));
    EXPECT_EQ(BalloonValue(d, "Text"), QStringLiteral("two\n\rlines"));
    EXPECT_EQ(BalloonValue(AppendBalloonValue(d, "MainPanelMaxWidth", "120"), "MainPanelMaxWidth"),
              QStringLiteral("120"));
    // A missing entry reads as an empty string, the same as an entry with an empty value would
    // compare.
    EXPECT_EQ(BalloonValue(d, "Missing"), QString());
}

// The fake measurer stands in for real fonts, so the heights are exact. It rounds up to whole
// lines: 500 pixels at width 280 make 2 lines, 30 high. It divides by the width, so the layout
// must not ask it about a width of 0, even when there is no room.
TEST(BalloonContent, TextLayout) {
    // Text 500 pixels long in lines 15 high.
    auto lines = [](int total) { return [total](int w) { return 15 * ((total + w - 1) / w); }; };
    // Icon, title and two lines.
    TextContentLayout L =
        LayoutTextContent(QSize(16, 16), QSize(60, 15), lines(500), 300, 700, 500);
    EXPECT_EQ(L.Icon, (TRect{10, 10, 26, 26}));
    EXPECT_EQ(L.Title, (TRect{34, 12, 94, 27}));
    // The wanted width of 300 less a margin of 10 on each side leaves 280 for the text. It starts
    // 8 below the title's bottom at 27, and 65 plus the lower margin gives the panel's 75.
    EXPECT_EQ(L.Text, (TRect{10, 35, 290, 65}));
    EXPECT_EQ(L.Panel, QSize(300, 75));
    EXPECT_FALSE(L.Scroll);

    // No icon or title.
    L = LayoutTextContent(std::nullopt, std::nullopt, lines(100), 300, 700, 500);
    EXPECT_EQ(L.Text, (TRect{10, 10, 290, 25}));

    // A title longer than the text widens the balloon to the title.
    L = LayoutTextContent(QSize(16, 16), QSize(400, 15), lines(500), 300, 700, 500);
    // The title starts at 34, after the icon, and is 400 wide, so with the right margin the panel
    // needs 34 + 400 + 10 = 444.
    EXPECT_EQ(L.Panel, QSize(444, 75));
    EXPECT_EQ(L.Text.Right, 434);

    // Too tall: widened to the room, then narrowed by 10 while it stays
    // lower; 360 would give 12 lines (200 high), so it goes back to 370.
    L = LayoutTextContent(std::nullopt, std::nullopt, lines(4000), 300, 700, 190);
    // At 370 the text takes 11 lines, 165 high, and the margins bring the panel to 185, within the
    // 190 allowed.
    EXPECT_EQ(L.Text.Width(), 370);
    EXPECT_EQ(L.Panel, QSize(390, 185));
    EXPECT_FALSE(L.Scroll);
    // Exactly as high as the room: it stops there.
    L = LayoutTextContent(std::nullopt, std::nullopt, lines(4000), 300, 700, 200);
    // A width of 350 would also give 12 lines and a height of 200. Expecting 360 shows that
    // narrowing ends at the first exact match instead of going on to the narrowest width that
    // fits.
    EXPECT_EQ(L.Text.Width(), 360);
    EXPECT_EQ(L.Panel, QSize(380, 200));

    // Far too long: capped at the room with a scroll box.
    L = LayoutTextContent(QSize(16, 16), QSize(60, 15), lines(3000), 300, 500, 60);
    EXPECT_TRUE(L.Scroll);
    EXPECT_EQ(L.Panel, QSize(500, 60));
    // The scroll box costs another 20 pixels of width beyond the margins: 500 - 20 - 20 = 460. At
    // that width 3000 pixels make 7 lines, 105 high, and the lower margin is now counted as part
    // of the text's rectangle.
    EXPECT_EQ(L.Text.Width(), 460);
    EXPECT_EQ(L.Text.Bottom, 35 + 105 + 10);

    // No room at all: nothing loops for ever, sizes stay positive.
    L = LayoutTextContent(std::nullopt, std::nullopt, lines(50), 300, -40, -30);
    EXPECT_TRUE(L.Scroll);
    EXPECT_GE(L.Panel.width(), 1);
    EXPECT_GE(L.Panel.height(), 1);
}

// The tighter of the two limits sets one scale for both sides: 200 by 400 in 300 by 100 is
// quartered to 50 by 100. A picture that already fits is not enlarged.
TEST(BalloonContent, FitPicture) {
    EXPECT_EQ(FitPicture(QSize(200, 400), 300, 100), QSize(50, 100));
    EXPECT_EQ(FitPicture(QSize(400, 100), 300, 500), QSize(300, 75));
    EXPECT_EQ(FitPicture(QSize(1000, 1000), 300, 200), QSize(200, 200));
    EXPECT_EQ(FitPicture(QSize(80, 60), 300, 200), QSize(80, 60));
}

// A nick becomes part of a picture's file name, so path separators, a leading dot, double dots and
// control characters are refused. Single dots inside, spaces and Cyrillic letters remain allowed.
TEST(BalloonContent, PictureNicksFromTheServerAreChecked) {
    for (const char* good : {"Mr.X", "Ivan_2000", "a b", "x.y.z"})
        EXPECT_TRUE(IsSafePictureNick(QString::fromUtf8(good))) << good;
    EXPECT_TRUE(IsSafePictureNick(QStringLiteral("Иван")));
    for (const char* bad : {"", "../x", "a/b", "a\\b", "..", "x..y", ".hidden", "a\tb", "a\nb"})
        EXPECT_FALSE(IsSafePictureNick(QString::fromUtf8(bad))) << bad;
    // 0x85 is a control character above the ASCII range, which a test for codes below 32 alone
    // would let through.
    EXPECT_FALSE(IsSafePictureNick(QString(QChar(0x85)) + "x"));
}

TEST(BalloonContent, IconsAreSixteenPixelBitmaps) {
    for (const char* name : {"INFO", "ERROR", "WARNING"}) {
        QByteArray dib;
        ASSERT_TRUE(ResourceModules::Load(QString(), ResourceModules::Type::Bitmap, name, dib));
        // The header of a device-independent bitmap is 40 bytes long, so this must hold before the
        // fixed offsets below are read. The numbers are little-endian, and the low byte is enough
        // for values this small.
        ASSERT_GE(dib.size(), 40);
        EXPECT_EQ(uint8_t(dib[4]), 16) << name;  // width
        EXPECT_EQ(uint8_t(dib[8]), 16) << name;  // height
        EXPECT_EQ(uint8_t(dib[14]), 24) << name; // bits a pixel
    }
}

// Follows one balloon from showing to deletion, then opens a second through a control object of
// its own to show that CloseHintBalloons reaches both and returns how many it closed.
TEST_F(Balloons, StyledBalloonAtAControl) {
    Window w;
    EXPECT_EQ(CloseHintBalloons(), 0);
    ShowStyled(w.button, QStringLiteral("Hint"), QStringLiteral("Some words for the balloon."));
    EXPECT_TRUE(w.button->toolTip().isEmpty()) << "the ordinary hint is off";
    EXPECT_TRUE(Core.HintBalloon.isNull()) << "the control is freed right after showing";
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    TALHintBalloon* b = open[0];
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(b->isActiveWindow());
    EXPECT_EQ(b->ArrowPosition(), bapBottomRight);
    // The arrow's tip is at the button's bottom-right corner.
    const QPoint corner = w.button->mapToGlobal(QPoint(100, 30));
    // The button's far corner is (400, 310) on the screen and the tip lies at (20, 2) in the
    // balloon, so the window belongs at (380, 308).
    EXPECT_EQ(b->pos() + QPoint(BalloonArrowOffset, 2), corner);
    // It goes away after the callers' 5 s.
    auto* timer = b->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    // Two open, both closed.
    TALHintBalloonControl c;
    c.AnimationType = batNone;
    ASSERT_NE(c.ShowTextHintBalloon(bmtNone, "", QStringLiteral("Second"), 300, 10, 0, &w.form,
                                    bapTopLeft),
              nullptr);
    // A QPointer turns null when its object is deleted, which tells a real deletion apart from a
    // balloon that is merely hidden.
    QPointer<TALHintBalloon> first = b;
    EXPECT_EQ(CloseHintBalloons(), 2);
    EXPECT_EQ(CloseHintBalloons(), 0);
    FlushDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(Balloons, StyledBalloonsOneAtATime) {
    Window w;
    auto* other = new QPushButton(&w.form);
    other->setGeometry(10, 10, 60, 30);
    other->show();
    ShowStyled(w.button, QStringLiteral("Hint"), QStringLiteral("Text"));
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    QPointer<TALHintBalloon> first = open[0];
    // Again at the same control while its balloon is up: nothing new.
    ShowStyled(w.button, QStringLiteral("Hint"), QStringLiteral("Text"));
    open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    // The same object, not just the same count: closing the balloon and opening an equal one would
    // also leave one open.
    EXPECT_EQ(open[0], first.data());
    // Another control's balloon takes the place of the first.
    ShowStyled(other, QStringLiteral("Other"), QStringLiteral("Text"));
    open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Source(), other);
    FlushDeletes();
    EXPECT_TRUE(first.isNull());
    // Once it is gone, the control can show its balloon again.
    CloseHintBalloons();
    // Showing again works only if closing also cleared whatever marked this control as having a
    // balloon up.
    ShowStyled(other, QStringLiteral("Other"), QStringLiteral("Text"));
    EXPECT_EQ(OpenHintBalloons().size(), 1u);
}

// A window that shows balloons from an application-wide filter, as the main
// window does. Showing a balloon must not hand the filter the same Enter
// again (that used to repeat without end; the cap keeps a failure finite).
TEST_F(Balloons, EnterHandlerSeesEachEnterOnce) {
    struct EnterShowsBalloon : QObject {
        QWidget* control = nullptr;
        int enters = 0, leaves = 0;
        bool eventFilter(QObject* watched, QEvent* e) override {
            // A filter on the application receives the events of every object, so those of other
            // widgets must pass through untouched.
            if (watched != control) return false;
            if (e->type() == QEvent::Enter && ++enters < 50)
                ShowStyled(control, QStringLiteral("Top Ten"), QStringLiteral("25"));
            if (e->type() == QEvent::Leave) {
                ++leaves;
                CloseHintBalloons();
            }
            // Returning false lets the button handle the event as well. The filter only watches.
            return false;
        }
    };
    Window w;
    EnterShowsBalloon filter;
    filter.control = w.button;
    qApp->installEventFilter(&filter);
    // Counted before any balloon exists. Comparing the totals later also catches a stray window
    // that OpenHintBalloons would not list.
    const qsizetype windows = QApplication::topLevelWidgets().size();

    QEnterEvent enter(QPointF(50, 15), QPointF(50, 15), w.button->mapToGlobal(QPointF(50, 15)));
    // sendEvent returns after the filter and the button have handled the event, so a repeated
    // Enter caused by showing the balloon synchronously would already be in the count.
    QApplication::sendEvent(w.button, &enter);
    EXPECT_EQ(filter.enters, 1);
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0]->isVisible());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows + 1);
    // A second Enter without a Leave between keeps the one balloon.
    QApplication::sendEvent(w.button, &enter);
    EXPECT_EQ(filter.enters, 2);
    EXPECT_EQ(OpenHintBalloons().size(), 1u);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.button, &leave);
    EXPECT_EQ(filter.leaves, 1);
    EXPECT_TRUE(OpenHintBalloons().empty());
    FlushDeletes();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    qApp->removeEventFilter(&filter);
}

// Outside text (nicks, playlist titles) reaches hints and balloons; it shows
// as it stands, markup and all, and never loads a picture.
TEST_F(Balloons, OutsideTextShowsLiterally) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    // The file must really exist: with a missing picture, markup that was wrongly interpreted
    // would have nothing to load and could go unnoticed.
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    const QString img = QStringLiteral("<img src=\"%1\">").arg(picture);
    const QString texts[] = {
        QStringLiteral("Ivan  :  Song"),
        QStringLiteral("<b>Ivan</b>"),
        img,
        QStringLiteral("Top Ten: ") + img + QStringLiteral(" & more"),
        QStringLiteral("&lt;b&gt; as typed"),
        QStringLiteral("two lines <i>one</i>\n<u>two</u>  end"),
        QStringLiteral("a < b > c"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // What a label in Qt's automatic format shows for the hint text.
        const QString hint = PlainHintText(text);
        // PlainHintText may return the text unchanged or as escaped HTML. The branch asks Qt the
        // same question a label in automatic format asks, then compares what would be seen. For
        // HTML that includes the double spaces and line breaks, which plain HTML would collapse.
        if (Qt::mightBeRichText(hint)) {
            QTextDocument doc;
            doc.setHtml(hint);
            EXPECT_EQ(doc.toPlainText().toStdString(), text.toStdString());
            // QTextDocument puts this character where an image stands, so finding it would mean
            // the img tag was obeyed.
            EXPECT_FALSE(doc.toPlainText().contains(QChar::ObjectReplacementCharacter));
        } else {
            EXPECT_EQ(hint.toStdString(), text.toStdString());
        }
    }
    EXPECT_EQ(PlainHintText(QStringLiteral("plain")), QStringLiteral("plain"));

    // A balloon's title and text are plain labels.
    Window w;
    ShowStyled(w.button, QStringLiteral("<b>Ivan</b>"), img);
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    QStringList shown;
    for (QLabel* l : open[0]->findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue; // the icon
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        shown << l->text();
    }
    // The order counts as well: the title's label must be found before the text's.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("<b>Ivan</b>"), img}));
}

TEST_F(Balloons, ClicksCloseBalloons) {
    Window w;
    TALHintBalloonControl c;
    c.Duration = 0;
    c.AnimationType = batNone;
    QPointer<TALHintBalloon> b = c.ShowTextHintBalloon(bmtNone, "", QStringLiteral("Text"), 300, 10,
                                                       0, w.button, bapTopLeft);
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b->findChild<QTimer*>(), nullptr) << "duration 0: no timer";
    Click(b.data());
    FlushDeletes();
    EXPECT_TRUE(b.isNull());

    b = c.ShowTextHintBalloon(bmtInfo, "T", QStringLiteral("Text"), 300, 10, 0, w.button,
                              bapTopLeft);
    ASSERT_FALSE(b.isNull());
    // The control object keeps track of its balloon, and the last check of this test shows that it
    // forgets the balloon once it is deleted.
    EXPECT_EQ(c.FALHintBalloon.data(), b.data());
    Click(&w.form); // the user clicked elsewhere
    FlushDeletes();
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(c.FALHintBalloon.isNull());
}

// 2000 words can't fit at any width the screen allows, so the layout has to fall back to the
// scroll box. The room is measured here again from the button's rectangle and compared with the
// panel that was really built.
TEST_F(Balloons, LongTextScrollsInsideTheRoom) {
    Window w(QPoint(0, 0));
    TALHintBalloonControl c;
    c.AnimationType = batNone;
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("word ");
    TALHintBalloon* b =
        c.ShowTextHintBalloon(bmtWarning, "Title", text, 300, 10, 0, w.button, bapTopLeft);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->MainPanel()->findChild<QScrollArea*>(), nullptr);
    const BalloonRoom room = MeasureBalloonRoom(
        {}, TRect::FromQRect(QRect(w.button->mapToGlobal(QPoint(0, 0)), w.button->size())),
        TRect::FromQRect(QGuiApplication::primaryScreen()->geometry()));
    EXPECT_LE(b->MainPanel()->width(), room.MaxWidth);
    EXPECT_LE(b->MainPanel()->height(), room.MaxHeight);
    // A click on its scroll bar does not close it.
    auto* bar = b->MainPanel()->findChild<QScrollArea*>()->verticalScrollBar();
    Click(bar);
    // Closing is marked at once while deletion waits for FlushDeletes, so the flag can be read
    // right after the click and b still points to a live object.
    EXPECT_FALSE(b->Releasing());
}

// The refusals come first, while no balloon is open, so each check for an empty list speaks for
// the call just before it.
TEST_F(Balloons, PictureBalloon) {
    TempProgramFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.Program() + "History"));
    QImage pic(60, 40, QImage::Format_RGB32);
    pic.fill(Qt::darkCyan);
    ASSERT_TRUE(pic.save(folder.Program() + "History/Ivan.bmp"));
    QLabel plate;
    plate.setGeometry(300, 300, 120, 20);
    plate.show();

    ShowPictureBalloon(QStringLiteral("Ivan"), bapTopRight, &plate, false);
    EXPECT_TRUE(OpenHintBalloons().empty()) << "only in a tournament game";
    ShowPictureBalloon(QStringLiteral("Nobody"), bapTopRight, &plate, true);
    EXPECT_TRUE(OpenHintBalloons().empty()) << "no picture file";
    ShowPictureBalloon(QStringLiteral("../Zorvak/History/Ivan"), bapTopRight, &plate, true);
    EXPECT_TRUE(OpenHintBalloons().empty()) << "a nick with a path";

    ShowPictureBalloon(QStringLiteral("Ivan"), bapTopRight, &plate, true);
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->MainPanel()->size(), QSize(60, 40));
    EXPECT_EQ(open[0]->ArrowPosition(), bapTopRight);
    // The same sums as in the placement table: 60 + 1 wide and 40 + 19 high, for an arrow below
    // the panel.
    EXPECT_EQ(open[0]->size(), QSize(61, 59));

    // A damaged picture file shows nothing rather than an empty balloon.
    QFile bad(folder.Program() + "History/Bad.bmp");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not really");
    // Closing writes the buffered bytes to disk. Otherwise the balloon code could read an empty
    // file instead of a damaged one.
    bad.close();
    // The balloon for Ivan is still up and would make the last check fail.
    CloseHintBalloons();
    ShowPictureBalloon(QStringLiteral("Bad"), bapTopRight, &plate, true);
    EXPECT_TRUE(OpenHintBalloons().empty());
}

TEST_F(Balloons, Screenshot) {
    Window w(QPoint(150, 150));
    ShowStyled(w.button, QStringLiteral("Play a card"),
               QStringLiteral("Click a card of your hand to put it on the table."), bapBottomRight,
               0);
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    TALHintBalloon* b = open[0];
    // What the screen shows: the balloon's pixels inside its shape.
    QImage shot = b->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!b->Shape().contains(QPoint(x, y))) shot.setPixel(x, y, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("balloon.png"));
    ASSERT_TRUE(shot.save(file));
    const QImage png(file);
    ASSERT_EQ(png.size(), b->size());
    const int top = BalloonArrowHeight + 2; // the body of a bottom balloon
    // 0xE1FFFF has blue in its high byte, so the background is a pale yellow of red 255, green
    // 255, blue 225.
    const QRgb red = qRgb(255, 0, 0), pale = ToQRgb(0xE1FFFF);
    EXPECT_EQ(png.pixel(png.width() / 2, top), red) << "border colour 0 draws red";
    EXPECT_EQ(png.pixel(0, top + 10), red);
    EXPECT_EQ(png.pixel(png.width() - 1, top + 10), red);
    EXPECT_EQ(png.pixel(png.width() / 2, png.height() - 1), red);
    EXPECT_EQ(png.pixel(BalloonArrowOffset, 3), red) << "the arrow's edge";
    // The arrow spans the columns from 20 to 40 at its base but only about 20 to 23 in row 5, so
    // column 35 there lies outside it.
    EXPECT_EQ(qAlpha(png.pixel(BalloonArrowOffset + 15, 5)), 0) << "outside the arrow";
    EXPECT_EQ(png.pixel(png.width() - 4, png.height() - 4), pale);
    // The icon starts 10 pixels into the panel and is 16 wide, so this point is near its left side
    // at mid-height.
    const QRgb icon = png.pixel(12, top + 18); // the info icon's blue disc
    EXPECT_GT(qBlue(icon), qRed(icon) + 60);
    // Smoothed letters have many blended shades, so one pixel of the exact colour is enough for
    // each. The frame is red too, hence the margin that keeps it from passing for the text.
    bool maroon = false, textRed = false;
    for (int y = top; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            maroon |= png.pixel(x, y) == qRgb(128, 0, 0);
            textRed |= png.pixel(x, y) == red && x > 3 && x < png.width() - 4 && y > top + 3 &&
                       y < png.height() - 4;
        }
    EXPECT_TRUE(maroon) << "the title";
    EXPECT_TRUE(textRed) << "the text";
}
