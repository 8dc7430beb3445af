#pragma once
// What a text looks like once drawn, for the tests of rows and baselines.
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

// The lowest row of ink of the last letter a label draws (a caption's colon,
// a figure's last digit: both stand on the baseline), in the window's
// coordinates; the label is drawn alone, without its window's background.
// -1 when it draws nothing.
inline int LastLetterBottom(QLabel* label) {
    QImage img(label->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    label->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    auto inked = [&](int x) {
        for (int y = 0; y < img.height(); ++y)
            if (qAlpha(img.pixel(x, y)) > 128) return true;
        return false;
    };
    int right = img.width() - 1;
    while (right >= 0 && !inked(right))
        --right;
    int bottom = -1;
    for (int x = right; x >= 0 && inked(x); --x)
        for (int y = 0; y < img.height(); ++y)
            if (qAlpha(img.pixel(x, y)) > 128) bottom = std::max(bottom, y);
    return bottom < 0 ? -1 : label->y() + bottom;
}

// The families the letters of a text come from in a font.
inline QStringList FacesDrawing(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!faces.contains(run.rawFont().familyName())) faces << run.rawFont().familyName();
    return faces;
}

// How heavy the strokes of a font come out, in pixels: twice the ink of a
// sample line over the length of its outline (a stroke w wide and l long
// has ink w l and an outline 2 l long). The sample is the same in every
// face, so that the letters of a row do not weigh in.
inline double StrokeWidth(const QFont& font) {
    const QString sample = QStringLiteral("HIlmnoeb");
    const QFontMetrics fm(font);
    QImage img(fm.horizontalAdvance(sample) + 2 * fm.height(), 3 * fm.height(),
               QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(fm.height(), fm.height() + fm.ascent()), sample);
    p.end();
    double ink = 0, outline = 0;
    for (int y = 0; y + 1 < img.height(); ++y)
        for (int x = 0; x + 1 < img.width(); ++x) {
            const double v = (255 - qGray(img.pixel(x, y))) / 255.0;
            const double right = (255 - qGray(img.pixel(x + 1, y))) / 255.0;
            const double below = (255 - qGray(img.pixel(x, y + 1))) / 255.0;
            ink += v;
            outline += std::hypot(right - v, below - v);
        }
    return outline > 0 ? 2 * ink / outline : 0;
}
