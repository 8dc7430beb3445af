// The skinned button: recolouring, the painted skin at the standard and
// other heights, pressed shift, caption colours, focus marks, and a real
// button on a window grabbed to a PNG.
#include "core/SkinButton.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Resources.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr TColor Back = 0x336699; // the window under the button

TColor At(const QImage& img, int x, int y) {
    return FromQRgb(img.pixel(x, y));
}

QImage LoadSkinPng(const QString& name) {
    QImage png;
    EXPECT_TRUE(LoadPngFromModule(name, QString(), png)) << name.toStdString();
    return png;
}

// A skin picture as the button composes it over the background.
QImage OverBack(const QImage& png) {
    QImage img(png.size(), QImage::Format_RGB32);
    img.fill(ToQColor(Back));
    QPainter(&img).drawImage(0, 0, png);
    return img;
}

class SkinButton : public testing::Test {
protected:
    void SetUp() override {
        button = std::make_unique<TQivCardsButton>();
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setBold(true);
        button->setFont(f);
    }

    QImage Paint(TOwnerDrawState state = {}) {
        QImage img(button->width(), button->height(), QImage::Format_RGB32);
        img.fill(ToQColor(Back));
        TCanvas canvas(&img);
        canvas.Font = TFont(button->font(), button->FontColor());
        button->PaintSkin(canvas, {0, 0, button->width(), button->height()}, state);
        return img;
    }

    std::unique_ptr<TQivCardsButton> button;
};

bool HasColour(const QImage& img, TColor c, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (At(img, x, y) == c) return true;
    return false;
}

} // namespace

TEST(SkinRecolour, ColourTable) {
    const TColor pink = 0x5B5B87; // red 135, green and blue 91
    struct Case {
        TColorSB kind;
        uint8_t light;
        TColor in, out;
    } cases[] = {
        {DRed, 0, pink, pink},
        {DGreen, 0, pink, RGBColor(91, 135, 91)},
        {DBlue, 0, pink, RGBColor(91, 135, 135)},
        {DNavy, 0, pink, RGBColor(91, 91, 135)},
        {DYellow, 0, pink, RGBColor(135, 135, 91)},
        {DViolet, 0, pink, RGBColor(135, 91, 135)},
        {DOrang, 0, pink, RGBColor(135, 92, 64)}, // blue 63.7 -> 64, green 64 + 28
        {DOrang, 0, 0x00FF00, 0x00FF00},          // red not the largest: unchanged
        {DCards, 0, pink, RGBColor(94, 0, 135)},  // 94.5 goes to the even 94
        {DRed, 50, 0x000080, RGBColor(192, 128, 128)},
        {DCards, 50, 0x000080, RGBColor(172, 128, 192)}, // (90, 0, 128), then 172.5 -> 172
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecolourColour(c.in, c.kind, c.light), c.out)
            << "kind " << c.kind << " light " << int(c.light);
}

TEST(SkinRecolour, NewLookTouchesOnlyPixelsNearRed) {
    QImage png(4, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(250, 10, 10, 255));   // near red
    png.setPixel(1, 0, qRgba(255, 200, 200, 128)); // far from red
    png.setPixel(2, 0, qRgba(75, 0, 0, 255));      // exactly 180 away: not near
    png.setPixel(3, 0, qRgba(76, 0, 0, 255));      // 179 away: near
    QImage cards = png;
    RecolourSkin(cards, DCards, true, 0);
    EXPECT_EQ(cards.pixel(0, 0), qRgba(150, 7, 250, 255));
    EXPECT_EQ(cards.pixel(1, 0), png.pixel(1, 0));
    EXPECT_EQ(cards.pixel(2, 0), png.pixel(2, 0));
    EXPECT_EQ(cards.pixel(3, 0), qRgba(46, 0, 76, 255));

    QImage green = png;
    RecolourSkin(green, DGreen, true, 50); // the swap reaches every pixel
    EXPECT_EQ(green.pixel(1, 0), qRgba(200, 255, 200, 128));
    EXPECT_EQ(green.pixel(0, 0), qRgba(132, 252, 132, 255)); // lightened: near red
    EXPECT_EQ(green.pixel(2, 0), qRgba(0, 75, 0, 255));      // not lightened

    QImage classic = png;
    RecolourSkin(classic, DCards, false, 0); // the classic look: all pixels
    EXPECT_EQ(classic.pixel(1, 0), qRgba(178, 0, 255, 128));
}

TEST(SkinPictures, EighteenSkinsAtTheirSizes) {
    struct Set {
        const char* name;
        int cap, rows;
    } sets[] = {{"29", 8, 29}, {"44", 13, 44}, {"59", 17, 59}};
    for (const char* look : {"R", "Q"})
        for (const Set& s : sets) {
            const QString base = QLatin1String(look) + QLatin1String(s.name);
            EXPECT_EQ(LoadSkinPng(base + "_L").size(), QSize(s.cap, s.rows)) << base.toStdString();
            EXPECT_EQ(LoadSkinPng(base + "_R").size(), QSize(s.cap, s.rows)) << base.toStdString();
            const QImage mid = LoadSkinPng(base + "_2");
            EXPECT_EQ(mid.size(), QSize(2, s.rows)) << base.toStdString();
            EXPECT_EQ(PngColourType(mid), 6);
            // Every new-look pixel is close to red, so the purple look reaches it.
            if (look[0] == 'Q')
                for (int y = 0; y < s.rows; ++y) {
                    const QRgb p = mid.pixel(0, y);
                    const int dr = qRed(p) - 255;
                    EXPECT_LT(dr * dr + qGreen(p) * qGreen(p) + qBlue(p) * qBlue(p), 180 * 180);
                }
        }
}

TEST_F(SkinButton, ClassicFaceAtStandardHeights) {
    for (int h : {30, 45, 60}) {
        button->resize(100 + h, h);
        const int w = button->width();
        const QImage img = Paint();
        const auto& rows = FaceRows(h);
        ASSERT_EQ(int(rows.size()), h - 1);
        const int c = h == 30 ? 8 : h == 45 ? 13 : 17;
        for (int y = 0; y < h - 1; ++y) {
            EXPECT_EQ(At(img, c, y), rows[y]) << "height " << h << " row " << y;
            EXPECT_EQ(At(img, w - c - 2, y), rows[y]) << "height " << h << " row " << y;
            EXPECT_EQ(At(img, w - 1, y), Back) << "the last column is the window's";
        }
        EXPECT_EQ(At(img, w / 2, h - 1), Back) << "the last row is the window's";
        // The caps are drawn as they are.
        const QString set = QString::fromLatin1(h == 30 ? "R29" : h == 45 ? "R44" : "R59");
        const QImage left = OverBack(LoadSkinPng(set + "_L"));
        const QImage right = OverBack(LoadSkinPng(set + "_R"));
        ASSERT_EQ(left.size(), QSize(c, h - 1));
        for (int y = 0; y < h - 1; ++y)
            for (int x = 0; x < c; ++x) {
                EXPECT_EQ(At(img, x, y), At(left, x, y)) << x << "," << y;
                EXPECT_EQ(At(img, w - c - 1 + x, y), At(right, x, y)) << x << "," << y;
            }
    }
}

TEST_F(SkinButton, LighteningAndRecolouringTheFace) {
    button->SetKLightSB(50);
    QImage img = Paint();
    EXPECT_EQ(At(img, 50, 0), RGBColor(192, 128, 128));
    button->SetKLightSB(0);
    button->SetColorSB(DGreen);
    img = Paint();
    EXPECT_EQ(At(img, 50, 2), RGBColor(0x5B, 0x87, 0x5B));
    // The purple look takes the middle from the slice.
    button->SetColorSB(DCards);
    img = Paint();
    QImage slice = LoadSkinPng(QStringLiteral("R29_2"));
    RecolourSkin(slice, DCards, false, 0);
    EXPECT_EQ(At(img, 50, 5), FromQRgb(slice.pixel(0, 5)));
}

TEST_F(SkinButton, OtherHeightsResizeTheCaps) {
    button->resize(120, 36); // the 45 set, caps 13 * 36 / 45 = 10.4 -> 10 wide
    const QImage img = Paint();
    QImage left = LoadSkinPng(QStringLiteral("R44_L"));
    ResizePngBilinear(left, 10, 35);
    const QImage expected = OverBack(left);
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(At(img, x, y), At(expected, x, y)) << x << "," << y;
    // The middle is the 45 slice stretched to 35 rows.
    const QImage slice = LoadSkinPng(QStringLiteral("R44_2"));
    EXPECT_EQ(At(img, 60, 0), FromQRgb(slice.pixel(0, 0)));

    button->SetSmooth(false); // nearest-pixel stretch instead
    const QImage rough = Paint();
    QImage stretched(10, 35, QImage::Format_ARGB32_Premultiplied);
    stretched.fill(Qt::transparent);
    QPainter(&stretched).drawImage(QRect(0, 0, 10, 35), LoadSkinPng(QStringLiteral("R44_L")));
    const QImage expectedRough = OverBack(stretched);
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(At(rough, x, y), At(expectedRough, x, y)) << x << "," << y;
}

TEST_F(SkinButton, PressedShiftsFaceAndCaption) {
    button->setText(QStringLiteral("Ok"));
    button->SetFontColor(clWhite);
    const QImage up = Paint();
    TOwnerDrawState pressed;
    pressed.Selected = true;
    const QImage down = Paint(pressed);
    EXPECT_NE(up, down);
    for (int y = 1; y < up.height(); ++y)
        for (int x = 1; x < up.width(); ++x)
            ASSERT_EQ(At(down, x, y), At(up, x - 1, y - 1)) << x << "," << y;
}

TEST_F(SkinButton, CaptionColours) {
    button->resize(140, 45);
    button->setText(QStringLiteral("HHHH"));
    button->SetFontColor(clWhite);
    button->SetColorMouse(clYellow);
    button->SetLightFont(true);
    const QRect caption(20, 5, 100, 35);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button.get(), &enter);
    ASSERT_TRUE(button->MouseInPos());
    QImage img = Paint();
    EXPECT_TRUE(HasColour(img, clYellow, caption));
    EXPECT_FALSE(HasColour(img, clWhite, caption));

    TOwnerDrawState disabled;
    disabled.Disabled = true;
    button->SetGrayDis(true);
    img = Paint(disabled);
    EXPECT_TRUE(HasColour(img, clSilver, caption));
    EXPECT_FALSE(HasColour(img, clYellow, caption));
    button->SetGrayDis(false);
    img = Paint(disabled);
    EXPECT_TRUE(HasColour(img, clWhite, caption));
}

// Chinese, Japanese and Korean captions, whose letters come from a
// fallback face, stand in the middle of the button as Latin ones do.
TEST_F(SkinButton, WideLetterCaptionsAreCentred) {
    const struct {
        int language;
        const char* text;
    } cases[] = {{5, "确定"}, {8, "閉じる"}, {9, "확인"}, {0, "HOH"}};
    for (const auto& c : cases)
        for (int h : {30, 45}) {
            SCOPED_TRACE(std::string(c.text) + " " + std::to_string(h));
            Core.LanguageIndex = uint8_t(c.language);
            QFont f(QStringLiteral("Comic Sans MS"));
            f.setPixelSize(20);
            f.setBold(true);
            button->setFont(f);
            button->resize(300, h);
            button->setText(QString::fromUtf8(c.text));
            button->SetFontColor(clYellow);
            const QImage img = Paint();
            int top = h, bottom = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor p = img.pixelColor(x, y);
                    if (p.red() > 160 && p.green() > 160 && p.blue() < 110) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            ASSERT_GE(bottom, top);
            // The face is the button less its last row.
            EXPECT_LE(std::abs((top + bottom) - (h - 2)), 2) << top << ".." << bottom;
        }
    Core = CoreState{};
}

TEST_F(SkinButton, FocusMarks) {
    TOwnerDrawState focus;
    focus.Focus = true;
    button->SetButtonStyle(true);
    // Classic: a rounded outline 7 and 4 pixels in.
    QImage img = Paint(focus);
    EXPECT_EQ(At(img, 50, 4), 0xC8C8FFu);
    EXPECT_EQ(At(img, 50, 25), 0xC8C8FFu);
    EXPECT_EQ(At(img, 7, 15), 0xC8C8FFu);
    EXPECT_EQ(At(img, 92, 15), 0xC8C8FFu);
    button->SetColorSB(DOrang);
    EXPECT_EQ(At(Paint(focus), 50, 4), 0x4080FFu);

    // Not the active button, or no outline wanted: nothing.
    button->SetColorSB(DRed);
    const QImage plain = Paint();
    button->SetButtonStyle(false);
    EXPECT_EQ(Paint(focus), plain);
    button->SetButtonStyle(true);
    button->SetKontur(false);
    EXPECT_EQ(Paint(focus), plain);
    button->SetKontur(true);

    // New look: two dots, 4 pixels at height 30, from 10 in at y 13.
    button->SetNata(true);
    img = Paint(focus);
    EXPECT_EQ(At(img, 11, 14), clYellow);
    EXPECT_EQ(At(img, 100 - 10 - 2, 14), clYellow);
    EXPECT_NE(At(img, 50, 4), 0xC8C8FFu);
    TOwnerDrawState pressedFocus = focus;
    pressedFocus.Selected = true;
    EXPECT_EQ(At(Paint(pressedFocus), 12, 15), clYellow);
}

TEST_F(SkinButton, HeightAndDoubleClick) {
    button->SetHeightSB(D45);
    EXPECT_EQ(button->height(), 45);
    button->SetHeightSB(D60);
    EXPECT_EQ(button->height(), 60);

    int clicks = 0;
    QObject::connect(button.get(), &QPushButton::clicked, [&] { ++clicks; });
    const QPointF at(10, 10), global = button->mapToGlobal(QPoint(10, 10));
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(button.get(), &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick); // a quick second click presses again
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 2);
}

TEST(SkinButtonScreenshot, ButtonOnAWindow) {
    QWidget window;
    window.resize(240, 90);
    SetFormColour(&window, 0x208020);
    auto* ok = new TQivCardsButton(&window);
    ok->setGeometry(20, 20, 100, 30);
    ok->setText(QStringLiteral("Ok"));
    ok->SetFontColor(clWhite);
    QFont f = ok->font();
    f.setBold(true);
    ok->setFont(f);
    auto* purple = new TQivCardsButton(&window);
    purple->setGeometry(130, 20, 100, 45);
    purple->SetColorSB(DCards);
    purple->SetNata(true);
    purple->SetFontColor(clYellow);
    purple->setText(QStringLiteral("Start"));
    window.show();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("buttons.png"));
    ASSERT_TRUE(shot.save(file));
    const QImage back(file);
    ASSERT_EQ(back.size(), QSize(240, 90));
    EXPECT_EQ(At(back, 5, 5), 0x208020u);
    EXPECT_EQ(At(back, 20, 20), 0x208020u) << "the rounded corner shows the window";
    EXPECT_EQ(At(back, 20 + 99, 35), 0x208020u) << "the last column shows the window";
    EXPECT_EQ(At(back, 20 + 50, 20 + 1), 0x000011u);
    EXPECT_EQ(At(back, 20 + 8, 20 + 27), 0x0000EEu);
    EXPECT_TRUE(HasColour(back, clWhite, QRect(40, 25, 60, 20))) << "the caption";
    // The purple new look: red recoloured towards purple (blue above red).
    const TColor mid = At(back, 150, 55);
    EXPECT_GT(GetBValue(mid), GetRValue(mid));
}

// The kept skin gives the pixels the button drew when it made its skin at
// every paint: on a window, pressed, focused, disabled, with a glyph, and
// again after a change of colour and size.
TEST(SkinButtonCache, SamePixelsAsDrawingEveryPaint) {
    struct Look {
        TColorSB colour;
        uint8_t light;
        bool nata;
        int width, height;
        bool glyph;
    };
    const Look looks[] = {
        {DRed, 0, false, 100, 30, false},  {DGreen, 20, false, 140, 45, true},
        {DCards, 0, true, 120, 60, false}, {DOrang, 0, true, 90, 38, true},
        {DNavy, 35, false, 75, 22, false},
    };
    QImage glyph(12, 12, QImage::Format_RGB32);
    glyph.fill(Qt::yellow);
    glyph.setPixel(0, 11, qRgb(1, 2, 3));
    auto shoot = [&](bool cache) {
        TQivCardsButton::SetSkinCache(cache);
        std::vector<QImage> shots;
        QWidget window;
        window.resize(200, 90);
        SetFormColour(&window, 0x208020);
        auto* b = new TQivCardsButton(&window);
        b->setText(QStringLiteral("&Deal"));
        window.show();
        for (const Look& l : looks) {
            b->SetColorSB(l.colour);
            b->SetKLightSB(l.light);
            b->SetNata(l.nata);
            b->setGeometry(10, 10, l.width, l.height);
            b->SetGlyph(l.glyph ? glyph : QImage());
            b->SetMargin(l.glyph ? 0 : -1);
            for (int state = 0; state < 3; ++state) {
                b->setDown(state == 1);
                b->setEnabled(state != 2);
                b->SetButtonStyle(state == 0);
                if (state == 0) b->setFocus();
                shots.push_back(window.grab().toImage());
            }
            b->setEnabled(true);
        }
        TQivCardsButton::SetSkinCache(true);
        return shots;
    };
    const std::vector<QImage> drawn = shoot(false), kept = shoot(true);
    ASSERT_EQ(drawn.size(), kept.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_TRUE(drawn[i] == kept[i]) << "look " << i / 3 << " state " << i % 3;
}
