#pragma once
// A word of the interface: one text per interface language, chosen by the
// current language each time it is read.
#include <QString>

struct Word {
    const char* Text[10]; // UTF-8, by language index
    const char* Id;

    // The text in the interface language (Core.LanguageIndex).
    QString operator()() const;
    // The text in one language, 0..9.
    QString In(int language) const;
};

// The interface language index, 0..9, clamped.
int CurrentLanguage();

// The width of a text in cells of a fixed-pitch font: a wide (Chinese,
// Japanese, Korean or full-width) character takes two cells, every other
// character one. Column headings are laid out in these cells.
int TextCells(const QString& text);
