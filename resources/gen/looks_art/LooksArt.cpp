// The pictures of the secondary windows' looks and of the menu screen.
//
// "program":  GCap<width> (64 high caption plates of grey design 2, on which
//             the program writes a window's name), GLenta<w>x<h> (the red
//             ribbons of grey design 3), PngMenu1/PngMenu2 (160 x 200 frames
//             beside the menu) and FlagO<code> (the options window's 100 x 68
//             flag of the interface language, "FlagOJap"/"FlagOKor" included).
// "library":  for each window with a look of its own (table below), in the
//             graphics library: "GForm"<short> (JPEG background of the purple
//             look), "GForm"<short><code> (its caption, also the name drawn on
//             the ribbon of grey design 3 unless the window has a ribbon
//             picture of its own), its strip of 48 x 48 frames of the
//             animated icon ("GIcon48"<short> unless named otherwise) and the
//             name picture of grey design 1 (with or without a language code).
//             Pictures without a language code show a text that reads the
//             same in every language, or the window's emblem.
//
// Window names are read from the word tables in resources/words/, so a
// translation is changed in one place. All of it is drawn here.
#include "GenCommon.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Picture codes in the order of the word table's language columns.
const char* const Codes[8] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"};

// ---- Words ----

// The rows of one word table. A table of this generator's own must be
// well formed; the others are checked by the word generator, so a line this
// simple reader cannot split is passed over there.
void ReadWordTable(const QString& file, bool strict, std::map<QString, QStringList>& words) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) Gen::Fail("cannot read " + file);
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#')) continue;
        QStringList cols = line.split('\t');
        if (cols.size() != 11) {
            if (strict) Gen::Fail("bad word line: " + line);
            continue;
        }
        const QString id = cols.takeFirst();
        for (QString& c : cols)
            if (c.size() >= 2 && c.startsWith('"') && c.endsWith('"')) c = c.mid(1, c.size() - 2);
        words.emplace(id, cols);
    }
}

// Every word table: a window's name may be a word of the window's own table.
std::map<QString, QStringList> ReadWords(const QString& folder) {
    std::map<QString, QStringList> words;
    ReadWordTable(folder + QStringLiteral("/looks.tsv"), true, words);
    const QStringList tables =
        QDir(folder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& t : tables)
        if (t != QLatin1String("looks.tsv")) ReadWordTable(folder + '/' + t, false, words);
    return words;
}

// ---- Helpers ----

using Gen::Blank;
using Gen::Smooth;

// A small deterministic generator, so the pictures are the same on every
// build.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed) {}
    double Next() {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24);
    }
};

QFont PictureFont(const QString& code, bool serif, int pixels) {
    QFont f;
    if (code == QLatin1String("Chi"))
        f.setFamily(serif ? QStringLiteral("Noto Serif CJK SC")
                          : QStringLiteral("Noto Sans CJK SC"));
    else
        f.setFamily(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

using Gen::TextPath;

QPainterPath Star(QPointF c, double r, double rotation) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = rotation - Pi / 2 + i * Pi / 5;
        const double rr = i % 2 ? r * 0.382 : r;
        const QPointF p(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QPainterPath Diamond(QPointF c, double rx, double ry) {
    QPainterPath d;
    d.moveTo(c.x(), c.y() - ry);
    d.lineTo(c.x() + rx, c.y());
    d.lineTo(c.x(), c.y() + ry);
    d.lineTo(c.x() - rx, c.y());
    d.closeSubpath();
    return d;
}

const QColor Gold(222, 178, 62), GoldLight(255, 232, 150), GoldDark(150, 104, 20);

// ---- Grey design 2: caption plates ----

void CaptionPlate(int width) {
    constexpr int H = 64;
    QImage img = Blank(width, H);
    QPainter p(&img);
    Smooth(p);
    const QRectF outer(0.5, 0.5, width - 1, H - 1);
    QLinearGradient body(0, 0, 0, H);
    body.setColorAt(0, QColor(168, 28, 30));
    body.setColorAt(0.5, QColor(112, 6, 10));
    body.setColorAt(1, QColor(140, 16, 20));
    p.setPen(QPen(QColor(70, 0, 0), 1));
    p.setBrush(body);
    p.drawRoundedRect(outer, 16, 16);
    // Gloss over the upper half.
    QLinearGradient gloss(0, 2, 0, H / 2.0);
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(4, 3, width - 8, H / 2.0), 12, 12);
    // Gold double frame.
    QLinearGradient gold(0, 0, 0, H);
    gold.setColorAt(0, GoldLight);
    gold.setColorAt(0.5, Gold);
    gold.setColorAt(1, GoldDark);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(gold), 2));
    p.drawRoundedRect(QRectF(4, 4, width - 8, H - 8), 12, 12);
    p.setPen(QPen(QBrush(gold), 0.8));
    p.drawRoundedRect(QRectF(8, 8, width - 16, H - 16), 9, 9);
    // Diamonds at both ends.
    p.setPen(QPen(GoldDark, 0.8));
    p.setBrush(gold);
    for (double x : {17.0, width - 17.0})
        p.drawPath(Diamond(QPointF(x, H / 2.0), 5, 9));
    p.end();
    Gen::SavePng(img, QStringLiteral("GCap%1").arg(width));
}

// ---- Grey design 3: ribbons ----

void Ribbon(int w, int h) {
    QImage img = Blank(w, h);
    QPainter p(&img);
    Smooth(p);
    const double band = h * 0.6; // height of the front band
    const double top = (h - band) / 2 - h * 0.08;
    const double drop = h * 0.2; // how much lower the tails hang
    const double tail = std::min(h * 0.55, w * 0.16);
    const double inset = tail * 0.75; // where the front band begins
    const QColor dark(120, 0, 8), mid(176, 14, 24), light(226, 40, 48), fold(80, 0, 4);

    auto tailPath = [&](bool left) {
        QPainterPath t;
        const double y0 = top + drop, y1 = top + drop + band;
        if (left) {
            t.moveTo(inset + tail * 0.35, y0);
            t.lineTo(0, y0);
            t.lineTo(tail * 0.38, (y0 + y1) / 2);
            t.lineTo(0, y1);
            t.lineTo(inset + tail * 0.35, y1);
        } else {
            t.moveTo(w - inset - tail * 0.35, y0);
            t.lineTo(w, y0);
            t.lineTo(w - tail * 0.38, (y0 + y1) / 2);
            t.lineTo(w, y1);
            t.lineTo(w - inset - tail * 0.35, y1);
        }
        t.closeSubpath();
        return t;
    };
    QLinearGradient tg(0, top + drop, 0, top + drop + band);
    tg.setColorAt(0, mid);
    tg.setColorAt(1, dark);
    p.setPen(QPen(QColor(60, 0, 0), 1));
    p.setBrush(tg);
    p.drawPath(tailPath(true));
    p.drawPath(tailPath(false));
    // The folds between the band and the tails.
    p.setBrush(fold);
    for (bool left : {true, false}) {
        QPainterPath f;
        const double x = left ? inset : w - inset;
        const double x2 = left ? inset + tail * 0.35 : w - inset - tail * 0.35;
        f.moveTo(x, top + band);
        f.lineTo(x2, top + band);
        f.lineTo(x2, top + band + drop);
        f.closeSubpath();
        p.drawPath(f);
    }
    // The front band, slightly curved.
    QPainterPath front;
    const double bow = h * 0.05;
    front.moveTo(inset, top);
    front.quadTo(w / 2.0, top - bow, w - inset, top);
    front.lineTo(w - inset, top + band);
    front.quadTo(w / 2.0, top + band - bow, inset, top + band);
    front.closeSubpath();
    QLinearGradient fg(0, top - bow, 0, top + band);
    fg.setColorAt(0, light);
    fg.setColorAt(0.45, mid);
    fg.setColorAt(1, dark);
    p.setBrush(fg);
    p.drawPath(front);
    // Thin gold lines along the band's edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Gold, std::max(1.0, h / 60.0)));
    const double e = band * 0.1;
    QPainterPath edge;
    edge.moveTo(inset + 3, top + e);
    edge.quadTo(w / 2.0, top + e - bow, w - inset - 3, top + e);
    edge.moveTo(inset + 3, top + band - e);
    edge.quadTo(w / 2.0, top + band - e - bow, w - inset - 3, top + band - e);
    p.drawPath(edge);
    p.end();
    Gen::SavePng(img, QStringLiteral("GLenta%1x%2").arg(w).arg(h, 3, 10, QLatin1Char('0')));
}

// ---- Menu frames ----

void MenuFrame(int which) {
    constexpr int W = 160, H = 200;
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    QLinearGradient fill(0, 0, 0, H);
    fill.setColorAt(0, QColor(20, 0, 30, 120));
    fill.setColorAt(1, QColor(0, 0, 0, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, W - 4, H - 4), 14, 14);
    QLinearGradient gold(0, 0, W, H);
    gold.setColorAt(0, GoldLight);
    gold.setColorAt(0.5, Gold);
    gold.setColorAt(1, GoldDark);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(gold), 3));
    p.drawRoundedRect(QRectF(3, 3, W - 6, H - 6), 13, 13);
    p.setPen(QPen(QBrush(gold), 1));
    p.drawRoundedRect(QRectF(9, 9, W - 18, H - 18), 9, 9);
    // Corner rosettes.
    p.setBrush(gold);
    p.setPen(QPen(GoldDark, 0.8));
    for (QPointF c : {QPointF(9, 9), QPointF(W - 9, 9), QPointF(9, H - 9), QPointF(W - 9, H - 9)}) {
        p.drawEllipse(c, 5, 5);
        p.setBrush(QColor(150, 10, 20));
        p.drawEllipse(c, 2, 2);
        p.setBrush(gold);
    }
    // Suit signs on the top and bottom edge: spades and hearts on the left
    // frame, diamonds and clubs on the right.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    const QString top = which == 1 ? QStringLiteral("\u2660") : QStringLiteral("\u2666");
    const QString bottom = which == 1 ? QStringLiteral("\u2665") : QStringLiteral("\u2663");
    for (auto [sign, y] : {std::pair{top, 14.0}, std::pair{bottom, H - 14.0}}) {
        const QColor c = (sign == QStringLiteral("\u2665") || sign == QStringLiteral("\u2666"))
                             ? QColor(200, 20, 30)
                             : QColor(20, 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawEllipse(QPointF(W / 2.0, y), 11, 11);
        p.setBrush(c);
        p.drawPath(TextPath(sign, f, QPointF(W / 2.0, y), 16));
    }
    p.end();
    Gen::SavePng(img, QStringLiteral("PngMenu%1").arg(which));
}

// ---- Flags (100 x 68) of the interface languages ----

constexpr int FW = 100, FH = 68;

void Bands(QPainter& p, std::initializer_list<QColor> colours, bool vertical,
           std::initializer_list<double> parts = {}) {
    std::vector<double> w(parts);
    if (w.empty()) w.assign(colours.size(), 1.0);
    double total = 0;
    for (double x : w)
        total += x;
    double at = 0;
    int i = 0;
    for (const QColor& c : colours) {
        const double a = at / total, b = (at + w[i]) / total;
        const QRectF r =
            vertical ? QRectF(a * FW, 0, (b - a) * FW, FH) : QRectF(0, a * FH, FW, (b - a) * FH);
        p.fillRect(r.adjusted(0, 0, vertical ? 0.6 : 0, vertical ? 0 : 0.6), c);
        at += w[i++];
    }
}

void UnionFlag(QPainter& p) {
    // Drawn on a 60 x 30 grid stretched to the picture.
    p.save();
    p.scale(FW / 60.0, FH / 30.0);
    p.fillRect(QRectF(0, 0, 60, 30), QColor(1, 33, 105));
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(QPointF(0, 0), QPointF(60, 30));
    p.drawLine(QPointF(0, 30), QPointF(60, 0));
    // The red saltire, counterchanged: each arm on its left side seen from
    // the centre.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 16, 46));
    const QPointF c(30, 15);
    for (QPointF k : {QPointF(0, 0), QPointF(60, 0), QPointF(60, 30), QPointF(0, 30)}) {
        const QPointF d = (k - c) / std::hypot(k.x() - c.x(), k.y() - c.y());
        const QPointF n(d.y(), -d.x());
        QPolygonF arm({c, k + d * 2, k + d * 2 + n * 2, c + n * 2});
        p.drawPolygon(arm);
    }
    p.fillRect(QRectF(0, 10, 60, 10), Qt::white);
    p.fillRect(QRectF(25, 0, 10, 30), Qt::white);
    p.fillRect(QRectF(0, 12, 60, 6), QColor(200, 16, 46));
    p.fillRect(QRectF(27, 0, 6, 30), QColor(200, 16, 46));
    p.restore();
}

void ChinaFlag(QPainter& p) {
    p.fillRect(QRectF(0, 0, FW, FH), QColor(238, 28, 37));
    const double u = FH / 20.0, ux = FW / 30.0;
    const QColor yellow(255, 255, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    const QPointF big(5 * ux, 5 * u);
    p.drawPath(Star(big, 3 * u, 0));
    for (QPointF s : {QPointF(10, 2), QPointF(12, 4), QPointF(12, 7), QPointF(10, 9)}) {
        const QPointF c(s.x() * ux, s.y() * u);
        // One point of each small star points at the big star's centre.
        const double a = std::atan2(big.y() - c.y(), big.x() - c.x()) + Pi / 2;
        p.drawPath(Star(c, 1 * u, a));
    }
}

void CzechFlag(QPainter& p) {
    p.fillRect(QRectF(0, 0, FW, FH / 2.0), Qt::white);
    p.fillRect(QRectF(0, FH / 2.0, FW, FH / 2.0), QColor(215, 20, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(17, 69, 126));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(FW / 2.0, FH / 2.0), QPointF(0, FH)}));
}

void JapanFlag(QPainter& p) {
    p.fillRect(QRectF(0, 0, FW, FH), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(188, 0, 45));
    const double r = FH * 0.3;
    p.drawEllipse(QPointF(FW / 2.0, FH / 2.0), r, r);
}

void KoreaFlag(QPainter& p) {
    p.fillRect(QRectF(0, 0, FW, FH), Qt::white);
    p.save();
    // A 72 x 48 grid (3 : 2) stretched to the picture, centre at the origin.
    p.scale(FW / 72.0, FH / 48.0);
    p.translate(36, 24);
    const double diag = std::atan2(48.0, 72.0); // top-left to bottom-right
    const double r = 12;
    const QColor red(205, 46, 58), blue(0, 71, 160);
    p.save();
    p.rotate(diag * 180 / Pi);
    // Red above the diagonal, blue below; the small circle on the left is
    // red and the one on the right blue.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(0, 0), r, r);
    QPainterPath upper;
    upper.moveTo(-r, 0);
    upper.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 180, -180);
    upper.closeSubpath();
    p.setBrush(red);
    p.drawPath(upper);
    p.drawEllipse(QPointF(-r / 2, 0), r / 2, r / 2);
    p.setBrush(blue);
    p.drawEllipse(QPointF(r / 2, 0), r / 2, r / 2);
    p.restore();
    // The four trigrams: bars across their diagonal, solid or broken.
    auto trigram = [&](double angle, std::array<bool, 3> solid) {
        p.save();
        p.rotate(angle * 180 / Pi);
        p.translate(-23, 0); // along the diagonal, out from the centre
        p.setBrush(Qt::black);
        for (int i = 0; i < 3; ++i) {
            const double x = -5.4 + i * 4; // bars 2.8 deep, 1.2 apart
            if (solid[i]) {
                p.drawRect(QRectF(x, -6.5, 2.8, 13));
            } else {
                p.drawRect(QRectF(x, -6.5, 2.8, 5.6));
                p.drawRect(QRectF(x, 0.9, 2.8, 5.6));
            }
        }
        p.restore();
    };
    const double other = -diag;                // bottom-left to top-right
    trigram(diag, {true, true, true});         // geon, top left
    trigram(diag + Pi, {false, false, false}); // gon, bottom right
    trigram(other + Pi, {false, true, false}); // gam, top right
    trigram(other, {true, false, true});       // ri, bottom left
    p.restore();
}

void Flag(const QString& code) {
    QImage img(FW, FH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    Smooth(p);
    if (code == "Eng")
        UnionFlag(p);
    else if (code == "Rus")
        Bands(p, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)}, false);
    else if (code == "Deu")
        Bands(p, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, false);
    else if (code == "Fra")
        Bands(p, {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}, true);
    else if (code == "Spa")
        Bands(p, {QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)}, false, {1, 2, 1});
    else if (code == "Chi")
        ChinaFlag(p);
    else if (code == "Ita")
        Bands(p, {QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}, true);
    else if (code == "Cze")
        CzechFlag(p);
    else if (code == "Jap")
        JapanFlag(p);
    else if (code == "Kor")
        KoreaFlag(p);
    else
        Gen::Fail("no flag " + code);
    // A light sheen and a thin frame.
    QLinearGradient sheen(0, 0, FW, FH);
    sheen.setColorAt(0, QColor(255, 255, 255, 40));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 30));
    p.fillRect(QRectF(0, 0, FW, FH), sheen);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, FW - 1, FH - 1);
    p.end();
    Gen::SavePng(img, "FlagO" + code);
}

// ---- The graphics library's pictures of a window ----

// The animated icons of the purple look (48 x 48 frames).
enum class Icon { Gear, Key, Abacus, Cup, Book, Globe };

struct WindowArt {
    const char* Short;  // "Opt": GFormOpt, GFormOpt<code>
    const char* WordId; // the window's name in the word tables
    int Width, Height;  // the window's client size in the purple look
    int CaptionMax;     // the widest the name may be on the purple caption
    // Grey design 1: <Design1><code>, or <Design1> alone when not coded.
    const char* Design1;
    bool Design1Coded;
    int Design1Width; // 48 high
    // Grey design 3: null when the purple caption lies on the ribbon; else a
    // picture of its own without a language code, of this size, its content
    // centred at (width / 2, Design3Y).
    const char* Design3;
    int Design3Width, Design3Height;
    double Design3Y;
    // What the pictures without a language code show: a text that reads the
    // same in every language, or (empty) the window's emblem.
    const char* PlainText;
    const char* Strip; // null: "GIcon48"<Short>
    Icon Kind;
    int Frames;
};

// The windows with looks of their own; a new window adds its row.
const WindowArt Windows[] = {
    {"Opt", "Options", 500, 400, 260, "Options", true, 300, nullptr, 0, 0, 0, "", nullptr,
     Icon::Gear, 10},
    // Sign-in: the purple caption is "Welcome!"; the grey pictures show a key.
    {"Pw", "Welcome", 430, 455, 260, "Pw", false, 300, "GFormPwL", 280, 90, 45, "", nullptr,
     Icon::Key, 10},
    // Score sheet: its caption lies between the icon and the account lamp.
    {"Count", "GeneralScore", 325, 500, 150, "CountInfo", false, 300, "GFormCountL", 200, 100, 46,
     "INFO", "GIcon48COunt", Icon::Abacus, 60},
    {"EndG", "EndGamePictureName", 620, 720, 260, "EndGame", true, 550, nullptr, 0, 0, 0, "",
     "GIcon48WT", Icon::Cup, 20},
    {"History", "HistoryPictureName", 760, 500, 300, "History", true, 610, nullptr, 0, 0, 0, "",
     "GIcon48History", Icon::Book, 10},
    // Card speed: the purple caption also lies on the ribbon of design 3.
    {"Speed", "SpeedItem", 340, 280, 200, "Speed", true, 300, nullptr, 0, 0, 0, "", nullptr,
     Icon::Gear, 10},
    // World statistics: the grey pictures read the same in every language.
    {"Stat", "StatTitle", 420, 600, 260, "WorldStats", false, 320, "GFormStatL", 300, 100, 50,
     "WORLD STATS", nullptr, Icon::Abacus, 19},
    // Internet radio: the grey pictures read the same in every language.
    {"Radio", "RadioItem", 340, 320, 260, "Radio", false, 300, "GFormRadioL", 280, 80, 40, "RADIO",
     nullptr, Icon::Gear, 10},
    {"About", "AboutItem", 440, 425, 300, "AboutName", true, 244, nullptr, 0, 0, 0, "", nullptr,
     Icon::Book, 10},
    {"Adv", "AdvOurGames", 400, 500, 260, "OurGames", true, 280, nullptr, 0, 0, 0, "", nullptr,
     Icon::Cup, 15},
    {"Thank", "PanelSupportUs", 480, 500, 300, "SupportUs", true, 420, nullptr, 0, 0, 0, "",
     nullptr, Icon::Cup, 30},
    // My Passport: grey design 3 draws the purple caption, resized, on its ribbon.
    {"Pass", "PassportTitle", 300, 475, 200, "Passport", true, 200, nullptr, 0, 0, 0, "", nullptr,
     Icon::Globe, 31},
    // World Top Ten send window: it shares the end-of-cycle window's cup.
    {"ServerW", "ServerWriteTitle", 325, 525, 260, "WorldTopTen2", false, 265, "GFormServerWL", 265,
     100, 50, "WORLD TOP TEN", "GIcon48WT", Icon::Cup, 20},
    {"Chat", "ChatTitle", 710, 725, 400, "QivGamesChat", true, 550, "GFormChatL", 380, 120, 60,
     "QIV CHAT", nullptr, Icon::Book, 10},
    // Account window: "MyAccount" names design 1; the caption is the club's.
    {"Acc1", "AccClubCaption", 770, 680, 320, "MyAccount", true, 300, nullptr, 0, 0, 0, "",
     "GIcon48Acc", Icon::Key, 15},
    // Tournament lobby: the grey pictures read the same in every language.
    {"Tour", "PanelOnlineTournament", 940, 550, 400, "WorldOnlineTournament", false, 600,
     "GFormTourL", 450, 110, 55, "WORLD ONLINE TOURNAMENT", nullptr, Icon::Cup, 20},
    // World Top Ten viewer: it shares the send window's cup and ribbon name.
    {"TopTen", "WorldTopTenTitle", 830, 645, 400, "WorldTopTen1", false, 520, nullptr, 0, 0, 0,
     "WORLD TOP TEN", "GIcon48WT", Icon::Cup, 20},
};

QString StripName(const WindowArt& win) {
    return win.Strip ? QString::fromLatin1(win.Strip) : QStringLiteral("GIcon48%1").arg(win.Short);
}

void PurpleBackground(const WindowArt& win) {
    const int w = win.Width, h = win.Height;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    Smooth(p);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(46, 0, 66));
    g.setColorAt(0.55, QColor(92, 10, 120));
    g.setColorAt(1, QColor(130, 24, 150));
    p.fillRect(img.rect(), g);
    QRadialGradient glow(QPointF(w / 2.0, h * 0.12), w * 0.6);
    glow.setColorAt(0, QColor(230, 120, 255, 90));
    glow.setColorAt(1, QColor(230, 120, 255, 0));
    p.fillRect(img.rect(), glow);
    // Soft waves across the lower part.
    for (int k = 0; k < 6; ++k) {
        QPainterPath wave;
        const double y0 = h * (0.45 + 0.09 * k);
        wave.moveTo(0, y0);
        for (int x = 0; x <= w; x += 10)
            wave.lineTo(x, y0 + std::sin(x / double(w) * 2 * Pi * 1.3 + k * 0.9) * h * 0.035);
        p.setPen(QPen(QColor(255, 170, 255, 26 + 6 * k), 2 + k * 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
    // Sparkles.
    Lcg rnd(uint32_t(w * 7919 + h));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < w * h / 2200; ++i) {
        const QPointF c(rnd.Next() * w, rnd.Next() * h);
        const double r = 0.6 + rnd.Next() * 1.6;
        p.setBrush(QColor(255, 220, 255, int(60 + rnd.Next() * 120)));
        p.drawEllipse(c, r, r);
    }
    p.end();
    Gen::SaveJpeg(img, QStringLiteral("GForm%1").arg(win.Short), 92);
}

// Gold letters with a dark outline and a glow, as on the purple captions.
void GoldText(QPainter& p, const QPainterPath& text) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 120, 255, 60), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    p.setPen(QPen(QColor(50, 0, 40), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    const QRectF b = text.boundingRect();
    QLinearGradient gold(0, b.top(), 0, b.bottom());
    gold.setColorAt(0, GoldLight);
    gold.setColorAt(0.5, QColor(250, 200, 70));
    gold.setColorAt(1, QColor(190, 120, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(text);
}

// Where the purple caption's room begins: the statistics window turns its
// icon at (78, 30), in the middle of the caption's row, so its name keeps to
// the right of it.
int CaptionRoomLeft(const WindowArt& win) {
    return QLatin1String(win.Short) == QLatin1String("Stat") ? 134 : 0;
}

// The purple caption: the name in gold with a dark outline and a glow,
// centred at y 52 of a window-wide picture 110 high, across the window or
// the room right of its icon, with a star at each side; grey design 3 draws
// the same picture over its ribbon.
void PurpleCaption(const WindowArt& win, const QString& code, const QString& name) {
    const int w = win.Width, h = 110;
    QImage img = Blank(w, h);
    QPainter p(&img);
    Smooth(p);
    const QFont font = PictureFont(code, true, 40);
    const int left = CaptionRoomLeft(win);
    // The stars take 26 pixels at each side of the name.
    const double widest =
        left > 0 ? std::min<double>(win.CaptionMax, w - left - 2 * 30) : double(win.CaptionMax);
    const QPainterPath text = TextPath(name, font, QPointF((left + w) / 2.0, 52), widest);
    GoldText(p, text);
    const QRectF b = text.boundingRect();
    QLinearGradient gold(0, b.top(), 0, b.bottom());
    gold.setColorAt(0, GoldLight);
    gold.setColorAt(1, QColor(190, 120, 20));
    // A star at each side of the name.
    p.setPen(QPen(QColor(50, 0, 40), 1.2));
    p.setBrush(gold);
    for (double x : {b.left() - 18, b.right() + 18})
        p.drawPath(Star(QPointF(x, 52), 8, 0));
    p.end();
    Gen::SavePng(img, QStringLiteral("GForm%1%2").arg(win.Short, code));
}

// A key lying along +x from its bow at `at`; `spin` turns it about its own
// axis (the picture narrows across).
void DrawKey(QPainter& p, QPointF at, double len, double spin, double angleDeg,
             const QColor& edge) {
    const double sy = std::cos(spin);
    p.save();
    p.translate(at);
    p.rotate(angleDeg);
    p.scale(1, std::max(0.12, std::abs(sy)) * (sy < 0 ? -1 : 1));
    const double br = len * 0.2;
    QPainterPath key;
    key.addEllipse(QPointF(0, 0), br, br);
    QPainterPath shank;
    shank.addRoundedRect(QRectF(br * 0.8, -len * 0.06, len - br * 0.8, len * 0.12), 1, 1);
    QPainterPath bit;
    const double bx = len * 0.7;
    bit.moveTo(bx, 0);
    bit.lineTo(bx, len * 0.22);
    bit.lineTo(bx + len * 0.09, len * 0.22);
    bit.lineTo(bx + len * 0.09, len * 0.13);
    bit.lineTo(bx + len * 0.16, len * 0.13);
    bit.lineTo(bx + len * 0.16, len * 0.24);
    bit.lineTo(len, len * 0.24);
    bit.lineTo(len, 0);
    bit.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(-br * 0.1, 0), br * 0.45, br * 0.45);
    key = key.united(shank).united(bit).subtracted(hole);
    QLinearGradient g(0, -br, 0, br);
    g.setColorAt(0, GoldLight);
    g.setColorAt(0.5, Gold);
    g.setColorAt(1, GoldDark);
    p.setPen(QPen(edge, std::max(1.0, len / 34)));
    p.setBrush(g);
    p.drawPath(key);
    p.restore();
}

QPainterPath SuitSign(int suit, QPointF c, double size) {
    static const char16_t signs[4] = {u'\u2660', u'\u2665', u'\u2666', u'\u2663'};
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(size * 1.3));
    return TextPath(QString(QChar(signs[suit])), f, c, size);
}

// The sign-in window's emblem: a key between the four suits, the suits in
// their colours (design 1) or in gold (on the red ribbon of design 3).
void KeyEmblem(QPainter& p, QPointF c, double len, const QColor& edge, bool gold) {
    // The key's bow reaches 0.2 of its length beyond its left end; the key
    // is centred with that taken into account.
    const double left = c.x() - len * 0.6, right = c.x() + len * 0.6;
    DrawKey(p, QPointF(left + len * 0.2, c.y() - len * 0.03), len, 0, 0, edge);
    const double s = len * 0.3;
    const QPointF at[4] = {QPointF(left - s * 1.9, c.y()), QPointF(left - s * 0.75, c.y()),
                           QPointF(right + s * 0.75, c.y()), QPointF(right + s * 1.9, c.y())};
    for (int i = 0; i < 4; ++i) {
        const QPainterPath sign = SuitSign(i, at[i], s);
        if (gold) {
            GoldText(p, sign);
            continue;
        }
        p.setPen(QPen(edge, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(i == 1 || i == 2 ? QColor(200, 24, 34) : QColor(28, 44, 104));
        p.drawPath(sign);
    }
}

// Grey design 1: the name, plain and dark, with a fading line under it,
// `Design1Width` x 48; a picture without a language code shows the plain
// text or the emblem.
void Design1Name(const WindowArt& win, const QString& code, const QString& name) {
    const int W = win.Design1Width, H = 48;
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    if (name.isEmpty()) {
        KeyEmblem(p, QPointF(W / 2.0, 21), 72, QColor(28, 44, 104), false);
    } else {
        const QFont font = PictureFont(code, false, 28);
        const QPainterPath text = TextPath(name, font, QPointF(W / 2.0, 21), W - 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawPath(text.translated(1, 1));
        p.setBrush(QColor(28, 44, 104));
        p.drawPath(text);
    }
    QLinearGradient line(10, 0, W - 10, 0);
    line.setColorAt(0, QColor(28, 44, 104, 0));
    line.setColorAt(0.5, QColor(28, 44, 104, 220));
    line.setColorAt(1, QColor(28, 44, 104, 0));
    p.fillRect(QRectF(10, 41, W - 20, 2), line);
    p.end();
    Gen::SavePng(img, QString::fromLatin1(win.Design1) + (win.Design1Coded ? code : QString()));
}

// Grey design 3's own picture (no language code): gold text or the emblem,
// sized for the front band of the window's ribbon.
void Design3Plain(const WindowArt& win) {
    const int W = win.Design3Width, H = win.Design3Height;
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    const QPointF c(W / 2.0, win.Design3Y);
    const QString text = QString::fromLatin1(win.PlainText);
    if (text.isEmpty()) {
        KeyEmblem(p, c, 64, QColor(50, 0, 40), true);
    } else {
        GoldText(p, TextPath(text, PictureFont(QStringLiteral("Eng"), true, 40), c, W * 0.62));
    }
    p.end();
    Gen::SavePng(img, QString::fromLatin1(win.Design3));
}

// ---- Icon strips ----

const QColor IconEdge(60, 0, 50);

void SaveStrip(const QString& name, int frames, const std::function<void(QPainter&, int)>& draw) {
    constexpr int S = 48;
    QImage img = Blank(S * frames, S);
    QPainter p(&img);
    Smooth(p);
    for (int f = 0; f < frames; ++f) {
        p.save();
        p.setClipRect(f * S, 0, S, S);
        p.translate(f * S, 0);
        draw(p, f);
        p.restore();
    }
    p.end();
    Gen::SavePng(img, name);
}

QRadialGradient GoldBall(QPointF lit, double r) {
    QRadialGradient g(lit, r);
    g.setColorAt(0, GoldLight);
    g.setColorAt(0.6, Gold);
    g.setColorAt(1, GoldDark);
    return g;
}

void GearFrame(QPainter& p, int f, int frames) {
    constexpr int Teeth = 8;
    p.translate(24, 24);
    // One tooth pitch over the loop, so it has no jump.
    p.rotate(f * (360.0 / Teeth) / frames);
    QPainterPath gear;
    const double ro = 20, ri = 15.5;
    for (int i = 0; i < Teeth * 4; ++i) {
        const double a = i * 2 * Pi / (Teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
        const QPointF pt(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 6.5, 6.5);
    gear = gear.subtracted(hole);
    p.setPen(QPen(IconEdge, 1.2));
    p.setBrush(GoldBall(QPointF(-6, -6), 30));
    p.drawPath(gear);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 70, 10), 1));
    p.drawEllipse(QPointF(0, 0), 11, 11);
}

// A key turning about its own axis, a whole turn over the loop.
void KeyFrame(QPainter& p, int f, int frames) {
    DrawKey(p, QPointF(10, 34), 38, f * 2 * Pi / frames, -38, IconEdge);
}

// A small abacus whose beads slide to and fro.
void AbacusFrame(QPainter& p, int f, int frames) {
    const QRectF outer(4, 8, 40, 32), inner(8, 12, 32, 24);
    QPainterPath wood;
    wood.addRoundedRect(outer, 3, 3);
    QPainterPath hole;
    hole.addRect(inner);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 236, 200));
    p.drawRect(inner);
    QLinearGradient wg(0, 8, 0, 40);
    wg.setColorAt(0, QColor(196, 126, 62));
    wg.setColorAt(1, QColor(100, 50, 16));
    p.setPen(QPen(IconEdge, 1.1));
    p.setBrush(wg);
    p.drawPath(wood.subtracted(hole));
    const QColor colours[3] = {QColor(210, 30, 40), QColor(240, 186, 40), QColor(30, 150, 70)};
    for (int r = 0; r < 3; ++r) {
        const double y = 16 + r * 8;
        p.setPen(QPen(QColor(150, 150, 160), 1));
        p.drawLine(QPointF(8, y), QPointF(40, y));
        const double centre = 24 + 7.5 * std::sin(f * 2 * Pi / frames + r * 2 * Pi / 3);
        for (int i = -1; i <= 1; ++i) {
            const QPointF c(centre + i * 5.6, y);
            QRadialGradient g(c - QPointF(1, 1.2), 4);
            g.setColorAt(0, colours[r].lighter(170));
            g.setColorAt(1, colours[r].darker(170));
            p.setPen(QPen(colours[r].darker(260), 0.6));
            p.setBrush(g);
            p.drawEllipse(c, 2.7, 3.2);
        }
    }
}

// A cup with a glint running over it, then a twinkle at its rim.
void CupFrame(QPainter& p, int f, int frames) {
    QPainterPath bowl;
    bowl.moveTo(13, 8);
    bowl.cubicTo(13, 24, 18, 29, 24, 29);
    bowl.cubicTo(30, 29, 35, 24, 35, 8);
    bowl.closeSubpath();
    QPainterPath stem;
    stem.addRect(QRectF(22, 28, 4, 7));
    QPainterPath foot;
    foot.addRoundedRect(QRectF(15, 35, 18, 5), 2, 2);
    const QPainterPath cup = bowl.united(stem).united(foot);
    QLinearGradient metal(12, 0, 36, 0);
    metal.setColorAt(0, QColor(150, 96, 16));
    metal.setColorAt(0.3, QColor(255, 240, 170));
    metal.setColorAt(0.55, QColor(236, 184, 62));
    metal.setColorAt(1, QColor(120, 76, 10));
    p.setBrush(Qt::NoBrush);
    for (double s : {-1.0, 1.0}) {
        QPainterPath handle;
        handle.moveTo(24 + s * 10, 11);
        handle.cubicTo(24 + s * 19, 10, 24 + s * 18, 22, 24 + s * 6, 25);
        p.setPen(QPen(IconEdge, 4.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(handle);
        p.setPen(QPen(QBrush(metal), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(handle);
    }
    p.setPen(QPen(IconEdge, 1.1));
    p.setBrush(metal);
    p.drawPath(cup);
    p.setBrush(QColor(130, 80, 10));
    p.drawEllipse(QPointF(24, 8), 11, 2);
    p.setPen(QPen(IconEdge, 0.6));
    p.setBrush(GoldLight);
    p.drawPath(Star(QPointF(24, 17), 4.5, 0));
    const int half = frames / 2;
    if (f < half) {
        const double x = 8 + f * 32.0 / (half - 1);
        p.save();
        p.setClipPath(cup);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        QPainterPath band;
        band.moveTo(x - 3, 6);
        band.lineTo(x + 2, 6);
        band.lineTo(x - 6, 41);
        band.lineTo(x - 11, 41);
        band.closeSubpath();
        p.drawPath(band);
        p.restore();
    } else {
        const double a = std::sin((f - half + 0.5) / half * Pi);
        const QPointF c(34, 8);
        const double r = 6 * a;
        QPainterPath spark;
        spark.moveTo(c.x(), c.y() - r);
        spark.quadTo(c.x(), c.y(), c.x() + r, c.y());
        spark.quadTo(c.x(), c.y(), c.x(), c.y() + r);
        spark.quadTo(c.x(), c.y(), c.x() - r, c.y());
        spark.quadTo(c.x(), c.y(), c.x(), c.y() - r);
        p.setPen(QPen(QColor(200, 140, 30), 0.6));
        p.setBrush(QColor(255, 255, 230));
        p.drawPath(spark);
    }
}

// An open book turning a page.
void BookFrame(QPainter& p, int f, int frames) {
    // The cover.
    QPainterPath cover;
    cover.moveTo(3, 13);
    cover.lineTo(24, 15);
    cover.lineTo(45, 13);
    cover.lineTo(45, 38);
    cover.lineTo(24, 41);
    cover.lineTo(3, 38);
    cover.closeSubpath();
    QLinearGradient cg(0, 13, 0, 41);
    cg.setColorAt(0, QColor(180, 30, 40));
    cg.setColorAt(1, QColor(100, 6, 16));
    p.setPen(QPen(IconEdge, 1.1));
    p.setBrush(cg);
    p.drawPath(cover);
    auto page = [&](double edgeX, double lift, double shade) {
        QPainterPath pg;
        pg.moveTo(24, 13.5);
        pg.quadTo((24 + edgeX) / 2, 10.5 - lift, edgeX, 11 - lift);
        pg.lineTo(edgeX, 35.5 - lift);
        pg.quadTo((24 + edgeX) / 2, 34.5 - lift, 24, 38);
        pg.closeSubpath();
        QLinearGradient g(24, 0, edgeX, 0);
        g.setColorAt(0, QColor(int(214 * shade), int(200 * shade), int(166 * shade)));
        g.setColorAt(1, QColor(int(255 * shade), int(250 * shade), int(232 * shade)));
        p.setPen(QPen(QColor(110, 80, 40), 0.7));
        p.setBrush(g);
        p.drawPath(pg);
        return pg;
    };
    auto lines = [&](double edgeX, double lift) {
        p.setPen(QPen(QColor(120, 110, 100, 170), 0.8));
        for (int i = 0; i < 5; ++i) {
            const double y = 17 + i * 3.8 - lift;
            const double a = 24 + (edgeX - 24) * 0.18, b = 24 + (edgeX - 24) * 0.85;
            p.drawLine(QPointF(a, y), QPointF(b, y));
        }
    };
    page(5, 0, 1);
    lines(5, 0);
    page(43, 0, 1);
    lines(43, 0);
    // The turning page goes over in eight frames, then the book rests.
    const double t = std::min(1.0, f / double(frames - 2));
    const double theta = t * Pi;
    const double edge = 24 + 19 * std::cos(theta);
    if (std::abs(edge - 24) > 0.6)
        page(edge, 3.5 * std::sin(theta), 0.8 + 0.2 * std::abs(std::cos(theta)));
    p.setPen(QPen(QColor(90, 20, 20), 1));
    p.drawLine(QPointF(24, 14), QPointF(24, 39));
}

// A globe turning once about its axis over the loop.
void GlobeFrame(QPainter& p, int f, int frames) {
    const QPointF c(24, 24);
    constexpr double R = 19;
    QRadialGradient sea(c - QPointF(6, 7), R * 1.6);
    sea.setColorAt(0, QColor(150, 210, 255));
    sea.setColorAt(0.6, QColor(30, 110, 200));
    sea.setColorAt(1, QColor(10, 40, 110));
    p.setPen(QPen(IconEdge, 1.2));
    p.setBrush(sea);
    p.drawEllipse(c, R, R);
    QPainterPath ball;
    ball.addEllipse(c, R, R);
    p.save();
    p.setClipPath(ball);
    // Meridians: each at its longitude, moved on by the frame; only the
    // front half is drawn.
    const double turn = f * 2 * Pi / frames;
    p.setBrush(Qt::NoBrush);
    for (int m = 0; m < 6; ++m) {
        const double lon = turn + m * Pi / 6;
        const double x = R * std::cos(lon);
        p.setPen(QPen(QColor(255, 230, 140, 170), 1));
        p.drawEllipse(c, std::abs(x), R);
    }
    for (double lat : {-0.5, 0.0, 0.5}) {
        const double y = c.y() + R * std::sin(lat);
        const double half = R * std::cos(lat);
        p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
    }
    // Two land masses riding with the turn.
    p.setPen(QPen(QColor(20, 80, 20), 0.8));
    p.setBrush(QColor(70, 170, 60));
    for (double at : {0.0, 2.4}) {
        const double lon = turn + at;
        if (std::sin(lon) < 0) continue; // behind the globe
        const double x = c.x() + R * 0.8 * std::cos(lon);
        p.drawEllipse(QPointF(x, c.y() - 4 + at * 2), 5.5 * std::sin(lon) + 1, 6);
    }
    p.restore();
}

void IconStrip(const WindowArt& win) {
    const int n = win.Frames;
    std::function<void(QPainter&, int)> draw;
    switch (win.Kind) {
    case Icon::Gear:
        draw = [n](QPainter& p, int f) { GearFrame(p, f, n); };
        break;
    case Icon::Key:
        draw = [n](QPainter& p, int f) { KeyFrame(p, f, n); };
        break;
    case Icon::Abacus:
        draw = [n](QPainter& p, int f) { AbacusFrame(p, f, n); };
        break;
    case Icon::Cup:
        draw = [n](QPainter& p, int f) { CupFrame(p, f, n); };
        break;
    case Icon::Book:
        draw = [n](QPainter& p, int f) { BookFrame(p, f, n); };
        break;
    case Icon::Globe:
        draw = [n](QPainter& p, int f) { GlobeFrame(p, f, n); };
        break;
    }
    SaveStrip(StripName(win), n, draw);
}

// The tournament server's state lamp (48 x 48): a globe on a green or a
// red disc.
void ServerLamp(bool on) {
    QImage img(48, 48, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    Smooth(p);
    QRadialGradient disc(QPointF(18, 16), 30);
    disc.setColorAt(0, on ? QColor(170, 255, 170) : QColor(255, 170, 170));
    disc.setColorAt(1, on ? QColor(0, 130, 30) : QColor(160, 0, 0));
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(disc);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.6));
    p.drawEllipse(QRectF(12, 8, 24, 32));
    p.drawLine(QPointF(24, 6), QPointF(24, 42));
    p.drawLine(QPointF(7, 24), QPointF(41, 24));
    p.drawLine(QPointF(10, 15), QPointF(38, 15));
    p.drawLine(QPointF(10, 33), QPointF(38, 33));
    p.end();
    Gen::SavePng(img, on ? QStringLiteral("GTourOn") : QStringLiteral("GTourOff"));
}

void MakeProgram() {
    ServerLamp(true);
    ServerLamp(false);
    for (int w : {150, 280, 300, 430, 550, 610})
        CaptionPlate(w);
    for (auto [w, h] : {std::pair{200, 100}, std::pair{280, 90}, std::pair{300, 100},
                        std::pair{360, 100}, std::pair{380, 120}, std::pair{590, 116}})
        Ribbon(w, h);
    MenuFrame(1);
    MenuFrame(2);
    for (const char* c : {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"})
        Flag(QString::fromLatin1(c));
}

void MakeLibrary() {
    const auto words = ReadWords(QStringLiteral("resources/words"));
    for (const WindowArt& win : Windows) {
        auto it = words.find(QString::fromLatin1(win.WordId));
        if (it == words.end()) Gen::Fail(QStringLiteral("no word ") + win.WordId);
        PurpleBackground(win);
        IconStrip(win);
        for (int i = 0; i < 8; ++i) {
            const QString code = QString::fromLatin1(Codes[i]);
            PurpleCaption(win, code, it->second[i]);
            if (win.Design1Coded) Design1Name(win, code, it->second[i]);
        }
        if (!win.Design1Coded) Design1Name(win, QString(), QString::fromLatin1(win.PlainText));
        if (win.Design3) Design3Plain(win);
    }
    // The LAN waiting window has a purple background and nothing else.
    const WindowArt wait = {"Wait", "PleaseWait", 540,        70, 0, "", false, 0, nullptr, 0, 0, 0,
                            "",     nullptr,      Icon::Gear, 1};
    PurpleBackground(wait);
    // The tournament top ten has no purple look: only its grey names.
    const WindowArt tour = {"TourTop10",
                            "",
                            640,
                            0,
                            0,
                            "OnlineTopTen",
                            false,
                            520,
                            "GFormTopTenL",
                            480,
                            88,
                            44,
                            "ONLINE TOP TEN",
                            nullptr,
                            Icon::Cup,
                            1};
    Design1Name(tour, QString(), QString::fromLatin1(tour.PlainText));
    Design3Plain(tour);
    // The profile editor names design 1 on its own: "MyAccountR"<code>.
    auto profile = words.find(QStringLiteral("ProfileMyAccount"));
    if (profile == words.end()) Gen::Fail("no word ProfileMyAccount");
    const WindowArt acc2 = {
        "Acc2",  "ProfileMyAccount", 770, 0, 0, "MyAccountR", true, 610, nullptr, 0, 0, 0, "",
        nullptr, Icon::Key,          1};
    for (int i = 0; i < 8; ++i)
        Design1Name(acc2, QString::fromLatin1(Codes[i]), profile->second[i]);
}

void Make() {
    const QString mode = Gen::Args().value(0);
    if (mode == QLatin1String("program"))
        MakeProgram();
    else if (mode == QLatin1String("library"))
        MakeLibrary();
    else
        Gen::Fail("usage: zvgen_looks OUTDIR program|library");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
