/*
 * Shows the top ten tables in a window with two quite different layouts. In the purple look
 * Online.TopTenTable picks one of seven tables, drawn on Image1 with the player's own results on
 * Image2; in the grey looks Online.TopTenPeriod picks one of three, and everything is drawn on
 * Image2. A click stores the choice in Online first and then calls ShowTopTenTable, which reads
 * the data anew and repaints. The table texts drawn are also recorded in Texts. Timer1 brings the
 * refresh button back after each use.
 */
#include "online/TopTenViewer.h"
#include "online/PassportPort.h"

#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/LinkMessage.h"
#include "core/NewControls.h"
#include "core/Resample.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "online/CountryFlags.h"
#include "online/OnlineState.h"
#include "online/RowColumns.h"
#include "online/TourTopTen.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QTransform>
#include <cmath>
#include <cstdio>

Q_LOGGING_CATEGORY(lcTopTen, "zorvak.online.topten")

namespace {

// A text of a row in its column x1..x2: made smaller down to the readable
// floor, then cut with an ellipsis. A nick or a city is whatever a server
// sends, thousands of characters too.
void DrawTextInColumn(const QString& text, int x1, int x2, int y, TCanvas& canvas) {
    // The canvas's font is saved here and put back at the end, so one long text does not shrink
    // the rows drawn after it.
    const QFont own = canvas.Font.Q();
    const QFont font = FitReadableFont(own, text, x2 - x1);
    canvas.Font.SetQ(font);
    DrawTextInSpan(QFontMetrics(font).elidedText(text, Qt::ElideRight, x2 - x1), x1, x2, y, canvas,
                   'l');
    canvas.Font.SetQ(own);
}

// A nick in its column x1..x2, whole in the list's font; one longer than
// the sign-up takes (a service may send anything) as DrawTextInColumn has it.
void DrawNickInColumn(const QString& text, int x1, int x2, int y, TCanvas& canvas) {
    // The fast path for an ordinary nick: the width is measured in the canvas's present font, so
    // the row font must be set before this call.
    if (canvas.TextWidth(text) <= x2 - x1)
        DrawTextInSpan(text, x1, x2, y, canvas, 'l');
    else
        DrawTextInColumn(text, x1, x2, y, canvas);
}

// A place of living in its column x1..x2, in the list's font: one that does
// not fit (a city and a long country's name beside the widest nicks) loses
// its last words, not its size.
void DrawCityInColumn(const QString& text, int x1, int x2, int y, TCanvas& canvas) {
    QString shown = text;
    if (canvas.TextWidth(text) > x2 - x1) {
        shown = WholeWordsElided(TextFont(canvas.Font.Q(), text), text, x2 - x1);
        // "Gelsenkirchen…", not "Gelsenkirchen,…"
        shown.replace(QStringLiteral(",\u2026"), QStringLiteral("\u2026"));
    }
    DrawTextInSpan(shown, x1, x2, y, canvas, 'l');
}

const QString NoConnect = QStringLiteral("No Connect");
constexpr TColor Violet = 0xFF64C8;

// Where the grey controls stand in a design: client height, top of the
// scroll, top of the buttons, top of the club animation.
struct TGreyLayout {
    // GreyLayout fills these fields by position, so their order must match its lists of numbers.
    int ClientHeight, Image2Top, ButtonTop, ClubTop;
};
// The default serves Grey2 and any look not named above. DesignSize and LayoutForLook both deal
// with the purple look before they call this.
TGreyLayout GreyLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {605, 65, 570, 400};
    case TWindowLook::Grey3:
        return {655, 115, 620, 450};
    default:
        return {620, 80, 585, 415};
    }
}
constexpr int GreyWidth = 640;
constexpr QSize PurpleSize(830, 645);
// The purple look's controls.
constexpr QPoint PurpleImage1At(180, 85);
constexpr QPoint PurpleImage2At(190, 440);

// A picture of the program or of a library; null when it is missing.

QImage Icon48(const QString& name) {
    // A picture of another size is stretched to 48 x 48, while a null one is returned as it is for
    // the caller to test.
    QImage icon = OptionalPng(name);
    if (!icon.isNull() && icon.size() != QSize(48, 48)) ResizePngBilinear(icon, 48, 48);
    return icon;
}

QString Text8(const std::string& s) {
    return CodePage::ToUnicode(s);
}

// The nicks, cities and scores of a table's filled rows, in their order.
struct TRowTexts {
    QStringList Nicks, Cities, Scores;
};
// Builds three lists with matching indexes, used to measure the columns before a row is drawn.
// Rows are numbered from 1, and a nick of "#" marks one without an entry. The caller passes cityOf
// so that the text measured is the same as the text drawn.
template <class CityOf> TRowTexts RowTexts(const TQivRecords& rows, CityOf cityOf) {
    TRowTexts texts;
    for (int n = 1; n <= 10; ++n)
        if (rows[n].Nick != "#") {
            texts.Nicks << Text8(rows[n].Nick);
            texts.Cities << cityOf(rows[n]);
            texts.Scores << QString::number(rows[n].Score);
        }
    return texts;
}

QString Place(int32_t place) {
    return QString::number(place) + QLatin1Char('.');
}

// A failed count gives an empty line, which cannot be mistaken for a count of 0.
QString CountLine(int32_t count, bool ok) {
    return ok ? W::TopTenNumberOfGames() + QStringLiteral(": ") + QString::number(count)
              : QString();
}

} // namespace

// ---- Pure parts ----

std::string FormatRating3(double value) {
    // Plus zero also turns a rounded -0 into 0.
    const double r = std::nearbyint(value * 1000.0) / 1000.0 + 0.0;
    char buf[64];
    // The G format drops trailing zeros, so the steps below put them back to three decimals: 1500
    // becomes "1500,000", 1500.5 becomes "1500,500" and 1500.25 becomes "1500,250".
    std::snprintf(buf, sizeof buf, "%.15G", r);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = ',';
    const size_t comma = s.rfind(',');
    if (comma == std::string::npos) return s + ",000";
    const size_t after = s.size() - comma - 1;
    // The number of decimals was taken before any zero is added, so at most one of these two lines
    // applies.
    if (after == 2) s += "0";
    if (after == 1) s += "00";
    return s;
}

// A table number outside 1 to 7 gives an empty title.
QString TopTenTitle(int table) {
    switch (table) {
    case 1:
        return QStringLiteral("ACCOUNT. RATING. ALL GAMES");
    case 2:
        return QStringLiteral("ACCOUNT. SCORE. GAMES IN CYCLE");
    case 3:
        return QStringLiteral("WINDOWS. SCORE. GAMES IN CYCLE");
    case 4:
        return QStringLiteral("ANDROID. SCORE. GAMES IN CYCLE");
    case 5:
        return QStringLiteral("WINDOWS. ONLINE TOURNAMENT");
    case 6:
        return QStringLiteral("WINDOWS. LOCAL GAMES WITH PC");
    case 7:
        return QStringLiteral("WINDOWS. NET GAMES");
    default:
        return {};
    }
}

// Translates the grey looks' choice into the service's table: 2 is mobile, 3 is account, and 1 or
// any other value is desktop.
int32_t TopTenPeriodTable(int period) {
    if (period == 2) return TableMobile;
    if (period == 3) return TableAccount;
    return TableDesktop;
}

// Kind 0 and any unknown kind count as score. The order is that of the circles in
// DrawTopTenKindBox: score, rating, games.
const char* TourKindKey(int kind) {
    if (kind == 1) return TourKindRating;
    if (kind == 2) return TourKindGames;
    return TourKindScore;
}

// Keeps tables 2 to 4 and turns everything else into 3, so a 6 or 7 left behind by
// OpenWorldTopTenLocal does not carry over to the world view.
uint8_t WorldTopTenEntryTable(uint8_t current) {
    return current >= 2 && current <= 4 ? current : uint8_t(3);
}

TClubTopPlace SplitClubTopLine(const std::string& line) {
    return {Text8(ClubColumns(line, 1, 20)), Text8(ClubColumns(line, 21, 26))};
}

// Always returns ten places. An unreadable file leaves all of them blank, and a short one leaves
// the later ones blank.
std::array<TClubTopPlace, 10> ReadClubTopTen(const QString& path) {
    std::array<TClubTopPlace, 10> places{};
    const auto lines = ReadClubFileLines(path, 15);
    if (!lines) {
        qCWarning(lcTopTen) << "cannot read the club file" << path;
        return places;
    }
    // The first five lines are skipped: place 1 comes from index 5 and place 10 from index 14, the
    // last of fifteen lines.
    for (size_t k = 0; k < places.size(); ++k)
        if (k + 5 < lines->size()) places[k] = SplitClubTopLine((*lines)[k + 5]);
    return places;
}

// Wipes the picture and draws the scroll turned on its side. Without the scroll picture the plain
// face colour remains, and the table can still be written on it.
void DrawTurnedScroll(QImage& picture) {
    TCanvas canvas(&picture);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, picture.width(), picture.height()});
    const QImage scroll = OptionalPng(QStringLiteral("GSvitok"));
    if (scroll.isNull()) return;
    // One pixel larger each way, with the scroll drawn at (1, 1), so a strip in the face colour
    // runs along the top and left edges.
    QImage flat(scroll.width() + 1, scroll.height() + 1, QImage::Format_RGB32);
    flat.fill(ToQColor(clBtnFace));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is turned.
        QPainter p(&flat);
        p.drawImage(1, 1, scroll);
    }
    // A quarter turn clockwise: the left column becomes the top row.
    const QImage turned = flat.transformed(QTransform().rotate(90));
    // On a 630 x 500 picture, 632 x 502 drawn from (-1, -1) loses one pixel on every side, so the
    // outermost pixels of the resampled scroll do not show.
    canvas.Draw(-1, -1, ResampleSpline36(turned, 632, 502));
}

// ---- The window ----

TFormServerRead::TFormServerRead(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormServerRead"), QStringLiteral("TopTen"), parent,
                       QStringLiteral("GIcon48WT")) {
    designedSize_ = PurpleSize;
    // The callers play the opening sound.
    PlaysOpenSound = false;
    IconAt = QPoint(45, 32);
    IconFrames = 20;

    Image01 = NewOpaqueImage(this, QStringLiteral("Image01"), 5, 5, 48, 48);
    Image0->SetBounds(60, 5, 520, 48);
    Panel1->setGeometry(5, 55, 630, 6);

    Image1 = NewOpaqueImage(this, QStringLiteral("Image1"), PurpleImage1At.x(), PurpleImage1At.y(),
                            520, 351);
    Image2 = NewOpaqueImage(this, QStringLiteral("Image2"), 5, 80, 630, 500);
    // With tracking on, moves arrive without a pressed button, which the change to a hand cursor
    // depends on.
    Image2->setMouseTracking(true);
    Image2->OnMouseDown = [this](Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers) {
        if (b == Qt::LeftButton) Image2MouseDown(at);
    };
    Image2->OnMouseMove = [this](QPoint at, Qt::KeyboardModifiers) { Image2MouseMove(at); };
    Image4 = NewOpaqueImage(this, QStringLiteral("Image4"), 702, 132, 100, 100);
    Image4->setMouseTracking(true);
    Image4->OnMouseUp = [this](Qt::MouseButton b, QPoint at, Qt::KeyboardModifiers) {
        if (b == Qt::LeftButton) Image4MouseUp(at);
    };
    Image4->OnMouseMove = [this](QPoint at, Qt::KeyboardModifiers) {
        // The three boxes are 20 pixels square at y = 10, 40 and 70. DrawTopTenKindBox draws them
        // and Image4MouseUp tests them with the same numbers, so all three places must change
        // together. The hand shows only for table 5, where a click has an effect.
        const bool box = Online.TopTenTable == 5 && at.x() >= 5 && at.x() <= 25 &&
                         ((at.y() >= 10 && at.y() <= 30) || (at.y() >= 40 && at.y() <= 60) ||
                          (at.y() >= 70 && at.y() <= 90));
        Image4->setCursor(box ? HandCursor() : ArrowCursor());
    };
    Image5 = NewOpaqueImage(this, QStringLiteral("Image5"), 727, 360, 48, 48);

    Image3 = NewOpaqueImage(this, QStringLiteral("Image3"), 595, 12, 32, 32);
    Image3->setMouseTracking(true);
    Image3->OnMouseDown = [this](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {
        DrawRefreshButton(QStringLiteral("AdvButG"), true);
    };
    Image3->OnMouseMove = [this](QPoint, Qt::KeyboardModifiers) {
        DrawRefreshButton(QStringLiteral("AdvButG"), false);
    };
    Image3->OnMouseLeave = [this] { DrawRefreshButton(QStringLiteral("AdvButR"), false); };
    Image3->OnClick = [this] { RefreshClick(); };
    // The table was read as the window opened: the next read is offered
    // from the first tick on.
    Image3->hide();

    static const char* const names[7] = {"RxGIFAnA", "RxGIFAnB", "RxGIFAnC", "RxGIFAnD",
                                         "RxGIFAnE", "RxGIFAnF", "RxGIFAnG"};
    // Chooser k stands for table k + 1, a link that eventFilter and AnimateTopTenChooser both rely
    // on. The choosers are 72 pixels apart, the last one at 85 + 432 = 517.
    for (int k = 0; k < 7; ++k) {
        auto* g = new TGifAnimator(this, QLatin1String(names[k]));
        g->setGeometry(10, 85 + 72 * k, 160, 64);
        g->setCursor(HandCursor());
        // Clicks on the animations reach this window through eventFilter.
        g->installEventFilter(this);
        Choosers[size_t(k)] = g;
    }
    RxGIFAn0 = new TGifAnimator(this, QStringLiteral("RxGIFAn0"));
    RxGIFAn0->setGeometry(585, 470, 240, 120);
    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->setGeometry(500, 415, 60, 75);

    Button1 = NewSkinButton(this, QStringLiteral("Button1"));
    OnButtonClick(Button1, [this] { close(); });
    Button2 = NewSkinButton(this, QStringLiteral("Button2"));
    OnButtonClick(Button2, [this] { Button2Click(); });

    Timer1 = new QTimer(this);
    // The timer repeats, so after a refresh hides the button it comes back at the next tick, up to
    // ten seconds later. It runs from showEvent to closeEvent.
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, [this] { Image3->show(); });
}

TFormServerRead::~TFormServerRead() = default;

QSize TFormServerRead::DesignSize(TWindowLook look) const {
    if (look == TWindowLook::Purple) return PurpleSize;
    return {GreyWidth, GreyLayout(look).ClientHeight};
}

TCaptionArt TFormServerRead::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("WorldTopTen1");
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 430;
    art.CapAt = QPoint(10, 0);
    art.CapText = W::WorldTopTenTitle();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    // Drawn here at their own sizes; RedrawRibbonCaption resizes them.
    art.Ribbon = QStringLiteral("GLenta380x120");
    art.RibbonAt = QPoint(35, 0);
    art.Design3Picture = QStringLiteral("GFormServerWL");
    art.Design3At = QPoint(35, -14);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 100;
    return art;
}

void TFormServerRead::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    Image01->setVisible(!purple);
    Image1->setVisible(purple);
    Image4->setVisible(purple);
    Image5->setVisible(purple);
    RxGIFAn0->setVisible(purple);
    RxGIFAn1->setVisible(!purple);
    for (TGifAnimator* g : Choosers)
        g->setVisible(purple);
    if (purple) {
        // In this look Image2 is only the small panel for the player's own results; in the grey
        // looks it carries the whole table and the platform icons too.
        Image2->SetBounds(PurpleImage2At.x(), PurpleImage2At.y(), 320, 200);
        Image3->move(725, 35);
        Button2->setGeometry(520, 600, 150, 30);
        Button1->setGeometry(680, 600, 140, 30);
        return;
    }
    const TGreyLayout l = GreyLayout(look);
    Image2->SetBounds(5, l.Image2Top, 630, 500);
    // The height is left as it stands; only the place and width are set.
    Image0->SetBounds(60, 5, 520, Image0->height());
    Panel1->setGeometry(5, l.Image2Top - 10, 630, 6);
    Image3->move(595, 12);
    RxGIFAn1->move(500, l.ClubTop);
    Button1->setGeometry(5, l.ButtonTop, 310, 30);
    Button2->setGeometry(325, l.ButtonTop, 310, 30);
}

QFont TFormServerRead::RowFont() const {
    return SlotFont(Core.FontSerif, 20, "serif", true);
}

// Draws a text and records it in Texts with the number of its picture, 1 for Image1 or 2 for
// Image2. The recorded x is the left edge here, the right edge in TextRight and the middle in
// TextCentred.
void TFormServerRead::Text(TCanvas& canvas, int image, const QString& text, int x, int y) {
    canvas.TextOut(x, y, text);
    Texts.push_back({image, text, x, y});
}

void TFormServerRead::PlaceBeforeFlag(TCanvas& canvas, const QString& place, int x, int flagX,
                                      int y) {
    // A wide number ("10." of a wide face) keeps clear of the flag after
    // it: it then ends a few pixels before the flag instead of starting at x.
    constexpr int Clear = 3;
    const int width = canvas.TextWidth(place);
    // With x = 72 and the flag at 100, a number 20 pixels wide starts at 72, while one 30 wide
    // starts at 100 - 3 - 30 = 67.
    Text(canvas, 2, place, std::min(x, flagX - Clear - width), y);
}

void TFormServerRead::TextRight(TCanvas& canvas, int image, const QString& text, int xRight,
                                int y) {
    DrawTextRight(text, xRight, y, canvas);
    Texts.push_back({image, text, xRight, y});
}

void TFormServerRead::TextCentred(TCanvas& canvas, int image, const QString& text, int x1, int x2,
                                  int y) {
    DrawTextCentered(text, x1, x2, y, canvas);
    Texts.push_back({image, text, (x1 + x2) / 2, y});
}

// Makes a picture look transparent by copying the part of the window background that lies behind
// it. The copy is taken from the control's position, so the control must be moved before this is
// called. Without a background the picture is black.
void TFormServerRead::ClearWithBackground(ImageControl* image) {
    QImage& pic = image->Picture();
    pic.fill(Qt::black);
    if (!Background.isNull()) {
        QPainter p(&pic);
        p.drawImage(-image->pos(), Background);
    }
}

// Reads and draws the chosen table from scratch. Texts and TableReadOk are reset first, so they
// describe this drawing only.
void TFormServerRead::ShowTopTenTable() {
    Texts.clear();
    TableReadOk = false;
    if (Look() == TWindowLook::Purple)
        ShowPurple();
    else
        ShowGrey();
    // The drawing goes straight into the pictures, so the controls have to be told to repaint.
    Image1->update();
    Image2->update();
}

// Draws up to five of the player's own results on the given picture. The caller has already read
// the rows and passes the outcome in ok; when it is false only the notice is drawn.
void TFormServerRead::DrawOwnRows(int image, const TQivRecords& rows, bool ok,
                                  const std::string& nick, bool purple) {
    TCanvas canvas(&(image == 1 ? Image1 : Image2)->Picture());
    canvas.Font.SetQ(RowFont());
    canvas.Font.Color = purple ? clYellow : clBlue;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
    const int width = canvas.Width();
    if (!ok) {
        TextCentred(canvas, image, NoConnect, 0, width, purple ? 100 : 380);
        return;
    }
    // Every row shows the nick that was asked for, whatever the row holds,
    // whole and in the rows' one font, as large as lets it stand clear of
    // the widest score.
    const QString own = Text8(nick);
    const int nickX = purple ? 50 : 240, scoreRight = purple ? 320 : 450;
    QStringList scores;
    for (int n = 1; n <= 5; ++n)
        if (rows[n].Nick != "#") scores << QString::number(rows[n].Score);
    int widestScore = 0;
    for (const QString& s : scores)
        widestScore = std::max(widestScore, canvas.TextWidth(s));
    // The nick may run up to eight pixels before the widest score, but its room never ends left of
    // 250, or 380 in the grey looks. In the purple look a score 30 pixels wide gives 320 - 30 - 8
    // = 282, and one 80 wide gives 250.
    const int nickRight = std::max(purple ? 250 : 380, scoreRight - widestScore - 8);
    // The scores were measured before this change of font, so a smaller font only adds to the gap.
    // Place, nick and score all use the fitted font.
    canvas.Font.SetQ(FitReadableFont(canvas.Font.Q(), own, nickRight - nickX));
    for (int n = 1; n <= 5; ++n) {
        const TQivRecord& row = rows[n];
        if (row.Nick == "#") continue;
        // Purple rows run from y = 7 to 131 and grey ones from 320 to 400, below the count line at
        // 280.
        const int y = purple ? 31 * n - 24 : 300 + 20 * n;
        Text(canvas, image, Place(row.Place), purple ? 0 : 180, y);
        DrawTextInSpan(own, nickX, nickRight, y, canvas, 'l');
        Texts.push_back({image, own, nickX, y});
        TextRight(canvas, image, QString::number(row.Score), scoreRight, y);
    }
}

void TFormServerRead::ShowGrey() {
    // The clamp keeps the indexes into the arrays below within bounds, whatever value is stored.
    const int period = std::clamp<int>(Online.TopTenPeriod, 1, 3);
    QImage& pic = Image2->Picture();
    // Repaints the whole picture, which also removes the previous table; everything else has to be
    // drawn after it.
    DrawTurnedScroll(pic);

    static const char* const clubs[3] = {"GClubC", "GClubD", "GClubB"};
    RxGIFAn1->resize(60, 75);
    RxGIFAn1->LoadFromResource(QLatin1String(clubs[period - 1]));
    RxGIFAn1->SetAnimate(Core.GifAnimationOn);

    TCanvas canvas(&pic);
    const QImage icons[3] = {Icon48(QStringLiteral("Windows")), Icon48(QStringLiteral("Android")),
                             OptionalPng(QStringLiteral("Account48"))};
    for (int k = 0; k < 3; ++k)
        if (!icons[k].isNull()) canvas.Draw(105, 300 + 50 * k, icons[k]);
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 2;
    canvas.Brush.Style = TBrushStyle::bsClear;
    // The frame stands two pixels outside the chosen 48-pixel icon: for period 2 the icon starts
    // at (105, 350) and the frame runs from (103, 348) to (155, 400).
    canvas.RoundRect(103, 298 + 50 * (period - 1), 155, 350 + 50 * (period - 1), 7, 7);
    canvas.Pen.Width = 1;

    const int32_t id = TopTenPeriodTable(period);
    canvas.Font.SetQ(RowFont());
    canvas.Font.Color = clRed;
    canvas.TransparentText = true;
    TQivRecords rows;
    bool ok = false;
    ReadServerTable(SharedWebClient(), Core.TopTenServer, id, rows, ok);
    TableReadOk = ok;
    if (ok) {
        // The desktop rows hold a country code, drawn as a flag; the others
        // a country's name, shown after the city.
        auto cityOf = [&](const TQivRecord& row) {
            return period == 1 ? Text8(row.City)
                               : Text8(row.City) + QStringLiteral(", ") + Text8(row.Country);
        };
        // Every nick whole in the rows' font, the cities clear of the widest
        // (the scores stand right-aligned to 530).
        const TRowTexts texts = RowTexts(rows, cityOf);
        // The columns are worked out once from all the filled rows, so they line up whichever row
        // is widest. The font that comes back belongs to these columns and must be set before
        // drawing.
        const TRowLayout layout = RowLayout(canvas.Font.Q(), texts.Nicks, texts.Cities,
                                            texts.Scores, {160, 305, 310, 470}, 530);
        const TNameColumns& columns = layout.Columns;
        canvas.Font.SetQ(layout.Font);
        for (int n = 1; n <= 10; ++n) {
            const TQivRecord& row = rows[n];
            if (row.Nick == "#") continue;
            const int y = 50 + 20 * n;
            PlaceBeforeFlag(canvas, Place(row.Place), 72, 100, y);
            if (period == 1) DrawCountryFlag(row.Country, 100, y + 2, canvas);
            DrawSexIcon(row.R07, 130, y, canvas);
            DrawNickInColumn(Text8(row.Nick), columns.NickLeft, columns.NickRight, y, canvas);
            // The nick is recorded whole, even where the drawing had to shorten it; the same holds
            // for the city below.
            Texts.push_back({2, Text8(row.Nick), columns.NickLeft, y});
            const QString place = cityOf(row);
            DrawCityInColumn(place, columns.CityLeft, columns.CityRight, y, canvas);
            Texts.push_back({2, place, columns.CityLeft, y});
            TextRight(canvas, 2, QString::number(row.Score), 530, y);
        }
    } else {
        TextCentred(canvas, 2, NoConnect, 0, pic.width(), 200);
    }

    // The table, the count and the player's own rows are three separate reads, each with its own
    // flag, so one can fail while the others are still shown. TableReadOk tells only of the first.
    bool countOk = false;
    const int32_t count = ReadTableCount(SharedWebClient(), Core.TopTenServer, id, countOk);
    canvas.Font.Color = clMaroon;
    TextCentred(canvas, 2, CountLine(count, countOk), 0, pic.width(), 280);

    // The account table knows the player by the signed-in user's nick and city, the other two by
    // those of the passport.
    const bool account = period == 3;
    const std::string& nick = account ? Online.CurrentUser.Nick : Core.PassportNick;
    const std::string& city = account ? Online.CurrentUser.City : Core.PassportCity;
    TQivRecords own;
    bool ownOk = false;
    ReadServerTableNear(SharedWebClient(), Core.TopTenServer, nick, city, id, own, ownOk);
    DrawOwnRows(2, own, ownOk, nick, false);
}

// Draws the chosen table on Image1 and, for tables 2 to 4, the count and the player's own results
// on Image2. Both pictures are cleared first, so for the other tables Image2 shows only the
// background.
void TFormServerRead::ShowPurple() {
    ClearWithBackground(Image1);
    ClearWithBackground(Image2);
    const int table = Online.TopTenTable;
    TCanvas canvas(&Image1->Picture());
    canvas.Font.SetQ(RowFont());
    canvas.Font.Color = clYellow;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
    TextCentred(canvas, 1, TopTenTitle(table), 0, 520, 15);
    // Row 1 stands at y = 47 and row 10 at 326, within the picture's height of 351.
    auto rowY = [](int n) { return 16 + 31 * n; };
    // Every nick whole in the rows' font, the cities clear of the widest
    // (the scores stand right-aligned to 505).
    TNameColumns columns{105, 250, 255, 440};
    // Changes both columns and the canvas font, which nickAndCity then uses, so it must run before
    // the first row is drawn.
    auto layRows = [&](const QStringList& nicks, const QStringList& cities,
                       const QStringList& scores) {
        const TRowLayout layout = RowLayout(canvas.Font.Q(), nicks, cities, scores, columns, 505);
        columns = layout.Columns;
        canvas.Font.SetQ(layout.Font);
    };
    auto nickAndCity = [&](const QString& nick, const QString& city, int y) {
        DrawNickInColumn(nick, columns.NickLeft, columns.NickRight, y, canvas);
        Texts.push_back({1, nick, columns.NickLeft, y});
        DrawCityInColumn(city, columns.CityLeft, columns.CityRight, y, canvas);
        Texts.push_back({1, city, columns.CityLeft, y});
    };
    auto noConnect = [&] { TextCentred(canvas, 1, NoConnect, 0, 520, 200); };

    if (table == 1) {
        TQivTop10Rows top;
        bool ok = false;
        ReadTopTen(SharedWebClient(), AccountServerAddress(), Online.GameKeyPrefix, top, ok);
        // Stored before the test of ok, so a failed read also replaces the rows kept from an
        // earlier one.
        Online.RatingTopTen = top;
        TableReadOk = ok;
        if (!ok) return noConnect();
        QStringList nicks, cities, scores;
        // In this table an empty nick marks a free row, not "#", and the place shown is the row's
        // own number.
        for (int n = 1; n <= 10; ++n)
            if (!top[n].Nick.empty()) {
                nicks << Text8(top[n].Nick);
                cities << Text8(top[n].City);
                scores << QString::fromStdString(FormatRating3(top[n].Rating));
            }
        layRows(nicks, cities, scores);
        for (int n = 1; n <= 10; ++n) {
            const TQivTop10& row = top[n];
            if (row.Nick.empty()) continue;
            const int y = rowY(n);
            Text(canvas, 1, Place(n), 15, y);
            DrawCountryFlag(row.Country, 45, y + 2, canvas);
            // The sex is a single character here, while DrawSexIcon is given a string.
            DrawSexIcon(std::string(1, row.Sex), 75, y, canvas);
            nickAndCity(Text8(row.Nick), Text8(row.City), y);
            TextRight(canvas, 1, QString::fromStdString(FormatRating3(row.Rating)), 505, y);
        }
        return;
    }
    if (table >= 2 && table <= 5) {
        TQivRecords rows;
        bool ok = false;
        // Table 5 also gets the desktop id, but does not use it: its rows come from the tournament
        // service, and the method returns before the count is read.
        const int32_t id = table == 2 ? TableAccount : table == 4 ? TableMobile : TableDesktop;
        if (table == 5)
            ReadTourTop10(SharedWebClient(), TourServerAddress(), OnlineGameId,
                          TourKindKey(Online.TopTenTourKind), rows, ok);
        else
            ReadServerTable(SharedWebClient(), Core.TopTenServer, id, rows, ok);
        TableReadOk = ok;
        if (ok) {
            // The desktop and tournament rows hold a country code; the
            // others a country's name, shown after the city.
            auto cityOf = [&](const TQivRecord& row) {
                return table == 3 || table == 5
                           ? Text8(row.City)
                           : Text8(row.City) + QStringLiteral(", ") + Text8(row.Country);
            };
            const TRowTexts texts = RowTexts(rows, cityOf);
            layRows(texts.Nicks, texts.Cities, texts.Scores);
            for (int n = 1; n <= 10; ++n) {
                const TQivRecord& row = rows[n];
                if (row.Nick == "#") continue;
                const int y = rowY(n);
                Text(canvas, 1, Place(row.Place), 15, y);
                if (table == 3 || table == 5) DrawCountryFlag(row.Country, 45, y + 2, canvas);
                DrawSexIcon(row.R07, 75, y, canvas);
                nickAndCity(Text8(row.Nick), cityOf(row), y);
                TextRight(canvas, 1, QString::number(row.Score), 505, y);
            }
        } else {
            noConnect();
        }
        // The tournament shows neither a count nor own results.
        if (table == 5) return;

        // A second canvas for the lower panel. It needs its own font, colour and brush, because
        // the settings made above belong to the canvas of Image1.
        TCanvas own(&Image2->Picture());
        own.Font.SetQ(RowFont());
        own.Font.Color = clYellow;
        own.Brush.Style = TBrushStyle::bsClear;
        own.TransparentText = true;
        bool countOk = false;
        const int32_t count = ReadTableCount(SharedWebClient(), Core.TopTenServer, id, countOk);
        TextCentred(own, 2, CountLine(count, countOk), 0, 320, 170);
        const bool account = table == 2;
        const std::string& nick = account ? Online.CurrentUser.Nick : Core.PassportNick;
        const std::string& city = account ? Online.CurrentUser.City : Core.PassportCity;
        TQivRecords near;
        bool nearOk = false;
        ReadServerTableNear(SharedWebClient(), Core.TopTenServer, nick, city, id, near, nearOk);
        DrawOwnRows(2, near, nearOk, nick, true);
        return;
    }
    if (table == 6 || table == 7) {
        // These two tables come from files in the program's folder and need no server.
        const QString path = Folders::ProgramFolder() +
                             QLatin1String(table == 6 ? ClubFileLocalName : ClubFileNetName);
        const auto places = ReadClubTopTen(path);
        TableReadOk = true;
        for (int n = 1; n <= 10; ++n) {
            // The places are indexed from 0 while rows count from 1. All ten place numbers are
            // drawn, even beside a blank name.
            const TClubTopPlace& p = places[size_t(n - 1)];
            const int y = rowY(n);
            Text(canvas, 1, Place(n), 15, y);
            DrawTextInColumn(p.Name, 45, 420, y, canvas);
            Texts.push_back({1, p.Name, 45, y});
            TextRight(canvas, 1, p.Score, 505, y);
        }
    }
}

void TFormServerRead::LoadTopTenChoosers() {
    static const char* const gifs[7] = {"GifA", "GifB", "GifC", "GifD", "GifE", "GifF", "GifG"};
    // Each animation is loaded in its own try block, so one that fails is logged and the rest
    // still load.
    for (int k = 0; k < 7; ++k) {
        try {
            Choosers[size_t(k)]->LoadFromResource(QLatin1String(gifs[k]),
                                                  QString::fromLatin1(GraphicsLibrary));
        } catch (const std::exception& e) {
            qCWarning(lcTopTen) << e.what();
        }
    }
}

// Runs the animation of the chosen table and stops the other six; a number outside 1 to 7 stops
// them all.
void TFormServerRead::AnimateTopTenChooser(int table) {
    for (int k = 0; k < 7; ++k)
        Choosers[size_t(k)]->SetAnimate(k + 1 == table);
}

void TFormServerRead::DrawTopTenPlatformIcon() {
    // The move comes before the clearing, which copies the background from the control's current
    // position.
    Image5->move(727, 360);
    ClearWithBackground(Image5);
    const int t = Online.TopTenTable;
    const QString name = t == 1 || t == 2 ? QStringLiteral("Account48")
                         : t == 4         ? QStringLiteral("Android")
                                          : QStringLiteral("Windows");
    const QImage icon = Icon48(name);
    if (!icon.isNull()) {
        TCanvas canvas(&Image5->Picture());
        canvas.Draw(0, 0, icon);
    }
    Image5->update();
}

void TFormServerRead::DrawTopTenKindBox() {
    const QFont font = SlotFont(Core.FontSerif, 16, "serif", true);
    const QString words[3] = {W::TopKindScore(), W::TopKindRating(), W::TopKindGames()};
    // A word longer than the box leaves beside its circle widens the box
    // towards the window's edge before it is drawn smaller.
    int widest = 0;
    for (const QString& w : words)
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(w));
    // A few pixels more than the advance for the letters' overhang.
    const int width = std::clamp(30 + widest + 5, 100, PurpleSize.width() - 702 - 2);
    // The width lies between 100 and 830 - 702 - 2 = 126: a widest word of 60 pixels gives 95,
    // raised to 100, and one of 80 gives 115. The bounds are set before the picture is cleared and
    // drawn, because both depend on them.
    Image4->SetBounds(702, 132, width, 100);
    ClearWithBackground(Image4);
    ForgetPaintedTexts(&Image4->Picture());
    TCanvas canvas(&Image4->Picture());
    canvas.Font.SetQ(font);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
    const int t = Online.TopTenTable;
    // Table 1 is a rating, table 5 offers all three kinds, the others are
    // scores.
    const int marked = t == 1 ? 1 : t == 5 ? std::clamp<int>(Online.TopTenTourKind, 0, 2) : 0;
    // For table 5 all three kinds are lit, since each can be chosen; otherwise only the marked one
    // is and the others are grey.
    for (int k = 0; k < 3; ++k) {
        const int y = 10 + 30 * k;
        canvas.Pen.Width = 2;
        canvas.Pen.Color = (t == 5 || k == marked) ? Violet : clGray;
        canvas.RoundRect(5, y, 25, y + 20, 5, 5);
        canvas.Font.Color = (t == 5 || k == marked) ? clYellow : clGray;
        DrawTextInRoom(words[k], {30, y, width - 2, y + 28}, canvas, 'l');
    }
    canvas.Pen.Width = 1;
    canvas.Pen.Color = clYellow;
    canvas.Brush.Color = clYellow;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // The dot is 12 pixels wide, centred in its 20-pixel box: for kind 1 it runs from 44 to 56 in
    // a box from 40 to 60.
    const int dot = 14 + 30 * marked;
    canvas.Ellipse(9, dot, 21, dot + 12);
    Image4->update();
}

void TFormServerRead::DrawRefreshButton(const QString& picture, bool pressed) {
    QImage& pic = Image3->Picture();
    if (Look() == TWindowLook::Purple)
        ClearWithBackground(Image3);
    else
        pic.fill(ToQColor(clBtnFace));
    // The program's refresh picture is the adverts window's larger one.
    const QImage button = OptionalPng(picture).scaled(
        Image3->width() - 1, Image3->height() - 1, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!button.isNull()) {
        TCanvas canvas(&pic);
        // The picture was scaled to at most one pixel less than the control, so the pressed one
        // still fits when shifted by a pixel.
        canvas.Draw(pressed ? 1 : 0, pressed ? 1 : 0, button);
    }
    Image3->update();
}

// Switches the purple look to another table. The choice is stored first, because the drawing
// methods below read it from Online. The reading comes last, after the chooser, icon and kind box
// have been set to the new table.
void TFormServerRead::ChooserClick(int table) {
    if (table < 1 || table > 7) return;
    Online.TopTenTable = uint8_t(table);
    AnimateTopTenChooser(table);
    DrawTopTenPlatformIcon();
    DrawTopTenKindBox();
    ShowTopTenTable();
}

void TFormServerRead::Image2MouseDown(QPoint at) {
    if (Look() == TWindowLook::Purple) return;
    // The platform icons take x = 105 to 153, and y from 300, 350 and 400, each 48 high, as
    // ShowGrey draws them. Image2MouseMove uses the same areas for its cursor.
    if (at.x() < 105 || at.x() > 153) return;
    for (int k = 1; k <= 3; ++k) {
        const int top = 300 + 50 * (k - 1);
        // A click on the platform already shown does nothing, so it neither plays the sound nor
        // reads the table again.
        if (at.y() < top || at.y() > top + 48 || k == Online.TopTenPeriod) continue;
        PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
        Online.TopTenPeriod = uint8_t(k);
        ShowTopTenTable();
        return;
    }
}

void TFormServerRead::Image2MouseMove(QPoint at) {
    bool hand = false;
    if (Look() != TWindowLook::Purple && at.x() >= 105 && at.x() <= 153)
        for (int k = 1; k <= 3; ++k) {
            const int top = 300 + 50 * (k - 1);
            if (at.y() >= top && at.y() <= top + 48 && k != Online.TopTenPeriod) hand = true;
        }
    Image2->setCursor(hand ? HandCursor() : ArrowCursor());
}

void TFormServerRead::Image4MouseUp(QPoint at) {
    if (Look() != TWindowLook::Purple || Online.TopTenTable != 5) return;
    if (at.x() < 5 || at.x() > 25) return;
    for (int k = 0; k < 3; ++k) {
        const int top = 10 + 30 * k;
        if (at.y() < top || at.y() > top + 20) continue;
        Online.TopTenTourKind = uint8_t(k);
        // Going through ChooserClick redraws the marked kind and reads the table again with the
        // new one.
        ChooserClick(5);
        return;
    }
}

// The button is hidden until Timer1 next fires, which limits how often the player can ask the
// servers this way.
void TFormServerRead::RefreshClick() {
    ShowTopTenTable();
    Image3->hide();
}

// The table is read again afterwards, since the passport's nick and city decide which own results
// are asked for. Without a passport port only that step is skipped.
void TFormServerRead::Button2Click() {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    if (auto* port = PortOf<TPassportPort>()) port->ShowPassport();
    ShowTopTenTable();
}

// Draws the caption again from an empty picture, with ribbon and name both stretched to 380 x 100.
// Either one is left out when its picture is missing.
void TFormServerRead::RedrawRibbonCaption() {
    QImage& pic = Image0->Picture();
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    QImage ribbon = OptionalPng(QStringLiteral("GLenta380x120"));
    if (!ribbon.isNull()) {
        ResizePngBilinear(ribbon, 380, 100);
        canvas.Draw(35, 0, ribbon);
    }
    QImage name =
        OptionalPng(QStringLiteral("GFormServerWL"), QString::fromLatin1(GraphicsLibrary));
    if (!name.isNull()) {
        ResizePngBilinear(name, 380, 100);
        canvas.Draw(35, -14, name);
    }
    Image0->update();
}

void TFormServerRead::DrawIcon() {
    QImage& pic = Image01->Picture();
    pic.fill(ToQColor(clBtnFace));
    const QImage icon = OptionalPng(QStringLiteral("Earth48"));
    if (!icon.isNull()) {
        TCanvas canvas(&pic);
        canvas.Draw(0, 0, icon);
    }
    Image01->update();
}

// Sets up texts and fonts before the base class handles the event and draws the contents after it,
// when Look() is asked for the look in use. A spontaneous event, such as a restore, goes only to
// the base class, so it reads nothing again.
void TFormServerRead::showEvent(QShowEvent* e) {
    const bool first = !e->spontaneous();
    if (first) {
        setWindowTitle(W::WorldTopTenTitle());
        setFont(SlotFont(Core.FontSerif, 20, "serif", false));
        const QFont buttons = SlotFont(Core.FontSerif, 20, "serif", true);
        Button1->setFont(buttons);
        Button2->setFont(buttons);
        Button1->setText(W::SignInOk());
        Button2->setText(W::TopTenPassport());
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    Timer1->start();
    if (Look() == TWindowLook::Purple) {
        for (TQivCardsButton* b : {Button1, Button2})
            b->SetFontColor(ButtonFontColour);
        DrawRefreshButton(QStringLiteral("AdvButR"), false);
        // The table is read and drawn before the seven choosers are loaded and the platform icon
        // and kind box are drawn.
        ShowTopTenTable();
        LoadTopTenChoosers();
        AnimateTopTenChooser(Online.TopTenTable);
        DrawTopTenPlatformIcon();
        DrawTopTenKindBox();
        if (Core.GifAnimationOn && RxGIFAn0->LoadFromResource(QStringLiteral("GTopTen")))
            RxGIFAn0->SetAnimate(true);
        return;
    }
    if (Look() == TWindowLook::Grey3) RedrawRibbonCaption();
    DrawIcon();
    DrawRefreshButton(QStringLiteral("AdvButR"), false);
    ShowTopTenTable();
}

void TFormServerRead::closeEvent(QCloseEvent* e) {
    // Stops the ticks begun in showEvent, then clears every animation before the base class
    // handles the close.
    Timer1->stop();
    for (TGifAnimator* g : Choosers)
        g->ClearPicture();
    RxGIFAn0->ClearPicture();
    RxGIFAn1->ClearPicture();
    TSecondaryWindow::closeEvent(e);
}

// Turns a left-button release on one of the choosers into a table change and consumes the event.
// Everything else goes on to the base class.
bool TFormServerRead::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        for (int k = 0; k < 7; ++k)
            if (watched == Choosers[size_t(k)]) {
                ChooserClick(k + 1);
                return true;
            }
    return TSecondaryWindow::eventFilter(watched, e);
}

// ---- Openers ----

void OpenWorldTopTen(QWidget* parent) {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    if (!Core.TopTenEnabled) {
        ShowLinkMessage(W::TopTenUnavailable());
        return;
    }
    // The viewers share this choice, so a table that does not belong to the world view has to be
    // replaced before the window opens.
    Online.TopTenTable = WorldTopTenEntryTable(Online.TopTenTable);
    (new TFormServerRead(parent))->exec();
}

void OpenWorldTopTenLocal(QWidget* parent) {
    // Table 7 holds the net games and table 6 the games against the computer. TopTenEnabled is not
    // asked here, and the choice replaces whatever table was stored before.
    Online.TopTenTable = Core.NetworkGame ? 7 : 6;
    (new TFormServerRead(parent))->exec();
}
