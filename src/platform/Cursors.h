#pragma once
// Cursors decoded from memory: plain cursor files (.cur, also .ico) and
// RIFF "ACON" animated cursors, of which the first frame is used (a widget
// cursor in Qt is one picture). Nothing is written to disk.
#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <stdexcept>

namespace Cursors {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Frame {
    QImage Image; // ARGB32
    QPoint HotSpot;
};

// The largest picture of a cursor or icon file (the hot spot of an icon is
// its centre). Throws Error on a damaged file.
Frame DecodeCur(const QByteArray& file);
// The first frame of an animated cursor, and how many frames it has.
// Throws Error on a damaged file.
Frame DecodeAni(const QByteArray& file, int* frameCount = nullptr);

QCursor ToCursor(const Frame& frame);

} // namespace Cursors
