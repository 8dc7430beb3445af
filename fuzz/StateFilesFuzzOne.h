#pragma once
// One input as one of the small files of the shared folder: the first byte
// picks the file (news, chat, radio state, or the user file), the second is
// the number this run's check found, the rest are the file's bytes.
//
// What must hold: a stored news or chat number never goes down; what the
// program writes back reads back the same and is written again byte for
// byte; a user file the program would not write is left as it was.
#include <QDir>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/CoreState.h"
#include "game/Notices.h"
#include "game/Radio.h"
#include "online/AccountRules.h"
#include "online/Accounts.h"
#include "platform/Folders.h"

// The program folder of the checks: the shared folder is the one above it.
inline void FuzzUseSharedFolder() {
    static const bool made = [] {
        const QString program = FuzzFolder() + QStringLiteral("Zorvak/");
        Folders::SetProgramFolder(program);
        // The radio counts as usable with its picture library and a list there.
        FuzzWriteFile(program + QLatin1String(RadioLibraryName), "MZ");
        FuzzWriteFile(Folders::SharedFolder() + QLatin1String(RadioListFileName), "");
        return true;
    }();
    (void)made;
}

// "<number>\r\n" lines: the number a state file holds first, or nothing
// when the text is not made of such lines.
inline bool FuzzIsNumberLine(const std::string& text, size_t from, size_t to) {
    if (to <= from) return false;
    for (size_t i = from; i < to; ++i)
        if (!((text[i] >= '0' && text[i] <= '9') || (i == from && text[i] == '-'))) return false;
    return true;
}

inline void StateFilesFuzzOne(const uint8_t* data, size_t size) {
    if (size < 2) return;
    FuzzUseSharedFolder();
    const int kind = data[0] % 4;
    const int32_t found = data[1];
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const QString shared = Folders::SharedFolder();
    Notices = NoticesState{};
    // The chat board's address: none, so that its read fails at once.
    Core.TopTenServer.clear();
    Core.RadioListFromServer = false;

    if (kind == 0) {
        const QString path = shared + QLatin1String(NewsStateFileName);
        FuzzCheck(FuzzWriteFile(path, bytes));
        Notices.LatestNewsNumber = found;
        SaveNewsNoticeState();
        const std::string written = FuzzReadFile(path);
        FuzzCheck(written.size() >= 3 && written.compare(written.size() - 2, 2, "\r\n") == 0);
        FuzzCheck(FuzzIsNumberLine(written, 0, written.size() - 2));
        FuzzCheck(std::stoll(written) >= found);
        SaveNewsNoticeState();
        FuzzCheck(FuzzReadFile(path) == written);
    } else if (kind == 1) {
        const QString path = shared + QLatin1String(ChatStateFileName);
        FuzzCheck(FuzzWriteFile(path, bytes));
        FuzzCheck(!CheckChat());
        const int32_t seen = Notices.ChatShownNumber;
        const bool bottom = Notices.ChatNewestAtBottom, onNew = Notices.ChatOpenOnNew;
        Notices.ChatLastNumber = found;
        SaveChatNoticeState();
        const std::string written = FuzzReadFile(path);
        FuzzCheck(written == std::to_string(std::max(seen, found)) + "\r\n" + (bottom ? "1" : "0") +
                                 "\r\n" + (onNew ? "1" : "0") + "\r\n");
        FuzzCheck(!CheckChat());
        FuzzCheck(Notices.ChatShownNumber == std::max(seen, found));
        FuzzCheck(Notices.ChatNewestAtBottom == bottom && Notices.ChatOpenOnNew == onNew);
        Notices.ChatLastNumber = found;
        SaveChatNoticeState();
        FuzzCheck(FuzzReadFile(path) == written);
    } else if (kind == 2) {
        const QString path = shared + QLatin1String(RadioStateFileName);
        FuzzCheck(FuzzWriteFile(path, bytes));
        LoadRadioDefaults();
        FuzzCheck(Notices.RadioStateLoaded && Notices.RadioState.CanUse);
        const TRadio& r = Notices.RadioState;
        FuzzCheck(r.Volume <= 100 && r.Volume % 10 == 0);
        FuzzCheck(r.KakStations < RadioCountryCount);
        // A byte the code page lacks is not kept: from the first file the
        // program writes on, the state and the file stay as they are.
        SaveRadioDefaults();
        const std::string written = FuzzReadFile(path);
        Notices = NoticesState{};
        LoadRadioDefaults();
        const TRadio taken = Notices.RadioState;
        SaveRadioDefaults();
        FuzzCheck(FuzzReadFile(path) == written);
        Notices = NoticesState{};
        LoadRadioDefaults();
        FuzzCheck(Notices.RadioState == taken);
    } else {
        const QString path = UserFilePath();
        FuzzCheck(FuzzWriteFile(path, bytes));
        std::string nick = "kept", password = "kept";
        if (!ReadUserFile(nick, password)) {
            FuzzCheck(nick.empty() && password.empty());
            FuzzCheck(FuzzReadFile(path) == bytes);
            return;
        }
        FuzzCheck(nick.find('\n') == std::string::npos && password.find('\n') == std::string::npos);
        if (!SaveUserFile(nick, password)) {
            FuzzCheck(FuzzReadFile(path) == bytes);
            return;
        }
        const std::string written = FuzzReadFile(path);
        FuzzCheck(written == "Qiv User File\r\n" + nick + "\r\n" + password + "\r\n");
        std::string nick2, password2;
        FuzzCheck(ReadUserFile(nick2, password2) && nick2 == nick && password2 == password);
    }
}
