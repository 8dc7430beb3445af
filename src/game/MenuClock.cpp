/*
 * Draws the menu's two digital displays out of stored digit pictures. The clock takes a time
 * cached for up to half a second, lists the pictures it needs and repaints when the time, its
 * place or its background has changed, judged by one stamp kept between calls. The statistics
 * panel goes from the page asked for to the page really read, then through a web read to a
 * TStatusPanel of plain values, which is painted over a fresh face. A failed read still gives a
 * panel, with "00" and the reason in its hint.
 */
#include "game/MenuClock.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include "core/Canvas.h"
#include "core/CoreState.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/SidePanels.h"
#include "game/TableLayout.h"
#include "online/Accounts.h"
#include "online/CountryFlags.h"
#include "online/OnlineState.h"
#include "online/WebTransport.h"
#include "platform/Checked.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcMenuClock, "zorvak.game.menuclock")

namespace {

constexpr int DigitTop = 15;
constexpr int DigitHeight = 40;

// Both displays are 115 x 64 wherever the menu placed them.
void SizeDisplay(ImageControl* c) {
    if (c->size() != QSize(ClockWidth, ClockHeight))
        c->SetBounds(c->x(), c->y(), ClockWidth, ClockHeight);
}

void DrawFace(ImageControl* c) {
    SizeDisplay(c);
    DrawBackgroundUnder(c->Picture(), c->x(), c->y());
    DrawPictureAt(c->Picture(), 0, 0, MenuPicture(QStringLiteral("GClockBG")));
}

// What the clock's picture was last drawn from. The face changes twice a
// second at most; the menu asks for it every 20 ms.
struct ClockStamp {
    const ImageControl* Control = nullptr;
    qint64 PictureKey = 0; // the control's picture as that drawing left it
    QPoint At;
    qint64 BackgroundKey = 0;
    std::vector<TPictureAt> Pictures;
    int Face = -1;
    bool operator==(const ClockStamp&) const = default;
};
// One stamp serves the whole program. The control's address is part of it, so the clock of another
// window does not match and is drawn afresh.
ClockStamp LastClock;

bool ValidPage(int page) {
    return page >= 1 && page <= StatusPageCount;
}

void SetPanelText(TCanvas& canvas, int points, TColor colour) {
    canvas.Font.SetName(QStringLiteral("MS Sans Serif"));
    canvas.Font.SetSize(points);
    canvas.Font.SetBold(true);
    canvas.Font.Color = colour;
    canvas.Brush.Style = TBrushStyle::bsClear;
}

} // namespace

// Keeps the last reading until the next half second begins. Read at .320, validFor is 500 - 320 =
// 180 ms; read exactly at .500, it is the full 500 ms.
QTime MenuTimeOfDay() {
    static QElapsedTimer since;
    static QTime read;
    static qint64 validFor = 0;
    if (!since.isValid() || since.elapsed() >= validFor || !read.isValid()) {
        read = Clock::Now().time();
        since.start();
        validFor = 500 - read.msec() % 500;
    }
    return read.addMSecs(int(since.elapsed()));
}

// 09:05 in a second's later half gives "09 05": the leading 0 is dropped, 9 goes to x 34, 0 to 61,
// 5 to 81 and the separator to 55. Index 2 of the text is the blank.
std::vector<TPictureAt> ClockPictures(const QTime& time) {
    std::vector<TPictureAt> out;
    const QString hhnn = time.toString(QStringLiteral("hh mm"));
    auto digit = [&](int i, int x) {
        out.push_back({QStringLiteral("GBClock") + hhnn[i], x, DigitTop});
    };
    if (hhnn[0] != QLatin1Char('0')) digit(0, 14);
    digit(1, 34);
    digit(3, 61);
    digit(4, 81);
    // Exactly 500 ms still counts as the first half. DrawClock's face number uses the same test;
    // if the two disagreed, a change could go undrawn.
    if (time.msec() > 500) out.push_back({QStringLiteral("GBClockP"), 55, 24});
    return out;
}

QString StatusDigitSet(int page) {
    static const char* const sets[StatusPageCount] = {"GRClock", "GAClock", "GGClock", "GYClock",
                                                      "GVClock", "GLClock", "GNClock"};
    return ValidPage(page) ? QString::fromLatin1(sets[page - 1]) : QString();
}

QString StatusPageHint(int page) {
    switch (page) {
    case 1:
        return W::ClockDynamicIq();
    case 2:
        return W::StatGamesWithPc();
    case 3:
        return W::ClockBestWindows();
    case 4:
        return W::ClockBestAndroid();
    case 5:
        return W::ClockBestAccount();
    case 6:
        return W::QivsWord();
    case 7:
        return W::ClockClubMembers();
    default:
        return {};
    }
}

QString StatusPageIcon(int page) {
    switch (page) {
    case 1:
    case 2:
    case 3:
        return QStringLiteral("Windows");
    case 4:
        return QStringLiteral("Android");
    case 5:
    case 7:
        return QStringLiteral("Account48");
    case 6:
        return QStringLiteral("GQivs128");
    default:
        return {};
    }
}

// FetchStatusPanel keeps the asked page for the digits, so a redirected page 6 still has the digit
// colour of page 6.
int StatusSourcePage(int page, int userState) {
    return page == 6 && userState <= UserStates::SignedOut ? 7 : page;
}

// With 30 and 10 the sum is 40 and the result 1000 / 40 = 25. With 7 and 1 it is 100 / 8 = 12.5,
// which rounds to the even 12.
std::string IqPercentText(int32_t stat3, int32_t stat4) {
    const int64_t decided = int64_t(stat3) + int64_t(stat4);
    if (decided == 0) return "0";
    // |stat4 * 100| < 2^38 and |decided| < 2^33: both exact in a double,
    // and the quotient is rounded once.
    return std::to_string(RoundHalfEven64(double(int64_t(stat4) * 100) / double(decided)));
}

// Cuts rather than rounds: 1999 gives "1" with K, 999999 gives "999" with K. A negative count
// takes the first return and is written in full.
std::string ShortCountText(int32_t count, QString& suffix) {
    suffix.clear();
    if (count <= 999) return std::to_string(count);
    if (count <= 999'999) {
        suffix = QStringLiteral("K");
        return std::to_string(count / 1000);
    }
    if (count <= 999'999'999) {
        suffix = QStringLiteral("M");
        return std::to_string(count / 1'000'000);
    }
    suffix = QStringLiteral("G");
    return std::to_string(count / 1'000'000'000);
}

TStatusPanel StatusPanelFromStats(int page, const TQivStat& stat, bool ok) {
    TStatusPanel p;
    p.DigitPage = p.Page = page;
    p.Hint = StatusPageHint(page);
    if (!ok) {
        p.Hint += QStringLiteral(": ") + W::ClockNoConnect();
        return p;
    }
    if (page == 1)
        p.Value = IqPercentText(stat.StatX[3], stat.StatX[4]);
    else
        p.Value = ShortCountText(stat.StatX[1], p.Suffix);
    return p;
}

TStatusPanel StatusPanelFromTable(int page, const TQivRecord& first, bool ok) {
    TStatusPanel p;
    p.DigitPage = p.Page = page;
    p.Hint = StatusPageHint(page);
    if (!ok) {
        // The hint already ends with ": ".
        p.Hint += W::ClockNoConnect();
        return p;
    }
    // A nick of "#" marks a place nobody holds: the hint says so and the figure stays "00".
    if (first.Nick == "#") {
        p.Hint += W::ClockNobody();
        return p;
    }
    if (page == 3) p.Flag = first.Country;
    p.Hint += CodePage::ToUnicode(first.Nick);
    p.Value = std::to_string(first.Score);
    return p;
}

// For page 6 without an account digitPage is 6 and page is 7: the digits come from GLClock, while
// hint and icon are those of page 7.
TStatusPanel StatusPanelFromCount(int digitPage, int page, int32_t value, bool ok) {
    TStatusPanel p;
    p.DigitPage = digitPage;
    p.Page = page;
    p.Hint = StatusPageHint(page);
    if (ok)
        p.Value = std::to_string(value);
    else
        p.Hint += (page == 7 ? QStringLiteral(" ") : QStringLiteral(": ")) + W::ClockNoConnect();
    return p;
}

TStatusPanel FetchStatusPanel(int page, int userState, WebClient& client) {
    const int source = StatusSourcePage(page, userState);
    bool ok = false;
    switch (source) {
    case 1:
    case 2: {
        TQivStat stat;
        ReadGameStats(client, Core.StatServer, OnlineGameId, stat, ok);
        return StatusPanelFromStats(source, stat, ok);
    }
    case 3:
    case 4:
    case 5: {
        // Indexed by source - 3: page 3 reads the desktop table, 4 the mobile one, 5 the account
        // one.
        static const int32_t tables[] = {TableDesktop, TableMobile, TableAccount};
        TQivRecords rows;
        ReadServerTable(client, Core.TopTenServer, tables[source - 3], rows, ok);
        return StatusPanelFromTable(source, rows[1], ok);
    }
    case 6:
    case 7: {
        // The account reads wait no longer than the others: the menu does
        // not answer while one runs.
        const WebTimeouts shortWait(client, TableReadTimeoutMs);
        const std::string url = AccountServerAddress();
        const int32_t value = source == 6
                                  ? ReadQivsBalance(client, url, Online.CurrentUser.Nick, ok)
                                  : ReadMemberCount(client, url, ok);
        return StatusPanelFromCount(page, source, value, ok);
    }
    default:
        return {};
    }
}

// Up to three characters stand 20 apart at their stored width. Longer values are squeezed to 15,
// 12 or 9 so that they end left of x 90, where flag, suffix and label go: five digits end at 76 +
// 12 = 88. An empty value has no places either.
std::vector<TDigitPlace> ValueDigitPlaces(size_t length) {
    switch (length) {
    case 1:
        return {{50, 0}};
    case 2:
        return {{38, 0}, {58, 0}};
    case 3:
        return {{29, 0}, {49, 0}, {69, 0}};
    case 4:
        return {{27, 15}, {42, 15}, {57, 15}, {72, 15}};
    case 5:
        return {{28, 12}, {40, 12}, {52, 12}, {64, 12}, {76, 12}};
    case 6:
        return {{15, 9}, {24, 9}, {33, 9}, {42, 9}, {51, 9}, {60, 9}};
    default:
        return {};
    }
}

void DrawClock(TForm1& form) {
    ImageControl* c = form.ImClock1;
    if (Core.ScaleFactor < 1.6) {
        c->hide();
        return;
    }
    SizeDisplay(c);
    const QTime now = MenuTimeOfDay();
    // The face shows hours, minutes and a colon lit in a second's second half.
    const int face = (now.hour() * 60 + now.minute()) * 2 + (now.msec() > 500 ? 1 : 0);
    // The cheap test comes first, without building the picture list. cacheKey changes when an
    // image is altered, so drawing over the clock from elsewhere or loading another background
    // also fails it.
    if (LastClock.Control == c && LastClock.PictureKey == c->Picture().cacheKey() &&
        LastClock.At == c->pos() && LastClock.BackgroundKey == Core.BackgroundJpeg.cacheKey() &&
        LastClock.Face == face)
        return;
    ClockStamp wanted{
        c,   c->Picture().cacheKey(), c->pos(), Core.BackgroundJpeg.cacheKey(), ClockPictures(now),
        face};
    if (wanted == LastClock) return;
    DrawFace(c);
    for (const TPictureAt& p : wanted.Pictures)
        DrawPictureAt(c->Picture(), p.X, p.Y, MenuPicture(p.Name));
    c->update();
    // Taken after the drawing, which itself changes the key; with the earlier value the clock
    // would be drawn again on the next tick.
    wanted.PictureKey = c->Picture().cacheKey();
    LastClock = std::move(wanted);
}

void DrawStatusPanel(TForm1& form, const TStatusPanel& panel) {
    ImageControl* c = form.ImClock2;
    DrawFace(c);
    QImage& picture = c->Picture();
    TCanvas canvas(&picture);
    if (!panel.Flag.empty()) DrawCountryFlag(panel.Flag, 90, 10, canvas);
    DrawPictureAt(picture, 10, 10, ResizedPicture(MenuPicture(StatusPageIcon(panel.Page)), 16, 16));

    const QString set = StatusDigitSet(panel.DigitPage);
    const std::vector<TDigitPlace> places = ValueDigitPlaces(panel.Value.size());
    // ValueDigitPlaces gives either one place per character or none, so Value[i] stays in range; a
    // value of seven characters leaves the face without digits.
    for (size_t i = 0; i < places.size(); ++i) {
        const char ch = panel.Value[i];
        QString name;
        // The minus has a picture of its own under "M"; another character leaves its place blank.
        if (ch >= '0' && ch <= '9')
            name = set + QLatin1Char(ch);
        else if (ch == '-')
            name = set + QLatin1Char('M');
        else
            continue;
        QImage digit = MenuPicture(name);
        if (places[i].Width) digit = ResizedPicture(digit, places[i].Width, DigitHeight);
        DrawPictureAt(picture, places[i].X, DigitTop, digit);
    }

    if (!panel.Suffix.isEmpty()) {
        SetPanelText(canvas, 12, clAqua);
        canvas.TextOut(90, 25, panel.Suffix);
    }
    // The label shares the place (90, 10) with the flag. They do not meet, since the flag is set
    // for page 3 alone. A suffix stands lower, at y 25, so page 2 can show both.
    if (panel.Page == 1 || panel.Page == 2) {
        SetPanelText(canvas, 8, panel.Page == 1 ? clRed : clAqua);
        canvas.TextOut(90, 10, panel.Page == 1 ? QStringLiteral("IQ") : QStringLiteral("D"));
    }
    c->setToolTip(panel.Hint);
    c->update();
}

void DrawOnlineStatusPanel(TForm1& form, uint8_t page) {
    // Tested before anything is fetched, so a small window does not wait on the network for a
    // hidden display.
    if (Core.ScaleFactor < 1.6) {
        form.ImClock2->hide();
        return;
    }
    if (!ValidPage(page)) {
        qCWarning(lcMenuClock) << "no statistics page" << page;
        return;
    }
    DrawStatusPanel(form, FetchStatusPanel(page, Game.UserState, SharedWebClient()));
}
