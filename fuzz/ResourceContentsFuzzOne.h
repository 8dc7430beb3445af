#pragma once
// One input as the contents of a resource: a sound, a cursor, an animated
// cursor and a device-independent bitmap. The readers return a result or
// their error, never a picture larger than its header allows.
#include <QByteArray>
#include <QImage>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/CardPictures.h"
#include "platform/Cursors.h"
#include "platform/SoundPlayer.h"

inline void ResourceContentsFuzzOne(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    FuzzCheck(SoundPlayer::WavDurationMs(bytes) >= -1);

    const auto frameFits = [](const Cursors::Frame& f) {
        return !f.Image.isNull() && f.Image.width() <= 256 && f.Image.height() <= 256;
    };
    try {
        FuzzCheck(frameFits(Cursors::DecodeCur(bytes)));
    } catch (const Cursors::Error&) {
    }
    try {
        int frames = -1;
        FuzzCheck(frameFits(Cursors::DecodeAni(bytes, &frames)));
        FuzzCheck(frames >= 1);
    } catch (const Cursors::Error&) {
    }
    const QImage dib = DecodeDib(bytes);
    FuzzCheck(dib.isNull() || (dib.width() <= DibMaxSide && dib.height() <= DibMaxSide));
}
