// The six flag lists of the country tables: one 14 x 12 picture per country,
// named after its list and index ("ILEuro001" is Russia), in the order of the
// tables in online/Countries.h. The flags are the public-domain famfamfam
// pictures that Debian installs (famfamfam-flag-png, 16 x 11), fitted to
// 14 x 12; the few countries that set lacks, and the neutral "Unknown" flag
// at index 0 of each list, are drawn here.
#include "GenCommon.h"
#include "online/Countries.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <string_view>

namespace {

// Drawings are made on a canvas of 112 x 96 pixels, so one grid unit is 8 x 8 pixels, and
// fractions such as 5.5 * S still land on whole pixels.
constexpr int W = 14, H = 12, S = 8; // drawn S times larger, then reduced
// The trailing slash is needed, because FromPackage appends the country code directly to this
// text.
const QString Source = QStringLiteral("/usr/share/flags/countries/16x11/");

// One row of a list. The position of a row in its array is the index used for the table check and
// for the number in the picture name.
struct Flag {
    const char* Name; // must match the country table, guards the order
    const char* Iso;  // picture of the Debian set, or "" for our own drawing
};

// clang-format off
const Flag Europe[] = {
    {"Unknown", ""}, {"Russia", "ru"}, {"Albania", "al"}, {"Andorra", "ad"},
    {"Austria", "at"}, {"Belarus", "by"}, {"Belgium", "be"},
    {"Bosnia & Herzegovina", "ba"}, {"Bulgaria", "bg"}, {"Croatia", "hr"},
    {"Czech Republic", "cz"}, {"Denmark", "dk"}, {"Estonia", "ee"},
    {"Faroe Islands", "fo"}, {"Finland", "fi"}, {"France", "fr"},
    {"Germany", "de"}, {"Gibraltar", "gi"}, {"Greece", "gr"}, {"Guernsey", ""},
    {"Hungary", "hu"}, {"Iceland", "is"}, {"Ireland", "ie"}, {"Isle of Man", ""},
    {"Italy", "it"}, {"Jersey", ""}, {"Latvia", "lv"}, {"Liechtenstein", "li"},
    {"Lithuania", "lt"}, {"Luxembourg", "lu"}, {"Macedonia", "mk"},
    {"Malta", "mt"}, {"Moldova", "md"}, {"Monaco", "mc"}, {"Netherlands", "nl"},
    {"Norway", "no"}, {"Poland", "pl"}, {"Portugal", "pt"}, {"Romania", "ro"},
    {"San Marino", "sm"}, {"Serbia-Montenegro", "cs"}, {"Slovakia", "sk"},
    {"Slovenia", "si"}, {"Spain", "es"}, {"Sweden", "se"}, {"Switzerland", "ch"},
    {"Ukraine", "ua"}, {"Vatican City", "va"}, {"United Kingdom", "gb"},
};
// Order matters here as in the other lists: inserting a row shifts the number of every later
// picture, so the country table has to change in the same place. Make stops on a differing count
// or name.
const Flag Asia[] = {
    {"Unknown", ""}, {"Afghanistan", "af"}, {"Armenia", "am"},
    {"Azerbaijan", "az"}, {"Bahrain", "bh"}, {"Bangladesh", "bd"},
    {"Bhutan", "bt"}, {"British Indian Ocean Territory", "io"}, {"Brunei", "bn"},
    {"Cambodia", "kh"}, {"China", "cn"}, {"Cyprus", "cy"}, {"East Timor", "tl"},
    {"Georgia", "ge"}, {"Hong Kong", "hk"}, {"India", "in"}, {"Indonesia", "id"},
    {"Iran", "ir"}, {"Iraq", "iq"}, {"Israel", "il"}, {"Japan", "jp"},
    {"Jordan", "jo"}, {"Kazakhstan", "kz"}, {"Kuwait", "kw"},
    {"Kyrgyzstan", "kg"}, {"Laos", "la"}, {"Lebanon", "lb"}, {"Macau", "mo"},
    {"Malaysia", "my"}, {"Maledives", "mv"}, {"Mongolia", "mn"},
    {"Myanmar", "mm"}, {"Nepal", "np"}, {"North Korea", "kp"}, {"Oman", "om"},
    {"Pakistan", "pk"}, {"Philippines", "ph"}, {"Qatar", "qa"},
    {"Saudi Arabia", "sa"}, {"Singapore", "sg"}, {"South Korea", "kr"},
    {"Sri-Lanka", "lk"}, {"Syria", "sy"}, {"Taiwan", "tw"}, {"Tajikistan", "tj"},
    {"Thailand", "th"}, {"Turkey", "tr"}, {"Turkmenistan", "tm"},
    {"United Arab Emirates", "ae"}, {"Uzbekistan", "uz"}, {"Vietnam", "vn"},
    {"Yemen", "ye"},
};
const Flag NorthAmerica[] = {
    {"Unknown", ""}, {"Anguilla", "ai"}, {"Antigua and Barbuda", "ag"},
    {"Aruba", "aw"}, {"Bahamas", "bs"}, {"Barbados", "bb"}, {"Belize", "bz"},
    {"Bermuda", "bm"}, {"British Virgin Islands", "vg"}, {"Canada", "ca"},
    {"Cayman Islands", "ky"}, {"Costa Rica", "cr"}, {"Cuba", "cu"},
    {"Dominica", "dm"}, {"Dominican Republic", "do"}, {"El Salvador", "sv"},
    {"Greenland", "gl"}, {"Grenada", "gd"}, {"Guatemala", "gt"}, {"Haiti", "ht"},
    {"Honduras", "hn"}, {"Jamaica", "jm"}, {"Martinique", "mq"},
    {"Mexico", "mx"}, {"Montserrat", "ms"}, {"Nicaragua", "ni"},
    {"Panama", "pa"}, {"Puerto Rico", "pr"}, {"Saint Kitts and Nevis", "kn"},
    {"Saint Lucia", "lc"}, {"Saint Pierre and Miquelon", "pm"},
    {"Saint Vincent and the Grenadines", "vc"}, {"Trinidad and Tobago", "tt"},
    {"Turks and Caicos Islands", "tc"}, {"USA", "us"}, {"Virgin Islands", "vi"},
};
// Spellings such as "Equador", "Paraquay" and "Uruquay" have to stay equal to those of the country
// table, since Make compares the names letter for letter.
const Flag SouthAmerica[] = {
    {"Unknown", ""}, {"Argentina", "ar"}, {"Bolivia", "bo"}, {"Brazil", "br"},
    {"Chile", "cl"}, {"Colombia", "co"}, {"Equador", "ec"},
    {"Falkland Islands", "fk"}, {"Guyana", "gy"}, {"Paraquay", "py"},
    {"Peru", "pe"}, {"South Georgia", "gs"}, {"Suriname", "sr"},
    {"Uruquay", "uy"}, {"Venezuela", "ve"},
};
const Flag Oceania[] = {
    {"Unknown", ""}, {"American Samoa", "as"}, {"Australia", "au"},
    {"Cook Islands", "ck"}, {"Fiji", "fj"}, {"French Polynesia", "pf"},
    {"Guam", "gu"}, {"Kiribati", "ki"}, {"Marshall Islands", "mh"},
    {"Micronesia", "fm"}, {"Nauru", "nr"}, {"New Zealand", "nz"}, {"Niue", "nu"},
    {"Norfolk Island", "nf"}, {"Northern Mariana Islands", "mp"},
    {"Palau", "pw"}, {"Papua New Guinea", "pg"}, {"Pitcairn Islands", "pn"},
    {"Samoa", "ws"}, {"Solomon Islands", "sb"}, {"Tonga", "to"},
    {"Tuvalu", "tv"}, {"Vanuatu", "vu"}, {"Wallis and Futuna", "wf"},
};
const Flag Africa[] = {
    {"Unknown", ""}, {"Algeria", "dz"}, {"Angola", "ao"}, {"Benin", "bj"},
    {"Botswana", "bw"}, {"Burkina Faso", "bf"}, {"Burundi", "bi"},
    {"Cameroon", "cm"}, {"Cape Verde", "cv"}, {"Central African Republic", "cf"},
    {"Chad", "td"}, {"Comoros", "km"}, {"Congo Republic", "cg"},
    {"Congo Democratic Republic", "cd"}, {"Djibouti", "dj"}, {"Egypt", "eg"},
    {"Equatorial Guinea", "gq"}, {"Eritrea", "er"}, {"Ethiopia", "et"},
    {"Gabon", "ga"}, {"Gambia", "gm"}, {"Ghana", "gh"}, {"Guinea", "gn"},
    {"Guinea-Bissau", "gw"}, {"Ivory Coast (Cote Divoire)", "ci"},
    {"Kenya", "ke"}, {"Lesotho", "ls"}, {"Liberia", "lr"}, {"Libya", "ly"},
    {"Madagascar", "mg"}, {"Malawi", "mw"}, {"Mali", "ml"}, {"Mauretania", "mr"},
    {"Mauritius", "mu"}, {"Morocco", "ma"}, {"Mozambique", "mz"},
    {"Namibia", "na"}, {"Niger", "ne"}, {"Nigeria", "ng"}, {"Rwanda", "rw"},
    {"Saint Helena", "sh"}, {"Sao Tome and Principe", "st"}, {"Senegal", "sn"},
    {"Seychelles", "sc"}, {"Sierra Leone", "sl"}, {"Somalia", "so"},
    {"South Africa", "za"}, {"Sudan", "sd"}, {"Swaziland", "sz"},
    {"Tanzania", "tz"}, {"Togo", "tg"}, {"Tunisia", "tn"}, {"Uganda", "ug"},
    {"Zambia", "zm"}, {"Zimbabwe", "zw"},
};
// clang-format on

struct List {
    // Points at one of the static arrays above; nothing is owned or copied.
    const Flag* Flags;
    // Includes the "Unknown" row at index 0, so it is one more than the number of real countries.
    int Count;
};
// Indexed by the same continent number as CountryTables::Continents. Slot 0 is an empty filler,
// because Make counts continents from 1 to 6.
const List Lists[7] = {{nullptr, 0},
                       {Europe, int(std::size(Europe))},
                       {Asia, int(std::size(Asia))},
                       {NorthAmerica, int(std::size(NorthAmerica))},
                       {SouthAmerica, int(std::size(SouthAmerica))},
                       {Oceania, int(std::size(Oceania))},
                       {Africa, int(std::size(Africa))}};

// Area-average reduction: enlarge without smoothing, then smooth down, so
// every source pixel weighs by the part of the target it covers.
QImage Reduce(const QImage& big, int w, int h) {
    // The aspect ratio is ignored because callers have already chosen w and h. The conversion
    // gives every picture the same pixel format, whatever format the scaling returns.
    return big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// A picture of the Debian set fitted to 14 x 12. The usual 16 x 11 flags
// fill the whole picture; a square or narrow one keeps its shape and stands
// centred on a transparent ground.
QImage FromPackage(const char* iso) {
    const QString path = Source + QString::fromLatin1(iso) + ".png";
    QImage src(path);
    // QImage reports a missing file and an undecodable one alike, as a null image, so this one
    // test covers both.
    if (src.isNull())
        Gen::Fail("cannot read " + path + " (install the Debian package famfamfam-flag-png)");
    // A PNG may load as an indexed or opaque picture; one 32-bit format with alpha lets the
    // scaling blend real colours and keep transparency.
    src = src.convertToFormat(QImage::Format_ARGB32);
    // Fast transformation repeats pixels without blending: a 16 x 11 flag becomes 128 x 88, each
    // source pixel a solid 8 x 8 block. The only smoothing is then the one in Reduce.
    const QImage big = src.scaled(src.width() * S, src.height() * S, Qt::IgnoreAspectRatio,
                                  Qt::FastTransformation);
    // Tests for a width of at least 1.3 times the height without using fractions. For 16 x 11 that
    // is 160 >= 143, so the flag is stretched over all of 14 x 12; a square 11 x 11 gives 110 and
    // goes on below.
    if (src.width() * 10 >= src.height() * 13) return Reduce(big, W, H);
    // The height is fixed at 12 and the width follows the source shape: 11 x 11 gives 12, which
    // then stands at x = 1. The lower bound of 1 keeps a very narrow source from rounding to an
    // empty picture.
    const int w = std::max(1, int(std::lround(double(src.width()) * H / src.height())));
    QImage out(W, H, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the margins beside the flag have to be cleared
    // first.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage((W - w) / 2, 0, Reduce(big, w, H));
    return out;
}

// Our own drawings are made on a 14 x 12 grid scaled by S.
QImage Canvas(const QColor& field) {
    QImage img(W * S, H * S, QImage::Format_ARGB32);
    img.fill(field);
    return img;
}

// Darkens the outermost grid unit on all four sides. It is called last in each drawing, so that
// the border lies over the field and the figures.
void Frame(QPainter& p) {
    // Callers may leave a brush set, as IsleOfMan does with its gold one; drawRect would then fill
    // the whole flag with it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 70), S));
    // The pen is centred on the rectangle's edge, hence the inset of half a unit: the line at x =
    // 4 with width 8 covers pixels 0 to 8, exactly one column after reduction.
    p.drawRect(QRectF(S / 2.0, S / 2.0, (W - 1) * S, (H - 1) * S));
}

// A grey question mark on a light grey gradient.
QImage Unknown() {
    QImage img = Canvas(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, H * S);
    g.setColorAt(0, QColor(236, 236, 236));
    g.setColorAt(1, QColor(196, 196, 196));
    p.fillRect(img.rect(), g);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(11 * S);
    QPainterPath q;
    // The text becomes a path at the origin first, so that the outline itself can be measured.
    // Centring by its bounding box puts the glyph in the middle whatever the font's baseline and
    // side spacing are.
    q.addText(0, 0, f, QStringLiteral("?"));
    const QRectF b = q.boundingRect();
    q.translate(W * S / 2.0 - b.center().x(), H * S / 2.0 - b.center().y());
    p.fillPath(q, QColor(110, 110, 110));
    Frame(p);
    // Painting has to be finished before Reduce reads the image.
    p.end();
    return Reduce(img, W, H);
}

// White field, red cross of St George, a gold cross inside it.
QImage Guernsey() {
    QImage img = Canvas(Qt::white);
    QPainter p(&img);
    const QColor red(232, 17, 45), gold(249, 221, 22);
    // The red bar spans 5.5 to 8.5 and is centred on 7, the middle of the 14 columns. Columns 5
    // and 8 are half covered, so they come out pink after reduction.
    p.fillRect(QRectF(5.5 * S, 0, 3 * S, H * S), red);
    p.fillRect(QRectF(0, 4.5 * S, W * S, 3 * S), red);
    // The gold bars share the centre (7, 6) of the red cross and are one unit thick against its
    // three, which leaves red on both sides. They must be painted after the red.
    p.fillRect(QRectF(6.5 * S, 3 * S, 1 * S, 6 * S), gold);
    p.fillRect(QRectF(4 * S, 5.5 * S, 6 * S, 1 * S), gold);
    Frame(p);
    p.end();
    return Reduce(img, W, H);
}

// White field, red saltire, the red and gold badge in the upper arm.
QImage Jersey() {
    QImage img = Canvas(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(223, 17, 42), gold(250, 210, 30);
    p.setPen(QPen(red, 2.2 * S, Qt::SolidLine, Qt::FlatCap));
    // Both diagonals start and end one unit outside the canvas, so the flat line ends are cut off
    // and the red runs fully into the corners.
    p.drawLine(QPointF(-S, -S), QPointF((W + 1) * S, (H + 1) * S));
    p.drawLine(QPointF((W + 1) * S, -S), QPointF(-S, (H + 1) * S));
    // The badge is symmetric about x = 7: straight sides down to 3.0, then two curves meeting in a
    // point at 4.9, above the crossing of the saltire at 6.
    QPainterPath shield;
    shield.moveTo(5.4 * S, 0.9 * S);
    shield.lineTo(8.6 * S, 0.9 * S);
    shield.lineTo(8.6 * S, 3.0 * S);
    shield.quadTo(8.6 * S, 4.4 * S, 7 * S, 4.9 * S);
    shield.quadTo(5.4 * S, 4.4 * S, 5.4 * S, 3.0 * S);
    shield.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(shield, red);
    p.fillRect(QRectF(6.1 * S, 1.8 * S, 1.8 * S, 0.5 * S), gold);
    p.fillRect(QRectF(6.1 * S, 2.8 * S, 1.8 * S, 0.5 * S), gold);
    Frame(p);
    p.end();
    return Reduce(img, W, H);
}

// Red field, the white three-legged sign in the middle.
QImage IsleOfMan() {
    QImage img = Canvas(QColor(207, 20, 43));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(W * S / 2.0, H * S / 2.0);
    const double pi = std::acos(-1.0);
    p.setPen(QPen(QColor(255, 255, 255), 1.3 * S, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int k = 0; k < 3; ++k) {
        // Image y grows downwards, so -pi / 2 points up; the other two legs follow at steps of 120
        // degrees.
        const double a = -pi / 2 + k * 2 * pi / 3;
        const QPointF knee = c + QPointF(std::cos(a), std::sin(a)) * 3.0 * S;
        // Adds about 82 degrees. For the first leg the knee is at grid point (7, 3) and the foot
        // at about (9.3, 2.7), so the lower leg runs almost level to the right. All three bend the
        // same way round.
        const double b = a + pi / 2.2; // the lower leg bends round
        const QPointF foot = knee + QPointF(std::cos(b), std::sin(b)) * 2.3 * S;
        // Thigh and lower leg are separate lines, so it is the pen's round caps that close the
        // corner at the knee.
        p.drawLine(c, knee);
        p.drawLine(knee, foot);
    }
    // Without this the wide white pen of the legs would also outline the gold disc that covers
    // their meeting point.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 200, 40));
    p.drawEllipse(c, 0.9 * S, 0.9 * S);
    Frame(p);
    p.end();
    return Reduce(img, W, H);
}

// Draws a flag whose row has no picture code. A new row with an empty Iso needs a branch here with
// exactly the same name; otherwise the run ends with the message below.
QImage OwnDrawing(std::string_view name) {
    if (name == "Unknown") return Unknown();
    if (name == "Guernsey") return Guernsey();
    if (name == "Jersey") return Jersey();
    if (name == "Isle of Man") return IsleOfMan();
    // No value follows this call, so the function relies on Gen::Fail not returning.
    Gen::Fail(QStringLiteral("no drawing for ") + QString::fromUtf8(name.data(), int(name.size())));
}

void Make() {
    // Drawn once and saved under index 0 of all six lists.
    const QImage unknown = Unknown();
    for (int c = 1; c <= 6; ++c) {
        const CountryTables::Continent& table = CountryTables::Continents[c];
        const List& list = Lists[c];
        // Checked before the loop, because the loop indexes the table's rows with the list's
        // count.
        if (list.Count != table.Count)
            Gen::Fail(QString("list %1 has %2 flags for %3 countries")
                          .arg(table.FlagList)
                          .arg(list.Count)
                          .arg(table.Count));
        for (int i = 0; i < list.Count; ++i) {
            const Flag& f = list.Flags[i];
            // The string_view makes this a comparison of the text; two plain char pointers would
            // compare addresses.
            if (std::string_view(f.Name) != table.Rows[i].Name)
                Gen::Fail(QString("%1 %2: flag of %3 stands at %4")
                              .arg(table.FlagList)
                              .arg(i)
                              .arg(f.Name, table.Rows[i].Name));
            // Index 0 takes the shared picture, a row with a code loads the installed flag, and a
            // row with an empty code is drawn by name.
            const QImage img = i == 0 ? unknown : *f.Iso ? FromPackage(f.Iso) : OwnDrawing(f.Name);
            if (img.width() != W || img.height() != H) Gen::Fail("flag size");
            // The index is padded with zeros to three digits, so 1 becomes "001" behind the list
            // name from the table.
            Gen::SavePng(img, QString("%1%2").arg(table.FlagList).arg(i, 3, 10, QChar('0')));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
