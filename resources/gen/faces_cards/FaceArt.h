#pragma once
// Drawing of the card faces of our decks: paper, corner indices, pips, court
// figures and aces, each deck after a theme of its own.
#include <QImage>
#include <QRgb>
#include <QString>

namespace FaceArt {

struct Theme {
    const char* Prefix;
    // Paper and frame.
    QRgb Paper;
    int Frame; // 0 none, 1 line, 2 double line, 3 line with corner ornaments
    QRgb FrameColour;
    // Pips and indices.
    int PipShape;    // 0 classic, 1 round, 2 slim, 3 outlined, 4 shaded, 5 bold folk
    QRgb Red, Black; // suit colours
    bool FourColour; // diamonds blue, clubs green
    int Font;        // 0 sans, 1 serif, 2 narrow sans, 3 rounded, 4 serif light
    int Letters;     // 0 J Q K A, 1 В Д К Т, 2 V D R A, 3 B D K A, 4 J Q K A (Chinese accents)
    bool BigIndex;
    // Court cards.
    QRgb Robe1, Robe2, Trim, Panel;
    int Pattern; // 0 plain, 1 stripes, 2 checks, 3 lozenges, 4 dots, 5 chevrons, 6 ermine
    int Divider; // 0 across, 1 diagonal
    int Crown;   // 0 classic, 1 tall spiked, 2 round cap, 3 oriental, 4 folk kokoshnik
    QRgb Skin, Hair;
    // Aces.
    int Ace; // 0 big pip, 1 medallion, 2 wreath, 3 rays, 4 framed lozenge
};

// The theme of a deck prefix in a library ('A', 'B', 'C'; 0 for deck 0).
const Theme& ThemeFor(char library, const char* prefix);

// One face: entry 1..32 (rank, then suit), w x h pixels, drawn with the pip
// theme (paper, indices, pips), the court theme (jacks, queens, kings) and
// the ace theme. Transparent rounded corners on large faces; classic faces
// (small) are opaque all over.
QImage DrawFace(const Theme& pips, const Theme& courts, const Theme& aces, int entry, int w, int h,
                bool classic);

} // namespace FaceArt
