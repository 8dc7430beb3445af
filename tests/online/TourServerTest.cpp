// The tournament service's bodies and reply readers on fixture strings, the
// requests against the fake service over loopback, and the opponents'
// photo files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include "core/ClubState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "fakes/FakeTourServer.h"
#include "online/OnlineState.h"
#include "online/TourServer.h"
#include "support/TempFolder.h"

namespace {

// Both builders take the same ordered fields but join them differently: the text form puts "&"
// between fields and percent-encodes values, the list form puts "&&" between them.
std::string Joined(const WebFields& f, WebBody form) {
    return form == WebBody::Text ? BuildTextBody(f) : BuildListBody(f);
}

} // namespace

TEST(TourServerBodies, SendTheFieldsInTheirOrder) {
    // The values are positional: nick, score, kon, rating, country, city, sex and address, in the
    // order the register body below sends them.
    TQivClient me{"Ann&Co", 120, 7, 1500, "1-024", "Rome", 'W', "93.1.2.3\r\n"};
    const struct {
        WebFields fields;
        WebBody form;
        std::string wire;
    } cases[] = {
        {TourTablesFields(32), WebBody::List, "readtable10=32&&gid=32"},
        {SeatClientFields(32, 2, 7), WebBody::List, "readclient2=0&&gid=32&&num=7"},
        {ServerInfoFields(32), WebBody::List, "serverinforead=0&&gid=32"},
        {RatingPlaceFields(32, "Ann"), WebBody::Text, "readrating32=0&nick=Ann"},
        // The typed "&" cannot make a field of its own; the address loses
        // the line end the public-address page gives it.
        {RegisterSeatFields(32, 2, 7, SeatTake, me), WebBody::Text,
         "clienton2=0&gid=32&num=7&can=1&nick2=Ann%26Co&score2=120&kon2=7&rating2=1500&"
         "country2=1-024&city2=Rome&sex2=W&ip2=93.1.2.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(c.fields, c.form), c.wire);
    // Both ends are trimmed, the leading space as well as the line end.
    EXPECT_EQ(TrimPublicAddress(" 93.1.2.3\r\n"), "93.1.2.3");
}

TEST(TourServerReplies, TablesFillFromTableTenDown) {
    TQivTables tables;
    // A record runs from "$" to "*": six values for the table itself, then eight for each of its
    // two seats, from the nick to the address. The record numbered 1 belongs in tables[10] and the
    // one numbered 2 in tables[9]. An unoccupied seat carries "X" as its nick.
    const std::string row10 = "$1 10.0.0.9 5000 F 3 R Ann 120 7 1500 1-024 Rome W 1.2.3.4 "
                              "X 0 0 0 X X M X*";
    const std::string row9 = "$2 10.0.0.8 5001 F 0 R X 0 0 0 X X M X Bob 5 1 900 2-001 Oslo M "
                             "5.6.7.8*";
    ASSERT_TRUE(ReadTourTablesReply("ok" + row10 + row9, tables));
    EXPECT_EQ(tables[10].IP, "10.0.0.9");
    EXPECT_EQ(tables[10].Port, 5000);
    EXPECT_EQ(tables[10].Nick1, "Ann");
    EXPECT_EQ(tables[10].Rating1, 1500);
    EXPECT_EQ(tables[10].Sex1, "W");
    EXPECT_EQ(tables[10].Nick2, "X");
    EXPECT_EQ(tables[9].Nick2, "Bob");
    EXPECT_EQ(tables[9].IP2, "5.6.7.8");
    // Tables the reply has no record for keep their default values.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(tables[n], TQivTable{}) << n;

    // A bad number ends the read; what came before stays.
    TQivTables bad;
    // Here "port" stands where the number belongs. Values are stored as they are read, so table 9
    // already has its address when the read stops and its port stays 0. A false result can
    // therefore leave a half-filled table behind.
    EXPECT_FALSE(ReadTourTablesReply(
        row10 + "$2 10.0.0.8 port F 0 R X 0 0 0 X X M X X 0 0 0 X X M X*", bad));
    EXPECT_EQ(bad[10].Nick1, "Ann");
    EXPECT_EQ(bad[9].IP, "10.0.0.8");
    EXPECT_EQ(bad[9].Port, 0);
}

TEST(TourServerReplies, PairsBlocksAndNumbers) {
    // Only a reply that is exactly "ok" (0, seat taken) or "is" (2, seat occupied) counts as an
    // answer; everything else gives 1. The last row contains both words, "is" in "This" and "ok"
    // in "cookies", so a substring search would misread it.
    const struct {
        const char* reply;
        int result;
        bool answered;
    } seats[] = {{"ok", 0, true},
                 {"is", 2, true},
                 {"no", 1, false},
                 {"", 1, false},
                 {"ok is", 1, false},
                 {"<html>ok</html>", 1, false},
                 {"This network uses cookies", 1, false}};
    for (const auto& c : seats) {
        // Starting from the opposite of the expected value makes the check fail if the reader
        // never sets the flag.
        bool answered = !c.answered;
        EXPECT_EQ(ReadRegisterSeatReply(c.reply, answered), c.result) << c.reply;
        EXPECT_EQ(answered, c.answered) << c.reply;
    }

    TQivClient client;
    // The sex is a single character, so "Male" is kept as 'M'.
    ASSERT_TRUE(ReadSeatClientReply("$Bob 5 1 900 2-001 Oslo Male 5.6.7.8$", client));
    EXPECT_EQ(client, (TQivClient{"Bob", 5, 1, 900, "2-001", "Oslo", 'M', "5.6.7.8"}));
    EXPECT_FALSE(ReadSeatClientReply("$Bob five$", client));

    char state = 'X';
    std::string text;
    ReadServerInfoReply("$1 Welcome_to_the_club$", state, text);
    EXPECT_EQ(state, '1');
    EXPECT_EQ(text, "Welcome_to_the_club");

    // The start values differ from those in the valid block, so an unwanted write shows. A plain
    // "ok" returns true yet leaves the score at -1: success alone does not mean that a record was
    // found.
    int32_t score = -1, games = 4, rating = 44;
    // The service's reply without a record, then text that is not its.
    ASSERT_TRUE(ReadRatingPlaceReply("ok", score, games, rating));
    EXPECT_EQ(score, -1);
    EXPECT_FALSE(ReadRatingPlaceReply("no block", score, games, rating));
    // A well-formed block inside a page is still refused, and a refused reply changes none of the
    // three values.
    EXPECT_FALSE(ReadRatingPlaceReply("<html>$1320 8 1510$</html>", score, games, rating));
    EXPECT_EQ(score, -1);
    EXPECT_EQ(games, 4);
    EXPECT_EQ(rating, 44);
    ASSERT_TRUE(ReadRatingPlaceReply("$1320 8 1510$", score, games, rating));
    EXPECT_EQ(score, 1320);
    EXPECT_EQ(games, 8);
    EXPECT_EQ(rating, 1510);
}

class TourService : public testing::Test {
protected:
    // The globals are reset first, because resetting Online afterwards would wipe the photo folder
    // set here. The two addresses are scrambled with different keys: the tournament key for the
    // service, the accounts key for the photo folder.
    void SetUp() override {
        Game = GameState{};
        Tour = TourServerState{};
        Online = OnlineState{};
        Servers.TournamentServerScrambled = ScrambleText(fake.Url(), Servers.ScrambleKeyTournament);
        Online.AvatarFolder = ScrambleText(fake.PhotoFolder(), Servers.ScrambleKeyAccounts);
    }
    // The scrambled address points at this fixture's fake, which ends with the test, so it must
    // not remain for later tests.
    void TearDown() override { Servers = ServerConfig{}; }

    TempProgramFolder folder;
    FakeTourServer fake;
    WebClient http;
};

TEST_F(TourService, SeatsAreTakenReadAndRefused) {
    fake.SetTable(1, "127.0.0.1", 6000);
    bool answered = false;
    const TQivClient ann{"Ann", 120, 7, 1500, "1-024", "Rome", 'W', "1.2.3.4\r\n"};
    // The numbers after 32 are the seat and then the table, so Ann takes seat 1 of table 3. That
    // is why she appears below as Nick1 of tables[3], and why Bob's attempt at the same seat
    // returns 2.
    EXPECT_EQ(RegisterSeat(http, TourServerAddress(), 32, 1, 3, SeatTake, ann, answered), 0);
    EXPECT_TRUE(answered);
    const TQivClient bob{"Bob", 5, 1, 900, "2-001", "Oslo", 'M', "5.6.7.8"};
    EXPECT_EQ(RegisterSeat(http, TourServerAddress(), 32, 1, 3, SeatTake, bob, answered), 2);

    TQivClient read;
    bool ok = false;
    ReadSeatClient(http, TourServerAddress(), 32, 1, 3, read, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read, (TQivClient{"Ann", 120, 7, 1500, "1-024", "Rome", 'W', "1.2.3.4"}));

    TQivTables tables;
    ReadTourTables(http, TourServerAddress(), 32, tables, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(tables[1].Port, 6000);
    EXPECT_EQ(tables[3].Nick1, "Ann");
    // Seat 2 was never taken, so it still reads as "X".
    EXPECT_EQ(tables[3].Nick2, "X");

    fake.SetServerInfo('0', "Closed_today");
    std::string text;
    EXPECT_EQ(ReadServerInfo(http, TourServerAddress(), 32, text, ok), '0');
    EXPECT_EQ(text, "Closed_today");

    fake.SetRecord({"Ann", "", "", "W", "", 1320, 8, 1510});
    int32_t games = 0, rating = 0;
    // The score is the return value; games and rating come back through the references.
    EXPECT_EQ(ReadRatingPlace(http, TourServerAddress(), 32, "Ann", games, rating, ok), 1320);
    EXPECT_TRUE(ok);
    EXPECT_EQ(games, 8);
}

TEST_F(TourService, FailedRequestsKeepTheirDefaults) {
    fake.Stop();
    bool ok = true, answered = true;
    TQivTables tables;
    // A leftover nick shows that the tables are cleared even when the request fails, so old seats
    // cannot pass for current ones.
    tables[4].Nick1 = "stale";
    ReadTourTables(http, TourServerAddress(), 32, tables, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(tables[4], TQivTable{});
    // A dead service gives the same 1 as an unusable reply.
    EXPECT_EQ(RegisterSeat(http, TourServerAddress(), 32, 1, 1, SeatTake, {}, answered), 1);
    EXPECT_FALSE(answered);
    std::string text = "old";
    EXPECT_EQ(ReadServerInfo(http, TourServerAddress(), 32, text, ok), 'X');
    EXPECT_TRUE(text.empty());
    // Unlike the tables and the info text, which are emptied on failure, the caller's number of
    // games is left as it was.
    int32_t games = 3, rating = 4;
    EXPECT_EQ(ReadRatingPlace(http, TourServerAddress(), 32, "Ann", games, rating, ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(games, 3);
}

TEST_F(TourService, OpponentsPhotosAreSavedUnderSafeNicksOnly) {
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG");

    // The last two nicks are unfit as file names: "../Bad" would climb out of the History folder
    // and "C:evil" would name a drive on Windows.
    const struct {
        std::string opponent;
        bool withPhoto;
        bool fileWritten;
    } cases[] = {
        {"Bob", true, true},
        {"Eve", false, true}, // the no-photo picture
        {"../Bad", true, false},
        {"C:evil", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opponent);
        if (c.withPhoto) fake.SetPhoto(c.opponent, jpeg.toStdString());
        // Each case reuses table 4, with Ann in seat 1 and the opponent in seat 2.
        fake.Seat(4, 1, {"Ann"});
        fake.Seat(4, 2, {c.opponent, "1-001", "Oslo", "W"});
        Tour.TourTable = 4;
        Game.MySeat = 1;
        // The slot holds the nick padded with spaces, while the names checked below carry no
        // padding.
        Club.CurrentSlot[0] = "Ann                 ";
        LoadTournamentOpponents(2);
        // The indexes are not seat numbers: with MySeat at 1, the opponent from seat 2 comes at
        // index 1 and Ann from seat 1 at index 2. SeatClients follows the same order. A nick unfit
        // for a file name still reaches the game unchanged; only its photo file is withheld.
        EXPECT_EQ(Game.PlayerNames[1], c.opponent);
        EXPECT_EQ(Game.PlayerNames[2], "Ann");
        EXPECT_EQ(Tour.SeatClients[1].Nick, c.opponent);
        EXPECT_EQ(Tour.SeatClients[2].Nick, "Ann");
        EXPECT_TRUE(folder.Exists(QStringLiteral("History/Ann.bmp")));
        EXPECT_EQ(QFile::exists(HistoryPhotoPath(c.opponent)), c.fileWritten);
        if (c.fileWritten) {
            const QImage saved(HistoryPhotoPath(c.opponent), "BMP");
            ASSERT_FALSE(saved.isNull());
            // Only the size is compared, since JPEG is lossy and exact pixels need not survive.
            // Eve's file holds the no-photo picture, so its size is not tied to this photo.
            if (c.withPhoto) {
                EXPECT_EQ(saved.size(), photo.size());
            }
        }
    }
    // Nothing left the History folder.
    EXPECT_FALSE(QFile::exists(folder.Program() + QStringLiteral("Bad.bmp")));
    // The photo address carries the nick percent-encoded: the server (which
    // decodes it) sees it inside the folder, where a plain "../" would have
    // been resolved away by the client.
    bool askedInFolder = false;
    // The photo is requested even for a nick whose file is then not written, so the path must
    // appear among the requests.
    for (const auto& r : fake.Requests())
        if (r.path == "/photos/../Bad.jpg") askedInFolder = true;
    EXPECT_TRUE(askedInFolder);
}
