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
// the language's CJK family behind it for wide characters. Size, weight and
// pitch stay.
QFont LanguageFont(const QFont& font, int language);
// The same, in place.
void AddCjkFallback(QFont& font, int language);

// The font with a face that comes in one size only (the bitmap Fixedsys of
// fonts-wine) replaced by a scalable look-alike of the same pitch, so that it
// can be drawn smaller; any other font as it is.
QFont ScalableFont(const QFont& font);

// Whether every character of `text` has a glyph (a glyph index other than 0)
// in one of the font's families, looked up in the font files themselves.
bool FontCoversText(const QFont& font, const QString& text);
