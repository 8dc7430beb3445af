// The card faces: deck 0 for the program (16-colour classic bitmaps and
// large PNG pictures) and the 47 decks of the three card libraries (classic
// and large PNG pictures, stored with the restoring ellipse inverted).
// Argument: "program", "A", "B" or "C". Each face name is drawn once, also
// when several decks share it.
#include "FaceArt.h"
#include "GenCommon.h"
#include "core/CardArtShared.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <memory>

namespace {

using namespace CardArt;

// The one deck drawn from outside art: the Tigullio International deck of
// kdegames-card-data-kf5 (LGPL-2+), see resources/CREDITS.
constexpr const char* SvgDeckPrefix = "BIt";
constexpr const char* SvgDeckFile =
    "/usr/share/carddecks/svg-tigullio-international/tigullio-international.svgz";

QSvgRenderer& SvgDeck() {
    static std::unique_ptr<QSvgRenderer> r;
    if (!r) {
        if (!QFile::exists(QString::fromLatin1(SvgDeckFile)))
            Gen::Fail(QStringLiteral("missing %1: install the Debian package "
                                     "kdegames-card-data-kf5")
                          .arg(QString::fromLatin1(SvgDeckFile)));
        r = std::make_unique<QSvgRenderer>(QString::fromLatin1(SvgDeckFile));
        if (!r->isValid()) Gen::Fail(QStringLiteral("cannot read ") + SvgDeckFile);
    }
    return *r;
}

QImage SvgFace(int entry, int w, int h, bool classic) {
    static const char* suits[] = {"heart", "diamond", "club", "spade"};
    static const char* ranks[] = {"7", "8", "9", "10", "jack", "queen", "king", "1"};
    const QString id = QStringLiteral("%1_%2").arg(QLatin1String(ranks[RankOfEntry(entry) - 1]),
                                                   QLatin1String(suits[SuitOfEntry(entry)]));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(classic ? Qt::white : Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The deck's cards are a little narrower than ours: a hair of stretch.
    const QRectF target = classic ? QRectF(-2, -2, w + 4, h + 4) : QRectF(0, 0, w, h);
    SvgDeck().render(&p, id, target);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage Face(char library, int deck, int entry, bool classic) {
    const DeckInfo& d = Decks[size_t(deck)];
    const int w = FaceWidth(classic, d.Wide), h = FaceHeight(classic);
    if (qstrcmp(d.Prefix, SvgDeckPrefix) == 0) return SvgFace(entry, w, h, classic);
    const FaceArt::Theme& pips = FaceArt::ThemeFor(library, d.PipPrefix);
    const FaceArt::Theme& courts = FaceArt::ThemeFor(library, d.Prefix);
    const FaceArt::Theme& aces = FaceArt::ThemeFor(library, d.AcePrefix);
    return FaceArt::DrawFace(pips, courts, aces, entry, w, h, classic);
}

void MakeProgram() {
    for (int e = 1; e <= CardCount; ++e) {
        const QImage small = Face(0, 0, e, true);
        Gen::SaveBytes(EncodeBmp16(small, false), FaceName(0, e, true) + QStringLiteral(".bmp"));
        Gen::SavePng(Face(0, 0, e, false), FaceName(0, e, false));
    }
}

void MakeLibrary(char library) {
    QSet<QString> made;
    for (int deck = 1; deck < DeckCount; ++deck) {
        if (Decks[size_t(deck)].Library != library) continue;
        for (int classic = 0; classic < 2; ++classic) {
            for (int e = 1; e <= CardCount; ++e) {
                const QString name = FaceName(deck, e, classic != 0);
                if (made.contains(name.toUpper())) continue;
                made.insert(name.toUpper());
                QImage img = Face(library, deck, e, classic != 0);
                if (classic) img = img.convertToFormat(QImage::Format_RGB32);
                InvertEllipse(img);
                Gen::SavePng(img, name);
            }
        }
    }
}

void Make() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.svg.warning=false"));
    const QString which = Gen::Args().value(0);
    if (which == QLatin1String("program"))
        MakeProgram();
    else if (which == QLatin1String("A") || which == QLatin1String("B") ||
             which == QLatin1String("C"))
        MakeLibrary(which.at(0).toLatin1());
    else
        Gen::Fail(QStringLiteral("argument: program, A, B or C"));
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
