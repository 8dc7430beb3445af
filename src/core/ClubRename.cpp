/*
 * Moves one player's line to the place its rating earns in the club file. All shifting is done on
 * an in-memory copy of the 17 lines and the closing RewriteClubFile is the only write, so each
 * earlier exit leaves the file as it was. Bad arguments throw before the file is looked at; a
 * missing or misshapen file shows a box and gives the default result.
 */
#include "core/ClubRename.h"

#include <QFileInfo>
#include <optional>
#include <stdexcept>

#include "core/ClubFiles.h"
#include "core/Numbers.h"
#include "platform/Dialogs.h"
#include "words/Words.generated.h"

namespace {

constexpr size_t SlotWidth = 59;

QString WithQuotedPath(const QString& text, const QString& path) {
    return text + QStringLiteral(" \"") + path + QStringLiteral("\"!");
}

// An empty slot, or one whose rating does not read, has no rating and is
// taken by any line.
std::optional<double> SlotRating(std::string_view line) {
    if (IsEmptySlot(line) || ClubColumn(line, 21) == '#') return std::nullopt;
    try {
        return ParseDecimal(ClubColumns(line, 21, 30), 0);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

} // namespace

ClubRefileResult RefileClubSlot(const QString& path, uint8_t slot, const std::string& slotLine) {
    if (slot < 1 || slot > ClubSlotCount) throw std::invalid_argument("a club slot is 1 to 5");
    if (slotLine.size() != SlotWidth)
        throw std::invalid_argument("a club slot line has 59 characters");
    const double rating = ParseDecimal(ClubColumns(slotLine, 21, 30), 0);

    ClubRefileResult result;
    if (!QFileInfo::exists(path)) {
        Dialogs::ErrorBox(WithQuotedPath(W::CantFindFile(), path));
        return result;
    }
    auto read = ReadClubFileLines(path);
    if (!read || !ClubLinesWellFormed(*read)) {
        Dialogs::ErrorBox(WithQuotedPath(W::IncorrectFile(), path));
        return result;
    }
    ClubText lines = ToClubText(*read);

    for (int i = slot; i < ClubSlotCount; ++i)
        lines[i] = lines[i + 1];
    lines[ClubSlotCount] = EmptySlotLine();

    // With one slot just freed there is always a place for the line.
    for (int i = 1; i <= ClubSlotCount; ++i) {
        const std::optional<double> r = SlotRating(lines[i]);
        if (!r || rating >= *r) {
            for (int n = ClubSlotCount; n > i; --n)
                lines[n] = lines[n - 1];
            lines[i] = slotLine;
            result.SlotIndex = i;
            break;
        }
    }
    // SlotIndex is set even when this write fails, so it counts only together with Stored.
    result.Stored = RewriteClubFile(path, lines);
    return result;
}
