#pragma once
// The card pictures: the faces of the chosen deck and the backs of the chosen
// back style, loaded from the program or from the add-on card libraries into
// the picture tables of Core (FaceBitmaps, FacePngs, BackBitmaps,
// BackBitmapsSideways, BackPngs, BackPngsSideways), and the back of the day.
//
// The deck and back tables, picture names and sizes, and the restoring
// ellipse of the library faces are in core/CardArtShared.h, which the
// picture generators share.
#include <QDate>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/CardArtShared.h"

// Loads the faces of deck Core.CardFacesIndex, sets WideCardFaces, CardInset
// and CardWidth, then loads the backs. False when the deck's library (or a
// picture of it) is missing: deck 0 is then loaded, CardFacesIndex is 0 and
// the Attention window has said which file is missing.
bool LoadDeckFaces();
// Loads the backs of style Core.CardBacksIndex in both orientations. False
// when the back library was needed and is missing (or lacks a picture):
// style 0 is then loaded and CardBacksIndex is 0 (and, when a narrow deck
// needed the library's narrow backs, deck 0 as well).
bool LoadDeckBacks();

// The classic / large face of a card code (rank byte then suit byte, code
// page 1251); nullptr for "##", "00" and anything that is no card.
const QImage* CardFaceBitmap(std::string_view code);
const QImage* CardFacePng(std::string_view code);
// The card entry 1..32 of a card code, 0 when it is no card.
int CardEntryOfCode(std::string_view code);

// Sets Core.BackPictureIndex for the round about to start.
void PickWeekdayBack();
// The rule: the weekday of `today` (Monday 1 .. Sunday 7), 7 with
// OneDeckAlways, and for the ten-picture styles `random1to10()` whatever the
// rest says.
int WeekdayBackIndex(const QDate& today, bool oneDeckAlways, int backStyle,
                     const std::function<int()>& random1to10);

// The one place that sets the card size, Core.CardWidth, CardHeight and
// ClassicCards: 71 x 96 classic (1); from scale 1.3 ScaleSize(71 wide / 61
// narrow) x ScaleSize(96) (0); from 2.0 146 / 126 x 198 (2). Reads
// Core.ScaleFactor and Core.WideCardFaces. The window-size applier calls it.
void UpdateCardWidth();
// 0 for wide faces or the small window, else 5.
int32_t CardInsetFor(bool wideFaces, int windowSize);

// A 16-colour (or any) BITMAP resource's bytes (a DIB without the file
// header) as a picture; a null image when the bytes are no bitmap or claim
// a side longer than DibMaxSide.
inline constexpr int DibMaxSide = 4096;
QImage DecodeDib(const QByteArray& dib);
