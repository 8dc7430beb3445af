/*
 * Talks to the tournament service through form posts and turns its text replies into tables, seats
 * and ratings. A request takes the same path throughout: a function ending in Fields builds the
 * form, Exchange posts it, a parser ending in Reply reads the text, and the outer function turns a
 * failed post, an unreadable reply or an exception into its ok or answered flag.
 * LoadTournamentOpponents builds on the seat request, filling the shared Tour, Game and Online
 * state and writing the players' photos to the History folder. It relies on Tour.TourTable and
 * Game.MySeat being set beforehand.
 */
#include "online/TourServer.h"

#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <exception>
#include <optional>
#include <vector>

#include "core/ClubState.h"
#include "core/Numbers.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "online/Accounts.h"
#include "online/Countries.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/ProgramState.h"

Q_LOGGING_CATEGORY(lcTourServer, "zorvak.online.tournament")

TourServerState Tour;
namespace {
// Assigning a fresh struct resets every field at once, so a field added to TourServerState needs
// no line here.
const TStateReset TourReset([] { Tour = TourServerState{}; });
}

// The address is unscrambled anew on each call, so a caller with several requests does better to
// keep the result, as LoadTournamentOpponents does.
std::string TourServerAddress() {
    return UnscrambleText(Servers.TournamentServerScrambled, Servers.ScrambleKeyTournament);
}

// ---- Bodies ----

namespace {

std::string Num(int64_t v) {
    return std::to_string(v);
}

} // namespace

WebFields TourTablesFields(int32_t gid) {
    return {{"readtable10", Num(gid)}, {"gid", Num(gid)}};
}

// The seat number is part of the key for the player's own fields, while gid, num and can stay
// bare: seat 2 sends "clienton2", "nick2", "score2" and so on. Sex is a single character and goes
// out as a one-letter text; passing it through Num would send its character code instead.
WebFields RegisterSeatFields(int32_t gid, int seat, int table, int action,
                             const TQivClient& player) {
    const std::string s = Num(seat);
    return {{"clienton" + s, "0"},
            {"gid", Num(gid)},
            {"num", Num(table)},
            {"can", Num(action)},
            {"nick" + s, player.Nick},
            {"score" + s, Num(player.Score)},
            {"kon" + s, Num(player.Kon)},
            {"rating" + s, Num(player.Rating)},
            {"country" + s, player.Country},
            {"city" + s, player.City},
            {"sex" + s, std::string(1, player.Sex)},
            {"ip" + s, TrimPublicAddress(player.IP)}};
}

WebFields SeatClientFields(int32_t gid, int seat, int table) {
    return {{"readclient" + Num(seat), "0"}, {"gid", Num(gid)}, {"num", Num(table)}};
}

WebFields ServerInfoFields(int32_t gid) {
    return {{"serverinforead", "0"}, {"gid", Num(gid)}};
}

// Here the game id belongs to the key itself, so gid 7 asks with "readrating7", and the nick says
// whose place is wanted.
WebFields RatingPlaceFields(int32_t gid, const std::string& nick) {
    return {{"readrating" + Num(gid), "0"}, {"nick", nick}};
}

// Cuts blanks and line ends from both ends and leaves those inside alone. For "\r\nab \t" b stops
// at 2 and e at 4, which gives "ab". A text of nothing but blanks moves b up to the end, the
// second loop never runs, and the result is empty.
std::string TrimPublicAddress(std::string_view address) {
    const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    size_t b = 0, e = address.size();
    while (b < e && blank(address[b]))
        ++b;
    while (e > b && blank(address[e - 1]))
        --e;
    return std::string(address.substr(b, e - b));
}

// ---- Replies ----

namespace {

// A first block of at least `fields` fields, in the service's form; the
// empty optional for a reply that is the service's but holds no block
// (a bare "ok", a lone "$"), false for anything else.
bool ServiceRecord(std::string_view reply, size_t fields,
                   std::optional<std::vector<std::string>>& out) {
    out.reset();
    const ServiceReply r = ReadServiceReply(reply);
    if (!r.CarriesData()) return false;
    if (r.Data.empty() || r.Data == "$") return true;
    const auto block = ServiceBlock(reply, '$');
    if (!block) return false;
    auto f = BlockFields(*block);
    // Callers pass the highest field index they read, and index 0 counts too, so 8 asks for at
    // least nine entries. This lets them use their fixed indexes afterwards.
    if (f.size() <= fields) return false;
    out = std::move(f);
    return true;
}

} // namespace

// Fills the tables straight from the rows, without a working copy. When a later row fails, the
// rows before it have already been stored, so the contents count only if the result is true.
bool ReadTourTablesReply(std::string_view reply, TQivTables& tables) {
    const auto rows = ServiceRows(reply, 10);
    if (!rows) return false;
    for (size_t r = 0; r < rows->size(); ++r) {
        // Rows arrive in descending table order: row 0 goes to table 10 and row 9 to table 1.
        TQivTable& t = tables[int(10 - r)];
        const auto f = BlockFields((*rows)[r]);
        // A row short of its fields would free seats the service holds.
        if (f.size() <= 22) return false;
        TakeTextField(f, 2, t.IP);
        if (!TakeNumberField(f, 3, t.Port)) return false;
        TakeTextField(f, 4, t.Free);
        if (!TakeNumberField(f, 5, t.R1)) return false;
        TakeTextField(f, 6, t.R2);
        TakeTextField(f, 7, t.Nick1);
        if (!TakeNumberField(f, 8, t.Score1) || !TakeNumberField(f, 9, t.Kon1) ||
            !TakeNumberField(f, 10, t.Rating1))
            return false;
        TakeTextField(f, 11, t.Country1);
        TakeTextField(f, 12, t.City1);
        TakeTextField(f, 13, t.Sex1);
        TakeTextField(f, 14, t.IP1);
        TakeTextField(f, 15, t.Nick2);
        if (!TakeNumberField(f, 16, t.Score2) || !TakeNumberField(f, 17, t.Kon2) ||
            !TakeNumberField(f, 18, t.Rating2))
            return false;
        TakeTextField(f, 19, t.Country2);
        TakeTextField(f, 20, t.City2);
        TakeTextField(f, 21, t.Sex2);
        TakeTextField(f, 22, t.IP2);
    }
    return true;
}

// Gives 0 for an "ok" mark, 2 for "is" and 1 for anything else. Only 0 and 2 set answered, so 1
// means that the service gave no usable answer.
int ReadRegisterSeatReply(std::string_view reply, bool& answered) {
    answered = false;
    // The mark is the whole head: a page that holds "ok" or "is" somewhere
    // books nothing and takes nothing.
    switch (ReadServiceReply(reply).Mark) {
    case ReplyMark::Ok:
        answered = true;
        return 0;
    case ReplyMark::Is:
        answered = true;
        return 2;
    default:
        return 1;
    }
}

bool ReadSeatClientReply(std::string_view reply, TQivClient& client) {
    std::optional<std::vector<std::string>> record;
    if (!ServiceRecord(reply, 8, record)) return false;
    // A reply without a block is a success that leaves the client as the caller prepared it.
    if (!record) return true;
    const auto& f = *record;
    // The fields are gathered in a copy, so a bad number halfway through leaves the caller's
    // client untouched.
    TQivClient c = client;
    TakeTextField(f, 1, c.Nick);
    if (!TakeNumberField(f, 2, c.Score) || !TakeNumberField(f, 3, c.Kon) ||
        !TakeNumberField(f, 4, c.Rating))
        return false;
    TakeTextField(f, 5, c.Country);
    TakeTextField(f, 6, c.City);
    // An empty field keeps the earlier value, since there is no first character to take.
    if (const auto sex = FieldAt(f, 7); sex && !sex->empty()) c.Sex = (*sex)[0];
    TakeTextField(f, 8, c.IP);
    client = c;
    return true;
}

bool ReadServerInfoReply(std::string_view reply, char& state, std::string& text) {
    std::optional<std::vector<std::string>> record;
    if (!ServiceRecord(reply, 2, record)) return false;
    if (!record) return true;
    const auto& f = *record;
    if (const auto s = FieldAt(f, 1); s && !s->empty()) state = (*s)[0];
    TakeTextField(f, 2, text);
    return true;
}

bool ReadRatingPlaceReply(std::string_view reply, int32_t& score, int32_t& games, int32_t& rating) {
    std::optional<std::vector<std::string>> record;
    if (!ServiceRecord(reply, 3, record)) return false;
    if (!record) return true;
    const auto& f = *record;
    // All three numbers must read before any is handed over, so the caller never sees a mix of old
    // and new values.
    int32_t s = score, g = games, r = rating;
    if (!TakeNumberField(f, 1, s) || !TakeNumberField(f, 2, g) || !TakeNumberField(f, 3, r))
        return false;
    score = s;
    games = g;
    rating = r;
    return true;
}

// ---- Requests ----

namespace {

// Returns the reply text, or nothing when the post failed. The text is not judged here; that is
// left to the parsers.
std::optional<std::string> Exchange(WebClient& http, const std::string& url, WebBody form,
                                    const WebFields& fields, const char* what) {
    const WebReply r = http.Post(url, form, fields);
    if (!r.ok) {
        qCDebug(lcTourServer) << what << "failed";
        return std::nullopt;
    }
    return r.text;
}

} // namespace

void ReadTourTables(WebClient& http, const std::string& url, int32_t gid, TQivTables& tables,
                    bool& ok) {
    ok = false;
    // Blanked before the request, so a failed post leaves empty tables rather than those of an
    // earlier read.
    tables.Fill(TQivTable{});
    try {
        // Has to be created before the exchange and live through it, as the timeout object covers
        // the scope it stands in.
        const WebTimeouts shortWait(http, TourTablesReadTimeoutMs);
        const auto reply =
            Exchange(http, url, WebBody::List, TourTablesFields(gid), "ReadTourTables");
        ok = reply && ReadTourTablesReply(*reply, tables);
    } catch (const std::exception&) {
        ok = false;
    }
}

int RegisterSeat(WebClient& http, const std::string& url, int32_t gid, int seat, int table,
                 int action, const TQivClient& player, bool& answered) {
    answered = false;
    try {
        const auto reply =
            Exchange(http, url, WebBody::Text, RegisterSeatFields(gid, seat, table, action, player),
                     "RegisterSeat");
        if (reply) return ReadRegisterSeatReply(*reply, answered);
    } catch (const std::exception&) {
    }
    // Reached after a failed post or an exception; answered is still false, just as for a reply
    // with an unknown mark.
    return 1;
}

void ReadSeatClient(WebClient& http, const std::string& url, int32_t gid, int seat, int table,
                    TQivClient& client, bool& ok) {
    ok = false;
    client.Nick.clear();
    client.Rating = 0;
    client.Country.clear();
    client.City.clear();
    client.Sex = 'M';
    try {
        const auto reply = Exchange(http, url, WebBody::List, SeatClientFields(gid, seat, table),
                                    "ReadSeatClient");
        ok = reply && ReadSeatClientReply(*reply, client);
    } catch (const std::exception&) {
        ok = false;
    }
}

// Returns the state letter, with 'X' standing for no state read. A reply without a block also
// gives 'X' and an empty text, but with ok true, so ok is what tells the two cases apart.
char ReadServerInfo(WebClient& http, const std::string& url, int32_t gid, std::string& text,
                    bool& ok) {
    ok = false;
    char state = 'X';
    text.clear();
    try {
        const auto reply =
            Exchange(http, url, WebBody::List, ServerInfoFields(gid), "ReadServerInfo");
        ok = reply && ReadServerInfoReply(*reply, state, text);
        if (!ok) {
            state = 'X';
            text.clear();
        }
    } catch (const std::exception&) {
        ok = false;
    }
    return state;
}

int32_t ReadRatingPlace(WebClient& http, const std::string& url, int32_t gid,
                        const std::string& nick, int32_t& games, int32_t& rating, bool& ok) {
    ok = false;
    // Stays -1 when the read fails or the reply holds no block. In both cases games and rating
    // keep the values the caller passed in.
    int32_t score = -1;
    try {
        const auto reply =
            Exchange(http, url, WebBody::Text, RatingPlaceFields(gid, nick), "ReadRatingPlace");
        ok = reply && ReadRatingPlaceReply(*reply, score, games, rating);
    } catch (const std::exception&) {
        ok = false;
    }
    return score;
}

// ---- The opponents' photos ----

bool IsHistoryPhotoNick(const std::string& nick) {
    return !nick.empty() && RatePassportText(nick, PassportKey) != 1;
}

QString HistoryPhotoPath(const std::string& nick) {
    return Folders::ProgramFolder() + QStringLiteral("History/") + CodePage::ToUnicode(nick) +
           QStringLiteral(".bmp");
}

namespace {

// The program's picture of a player without a photo; a plain silhouette
// when the picture cannot be loaded, so a file is still written.
QImage NoPhotoPicture(char sex) {
    QImage png;
    if (LoadPngFromModule(sex == 'M' ? QStringLiteral("GAcNoM") : QStringLiteral("GAcNoF"),
                          QString(), png) &&
        !png.isNull())
        return png;
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(sex == 'M' ? QColor(0x40, 0x60, 0xA0) : QColor(0xA0, 0x40, 0x80));
    p.drawEllipse(QRect(20, 8, 20, 20));
    p.drawRoundedRect(QRect(12, 32, 36, 28), 8, 8);
    return img;
}

} // namespace

void LoadTournamentOpponents(int count) {
    // Any other count leaves the seats, names and photos as they were.
    if (count != 2) return;
    const int table = Tour.TourTable;
    // Entry 1 is the opponent's seat, entry 2 the own.
    const int opponentSeat = Game.MySeat == 1 ? 2 : 1;
    // The two seats add up to 3: with MySeat 1 the opponent has seat 2 and the own seat is 3 - 2 =
    // 1.
    const int ownSeat = 3 - opponentSeat;
    bool read[3] = {false, false, false};
    const std::string url = TourServerAddress();
    ReadSeatClient(SharedWebClient(), url, OnlineGameId, opponentSeat, table, Tour.SeatClients[1],
                   read[1]);
    ReadSeatClient(SharedWebClient(), url, OnlineGameId, ownSeat, table, Tour.SeatClients[2],
                   read[2]);

    Game.PlayerNames[1] = Tour.SeatClients[1].Nick;
    // The own name comes from the club slot and not from the service, so it is there even when the
    // seat could not be read.
    Game.PlayerNames[2] = TrimRight(Club.CurrentSlot[0]);

    QDir().mkpath(Folders::ProgramFolder() + QStringLiteral("History"));
    for (int e = 1; e <= 2; ++e) {
        const TQivClient& c = Tour.SeatClients[e];
        QImage picture;
        if (read[e] && DownloadAvatar(c.Nick, uint8_t(10 + e))) picture = Online.SeatAvatars[e];
        if (picture.isNull()) picture = NoPhotoPicture(c.Sex);
        // A seat whose read failed has an empty nick and ends here, without a file; the loop still
        // goes on to the other player.
        if (!IsHistoryPhotoNick(c.Nick)) {
            qCInfo(lcTourServer) << "no photo file for a nick that cannot name a file";
            continue;
        }
        if (!picture.convertToFormat(QImage::Format_RGB32).save(HistoryPhotoPath(c.Nick), "BMP"))
            qCWarning(lcTourServer) << "the photo file could not be written";
    }
    // The avatars served only as a passage to the files, so both are released once the loop is
    // done.
    Online.SeatAvatars[1] = QImage();
    Online.SeatAvatars[2] = QImage();
}
