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
