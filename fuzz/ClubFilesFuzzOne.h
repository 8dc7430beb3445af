#pragma once
// One input as a club file. The first byte picks the form: the bytes as
// they are, or their lines fitted to the file's widths with the game mark
// and the checksums made to pass, so that the rewrites are reached.
//
// What must hold: a file the verification refuses is left as it was; a
// verified file stays verified through a slot's removal and a result's
// filing, and keeps its seventeen lines of the right widths.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzCheck.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"

inline std::string FuzzClubSlotLine(const std::string& from) {
    std::string name;
    for (char c : from)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) name += c;
    name = name.substr(0, 20);
    name.resize(20, ' ');
    const unsigned seed = from.empty() ? 0u : static_cast<unsigned char>(from[0]);
    return name + "  " + std::to_string(seed % 10) + ",500000" + "      1" + " " + "    " +
           std::to_string(10 + seed % 90) + std::string(15, '7');
}

inline void ClubFilesFuzzOne(const uint8_t* data, size_t size) {
    static QuietDialogs quiet;
    Dialogs::SetProvider(&quiet);
    Club = ClubState{};
    const QString path = FuzzFolder() + QStringLiteral("Zorvak.clb");
    QFile::remove(path);

    const bool fitted = size > 0 && (data[0] & 1);
    const std::string input =
        size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
    std::string bytes = input;
    if (fitted) {
        FuzzCheck(FuzzWriteFile(path, input));
        const auto read = ReadClubFileLines(path, 64);
        ClubText lines = ToClubText(read.value_or(std::vector<std::string>{}));
        for (int n = 1; n <= ClubLineCount; ++n) {
            std::string& line = lines[n];
            line.resize(size_t(ClubLineWidth(n)), '#');
        }
        lines[16][0] = char(ClubGameId + 100);
        lines[16][1] = char(ClubCycleLength + 100);
        ComputeClubChecksums(lines);
        bytes = ClubFileBytes(lines);
    }
    FuzzCheck(FuzzWriteFile(path, bytes));

    const bool verified = VerifyClubFile(path, nullptr);
    if (fitted) FuzzCheck(verified);
    if (!verified) {
        FuzzCheck(FuzzReadFile(path) == bytes);
        return;
    }
    const auto shapeHolds = [&] {
        const auto lines = ReadClubFileLines(path);
        return lines && ClubLinesWellFormed(*lines);
    };
    FuzzCheck(shapeHolds());
    if (Club.ClubFileBadAttributes) return;

    const uint8_t slot = uint8_t(1 + (size > 1 ? data[1] : 0) % ClubSlotCount);
    FuzzCheck(DeleteClubSlot(path, slot));
    FuzzCheck(shapeHolds() && VerifyClubFile(path, nullptr));

    const std::string line = FuzzClubSlotLine(input);
    FuzzCheck(line.size() == 59);
    ClubInsertResult r;
    try {
        r = InsertClubResult(line, path, size > 2 && (data[2] & 1));
    } catch (const std::invalid_argument&) {
        std::abort(); // the line is well formed, so it must be filed
    }
    FuzzCheck(r.Stored || r.SlotIndex == 0);
    FuzzCheck(r.Place <= ClubTopTenCount);
    FuzzCheck(shapeHolds() && VerifyClubFile(path, nullptr));
}
