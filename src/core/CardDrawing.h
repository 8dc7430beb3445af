#pragma once
// Putting cards on a picture: a face, an upright back or a sideways back,
// either as the small classic picture inside a drawn black outline, or as the
// large picture scaled to the current card size with rounded corners; and
// the stock image, a small pile of sideways backs with the number of cards
// left. The hands, the table cards, the card sprites and the deck preview
// all draw through these.
//
// Classic mode (Core.ClassicCards == 1): a card takes 71 x 96 pixels from its
// top-left corner, a one-pixel outline whose sides stop two pixels short of
// each corner and the 69 x 94 picture at (x + 1, y + 1); a sideways back
// 96 x 71. Otherwise a card takes Core.CardWidth x Core.CardHeight (sideways
// the other way round) and has no outline.
#include <string_view>

#include <QImage>

#include "core/Canvas.h"

inline constexpr int ClassicCardWidth = 71, ClassicCardHeight = 96;
inline constexpr const char* StockPlaqueSmall = "GKolodaSmall";  // 58 x 25, window size 1
inline constexpr const char* StockPlaqueLarge = "GKolodaSmallB"; // 116 x 50, other sizes
// The stock index that asks for the stock image's background alone.
inline constexpr int StockBackgroundOnly = 100;

// Draws the picture with its top-left corner at (x, y) at width x height.
// At its own size it is drawn as it is, with its alpha. Otherwise it is laid
// over black, resampled (two-pass Spline36) and drawn opaque; `rounded` cuts
// the four corners outside a rounded rectangle with corner ellipses of
// ScaleSize(8), where the canvas stays as it was.
void DrawPngScaled(int x, int y, const QImage& picture, TCanvas& canvas, int width, int height,
                   bool rounded);

// One card face (code: rank byte then suit byte, code page 1251); nothing
// for "##" or anything else that is no card.
void DrawCardAt(int x, int y, std::string_view code, TCanvas& canvas);
void DrawCardAt(int x, int y, std::string_view code, QImage& image);
// The current back (Core.BackPictureIndex), upright or turned by a quarter.
void DrawBackUpright(int x, int y, TCanvas& canvas);
void DrawBackUpright(int x, int y, QImage& image);
void DrawBackSideways(int x, int y, TCanvas& canvas);
void DrawBackSideways(int x, int y, QImage& image);

// How many sideways backs the stock pile shows for n cards left (0..30).
int StockPileBacks(int cardsLeft);
// Redraws the stock image: the window background under it (the image lies
// at (left, top) in the main window), then for stockIndex 13..32 the small
// plaque, the pile and the number of cards left (33 - stockIndex). Stock
// index 100, or an empty stock, leaves the background alone.
void DrawTable(QImage& image, int left, int top, int stockIndex);
