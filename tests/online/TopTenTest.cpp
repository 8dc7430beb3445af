// The world top-ten viewer and the tournament top ten against the fake
// services on 127.0.0.1: which table each look and choice reads, what it
// draws, the tournament's two requests and the own place.
#include <gtest/gtest.h>

#include "PeWriter.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakePassport.h"
#include "fakes/FakeQivService.h"
#include "fakes/FakeQivTables.h"
#include "fakes/FakeTourTopTen.h"
#include "online/OnlineState.h"
#include "online/RowColumns.h"
#include "online/TopTenViewer.h"
#include "online/TourTopTen.h"
#include "online/TourTopTenWindow.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ImageBytes.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"
#include "support/TestLibrary.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>

namespace {

// The form fields of the requests a fake received, one map per request.
std::vector<std::map<std::string, std::string>> Forms(const FakeHttpServer& server) {
    std::vector<std::map<std::string, std::string>> forms;
    for (const FakeRequest& r : server.Requests())
        forms.push_back(r.form);
    return forms;
}

bool Asked(const FakeHttpServer& server, const std::string& field, const std::string& value) {
    for (const auto& f : Forms(server)) {
        const auto it = f.find(field);
        if (it != f.end() && it->second == value) return true;
    }
    return false;
}

std::string ClubLine(const std::string& name, int score) {
    std::string s = name;
    s.resize(20, ' ');
    std::string n = std::to_string(score);
    return s + std::string(6 - n.size(), ' ') + n;
}

class TopTen : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables tables{server};
    FakeTourTopTen tour{server};
    FakeQivService accounts;

    void SetUp() override {
        Core = CoreState{};
        Club = ClubState{};
        Online = OnlineState{};
        Game = GameState{};
        Servers = ServerConfig{};
        Core.SaluteButtons = 0;
        Core.SoundOn = false;
        Core.TopTenServer = tables.TablesUrl();
        Core.AccountServer = ScrambleText(accounts.Url(), Servers.ScrambleKeyAccounts);
        Servers.TournamentServerScrambled = ScrambleText(tour.Url(), Servers.ScrambleKeyTournament);
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
    }
    void TearDown() override {
        SoundPlayer::SetHook({});
        Servers = ServerConfig{};
        ResourceModules::ClearCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The graphics library with the viewer's purple pictures.
    void WriteLibrary() {
        TestLibrary lib;
        QImage bg(830, 645, QImage::Format_RGB32);
        bg.fill(QColor(20, 40, 200));
        lib.Add("JPEG", 0, "GFormTopTen", Encode(bg, "JPEG"));
        QImage clear(100, 40, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        lib.Add("", PeWriter::RtRcdata, "GFormTopTenEng", Encode(clear, "PNG"));
        QImage strip(20 * 48, 48, QImage::Format_ARGB32);
        strip.fill(QColor(250, 120, 0));
        lib.Add("", PeWriter::RtRcdata, "GIcon48WT", Encode(strip, "PNG"));
        for (const char* name : {"WorldTopTen1", "GFormServerWL", "OnlineTopTen", "GFormTopTenL"})
            lib.Add("", PeWriter::RtRcdata, name, Encode(clear, "PNG"));
        folder.Write(GraphicsLibrary, lib.Image());
        ResourceModules::ClearCache();
    }

    static void SetLook(TWindowLook look) {
        Core.PurpleDesign = look == TWindowLook::Purple;
        Core.AuxDesign = look == TWindowLook::Grey1 ? 1 : look == TWindowLook::Grey3 ? 3 : 2;
    }

    void ServeScores() {
        tables.AddRow(TableDesktop, {900, "Anna", "1-001", "Paris", "W"});
        tables.AddRow(TableDesktop, {700, "Boris", "garbage", "Omsk", "M"});
        tables.AddRow(TableMobile, {500, "Mobi", "France", "Lyon", "M"});
        tables.AddRow(TableAccount, {300, "Acc", "Spain", "Vigo", "W"});
    }

    // A picture of the window, kept under $ZORVAK_SHOTS when it is set.
    static QImage Screenshot(QWidget* w, const QString& name) {
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray shots = qgetenv("ZORVAK_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            shot.save(QString::fromLocal8Bit(shots) + '/' + name + ".png", "PNG");
        }
        return shot;
    }

    static std::vector<QString> TextsOf(const TFormServerRead& w, int image) {
        std::vector<QString> t;
        for (const TTopTenText& x : w.Texts)
            if (x.Image == image) t.push_back(x.Text);
        return t;
    }
    static bool Shows(const TFormServerRead& w, const QString& text, int x = -1, int y = -1) {
        for (const TTopTenText& t : w.Texts)
            if (t.Text == text && (x < 0 || t.X == x) && (y < 0 || t.Y == y)) return true;
        return false;
    }
};

} // namespace

// ---- Pure parts ----

TEST(TopTenRules, FormatRating3ShowsThreeDecimalsWithAComma) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {{5, "5,000"},     {4.25, "4,250"},        {2.3456, "2,346"}, {0, "0,000"},
                 {12.5, "12,500"}, {-0.0001, "0,000"},     {1.0005, "1,000"}, {1.0015, "1,002"},
                 {-3.5, "-3,500"}, {1234.5678, "1234,568"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatRating3(c.value), c.shown) << c.value;
}

TEST(TopTenRules, TheEntryKeepsAScoreTableAndOtherwiseOpensTheDesktopTable) {
    for (uint8_t t : {0, 1, 5, 6, 7, 8})
        EXPECT_EQ(WorldTopTenEntryTable(t), 3) << int(t);
    for (uint8_t t : {2, 3, 4})
        EXPECT_EQ(WorldTopTenEntryTable(t), t);
    EXPECT_EQ(TopTenPeriodTable(1), 32);
    EXPECT_EQ(TopTenPeriodTable(2), 132);
    EXPECT_EQ(TopTenPeriodTable(3), 332);
    EXPECT_STREQ(TourKindKey(0), "s");
    EXPECT_STREQ(TourKindKey(1), "r");
    EXPECT_STREQ(TourKindKey(2), "k");
    EXPECT_STREQ(TourKindKey(9), "s");
}

// The nick column holds the widest nick whole and the city starts clear of
// it; a nick and a city too wide together make the whole list smaller, down
// to the readable floor; however long a nick a service sends, the city
// keeps a readable room before the widest score.
TEST(TopTenRules, TheRowsHoldTheWidestNickWholeAndLeaveTheCityItsRoom) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(18);
    font.setBold(true);
    const TNameColumns designed{160, 305, 310, 470};
    const QString wide(10, QLatin1Char('W'));
    const QStringList scores{QStringLiteral("95"), QStringLiteral("2400")};
    const struct {
        const char* name;
        QString nick, city;
        bool smaller, moved;
    } cases[] = {
        {"a short nick keeps the design", QStringLiteral("Ann"), QStringLiteral("Rome"), false,
         false},
        {"a wide nick moves the city", wide, QStringLiteral("Rome"), false, true},
        {"a wide nick and a long city make the list smaller", wide,
         QStringLiteral("Sankt-Peterburg"), true, true},
        {"a nick of thousands stops before the city's room", QString(2000, QLatin1Char('W')),
         QStringLiteral("Rome"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRowLayout got = RowLayout(font, {QStringLiteral("Bob"), c.nick},
                                         {QStringLiteral("Oslo"), c.city}, scores, designed, 530);
        const QFontMetrics fm(got.Font);
        const TNameColumns& col = got.Columns;
        EXPECT_EQ(FontPixels(got.Font) < 18, c.smaller);
        EXPECT_GE(FontPixels(got.Font), ReadableFloorPixels(font));
        EXPECT_EQ(col.NickLeft, 160);
        EXPECT_EQ(col.NickRight > 305, c.moved);
        EXPECT_EQ(col.CityLeft, col.NickRight + 5);
        EXPECT_EQ(col.CityRight, 530 - fm.horizontalAdvance(QStringLiteral("2400")) - 8);
        EXPECT_GE(col.CityRight - col.CityLeft, 80);
        if (c.nick.size() <= 12) {
            EXPECT_GE(col.NickRight - col.NickLeft, fm.horizontalAdvance(c.nick));
            EXPECT_GE(col.CityRight - col.CityLeft, fm.horizontalAdvance(c.city));
        }
    }
}

TEST(TopTenRules, ClubLinesSplitIntoNameAndScore) {
    EXPECT_EQ(SplitClubTopLine(ClubLine("Ivan", 123)),
              (TClubTopPlace{QStringLiteral("Ivan                "), QStringLiteral("   123")}));
    // Cut short: what is there, never a read past the end.
    EXPECT_EQ(SplitClubTopLine("Short"), (TClubTopPlace{QStringLiteral("Short"), QString()}));
    EXPECT_EQ(SplitClubTopLine(std::string(22, 'x')).Score, QStringLiteral("xx"));
    // Windows-1251 names come out as text.
    EXPECT_EQ(SplitClubTopLine(ClubLine("\xC8\xE2\xE0\xED", 5)).Name.trimmed(),
              QStringLiteral("Иван"));
}

TEST(TopTenRules, AMissingOrShortClubFileGivesEmptyPlaces) {
    TempProgramFolder folder;
    const auto none = ReadClubTopTen(Folders::ProgramFolder() + QStringLiteral("Zorvak.clb"));
    for (const TClubTopPlace& p : none)
        EXPECT_EQ(p, TClubTopPlace{});
    // Seven lines: places 1 and 2 only.
    std::string bytes;
    for (int i = 1; i <= 5; ++i)
        bytes += EmptySlotLine() + "\r\n";
    bytes += ClubLine("First", 50) + "\r\n" + ClubLine("Second", 40) + "\r\n";
    folder.Write(QStringLiteral("Zorvak.clb"), bytes);
    const auto some = ReadClubTopTen(Folders::ProgramFolder() + QStringLiteral("Zorvak.clb"));
    EXPECT_EQ(some[0].Name.trimmed(), QStringLiteral("First"));
    EXPECT_EQ(some[1].Score.trimmed(), QStringLiteral("40"));
    EXPECT_EQ(some[2], TClubTopPlace{});
}

// ---- The tournament's requests ----

TEST(TourTopTenRequests, BodiesNameTheKindAndTheGame) {
    EXPECT_EQ(BuildListBody(TourTop10Fields(32, "k")), "top10k32=0&&nick=z");
    EXPECT_EQ(BuildTextBody(TourValueFields(32, "r", 1500)), "placer32=0&rating1=1500");
    EXPECT_EQ(BuildTextBody(TourValueFields(32, "s", -7)), "places32=0&score1=-7");
    EXPECT_EQ(BuildTextBody(TourValueFields(32, "k", 12)), "placek32=0&kon1=12");
}

TEST(TourTopTenRequests, RepliesFillRowsAndThePlace) {
    TQivRecords rows;
    ClearTableRows(rows, 32);
    ASSERT_TRUE(ParseTourTopRows("ok$1 Anna Paris 1-001 W 90*$2 Boris Omsk 6-004 M 80*"
                                 "$3 Carl Rome 1-010 M 70*",
                                 rows));
    EXPECT_EQ(rows[1].Nick, "Anna");
    EXPECT_EQ(rows[1].City, "Paris");
    EXPECT_EQ(rows[1].Country, "1-001");
    EXPECT_EQ(rows[1].R07, "W");
    EXPECT_EQ(rows[1].Score, 90);
    EXPECT_EQ(rows[3].Place, 3);
    for (int n = 4; n <= 10; ++n)
        EXPECT_EQ(rows[n].Nick, "#") << n;

    // A score that is no number costs its row alone; a page is no table.
    ClearTableRows(rows, 32);
    EXPECT_TRUE(ParseTourTopRows("$1 Anna Paris 1-001 W 90*$2 Boris Omsk 6-004 M x*", rows));
    EXPECT_EQ(rows[1].Score, 90);
    EXPECT_EQ(rows[2].Nick, "#");
    EXPECT_FALSE(ParseTourTopRows("<html>$1 Anna Paris 1-001 W 90*</html>", rows));
}

TEST(TourTopTenRequests, AgainstTheFakeServer) {
    FakeHttpServer server;
    FakeTourTopTen tour{server};
    tour.SetRows('r',
                 {{"Anna", "Paris", "1-001", "W", 2000}, {"Boris", "Omsk", "6-004", "M", 1600}});
    WebClient& http = SharedWebClient();

    TQivRecords rows;
    bool ok = false;
    ReadTourTop10(http, tour.Url(), 32, "r", rows, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows[2].Nick, "Boris");
    EXPECT_EQ(rows[2].Score, 1600);
    EXPECT_EQ(rows[3].Nick, "#");
    EXPECT_EQ(rows[3].GID, 32);
    EXPECT_EQ(WriteTourValue(http, tour.Url(), 32, "r", 1700, ok), 2);
    EXPECT_TRUE(ok);
    const FakeRequest last = server.Requests().back();
    EXPECT_EQ(last.body, "placer32=0&rating1=1700");
    tour.SetPlace('r', 7);
    EXPECT_EQ(WriteTourValue(http, tour.Url(), 32, "r", 1700, ok), 7);

    // No number, a refusal, a dead server: -1, not read.
    tour.SetMode(FakeTourTopTen::Mode::Damaged);
    EXPECT_EQ(WriteTourValue(http, tour.Url(), 32, "r", 1, ok), -1);
    EXPECT_FALSE(ok);
    ReadTourTop10(http, tour.Url(), 32, "r", rows, ok);
    EXPECT_FALSE(ok);
    tour.SetMode(FakeTourTopTen::Mode::Fail);
    ReadTourTop10(http, tour.Url(), 32, "r", rows, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rows[1].Nick, "#");
    const std::string dead = tour.Url();
    server.Stop();
    EXPECT_EQ(WriteTourValue(http, dead, 32, "s", 1, ok), -1);
    EXPECT_FALSE(ok);
}

// ---- The world viewer ----

// Grey looks: each period reads its own table, count and own rows, and an
// icon click switches; a click on the chosen icon reads nothing.
TEST_F(TopTen, GreyLooksReadTheTableOfTheChosenPeriod) {
    WriteLibrary();
    ServeScores();
    Core.PassportNick = "Anna";
    Core.PassportCity = "Paris";
    Online.CurrentUser.Nick = "Acc";
    Online.CurrentUser.City = "Vigo";
    for (TWindowLook look : {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3}) {
        SCOPED_TRACE(int(look));
        SetLook(look);
        Online.TopTenPeriod = 1;
        QPointer<TFormServerRead> w = new TFormServerRead;
        w->show();
        ASSERT_EQ(w->Look(), look);
        EXPECT_EQ(w->width(), 640);
        EXPECT_EQ(w->Image2->size(), QSize(630, 500));
        EXPECT_EQ(w->Button2->text(), QStringLiteral("Passport"));
        EXPECT_TRUE(w->TableReadOk);
        EXPECT_TRUE(Shows(*w, QStringLiteral("1."), 72, 70));
        EXPECT_TRUE(Shows(*w, QStringLiteral("Anna"), 160, 70));
        EXPECT_TRUE(Shows(*w, QStringLiteral("Paris"), 310, 70));
        EXPECT_TRUE(Shows(*w, QStringLiteral("900"), 530, 70));
        EXPECT_TRUE(Shows(*w, QStringLiteral("Number of games: 2"), -1, 280));
        // The own rows: the place and the nick asked for.
        EXPECT_TRUE(Shows(*w, QStringLiteral("Anna"), 240, 320));
        EXPECT_TRUE(Shows(*w, QStringLiteral("900"), 450, 320));
        EXPECT_TRUE(Asked(server, "nick", "Anna"));
        Screenshot(w, QStringLiteral("worldtop-grey%1").arg(int(look) + 1));

        // The chosen icon again: nothing is read.
        const size_t before = server.Requests().size();
        w->Image2MouseDown({120, 320});
        EXPECT_EQ(server.Requests().size(), before);
        // The mobile icon: its table, the city with the country.
        w->Image2MouseDown({120, 370});
        EXPECT_EQ(Online.TopTenPeriod, 2);
        EXPECT_TRUE(Asked(server, "gid", "132"));
        EXPECT_TRUE(Asked(server, "rgid", "132"));
        EXPECT_TRUE(Shows(*w, QStringLiteral("Lyon, France"), 310, 70));
        // The account icon: the account's own rows.
        w->Image2MouseDown({120, 420});
        EXPECT_EQ(Online.TopTenPeriod, 3);
        EXPECT_TRUE(Asked(server, "gid", "332"));
        EXPECT_TRUE(Shows(*w, QStringLiteral("Acc"), 240, 320));
        w->close();
    }
}

// A row whose country field is no country code draws no flag, the row
// beside it does.
TEST_F(TopTen, ARowWithABadCountryCodeDrawsNoFlag) {
    ServeScores();
    SetLook(TWindowLook::Grey2);
    Online.TopTenPeriod = 1;
    QPointer<TFormServerRead> w = new TFormServerRead;
    w->show();
    QImage plain(630, 500, QImage::Format_RGB32);
    DrawTurnedScroll(plain);
    const QImage& shown = w->Image2->Picture();
    auto differs = [&](int y) {
        for (int dy = 0; dy < 12; ++dy)
            for (int dx = 0; dx < 14; ++dx)
                if (shown.pixel(100 + dx, y + 2 + dy) != plain.pixel(100 + dx, y + 2 + dy))
                    return true;
        return false;
    };
    EXPECT_TRUE(differs(70));  // Anna, "1-001"
    EXPECT_FALSE(differs(90)); // Boris, "garbage"
    EXPECT_TRUE(Shows(*w, QStringLiteral("Boris"), 160, 90));
    w->close();
}

// A nick of thousands of characters stays in its column: made smaller to
// the readable floor and cut there, never a hairline to the window's edge.
TEST_F(TopTen, AVeryLongNickIsCutToItsColumn) {
    tables.AddRow(TableDesktop, {900, std::string(2000, 'W'), "1-001", "A", "W"});
    SetLook(TWindowLook::Grey2);
    Online.TopTenPeriod = 1;
    QPointer<TFormServerRead> w = new TFormServerRead;
    w->show();
    QImage plain(630, 500, QImage::Format_RGB32);
    DrawTurnedScroll(plain);
    const QImage& shown = w->Image2->Picture();
    ASSERT_EQ(shown.size(), plain.size());
    // Row 1 from past its score (ending at 530) to the edge: untouched.
    int drawn = 0;
    for (int y = 70; y < 88; ++y)
        for (int x = 540; x < shown.width(); ++x)
            drawn += shown.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(drawn, 0);
    // The nick's column itself shows it.
    int inNick = 0;
    for (int y = 70; y < 88; ++y)
        for (int x = 160; x < 305; ++x)
            inNick += shown.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
    EXPECT_GT(inNick, 50);
    w->close();
}

// Without a service the tables say so and the count stays empty; an empty
// body is no empty table but a reply that never came.
TEST_F(TopTen, AFailedReadSaysNoConnect) {
    tables.SetMode(FakeQivTables::Mode::Fail);
    server.SetPage("/blank", "");
    const struct {
        TWindowLook look;
        bool blank;
    } cases[] = {
        {TWindowLook::Grey2, false}, {TWindowLook::Purple, false}, {TWindowLook::Grey2, true}};
    for (const auto& [look, blank] : cases) {
        SCOPED_TRACE(int(look) + 10 * int(blank));
        if (look == TWindowLook::Purple) WriteLibrary();
        if (blank) {
            tables.SetMode(FakeQivTables::Mode::Normal);
            ServeScores();
            Core.TopTenServer = server.Url("/blank");
        }
        SetLook(look);
        Online.TopTenTable = 3;
        QPointer<TFormServerRead> w = new TFormServerRead;
        w->show();
        ASSERT_EQ(w->Look(), look);
        EXPECT_FALSE(w->TableReadOk);
        const int image = look == TWindowLook::Purple ? 1 : 2;
        EXPECT_TRUE(Shows(*w, QStringLiteral("No Connect"), -1, 200));
        EXPECT_TRUE(Shows(*w, QString(), -1, look == TWindowLook::Purple ? 170 : 280));
        EXPECT_TRUE(
            Shows(*w, QStringLiteral("No Connect"), -1, look == TWindowLook::Purple ? 100 : 380));
        EXPECT_EQ(TextsOf(*w, image).size(), look == TWindowLook::Purple ? 2u : 3u);
        w->close();
    }
}

// The purple look: each of the seven tables asks its own service for its
// own table and draws its rows.
TEST_F(TopTen, PurpleLookReadsEachOfTheSevenTables) {
    WriteLibrary();
    SetLook(TWindowLook::Purple);
    ServeScores();
    FakeAccount a;
    a.City = "Oslo";
    a.Country2 = "1-002";
    a.Sex = "W";
    a.Games["crdzor"] = {"10", "0", "4.25", "0", "0", "0", "0", "0"};
    accounts.AddAccount("Rita", a);
    tour.SetRows('s', {{"Tina", "Bonn", "1-003", "W", 77}});
    tour.SetRows('k', {{"Kurt", "Graz", "1-004", "M", 40}});
    std::string club, net;
    for (int i = 1; i <= 5; ++i)
        club += EmptySlotLine() + "\r\n";
    net = club;
    for (int p = 1; p <= 10; ++p) {
        club += ClubLine("Local" + std::to_string(p), 100 - p) + "\r\n";
        net += ClubLine("Net" + std::to_string(p), 50 - p) + "\r\n";
    }
    folder.Write(QStringLiteral("Zorvak.clb"), club);
    folder.Write(QStringLiteral("Zorvak.net"), net);
    Core.PassportNick = "Anna";
    Core.PassportCity = "Paris";

    Online.TopTenTable = 1;
    QPointer<TFormServerRead> w = new TFormServerRead;
    w->show();
    ASSERT_EQ(w->Look(), TWindowLook::Purple);
    EXPECT_EQ(w->size(), QSize(830, 645));
    EXPECT_EQ(w->Image1->size(), QSize(520, 351));
    EXPECT_TRUE(w->Choosers[0]->isVisible());
    EXPECT_FALSE(w->RxGIFAn1->isVisible());
    // 1: the account rating, also kept for the account window.
    EXPECT_TRUE(Shows(*w, QStringLiteral("ACCOUNT. RATING. ALL GAMES"), 260, 15));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Rita"), 105, 47));
    EXPECT_TRUE(Shows(*w, QStringLiteral("4,250"), 505, 47));
    EXPECT_EQ(Online.RatingTopTen[1].Nick, "Rita");
    EXPECT_EQ(accounts.LastFields().count("crdzorkon"), 1u);

    // 2 and 4: the city with the country; the count and own rows below.
    Online.CurrentUser.Nick = "Acc";
    Online.CurrentUser.City = "Vigo";
    w->ChooserClick(2);
    EXPECT_TRUE(Asked(server, "gid", "332"));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Vigo, Spain"), 255, 47));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Number of games: 1"), 160, 170));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Acc"), 50, 7));
    w->ChooserClick(4);
    EXPECT_TRUE(Shows(*w, QStringLiteral("Lyon, France"), 255, 47));
    // 3: the desktop table; the passport's own rows.
    w->ChooserClick(3);
    EXPECT_TRUE(Shows(*w, QStringLiteral("Paris"), 255, 47));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Anna"), 50, 7));
    EXPECT_TRUE(Shows(*w, QStringLiteral("900"), 320, 7));
    Screenshot(w, QStringLiteral("worldtop-purple3"));

    // 5: the tournament by kind; the kind box answers only here.
    w->ChooserClick(5);
    EXPECT_TRUE(Asked(server, "top10s32", "0"));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Tina"), 105, 47));
    EXPECT_TRUE(TextsOf(*w, 2).empty());
    w->Image4MouseUp({15, 80});
    EXPECT_EQ(Online.TopTenTourKind, 2);
    EXPECT_TRUE(Asked(server, "top10k32", "0"));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Kurt"), 105, 47));
    Screenshot(w, QStringLiteral("worldtop-purple5"));

    // 6 and 7: the two club files, always ten places.
    w->ChooserClick(6);
    EXPECT_TRUE(Shows(*w, QStringLiteral("WINDOWS. LOCAL GAMES WITH PC")));
    EXPECT_TRUE(Shows(*w, QStringLiteral("Local1              "), 45, 47));
    EXPECT_TRUE(Shows(*w, QStringLiteral("    90"), 505, 326));
    const size_t before = server.Requests().size();
    w->Image4MouseUp({15, 50}); // not table 5: nothing
    EXPECT_EQ(Online.TopTenTourKind, 2);
    EXPECT_EQ(server.Requests().size(), before);
    w->ChooserClick(7);
    EXPECT_TRUE(Shows(*w, QStringLiteral("Net10               "), 45, 326));
    EXPECT_EQ(server.Requests().size(), before);
    EXPECT_EQ(Online.TopTenTable, 7);
    w->close();
}

// Tables 6 and 7 with a club file that is not there show ten empty places
// and no error.
TEST_F(TopTen, AMissingClubFileGivesEmptyPlaces) {
    WriteLibrary();
    SetLook(TWindowLook::Purple);
    Online.TopTenTable = 7;
    QPointer<TFormServerRead> w = new TFormServerRead;
    w->show();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(Shows(*w, QStringLiteral("10."), 15, 326));
    EXPECT_TRUE(Shows(*w, QString(), 45, 326));
    w->close();
}

// The passport button opens the passport window and reads the table again.
TEST_F(TopTen, TheRefreshButtonComesWithTheFirstTick) {
    ServeScores();
    for (TWindowLook look : {TWindowLook::Grey2, TWindowLook::Purple}) {
        SCOPED_TRACE(int(look));
        if (look == TWindowLook::Purple) WriteLibrary();
        SetLook(look);
        QPointer<TFormServerRead> w = new TFormServerRead;
        w->show();
        // Read as the window opened: no second read before the tick.
        EXPECT_FALSE(w->Image3->isVisible());
        ASSERT_TRUE(w->Timer1->isActive());
        QMetaObject::invokeMethod(w->Timer1, "timeout");
        EXPECT_TRUE(w->Image3->isVisible());
        w->close();
    }
}

TEST_F(TopTen, ThePassportButtonReadsTheTableAgain) {
    ServeScores();
    SetLook(TWindowLook::Grey2);
    int opened = 0;
    FakePassport passport([&] {
        ++opened;
        Core.PassportNick = "Boris";
    });
    QPointer<TFormServerRead> w = new TFormServerRead;
    w->show();
    w->Button2Click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Asked(server, "nick", "Boris"));
    w->close();
}

// The openers: the entry's rule for the table, its message when the service
// is off, and the champions' local tables.
TEST_F(TopTen, TheOpenersChooseTheTable) {
    ModalAnswers modal;
    QStringList seen;
    modal.On(QStringLiteral("FormServerRead"), [&](QDialog* d) {
        seen << QString::number(Online.TopTenTable);
        d->close();
    });
    OpenWorldTopTen(nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("World Top Ten Tournament is temporarily unavailable!"));
    // The pause speaks the player's language.
    Core.LanguageIndex = 1;
    OpenWorldTopTen(nullptr);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Турнир World Top Ten временно недоступен!"));
    Core.LanguageIndex = 0;
    EXPECT_TRUE(seen.isEmpty());

    Core.TopTenEnabled = true;
    tables.SetMode(FakeQivTables::Mode::Fail);
    for (uint8_t before : {1, 2, 4, 5, 6}) {
        Online.TopTenTable = before;
        OpenWorldTopTen(nullptr);
    }
    Core.NetworkGame = false;
    OpenWorldTopTenLocal(nullptr);
    Core.NetworkGame = true;
    OpenWorldTopTenLocal(nullptr);
    EXPECT_EQ(seen, (QStringList{"3", "2", "4", "3", "3", "6", "7"}));
}

// ---- The tournament top ten ----

TEST(TourTopTenPlace, MedalForTheTopTenAndTheNumberOtherwise) {
    EXPECT_EQ(OwnPlaceView(1, true), (TOwnPlaceView{true, QStringLiteral("GPlace01"), {}, {}}));
    EXPECT_EQ(OwnPlaceView(10, true), (TOwnPlaceView{true, QStringLiteral("GPlace10"), {}, {}}));
    EXPECT_EQ(OwnPlaceView(11, true),
              (TOwnPlaceView{false, {}, QStringLiteral("Your place:"), QStringLiteral("11")}));
    EXPECT_EQ(OwnPlaceView(0, true).Number, QStringLiteral("0"));
    EXPECT_EQ(OwnPlaceView(-1, false), TOwnPlaceView{});
    EXPECT_EQ(OwnPlaceView(3, false), TOwnPlaceView{});
}

TEST_F(TopTen, TourTopTenMapsTheKindAndShowsTheOwnPlace) {
    Game.MyTourClient.Score = 55;
    Game.MyTourClient.Kon = 9;
    Game.MyTourClient.Rating = 1500;
    tour.SetRows('s', {{"Anna", "Paris", "1-001", "W", 90},
                       {"Boris", "Omsk", "6-004", "M", 80},
                       {"Carl", "Rome", "1-010", "M", 70}});
    tour.SetRows('r', std::vector<FakeTourTopTen::Row>(12, {"R", "C", "1-001", "M", 2000}));
    tour.SetPlace('s', 1);
    WriteLibrary();
    for (TWindowLook look :
         {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3, TWindowLook::Purple}) {
        SCOPED_TRACE(int(look));
        SetLook(look);
        Online.TourTopTenKind = 0;
        QPointer<TFormTourTop10> w = new TFormTourTop10;
        w->show();
        // Never the purple look.
        EXPECT_NE(w->Look(), TWindowLook::Purple);
        EXPECT_EQ(Core.PurpleDesign, look == TWindowLook::Purple);
        EXPECT_EQ(w->width(), 640);
        EXPECT_TRUE(w->RGItems[0]->isChecked());
        EXPECT_EQ(w->RGItems[1]->text(), QStringLiteral("Rating"));
        EXPECT_TRUE(w->ListReadOk);
        // Three rows at 70, 90 and 110, the rest of the scroll empty.
        std::vector<int> ys;
        for (const TTourTopText& t : w->Texts)
            if (t.X == 72) ys.push_back(t.Y);
        EXPECT_EQ(ys, (std::vector<int>{70, 90, 110}));
        EXPECT_EQ(w->OwnPlace, 1);
        EXPECT_TRUE(w->OwnView.Medal);
        EXPECT_EQ(w->OwnView.PlacePicture, QStringLiteral("GPlace01"));
        EXPECT_TRUE(Asked(server, "score1", "55"));
        // The kind box lies on the paper, clear of the scroll's left roll
        // (whose dark edges the paper never reaches).
        const QRect rg = w->RG->geometry().translated(-w->Image2->pos());
        const QImage& scroll = w->Image2->Picture();
        for (int y : {rg.top(), rg.center().y(), rg.bottom()})
            for (int x = rg.left(); x <= rg.right(); ++x)
                ASSERT_GE(qRed(scroll.pixel(x, y)), 160) << "roll under the kind box at " << x;
        Screenshot(w, QStringLiteral("tourtop-look%1").arg(int(look) + 1));
        w->close();
    }

    // "Rating": key "r" with the own rating, kept for the next opening.
    SetLook(TWindowLook::Grey2);
    QPointer<TFormTourTop10> w = new TFormTourTop10;
    w->show();
    w->RGItems[1]->click();
    EXPECT_EQ(Online.TourTopTenKind, 1);
    EXPECT_TRUE(Asked(server, "top10r32", "0"));
    EXPECT_TRUE(Asked(server, "rating1", "1500"));
    EXPECT_EQ(w->OwnPlace, 13);
    EXPECT_FALSE(w->OwnView.Medal);
    bool words = false, number = false;
    for (const TTourTopText& t : w->Texts) {
        words |= t.Text == QStringLiteral("Your place:") && t.Y == 320;
        number |= t.Text == QStringLiteral("13") && t.Y == 350;
    }
    EXPECT_TRUE(words);
    EXPECT_TRUE(number);
    w->close();
    QPointer<TFormTourTop10> again = new TFormTourTop10;
    again->show();
    EXPECT_TRUE(again->RGItems[1]->isChecked());
    w = again;

    // "Games": the own games; a failed list still asks for the place.
    tour.SetPlace('k', 11);
    w->RGClick(2);
    EXPECT_TRUE(Asked(server, "kon1", "9"));
    EXPECT_EQ(w->OwnView.Number, QStringLiteral("11"));
    tour.SetMode(FakeTourTopTen::Mode::Fail);
    w->RGClick(0);
    EXPECT_FALSE(w->ListReadOk);
    EXPECT_FALSE(w->OwnPlaceRead);
    EXPECT_EQ(w->OwnView, TOwnPlaceView{});
    ASSERT_FALSE(w->Texts.empty());
    EXPECT_EQ(w->Texts[0].Text, QStringLiteral("No Connect"));
    EXPECT_EQ(w->Texts.size(), 1u);
    w->close();
}

// The lobby's opener: the world viewer on the tournament table in the
// purple look, this window in the grey ones.
TEST_F(TopTen, TheLobbysOpenerFollowsTheLook) {
    WriteLibrary();
    ModalAnswers modal;
    modal.On(QStringLiteral("FormServerRead"), [](QDialog* d) { d->close(); });
    modal.On(QStringLiteral("FormTourTop10"), [](QDialog* d) { d->close(); });
    SetLook(TWindowLook::Purple);
    OpenTournamentTopTen(nullptr);
    EXPECT_EQ(Online.TopTenTable, 5);
    SetLook(TWindowLook::Grey1);
    OpenTournamentTopTen(nullptr);
    EXPECT_EQ(modal.Seen, (QStringList{"FormServerRead", "FormTourTop10"}));
}
