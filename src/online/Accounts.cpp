/*
 * Carries out the requests of the accounts service, fetches members' photos and reads the user
 * file. Each request function turns its arguments into named fields and sends them through
 * Exchange, then gives the reply text to a reader or mark check that decides whether it counts. A
 * missing reply, a rejected one and a std::exception all end as an ordinary result: a false flag
 * or a fallback value. The requests work only on what the caller passes in, with
 * AccountServerAddress supplying the plain address; DownloadAvatar is the one function here that
 * writes shared state, the pictures in Online.
 */
#include "online/Accounts.h"

#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <exception>

#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "online/OnlineState.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"

Q_LOGGING_CATEGORY(lcAccounts, "zorvak.online.accounts")

// ---- Requests ----

namespace {

// For whole numbers only. Ratings go through FormatDecimalDot instead, because std::to_string on a
// double writes six decimals with the locale's mark.
std::string Num(int32_t v) {
    return std::to_string(v);
}

// Posts and hands back the reply text, or nothing when no reply went through.
std::optional<std::string> Exchange(WebClient& http, const std::string& url, WebBody form,
                                    const WebFields& fields, const char* what) {
    const WebReply r = http.Post(url, form, fields);
    // An empty optional means that no reply went through. A reply with an empty body is still a
    // reply, and the caller's reader has to judge it.
    if (!r.ok) {
        // Only the request's name is logged, since the fields can hold a password.
        qCDebug(lcAccounts) << what << "failed";
        return std::nullopt;
    }
    return r.text;
}

} // namespace

// Sends the account's texts, the sex as a one-character string and the three numbers as decimal
// text; PwC and Info stay behind. ReadRegisterReply turns the answer into the result code.
int RegisterAccount(WebClient& http, const std::string& url, const TQivUser& user) {
    try {
        const auto reply = Exchange(http, url, WebBody::Text,
                                    {{"nick", user.Nick},
                                     {"pw", user.Pw},
                                     {"city", user.City},
                                     {"country1", user.Country1},
                                     {"country2", user.Country2},
                                     {"sex", std::string(1, user.Sex)},
                                     {"email", user.EMail},
                                     {"dater", user.DateR},
                                     {"R01", user.R01},
                                     {"R02", user.R02},
                                     {"R03", user.R03},
                                     {"R04", Num(user.R04)},
                                     {"R05", Num(user.R05)},
                                     {"R06", Num(user.R06)}},
                                    "RegisterAccount");
        if (reply) return ReadRegisterReply(*reply);
    } catch (const std::exception&) {
    }
    // Reached without a reply or after an exception, so both look to the caller like an answer
    // that was not understood.
    return 2;
}

// Overwrites `user` before anything is sent. ReadLogInReply leaves `user` alone when it returns
// false, so after a failed log-in the record holds the nick and password tried plus the
// placeholders below, never fields of an earlier account. PwC and Info are not reset here.
void LogIn(WebClient& http, const std::string& url, const std::string& nick,
           const std::string& password, TQivUser& user, bool& ok) {
    ok = false;
    user.Nick = nick;
    user.Pw = password;
    user.City = user.Country1 = user.Country2 = user.EMail = '#';
    user.R01 = user.R02 = user.R03 = '#';
    user.Sex = '#';
    user.DateR = "00.00.0000";
    user.R04 = user.R05 = user.R06 = 0;
    try {
        // WebBody::List goes with the requests whose reply is read as blocks or rows; those
        // answered by a mark or a single number use WebBody::Text.
        const auto reply = Exchange(http, url, WebBody::List,
                                    {{"nick", nick}, {"pw", password}, {"label0", "0"}}, "LogIn");
        // The && stops at a missing reply, so the empty optional is never dereferenced. The other
        // requests rely on the same order.
        ok = reply && ReadLogInReply(*reply, user);
    } catch (const std::exception&) {
        ok = false;
    }
}

void ReadTopTen(WebClient& http, const std::string& url, const std::string& prefix,
                TQivTop10Rows& rows, bool& ok) {
    ok = false;
    // Emptied before the request, so a failure shows ten empty rows rather than the table of an
    // earlier call.
    rows.Fill(TQivTop10{});
    try {
        const auto reply =
            Exchange(http, url, WebBody::List, {{prefix + "kon", "0"}}, "ReadTopTen");
        ok = reply && ReadTopTenReply(*reply, rows);
    } catch (const std::exception&) {
        ok = false;
    }
}

int32_t ReadPlaceByRating(WebClient& http, const std::string& url, const std::string& prefix,
                          double rating, bool& ok) {
    ok = false;
    try {
        // The rating travels as text with a dot whatever the locale: 1500.5 goes out as "1500.5".
        const auto reply =
            Exchange(http, url, WebBody::Text, {{prefix + "rating", FormatDecimalDot(rating)}},
                     "ReadPlaceByRating");
        if (!reply) return -1;
        // The place is the number ServiceTailNumber finds in the reply. Without one the result is
        // -1 and ok stays false.
        if (const auto place = ServiceTailNumber(*reply)) {
            ok = true;
            return *place;
        }
    } catch (const std::exception&) {
    }
    return -1;
}

// Works like ReadPlaceByRating but names no account and no game prefix; -1 again stands for no
// answer.
int32_t ReadMemberCount(WebClient& http, const std::string& url, bool& ok) {
    ok = false;
    try {
        const auto reply = Exchange(http, url, WebBody::Text, {{"label1", "0"}}, "ReadMemberCount");
        if (!reply) return -1;
        if (const auto count = ServiceTailNumber(*reply)) {
            ok = true;
            return *count;
        }
    } catch (const std::exception&) {
    }
    return -1;
}

// A result of 0 is a real balance only when ok is true, because every failure returns 0 as well.
int32_t ReadQivsBalance(WebClient& http, const std::string& url, const std::string& nick, bool& ok,
                        bool* refused) {
    ok = false;
    if (refused) *refused = false;
    try {
        const auto reply = Exchange(http, url, WebBody::List,
                                    {{"nick", nick}, {"labelqivread", "0"}}, "ReadQivsBalance");
        if (!reply) return 0;
        // Set before the balance is parsed, since a refusal holds no balance and would otherwise
        // look like a damaged reply. Without a reply the function has already returned with
        // `refused` false.
        if (refused) *refused = ReplyIs(*reply, ReplyMark::No);
        if (const auto balance = ReadBalanceReply(*reply)) {
            ok = true;
            return *balance;
        }
    } catch (const std::exception&) {
    }
    return 0;
}

// Returns the same value as it leaves in ok. The new balance is not reported, so a caller that
// needs it must ask ReadQivsBalance. False does not prove that nothing was stored: the reply may
// have been lost after the service acted.
bool ChangeQivsBalance(WebClient& http, const std::string& url, const std::string& nick,
                       int32_t change, bool& ok) {
    ok = false;
    try {
        // The service's wire form: the nick alone names the account.
        const auto reply = Exchange(http, url, WebBody::Text,
                                    {{"nick", nick}, {"labelqivsave", "0"}, {"R04", Num(change)}},
                                    "ChangeQivsBalance");
        ok = reply && ReplyIs(*reply, ReplyMark::Ok);
    } catch (const std::exception&) {
        ok = false;
    }
    return ok;
}

// On failure `info` keeps what the caller had in it, so ok must be checked before the texts are
// taken as this nick's.
void ReadProfileInfo(WebClient& http, const std::string& url, const std::string& nick,
                     TInfo14& info, bool& ok) {
    ok = false;
    try {
        const auto reply = Exchange(http, url, WebBody::List,
                                    {{"nick", nick}, {"labelinforead", "0"}}, "ReadProfileInfo");
        ok = reply && ReadProfileReply(*reply, info);
    } catch (const std::exception&) {
        ok = false;
    }
}

// Sends all fourteen texts every time, empty ones included, so `info` should be complete before
// the call. The field names are the wire's and differ from the members in places: Name1 travels as
// "namei".
bool SaveProfileInfo(WebClient& http, const std::string& url, const std::string& nick,
                     const TInfo14& info, bool& ok) {
    ok = false;
    try {
        // The service's wire form: the nick alone names the account.
        const auto reply = Exchange(http, url, WebBody::Text,
                                    {{"nick", nick},
                                     {"labelinfosave", "0"},
                                     {"namei", info.Name1},
                                     {"name2", info.Name2},
                                     {"about", info.About},
                                     {"telephone", info.Telephone},
                                     {"emailo", info.EMailO},
                                     {"website", info.WebSite},
                                     {"skype", info.Skype},
                                     {"ok", info.OK},
                                     {"vk", info.VK},
                                     {"telegram", info.Telegram},
                                     {"facebook", info.FaceBook},
                                     {"twitter", info.Twitter},
                                     {"instagramm", info.Instagramm},
                                     {"youtube", info.YouTube}},
                                    "SaveProfileInfo");
        ok = reply && ReplyIs(*reply, ReplyMark::Ok);
    } catch (const std::exception&) {
        ok = false;
    }
    return ok;
}

void ReadGameRecord(WebClient& http, const std::string& url, const std::string& nick,
                    const std::string& password, const std::string& prefix, TQivGame& game,
                    bool& ok) {
    ok = false;
    try {
        const auto reply =
            Exchange(http, url, WebBody::List,
                     {{"nick", nick}, {"pw", password}, {prefix + "best", "0"}}, "ReadGameRecord");
        // Only a reply that went through without a refusal counts; otherwise
        // the caller's record stays as it was.
        ok = reply && ReadGameRecordReply(*reply, game);
    } catch (const std::exception&) {
        ok = false;
    }
}

// The nick and password go under fixed names, while each value of the record has the game's prefix
// before its field name; with the prefix "x", Kon is sent as "xkon". True needs the service's own
// "ok", not just a reply.
bool SaveGameRecord(WebClient& http, const std::string& url, const std::string& nick,
                    const std::string& password, const std::string& prefix, const TQivGame& game) {
    try {
        const auto reply = Exchange(http, url, WebBody::Text,
                                    {{"nick", nick},
                                     {"pw", password},
                                     {prefix + "kon", Num(game.Kon)},
                                     {prefix + "best", Num(game.Best)},
                                     {prefix + "rating", FormatDecimalDot(game.Rating)},
                                     {prefix + "ses", Num(game.Sessions)},
                                     {prefix + "konl", Num(game.KonL)},
                                     {prefix + "score", Num(game.Score)},
                                     {prefix + "R1", Num(game.R1)},
                                     {prefix + "R2", game.R2}},
                                    "SaveGameRecord");
        return reply && ReplyIs(*reply, ReplyMark::Ok);
    } catch (const std::exception&) {
    }
    return false;
}

// Unscrambled afresh on each call and not kept, so a changed Core.AccountServer counts from the
// next call. DownloadAvatar uses the same key for the photo folder.
std::string AccountServerAddress() {
    return UnscrambleText(Core.AccountServer, Servers.ScrambleKeyAccounts);
}

// ---- Photos ----

std::string AvatarUrl(const std::string& folder, const std::string& nick) {
    // Percent-encoded, so a nick can never leave the folder or change the
    // address.
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = CodePage::ToUnicode(nick).toUtf8();
    std::string url = folder;
    for (const char ch : utf8) {
        // Where char is signed, a byte above 127 is negative and would index before `hex`;
        // unsigned, it stays within 0 to 255.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            url += char(c);
        } else {
            // High half first: the byte 0xD0 gives hex[13] and hex[0], so "%D0". A blank becomes
            // "%20" and a slash "%2F".
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url + ".jpg";
}

// Picks the target first, so an unknown slot returns false without a download.
bool DownloadAvatar(const std::string& nick, uint8_t slot) {
    QImage* target = nullptr;
    switch (slot) {
    case 1:
        target = &Online.OwnAvatar;
        break;
    case 2:
        target = &Online.PresidentAvatar;
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        // Slots 11 to 14 become indexes 1 to 4.
        target = &Online.SeatAvatars[slot - 10];
        break;
    default:
        return false;
    }
    try {
        const std::string folder = UnscrambleText(Online.AvatarFolder, Servers.ScrambleKeyAccounts);
        HttpClient client;
        const HttpResponse r = client.Get(AvatarUrl(folder, nick));
        if (!r.ok) return false;
        // Decoded into a local picture and moved only on success, so damaged data cannot wipe the
        // picture already shown. Only JPEG data is accepted.
        QImage picture;
        if (!picture.loadFromData(reinterpret_cast<const uchar*>(r.body.data()), int(r.body.size()),
                                  "JPEG"))
            return false;
        *target = std::move(picture);
        return true;
    } catch (const std::exception&) {
    }
    return false;
}

// ---- The user file ----

bool ReadUserFile(std::string& nick, std::string& scrambledPassword) {
    nick.clear();
    scrambledPassword.clear();
    // Plain concatenation, so SharedFolder has to end with a separator.
    const QString path = Folders::SharedFolder() + QStringLiteral("QivUser.qiv");
    if (!QFile::exists(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) && !file.open(QIODevice::ReadOnly)) return false;
    // Three short lines; a longer line is cut rather than read without end.
    constexpr qint64 maxLine = 4096;
    // Strips the line end in either form, "\n" or "\r\n", so the comparison with the heading works
    // for both. Past the end of the file it yields an empty string.
    auto line = [&file] {
        std::string s = file.readLine(maxLine).toStdString();
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    };
    if (line() != "Qiv User File") return false;
    // Each call moves the file on by one line, so the nick must be read before the password. A
    // file that stops after the heading still returns true, with both outputs empty.
    const std::string n = line();
    const std::string p = line();
    nick = n;
    scrambledPassword = p;
    return true;
}
