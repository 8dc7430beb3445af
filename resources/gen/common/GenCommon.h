#pragma once
// Shared helpers of the resource generators (see resources/README.md).
// A generator's main is:  int main(int c, char** v) { return GenMain(c, v, Make); }
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

class QFont;
class QPainter;

namespace Gen {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
[[noreturn]] void Fail(const QString& why);

// The generator's output folder (with trailing '/') and its extra arguments.
QString OutDir();
const QStringList& Args();

// Each writes OutDir() + name + the type's extension and fails on error.
void SavePng(const QImage& image, const QString& name);
void SaveJpeg(const QImage& image, const QString& name, int quality = 90);
// An animated GIF89a: frames of one size, delays in 1/100 s, looping forever
// when `loop`. Pixels with alpha below 128 become transparent.
void SaveGif(const std::vector<QImage>& frames, const std::vector<int>& delaysCs,
             const QString& name, bool loop = true);
// 16-bit mono PCM; samples in -1..1 are clamped.
void SaveWav(const std::vector<float>& samples, int sampleRate, const QString& name);
// Any other file, named with its extension.
void SaveBytes(const QByteArray& bytes, const QString& fileName);

// Little-endian byte writers for hand-made formats.
// A transparent picture to draw on.
QImage Blank(int w, int h);
// Anti-aliased drawing with smooth picture scaling.
void Smooth(QPainter& p);
// The four suit signs in the box (0, 0)-(100, 100).
enum class Suit { Heart, Diamond, Spade, Club };
QPainterPath SuitPath(Suit s);
// The text as a path, scaled down to fit `maxWidth` and centred on `centre`.
QPainterPath TextPath(const QString& text, const QFont& font, QPointF centre, double maxWidth);

void PutU16(QByteArray& b, uint16_t v);
void PutU32(QByteArray& b, uint32_t v);

} // namespace Gen

// Creates the (offscreen) application, empties the output folder given as the
// first argument, runs `make` and turns failures into exit code 1.
int GenMain(int argc, char** argv, const std::function<void()>& make);
