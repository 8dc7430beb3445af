// The end of a summed-up game: what is filed where for each kind of game,
// the cycle windows, an account's closed series, and the rating game's
// charge and refund, against loopback fakes of the web service.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Numbers.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "engine/HistoryFiles.h"
#include "engine/RoundRules.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivService.h"
#include "fakes/FakeQivTables.h"
#include "game/EndOfGame.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "online/AccountFlows.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/PendingWrites.h"
#include "online/RatingGame.h"
#include "platform/HttpClient.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// The end of a game's windows, recorded; the side panels, the wait bar and
// (unless a test reads its own) the tournament score are the program's.
struct RecordedEndOfGame final : TTestPorts<TEndOfGamePort> {
    std::vector<std::string>& steps;
    std::function<int32_t(bool&, int32_t&, int32_t&)> readRatingPlace;
    explicit RecordedEndOfGame(std::vector<std::string>& s) : steps(s) {}
    void RefreshSidePanels() override {
        if (auto* own = ProgramPortOf<TEndOfGamePort>()) own->RefreshSidePanels();
    }
    void DrawWaitBar(bool shown) override {
        if (auto* own = ProgramPortOf<TEndOfGamePort>()) own->DrawWaitBar(shown);
    }
    void ShowServerWriteWindow() override {
        steps.push_back("server-write " + std::to_string(Game.CycleScore) + " " +
                        std::to_string(Game.TopTenPlace));
    }
    int32_t ReadRatingPlace(bool& ok, int32_t& games, int32_t& rating) override {
        if (readRatingPlace) return readRatingPlace(ok, games, rating);
        if (auto* own = ProgramPortOf<TEndOfGamePort>())
            return own->ReadRatingPlace(ok, games, rating);
        return -1;
    }
    void ShowEndCycleWindow() override { steps.push_back("end-cycle"); }
    void CloseLanSocket(uint8_t role) override { steps.push_back("close " + std::to_string(role)); }
};

// The rating game's pauses, recorded; the account window is the test's own
// when it gives one, else the program's.
struct RecordedRatingGame final : TTestPorts<TRatingGamePort> {
    std::vector<std::string>& steps;
    std::function<void()> showAccountWindow;
    explicit RecordedRatingGame(std::vector<std::string>& s) : steps(s) {}
    void ShowAccountWindow() override {
        if (showAccountWindow)
            showAccountWindow();
        else if (auto* own = ProgramPortOf<TRatingGamePort>())
            own->ShowAccountWindow();
    }
    void AccountChanged(uint8_t userState) override {
        if (auto* own = ProgramPortOf<TRatingGamePort>()) own->AccountChanged(userState);
    }
};

class EndOfGame : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        Club = ClubState{};
        Online = OnlineState{};
        History = HistoryState{};
        History.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        Servers = ServerConfig{};
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        Core.StatServer = tables.StatsUrl();
        Core.TopTenServer = tables.TablesUrl();
        Core.AccountServer = ScrambleText(service.Url(), Servers.ScrambleKeyAccounts);
        for (const char* name : {"WKoGood", "WKoBads", "WWrongs"}) {
            QByteArray wav;
            ResourceModules::Load(QString(), ResourceModules::Type::Rcdata,
                                  QString::fromLatin1(name), wav);
            soundNames[wav] = name;
        }
        SoundPlayer::SetHook([this](const QByteArray& wav, bool) {
            const auto it = soundNames.find(wav);
            steps.push_back(it == soundNames.end() ? "sound?" : it->second);
        });
        endOfGame.emplace(steps);
        ratingGame.emplace(steps);
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        endOfGame.reset();
        ratingGame.reset();
        Servers = ServerConfig{};
    }

    // A player at the table with this record and the game just summed up.
    void Player(const std::string& name, uint8_t slot, int32_t gameNumber, int32_t scoreBefore,
                int32_t result, double ratingBefore) {
        Club.CurrentSlot[0] = name + std::string(20 - name.size(), ' ');
        Club.CurrentSlot[1] = PadSlotPassword("pw");
        Club.CurrentSlot[2] = EncodeSlotPassword(Club.CurrentSlot[1]);
        Club.CurrentSlot[3] = PadLeft(gameNumber - 1, 7, ' ');
        Game.PlayerSlot = slot;
        Game.GameNumber = gameNumber;
        Game.ScoreBefore = scoreBefore;
        Game.GameResult = result;
        Game.ScoreAfter = scoreBefore + result;
        Game.RatingBefore = ratingBefore;
        Game.TableActive = true;
        Game.GameSummedUp = true;
        Game.PlayerNames[1] = "PC";
        Game.PlayerNames[2] = name;
    }

    // The account "Ace" (password "pw") with this game record, signed in
    // in the given state.
    void SignedInAce(std::vector<std::string> record, uint8_t userState) {
        FakeAccount acc;
        acc.Pw = "pw";
        acc.Games["crdzor"] = std::move(record);
        service.AddAccount("Ace", acc);
        Online.CurrentUser.Nick = "Ace";
        Online.CurrentUser.Pw = "pw";
        Game.UserState = userState;
    }

    // Ace with 100 Qivs, playing for the rating, 24 games of the series
    // played: the next game closes it.
    void AceClosingASeries() {
        FakeAccount acc;
        acc.Pw = "secret";
        acc.R04 = 100;
        acc.Games["crdzor"] = {"49", "0", "10.5", "1", "0", "0", "0", "#"};
        service.AddAccount("Ace", acc);
        Online.CurrentUser.Nick = "Ace";
        Online.CurrentUser.Pw = "secret";
        Online.CurrentUser.City = "Town";
        Online.CurrentUser.Country1 = "Mars";
        Game.UserState = 3;
        Game.CurrentGame.KonL = 24;
    }

    std::vector<std::string> HistoryLines() const {
        SetHistoryPaths();
        return ReadHistoryFileLines(HistoryFilePath(1)).value_or(std::vector<std::string>{});
    }
    std::map<std::string, std::string> LastStatPost() const {
        const auto all = server.Requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->form.count("R1")) return it->form;
        return {};
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables tables{server};
    FakeQivService service;
    std::map<QByteArray, std::string> soundNames;
    std::vector<std::string> steps;
    std::optional<RecordedEndOfGame> endOfGame;
    std::optional<RecordedRatingGame> ratingGame;
};

std::string Col(const std::string& line, int first, int last) {
    return ClubColumns(line, first, last);
}

} // namespace

TEST_F(EndOfGame, BuildsTheClubSlotLine) {
    const std::string code = EncodeSlotPassword(PadSlotPassword("abc"));
    const struct {
        double rating;
        int32_t game, score;
        const char* expected;
    } cases[] = {
        {6.0, 1, 600, "Ann                   6,000000      1    600"},
        {-0.5, 26, -12, "Ann                  -0,500000     26    -12"},
        {99.99, 1234567, 123456, "Ann                  99,9900001234567 123456"},
    };
    for (const auto& c : cases) {
        const std::string line = BuildClubSlotLine("Ann", c.rating, c.game, c.score, code);
        ASSERT_EQ(line.size(), 59u);
        EXPECT_EQ(line.substr(0, 44), c.expected);
        EXPECT_EQ(line.substr(44), code);
    }
}

TEST_F(EndOfGame, ANewPlayersFirstGameIsFiledEverywhere) {
    TForm1 form;
    Player("Newbie", 6, 1, 0, 600, 0);
    FinishGame(form, 600, 1);

    // The history: one local line under the padded name.
    const auto lines = HistoryLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Col(lines[0], 16, 66), "Newbie" + std::string(45, ' '));
    EXPECT_EQ(Col(lines[0], 70, 79), "       600");
    EXPECT_EQ(Col(lines[0], 80, 89), "      6,00");
    EXPECT_EQ(Col(lines[0], 90, 99), "L#########");
    // The club file: the new line by rating, nothing removed.
    const auto slot1 = ReadClubLine(LocalClubFile(), 1);
    ASSERT_TRUE(slot1);
    EXPECT_EQ(*slot1, BuildClubSlotLine(Club.CurrentSlot[0], 6.0, 1, 600, Club.CurrentSlot[2]));
    // The statistics post: a game against the computer, won by 600.
    const auto post = LastStatPost();
    EXPECT_EQ(post.at("R1"), "1");
    EXPECT_EQ(post.at("R2"), "0");
    EXPECT_EQ(post.at("R3"), "600");
    EXPECT_EQ(post.at("R4"), "0");
    EXPECT_EQ(steps, std::vector<std::string>{"WKoGood"});
    // Back on the menu.
    EXPECT_TRUE(Win.MenuScreenShowing);
    EXPECT_FALSE(Game.TableActive);
    EXPECT_EQ(form.HelpContext, 1);
}

TEST_F(EndOfGame, TheTwentyFifthGameClosesTheCycleWithItsWindows) {
    TForm1 form;
    // Slot 1 holds the player's line from the last game.
    Player("Cyclist", 1, 24, 900, 0, 4.0);
    InsertClubResult(BuildClubSlotLine(Club.CurrentSlot[0], 4.0, 24, 900, Club.CurrentSlot[2]),
                     LocalClubFile(), false);
    Player("Cyclist", 1, 25, 900, -150, 4.0);
    FinishGame(form, -150, 1);

    // No win or loss sound at a cycle's end: the window has its own.
    EXPECT_EQ(steps, (std::vector<std::string>{"end-cycle", "server-write 750 -1"}));
    EXPECT_TRUE(Game.CycleComplete);
    EXPECT_EQ(Game.LastSessionPlace, 1);
    EXPECT_EQ(Game.LastSessionScore, 750);
    const auto top = ReadClubLine(LocalClubFile(), 6);
    ASSERT_TRUE(top);
    EXPECT_EQ(Col(*top, 1, 26), "Cyclist" + std::string(13, ' ') + "   750");
    // The slot was filed again once (the old line removed), its cycle
    // score back at 0.
    const auto slot1 = ReadClubLine(LocalClubFile(), 1);
    const auto slot2 = ReadClubLine(LocalClubFile(), 2);
    ASSERT_TRUE(slot1 && slot2);
    EXPECT_EQ(Col(*slot1, 31, 44), "     25      0");
    EXPECT_TRUE(IsEmptySlot(*slot2));
    EXPECT_EQ(LastStatPost().at("R2"), "1");
    EXPECT_EQ(LastStatPost().at("R4"), "150");
}

TEST_F(EndOfGame, ALanGameIsFiledUnderBothNamesInTheNetworkClub) {
    TForm1 form;
    Core.NetworkGame = true;
    Player("Host", 6, 25, 100, 300, 0);
    Game.NetRole = 1;
    Game.PlayerNames[1] = "Guest\r\nX   ";
    FinishGame(form, 300, 1);

    const auto lines = HistoryLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Col(lines[0], 16, 28), "Host/Guest  X");
    EXPECT_EQ(Col(lines[0], 90, 90), "N");
    // Only the end-of-cycle window after a LAN game, and the socket closed.
    EXPECT_EQ(steps, (std::vector<std::string>{"close 1", "end-cycle"}));
    const auto netSlot = ReadClubLine(tmp.Program() + QLatin1String(ClubFileNetName), 1);
    ASSERT_TRUE(netSlot);
    EXPECT_EQ(Col(*netSlot, 1, 4), "Host");
    EXPECT_TRUE(IsEmptySlot(ReadClubLine(LocalClubFile(), 1).value()));
    const auto post = LastStatPost();
    EXPECT_EQ(post.at("R1"), "0");
    EXPECT_EQ(post.at("R5"), "1");
}

TEST_F(EndOfGame, ATournamentGameIsFiledWithTheChangeOfItsScore) {
    // Read, not read, and read without a record (place -1): only a record
    // read gives the change.
    const struct {
        bool ok;
        int32_t score;
        bool filed;
    } cases[] = {{true, 1090, true}, {false, -1, false}, {true, -1, false}};
    for (const auto& c : cases) {
        const bool readOk = c.filed;
        SCOPED_TRACE(c.score);
        QFile::remove(HistoryFilePath(1));
        TForm1 form;
        Player("Me", 8, 3, 0, 120, 0);
        Game.TournamentGame = true;
        Game.MySeat = 2;
        Game.PlayerNames[1] = "Rival";
        Game.MyTourClient.Score = 1000;
        Game.MyTourClient.Rating = 41;
        endOfGame->readRatingPlace = [&](bool& ok, int32_t& games, int32_t& rating) {
            ok = c.ok;
            games = 12;
            rating = readOk ? 44 : c.ok ? 0 : -1;
            return c.score;
        };
        FinishGame(form, 120, 1);
        const auto lines = HistoryLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(Col(lines[0], 16, 23), "Me/Rival");
        EXPECT_EQ(Col(lines[0], 70, 79), readOk ? "        90" : "       120");
        EXPECT_EQ(Col(lines[0], 80, 89), readOk ? "     44,00" : "     41,00");
        EXPECT_EQ(Col(lines[0], 90, 90), "T");
        // No club file, no cycle window in a tournament.
        EXPECT_TRUE(IsEmptySlot(ReadClubLine(LocalClubFile(), 1).value()));
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "end-cycle"), 0);
    }
}

TEST_F(EndOfGame, AClosedAccountSeriesGoesToTheWorldTable) {
    const struct {
        int betterRows;
        int32_t place, qivs, balance;
    } cases[] = {{0, 1, 25, 125}, {3, 4, 10, 110}, {10, 11, 0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        // The window sets the account state of a fresh start: make it first.
        TForm1 form;
        FakeHttpServer s2;
        FakeQivTables t2{s2};
        Core.TopTenServer = t2.TablesUrl();
        for (int i = 0; i < c.betterRows; ++i)
            t2.AddRow(332, {5000 + i, "Best" + std::to_string(i), "Mars", "City", "M"});
        AceClosingASeries();
        steps.clear();
        Player("Ace", 7, 50, 800, 100, 10.5);
        FinishGame(form, 100, 1);
        EXPECT_EQ(Game.LastSessionPlace, c.place);
        EXPECT_EQ(Game.LastSessionScore, 900);
        EXPECT_EQ(Game.QivsEarned, c.qivs);
        EXPECT_EQ(Online.CurrentUser.R04, c.balance);
        EXPECT_EQ(service.Account("Ace")->R04, c.balance);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "end-cycle"), 1);
        EXPECT_EQ(Game.UserState, 2);
        // Account games leave the club file alone.
        EXPECT_TRUE(IsEmptySlot(ReadClubLine(LocalClubFile(), 1).value()));
    }
}

TEST_F(EndOfGame, AFailedWorldTableWriteAsksAgainUntilNo) {
    TForm1 form;
    SignedInAce({"24", "0", "3", "0", "0", "0", "0", "#"}, 3);
    Game.CurrentGame.KonL = 24;
    tables.SetMode(FakeQivTables::Mode::Refuse);
    dialogs.answers = {Dialogs::Result::Yes, Dialogs::Result::No};
    Player("Ace", 7, 25, 0, 50, 3);
    FinishGame(form, 50, 1);
    const QString ask = W::UnableToWriteResult() + QLatin1Char(' ') + W::RepeatQuestion();
    EXPECT_EQ(dialogs.Texts(), (QStringList{ask, ask}));
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "end-cycle"), 0);
}

TEST_F(EndOfGame, ARepeatAfterALostSeriesReplyFindsTheRowAndWritesNoSecond) {
    // The row is stored and its answer lost: the repeat reads the table,
    // finds the series there, and credits the Qivs of its place once.
    TForm1 form;
    AceClosingASeries();
    tables.AddRow(332, {700, "Other", "Mars", "City", "M"});
    tables.SetWriteMode(FakeQivTables::Mode::Lost);
    dialogs.answers = {Dialogs::Result::Yes};
    Player("Ace", 7, 50, 800, 100, 10.5);
    FinishGame(form, 100, 1);
    const auto rows = tables.Rows(332);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Nick, "Ace");
    EXPECT_EQ(Game.LastSessionPlace, 1);
    EXPECT_EQ(Game.QivsEarned, 25);
    EXPECT_EQ(service.Account("Ace")->R04, 125);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "end-cycle"), 1);
}

TEST_F(EndOfGame, ARepeatThatCannotReadTheTableWritesNothing) {
    // Nothing answers: whether the first write arrived cannot be known, so
    // each repeat asks the table and writes nothing more while it is dumb.
    TForm1 form;
    SignedInAce({"24", "0", "3", "0", "0", "0", "0", "#"}, 3);
    Game.CurrentGame.KonL = 24;
    tables.SetMode(FakeQivTables::Mode::Fail);
    dialogs.answers = {Dialogs::Result::Yes, Dialogs::Result::Yes, Dialogs::Result::No};
    Player("Ace", 7, 25, 0, 50, 3);
    const size_t before = server.Requests().size();
    FinishGame(form, 50, 1);
    size_t writes = 0, reads = 0;
    const auto all = server.Requests();
    for (size_t i = before; i < all.size(); ++i) {
        if (!all[i].form.count("gid") || all[i].form.at("gid") != "332") continue;
        (all[i].form.count("score") ? writes : reads) += 1;
    }
    // The write waits for the count of its rows before it, which the table
    // does not give: the first try and each repeat read, none writes.
    EXPECT_EQ(writes, 0u);
    EXPECT_EQ(reads, 3u);
    const QString ask = W::UnableToWriteResult() + QLatin1Char(' ') + W::RepeatQuestion();
    EXPECT_EQ(dialogs.Texts(), (QStringList{ask, ask, ask}));
}

TEST_F(EndOfGame, TheRatingGameIsChargedBeforeAndRefundedAfter) {
    // 10 games, 1000 points: rating 1000 / 10 + 10 / 25 = 100.4.
    SignedInAce({"10", "0", "100.4", "0", "3", "70", "0", "#"}, 2);
    ratingGame->showAccountWindow = [] { Game.UserState = 3; };
    ASSERT_TRUE(CheckRatingGame());
    EXPECT_EQ(Game.PlayerSlot, 7);
    EXPECT_TRUE(Online.RatingGameOn);
    auto stored = service.Account("Ace")->Games["crdzor"];
    EXPECT_EQ(stored[0], "11");
    EXPECT_NEAR(std::stod(stored[2]), 700.0 / 11 + 11.0 / 25, 1e-4);
    // In memory the record stays as read.
    EXPECT_EQ(Game.CurrentGame.Kon, 10);
    EXPECT_EQ(Game.CurrentGame.KonL, 3);

    EXPECT_FALSE(UpdateRatingGameRecord(28, 98));
    stored = service.Account("Ace")->Games["crdzor"];
    EXPECT_EQ(stored[0], "11");
    EXPECT_NEAR(std::stod(stored[2]), 1028.0 / 11 + 11.0 / 25, 1e-4);
    EXPECT_EQ(stored[4], "4");  // the session's games
    EXPECT_EQ(stored[5], "98"); // its score
    EXPECT_FALSE(Online.RatingGameOn);
    EXPECT_FALSE(Online.RatingGameReady);
}

TEST_F(EndOfGame, ARepeatAfterALostReplyCountsTheGameOnce) {
    // 10 games, 1000 points; charged, then the game scores 28.
    SignedInAce({"10", "0", "100.4", "0", "3", "70", "0", "#"}, 2);
    ratingGame->showAccountWindow = [] { Game.UserState = 3; };
    ASSERT_TRUE(CheckRatingGame());
    // Each save reaches the service; the first two answers go astray: a
    // proxy's error page, then a portal's page that merely holds "ok". The
    // record read after the first tells that it arrived: nothing is asked
    // and nothing sent again.
    service.LoseRecordSaveReplies({"<html><body>502 Bad Gateway</body></html>",
                                   "<html><body>Accept our cookies: ok?</body></html>"});
    dialogs.answers = {Dialogs::Result::Yes, Dialogs::Result::Yes};
    const size_t before = service.Requests().size();
    EXPECT_FALSE(UpdateRatingGameRecord(28, 98));
    EXPECT_TRUE(dialogs.shown.empty());
    size_t saves = 0;
    const auto all = service.Requests();
    for (size_t i = before; i < all.size(); ++i)
        saves += all[i].form.count("crdzorkon") ? 1 : 0;
    EXPECT_EQ(saves, 1u);
    // One game's worth: the refund and the result once, the session one
    // game on.
    const auto stored = service.Account("Ace")->Games["crdzor"];
    EXPECT_EQ(stored[0], "11");
    EXPECT_NEAR(std::stod(stored[2]), 1028.0 / 11 + 11.0 / 25, 1e-4);
    EXPECT_EQ(stored[4], "4");
    EXPECT_EQ(stored[5], "98");
    EXPECT_EQ(Game.CurrentGame.KonL, 4);
    EXPECT_NEAR(Game.CurrentGame.Rating, 1028.0 / 11 + 11.0 / 25, 1e-4);
}

TEST_F(EndOfGame, TheRatingGamePlaysOnTheAccountsOwnRecord) {
    // The account: 10 games, session score 70 after 3 games, rating 100.4.
    SignedInAce({"10", "0", "100.4", "0", "3", "70", "0", "#"}, 2);
    ratingGame->showAccountWindow = [] { Game.UserState = 3; };
    TForm1 form;
    // The score sheet is read from the game state here, not from its window.
    struct RecordedScoreSheet final : TTestPorts<TRoundWindowPort> {
        std::vector<std::string>& steps;
        explicit RecordedScoreSheet(std::vector<std::string>& s) : steps(s) {}
        void ShowScoreSheet() override { steps.push_back("score-sheet"); }
        void SendMessage(MessageChannel channel, const std::string& text) override {
            if (auto* own = ProgramPortOf<TRoundWindowPort>()) own->SendMessage(channel, text);
        }
    } scoreSheet(steps);
    ASSERT_TRUE(CheckRatingGame());

    // The deal takes the record the check read.
    StartLocalGame(form);
    EXPECT_EQ(Game.GameNumber, 11);
    EXPECT_EQ(Game.ScoreBefore, 70);
    EXPECT_DOUBLE_EQ(Game.RatingBefore, 100.4);

    // The sum-up and its score sheet.
    Game.MatchPoints[1] = 3;
    Game.MatchPoints[2] = Game.TargetPoints;
    SumUpGame();
    const int32_t result = Game.GameResult;
    ASSERT_GT(result, 0);
    EXPECT_EQ(Game.ScoreAfter, 70 + result);
    EXPECT_EQ(Game.CurrentScoreSheet.Count_KonAll, "11");
    EXPECT_EQ(Game.CurrentScoreSheet.Count_KonCur, "4");
    EXPECT_EQ(Game.CurrentScoreSheet.Count_ScoBeg, "70");
    EXPECT_EQ(Game.CurrentScoreSheet.Count_ReiBeg, "100");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "score-sheet"), 1);

    // The end of the game moves the session on with its real score.
    FinishGame(form, result, 1);
    const auto stored = service.Account("Ace")->Games["crdzor"];
    EXPECT_EQ(stored[0], "11");
    EXPECT_EQ(stored[4], "4");
    EXPECT_EQ(stored[5], std::to_string(70 + result));
}

TEST_F(EndOfGame, AnUnreadableRecordAfterTheGameIsNeverSavedOver) {
    // After the charge the service answers with no record at all: the
    // settle must not save a record of zeros, it asks to repeat.
    SignedInAce({"11", "0", "63.6", "0", "3", "70", "0", "#"}, 3);
    Game.CurrentGame.KonL = 3;
    for (const char* reply : {"ok", "", "<html>502</html>"}) {
        SCOPED_TRACE(reply);
        service.SetFixedReplyForRead(reply);
        dialogs.answers = {Dialogs::Result::No};
        dialogs.shown.clear();
        EXPECT_FALSE(UpdateRatingGameRecord(28, 98));
        EXPECT_EQ(service.Account("Ace")->Games["crdzor"][0], "11");
        EXPECT_EQ(service.Account("Ace")->Games["crdzor"][5], "70");
        EXPECT_EQ(dialogs.shown.size(), 1u);
    }
}

TEST_F(EndOfGame, TheTwentyFifthRatingGameClosesTheSession) {
    SignedInAce({"25", "500", "20", "2", "0", "0", "0", "#"}, 3);
    Game.CurrentGame.KonL = 24;
    EXPECT_TRUE(UpdateRatingGameRecord(40, 640));
    const auto stored = service.Account("Ace")->Games["crdzor"];
    EXPECT_EQ(stored[1], "640"); // best
    EXPECT_EQ(stored[3], "3");   // sessions
    EXPECT_EQ(stored[4], "0");
    EXPECT_EQ(stored[5], "0");
}

TEST_F(EndOfGame, ARatingGameThatCannotBeChargedSignsOut) {
    Online.CurrentUser.Nick = "Ace";
    Online.CurrentUser.Pw = "pw";
    Game.UserState = 2;
    ratingGame->showAccountWindow = [this] {
        Game.UserState = 3;
        service.SetMode(FakeQivService::Mode::Refuse);
    };
    EXPECT_FALSE(CheckRatingGame());
    EXPECT_EQ(Game.UserState, 1);
    EXPECT_FALSE(Online.RatingGameOn);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, W::CouldNotConnectToServer());
}

namespace {

using Fields = std::map<std::string, std::string>;

// From the first request the test picks on: that one and those after it
// that `also` picks (all of them when it is empty).
FakeQivService::FieldTest FromFirst(std::function<bool(const Fields&)> first,
                                    std::function<bool(const Fields&)> also = {}) {
    return [first, also, seen = std::make_shared<bool>(false)](const Fields& f) {
        if (first(f)) *seen = true;
        return *seen && (!also || also(f));
    };
}

bool RecordSave(const Fields& f) {
    return f.count("crdzorkon") > 0 && f.count("nick") > 0;
}

bool RecordRequest(const Fields& f) {
    return f.count("crdzorkon") > 0 || f.count("crdzorbest") > 0;
}

} // namespace

TEST_F(EndOfGame, AStalledResultIsRepeatedOnYesAndItsClosedSeriesLandsOnce) {
    // The record is saved and its answer stalls past the time-out, and so
    // does the read that would tell. The click that ends the game asks
    // "Repeat?"; the Yes is an action of its own, which reads the record,
    // finds the result there and writes nothing twice; the series it
    // closed goes to the world table once, with its Qivs.
    const ShortHttpPolicy policy(100);
    // Room for every step of a click however slow the machine: the budget
    // is not what is tried here.
    HttpPolicy().actionMs = 5000;
    TForm1 form;
    AceClosingASeries();
    service.StallRepliesWhen(FromFirst(RecordSave, RecordRequest), 2, 2000);
    dialogs.answers = {Dialogs::Result::Yes, Dialogs::Result::Yes, Dialogs::Result::No};
    Player("Ace", 7, 50, 800, 100, 10.5);
    const size_t before = service.Requests().size();
    {
        const HttpAction click;
        FinishGame(form, 100, 1);
    }
    size_t saves = 0;
    const auto all = service.Requests();
    for (size_t i = before; i < all.size(); ++i)
        saves += RecordSave(all[i].form) ? 1 : 0;
    EXPECT_EQ(saves, 1u);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    const auto stored = service.Account("Ace")->Games["crdzor"];
    EXPECT_EQ(stored[3], "2"); // the session closed
    EXPECT_EQ(stored[4], "0");
    const auto rows = tables.Rows(332);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Nick, "Ace");
    EXPECT_EQ(rows[0].Score, 900);
    EXPECT_EQ(Game.QivsEarned, 25);
    EXPECT_EQ(service.Account("Ace")->R04, 125);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "end-cycle"), 1);
    EXPECT_TRUE(PendingWrites::Load().empty());
}

TEST_F(EndOfGame, AStalledSeriesWriteLandsOnceAndItsQivsWithIt) {
    // The row is stored and its answer stalls, and so does the read after
    // it. The Yes reads the table again, finds the series and writes no
    // second row; the place's Qivs are credited once.
    const ShortHttpPolicy policy(100);
    // Room for every step of a click however slow the machine: the budget
    // is not what is tried here.
    HttpPolicy().actionMs = 5000;
    TForm1 form;
    AceClosingASeries();
    tables.AddRow(332, {700, "Other", "Mars", "City", "M"});
    tables.StallRepliesWhen(FromFirst([](const Fields& f) { return f.count("score") > 0; }), 2,
                            2000);
    dialogs.answers = {Dialogs::Result::Yes, Dialogs::Result::Yes, Dialogs::Result::No};
    Player("Ace", 7, 50, 800, 100, 10.5);
    {
        const HttpAction click;
        FinishGame(form, 100, 1);
    }
    const auto rows = tables.Rows(332);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Nick, "Ace");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Game.LastSessionPlace, 1);
    EXPECT_EQ(Game.QivsEarned, 25);
    EXPECT_EQ(service.Account("Ace")->R04, 125);
    EXPECT_EQ(Online.CurrentUser.R04, 125);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "end-cycle"), 1);
    EXPECT_TRUE(PendingWrites::Load().empty());
}

TEST_F(EndOfGame, AStalledChargeStartsTheGameOrIsUndoneAtTheNextSignIn) {
    // 10 games, 1000 points: rating 100.4. The charge is stored and its
    // answer stalls past the time-out.
    const ShortHttpPolicy policy(100);
    // Room for every step of a click however slow the machine: the budget
    // is not what is tried here.
    HttpPolicy().actionMs = 5000;
    const double asRead = 100.4, charged = 700.0 / 11 + 11.0 / 25;
    {
        SCOPED_TRACE("told by the record");
        SignedInAce({"10", "0", "100.4", "0", "3", "70", "0", "#"}, 2);
        ratingGame->showAccountWindow = [] { Game.UserState = 3; };
        service.StallRepliesWhen(RecordSave, 1, 2000);
        bool started = false;
        {
            const HttpAction click;
            started = CheckRatingGame();
        }
        // The record shows the charge: the game it stands for is played.
        EXPECT_TRUE(started);
        EXPECT_TRUE(Online.RatingGameOn);
        auto stored = service.Account("Ace")->Games["crdzor"];
        EXPECT_EQ(stored[0], "11");
        EXPECT_NEAR(std::stod(stored[2]), charged, 1e-4);
        EXPECT_TRUE(PendingWrites::Load().empty());
        {
            const HttpAction click;
            EXPECT_FALSE(UpdateRatingGameRecord(28, 98));
        }
        stored = service.Account("Ace")->Games["crdzor"];
        EXPECT_EQ(stored[0], "11");
        EXPECT_NEAR(std::stod(stored[2]), 1028.0 / 11 + 11.0 / 25, 1e-4);
    }
    {
        SCOPED_TRACE("nothing answers in time");
        SignedInAce({"10", "0", "100.4", "0", "3", "70", "0", "#"}, 2);
        steps.clear();
        dialogs.Clear();
        // The charge and the read after it stall; both saves that would put
        // the record back are refused.
        service.StallRepliesWhen(FromFirst(RecordSave, RecordRequest), 2, 2000);
        service.SetRefuseWhen(
            [](const Fields& f) { return RecordSave(f) && f.at("crdzorkon") == "10"; });
        bool started = true;
        {
            const HttpAction click;
            started = CheckRatingGame();
        }
        EXPECT_FALSE(started);
        EXPECT_EQ(Game.UserState, 1);
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().text, W::CouldNotConnectToServer());
        EXPECT_EQ(service.Account("Ace")->Games["crdzor"][0], "11");
        EXPECT_EQ(PendingWrites::Load().size(), 1u);
        // The next sign-in reads the record first and puts it back.
        service.SetRefuseWhen({});
        Online.CurrentUser.Nick = "Ace";
        Online.CurrentUser.Pw = "pw";
        {
            const HttpAction click;
            EXPECT_TRUE(LogInAccount());
        }
        const auto stored = service.Account("Ace")->Games["crdzor"];
        EXPECT_EQ(stored[0], "10");
        EXPECT_NEAR(std::stod(stored[2]), asRead, 1e-4);
        EXPECT_TRUE(PendingWrites::Load().empty());
    }
}

TEST_F(EndOfGame, ANewMembersRefusedChargeLeavesNothingAndTheNextGameStarts) {
    // No games yet: a record of no games is the record read before, so a
    // charge that was refused is known not to have landed.
    SignedInAce({"0", "0", "0", "0", "0", "0", "0", "#"}, 2);
    ratingGame->showAccountWindow = [] { Game.UserState = 3; };
    service.SetRefuseRecordSaves(true);
    EXPECT_FALSE(CheckRatingGame());
    EXPECT_EQ(dialogs.Texts().back(), W::CouldNotConnectToServer());
    EXPECT_TRUE(PendingWrites::Load().empty());
    EXPECT_EQ(service.Account("Ace")->Games["crdzor"][0], "0");
    service.SetRefuseRecordSaves(false);
    Game.UserState = 2;
    EXPECT_TRUE(CheckRatingGame());
    EXPECT_EQ(service.Account("Ace")->Games["crdzor"][0], "1");
}

TEST_F(EndOfGame, AChargeThatCannotBeToldHoldsTheWindowOnlyForItsRequests) {
    // The charge is stored and its answer stalls, and so does the read
    // that would tell: the click gives up within its budget, with no pause
    // between the requests, and the charge is put back at the next chance.
    const ShortHttpPolicy policy(300);
    HttpPolicy().actionMs = 1500;
    TForm1 form; // the program's own ports
    SignedInAce({"10", "0", "100.4", "0", "3", "70", "0", "#"}, 2);
    ratingGame->showAccountWindow = [] { Game.UserState = 3; };
    service.StallRepliesWhen(FromFirst(RecordSave, RecordRequest), 2, 2000);
    HttpAction::ResetRecord();
    {
        const HttpAction click;
        EXPECT_FALSE(CheckRatingGame());
    }
    // The pauses alone would be 5 s.
    EXPECT_LT(HttpAction::LongestStretchMs(), 5000);
    EXPECT_EQ(Game.UserState, 1);
    Online.CurrentUser.Nick = "Ace";
    Online.CurrentUser.Pw = "pw";
    {
        const HttpAction click;
        EXPECT_TRUE(LogInAccount());
    }
    EXPECT_EQ(service.Account("Ace")->Games["crdzor"][0], "10");
    EXPECT_TRUE(PendingWrites::Load().empty());
}

TEST_F(EndOfGame, ASeriesWriteThatFailedIsNotToldByAnOlderRowOfTheSameScore) {
    // The world table holds an older row of Ace, Town and 900; the new
    // series' write fails. The older row is not this write: "Repeat?" is
    // asked, and no Qivs are credited for a row that is not there.
    TForm1 form;
    AceClosingASeries();
    tables.AddRow(332, {900, "Ace", "Mars", "Town", "M"});
    tables.SetWriteMode(FakeQivTables::Mode::Fail);
    dialogs.answers = {Dialogs::Result::No};
    Player("Ace", 7, 50, 800, 100, 10.5);
    FinishGame(form, 100, 1);
    EXPECT_EQ(tables.Rows(332).size(), 1u);
    const QString ask = W::UnableToWriteResult() + QLatin1Char(' ') + W::RepeatQuestion();
    EXPECT_EQ(dialogs.Texts(), QStringList{ask});
    EXPECT_EQ(service.Account("Ace")->R04, 100);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "end-cycle"), 0);
    // The next sign-in writes it once, with its Qivs.
    tables.SetWriteMode(FakeQivTables::Mode::Normal);
    Online.CurrentUser.Nick = "Ace";
    Online.CurrentUser.Pw = "secret";
    EXPECT_TRUE(LogInAccount());
    // Below the older row of its score: the second place's Qivs.
    EXPECT_EQ(tables.Rows(332).size(), 2u);
    EXPECT_EQ(service.Account("Ace")->R04, 110);
    EXPECT_TRUE(PendingWrites::Load().empty());
}

TEST_F(EndOfGame, AResultThatClosesTheSeriesHandsOverToItsEntryInOneStore) {
    // Killed after the result's save, before the series went out: the
    // journal already holds the series, and the next sign-in writes it.
    AceClosingASeries();
    Game.CurrentGame.KonL = 24;
    EXPECT_TRUE(UpdateRatingGameRecord(100, 900));
    const std::vector<TPendingWrite> kept = PendingWrites::Load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Kind, PendingKind::Series);
    EXPECT_EQ(kept[0].Id(), ClosedSeriesEntry());
    Online.CurrentUser.Nick = "Ace";
    Online.CurrentUser.Pw = "secret";
    EXPECT_TRUE(LogInAccount());
    const auto rows = tables.Rows(332);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Score, 900);
    EXPECT_EQ(service.Account("Ace")->R04, 125);
    EXPECT_TRUE(PendingWrites::Load().empty());
}
