#pragma once
// The club's account records and the requests of the accounts service:
// sign-up, log-in, the rating top ten, places, balances, profiles and the
// game record of this game, plus the members' photos and the user file.
// Requests never throw and never show anything: they report through their
// result and success flag.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/RatingRules.h"
#include "online/WebTransport.h"
#include "platform/Array1.h"

// The fourteen profile texts of a member (8-bit).
struct TInfo14 {
    std::string Name1, Name2, About, Telephone, EMailO, Skype, WebSite, OK, VK, Telegram, FaceBook,
        Twitter, Instagramm, YouTube;
    bool operator==(const TInfo14&) const = default;
};

// One online account.
struct TQivUser {
    std::string Nick;
    std::string Pw; // plain; never logged
    std::string City;
    std::string Country1; // the country's key (blank-free short name)
    std::string Country2; // the five-character country code
    char Sex = 'M';       // 'M' or 'W'
    std::string EMail;
    std::string DateR = "00.00.0000";
    std::string R01, R02, R03;
    int32_t R04 = 0; // the Qivs balance
    int32_t R05 = 0, R06 = 0;
    std::string PwC; // the password scrambled under the accounts key
    TInfo14 Info;
    bool operator==(const TQivUser&) const = default;
};

// One row of the account rating table; an empty row has an empty Nick.
struct TQivTop10 {
    std::string Nick, City, Country; // Country: the five-character code
    char Sex = 'M';
    double Rating = 0.0;
    bool operator==(const TQivTop10&) const = default;
};

using TQivTop10Rows = Array1<TQivTop10, 10>;

// ---- Number helpers ----

// The rating as the service stores it: up to 15 significant digits, '.' as
// the decimal mark, no trailing zeros; magnitudes below 0.00001 give "0".
std::string FormatDecimalDot(double x);

// ---- Reading the replies (pure, never throw; the requests use them) ----
// Each takes a reply only in the service's own form (ReadServiceReply):
// a page that merely holds the letters of a mark is no answer.

// 0 created (the head "ok"), 1 nick taken (the head "is"), 2 anything else.
int ReadRegisterReply(std::string_view reply);
// Fills `user` from the account's block: all twelve fields, a sex and
// three numbers. False for anything else, and then `user` is unchanged.
bool ReadLogInReply(std::string_view reply, TQivUser& user);
// Empties the ten rows, then fills one per row. False, with the rows left
// empty, for a reply that is not a whole table of seven-field rows or holds
// a damaged rating.
bool ReadTopTenReply(std::string_view reply, TQivTop10Rows& rows);
// The balance of the first block; nothing for a refusal, a foreign reply or
// a block that is no number.
std::optional<int32_t> ReadBalanceReply(std::string_view reply);
// Fills the fourteen texts of the block; false, with `info` untouched, for
// a refusal or a reply without a whole block of fourteen.
bool ReadProfileReply(std::string_view reply, TInfo14& info);
// Clears Kon, Score, Sessions, Rating, R1, PlayNow and R2 and fills the
// record from the block (a bare "ok": no record yet). False for anything
// else, and then `game` is left exactly as it was.
bool ReadGameRecordReply(std::string_view reply, TQivGame& game);

// ---- Requests: client, accounts address (plain), then the request's own values ----

// 0 created, 1 nick taken, 2 failed.
int RegisterAccount(WebClient& http, const std::string& url, const TQivUser& user);
void LogIn(WebClient& http, const std::string& url, const std::string& nick,
           const std::string& password, TQivUser& user, bool& ok);
void ReadTopTen(WebClient& http, const std::string& url, const std::string& prefix,
                TQivTop10Rows& rows, bool& ok);
int32_t ReadPlaceByRating(WebClient& http, const std::string& url, const std::string& prefix,
                          double rating, bool& ok);
int32_t ReadMemberCount(WebClient& http, const std::string& url, bool& ok);
// `refused`, when given, is set when the service answered "no" (it has no
// member of that nick), apart from a reply that did not come.
int32_t ReadQivsBalance(WebClient& http, const std::string& url, const std::string& nick, bool& ok,
                        bool* refused = nullptr);
// The service identifies this write by the nick alone.
bool ChangeQivsBalance(WebClient& http, const std::string& url, const std::string& nick,
                       int32_t change, bool& ok);
void ReadProfileInfo(WebClient& http, const std::string& url, const std::string& nick,
                     TInfo14& info, bool& ok);
// The service identifies this write by the nick alone.
bool SaveProfileInfo(WebClient& http, const std::string& url, const std::string& nick,
                     const TInfo14& info, bool& ok);
// ok is true only when a reply went through without a refusal; on failure the
// caller must not save `game` back over the account's record.
void ReadGameRecord(WebClient& http, const std::string& url, const std::string& nick,
                    const std::string& password, const std::string& prefix, TQivGame& game,
                    bool& ok);
bool SaveGameRecord(WebClient& http, const std::string& url, const std::string& nick,
                    const std::string& password, const std::string& prefix, const TQivGame& game);

// The accounts address in plain form: Core.AccountServer unscrambled.
std::string AccountServerAddress();

// ---- Photos and the user file ----

// Fetches `nick`.jpg from the members' photo folder into the picture of the
// slot (1 own, 2 president, 11-14 the tournament seats). False, with the
// picture unchanged, when the download or the decoding fails.
bool DownloadAvatar(const std::string& nick, uint8_t slot);
// The photo address of a nick: the folder (unscrambled) + percent-encoded
// nick + ".jpg".
std::string AvatarUrl(const std::string& folder, const std::string& nick);

// Reads "QivUser.qiv" in the folder above the program folder: line 1 "Qiv
// User File", then the nick and the scrambled password. Both outputs are
// emptied first; false for a missing, unreadable or foreign file.
bool ReadUserFile(std::string& nick, std::string& scrambledPassword);
