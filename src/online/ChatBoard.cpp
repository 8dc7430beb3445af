#include "online/ChatBoard.h"

#include "core/CoreState.h"
#include "core/Languages.h"
#include "online/Countries.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <limits>

bool ChatAllowedByte(unsigned char b) {
    const char c = char(b);
    return RatePassportText(std::string_view(&c, 1), PassportKey) != 1;
}

std::string ChatBoardText(std::string_view bytes) {
    std::string out;
    out.reserve(std::min<size_t>(bytes.size(), ChatMaxText));
    for (const char ch : bytes) {
        if (out.size() >= size_t(ChatMaxText)) break;
        out += ChatAllowedByte(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return out;
}

std::string ChatBoardText(const QString& typed) {
    std::string bytes;
    bytes.reserve(size_t(typed.size()));
    for (const QChar c : typed) {
        unsigned char b = 0;
        // A character the code page lacks must not arrive as its '?'.
        bytes += CodePage::CharToByte(c.unicode(), b) ? char(b) : '_';
    }
    return ChatBoardText(bytes);
}

std::string ChatStamp(const QDateTime& now) {
    std::string stamp = now.toString(QStringLiteral("hh:mm")).toStdString() + "_" +
                        now.toString(QStringLiteral("dd.MM.yyyy")).toStdString() + "_";
    for (const char ch : std::string_view(TitleTexts[0]))
        stamp += ChatAllowedByte(static_cast<unsigned char>(ch)) ? ch : '_';
    std::replace_if(
        stamp.begin(), stamp.end(), [](char c) { return c == ' ' || c == '\t'; }, '_');
    return stamp;
}

QString ChatShownText(std::string_view board) {
    QString s = CodePage::ToUnicode(board);
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    return s;
}

int ChatBand(int row, bool newestAtBottom) {
    return newestAtBottom ? 11 - row : row;
}

int32_t PostChatMessage(WebClient& client, const std::string& address, const std::string& text,
                        const std::string& stamp, bool& ok, bool again, int32_t knownNewest) {
    ok = false;
    TQivRecords rows;
    bool read = false;
    ReadServerTable(client, address, TableChat, rows, read);
    if (!read) return 0;
    if (again) {
        // The write that seemed lost may have reached the board: then it is
        // there under our nick with this very stamp and text.
        for (int n = 1; n <= TQivRecords::Count; ++n) {
            const TQivRecord& row = rows[n];
            if (row.Nick == Core.PassportNick && row.R09 == stamp &&
                (row.R10 == text || row.R10 == text + "*")) {
                ok = true;
                return row.Score;
            }
        }
    }
    // Two messages under one number would hide one of them from every
    // reader that numbers by the newest: the numbering never goes back.
    const int32_t newest = std::max({rows[1].Score, knownNewest, 0});
    // A board whose newest number has no successor is no board to number on.
    if (newest == std::numeric_limits<int32_t>::max()) return 0;
    const int32_t number = newest + 1;
    WriteServerRecord(client, address, TableChat, Core.PassportNick, Core.PassportCity,
                      Core.PassportCountry, number, Core.PassportSex, stamp, text, ok);
    return number;
}
