// Every picture, animation, cursor and sound the windows ask for by name is
// in the program's own set or in the graphics library the build makes, with
// the type it is asked for. The table lists the names as the code spells
// them; "%L" stands for each picture language code, "%V" for each voice code
// and "%2" for the numbers 01..10.
#include "core/Languages.h"
#include "core/Resources.h"
#include "platform/ResourceModules.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

using ResourceModules::Type;

struct Wanted {
    const char* Library; // "" is the program
    Type Kind;
    std::string Where; // who asks, for the failure message
    QStringList Names;
};

QStringList Expand(const QString& pattern) {
    QStringList out;
    if (pattern.contains(QLatin1String("%L"))) {
        QStringList codes;
        for (const char* c : LanguageCodes)
            if (!codes.contains(QLatin1String(c))) codes << QLatin1String(c);
        for (const QString& c : codes)
            out << QString(pattern).replace(QLatin1String("%L"), c);
    } else if (pattern.contains(QLatin1String("%V"))) {
        for (int i = 0; i < LanguageCount; ++i)
            out << QString(pattern).replace(QLatin1String("%V"), VoiceCode(i));
    } else if (pattern.contains(QLatin1String("%2"))) {
        for (int i = 1; i <= 10; ++i)
            out << QString(pattern).replace(QLatin1String("%2"),
                                            QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    } else {
        out << pattern;
    }
    return out;
}

const char* const Graph = GraphicsLibrary;

// The graphics library's pictures of a window with looks of its own: its
// purple background "GForm"<short> (JPEG), purple caption "GForm"<short><code>,
// icon strip and the name pictures of grey designs 1 and 3.
struct WindowLooks {
    const char* Short; // null: a window without a purple look
    const char* Strip;
    const char* Design1;
    const char* Design3; // null: drawn from the purple caption or by the program
};

const WindowLooks Looks[] = {
    {"Opt", "GIcon48Opt", "Options%L", "GFormOpt%L"},
    {"Speed", "GIcon48Speed", "Speed%L", "GFormSpeed%L"},
    {"Pw", "GIcon48Pw", "Pw", "GFormPwL"},
    {"Count", "GIcon48COunt", "CountInfo", "GFormCountL"},
    {"EndG", "GIcon48WT", "EndGame%L", "GFormEndG%L"},
    {"History", "GIcon48History", "History%L", "GFormHistory%L"},
    {"Stat", "GIcon48Stat", "WorldStats", "GFormStatL"},
    {"Radio", "GIcon48Radio", "Radio", "GFormRadioL"},
    {"About", "GIcon48About", nullptr, nullptr},
    {"Adv", "GIcon48Adv", "OurGames%L", "GFormAdv%L"},
    {"Thank", "GIcon48Thank", "SupportUs%L", nullptr},
    {"Pass", "GIcon48Pass", "Passport%L", "GFormPass%L"},
    {"Chat", "GIcon48Chat", "QivGamesChat%L", "GFormChatL"},
    {"Acc1", "GIcon48Acc", "MyAccount%L", "GFormAcc1%L"}, // the account window
    {nullptr, nullptr, "MyAccountR%L", "GFormAcc1%L"},    // the profile editor
    {"TopTen", "GIcon48WT", "WorldTopTen1", "GFormServerWL"},
    {"ServerW", "GIcon48WT", "WorldTopTen2", "GFormServerWL"},
    {nullptr, nullptr, "OnlineTopTen", "GFormTopTenL"}, // the tournament top ten
};

std::vector<Wanted> Table() {
    std::vector<Wanted> t = {
        {"",
         Type::Rcdata,
         "sounds",
         {"WOpenFo", "WToMenK", "WWrongs", "WHodsDo", "WKoGood", "WKoBads", "WTasoKo", "WKoloNo",
          "WKoBadX", "WKoGutX", "STimerA", "STimerB", "WFiBest", "WFiGood", "WFiBads", "MidiSong"}},
        {"",
         Type::Rcdata,
         "account window, its tabs and the profile editor",
         {"GAcFrame",     "GAcNoM",      "GAcNoF",     "GAcName1",      "GAcName2",   "GAcAbout",
          "GAcTelephone", "GAcEMail",    "GAcWebSite", "GAcSkype",      "GAcOK",      "GAcVK",
          "GAcTelegram",  "GAcFaceBook", "GAcTwitter", "GAcInstagramm", "GAcYouTube", "Windows",
          "Android",      "Account48",   "RamkaAc",    "LampR24",       "LampY24",    "LampG24",
          "GQivs128",     "GQivsT128"}},
        {"",
         Type::Rcdata,
         "top ten, score and end-of-cycle windows",
         {"Earth48", "GMedal", "GPlace%2", "GSvitok"}},
        {"",
         Type::Rcdata,
         "grey caption plates and ribbons",
         {"GCap150", "GCap280", "GCap300", "GCap430", "GCap550", "GCap610", "GLenta200x100",
          "GLenta280x090", "GLenta300x100", "GLenta360x100", "GLenta380x120", "GLenta590x116"}},
        {"", Type::Rcdata, "options window", {"FlagO%V"}},
        {"",
         Type::Rcdata,
         "about, adverts and support windows",
         {"Logo", "Cap%L", "Vemo", "GIcon48", "AdvBar1", "AdvBar2", "AdvBar3", "AdvBar4", "AdvButG",
          "AdvButR", "AdvGiftG", "AdvGiftR", "SPRed"}},
        {"", Type::Rcdata, "chat window", {"GChat048", "GNew"}},
        {"",
         Type::Gif,
         "animations of the program",
         {"GClubA",   "GClubB",    "GClubC",   "GClubD",   "GClubE",     "GClubF",    "GClubG",
          "GPw",      "GGenCount", "GEndBest", "GEndGood", "GEndBads",   "GTopTen",   "GOpt",
          "GQivsGIF", "StarR0",    "StarY0",   "StarG0",   "GAboutSite", "GAboutMail"}},
        {"", Type::Jpeg, "account window", {"BGAccount"}},
        {"", Type::Cursor, "cursors", {"CURARROW"}},
        {"", Type::AniCursor, "cursors", {"CURHAND", "CURWAIT", "CUREDIT"}},
        {Graph,
         Type::Gif,
         "world top ten choosers and club medallions",
         {"GifA", "GifB", "GifC", "GifD", "GifE", "GifF", "GifG"}},
        {Graph, Type::Jpeg, "LAN waiting window", {"GFormWait"}},
        {Graph, Type::Rcdata, "click ripple", {"GTouch"}},
    };
    for (const WindowLooks& w : Looks) {
        const std::string where = std::string("the looks of ") + (w.Short ? w.Short : w.Design1);
        Wanted pictures{Graph, Type::Rcdata, where, {}};
        if (w.Short) {
            t.push_back({Graph, Type::Jpeg, where, {QStringLiteral("GForm") + w.Short}});
            pictures.Names << QStringLiteral("GForm%1%L").arg(QLatin1String(w.Short))
                           << QLatin1String(w.Strip);
        }
        if (w.Design1) pictures.Names << QLatin1String(w.Design1);
        if (w.Design3) pictures.Names << QLatin1String(w.Design3);
        t.push_back(pictures);
    }
    return t;
}

// The names of one type in a library, upper-cased (look-ups ignore case).
QSet<QString> Held(const QString& library, Type type) {
    QSet<QString> names;
    for (const QString& n : ResourceModules::Names(library, type))
        names.insert(n.toUpper());
    return names;
}

TEST(ResourceNames, EveryNameTheWindowsAskForIsBuilt) {
    const QString built = QStringLiteral(ZORVAK_BINARY_DIR "/addons/") + GraphicsLibrary;
    if (!QFile::exists(built)) GTEST_SKIP() << "the add-on libraries are not built";
    TempProgramFolder folder;
    ASSERT_TRUE(QFile::copy(built, folder.Program() + GraphicsLibrary));
    ResourceModules::ClearCache();

    const std::vector<Wanted> table = Table();
    for (const Wanted& w : table) {
        const QSet<QString> held = Held(QLatin1String(w.Library), w.Kind);
        ASSERT_FALSE(held.isEmpty())
            << "nothing of type " << int(w.Kind) << " in '" << w.Library << "'";
        for (const QString& pattern : w.Names)
            for (const QString& name : Expand(pattern)) {
                EXPECT_TRUE(held.contains(name.toUpper()))
                    << name.toStdString() << " (type " << int(w.Kind) << ") is missing from '"
                    << w.Library << "', asked for by " << w.Where;
            }
    }
}

// The member photo's stand-ins and its frame fit the 200 x 250 photo, and
// the frame leaves the photo's place open.
TEST(ResourceNames, PhotoPicturesFitThePhoto) {
    QImage frame, man, woman;
    ASSERT_TRUE(LoadPngFromModule(QStringLiteral("GAcFrame"), QString(), frame));
    ASSERT_TRUE(LoadPngFromModule(QStringLiteral("GAcNoM"), QString(), man));
    ASSERT_TRUE(LoadPngFromModule(QStringLiteral("GAcNoF"), QString(), woman));
    EXPECT_EQ(frame.size(), QSize(240, 290));
    EXPECT_EQ(man.size(), QSize(200, 250));
    EXPECT_EQ(woman.size(), QSize(200, 250));
    EXPECT_EQ(qAlpha(frame.pixel(120, 145)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(21, 21)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(10, 145)), 255);
    for (const char* icon : {"GAcName1", "GAcYouTube"}) {
        QImage img;
        ASSERT_TRUE(LoadPngFromModule(QLatin1String(icon), QString(), img));
        EXPECT_EQ(img.size(), QSize(32, 32)) << icon;
    }
}

} // namespace
