#pragma once
// What was painted, pictures too: while the recording of painted texts is
// on (the fit check turns it on), every picture a canvas draws is kept as it
// lies on the picture it went on, so that a painted text can be measured
// against the marks of every picture under it. A picture that covers the
// whole of its target replaces those before it; forgetting a picture's
// painted texts forgets the pictures drawn on it too.
#include <QImage>
#include <QRect>
#include <vector>

struct TPaintedPicture {
    QRect At;      // where it lies on its target
    QImage Pixels; // as drawn there (stretched to At's size)
};
const std::vector<TPaintedPicture>& PaintedPictures(const QImage* picture);
void AddPaintedPicture(const QImage* picture, const QRect& at, const QImage& pixels);
