#pragma once
// Fonts the program names that Linux lacks are mapped once to installed
// look-alikes, so every window asks for them by their usual names.
#include <QFont>
#include <QString>

// Loads the bundled bitmap-style fonts ("Fixedsys", "MS Sans Serif") when
// installed, and maps "Comic Sans MS", "Courier New", "Arial" and the two
// above to look-alikes where the system does not provide them. Safe to call
// more than once; needs the application object.
void RegisterFontSubstitutes();

// Adds the CJK family of the language (Chinese, Japanese or Korean forms) as
// a fallback behind the font's own family, so wide characters take the
// glyph forms of the interface language.
void AddCjkFallback(QFont& font, int language);
