#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A picture as the bytes of an image file in `format` ("PNG", "JPG"), as
// a resource library or a server holds it.
inline QByteArray Encode(const QImage& img, const char* format) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, 100);
    return b;
}
