// The faces each interface language is drawn in, and the fitting of a text
// to its box: glyphs are looked up in the font files, widths measured.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "core/DrawHelpers.h"
#include "core/Fonts.h"

namespace {

TEST(LanguageFaces, EveryLanguageGetsFacesWithItsLetters) {
    RegisterFontSubstitutes();
    const QString comic = QFontInfo(QFont(QStringLiteral("Comic Sans MS"))).family();
    const QString fixedsys = QFontInfo(QFont(QStringLiteral("Fixedsys"))).family();
    struct Case {
        const char* family;
        int language;
        const char* text;
        bool keepsOwnFace;
    } cases[] = {
        {"Comic Sans MS", 0, "To sum up of game", true},
        {"Comic Sans MS", 1, "Лучшая десятка, Настройки, Ёё", false},
        {"Comic Sans MS", 7, "Nejlepší desítka, Hráč, ůř", true},
        {"Comic Sans MS", 3, "Œuvre, Français, été", true},
        {"Fixedsys", 1, " Члены клуба  Коны  Счёт ", false},
        {"Fixedsys", 7, " Členové klubu  Skóre ", false},
        {"Comic Sans MS", 5, "结算本局", true},
        {"Comic Sans MS", 8, "ゲームの集計", true},
        {"Comic Sans MS", 9, "게임 결산", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " in language " << c.language);
        const QString family = QString::fromLatin1(c.family);
        const QFont font = LanguageFont(QFont(family), c.language);
        const QString own = family == QLatin1String("Fixedsys") ? fixedsys : comic;
        EXPECT_EQ(font.families().value(0) == own, c.keepsOwnFace)
            << font.families().value(0).toStdString();
        EXPECT_EQ(font.families().last(), CjkFamily(c.language));
        EXPECT_TRUE(FontCoversText(font, QString::fromUtf8(c.text)));
        // A substitute keeps the pitch of the family it stands for.
        EXPECT_EQ(QFontInfo(QFont(font.families().value(0))).fixedPitch(),
                  QFontInfo(QFont(own)).fixedPitch());
    }
    EXPECT_EQ(CjkFamily(5), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(CjkFamily(8), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(CjkFamily(9), QStringLiteral("Noto Sans CJK KR"));
    // Comic Neue alone has no Cyrillic: the check sees the missing glyphs.
    QFont bare(comic);
    bare.setFamilies({comic});
    EXPECT_FALSE(FontCoversText(bare, QStringLiteral("Настройки")));
}

TEST(FitFont, MakesATooWideTextSmallerUntilItFits) {
    RegisterFontSubstitutes();
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(20);
    font.setBold(true);
    const QString text = QStringLiteral("To sum up of game");
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    // A text that fits keeps its font.
    EXPECT_EQ(FitFont(font, text, natural), font);
    for (const int width : {natural - 1, natural / 2, natural / 4}) {
        const QFont fitted = FitFont(font, text, width);
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), width);
        EXPECT_LT(fitted.pixelSize(), 20);
        // As large as fits: a pixel more would not.
        QFont larger(fitted);
        larger.setPixelSize(fitted.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), width);
        EXPECT_EQ(fitted.families(), font.families());
        EXPECT_TRUE(fitted.bold());
    }
    // Texts fitted together share the size the widest needs.
    const QFont both = FitFont(font, QStringList{QStringLiteral("ab"), text}, natural / 2);
    EXPECT_EQ(both, FitFont(font, text, natural / 2));
    // A face of one size only gives way to a scalable one of its pitch.
    QFont fixedsys(QStringLiteral("Fixedsys"));
    fixedsys.setPixelSize(10);
    if (!QFontDatabase::isSmoothlyScalable(QFontInfo(fixedsys).family())) {
        const QString line = QStringLiteral("No hay archivos de historial");
        const QFont fitted = FitFont(fixedsys, line, 150);
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(line), 150);
        EXPECT_TRUE(QFontInfo(fitted).fixedPitch());
    }
}

} // namespace
