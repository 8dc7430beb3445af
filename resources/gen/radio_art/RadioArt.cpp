// The internet radio's pictures and the program's station list, and the
// pictures of the about, adverts and support windows.
//
// "library": RRADIO_MAING / RRADIO_MAINR (145 x 90, the switch on and off),
//            RRADIO_VOLUME00 ... RRADIO_VOLUME10 (78 x 30), RRADIO_RAMKA
//            (180 x 180, the frame round the logo) and a 150 x 150 logo for
//            every logo the station list names, RRADIO_LOGO_RADIOUN (the
//            logo of a station that is not found) included.
// "program": QivRadioList (the station list in the 8-bit code page), Vemo
//            (170 x 210), AdvBar1 / AdvBar2 (391 x 81, an advert slot and
//            the slot under the pointer), AdvBar4 (180 x 70, the frame of a
//            support field), AdvButR / AdvButG (51 x 51, the refresh button).
#include "GenCommon.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <QTextStream>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// A relative path, so the program has to be started from the directory that holds "resources".
const QString ListSource = QStringLiteral("resources/radio/QivRadio.rad.txt");

// Returns every line, blank ones and "#" lines included, with the line ends removed. The two
// callers filter differently, so the choice is left to them.
QStringList ListLines() {
    QFile f(ListSource);
    if (!f.open(QIODevice::ReadOnly)) Gen::Fail("cannot read " + ListSource);
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

QFont Font(int px, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// ---- The radio library ----

void Switch(bool on) {
    QImage img = Gen::Blank(145, 90);
    QPainter p(&img);
    Gen::Smooth(p);
    QLinearGradient body(0, 0, 0, 90);
    body.setColorAt(0, QColor(70, 70, 78));
    body.setColorAt(1, QColor(24, 24, 30));
    p.setPen(QPen(QColor(10, 10, 12), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4, 8, 137, 74), 14, 14);
    // The lever slides right when on.
    const QRectF track(22, 32, 101, 26);
    p.setBrush(QColor(12, 12, 14));
    p.drawRoundedRect(track, 13, 13);
    const QColor lamp = on ? QColor(40, 220, 70) : QColor(220, 40, 40);
    // The light's centre sits 2 left of and 5 above the knob's own, which makes the flat disc look
    // round.
    QRadialGradient knob(QPointF(on ? 106 : 39, 40), 22);
    knob.setColorAt(0, lamp.lighter(160));
    knob.setColorAt(1, lamp.darker(150));
    p.setBrush(knob);
    // The two places lie evenly in the track, which spans 22 to 123: 37 is 15 from the left end
    // and 108 is 15 from the right.
    p.drawEllipse(QPointF(on ? 108 : 37, 45), 19, 19);
    p.setPen(QColor(230, 230, 230));
    p.setFont(Font(13));
    p.drawText(QRectF(0, 62, 145, 20), Qt::AlignCenter,
               on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    p.end();
    Gen::SavePng(img, on ? QStringLiteral("RRADIO_MAING") : QStringLiteral("RRADIO_MAINR"));
}

// Expects 0 to 10: bar i is lit when i < step, so 0 lights none and 10 lights all ten.
void Volume(int step) {
    QImage img = Gen::Blank(78, 30);
    QPainter p(&img);
    Gen::Smooth(p);
    for (int i = 0; i < 10; ++i) {
        const double h = 6 + i * 2.2;
        // Bars grow upwards from a common foot at y = 28. The last is 6 + 9 * 2.2 = 25.8 high and
        // ends at x = 75.5, inside the 78 wide picture.
        const QRectF bar(2 + i * 7.5, 28 - h, 6, h);
        p.setPen(QPen(QColor(40, 40, 40), 0.8));
        // The hue falls from 120 (green) by 12 a bar to 12 (nearly red). Much longer rows would
        // take it below zero, where it is no valid hue.
        p.setBrush(i < step ? QColor::fromHsv(120 - i * 12, 220, 230) : QColor(200, 200, 200, 120));
        p.drawRoundedRect(bar, 1.5, 1.5);
    }
    p.end();
    // Padded to two digits, so 3 gives "03" and 10 stays "10".
    Gen::SavePng(img, QStringLiteral("RRADIO_VOLUME%1").arg(step, 2, 10, QLatin1Char('0')));
}

void Frame() {
    QImage img = Gen::Blank(180, 180);
    QPainter p(&img);
    Gen::Smooth(p);
    QLinearGradient g(0, 0, 180, 180);
    g.setColorAt(0, QColor(250, 220, 120));
    g.setColorAt(0.5, QColor(180, 120, 30));
    g.setColorAt(1, QColor(250, 220, 120));
    QPainterPath ring;
    ring.addRoundedRect(QRectF(1, 1, 178, 178), 16, 16);
    QPainterPath hole;
    hole.addRect(QRectF(15, 15, 150, 150));
    p.setPen(QPen(QColor(90, 50, 10), 2));
    p.setBrush(g);
    // The hole runs from 15 to 165, which is exactly the 150 x 150 of a logo.
    p.drawPath(ring.subtracted(hole));
    p.end();
    Gen::SavePng(img, QStringLiteral("RRADIO_RAMKA"));
}

// A station's logo: its name's initials on a disc of a colour of its own.
void Logo(const QString& resource, const QString& name) {
    QImage img(150, 150, QImage::Format_ARGB32);
    // The remainder keeps the hue in 0 to 359, the range fromHsv takes. It comes from the resource
    // name, not the station's, and qHash may give other values in another Qt release, which would
    // change the colours.
    const uint hue = qHash(resource) % 360;
    img.fill(QColor::fromHsv(int(hue), 40, 250));
    QPainter p(&img);
    Gen::Smooth(p);
    QRadialGradient disc(QPointF(60, 55), 80);
    disc.setColorAt(0, QColor::fromHsv(int(hue), 160, 255));
    disc.setColorAt(1, QColor::fromHsv(int(hue), 230, 150));
    p.setPen(QPen(QColor::fromHsv(int(hue), 255, 80), 3));
    p.setBrush(disc);
    p.drawEllipse(QPointF(75, 68), 56, 56);
    // Sound waves over the disc.
    p.setPen(QPen(QColor(255, 255, 255, 150), 3));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 3; ++i)
        p.drawArc(QRectF(75 - 14 * i, 30 - 14 * i, 28 * i, 28 * i), 45 * 16, 90 * 16);
    // Takes the first character of up to three words and passes over words that begin with a sign:
    // "Radio 7 (Live) Jazz" gives "R7J". Skipping empty parts guarantees that at(0) exists.
    QString initials;
    for (const QString& w : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (initials.size() < 3 && w.at(0).isLetterOrNumber()) initials += w.at(0).toUpper();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(Gen::TextPath(initials, Font(44), QPointF(75, 78), 96));
    p.setBrush(QColor(30, 30, 30));
    p.drawPath(Gen::TextPath(name, Font(14), QPointF(75, 138), 140));
    p.end();
    Gen::SavePng(img, resource);
}

// Draws the fixed pictures first and then one logo for each distinct resource in the list. Only
// two fields of a station line matter here: f[5] names the picture and f[2] is the text on it.
void MakeLibrary() {
    Switch(true);
    Switch(false);
    for (int s = 0; s <= 10; ++s)
        Volume(s);
    Frame();
    // Holds upper-case names, so two spellings that differ only in case count as one picture. The
    // first station to name a logo decides its text.
    QSet<QString> made;
    auto logo = [&made](const QString& resource, const QString& name) {
        if (made.contains(resource.toUpper())) return;
        made.insert(resource.toUpper());
        Logo(resource, name);
    };
    // Made before the list is read, so a station that names the same resource cannot replace it.
    logo(QStringLiteral("RRADIO_LOGO_RADIOUN"), QStringLiteral("Radio"));
    for (const QString& line : ListLines()) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = line.split(QLatin1Char('#'));
        // Split keeps empty fields, so positions stay fixed even when a field is blank; the count
        // is checked before f[5] is read.
        if (f.size() < 7) Gen::Fail("bad station line: " + line);
        logo(f[5], f[2]);
    }
}

// ---- The program's pictures ----

void SaveList() {
    QByteArray bytes;
    for (const QString& line : ListLines()) {
        // Only "#" lines are dropped; blank lines stay in the saved list, unlike in MakeLibrary.
        if (line.startsWith(QLatin1Char('#'))) continue;
        for (const QChar c : line) {
            unsigned char b = 0;
            // Each character is tested before the line is converted, so one that does not fit is
            // reported with its whole line. The byte itself is not used.
            if (!CodePage::CharToByte(c.unicode(), b)) Gen::Fail("not in the code page: " + line);
        }
        // ListLines removed the line ends, so each line gets a fresh CR LF.
        bytes += QByteArray::fromStdString(CodePage::FromUnicode(line)) + "\r\n";
    }
    Gen::SaveBytes(bytes, QStringLiteral("QivRadioList.txt"));
}

// A gramophone among notes: the about window's picture.
void Vemo() {
    QImage img = Gen::Blank(170, 210);
    QPainter p(&img);
    Gen::Smooth(p);
    QLinearGradient box(0, 130, 0, 200);
    box.setColorAt(0, QColor(150, 80, 30));
    box.setColorAt(1, QColor(80, 36, 10));
    p.setPen(QPen(QColor(50, 20, 5), 2));
    p.setBrush(box);
    p.drawRoundedRect(QRectF(25, 140, 120, 55), 6, 6);
    p.setBrush(QColor(20, 20, 20));
    // The record lies over the top edge of the box, and the horn is painted after both so that its
    // foot stands in front.
    p.drawEllipse(QRectF(35, 128, 100, 22));
    QPainterPath horn;
    // Up the left side to the mouth, across the mouth from (150, 20) to (165, 75), and down the
    // right side back to the foot.
    horn.moveTo(95, 135);
    horn.cubicTo(100, 100, 110, 70, 150, 20);
    horn.lineTo(165, 75);
    horn.cubicTo(130, 85, 110, 110, 102, 138);
    horn.closeSubpath();
    QLinearGradient brass(100, 20, 165, 140);
    brass.setColorAt(0, QColor(255, 230, 140));
    brass.setColorAt(1, QColor(170, 110, 20));
    p.setBrush(brass);
    p.drawPath(horn);
    p.setPen(Qt::NoPen);
    const QColor notes[3] = {QColor(200, 30, 40), QColor(30, 60, 160), QColor(30, 140, 60)};
    for (int i = 0; i < 3; ++i) {
        // The heads stand 28 apart and the middle one is 30 lower: (25, 40), (53, 70), (81, 40).
        // Each stem rises 34 from the right of its head.
        const QPointF c(25 + i * 28, 40 + (i % 2) * 30);
        p.setBrush(notes[i]);
        p.drawEllipse(c, 9, 7);
        p.fillRect(QRectF(c.x() + 7, c.y() - 34, 3, 34), notes[i]);
    }
    p.end();
    Gen::SavePng(img, QStringLiteral("Vemo"));
}

void Bar(const QString& name, int w, int h, const QColor& top, const QColor& bottom) {
    QImage img = Gen::Blank(w, h);
    QPainter p(&img);
    Gen::Smooth(p);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(120, 30, 30), 2));
    p.setBrush(g);
    // Inset by 1 so that the 2 pixel border fits wholly inside the image.
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    // The highlight keeps 12 from each end, clear of the rounded corners.
    p.drawLine(QPointF(12, 4), QPointF(w - 12, 4));
    p.end();
    Gen::SavePng(img, name);
}

void RefreshButton(bool lit) {
    QImage img = Gen::Blank(51, 51);
    QPainter p(&img);
    Gen::Smooth(p);
    QRadialGradient g(QPointF(20, 18), 34);
    const QColor base = lit ? QColor(40, 180, 60) : QColor(200, 40, 40);
    g.setColorAt(0, base.lighter(170));
    g.setColorAt(1, base.darker(140));
    p.setPen(QPen(base.darker(220), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 47, 47));
    // Two turning arrows.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
    // cover 30 to 180 and 210 to 360, which leaves two gaps of 30 degrees.
    p.drawArc(QRectF(13, 13, 25, 25), 30 * 16, 150 * 16);
    p.drawArc(QRectF(13, 13, 25, 25), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (double a : {30.0, 210.0}) {
        const double r = a * Pi / 180;
        // The dots sit where the arcs begin, on the same circle of radius 12.5 about (25.5, 25.5).
        // The sine is subtracted because y grows downwards: 30 degrees gives about (36.3, 19.25).
        const QPointF tip(25.5 + 12.5 * std::cos(r), 25.5 - 12.5 * std::sin(r));
        p.drawEllipse(tip, 3.5, 3.5);
    }
    p.end();
    Gen::SavePng(img, lit ? QStringLiteral("AdvButG") : QStringLiteral("AdvButR"));
}

void MakeProgram() {
    SaveList();
    Vemo();
    Bar(QStringLiteral("AdvBar1"), 391, 81, QColor(255, 244, 214), QColor(236, 204, 150));
    Bar(QStringLiteral("AdvBar2"), 391, 81, QColor(255, 255, 200), QColor(250, 200, 90));
    Bar(QStringLiteral("AdvBar4"), 180, 70, QColor(250, 236, 236), QColor(220, 180, 180));
    RefreshButton(false);
    RefreshButton(true);
}

void Make() {
    // value(0) gives an empty string when the argument is absent, which then ends in the usage
    // message. One run makes one set, so both sets take two runs.
    const QString mode = Gen::Args().value(0);
    if (mode == QLatin1String("library"))
        MakeLibrary();
    else if (mode == QLatin1String("program"))
        MakeProgram();
    else
        Gen::Fail("usage: zvgen_radio OUTDIR library|program");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
