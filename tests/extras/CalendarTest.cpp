/*
 * Checks the calendar's date arithmetic, its holiday table and the day tiles drawn from them. The
 * first tests call the functions directly with tables of dates and expected answers, and the tile
 * tests put the same parts together through DrawCalendarTiles. That call is given no date, so the
 * fixture sets the program's clock, and it finds its pictures in a library that each test places
 * in a temporary folder. Tests that need the library made by the build are skipped when it cannot
 * be copied. The language numbers used throughout start with 0 for English and 1 for Russian.
 */
#include "extras/Calendar.h"
#include "extras/CalendarTiles.h"

#include "PeWriter.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Day 1 is 1 January itself, hence the minus one. Day 102 of 2026 is 1 January plus 101 days,
// which is 12 April.
QDate DateOfDay(int year, int dayOfYear) {
    return QDate(year, 1, 1).addDays(dayOfYear - 1);
}

// Keeps the order in which the holidays were found, so comparing two lists also checks their
// order.
QStringList EnglishNames(const std::vector<TInfoX>& holidays) {
    QStringList names;
    for (const TInfoX& h : holidays)
        names << h.Str[0];
    return names;
}

} // namespace

// The years include Easters that fall together, as in 2025, and five weeks apart, as in 2024 with
// 31 March and 5 May. The years from 2100 on check the growing distance between the two calendars.
TEST(Easter, BothDatesAcrossCenturies) {
    struct {
        int year;
        QDate orthodox, catholic;
    } cases[] = {
        {2010, {2010, 4, 4}, {2010, 4, 4}},   {2015, {2015, 4, 12}, {2015, 4, 5}},
        {2018, {2018, 4, 8}, {2018, 4, 1}},   {2024, {2024, 5, 5}, {2024, 3, 31}},
        {2025, {2025, 4, 20}, {2025, 4, 20}}, {2026, {2026, 4, 12}, {2026, 4, 5}},
        {1900, {1900, 4, 22}, {1900, 4, 15}}, {1950, {1950, 4, 9}, {1950, 4, 9}},
        {2099, {2099, 4, 12}, {2099, 4, 12}}, {2100, {2100, 5, 2}, {2100, 3, 28}},
        {2101, {2101, 4, 24}, {2101, 4, 17}}, {2200, {2200, 4, 6}, {2200, 4, 6}},
        {2300, {2300, 4, 15}, {2300, 4, 8}},  {2400, {2400, 4, 16}, {2400, 4, 16}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateOfDay(c.year, OrthodoxEasterDayOfYear(c.year)), c.orthodox) << c.year;
        EXPECT_EQ(DateOfDay(c.year, CatholicEasterDayOfYear(c.year)), c.catholic) << c.year;
    }
    EXPECT_EQ(JulianGregorianDifference(1900), 13);
    EXPECT_EQ(JulianGregorianDifference(2099), 13);
    // 2100 is a leap year in the Julian calendar but not in the Gregorian one, so the difference
    // grows by a day. The step comes at the end of February, before any Easter, so one value a
    // year is enough for Easter.
    EXPECT_EQ(JulianGregorianDifference(2100), 14);
    EXPECT_EQ(JulianGregorianDifference(2200), 15);
}

// The leap flag is 0 or 1 and shifts every date after February. Day 256 is 13 September in a
// common year (243 days before the month) and 12 September in a leap year (244 days).
TEST(DayOfYearToDate, MonthEdgesAndDaysOutsideTheYear) {
    struct {
        int dayOfYear, leap, day, month;
    } cases[] = {{1, 0, 1, 1},    {31, 0, 31, 1},   {32, 0, 1, 2},    {59, 0, 28, 2},
                 {60, 0, 1, 3},   {60, 1, 29, 2},   {61, 1, 1, 3},    {256, 1, 12, 9},
                 {256, 0, 13, 9}, {334, 0, 30, 11}, {365, 0, 31, 12}, {366, 1, 31, 12}};
    for (const auto& c : cases) {
        int day = 0, month = 0;
        EXPECT_TRUE(DayOfYearToDate(c.dayOfYear, c.leap, day, month)) << c.dayOfYear;
        EXPECT_EQ(day, c.day) << c.dayOfYear << " leap " << c.leap;
        EXPECT_EQ(month, c.month) << c.dayOfYear << " leap " << c.leap;
    }
    // A refused day must leave both results alone, which the values set beforehand show. Day 366
    // is outside here because the leap flag is 0; with the flag at 1 the first day outside is 367.
    for (int outside : {0, -3, 366}) {
        int day = 7, month = 8;
        EXPECT_FALSE(DayOfYearToDate(outside, 0, day, month));
        EXPECT_EQ(day, 7);
        EXPECT_EQ(month, 8);
    }
    int day = 7, month = 8;
    EXPECT_FALSE(DayOfYearToDate(367, 1, day, month));
}

TEST(HolidayTable, EveryEntryHasTheFormatAndTenPlainNames) {
    for (int n = 1; n <= HolidayCount; ++n) {
        const QString e = HolidayEntry(n);
        // The fixed positions below need this length: ten characters of date, three of country and
        // nine of picture name, each followed by '#', put the first name at 25.
        ASSERT_GE(e.size(), 26) << n;
        EXPECT_EQ(e[10], u'#') << n;
        EXPECT_EQ(e[14], u'#') << n;
        EXPECT_EQ(e[24], u'#') << n;
        EXPECT_TRUE(e.mid(15, 9).startsWith(QLatin1String("R_"))) << n;
        const QStringList names = e.mid(25).split(u'#');
        ASSERT_EQ(names.size(), 11) << n; // ten names, each ended by '#'
        for (int i = 0; i < 10; ++i) {
            EXPECT_FALSE(names[i].isEmpty()) << n << " name " << i;
            // Qt may show a text that looks like rich text as markup, so a name must not look like
            // it.
            EXPECT_FALSE(Qt::mightBeRichText(names[i])) << n << " name " << i;
        }
    }
    // The table stores the Russian name before the English one, while in a found holiday English
    // comes first.
    EXPECT_TRUE(HolidayEntry(1).startsWith(
        QString::fromUtf8("01.01.0000#ALL#R_NEWYEAR#Новый год#New Year#")));
    EXPECT_EQ(HolidayEntry(41).mid(25, 17), QString::fromUtf8("День программиста"));
    // Entries are numbered from 1, so 0 is refused just as a number past the end is.
    EXPECT_THROW(HolidayEntry(0), std::out_of_range);
    EXPECT_THROW(HolidayEntry(83), std::out_of_range);
}

TEST(Holidays, OfDatesOfEachKind) {
    // Several dates stand beside a near miss. January 2026 has Mondays on the 5th, 12th, 19th and
    // 26th, so the third is the 19th and the 26th must give nothing. The entry into Jerusalem is
    // seven days before the Orthodox Easter of 12 April, which puts it on the Catholic Easter of 5
    // April.
    struct {
        QDate date;
        QStringList english;
    } cases[] = {
        {{2026, 1, 1}, {"New Year"}},
        {{2026, 3, 3}, {}},
        {{2026, 10, 21}, {"Apple day"}},          // ENG
        {{2026, 10, 3}, {"Day of German unity"}}, // DEU
        {{2026, 7, 14}, {"Bastille Day"}},        // FRA
        {{2026, 10, 12}, {"National day of Spain"}},
        {{2026, 7, 4}, {"Independence day"}},
        {{2026, 6, 12}, {"Russia Day"}},
        {{2026, 9, 8}, {"Borodino day", "Nativity of the Mother of God"}},
        // The n-th weekday of a month.
        {{2026, 1, 19}, {"Martin Luther King Day", "Epiphany"}},
        {{2026, 1, 26}, {}},
        {{2027, 1, 18}, {"Martin Luther King Day"}},
        {{2026, 11, 26}, {"Thanksgiving"}},
        {{2026, 11, 19}, {}},
        // Feasts that move with Easter.
        {{2026, 4, 5}, {"The entry into Jerusalem", "Easter"}},
        {{2026, 4, 12}, {"Day of cosmonautics", "Easter"}},
        {{2026, 5, 22}, {"Ascension Of Our Lord"}},
        {{2026, 6, 1}, {"International children`s day", "Trinity Sunday"}},
        {{2100, 5, 2}, {"Day Of Madrid", "Easter"}},
        // The 256th day.
        {{2024, 9, 12}, {"Programmer`s day"}},
        {{2024, 9, 13}, {}},
        {{2026, 9, 13}, {"Programmer`s day"}},
        {{2026, 9, 12}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnglishNames(HolidaysOn(c.date)), c.english) << c.date.toString().toStdString();
}

TEST(Holidays, HintsWithAnniversaryAndGroup) {
    const auto victory = HolidaysOn(QDate(2026, 5, 9));
    ASSERT_EQ(victory.size(), 1u);
    // The event's year is 1945, so 2026 gives 81. The anniversary and the group share one pair of
    // brackets, and either can be absent; with neither, the hint is the bare name, as for the day
    // of mourning below.
    EXPECT_EQ(HolidayHint(victory[0], 2026, 0),
              "Victory day in Great Patriotic war (81-th anniversary, Russian Festival)");
    EXPECT_EQ(HolidayHint(victory[0], 2026, 1),
              QString::fromUtf8("День Победы в Великой Отечественной войне (81-я годовщина, "
                                "Российский праздник)"));
    // A year before the event gives no anniversary.
    EXPECT_EQ(HolidayHint(victory[0], 1940, 0),
              "Victory day in Great Patriotic war (Russian Festival)");

    const auto easter = HolidaysOn(QDate(2025, 4, 20));
    // Both Easters fall on this day and stay two holidays, the Orthodox one first. Their names are
    // equal, so only the group tells them apart.
    ASSERT_EQ(easter.size(), 2u);
    EXPECT_EQ(HolidayHint(easter[0], 2025, 0), "Easter (The Orthodox holiday)");
    EXPECT_EQ(HolidayHint(easter[1], 2025, 0), "Easter (Catholic feast)");

    const auto mourning = HolidaysOn(QDate(2026, 6, 22));
    ASSERT_EQ(mourning.size(), 1u);
    EXPECT_EQ(HolidayHint(mourning[0], 2026, 0), "Day of remembrance and mourning");
    EXPECT_EQ(HolidayHint(HolidaysOn(QDate(2026, 1, 1))[0], 2026, 0), "New Year");
    EXPECT_EQ(HolidayHint(HolidaysOn(QDate(2026, 10, 21))[0], 2026, 9),
              QString::fromUtf8("사과의 날 (영국의 기념일)"));
}

TEST(Holidays, DamagedDateFieldsAreSkipped) {
    // Each name is its own language code, so the checks show which stored name reached which
    // place.
    const QString names = "ru#en#de#fr#es#zh#it#cs#ja#ko#";
    const QStringList entries = {
        "3x.05.0000#ALL#R_LOVE000#" + names,
        "pasha.pXYZ#ALL#R_LOVE000#" + names,
        "pasha.q000#ALL#R_LOVE000#" + names,
        "pasha.p+99#ALL#R_LOVE000#" + names,
        "****9.9.05#ALL#R_LOVE000#" + names,
        "****x.2.05#ALL#R_LOVE000#" + names,
        "****3.2.0#ALL#R_LOVE000#" + names,
        "1",
        "",
        "20.05.19x5#ALL#R_LOVE000#" + names,
        "20.05.0000#ALL#R_LOVE000#ru#en",
        "20.05.1999#ALL#R_LOVE000#" + names,
    };
    // Of the twelve entries only the last two survive. The one with the year 19x5 has the right
    // day and month, yet its damaged year drops it altogether.
    const auto found = HolidaysOn(QDate(2026, 5, 20), entries);
    ASSERT_EQ(found.size(), 2u);
    // Stored Russian first; a name not ended by '#' is no name.
    EXPECT_EQ(found[0].Str[1], "ru");
    // The stored "en" lacks its closing '#', so the English place stays empty, while the properly
    // ended Russian name is kept.
    EXPECT_EQ(found[0].Str[0], "");
    EXPECT_EQ(found[0].Str[2], "");
    EXPECT_EQ(found[1].Year, "1999");
    EXPECT_EQ(HolidayHint(found[1], 2026, 0), "en (27-th anniversary)");
}

TEST(Calendar, ZodiacAndEasternYearBoundaries) {
    // The dates sit at the edges of the signs, which count from Aries as 0. Sign 9 runs over the
    // turn of the year, from 22 December to 20 January, so it is tested on both sides of it.
    struct {
        int day, month, sign;
    } signs[] = {{20, 4, 0},  {21, 4, 1},  {21, 6, 2},  {22, 6, 3},  {23, 7, 4},
                 {24, 8, 5},  {23, 9, 5},  {24, 9, 6},  {22, 11, 7}, {23, 11, 8},
                 {21, 12, 8}, {22, 12, 9}, {31, 12, 9}, {1, 1, 9},   {20, 1, 9},
                 {21, 1, 10}, {20, 2, 10}, {21, 2, 11}, {20, 3, 11}, {21, 3, 0}};
    for (const auto& s : signs)
        EXPECT_EQ(ZodiacSign(s.day, s.month), s.sign) << s.day << "." << s.month;
    EXPECT_EQ(ZodiacName(0, 0), "Aries");
    EXPECT_EQ(ZodiacName(0, 9), "Capricorn");
    EXPECT_EQ(ZodiacPicture(0), "R_01");
    // Picture numbers start at 1, so sign 11 has picture 12.
    EXPECT_EQ(ZodiacPicture(11), "R_12");

    EXPECT_EQ(EasternYearName(0, EasternYearAnimal(2024)), "Year Of The Dragon");
    EXPECT_EQ(EasternYearName(0, EasternYearAnimal(2026)), "Year Of The Horse");
    // 2020 and 2031 are the first and last years of one twelve-year round, the Rat and the Pig, so
    // both ends of the cycle are covered.
    EXPECT_EQ(EasternYearPicture(EasternYearAnimal(2020)), "R_VOSKRIS");
    EXPECT_EQ(EasternYearPicture(EasternYearAnimal(2028)), "R_VOSMONK");
    EXPECT_EQ(EasternYearPicture(EasternYearAnimal(2031)), "R_VOSPIG0");
    // Russian month names take the form used after a day number, as in "9 мая".
    EXPECT_EQ(MonthName(1, 5), QString::fromUtf8("мая"));
}

// ---- The tiles ----

namespace {

// The resource cache is emptied before and after each test, so that a library loaded by one test
// cannot answer for the next, which has another folder and perhaps another library. TearDown runs
// before the folder member is destroyed.
struct CalendarTilesTest : testing::Test {
    TempProgramFolder folder;
    void SetUp() override { ResourceModules::ClearCache(); }
    void TearDown() override {
        Clock::Set({});
        ResourceModules::ClearCache();
    }
    static void Today(QDate d) {
        // The date is captured by value, because the clock calls the function after Today has
        // returned. TearDown takes the function out again.
        Clock::Set([d] { return QDateTime(d, QTime(12, 0)); });
    }
    // The library the build made, placed in the folder above the program.
    bool InstallBuiltLibrary() {
        // QFile::copy returns false when the source does not exist, and the callers then skip
        // their test.
        return QFile::copy(QStringLiteral(ZORVAK_BINARY_DIR "/addons/QivCalendar01.dll"),
                           folder.Shared() + CalendarLibrary);
    }
    static TInfoCal Prepared() {
        TInfoCal tiles;
        // One plain green for all tiles, so a tile that was drawn on differs from one that was
        // left alone.
        for (QImage& t : tiles.TB) {
            t = QImage(CalendarTileWidth, CalendarTileHeight, QImage::Format_RGB32);
            t.fill(QColor(0, 128, 0));
        }
        return tiles;
    }
    // Counts the rows from y1 up to but not including y2. The limits are loose enough to take in
    // the slightly blended edges of red letters.
    static int RedPixels(const QImage& tile, int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const QColor c = tile.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
            }
        return n;
    }
};

} // namespace

TEST_F(CalendarTilesTest, WithoutTheLibraryNothingIsDrawn) {
    Today(QDate(2026, 5, 9));
    TInfoCal tiles = Prepared();
    // QImage shares its pixels until one copy is written to, so this copy keeps the old picture
    // even if the call draws.
    const TInfoCal before = tiles;
    // An arbitrary value that shows the count is not touched when the call fails.
    uint8_t count = 77;
    EXPECT_FALSE(DrawCalendarTiles("Comic Sans MS", 0, 0, count, tiles, 0));
    EXPECT_EQ(count, 77);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(tiles.TB[i], before.TB[i]) << i;
        EXPECT_TRUE(tiles.Hint[i].isEmpty()) << i;
    }
}

TEST_F(CalendarTilesTest, DrawsTheDayWithTheBuiltLibrary) {
    if (!InstallBuiltLibrary()) GTEST_SKIP() << "calendar library not built";
    Today(QDate(2026, 5, 9)); // a Saturday
    TInfoCal tiles = Prepared();
    const QImage background = tiles.TB[4];
    uint8_t count = 0;
    ASSERT_TRUE(DrawCalendarTiles("Comic Sans MS", 0, 0, count, tiles, 0));
    // Tile 1 has the date and the zodiac sign, tile 2 the animal of the year, and each holiday
    // adds one more, here Victory day.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(tiles.Hint[1], "Taurus");
    EXPECT_EQ(tiles.Hint[2], "Year Of The Horse");
    EXPECT_EQ(tiles.Hint[3],
              "Victory day in Great Patriotic war (81-th anniversary, Russian Festival)");
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(tiles.TB[i], background) << i;
    EXPECT_EQ(tiles.TB[4], background);
    // Black day and month on a weekday, red on a Sunday (below the red band).
    EXPECT_EQ(RedPixels(tiles.TB[1], 22, 60), 0);
    Today(QDate(2026, 5, 10));
    // Fresh tiles for the second day, a Sunday without a holiday, so the count falls to two.
    tiles = Prepared();
    ASSERT_TRUE(DrawCalendarTiles("Comic Sans MS", 0, 0, count, tiles, 1));
    EXPECT_EQ(count, 2);
    EXPECT_GT(RedPixels(tiles.TB[1], 22, 60), 20);
    EXPECT_EQ(tiles.Hint[1], QString::fromUtf8("Телец"));

    // Two Easters; the animal changes on 1 January.
    Today(QDate(2025, 4, 20));
    ASSERT_TRUE(DrawCalendarTiles("Comic Sans MS", 0, 0, count, tiles, 0));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(tiles.Hint[3], "Easter (The Orthodox holiday)");
    EXPECT_EQ(tiles.Hint[4], "Easter (Catholic feast)");
    Today(QDate(2025, 12, 31));
    ASSERT_TRUE(DrawCalendarTiles("Comic Sans MS", 0, 0, count, tiles, 0));
    EXPECT_EQ(tiles.Hint[2], "Year Of The Snake");
    Today(QDate(2026, 1, 1));
    ASSERT_TRUE(DrawCalendarTiles("Comic Sans MS", 0, 0, count, tiles, 0));
    EXPECT_EQ(tiles.Hint[2], "Year Of The Horse");
    EXPECT_EQ(tiles.Hint[3], "New Year");
}

TEST_F(CalendarTilesTest, TheBuiltLibraryHoldsEveryPictureAtItsSize) {
    if (!InstallBuiltLibrary()) GTEST_SKIP() << "calendar library not built";
    const QStringList names = CalendarPictureNames();
    // The background, twelve zodiac signs, twelve animals and 29 holiday pictures.
    EXPECT_EQ(names.size(), 1 + 12 + 12 + 29);
    for (const QString& name : names) {
        QByteArray bytes;
        ASSERT_NO_THROW(
            ResourceModules::Load(CalendarLibrary, ResourceModules::Type::Rcdata, name, bytes))
            << name.toStdString();
        QImage img;
        ASSERT_TRUE(img.loadFromData(bytes, "PNG")) << name.toStdString();
        // The anchored pattern takes only names of R_ and two digits, the zodiac signs. The
        // animals and the holidays share the larger size.
        const QSize want = name == "R_BASE" ? QSize(60, 100)
                           : QRegularExpression("^R_\\d\\d$").match(name).hasMatch()
                               ? QSize(26, 26)
                               : QSize(54, 70);
        EXPECT_EQ(img.size(), want) << name.toStdString();
        EXPECT_TRUE(img.hasAlphaChannel()) << name.toStdString();
    }
}

TEST_F(CalendarTilesTest, ALibraryMissingPicturesStillGivesTheTiles) {
    // Only the background: every other picture is left out, never fatal.
    QImage base(60, 100, QImage::Format_ARGB32);
    base.fill(QColor(250, 250, 240));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    base.save(&buffer, "PNG");
    using PeWriter::Key;
    // Builds a library in memory whose one resource is the background, then stores it under the
    // name the calendar looks for.
    const auto bytes = PeWriter::Build({{Key::Number(PeWriter::RtRcdata), Key::Text("R_BASE"), 0,
                                         std::vector<uint8_t>(png.begin(), png.end())}},
                                       PeWriter::Format::Pe32Plus);
    folder.Write(CalendarLibrary, std::string(bytes.begin(), bytes.end()));
    Today(QDate(2025, 4, 20));
    TInfoCal tiles; // null tiles are made by the call
    uint8_t count = 0;
    ASSERT_TRUE(DrawCalendarTiles("Comic Sans MS", 14, 9, count, tiles, 5));
    // The two Easters still get their tiles and are counted, although their pictures are missing.
    EXPECT_EQ(count, 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(tiles.TB[i].size(), QSize(60, 100)) << i;
    EXPECT_EQ(tiles.Hint[2], QString::fromUtf8("蛇年"));
    // Tiles beyond the count are not made and stay null.
    EXPECT_TRUE(tiles.TB[5].isNull());
}
