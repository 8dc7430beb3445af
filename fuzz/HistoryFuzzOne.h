#pragma once
// One input as history file 1. The first byte picks the form: the bytes as
// they are, or their lines fitted to game lines with checksums that pass,
// closed by the summary and totals lines.
//
// What must hold: an append always succeeds in a writable folder; a valid
// file ends one game longer with its earlier games unchanged (a full one
// leaves it to file 2); a damaged file is set aside byte for byte and file 1
// begins afresh with the one game.
#include <QDir>
#include <QFile>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/HistoryFiles.h"
#include "platform/Folders.h"

inline void HistoryFuzzOne(const uint8_t* data, size_t size) {
    static QuietDialogs quiet;
    Dialogs::SetProvider(&quiet);
    const QString program = FuzzFolder() + QStringLiteral("history/Qiv/Zorvak/");
    QDir(FuzzFolder() + QStringLiteral("history")).removeRecursively();
    QDir().mkpath(program);
    Folders::SetProgramFolder(program);
    History = HistoryState{};
    History.MaxFileNumber = 3;
    History.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    SetHistoryPaths();
    QDir().mkpath(History.HistoryFolder);

    const bool fitted = size > 0 && (data[0] & 1);
    const std::string input =
        size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
    std::string bytes = input;
    int fittedGames = 0;
    if (fitted) {
        FuzzCheck(FuzzWriteFile(HistoryFilePath(1), input));
        std::vector<std::string> lines =
            ReadHistoryFileLines(HistoryFilePath(1)).value_or(std::vector<std::string>{});
        if (lines.size() > size_t(HistoryMaxGameLines)) lines.resize(HistoryMaxGameLines);
        for (std::string& line : lines) {
            line.resize(99, '#');
            if (line[0] == '$') line[0] = '#';
            line += HistoryLineChecksum(line);
        }
        fittedGames = int(lines.size());
        lines.push_back(HistorySummaryLine());
        lines.push_back(HistoryTotalsLine(lines));
        bytes.clear();
        for (const std::string& line : lines)
            bytes += line + "\r\n";
    }
    FuzzCheck(FuzzWriteFile(HistoryFilePath(1), bytes));

    const HistoryFileCheck before = CheckHistoryFile(1);
    if (fitted) FuzzCheck(before.Valid && before.GameLines == fittedGames);
    const std::vector<std::string> linesBefore =
        ReadHistoryFileLines(HistoryFilePath(1)).value_or(std::vector<std::string>{});

    HisStr entry;
    entry.HName = input.substr(0, 60);
    entry.HRes = size > 1 ? int(data[1]) - 128 : 0;
    entry.HRei = size > 2 ? data[2] / 7.0 : 0;
    entry.Ac = size > 3 ? data[3] % 4 : 0;
    FuzzCheck(AppendHistory({entry}));

    if (before.Valid && before.GameLines < HistoryMaxGameLines) {
        const HistoryFileCheck after = CheckHistoryFile(1);
        FuzzCheck(after.Valid && after.GameLines == before.GameLines + 1);
        const auto linesAfter = ReadHistoryFileLines(HistoryFilePath(1));
        FuzzCheck(linesAfter.has_value());
        int kept = 0;
        for (size_t i = 0; i < linesBefore.size() && kept < before.GameLines; ++i, ++kept)
            FuzzCheck(i < linesAfter->size() && (*linesAfter)[i] == linesBefore[i]);
    } else if (before.Valid) {
        FuzzCheck(FuzzReadFile(HistoryFilePath(1)) == bytes);
        const HistoryFileCheck second = CheckHistoryFile(2);
        FuzzCheck(second.Valid && second.GameLines == 1);
    } else {
        const HistoryFileCheck after = CheckHistoryFile(1);
        FuzzCheck(after.Valid && after.GameLines == 1);
        FuzzCheck(FuzzReadFile(HistoryFilePath(1) + QStringLiteral(".bad")) == bytes);
    }
}
