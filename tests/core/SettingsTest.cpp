/*
 * Checks how the settings file is read, repaired and written back. It has 35 lines, headings
 * included, in a fixed order. Most tests change one line of a sample whose values differ from the
 * defaults, load it into Core, save it and compare the lines: a sample value shows that reading
 * went on, a default that a value was refused or reading had stopped. Loading also asks a
 * configuration page, which can replace the server addresses from the file; a fake server plays
 * that part. Between cases in a loop Core is reset, since values left over would hide a failure.
 */
#include "core/Settings.h"

#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "fakes/FakeHttpServer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The last line gets its line end too, so 35 lines make 35 line ends, as in the file that is
// saved.
std::string Join(const Lines& lines) {
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

class Settings : public testing::Test {
protected:
    void SetUp() override {
        // SetUp puts the fake server's page address into the global configuration, so the whole of
        // it is stored and put back afterwards.
        saved_ = Servers;
        Core = CoreState{};
        Club = ClubState{};
        // No page there: the page step answers "old".
        Servers.ConfigPageScrambled = Pages(server.Url("/config.txt"));
    }
    void TearDown() override {
        Servers = saved_;
        Core = CoreState{};
        Club = ClubState{};
    }
    static std::string Pages(const std::string& plain) {
        return ScrambleText(plain, Servers.ScrambleKeyPages);
    }

    // The file written from the defaults.
    Lines DefaultLines() const {
        return {"<# General>",
                "011110141RL010020011",
                "<# Cards>",
                "0",
                "<# Decks>",
                "000",
                "<# Individual>",
                "0#####",
                "<# Fonts>",
                "Comic Sans MS",
                "Comic Sans MS",
                "FixedSys",
                "Courier New",
                "100",
                "100",
                "100",
                "100",
                "<# IP & Port>",
                "127.0.0.1",
                "25666",
                "<# Background>",
                "020",
                "<# Name Of Player>",
                "Mr.X",
                "<# World Top Ten>",
                Servers.TopTenServerScrambled,
                "Incognito",
                "1-001",
                "Moscow",
                "M",
                Servers.StatServerScrambled,
                "<# Save Games as GIF>",
                "\xEB",
                "1",
                "1000"};
    }
    // A file in which every setting differs from its default.
    Lines SampleLines() const {
        return {"<# General>",
                "720021063##151131100",
                "<# Cards>",
                "17",
                "<# Decks>",
                "111",
                "<# Individual>",
                "1#####",
                "<# Fonts>",
                "Liberation Sans",
                "\xD2\xE0\xE9\xEC\xF1", // Cyrillic, Windows-1251
                "DejaVu Sans Mono",
                "Arial",
                "50",
                "75",
                "120",
                "150",
                "<# IP & Port>",
                "192.168.0.7",
                "30001",
                "<# Background>",
                "103",
                "<# Name Of Player>",
                "\xC8\xE2\xE0\xED",
                "<# World Top Ten>",
                sampleTopTen,
                "Sailor",
                "2-051",
                "Tver",
                "W",
                sampleStat,
                "<# Save Games as GIF>",
                "\xE8",
                "2",
                "250"};
    }
    void WriteFile(const Lines& lines) const { folder.Write(SettingsFileName, Join(lines)); }
    Lines SavedLines() const { return SplitSettingsLines(folder.Read(SettingsFileName)); }
    // Shows through the written file what the reading accepted. The page step runs too; without a
    // page it leaves the addresses as the file gave them.
    Lines LoadAndSave(const Lines& file) {
        WriteFile(file);
        LoadSettings();
        SaveSettings();
        return SavedLines();
    }

    // Built before SetUp runs. That works because SetUp changes the page address in Servers but
    // not the key used here.
    const std::string sampleTopTen = Pages("http://127.0.0.1:1/top.php");
    const std::string sampleStat = Pages("http://127.0.0.1:1/stat.php");
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeHttpServer server;

private:
    ServerConfig saved_;
};

} // namespace

TEST_F(Settings, RoundTripIsByteExact) {
    const std::string bytes = Join(SampleLines());
    folder.Write(SettingsFileName, bytes);
    LoadSettings();
    EXPECT_EQ(Core.LanguageIndex, 7);
    EXPECT_TRUE(Core.SoundOn);
    EXPECT_FALSE(Core.MusicOn);
    EXPECT_EQ(Core.FontSerif, QString::fromUtf8("Таймс"));
    EXPECT_EQ(Core.PlayerName, QString::fromUtf8("Иван"));
    EXPECT_EQ(Core.BackgroundPicture, 10);
    EXPECT_EQ(Core.BackgroundColour, 3);
    EXPECT_EQ(Core.TopTenServer, "http://127.0.0.1:1/top.php");
    EXPECT_EQ(Core.StatServer, "http://127.0.0.1:1/stat.php");
    EXPECT_TRUE(Core.SaveGamesAsGif);
    EXPECT_EQ(Core.GifFrameDelay, 250);
    SaveSettings();
    EXPECT_EQ(folder.Read(SettingsFileName), bytes);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Settings, DefaultsSavedThenLoadedGiveTheDefaults) {
    LoadSettings(); // no file
    EXPECT_EQ(Core.PlayerName, W::MrX.In(0));
    EXPECT_EQ(Core.TopTenServerScrambled, Servers.TopTenServerScrambled);
    EXPECT_EQ(Core.TopTenServer,
              UnscrambleText(Servers.TopTenServerScrambled, Servers.ScrambleKeyPages));
    SaveSettings();
    EXPECT_EQ(SavedLines(), DefaultLines());
    Core = CoreState{};
    // Set to a value the file does not hold, so the 0 below can only come from the loading.
    Core.LanguageIndex = 5;
    LoadSettings();
    EXPECT_EQ(Core.LanguageIndex, 0);
    EXPECT_EQ(SettingsFileBytes(Core), Join(DefaultLines()));
}

TEST_F(Settings, SeededFileIsTheDefaultsNotYetCounted) {
    SeedSettingsFile(folder.Program());
    Lines expected = DefaultLines();
    // Positions 10 and 11 hold 'R' and 'L' once the installation is counted and the vote sent. A
    // seeded file has '#' there, so both flags load as false.
    expected[1] = "011110141##010020011";
    EXPECT_EQ(SavedLines(), expected);
    LoadSettings();
    EXPECT_FALSE(Core.InstallCounted);
    EXPECT_FALSE(Core.VoteSent);
}

TEST_F(Settings, FileOfFewerThan35LinesIsNoFile) {
    Lines shortFile = SampleLines();
    // 34 lines are refused as a whole, even though each of them could be read. One line too many
    // is harmless: the first 35 are taken and the extra one is gone after saving.
    shortFile.pop_back();
    EXPECT_EQ(LoadAndSave(shortFile), DefaultLines());

    Lines longFile = SampleLines();
    longFile.push_back("extra");
    EXPECT_EQ(LoadAndSave(longFile), SampleLines());
}

TEST_F(Settings, Line2PositionsAreReadAsTheyAre) {
    // What was read shows in the line written back.
    const struct {
        // Each character is judged by itself and a short line is filled up with defaults. In
        // "90000" the first four are taken, the fifth 0 is no valid value there and becomes 1, and
        // the rest is added from the defaults.
        std::string line, saved;
    } cases[] = {
        {"", "011110141RL010020011"},
        {"5", "511110141RL010020011"},
        {"x", "011110141RL010020011"},
        {"02", "021110141RL010020011"}, // sound only
        {"03", "031110141RL010020011"}, // music only
        {"00", "001110141RL010020011"},
        {"09", "011110141RL010020011"},
        {"90000", "900010141RL010020011"},               // the rest keep their defaults
        {"01x00x9x9", "011010141RL010020011"},           // unknown characters keep defaults
        {"011121065X", "011121065#L010020011"},          // position 10 not 'R': not counted
        {"011111207RL#9##4##x", "011111141RL110020011"}, // no caption style 9
        {"011110141#L1x1131100", "011110141#L111131100"},
        {"####################", "011110141##110020011"},
    };
    for (const auto& c : cases) {
        Lines file = SampleLines();
        file[1] = c.line;
        const Lines saved = LoadAndSave(file);
        EXPECT_EQ(saved[1], c.saved) << "line 2 \"" << c.line << '"';
        Core = CoreState{};
    }
}

TEST_F(Settings, SaluteSwitchesKeepTheirValueOnAnUnknownCharacter) {
    // The last two positions behave unlike the others: an unknown character leaves the value Core
    // held before the loading. Position 19 is '1' here and sets SaluteButtons, position 20 is '#'
    // and leaves SaluteCards at 1.
    Core.SaluteButtons = 0;
    Core.SaluteCards = 1;
    Lines file = SampleLines();
    file[1] = "011110141RL01002001#";
    WriteFile(file);
    LoadSettings();
    EXPECT_EQ(Core.SaluteButtons, 1);
    EXPECT_EQ(Core.SaluteCards, 1);
    file[1] = "011110141RL0100200##";
    // A fresh Core is written with 1 for both switches, so zeros that survive show that the old
    // values were kept and not replaced by defaults.
    Core.SaluteButtons = 0;
    Core.SaluteCards = 0;
    WriteFile(file);
    LoadSettings();
    EXPECT_EQ(Core.SaluteButtons, 0);
    EXPECT_EQ(Core.SaluteCards, 0);
}

TEST_F(Settings, Line2ValuesOutsideTheirCasesAreWrittenAsFallbacks) {
    SetSettingDefaults(Core);
    // The line must keep its 20 characters, so a value without a character of its own becomes '#'
    // or a fixed fallback. Language 12 gives '#', which the next loading turns into the default;
    // caption style 12 and salute value 5 both give '1'. Sound off with music on is the '3' in
    // position 2.
    Core.LanguageIndex = 12;
    Core.RecordsViewMode = 3;
    Core.OwnCursor = 2;
    Core.CardSpeed = 9;
    Core.WindowSize = 0;
    Core.TitleCaptionStyle = 12;
    Core.AuxDesign = 7;
    Core.MenuDesign = 2;
    Core.TableDesign = 3;
    Core.SaluteButtons = 5;
    Core.SaluteCards = 0;
    Core.SoundOn = false;
    EXPECT_EQ(SplitSettingsLines(SettingsFileBytes(Core))[1], "#311#0#4#RL010010010");
}

TEST_F(Settings, AFailedLineStopsTheReading) {
    // Everything before the line is taken, the line and all after keep defaults.
    const struct {
        int line;
        std::string text;
    } stops[] = {
        {6, "12"}, {10, "A"},    {11, ""},       {12, "x"},  {13, ""}, {14, ""}, {17, ""},
        {18, ""},  {20, ""},     {21, ""},       {22, "12"}, {23, ""}, {24, ""}, {26, ""},
        {27, ""},  {28, "1-01"}, {28, "1-0011"}, {29, ""},   {30, ""},
    };
    for (const auto& c : stops) {
        Lines file = SampleLines();
        file[size_t(c.line - 1)] = c.text;
        Lines expected = SampleLines();
        const Lines defaults = DefaultLines();
        for (size_t i = size_t(c.line - 1); i < expected.size(); ++i)
            expected[i] = defaults[i];
        EXPECT_EQ(LoadAndSave(file), expected) << "line " << c.line << " \"" << c.text << '"';
        Core = CoreState{};
    }
}

TEST_F(Settings, LinesThatDoNotStopTheReading) {
    // The line read, as it is written back; every other line stays as sampled.
    const struct {
        int line;
        std::string text, saved;
    } cases[] = {
        {4, "abc", "0"},    // not a number: the default
        {4, "300", "0"},    // does not fit
        {6, "x71", "001"},  //
        {8, "", "0#####"},  //
        {8, "7", "0#####"}, //
        {14, "1x", "100"},  //
        {19, "", ""},       // an empty address is taken
        {22, "xy5", "025"}, //
        {24, "Mr Smith", "Mr Smith"},
        {27, "A12345678901234", "A12345678901"},
        {28, "1-048", "1-048"}, // the country check
        {28, "1-049", "1-001"}, //
        {28, "6-054", "6-054"}, //
        {28, "6-055", "1-001"}, //
        {28, "3-035", "3-035"}, //
        {28, "4-015", "1-001"}, //
        {28, "7-001", "1-001"}, //
        {28, "0-001", "1-001"}, //
        {28, "1+001", "1-001"}, //
        {28, "1-0a1", "1-001"}, //
        {29, "Novosibirsk-Gorod", "Novosibirsk-Gor"},
        {30, "X", "M"},     //
        {30, "Woman", "W"}, //
        {31, "", ""},       //
        {33, "", "\xEB"},   // only the single byte E8 is on
        {33, "\xE8\xE8", "\xEB"},
        {33, "1", "\xEB"},  //
        {34, "z", "1"},     //
        {35, "", "1000"},   //
        {35, "-5", "1000"}, //
    };
    for (const auto& c : cases) {
        Lines file = SampleLines();
        file[size_t(c.line - 1)] = c.text;
        // Only the damaged line may differ from the sample; a reader that stopped early would show
        // defaults further down as well.
        Lines expected = SampleLines();
        expected[size_t(c.line - 1)] = c.saved;
        EXPECT_EQ(LoadAndSave(file), expected) << "line " << c.line << " \"" << c.text << '"';
        Core = CoreState{};
    }
}

TEST_F(Settings, DamagedNumbersKeepTheirDefaults) {
    // Each numeric setting takes only what its range allows; anything else
    // leaves its default and the reading goes on. The sample holds other
    // values, so every line but the damaged one shows the reading went on.
    const std::string line2 = SampleLines()[1]; // caption style at position 13
    // Index 12 is position 13. The other characters stay as sampled, so a refused style must not
    // disturb its neighbours.
    auto caption = [&](char c) {
        std::string l = line2;
        l[12] = c;
        return l;
    };
    const struct {
        int line;
        std::string text, saved;
    } cases[] = {
        {2, caption('0'), caption('1')}, // caption styles 1-7
        {2, caption('8'), caption('1')},
        {2, caption('-'), caption('1')},
        {2, caption('7'), caption('7')},
        {4, "2147483647", "0"}, // card faces 0-47
        {4, "-2147483648", "0"},
        {4, "99999999999999999999999", "0"},
        {4, "48", "0"},
        {4, "-1", "0"},
        {4, " 7", "0"},
        {4, "+7", "0"},
        {4, "", "0"},
        {4, "47", "47"},
        {6, "131", "001"}, // card backs 0-12
        {6, "-11", "001"},
        {6, "ab0", "000"},
        {6, "121", "121"},
        {14, "2147483647", "100"}, // font scales 50-150
        {14, "-2147483648", "100"},
        {14, "100000", "100"},
        {14, "150", "150"},
        {15, "2147483648", "100"},
        {15, "49", "100"},
        {16, "151", "100"},
        {16, "0", "100"},
        {16, "9223372036854775808", "100"},
        {17, "-100", "100"},
        {17, "abc", "100"},
        {17, "1e2", "100"},
        {20, "99999", "25666"}, // LAN port 1-65535
        {20, "0", "25666"},
        {20, "-1", "25666"},
        {20, "port", "25666"},
        {20, "65535", "65535"},
        {22, "113", "023"}, // background picture 0-10
        {22, "-13", "023"},
        {22, "107", "100"}, // colour 0-6
        {22, "x9x", "020"},
        {22, "000", "000"},
        {34, "0", "1"}, // capture modes 1-2
        {34, "3", "1"},
        {34, "-1", "1"},
        {34, "2147483647", "1"},
        {34, "", "1"},
        {35, "9", "1000"}, // frame delays 10-5000 ms
        {35, "5001", "1000"},
        {35, "2147483647", "1000"},
        {35, "-2147483648", "1000"},
        {35, "1 000", "1000"},
        {35, "10", "10"},
        {35, "5000", "5000"},
    };
    for (const auto& c : cases) {
        Lines file = SampleLines();
        file[size_t(c.line - 1)] = c.text;
        Lines expected = SampleLines();
        expected[size_t(c.line - 1)] = c.saved;
        EXPECT_EQ(LoadAndSave(file), expected) << "line " << c.line << " \"" << c.text << '"';
        Core = CoreState{};
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Settings, LineEndsOtherThanCrLfAreRead) {
    std::string bytes;
    // Line ends of a single "\n" are accepted when reading, but saving writes "\r\n", so such a
    // file is converted by its next save.
    for (const auto& l : SampleLines())
        bytes += l + "\n";
    folder.Write(SettingsFileName, bytes);
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(SavedLines(), SampleLines());
    EXPECT_EQ(folder.Read(SettingsFileName), Join(SampleLines()));
}

TEST_F(Settings, UnwritableFileReportsOnceAndStaysWhole) {
    // Running as root ignores permissions: a folder in the file's place
    // cannot be replaced by any writer.
    ASSERT_TRUE(QDir().mkpath(folder.Program() + SettingsFileName));
    // The entry inside keeps the folder from being empty, so it cannot simply be removed and
    // replaced by a file. It also shows afterwards that nothing was touched.
    folder.Write(SettingsFileName + "/keep", "old");
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(dialogs.Texts(), QStringList{W::CantSaveOptions.In(0)});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].type, Dialogs::MsgType::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbOK);
    EXPECT_EQ(folder.Read(SettingsFileName + "/keep"), "old");
    // A writer that works through a temporary file must not leave it behind after the failure;
    // only the folder itself may be listed.
    EXPECT_EQ(folder.Entries(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{SettingsFileName});
}

TEST_F(Settings, NothingIsWrittenAfterAFailedClubCheck) {
    // Each flag has to block the saving alone, so Club is reset before the next one is set.
    bool ClubState::*const flags[] = {&ClubState::ClubFileMalformed, &ClubState::ClubFileMissing,
                                      &ClubState::ClubFileCorrupt};
    for (auto flag : flags) {
        Club = ClubState{};
        Club.*flag = true;
        WriteFile(SampleLines());
        LoadSettings();
        Core.LanguageIndex = 3;
        SaveSettings();
        EXPECT_EQ(SavedLines(), SampleLines());
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Settings, ConfigurationPage) {
    const std::string newTopTen = Pages("http://127.0.0.1:2/newtop.php");
    const std::string newStat = Pages("https://127.0.0.1:2/newstat.php");
    const std::string newAcc =
        ScrambleText("http://127.0.0.1:2/acc.php", Servers.ScrambleKeyAccounts);
    const struct {
        // The expected addresses are those of the file unless the page names new ones. With
        // WTGamesPause the top ten is turned off and the new address beside it is ignored;
        // CTGamesPause turns only chat off, so the new address is taken.
        const char* name;
        std::string page; // empty: no page
        bool topTenOn, chatOn;
        std::string topTen, stat, account;
    } cases[] = {
        {"no page", "", true, true, sampleTopTen, sampleStat, Servers.AccountServerScrambled},
        {"no marker", "nothing here#", true, true, sampleTopTen, sampleStat,
         Servers.AccountServerScrambled},
        {"pause", "WTGamesPause\r\nWTGamesPatt=" + newTopTen + "#", false, true, sampleTopTen,
         sampleStat, Servers.AccountServerScrambled},
        {"new addresses",
         "WTGamesPatt=" + newTopTen + "#\r\nStatPath=" + newStat + "#\r\nAccPath=" + newAcc + "#",
         true, true, newTopTen, newStat, newAcc},
        {"chat paused", "CTGamesPause\r\nWTGamesPatt=" + newTopTen + "#", true, false, newTopTen,
         sampleStat, Servers.AccountServerScrambled},
    };
    for (const auto& c : cases) {
        // An empty text in the table means a missing page, so it is served as 404 and not as a
        // page without content.
        if (c.page.empty())
            server.SetPage("/config.txt", "", 404);
        else
            server.SetPage("/config.txt", c.page);
        WriteFile(SampleLines());
        LoadSettings();
        EXPECT_EQ(Core.TopTenEnabled, c.topTenOn) << c.name;
        EXPECT_EQ(Core.ChatEnabled, c.chatOn) << c.name;
        EXPECT_EQ(Core.TopTenServerScrambled, c.topTen) << c.name;
        EXPECT_EQ(Core.TopTenServer, UnscrambleText(c.topTen, Servers.ScrambleKeyPages)) << c.name;
        EXPECT_EQ(Core.StatServer, UnscrambleText(c.stat, Servers.ScrambleKeyPages)) << c.name;
        // The account address is kept in scrambled form, unlike the two checked above, which are
        // unscrambled for use.
        EXPECT_EQ(Core.AccountServer, c.account) << c.name;
        SaveSettings();
        const Lines saved = SavedLines();
        EXPECT_EQ(saved[25], c.topTen) << c.name;
        EXPECT_EQ(saved[30], c.stat) << c.name;
        Core = CoreState{};
    }
}

TEST_F(Settings, ConfigurationPageIsReadAfterAnyReading) {
    server.SetPage("/config.txt", "WTGamesPatt=" + Pages("http://127.0.0.1:2/newtop.php") + "#");
    // A new installation without a file, and a file that stops early.
    Lines early = SampleLines();
    early[23] = "";
    for (bool withFile : {false, true}) {
        if (withFile) WriteFile(early);
        LoadSettings();
        EXPECT_TRUE(Core.TopTenEnabled);
        EXPECT_TRUE(Core.ChatEnabled);
        EXPECT_EQ(Core.TopTenServer, "http://127.0.0.1:2/newtop.php");
        EXPECT_EQ(Core.StatServerScrambled, Servers.StatServerScrambled);
        EXPECT_EQ(Core.AccountServer, Servers.AccountServerScrambled);
        Core = CoreState{};
    }
}

TEST_F(Settings, NoServerKeepsTheAddressesOfTheFile) {
    // With no connection at all the result must equal that of a missing page: both features stay
    // on and the addresses read from the file are not lost.
    server.Stop();
    WriteFile(SampleLines());
    LoadSettings();
    EXPECT_TRUE(Core.TopTenEnabled);
    EXPECT_TRUE(Core.ChatEnabled);
    EXPECT_EQ(Core.TopTenServerScrambled, sampleTopTen);
    EXPECT_EQ(Core.StatServerScrambled, sampleStat);
    EXPECT_EQ(Core.AccountServer, Servers.AccountServerScrambled);
}
