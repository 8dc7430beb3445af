#include "core/Word.h"

#include "core/CoreState.h"

int CurrentLanguage() {
    int l = Core.LanguageIndex;
    return (l >= 0 && l <= 9) ? l : 0;
}

QString Word::In(int language) const {
    if (language < 0 || language > 9) language = 0;
    return QString::fromUtf8(Text[language]);
}

QString Word::operator()() const { return In(CurrentLanguage()); }
