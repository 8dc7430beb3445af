// Every kind of web request the program makes, against a server that
// misbehaves: each gives up within the time-out policy (shortened here to a
// fraction of a second), takes nothing from the bad reply, says nothing to
// the player, and leaves the files it would replace as they were. What a
// transport does with a bad reply is tried on every behaviour once per
// transport; the kinds that replace a file get every behaviour too, and the
// other kinds the behaviours that reach their own reading or limits.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string_view>
#include <tuple>
#include <vector>

#include "WindowTestState.h"
#include "core/ServerPages.h"
#include "extras/AdvertsWindow.h"
#include "extras/InfoState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/HostileHttpServer.h"
#include "game/MusicPlayer.h"
#include "online/Accounts.h"
#include "online/GameStats.h"
#include "online/ServerTables.h"
#include "online/TourServer.h"
#include "online/TourTopTen.h"
#include "online/WebTransport.h"
#include "options/AddOns.h"
#include "support/FakeDialogs.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

namespace {

std::string ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

void WriteFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

// A web-service client of the test's own; it keeps the policy's limits.
WebClient& ShortClient() {
    static WebClient client;
    return client;
}

// The honest server of a kind whose second request goes to the hostile one.
std::unique_ptr<FakeHttpServer> IndexServer;

// How a kind's request reaches the server.
enum class Transport { Page, Service, Download };

struct RequestKind {
    const char* name;
    Transport transport;
    // Points the program's address for this request at `site` (scheme, host
    // and port, no slash) and seeds what the request could replace.
    std::function<void(const std::string& site, const TempProgramFolder& tmp)> prepare;
    // Makes the request; true when the program took nothing from the reply.
    std::function<bool()> tookNothing;
    // A file of the shared folder the request would replace, and what the
    // test put there.
    const char* localFile = nullptr;
    const char* localBytes = nullptr;
};

const RequestKind Kinds[] = {
    {"ConfigurationPage", Transport::Page,
     [](const std::string& site, const TempProgramFolder&) {
         Servers.ConfigPageScrambled = ScrambleText(site + "/config", Servers.ScrambleKeyPages);
     },
     [] {
         // The four readers share one fetch, as during the start-up.
         ServerPageStore store;
         const UseServerPages kept(store);
         FetchServerInfo(Servers.ConfigPageScrambled, "QivNewsA", "QivDownA", "QivStoreA");
         bool chatOn = false;
         std::string top;
         FetchTopTenServerPath(Servers.ConfigPageScrambled, 1, chatOn, top);
         std::string stat, acc;
         FetchStatPath(Servers.ConfigPageScrambled, stat);
         FetchAccPath(Servers.ConfigPageScrambled, acc);
         return Core.DownloadLink.empty() && Core.StoreLink.empty() && !Core.NewsPending &&
                top == "old" && chatOn && stat.empty() && acc.empty();
     }},
    {"PublicAddressPage", Transport::Page,
     [](const std::string& site, const TempProgramFolder&) { Servers.SiteAddress = site + "/"; },
     [] { return GetPublicIp().empty(); }},
    {"MusicPlaylist", Transport::Page,
     [](const std::string& site, const TempProgramFolder&) { Servers.SiteAddress = site + "/"; },
     [] {
         QWidget form;
         LoadMusicPlaylist(form);
         return !MusicPlayer.Create && MusicPlayer.N == 0;
     }},
    {"StatisticsPost", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.StatServer = site + "/stat"; },
     [] {
         bool ok = true;
         PostGameStat12(ShortClient(), Core.StatServer, 32, 1, 1, ok);
         return !ok;
     }},
    {"ServiceTable", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/top"; },
     [] {
         TQivRecords rows;
         bool ok = true;
         ReadServerTable(ShortClient(), Core.TopTenServer, TableChat, rows, ok);
         return !ok || (rows[1].Nick.empty() && rows[1].Score == 0);
     }},
    {"AccountSignIn", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/acc"; },
     [] {
         TQivUser user;
         bool ok = true;
         LogIn(ShortClient(), Core.TopTenServer, "Anna", "pw", user, ok);
         return !ok;
     }},
    {"NewsCheck", Transport::Page,
     [](const std::string& site, const TempProgramFolder&) {
         Notices.NewsPageScrambled = ScrambleText(site + "/news", Servers.ScrambleKeyNews);
         WriteFile(Folders::SharedFolder() + NewsStateFileName, "12\r\n");
     },
     [] {
         const bool found = CheckNews();
         SaveNewsNoticeState();
         return !found && Notices.LatestNewsNumber == 0;
     },
     NewsStateFileName, "12\r\n"},
    {"ChatCheck", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) {
         Core.TopTenServer = site + "/chat";
         WriteFile(Folders::SharedFolder() + ChatStateFileName, "7\r\n1\r\n0\r\n");
     },
     [] {
         const bool found = CheckChat();
         SaveChatNoticeState();
         return !found && Notices.ChatLastNumber == 0;
     },
     ChatStateFileName, "7\r\n1\r\n0\r\n"},
    {"AddOnDownload", Transport::Download,
     [](const std::string& site, const TempProgramFolder&) {
         AddOns.SiteAddress = site;
         WriteFile(Folders::SharedFolder() + "QivCards06A.dll", "older library");
     },
     [] { return !FetchAddOnFile(1); }, "QivCards06A.dll", "older library"},
    {"StationList", Transport::Download,
     [](const std::string& site, const TempProgramFolder&) {
         Servers.SiteAddress = site + "/";
         Core.RadioListFromServer = true;
         WriteFile(Folders::SharedFolder() + RadioServerListFileName, "older list\r\n");
     },
     [] {
         LoadRadioDefaults();
         return !Notices.RadioState.CanUse;
     },
     RadioServerListFileName, "older list\r\n"},
    {"AdvertsIndex", Transport::Page,
     [](const std::string& site, const TempProgramFolder&) {
         Info.AdvertIndexAddress = ScrambleText(site + "/adv.txt", Servers.ScrambleKeyNews);
     },
     [] {
         TFormAdv window;
         window.LoadAdverts();
         return !Info.AdvertsLoaded && Info.AdvertNames[1] == QStringLiteral("No Connect") &&
                window.AdvertPictures[0].isNull();
     }},
    {"AdvertPictures", Transport::Page,
     [](const std::string& site, const TempProgramFolder&) {
         // An honest index whose pictures lie on the hostile server.
         std::string index = "SecAdv0000=004##";
         for (int i = 1; i <= 4; ++i) {
             const std::string n = "SecAdv00" + std::to_string(i);
             index += n + "N=Advert##" + n + "L=http://127.0.0.1:1/##" + n + "I=" + site + "/p" +
                      std::to_string(i) + ".png##";
         }
         IndexServer = std::make_unique<FakeHttpServer>();
         IndexServer->SetPage("/adv.txt", index);
         Info.AdvertIndexAddress =
             ScrambleText(IndexServer->Url("/adv.txt"), Servers.ScrambleKeyNews);
     },
     [] {
         TFormAdv window;
         window.LoadAdverts();
         for (const QImage& picture : window.AdvertPictures)
             if (!picture.isNull()) return false;
         return Info.AdvertsLoaded && Info.AdvertNames[1] == QStringLiteral("Advert");
     }},
    {"AccountRegister", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/acc"; },
     [] {
         TQivUser user;
         user.Nick = "Anna";
         return RegisterAccount(ShortClient(), Core.TopTenServer, user) == 2;
     }},
    {"AccountGameRecord", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/acc"; },
     [] {
         TQivGame game;
         game.Kon = 77;
         const TQivGame before = game;
         bool ok = true;
         ReadGameRecord(ShortClient(), Core.TopTenServer, "Anna", "pw", "zv", game, ok);
         const bool saved =
             SaveGameRecord(ShortClient(), Core.TopTenServer, "Anna", "pw", "zv", before);
         return !ok && game == before && !saved;
     }},
    {"AccountBalanceAndProfile", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/acc"; },
     [] {
         bool read = true, changed = true, profile = true;
         (void)ReadQivsBalance(ShortClient(), Core.TopTenServer, "Anna", read);
         (void)ChangeQivsBalance(ShortClient(), Core.TopTenServer, "Anna", 5, changed);
         TInfo14 info;
         info.About = "kept";
         ReadProfileInfo(ShortClient(), Core.TopTenServer, "Anna", info, profile);
         return !read && !changed && !profile && info.About == "kept";
     }},
    {"WorldRecordWrite", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/top"; },
     [] {
         bool ok = true;
         const int32_t place = WriteServerRecord(ShortClient(), Core.TopTenServer, 32, "Anna",
                                                 "Town", "RU", 10, "M", "0", "0", ok);
         return !ok && place == -1;
     }},
    {"TourTables", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/tour"; },
     [] {
         TQivTables tables;
         bool ok = true;
         ReadTourTables(ShortClient(), Core.TopTenServer, 32, tables, ok);
         return !ok && tables == TQivTables{};
     }},
    {"TourSeat", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/tour"; },
     [] {
         bool answered = true, ok = true;
         const int taken = RegisterSeat(ShortClient(), Core.TopTenServer, 32, 1, 1, SeatTake,
                                        TQivClient{}, answered);
         TQivClient client;
         client.Nick = "kept";
         ReadSeatClient(ShortClient(), Core.TopTenServer, 32, 1, 1, client, ok);
         return taken == 1 && !answered && !ok && client.Nick.empty();
     }},
    {"TourInfoAndPlace", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/tour"; },
     [] {
         bool infoOk = true, placeOk = true;
         std::string text = "kept";
         const char state = ReadServerInfo(ShortClient(), Core.TopTenServer, 32, text, infoOk);
         int32_t games = 3, rating = 4;
         const int32_t score =
             ReadRatingPlace(ShortClient(), Core.TopTenServer, 32, "Anna", games, rating, placeOk);
         return state == 'X' && text.empty() && !infoOk && score == -1 && games == 3 &&
                rating == 4 && !placeOk;
     }},
    {"TourTopTen", Transport::Service,
     [](const std::string& site, const TempProgramFolder&) { Core.TopTenServer = site + "/t10"; },
     [] {
         TQivRecords rows;
         bool read = true, written = true;
         ReadTourTop10(ShortClient(), Core.TopTenServer, 32, "s", rows, read);
         const int32_t place =
             WriteTourValue(ShortClient(), Core.TopTenServer, 32, "s", 7, written);
         return !read && !written && place == -1;
     }},
    {"Avatar", Transport::Page,
     [](const std::string& site, const TempProgramFolder&) {
         Online.AvatarFolder = ScrambleText(site + "/photo/", Servers.ScrambleKeyAccounts);
         Online.OwnAvatar = QImage(3, 3, QImage::Format_RGB32);
     },
     [] { return !DownloadAvatar("Anna", 1) && Online.OwnAvatar.width() == 3; }},
};

// Every behaviour: tried once per transport and on every kind that
// replaces a file.
const Hostile Behaviours[] = {
    Hostile::EndlessBody,
    Hostile::HugeLength,
    Hostile::SlowDrip,
    Hostile::SilentAfterAccept,
    Hostile::SilentAfterRequest,
    Hostile::StallMidBody,
    Hostile::CutMidBody,
    Hostile::BadChunks,
    Hostile::ChunkOverflow,
    Hostile::RedirectFile,
    Hostile::RedirectFtp,
    Hostile::RedirectGopher,
    Hostile::RedirectOtherPort,
    Hostile::RedirectLoop,
    Hostile::NoContent,
    Hostile::PartialContent,
    Hostile::Garbage,
};

const char* BehaviourName(Hostile h) {
    switch (h) {
    case Hostile::EndlessBody:
        return "EndlessBody";
    case Hostile::HugeLength:
        return "HugeLength";
    case Hostile::SlowDrip:
        return "SlowDrip";
    case Hostile::SilentAfterAccept:
        return "SilentAfterAccept";
    case Hostile::SilentAfterRequest:
        return "SilentAfterRequest";
    case Hostile::StallMidBody:
        return "StallMidBody";
    case Hostile::CutMidBody:
        return "CutMidBody";
    case Hostile::BadChunks:
        return "BadChunks";
    case Hostile::ChunkOverflow:
        return "ChunkOverflow";
    case Hostile::RedirectFile:
        return "RedirectFile";
    case Hostile::RedirectFtp:
        return "RedirectFtp";
    case Hostile::RedirectGopher:
        return "RedirectGopher";
    case Hostile::RedirectOtherPort:
        return "RedirectOtherPort";
    case Hostile::RedirectLoop:
        return "RedirectLoop";
    case Hostile::NoContent:
        return "NoContent";
    case Hostile::PartialContent:
        return "PartialContent";
    case Hostile::Garbage:
        return "Garbage";
    case Hostile::Body:
        return "Body";
    }
    return "?";
}

// The behaviours that reach what is a kind's own: its size cap, whether it
// keeps the policy's limits (a reply that drips, silence), and the replies
// a page request lets through to the kind's reader (204) or not (206).
const Hostile KindBehaviours[] = {
    Hostile::EndlessBody, Hostile::SlowDrip,       Hostile::SilentAfterRequest,
    Hostile::NoContent,   Hostile::PartialContent,
};

// The kinds that try every behaviour for their transport; the downloads do
// it as kinds that replace a file.
const char* const TransportSamples[] = {"PublicAddressPage", "AccountSignIn"};

bool TriesEveryBehaviour(const RequestKind& kind) {
    if (kind.localFile) return true;
    for (const char* name : TransportSamples)
        if (std::string_view(kind.name) == name) return true;
    return false;
}

std::vector<std::tuple<size_t, Hostile>> Cases() {
    std::vector<std::tuple<size_t, Hostile>> cases;
    for (size_t k = 0; k < std::size(Kinds); ++k) {
        if (TriesEveryBehaviour(Kinds[k]))
            for (Hostile h : Behaviours)
                cases.emplace_back(k, h);
        else
            for (Hostile h : KindBehaviours)
                cases.emplace_back(k, h);
    }
    return cases;
}

class HostileServerBase : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        Info = InfoState{};
        AddOns = AddOnState{};
        MusicPlayer = TMyMediaPL{};
    }
    void TearDown() override {
        IndexServer.reset();
        ResetWindowTestState();
        Info = InfoState{};
        AddOns = AddOnState{};
        MusicPlayer = TMyMediaPL{};
    }
    ShortHttpPolicy policy{150};
    TempProgramFolder tmp;
    FakeDialogs dialogs;
};

class HostileServer : public HostileServerBase,
                      public testing::WithParamInterface<std::tuple<size_t, Hostile>> {};

} // namespace

TEST_P(HostileServer, TheRequestGivesUpTakesNothingAndKeepsTheLocalFile) {
    const RequestKind& kind = Kinds[std::get<0>(GetParam())];
    // The body a piece of which some behaviours send: what an honest reply
    // of each kind could hold, so that a reply taken in part would show.
    const std::string body = "QivNewsA=Y#a#b#c#QivDownA=http://127.0.0.1:1/a.apk#1.2.3.4\r\n"
                             "Artist~Song.mp3\r\nArtist~Song.mp3\r\n";
    // A drip faster than the inactivity limit: only the total (or, for a
    // download, the minimum rate) ends it.
    HostileHttpServer server(std::get<1>(GetParam()), body, 20);
    kind.prepare(server.Url(""), tmp);
    if (kind.localFile) {
        ASSERT_EQ(ReadFile(tmp.Shared() + kind.localFile), kind.localBytes);
    }

    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(kind.tookNothing());
    // A hang guard, not a measure: each request of a kind ends within the
    // shortened policy, a fraction of a second, but a busy machine may
    // stretch a kind's few requests; a reply that never ends (the drip)
    // read without the policy's total would show here. That a request's
    // own longer limits never count is the HTTP client's own test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    server.Stop();

    EXPECT_GE(server.Connections(), 1);
    if (kind.localFile) {
        EXPECT_EQ(ReadFile(tmp.Shared() + kind.localFile), kind.localBytes);
        // No temporary copy left beside it either.
        EXPECT_EQ(QDir(tmp.Shared()).entryList(QDir::Files).size(), qsizetype(1))
            << QDir(tmp.Shared()).entryList(QDir::Files).join(' ').toStdString();
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndBehaviour, HostileServer, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::tuple<size_t, Hostile>>& tp) {
                             return std::string(Kinds[std::get<0>(tp.param)].name) + "_" +
                                    BehaviourName(std::get<1>(tp.param));
                         });

namespace {

// An honest reply in a form the page's reader may not expect: with a byte
// order mark, or in the 8-bit code page where UTF-8 is written.
struct TextCase {
    const char* name;
    size_t kind; // in Kinds
    std::string body;
    std::function<void()> check;
};

const std::string Bom = "\xEF\xBB\xBF";

const TextCase TextCases[] = {
    {"PublicAddressWithBom", 1, Bom + "1.2.3.4\r\n",
     [] { EXPECT_EQ(GetPublicIp(), "1.2.3.4\r\n"); }},
    {"ConfigurationPageWithBom", 0, Bom + "QivDownA=http://127.0.0.1:1/a.apk#",
     [] {
         EXPECT_TRUE(
             FetchServerInfo(Servers.ConfigPageScrambled, "QivNewsA", "QivDownA", "QivStoreA"));
         EXPECT_EQ(Core.DownloadLink, "http://127.0.0.1:1/a.apk");
     }},
    // The news texts in the code page: each byte that is no UTF-8 stands as
    // a replacement character, and the texts stay where they were.
    {"ConfigurationPageInCodePage", 0, "QivNewsA=Y#\xCF\xF0\xE8#b#c#",
     [] {
         EXPECT_TRUE(
             FetchServerInfo(Servers.ConfigPageScrambled, "QivNewsA", "QivDownA", "QivStoreA"));
         EXPECT_TRUE(Core.NewsPending);
         EXPECT_EQ(Core.NewsLines[0].size(), 3);
         EXPECT_EQ(Core.NewsLines[1], QStringLiteral("b"));
         EXPECT_EQ(Core.NewsLines[2], QStringLiteral("c"));
     }},
    {"NewsPageWithBom", 6, Bom + "QivNews00042",
     [] {
         EXPECT_TRUE(CheckNews());
         EXPECT_EQ(Notices.LatestNewsNumber, 42);
     }},
    {"PlaylistWithBom", 2, Bom + "A~a.mp3\r\nB~b.mp3\r\nC~c.mp3\r\nD~d.mp3\r\nE~e.mp3\r\n",
     [] {
         QWidget form;
         LoadMusicPlaylist(form);
         EXPECT_TRUE(MusicPlayer.Create);
         EXPECT_EQ(MusicPlayer.Max, 5);
     }},
    // A playlist in the code page is no playlist: nothing of it is played.
    {"PlaylistInCodePage", 2,
     "\xC0~a.mp3\r\n\xC1~b.mp3\r\n\xC2~c.mp3\r\n\xC3~d.mp3\r\n\xC4~e.mp3\r\n",
     [] {
         QWidget form;
         LoadMusicPlaylist(form);
         EXPECT_FALSE(MusicPlayer.Create);
         EXPECT_EQ(MusicPlayer.Max, 0);
     }},
};

class HostileServerText : public HostileServerBase {};

} // namespace

TEST_F(HostileServerText, RepliesWithAByteOrderMarkOrInTheCodePageReadAsThePageMeans) {
    for (const TextCase& c : TextCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        HostileHttpServer server(Hostile::Body, c.body);
        Kinds[c.kind].prepare(server.Url(""), tmp);
        c.check();
        server.Stop();
        EXPECT_TRUE(dialogs.shown.empty());
    }
}
