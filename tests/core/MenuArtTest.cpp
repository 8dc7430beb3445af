// The menu screen's pictures in the program's own resources: every name the
// menu asks for is there at its size, the animations move, the medal
// glyphs keep their clear colour, and the captions can take every style.
#include "core/CardPictures.h"
#include "core/GifAnimator.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "platform/ResourceModules.h"
#include "support/SteppedClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* w, int& count) : count_(count) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count_;
        return false;
    }

private:
    int& count_;
};

struct Picture {
    QString name;
    QSize size;
};

std::vector<Picture> MenuPngs() {
    std::vector<Picture> list = {
        {"GTitle", {600, 160}},    {"ImageSvLeft", {100, 200}}, {"ImageSvRight", {100, 200}},
        {"ImageList2", {120, 30}}, {"AdvGiftR", {48, 48}},      {"AdvGiftG", {48, 48}},
        {"Android", {48, 48}},     {"GooglePlay", {48, 48}},    {"Earth48", {48, 48}},
        {"Stats", {48, 48}},       {"Windows", {48, 48}},       {"ImHp", {48, 48}},
        {"ImTR", {48, 48}},        {"GPolkaNw", {220, 54}},     {"GNews072", {72, 72}},
        {"GChat072", {72, 72}},    {"GRadioA", {145, 90}},      {"GRadioB", {145, 90}},
        {"GRadioR", {145, 90}},    {"GRadioG", {145, 90}},      {"AdvBar3", {350, 80}},
        {"GClockBG", {115, 64}},   {"GBClockP", {3, 27}},
    };
    // The names as the menu forms them for each interface language.
    for (int language = 0; language < LanguageCount; ++language) {
        const QString code = LanguageCode(language);
        list.push_back({"Cap" + code, {800, 140}});
        list.push_back({"Elite" + code, {700, 80}});
        list.push_back({"Net__" + code, {700, 80}});
    }
    for (int d = 0; d <= 9; ++d)
        list.push_back({"GBClock" + QString::number(d), {d == 4 ? 19 : 18, 40}});
    for (const char* set :
         {"GRClock", "GAClock", "GGClock", "GYClock", "GVClock", "GLClock", "GNClock"}) {
        for (int d = 0; d <= 9; ++d)
            list.push_back({QString::fromLatin1(set) + QString::number(d), {18, 40}});
        list.push_back({QString::fromLatin1(set) + 'M', {18, 40}});
    }
    return list;
}

TEST(MenuArt, EveryPictureLoadsAtItsSize) {
    for (const Picture& p : MenuPngs()) {
        QImage img;
        ASSERT_TRUE(LoadPngFromModule(p.name, QString(), img)) << p.name.toStdString();
        EXPECT_EQ(img.size(), p.size) << p.name.toStdString();
        EXPECT_TRUE(img.hasAlphaChannel()) << p.name.toStdString();
    }
}

TEST(MenuArt, AnimationsMove) {
    const struct {
        const char* name;
        QSize size;
        int frames; // 0: any number above one
    } gifs[] = {{"GifMenu1", {160, 200}, 14},
                {"GifMenu2", {160, 200}, 14},
                {"GSirenaB", {30, 33}, 0},
                {"GSirenaR", {30, 33}, 0}};
    for (const auto& g : gifs) {
        SCOPED_TRACE(g.name);
        TGifAnimator gif;
        ASSERT_TRUE(gif.LoadFromResource(QString::fromLatin1(g.name)));
        if (g.frames)
            EXPECT_EQ(gif.FrameCount(), g.frames);
        else
            EXPECT_GT(gif.FrameCount(), 1);
        EXPECT_EQ(gif.CurrentFrame().size(), g.size);
        // Each step shows another picture.
        const QImage first = gif.CurrentFrame().convertToFormat(QImage::Format_ARGB32);
        gif.SetAnimate(true);
        gif.Step();
        EXPECT_EQ(gif.FrameIndex(), 1);
        EXPECT_NE(gif.CurrentFrame().convertToFormat(QImage::Format_ARGB32), first);
        gif.SetAnimate(false);
    }
}

// Paced, a menu animation shows its next frame only when its owner's tick
// comes after the frame's delay, one frame a tick; a tick before that asks no
// repaint.
TEST(MenuArt, APacedAnimationChangesFrameOnTheOwnersTick) {
    TGifAnimator gif;
    ASSERT_TRUE(gif.LoadFromResource(QStringLiteral("GifMenu1")));
    std::vector<int> reached;
    gif.OnFrameChanged = [&](int frame) { reached.push_back(frame); };
    gif.resize(160, 200);
    gif.show();
    QCoreApplication::processEvents();
    SteppedClock clock;
    gif.SetPaced(true);
    gif.SetAnimate(true);
    int paints = 0;
    PaintCounter counter(&gif, paints);
    clock.now += 79;
    gif.Pace(); // not due yet
    QCoreApplication::processEvents();
    EXPECT_EQ(gif.FrameIndex(), 0);
    EXPECT_EQ(paints, 0);
    // Three of the animation's 80 ms frames and more fall due meanwhile, on
    // the clock and on the wall: no timer of its own moves it.
    clock.now += 221;
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(gif.FrameIndex(), 0);
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(paints, 0);
    gif.Pace();
    gif.Pace(); // due once since: one frame
    EXPECT_EQ(gif.FrameIndex(), 1);
    EXPECT_EQ(reached, std::vector<int>{1});
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1);
    // The next frame comes its delay after the tick that showed this one.
    clock.now += 79;
    gif.Pace();
    EXPECT_EQ(gif.FrameIndex(), 1);
    clock.now += 1;
    gif.Pace();
    EXPECT_EQ(gif.FrameIndex(), 2);
    // Hidden, it stands still.
    gif.hide();
    clock.now += 500;
    gif.Pace();
    EXPECT_EQ(gif.FrameIndex(), 2);
    gif.show();
    // Stopped, a pending frame is dropped.
    gif.SetAnimate(false);
    gif.Pace();
    EXPECT_EQ(gif.FrameIndex(), 2);
}

// Its own timer runs only while the animation can be seen.
TEST(MenuArt, AnAnimationOutOfSightKeepsNoTimer) {
    QWidget window;
    auto* gif = new TGifAnimator(&window);
    ASSERT_TRUE(gif->LoadFromResource(QStringLiteral("GSirenaB")));
    gif->SetAnimate(true);
    std::vector<int> reached;
    gif->OnFrameChanged = [&](int frame) { reached.push_back(frame); };
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(reached.empty()) << "on a window never shown";
    window.show();
    while (reached.empty() && wall.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(reached.empty()) << "shown, it moves";
    window.hide();
    QCoreApplication::processEvents();
    reached.clear();
    const qint64 hidden = wall.elapsed();
    while (wall.elapsed() < hidden + 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(reached.empty()) << "its window hidden";
    EXPECT_TRUE(gif->Animate()) << "and it goes on when shown again";
}

// A frame at its own size is painted (piece by piece) as one blend of the
// frame over what lies under it; a scaled one fills the control.
TEST(MenuArt, AnimationFramesPaintOverWhatLiesUnder) {
    TGifAnimator gif;
    ASSERT_TRUE(gif.LoadFromResource(QStringLiteral("GifMenu2")));
    gif.SetFrameIndex(3);
    const QImage& frame = gif.CurrentFrame();
    for (const QSize size : {frame.size(), frame.size() * 2}) {
        gif.resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(qRgb(30, 120, 60));
        QImage expected = shown.copy();
        gif.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(QPoint(), size), frame);
        }
        EXPECT_EQ(shown, expected) << size.width();
    }
}

TEST(MenuArt, MedalGlyphsAreBitmapsWithAClearCorner) {
    for (const char* name : {"GMEDAL01", "GMEDAL02", "GMEDAL03"}) {
        SCOPED_TRACE(name);
        QByteArray dib;
        ASSERT_TRUE(ResourceModules::Load(QString(), ResourceModules::Type::Bitmap,
                                          QString::fromLatin1(name), dib));
        const QImage glyph = DecodeDib(dib);
        ASSERT_EQ(glyph.size(), QSize(32, 32));
        EXPECT_FALSE(glyph.hasAlphaChannel());
        // The bottom-left colour is the clear one; the medal itself is drawn.
        const QRgb clear = glyph.pixel(0, glyph.height() - 1);
        EXPECT_EQ(glyph.pixel(0, 0), clear);
        EXPECT_NE(glyph.pixel(16, 21), clear);
    }
}

TEST(MenuArt, CaptionsShowTheirLanguageAndTakeEveryStyle) {
    auto load = [](const QString& name) {
        QImage img;
        EXPECT_TRUE(LoadPngFromModule(name, QString(), img)) << name.toStdString();
        return img.convertToFormat(QImage::Format_ARGB32);
    };
    // Languages with a title or words of their own have pictures of their own
    // (the Czech title reads as the English one).
    const struct {
        const char* stem;
        std::vector<const char*> codes;
    } own[] = {{"Cap", {"Rus", "Chi"}},
               {"Elite", {"Rus", "Chi", "Cze"}},
               {"Net__", {"Rus", "Chi", "Cze"}}};
    for (const auto& o : own)
        for (const char* code : o.codes) {
            const QString stem = QString::fromLatin1(o.stem);
            EXPECT_TRUE(load(stem + code) != load(stem + "Eng")) << o.stem << code;
        }
    // The caption styles move the red channel elsewhere: every coloured
    // pixel must be a red one.
    for (const char* name : {"CapEng", "CapChi", "EliteDeu", "Net__Fra"}) {
        const QImage img = load(QString::fromLatin1(name));
        int coloured = 0, other = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                const int r = qRed(c), g = qGreen(c), b = qBlue(c);
                if (qAlpha(c) < 128 || std::max({r, g, b}) - std::min({r, g, b}) < 40) continue;
                ++coloured;
                if (r < g || r < b) ++other;
            }
        EXPECT_GT(coloured, 1000) << name;
        EXPECT_LT(other, coloured / 100) << name;
    }
}

} // namespace
