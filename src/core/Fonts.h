#pragma once
// Fonts the program names that Linux lacks are mapped once to installed
// look-alikes, so every window asks for them by their usual names. Each
// interface language then gets faces that hold its letters.
#include <QFont>
#include <QString>

// Loads the bundled bitmap-style fonts ("Fixedsys", "MS Sans Serif") when
// installed, and maps "Comic Sans MS", "Courier New", "Arial" and the two
// above to look-alikes where the system does not provide them. Safe to call
// more than once; needs the application object.
void RegisterFontSubstitutes();

// The installed face a family name resolves to for a language: the family's
// own look-alike when that has every letter of the language, else a
// look-alike that has them (fixed-pitch for a fixed-pitch family). Comic Neue
// has no Cyrillic, so Russian takes Liberation Sans for "Comic Sans MS".
QString LanguageFace(const QString& family, int language);
// The CJK family of a language: Chinese, Japanese or Korean glyph forms
// ("Noto Sans CJK SC/JP/KR"); the Chinese one for the other languages.
QString CjkFamily(int language);
// The font in the faces of a language: LanguageFace of its own family, with
// a face for the letters of other scripts and the language's CJK family
// behind it. Pitch stays; a face that stands in for the family's own is
// matched to it (MatchedFace), else size and weight stay.
QFont LanguageFont(const QFont& font, int language);
// `font` in `face`, at the pixel size at which the face's capitals and small
// letters come out as high as those of the font's own face (the size asked
// for when they are off by a pixel or a fifth at most), and bold when the
// own face's plain letters are clearly heavier than the face's (the bitmap
// Fixedsys).
QFont MatchedFace(const QFont& font, const QString& face);
// The font a text is drawn in among texts of `font`: a text with wide letters
// whole in the font's CJK family (its digits and stops too); else the font
// itself when its face has every letter of the text, or else the whole text
// in one face that has them all, matched to the font's face as MatchedFace
// does, but to the pixel, and plain or bold as the font is (so a row keeps
// one weight): the interface language's face, or a look-alike of the face's
// pitch.
QFont TextFont(const QFont& font, const QString& text);
// The font with its CJK family first when the text has wide letters, so that
// the whole text comes from that face ("ニック:", "トップ10"); else the font.
QFont WideTextFont(const QFont& font, const QString& text);
// The same, in place.
void AddCjkFallback(QFont& font, int language);

// The font with a face that comes in one size only (the bitmap Fixedsys of
// fonts-wine) replaced by a scalable look-alike of the same pitch, so that it
// can be drawn smaller; any other font as it is.
QFont ScalableFont(const QFont& font);

// Whether every character of `text` has a glyph (a glyph index other than 0)
// in one of the font's families, looked up in the font files themselves.
bool FontCoversText(const QFont& font, const QString& text);
// How heavy the strokes of a font come out, in pixels (the same sample in
// every face, so that the letters of a text do not weigh in): the measure by
// which a stand-in face takes the weight of the face it stands in for.
double StrokeWidth(const QFont& font);
