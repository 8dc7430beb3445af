#pragma once
// Our two-pass filtered resampler (Spline36 kernel) for the card pictures,
// and a cache of the scaled cards: cards are scaled on every draw (hands,
// table, flights), always to the same few sizes.
#include <QImage>

// The Spline36 kernel (support -3..3).
double Spline36(double x);

// The picture resampled to exactly w x h, horizontally then vertically, as
// 24-bit RGB (Format_RGB32; alpha is ignored). A null image when the picture
// is null or a side is below 1.
QImage ResampleSpline36(const QImage& picture, int w, int h);

// A card picture as drawn at w x h: blended over black by its alpha, then
// resampled. Results are kept per picture (by its cache key, so a reloaded
// deck never meets an old entry) and size; the reference stays valid until
// the next call.
const QImage& ScaledCardPicture(const QImage& picture, int w, int h);
// Forgets every scaled card (the loaders call it when a deck is loaded).
void ClearScaledCardCache();
// Number of scaled cards kept (for tests).
int ScaledCardCacheSize();
