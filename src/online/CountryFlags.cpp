/*
 * Loads the flag pictures of the six continents on the first request and then draws or hands out
 * single flags, besides the sex icon. FlagList fills all six lists in one go; a country code
 * passes through ParseCountryCode, FlagList and TFlagList::Draw, which tests the index. The lists
 * are static, so the pointers FlagList gives stay valid while the program runs.
 */
#include "online/CountryFlags.h"

#include <array>
#include <exception>
#include <mutex>

#include <QLoggingCategory>

#include "core/Canvas.h"
#include "core/Resources.h"
#include "online/Countries.h"

Q_LOGGING_CATEGORY(lcFlags, "zorvak.online.flags")

namespace {

// A picture that cannot be read is logged once and left empty: a missing
// flag must not stop a window from showing its table.
QImage LoadProgramPicture(const QString& name) {
    QImage img;
    try {
        if (!LoadPngFromModule(name, QString(), img)) img = QImage();
    } catch (const std::exception& e) {
        qCWarning(lcFlags) << "picture" << name << "unavailable:" << e.what();
        img = QImage();
    }
    return img;
}

TFlagList LoadList(int continent) {
    TFlagList list;
    const CountryTables::Continent& c = CountryTables::Continents[continent];
    list.Name = QString::fromLatin1(c.FlagList);
    list.Images.reserve(size_t(c.Count));
    // With the list name ILEuro, index 7 asks for ILEuro007. An unreadable picture still takes its
    // place as an empty image, so positions stay equal to country indices.
    for (int i = 0; i < c.Count; ++i)
        list.Images.push_back(
            LoadProgramPicture(list.Name + QString::number(i).rightJustified(3, QChar('0'))));
    return list;
}

} // namespace

void TFlagList::Draw(TCanvas& canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    canvas.Draw(x, y, Images[size_t(index)]);
}

const TFlagList* FlagList(int continent) {
    if (continent < 1 || continent > 6) return nullptr;
    // Slot 0 stays an empty list, so that the continent number indexes the array directly.
    static std::array<TFlagList, 7> lists;
    static std::once_flag once;
    std::call_once(once, [] {
        for (int c = 1; c <= 6; ++c)
            lists[size_t(c)] = LoadList(c);
    });
    return &lists[size_t(continent)];
}

QImage CountryFlagImage(int continent, int index) {
    const TFlagList* list = FlagList(continent);
    if (!list || index < 0 || index >= list->Count()) return QImage();
    return list->Images[size_t(index)];
}

void DrawCountryFlag(std::string_view code, int x, int y, TCanvas& canvas) {
    int continent = 0, index = 0;
    if (!ParseCountryCode(code, continent, index)) return;
    if (const TFlagList* list = FlagList(continent)) list->Draw(canvas, x, y, index);
}

void DrawSexIcon(std::string_view sex, int x, int y, TCanvas& canvas) {
    static const QImage man = LoadProgramPicture(QStringLiteral("FaceMan16"));
    static const QImage woman = LoadProgramPicture(QStringLiteral("FaceWoman16"));
    canvas.Draw(x, y, sex == "M" ? man : woman);
}
