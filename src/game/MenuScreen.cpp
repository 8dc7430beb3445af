/*
 * Builds the menu screen and keeps it moving. ShowMainScreen with mode 0 sizes the window, places
 * and draws the controls, then fills the records table from the club file and, for a signed-in
 * player, from the account service. Mode 1 runs on the timer tick and repaints just the candle
 * flames, the clock and, once a minute, the statistics page. The two share the flame step and the
 * drawing stamps: a stamp that no longer matches sends a tick back to drawing the whole
 * candelabrum, so mode 0 need not clear the flame caches.
 */
#include "game/MenuScreen.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <stdexcept>

#include "core/Backgrounds.h"
#include "core/Canvas.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Numbers.h"
#include "core/SecondaryWindow.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/MenuClock.h"
#include "game/Notices.h"
#include "game/SidePanels.h"
#include "game/TableLayout.h"
#include "online/OnlineState.h"
#include "online/WebTransport.h"
#include "options/Appliers.h"
#include "platform/Checked.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/ProgramState.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcMenuScreen, "zorvak.game.menu")

MenuScreenState Menu;
namespace {
const TStateReset MenuReset([] { Menu = MenuScreenState{}; });
}

namespace {

// Columns first..last (1-based) of a line; missing columns read as blanks.
std::string Columns(const std::string& line, int first, int last) {
    // Starts as blanks of the full width, so the result has last - first + 1 characters whatever
    // the line holds: columns 2 to 4 of "AB" give "B" and two blanks.
    std::string s(size_t(last - first + 1), ' ');
    for (int c = first; c <= last; ++c)
        if (size_t(c) <= line.size()) s[size_t(c - first)] = line[size_t(c - 1)];
    return s;
}

std::string PadLeftTo(std::string s, size_t n) {
    if (s.size() < n) s.insert(0, n - s.size(), ' ');
    return s;
}

std::string RatingField(const std::string& field) {
    // The field must have ten characters, as Columns(21, 30) gives it. A "#" in the last one means
    // there is no number to parse, and the first six characters are shown as they are.
    if (field[9] == '#') return field.substr(0, 6);
    double value = 0;
    try {
        value = ParseDecimal(field, 0);
    } catch (const std::invalid_argument&) {
        // A damaged field shows as zero rather than breaking the table.
    }
    return FormatHundredths(6, value);
}

// A fixed-size control centred on where its scaled copy would stand.
QRect FixedPlace(int x, int y, int w, int h) {
    return {FixedSizeLeft(x, w), FixedSizeTop(y, h), w, h};
}

// The flame spots of a candelabrum (left, middle, right candle) in its
// picture; the control holds the art's columns only, so they stand
// CandelabrumArtLeft further left there.
constexpr int FlameWidth = 20, FlameHeight = 30;
constexpr QPoint FlameSpots[3] = {{16, 15}, {41, 1}, {66, 15}};

QRect FlameSpot(int i) {
    return {FlameSpots[i] - QPoint(CandelabrumArtLeft, 0), QSize(FlameWidth, FlameHeight)};
}

// What a candelabrum's picture was last drawn from as a whole. While it
// holds, a tick need draw only the flames.
struct CandelabrumStamp {
    const ImageControl* Control = nullptr;
    qint64 PictureKey = 0; // the control's picture as that drawing left it
    QPoint At;
    qint64 BackgroundKey = 0;
    // With BackgroundPicture 0 the table colour is painted instead of the picture, so number and
    // colour both belong here: a change of colour alone leaves the background's key as it was.
    int32_t BackgroundPicture = 0;
    TColor Colour = 0;
    bool operator==(const CandelabrumStamp&) const = default;
};
CandelabrumStamp CandelabrumStamps[2];

CandelabrumStamp StampOf(const ImageControl* c) {
    return {c,
            c->Picture().cacheKey(),
            c->pos(),
            Core.BackgroundJpeg.cacheKey(),
            Core.BackgroundPicture,
            TableColour(0)};
}

// Chosen by the picture's name: one ending in "Left" takes slot 0, another name slot 1.
// CachedFlames is indexed the same way.
CandelabrumStamp& StampSlot(const QString& picture) {
    return CandelabrumStamps[picture.endsWith(QLatin1String("Left")) ? 0 : 1];
}

bool WhollyOpaque(const QImage& img) {
    if (!img.hasAlphaChannel()) return true;
    // The loop below reads 32-bit pixels. Another format with alpha counts as not opaque, which
    // merely costs a slower repaint.
    if (img.depth() != 32) return false;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

// The form-designed pictures are drawn over the background under them.
void DrawCandelabrum(ImageControl* c, const QString& picture, int firstSpot) {
    QImage& pic = c->Picture();
    if (pic.size() != c->size()) pic = QImage(c->size(), QImage::Format_ARGB32_Premultiplied);
    if (Core.BackgroundPicture != 0)
        DrawBackgroundUnder(pic, c->x(), c->y());
    else
        pic.fill(ToQColor(TableColour(0)));
    // The control holds only the art's columns of the picture.
    DrawPictureAt(pic, -CandelabrumArtLeft, 0, MenuPicture(picture));
    // Flames of the current step at the three candles.
    const QImage& strip = MenuPicture(QStringLiteral("ImageList2"));
    // firstSpot is the 1-based FlameFrames column of the first flame: 1 for the left candelabrum,
    // 4 for the right, 0 for no flames.
    if (!strip.isNull() && firstSpot > 0) {
        const auto frames = FlameFrames(Menu.FlameStep);
        for (int i = 0; i < 3; ++i) {
            // Step 0 on the right candelabrum reads columns 3 to 5 of the row, frames 2, 0 and 3,
            // cut from the strip at x 40, 0 and 60.
            const int frame = frames[size_t(firstSpot - 1 + i)];
            DrawPictureAt(pic, FlameSpot(i).x(), FlameSpot(i).y(),
                          strip.copy(frame * FlameWidth, 0, FlameWidth, FlameHeight));
        }
    }
    // Drawn over an opaque background the picture covers its control: the
    // flames then repaint without the window drawn under them first.
    c->SetOpaque(WhollyOpaque(pic));
    c->update();
    // Stamped last, because the drawing above changes the picture's cacheKey.
    StampSlot(picture) = StampOf(c);
}

// A flame spot as the whole candelabrum would draw it there: the background
// (or the table colour), the candelabrum and the flame frame, drawn on
// `pic` clipped to the spot.
void DrawFlameSpot(QPainter& p, const ImageControl* c, const QRect& spot, const QImage& candelabrum,
                   const QImage& strip, int frame) {
    // The clip lets the full-size pictures be drawn at their usual offsets while touching nothing
    // outside the spot.
    p.setClipRect(spot);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (Core.BackgroundPicture != 0) {
        p.fillRect(spot, Qt::transparent);
        if (!Core.BackgroundJpeg.isNull()) p.drawImage(-c->x(), -c->y(), Core.BackgroundJpeg);
    } else {
        p.fillRect(spot, ToQColor(TableColour(0)));
    }
    // Blending is on from here, so that see-through parts of the candelabrum and the flame show
    // what lies behind them.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!candelabrum.isNull()) p.drawImage(-CandelabrumArtLeft, 0, candelabrum);
    if (!strip.isNull())
        p.drawImage(spot.topLeft(), strip, QRect(frame * FlameWidth, 0, FlameWidth, FlameHeight));
}

// The six frames of each flame spot of a candelabrum, each drawn once as the
// spot shows it: a tick then only copies three of them in. Made afresh when
// the candelabrum is moved or gets another background or picture.
struct FlameTiles {
    CandelabrumStamp Stamp; // PictureKey unused
    qint64 CandelabrumKey = 0, StripKey = 0;
    // A null image is a frame not drawn yet; FlameTile fills it on first use.
    std::array<std::array<QImage, 6>, 3> Tiles;
};
FlameTiles CachedFlames[2];

const QImage& FlameTile(const ImageControl* c, const QImage& pic, const QString& picture, int spot,
                        int frame) {
    const QImage& candelabrum = MenuPicture(picture);
    const QImage& strip = MenuPicture(QStringLiteral("ImageList2"));
    FlameTiles& cache = CachedFlames[picture.endsWith(QLatin1String("Left")) ? 0 : 1];
    CandelabrumStamp stamp = StampOf(c);
    // Flames painted on a tick change the picture's key. Left in, it would throw the tiles away
    // each time and the cache would be of no use.
    stamp.PictureKey = 0;
    if (!(cache.Stamp == stamp) || cache.CandelabrumKey != candelabrum.cacheKey() ||
        cache.StripKey != strip.cacheKey()) {
        cache = FlameTiles{stamp, candelabrum.cacheKey(), strip.cacheKey(), {}};
    }
    QImage& tile = cache.Tiles[size_t(spot)][size_t(std::clamp(frame, 0, 5))];
    if (tile.isNull()) {
        // Drawn on a picture like the control's, at the spot's own place.
        QImage scratch(pic.size(), pic.format());
        QPainter p(&scratch);
        DrawFlameSpot(p, c, FlameSpot(spot), candelabrum, strip, frame);
        p.end();
        tile = scratch.copy(FlameSpot(spot));
    }
    // Refers into the cache: good for drawing at once, not for keeping, because the next mismatch
    // replaces the tiles.
    return tile;
}

// A tick's flames: only the three spots are drawn again, each as the whole
// candelabrum would draw it there, and only they are repainted.
void DrawFlames(ImageControl* c, const QString& picture, int firstSpot) {
    QImage& pic = c->Picture();
    // Moved, given another background, or drawn on since: drawn whole.
    if (pic.size() != c->size() || !(StampSlot(picture) == StampOf(c))) {
        DrawCandelabrum(c, picture, firstSpot);
        return;
    }
    const auto frames = FlameFrames(Menu.FlameStep);
    QPainter p(&pic);
    // A tile already holds background, candelabrum and flame. Copying replaces the last flame;
    // blending could let it shine through.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < 3; ++i)
        p.drawImage(FlameSpot(i).topLeft(),
                    FlameTile(c, pic, picture, i, frames[size_t(firstSpot - 1 + i)]));
    p.end();
    // One rectangle round the three flames: each rectangle of a repaint
    // costs more than the few pixels between them.
    c->update(FlameSpot(0).united(FlameSpot(1)).united(FlameSpot(2)));
    // The rest of the stamp was found equal above, so the key alone needs renewing. Without this
    // the next tick would draw the whole candelabrum.
    StampSlot(picture).PictureKey = pic.cacheKey();
}

void ShowRecordsHeader(TForm1& form, int viewMode) {
    TForm1::Plate(form.Panel4)
        ->setText(viewMode == 2 ? W::RecordsHeading2() : W::RecordsHeading1());
}

QString Line(const std::string& s) {
    return CodePage::ToUnicode(s);
}

} // namespace

// ---- Records lines ----

std::array<QRect, 2> CandelabrumPlaces(bool calendarShown) {
    // A shown calendar pushes both outward by 20 units before scaling: the left from 60 to 40, the
    // right from 600 to 620.
    const int c = calendarShown ? 20 : 0;
    const int top = FixedSizeTop(30, 200);
    // The control is as wide as the art and starts CandelabrumArtLeft further right;
    // DrawCandelabrum shifts the picture back by the same amount, so the two must change together.
    const int width = CandelabrumArtRight - CandelabrumArtLeft;
    return {QRect(FixedSizeLeft(60 - c, 100) + CandelabrumArtLeft, top, width, 200),
            QRect(FixedSizeLeft(600 + c, 100) + CandelabrumArtLeft, top, width, 200)};
}

// Cuts a club line by fixed columns: name 1-20, rating 21-30, games 31-37, score 39-44. View mode
// 2 shows games and rating, another mode the position within 25 games and the score.
std::string RecordsSlotLine(const std::string& clubLine, int viewMode) {
    const std::string name = Columns(clubLine, 1, 20);
    const std::string rating = RatingField(Columns(clubLine, 21, 30));
    const std::string games = Columns(clubLine, 31, 37);
    const std::string score = Columns(clubLine, 39, 44);
    if (viewMode == 2) return name + "  " + games + "  " + rating;
    std::string cycle = "###";
    // Seven "#" mean no count and give "###". Otherwise the remainder by 25 is shown: 60 games
    // give 10, 50 give 0. A count that cannot be parsed is taken as 0.
    if (games != "#######") {
        int32_t n = 0;
        try {
            n = int32_t(ParseDecimal(games, 0));
        } catch (const std::invalid_argument&) {
        }
        cycle = PadLeftTo(std::to_string(n % 25), 3);
    }
    return name + "    " + cycle + "    " + score;
}

std::string TopTenPlateLine(const std::string& clubLine) {
    return Columns(clubLine, 1, 20) + "  " + Columns(clubLine, 21, 26);
}

// Uses the column widths of RecordsSlotLine, 20, 7 and 6 or 20, 3 and 6, so slot 5 lines up with
// the others. KonL is written as it is, without the remainder by 25.
std::string AccountSlotLine(const std::string& nick, const TQivGame& game, int viewMode) {
    const std::string name = PadRight(nick, 20);
    if (viewMode == 2)
        return name + "  " + PadLeftTo(std::to_string(game.Kon), 7) + "  " +
               PadLeftTo(std::to_string(RoundHalfEven(game.Rating)), 6);
    return name + "    " + PadLeftTo(std::to_string(game.KonL), 3) + "    " +
           PadLeftTo(std::to_string(game.Score), 6);
}

// Shortens the name, not the figures behind it. Characters go from column 20 leftwards, so padding
// is lost before letters, until the line fits or column 5 has gone; a line still too wide then is
// returned as it is. Below 20 characters there is no column 20 to erase, and the line comes back
// unchanged.
std::string FitRecordsLine(std::string line, int limit, const TextMeasure& measure) {
    if (measure(line) <= limit || line.size() < 20) return line;
    bool lostText = false;
    size_t p = 20;
    for (;;) {
        const char gone = line[p - 1];
        line.erase(p - 1, 1);
        if (gone != ' ' && gone != '#') lostText = true;
        if (measure(line) <= limit) break;
        if (--p == 4) break;
    }
    // Losing just blanks or "#" needs no mark. Otherwise three dots replace the last characters
    // kept: after erasing columns 20, 19 and 18, p is 18 and the dots cover 15 to 17.
    if (lostText)
        for (size_t i = p - 3; i <= p - 1; ++i)
            line[i - 1] = '.';
    return line;
}

int MeasureRecordsLine(const std::string& line) {
    // The tiny picture is there to measure on; nothing is drawn. The text is converted as Line
    // does for the buttons, so both deal with the same characters.
    static QImage scratch(4, 4, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.Font.SetName(Core.FontFixed);
    canvas.Font.SetHeight(11);
    canvas.Font.SetBold(false);
    canvas.Font.SetItalic(false);
    return canvas.TextWidth(CodePage::ToUnicode(line));
}

// Columns 0 to 2 are the left candelabrum's flames, 3 to 5 the right one's. Each column goes
// through all six frames once in six steps. A step outside 0 to 5 is clamped to the nearest row.
std::array<int, 6> FlameFrames(int flameStep) {
    static constexpr std::array<std::array<int, 6>, 6> Rows{{{0, 1, 2, 2, 0, 3},
                                                             {1, 2, 3, 1, 5, 0},
                                                             {2, 3, 4, 0, 1, 4},
                                                             {3, 4, 5, 5, 4, 1},
                                                             {4, 5, 0, 4, 2, 5},
                                                             {5, 0, 1, 3, 3, 2}}};
    return Rows[size_t(std::clamp(flameStep, 0, 5))];
}

bool MenuClockShown() {
    // Size 2 fills the screen, so its client area is measured too: it must exceed 1290 by 850, and
    // exactly 1290 wide is still too small.
    return Core.WindowSize == 4 || Core.WindowSize == 5 ||
           (Core.WindowSize == 2 && Core.MainClientWidth > 1290 && Core.MainClientHeight > 850);
}

QString RecordsClubFile() {
    return ClubFileOfGame();
}

// ---- The records table ----

bool ShowRecordsTable(TForm1& form, int viewMode, const QString& clubFile) {
    ShowRecordsHeader(form, viewMode);
    auto lines = ReadClubFileLines(clubFile, 9);
    // Tried once more when nothing came back; a file that was read but is too short is not read
    // again.
    if (!lines) lines = ReadClubFileLines(clubFile, 9);
    const bool readable = lines && lines->size() >= 9;
    for (int n = 1; n <= 9; ++n) {
        std::string line = readable ? (*lines)[size_t(n - 1)]
                           : n <= 5 ? EmptySlotLine()
                                    : EmptyTopTenLine();
        Club.ClubLines[n] = line;
        // SlotLines keeps at most 59 characters of a player slot; ClubLines has the line whole,
        // and the texts below are made from that.
        if (n <= 5 && line.size() > 59) line.resize(59);
        Club.SlotLines[n] = line;
    }
    const std::array slotButtons{form.Button1, form.Button2, form.Button3, form.Button4,
                                 form.Button5};
    for (int n = 1; n <= 4; ++n)
        slotButtons[size_t(n - 1)]->setText(Line(FitRecordsLine(
            RecordsSlotLine(Club.ClubLines[n], viewMode), SlotLineLimit, MeasureRecordsLine)));

    // Worked out before the branch because both sides may need it: signed out, in a network game,
    // or when the account read fails.
    const std::string localFive = FitRecordsLine(RecordsSlotLine(Club.ClubLines[5], viewMode),
                                                 SlotLineLimit, MeasureRecordsLine);
    if (Game.UserState <= UserStates::SignedOut || Core.NetworkGame) {
        if (Core.MenuDesign == 0) form.Button5->SetColorSB(DNavy);
        form.Button5->setText(Line(localFive));
    } else {
        // The signed-in account stands in slot 5.
        TQivGame game;
        bool ok = false;
        const auto& u = Online.CurrentUser;
        ReadGameRecord(SharedWebClient(), AccountServerAddress(), u.Nick, u.Pw,
                       Online.GameKeyPrefix, game, ok);
        Game.CurrentGame = game;
        if (Core.MenuDesign == 0) form.Button5->SetColorSB(ok ? DRed : DNavy);
        form.Button5->setText(Line(ok ? AccountSlotLine(u.Nick, game, viewMode) : localFive));
    }

    const std::array plates{form.Panel1, form.Panel2, form.Panel3};
    for (int n = 6; n <= 8; ++n)
        TForm1::Plate(plates[size_t(n - 6)])
            ->setText(Line(FitRecordsLine(TopTenPlateLine(Club.ClubLines[n]), TopTenLineLimit,
                                          MeasureRecordsLine)));

    if (!readable) {
        qCWarning(lcMenuScreen) << "club file not readable:" << clubFile;
        // The box comes after the texts are set, so the table already has its empty slots when it
        // appears.
        Dialogs::ErrorBox(W::CantFindFile() + QStringLiteral(" \"") + clubFile +
                          QStringLiteral("\"!"));
    }
    return readable;
}

// ---- The screen ----

namespace {

void PlaceWindow(TForm1& form) {
    const QSize client(Core.MainClientWidth, Core.MainClientHeight);
    form.setFixedSize(client);
    // An equal size keeps the picture already drawn; a new size starts from plain grey.
    if (form.Canvas.size() != client) {
        QImage canvas(client, QImage::Format_RGB32);
        canvas.fill(QColor(0xC0, 0xC0, 0xC0));
        form.Canvas = canvas;
    }
    form.FlightOverlay->SetBounds(0, 0, client.width(), client.height());
    if (!form.isWindow()) return;
    QScreen* s = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // Centred on the screen; the full-screen size fills it from its corner.
    const QRect area = s->availableGeometry();
    // The frame, with its borders, is what gets centred. In 1366 free pixels a frame 1025 wide
    // stands 341 / 2 = 170.5 from the left, rounded to the even 170.
    if (Core.WindowSize == 2)
        form.move(area.topLeft());
    else
        form.move(area.left() + RoundHalfEven((area.width() - form.frameGeometry().width()) / 2.0),
                  area.top() +
                      RoundHalfEven((area.height() - form.frameGeometry().height()) / 2.0));
}

void ApplyButtonLooks(TForm1& form) {
    const std::array slotsAndNew{form.Button1, form.Button2, form.Button3, form.Button4,
                                 form.Button6};
    const std::array commands{form.Button9, form.Button10, form.Button11, form.BHistory,
                              form.BMode};
    if (Core.MenuDesign == 1) {
        for (TQivCardsButton* b :
             {form.Button1, form.Button2, form.Button3, form.Button4, form.Button5, form.Button6,
              form.Button9, form.Button10, form.Button11, form.BHistory, form.BMode}) {
            b->SetColorSB(DCards);
            b->SetFontColor(ButtonFontColour);
            b->SetColorMouse(clYellow);
        }
        TForm1::Plate(form.Panel4)->SetColorSB(DCards);
        TForm1::Plate(form.Panel4)->SetFontColor(TColor(0x00323280));
        TForm1::Plate(form.Panel4)->SetKLightSB(50);
        return;
    }
    // Slot 5's colour is the records table's; its font keeps what it had.
    for (TQivCardsButton* b : slotsAndNew) {
        b->SetColorSB(DNavy);
        b->SetFontColor(clAqua);
        b->SetColorMouse(clYellow);
    }
    for (TQivCardsButton* b : commands) {
        b->SetColorSB(DRed);
        b->SetFontColor(clWhite);
        b->SetColorMouse(clYellow);
    }
    TForm1::Plate(form.Panel4)->SetColorSB(DBlue);
    TForm1::Plate(form.Panel4)->SetKLightSB(0);
}

void PlaceButtons(TForm1& form) {
    const double sx = Core.ScaleFactorX, sy = Core.ScaleFactorY;
    const int row = RoundHalfEven(Core.ScaleFactor * 30);
    auto r = [](double v) { return RoundHalfEven(v); };
    // Places come from the axis factors, row height from ScaleFactor. With all three at 1.6 the
    // slots start at 265 * 1.6 = 424, a row is 48 and slot 3 stands at 424 + 96 = 520.
    const int slotsTop = r(265 * sy);
    const std::array slotButtons{form.Button1, form.Button2, form.Button3, form.Button4,
                                 form.Button5};
    for (int n = 1; n <= 5; ++n)
        slotButtons[size_t(n - 1)]->setGeometry(r(180 * sx), slotsTop + (n - 1) * row, r(400 * sx),
                                                row);
    form.Button6->setGeometry(r(280 * sx), slotsTop + 5 * row + ScaleSize(10), r(200 * sx), row);
    TForm1::Plate(form.Panel4)
        ->setGeometry(r(180 * sx), slotsTop - row - ScaleSize(10), r(400 * sx), row);
    const std::array plates{form.Panel1, form.Panel2, form.Panel3};
    for (int n = 1; n <= 3; ++n)
        plates[size_t(n - 1)]->setGeometry(r(230 * sx), r(90 * sy) + (n - 1) * row, r(300 * sx),
                                           row);
    form.Button9->setGeometry(r(40 * sx), r(225 * sy), r(100 * sx), row);
    form.Button10->setGeometry(r(620 * sx), r(225 * sy), r(100 * sx), row);
    form.BHistory->setGeometry(r(40 * sx), r(255 * sy), r(100 * sx), row);
    form.BMode->setGeometry(r(620 * sx), r(255 * sy), r(100 * sx), row);
    form.Button11->setGeometry(r(330 * sx), r(465 * sy), r(100 * sx), row);
}

void StartMenuAnimation(TGifAnimator* gif, const QString& name, int stillFrame) {
    const QRect place = FixedPlace(name.endsWith(QLatin1Char('1')) ? 7 : 592, 290, 160, 200);
    gif->setGeometry(place);
    if (gif->Empty() && !gif->LoadFromResource(name))
        qCWarning(lcMenuScreen) << "menu animation" << name << "not there";
    // Its frames are painted with the menu's 20 ms tick.
    gif->SetPaced(true);
    if (Core.GifAnimationOn) {
        gif->SetFrameIndex(0);
        gif->SetAnimate(true);
    } else {
        gif->SetAnimate(false);
        gif->SetFrameIndex(stillFrame);
    }
    gif->show();
}

void PlaceClocks(TForm1& form) {
    if (!MenuClockShown()) {
        form.ImClock1->hide();
        form.ImClock2->hide();
        return;
    }
    auto place = [](ImageControl* clock, ImageControl* candle, QWidget* button) {
        // Needs the candelabrum and the button in their final places. b is the candelabrum's foot,
        // and the clock's top goes 36 above the middle of the gap to the button: foot 300 and
        // button 400 give 300 + 50 - 36 = 314.
        const int b = candle->y() + 200;
        clock->SetBounds(candle->x() - CandelabrumArtLeft - 7,
                         b + RoundHalfEven((button->y() - b) / 2.0) - 36, ClockWidth, ClockHeight);
        clock->show();
    };
    place(form.ImClock1, form.ImageSvLeft, form.Button9);
    DrawClock(form);
    place(form.ImClock2, form.ImageSvRight, form.Button10);
    DrawOnlineStatusPanel(form, uint8_t(StatusPageForMinute(Clock::Now().time().minute())));
}

void BuildMenu(TForm1& form) {
    PlaceWindow(form);
    form.Timer1->setInterval(20);
    form.TimerTimer->stop();
    form.GenCount->setEnabled(false);
    form.Quit->setEnabled(false);
    form.ChangeName->setEnabled(false);
    form.Image1->hide();
    HideTableZones(form);

    ApplyButtonLooks(form);
    // Done before the candelabra and clocks copy the background into their pictures; loaded later,
    // it would leave them standing on the old one.
    if (Core.MenuDesign != Core.TableDesign) {
        LoadTableBackground(Core.MenuDesign == 1);
        form.update();
    }
    LoadMedalGlyphs(form);

    const int row = RoundHalfEven(Core.ScaleFactor * 30);
    form.ImTitle->SetBounds(RoundHalfEven(230 * Core.ScaleFactorX),
                            RoundHalfEven(90 * Core.ScaleFactorY) - ScaleSize(5),
                            RoundHalfEven(300 * Core.ScaleFactorX), 3 * row);
    DrawTitlePicture(form);

    for (QWidget* w : {static_cast<QWidget*>(form.ImCaption), static_cast<QWidget*>(form.ImElite),
                       static_cast<QWidget*>(form.Button1), static_cast<QWidget*>(form.Button2),
                       static_cast<QWidget*>(form.Button3), static_cast<QWidget*>(form.Button4),
                       static_cast<QWidget*>(form.Button5), static_cast<QWidget*>(form.Button6),
                       static_cast<QWidget*>(form.Panel4), static_cast<QWidget*>(form.Button9),
                       static_cast<QWidget*>(form.Button10), static_cast<QWidget*>(form.Button11),
                       static_cast<QWidget*>(form.BMode), static_cast<QWidget*>(form.BHistory)})
        w->show();
    // The top-ten plates are kept filled but never shown.
    for (QWidget* w : {form.Panel1, form.Panel2, form.Panel3})
        w->hide();
    form.ImTitle->show();
    PlaceButtons(form);
    ShowRecordsHeader(form, Core.RecordsViewMode);
    DrawLanguageCaption(form);
    DrawModeCaption(form, Core.NetworkGame);

    StartMenuAnimation(form.RxGIFAn1, QStringLiteral("GifMenu1"), Menu.GifStillFrame1);
    StartMenuAnimation(form.RxGIFAn2, QStringLiteral("GifMenu2"), Menu.GifStillFrame2);

    // The calendar comes first, because whether it is shown decides where the candelabra stand.
    const int c = ShowCalendarTiles(form) ? 20 : 0;
    const auto candelabra = CandelabrumPlaces(c != 0);
    for (const auto& [control, place] :
         {std::pair{form.ImageSvLeft, candelabra[0]}, std::pair{form.ImageSvRight, candelabra[1]}})
        control->SetBounds(place.x(), place.y(), place.width(), place.height());
    // Drawn without flames; the stamp is set all the same, so the first tick has only the flames
    // to add.
    DrawCandelabrum(form.ImageSvLeft, QStringLiteral("ImageSvLeft"), 0);
    DrawCandelabrum(form.ImageSvRight, QStringLiteral("ImageSvRight"), 0);
    form.ImageSvLeft->show();
    form.ImageSvRight->show();

    PlaceClocks(form);
    DrawLinksPanel(form);
    form.Button6->setText(W::NewPlayer());
    form.Button6->setEnabled(true);
    for (TQivCardsButton* b :
         {form.Button1, form.Button2, form.Button3, form.Button4, form.Button5})
        b->setEnabled(true);

    // A club file that went missing leaves empty slots, and the menu is
    // finished all the same.
    ShowRecordsTable(form, Core.RecordsViewMode, RecordsClubFile());

    DrawRadioIndicator(form);
    if (auto* screen = PortOf<TMainScreenPort>())
        for (int b = 1; b <= 3; ++b)
            screen->DrawMusicButtons(b, false);
    form.update();
    RefreshMainButtons();
    // News and chat are checked on entering the menu. Building it again while it shows keeps the
    // earlier answers, which is why MenuScreenShowing is set only afterwards.
    if (!Win.MenuScreenShowing) {
        Panels.NewsNoticeState = CheckNews() ? 1 : 0;
        Panels.ChatNoticeState = CheckChat() ? 1 : 0;
    }
    AnimateNoticeIcons(form, Panels.NewsNoticeState, Panels.ChatNoticeState);
    Win.MenuScreenShowing = true;
    form.RxGIFAn1->show();
    form.RxGIFAn2->show();
}

void RefreshMenu(TForm1& form) {
    // Both candelabra are drawn with the same step; it moves on after them, from 5 back to 0.
    DrawFlames(form.ImageSvLeft, QStringLiteral("ImageSvLeft"), 1);
    DrawFlames(form.ImageSvRight, QStringLiteral("ImageSvRight"), 4);
    Menu.FlameStep = Menu.FlameStep >= 5 ? 0 : uint8_t(Menu.FlameStep + 1);
    if (!MenuClockShown()) return;
    DrawClock(form);
    const QTime now = MenuTimeOfDay();
    // At a 20 ms tick about 50 calls fall into second 1. The flag lets the first one fetch and the
    // rest pass; another second clears it for the next minute. If no tick lands in second 1, the
    // page stays for another minute.
    if (now.second() == 1) {
        if (!Menu.StatusPageSwitched) {
            Menu.StatusPageSwitched = true;
            DrawOnlineStatusPanel(form, uint8_t(StatusPageForMinute(now.minute())));
        }
    } else {
        Menu.StatusPageSwitched = false;
    }
}

} // namespace

void ShowMainScreen(TForm1& form, int mode) {
    // A mode other than 0 or 1 does nothing.
    if (mode == 0)
        BuildMenu(form);
    else if (mode == 1)
        RefreshMenu(form);
}
