/*
 * Checks the radio's station list, volume and stream handling, then the advert index and window,
 * and the about and support windows. The radio tests share a fixture that writes a small station
 * list into a temporary program folder and hands the radio a recording player, so openings and
 * closings are counted and nothing is played. The windows are real widgets, driven by calling
 * their handlers and read back through their public fields. They take their look, language and
 * texts from the globals Core, Notices and Info, so these are set before a window is built, and
 * the design and language are put back afterwards.
 */
#include "game/Radio.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/ImageControl.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "extras/AboutWindow.h"
#include "extras/AdvertsWindow.h"
#include "extras/InfoState.h"
#include "extras/SupportWindow.h"
#include "fakes/FakeHttpServer.h"
#include "game/Notices.h"
#include "game/RadioWindow.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Counts the streams the radio keeps open.
struct RecordedStream : TRadioStreamPlayer {
    // Points at the fixture's counters, because the player itself is handed over to the radio and
    // the test keeps no pointer to it.
    int* alive;
    int* most;
    std::vector<std::string>* opened;
    bool open = false;
    RecordedStream(int* a, int* m, std::vector<std::string>* o) : alive(a), most(m), opened(o) {}
    // Counts every opening, even when a stream is already open: two calls without a Free between
    // them raise both the live count and the peak to 2.
    bool CreateUrl(const std::string& address) override {
        opened->push_back(address);
        open = true;
        *most = std::max(*most, ++*alive);
        return true;
    }
    void Play() override {}
    void SetVolume(float) override {}
    // The flag lets a repeated Free, or one before any opening, leave the count alone, so it
    // cannot fall below zero.
    void Free() override {
        if (open) --*alive;
        open = false;
    }
};

// One line for each case of the parser: a comment, two countries, the key RUS0002 twice, a line
// without an address, one cut off inside its key, and a station commented out by a leading #.
const std::string List = "# comment\r\n"
                         "RUS#RUS0001#Radio One#Russia#http://127.0.0.1:1/one#RRADIO_LOGO_ONE#\r\n"
                         "USA#USA0001#Radio Two#USA#http://127.0.0.1:1/two#RRADIO_LOGO_TWO#\r\n"
                         "RUS#RUS0002#Radio Three#Russia#http://127.0.0.1:1/three#X#\r\n"
                         "RUS#RUS0002#Radio Four#Russia#http://127.0.0.1:1/four#X#\r\n"
                         "RUS#RUS0003#Short#Russia#\r\n"
                         "RUS#R\r\n"
                         "#RUS#RUS0009#Hidden#Russia#http://127.0.0.1:1/h#X#\r\n";

class RadioTest : public testing::Test {
protected:
    void SetUp() override {
        Notices = NoticesState{};
        Core.RadioListFromServer = false;
        QDir().mkpath(tmp.Shared());
        QFile f(tmp.Shared() + QLatin1String(RadioListFileName));
        // Opened without the text flag, so the CRLF line ends reach the file as they stand in the
        // list.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(List.data(), qint64(List.size()));
        SetRadioStreamPlayer(std::make_unique<RecordedStream>(&alive, &most, &opened));
    }
    // The player points into this fixture, so it is taken from the radio before the counters are
    // destroyed.
    void TearDown() override { SetRadioStreamPlayer(nullptr); }
    TempProgramFolder tmp;
    int alive = 0, most = 0;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(RadioTest, StationListFiltersByCountryAndTheLastKeyWins) {
    const auto list = ParseStationList(List);
    // Filter 1 picks the RUS lines and 13 the USA line; the other numbers must give an empty list,
    // not the whole one.
    const struct {
        int filter;
        std::vector<QString> names;
    } cases[] = {
        {1, {"Radio One", "Radio Three", "Radio Four"}}, // short lines and comments left out
        {13, {"Radio Two"}},
        {2, {}},
        {0, {}},
        {29, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(FilterStations(list, c.filter).Names, c.names);
    }
    // RUS0002 stands on two lines. The filter above keeps both, while a lookup by key gives the
    // later one.
    EXPECT_EQ(FindStation(list, "RUS0002")->Name, "Radio Four");
    EXPECT_FALSE(FindStation(list, "RUS0009"));
    EXPECT_FALSE(ParseStationLine("RUS#RUS0003#Short#Russia#"));
}

TEST_F(RadioTest, VolumeStepsAndPictureNames) {
    EXPECT_EQ(StepVolume(100, +1), 100);
    EXPECT_EQ(StepVolume(0, -1), 0);
    EXPECT_EQ(StepVolume(30, +1), 40);
    // The number in the name is the volume in tens, rounded up: 30 gives 03, 1 gives 01 and 91
    // gives 10, so only silence shows 00.
    EXPECT_EQ(VolumePictureName(30), "RRADIO_VOLUME03");
    EXPECT_EQ(VolumePictureName(0), "RRADIO_VOLUME00");
    EXPECT_EQ(VolumePictureName(1), "RRADIO_VOLUME01");
    EXPECT_EQ(VolumePictureName(91), "RRADIO_VOLUME10");
    EXPECT_EQ(ClampRadioVolume(35), 40);
    EXPECT_EQ(ClampRadioVolume(1000), 100);
}

TEST_F(RadioTest, AStationNotInTheCountryStartsTheFirstAndOneStreamStaysAlive) {
    ResourceModules::InstallBundledLibraries();
    Notices.RadioState = BuiltInRadioStation(true);
    // A name that no line of the list carries, so the window has to fall back to the first station
    // of the country.
    Notices.RadioState.Name = QStringLiteral("Not listed");
    Notices.RadioState.Enabled = true;
    TFormRadio w;
    w.show();
    EXPECT_EQ(w.ComboBox2->count(), 3);
    EXPECT_EQ(w.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(Notices.RadioState.Name, QStringLiteral("Radio One"));
    // Stops the test here if nothing was opened, as back() on an empty vector is undefined.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "http://127.0.0.1:1/one");
    // Setting the index and calling the handler stand for the user's choice. The round ends on
    // index 2, Radio Four.
    for (int i : {1, 2, 0, 2}) {
        w.ComboBox2->setCurrentIndex(i);
        w.ComboBox2Click(i);
    }
    EXPECT_EQ(Notices.RadioState.URL, "http://127.0.0.1:1/four"); // the later line of the key
    // The peak shows the order of a change: opening the new stream before freeing the old one
    // would have made it 2.
    EXPECT_EQ(most, 1);
    EXPECT_EQ(alive, 1);
    // A logo the library lacks falls back to the radio's own.
    if (!ResourceModules::FindLibrary(QLatin1String(RadioLibraryName)).isEmpty()) {
        // Radio Four, chosen last, names its logo X.
        EXPECT_EQ(w.DrawnLogo, QLatin1String(RadioUnknownLogo));
    }
    // Plus and Minus stay in their range.
    Notices.RadioState.Volume = 90;
    // The first press takes 90 to 100, the second finds the limit.
    w.ButtonPlusClick();
    w.ButtonPlusClick();
    EXPECT_EQ(Notices.RadioState.Volume, 100);
    if (!ResourceModules::FindLibrary(QLatin1String(RadioLibraryName)).isEmpty()) {
        EXPECT_EQ(w.DrawnVolume, "RRADIO_VOLUME10");
    }
    w.Image1Click();
    EXPECT_FALSE(Notices.RadioState.Enabled);
    EXPECT_EQ(alive, 0);
    // A stream address of another kind is never played.
    Notices.RadioState.URL = "file:///etc/passwd";
    StartRadioStream();
    EXPECT_EQ(alive, 0);
    w.close();
}

TEST(AdvertIndex, CountAndValues) {
    // The count is read from exactly three digits after the key, wherever the key stands: 04 is
    // refused, and 999 is held to 255.
    const struct {
        std::string index;
        std::optional<int> count;
    } cases[] = {
        {"SecAdv0000=004", 4},     {"SecAdv0000=003", 3},   {"SecAdv0000=04", std::nullopt},
        {"nothing", std::nullopt}, {"SecAdv0000=999", 255}, {"x SecAdv0000=012##", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(AdvertCount(c.index), c.count);
    }
    // A value ends at the first ##, so a single # belongs to it, and the first of two equal keys
    // wins. Without a closing ## it runs to the end of the text.
    EXPECT_EQ(AdvertValue("SecAdv001N=A#B##SecAdv001N=later##", "SecAdv001N="), "A#B");
    EXPECT_EQ(AdvertValue("SecAdv001N=to the end", "SecAdv001N="), "to the end");
    EXPECT_EQ(AdvertValue("", "SecAdv001N="), "");
    Rng::Seed(7);
    for (int round = 0; round < 50; ++round) {
        auto p = PickAdverts(4);
        std::sort(p.begin(), p.end());
        // Once sorted, a pick of four from four must be exactly 1 to 4: no advert twice, none left
        // out, and numbering from 1.
        EXPECT_EQ(p, (std::array<int, 4>{1, 2, 3, 4}));
    }
}

TEST(AdvertsWindow, OneFailingPictureLeavesTheOthersAndBadLinksNeverOpen) {
    TempProgramFolder tmp;
    Info = InfoState{};
    FakeHttpServer server;
    QImage png(8, 8, QImage::Format_ARGB32);
    png.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    png.save(&buf, "PNG");
    server.SetPage("/p.png", bytes.toStdString());
    std::string index = "SecAdv0000=004";
    for (int i = 1; i <= 4; ++i) {
        // Gives SecAdv001 to SecAdv004; the fixed zeros suit one-digit numbers only.
        const std::string n = "SecAdv00" + std::to_string(i);
        // Advert 2 points at a page the server was never given, so its picture alone fails.
        index += n + "I=" + (i == 2 ? server.Url("/missing.png") : server.Url("/p.png")) + "##";
        index += n + "N=Game " + std::to_string(i) + "##";
        index += n + "L=" + (i == 3 ? std::string("file:///etc/passwd") : server.Url("/g")) + "##";
    }
    server.SetPage("/index.txt", index);
    // The window expects this address scrambled with the news key, not as plain text.
    Info.AdvertIndexAddress = ScrambleText(server.Url("/index.txt"), Servers.ScrambleKeyNews);
    TFormAdv w;
    w.show();
    EXPECT_TRUE(Info.AdvertsLoaded);
    int empty = 0;
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        // Names are stored from index 1, the window's pictures from 0.
        names << Info.AdvertNames[i + 1];
        if (w.AdvertPictures[size_t(i)].isNull()) ++empty;
    }
    // The adverts are not tied to fixed slots, so the names are compared sorted and the missing
    // picture is counted, not looked for in one slot.
    names.sort();
    EXPECT_EQ(names, QStringList({"Game 1", "Game 2", "Game 3", "Game 4"}));
    EXPECT_EQ(empty, 1);
    // Then the index goes: every slot says so and opens nothing.
    server.SetPage("/index.txt", "gone", 404);
    w.LoadAdverts();
    EXPECT_FALSE(Info.AdvertsLoaded);
    EXPECT_EQ(Info.AdvertNames[1], "No Connect");
    // The link of the earlier load must be cleared too, or a slot reading "No Connect" would still
    // lead somewhere.
    EXPECT_TRUE(Info.AdvertLinks[1].empty());
    w.close();
}

// Design 3 draws the name picture resized onto its 280 x 90 ribbon; the
// purple look shows the background where the refresh picture comes with the
// first move of the mouse.
TEST(InfoWindows, AdvertsCaptionAndRefreshPlace) {
    TempProgramFolder tmp;
    ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                             tmp.Shared());
    // Drops lookups remembered from an earlier test's folder, so the pictures come from the
    // libraries just installed.
    ResourceModules::ClearCache();
    Info = InfoState{};
    Info.AdvertIndexAddress.clear(); // nothing to read
    Core.LanguageIndex = 1;
    Core.PurpleDesign = false;
    Core.AuxDesign = 3;
    {
        TFormAdv w;
        w.show();
        ASSERT_EQ(w.Look(), TWindowLook::Grey3);
        // The expected ribbon is painted by hand: button colour, ribbon picture, then the name one
        // pixel above the top edge. Both sides are compared as RGB32, which leaves transparency
        // out.
        QImage want(w.Image0->Picture().size(), QImage::Format_RGB32);
        want.fill(ToQColor(clBtnFace));
        QImage name;
        ASSERT_TRUE(LoadPngFromModule(QStringLiteral("GFormAdvRus"),
                                      QString::fromLatin1(GraphicsLibrary), name));
        // Uses the program's own resizer, since the comparison is exact and another scaler could
        // round pixels differently.
        ResizePngBilinear(name, 280, 90);
        {
            QPainter p(&want);
            p.drawImage(0, 0, OptionalPng(QStringLiteral("GLenta280x090")));
            p.drawImage(0, -1, name);
        }
        EXPECT_EQ(w.Image0->Picture().convertToFormat(QImage::Format_RGB32), want);
        w.close();
    }
    Core.PurpleDesign = true;
    {
        TFormAdv w;
        w.show();
        ASSERT_EQ(w.Look(), TWindowLook::Purple);
        const QPoint at = w.Image2->geometry().center();
        // The point is in window coordinates, so the image's position is taken off for its own
        // picture: a 20 x 20 image at (10, 20) has its centre at (19, 29), which is its pixel (9,
        // 9).
        EXPECT_EQ(w.Image2->Picture().pixel(at - w.Image2->pos()), w.Background.pixel(at));
        w.close();
    }
    Core.PurpleDesign = false;
    Core.AuxDesign = 2;
    Core.LanguageIndex = 0;
}

TEST(InfoWindows, AboutTextsAndSitesSupportFieldsReadOnlyInEveryLook) {
    TempProgramFolder tmp;
    ResourceModules::InstallBundledLibraries();
    Info = InfoState{};
    for (int language : {0, 1, 8}) {
        Core.LanguageIndex = uint8_t(language);
        std::set<QString> sites;
        for (int i = 0; i < 20; ++i) {
            // The site shown varies between windows, so twenty are opened for each language;
            // together they must show two sites, no more and no fewer.
            TFormAbout w;
            w.show();
            sites.insert(w.LabelSite->text());
            EXPECT_EQ(w.Label2->text(), "V 5.7f");
            EXPECT_FALSE(w.Label8->text().isEmpty());
            w.close();
        }
        EXPECT_EQ(sites.size(), 2u);
    }
    Core.LanguageIndex = 0;
    for (int look = 0; look < 4; ++look) {
        Core.PurpleDesign = look == 3;
        // Looks 0 to 2 are the grey designs 1 to 3; look 3 is purple, with the grey design left at
        // 2.
        Core.AuxDesign = uint8_t(look == 3 ? 2 : look + 1);
        TFormThank t;
        t.show();
        for (QLineEdit* e : t.Edits) {
            EXPECT_TRUE(e->isReadOnly());
            EXPECT_FALSE(e->text().isEmpty());
            // The whole account shows in its box, from its first letter.
            EXPECT_LE(QFontMetrics(e->font()).horizontalAdvance(e->text()), e->width() - 6)
                << e->text().toStdString();
            // QLineEdit puts its cursor at the end when a text is set, which can scroll the start
            // of a long one out of view.
            EXPECT_EQ(e->cursorPosition(), 0);
        }
        t.close();
        TFormRadio r;
        r.show();
        r.close();
    }
    Core.PurpleDesign = false;
    Core.AuxDesign = 2;
}
