#pragma once
// The chat board: table 100 of the World Top Ten service, one row a
// message (Score the message number, Nick/Country/City/R07 the sender's
// passport, R08 the sender's version, R09 the stamp, R10 the text). The
// service sends the newest message first.
//
// Texts on the board keep only the passport's characters (Latin and
// Cyrillic letters, digits and ! ( ) , - . @ _); every other character,
// blanks included, is stored as "_" and shown as a blank again. The stamp
// has fixed forms, so that one sender's locale never shifts the
// blank-separated fields of every reader's rows.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class WebClient;

// The longest message, in code-page bytes.
inline constexpr int ChatMaxText = 80;

// True for a byte (Windows-1251) of the board's character set.
bool ChatAllowedByte(unsigned char b);
// A typed text as it goes on the board: each character in the code page,
// "_" for one outside the set (or outside the code page); at most
// ChatMaxText bytes.
std::string ChatBoardText(const QString& typed);
// The same for a text already in the code page.
std::string ChatBoardText(std::string_view bytes);
// The stamp: "hh:mm", "_", "dd.MM.yyyy", "_" and the program's English
// title in board characters; any blank left becomes "_".
std::string ChatStamp(const QDateTime& now);
// A board text as shown: every "_" a blank.
QString ChatShownText(std::string_view board);
// The band (1..10) in which row n (1 the newest) is drawn.
int ChatBand(int row, bool newestAtBottom);

// Posts a message under the passport (Core.PassportNick and its fellows):
// reads the board for its newest number n (0 on an empty board) and writes
// the message as number n + 1. Returns n + 1; ok is false when the read or
// the write failed (the write is not tried after a failed read). `again`
// marks a second try of a send that failed: when the board already holds the
// message (the passport's nick, this stamp and text), the service stored the
// first try, and its number comes back with nothing written. `knownNewest`
// is the newest number already seen on the board: a read that shows less
// (a board the service answered for in part) never takes the numbering
// back below it.
int32_t PostChatMessage(WebClient& client, const std::string& address, const std::string& text,
                        const std::string& stamp, bool& ok, bool again = false,
                        int32_t knownNewest = 0);

// The chat values the window reads and writes, kept by the main window's
// chat notice: the newest number known, the newest the player has seen,
// and the window's two options; Save stores them in the chat state file.
struct TChatPort {
    int32_t* ChatLastNumber = nullptr;
    int32_t* ChatShownNumber = nullptr;
    bool* ChatNewestAtBottom = nullptr;
    bool* ChatOpenOnNew = nullptr;
    std::function<void()> SaveChatNoticeState;
};
