// The real program started on one damaged file at a time: it reaches the
// menu without a word (or, for a club file, says which file is wrong and
// closes), and keeps what it read: a damaged file it does not rewrite stays
// as it was, and what it writes back reads back whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <functional>

#include "core/ClubFiles.h"
#include "core/Settings.h"
#include "engine/HistoryFiles.h"
#include "game/WindowTestState.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

using Lines = std::vector<std::string>;

std::string ReadPath(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

void WritePath(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

std::string Join(const Lines& lines) {
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

// Bytes no writer of ours makes: control bytes, 8-bit bytes, separators.
const std::string Garbage = std::string("\x00\xFF\x01#$~\r\xC0\xC1\n\x7F", 12) + "9999999999999";

// The same within one line: no line break.
const std::string LineGarbage = std::string("\x00\xFF\x01#$~\xC0\xC1\x7F", 9) + "9999999999999";

std::string Truncated(const std::string& bytes) {
    return bytes.substr(0, bytes.size() / 2);
}

class DamagedFiles : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        History = HistoryState{};
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        SeedSettingsFile(tmp.Program());
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        ResourceModules::ClearCache();
        ResetWindowTestState();
        History = HistoryState{};
    }

    // Starts the window and, when the start-up went through, leaves the
    // title by a key as a player would. True when the menu came.
    bool ToMenu() {
        ResetWindowTestState();
        ResourceModules::ClearCache();
        TForm1 form;
        form.show();
        for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
            QApplication::processEvents();
        EXPECT_TRUE(form.StartUpDone());
        if (!form.isVisible()) return false;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(&form, &release);
        QApplication::processEvents();
        const bool menu = Win.MenuScreenShowing && form.Button6->isVisible();
        form.close();
        return menu;
    }
    std::string Shown() const { return dialogs.Texts().join(" | ").toStdString(); }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
};

// ---- Each line of the settings file ----

class DamagedSettingsLine : public DamagedFiles, public testing::WithParamInterface<int> {};

TEST_P(DamagedSettingsLine, TheMenuComesAndTheSavedFileReadsBackWhole) {
    const int line = GetParam();
    const Lines seeded = SplitSettingsLines(tmp.Read(SettingsFileName));
    ASSERT_EQ(seeded.size(), 35u);
    for (const std::string& damage : {LineGarbage, std::string(), std::string(300, '7')}) {
        SCOPED_TRACE(damage.size());
        Lines file = seeded;
        file[size_t(line - 1)] = damage;
        tmp.Write(SettingsFileName, Join(file));
        EXPECT_TRUE(ToMenu());
        EXPECT_TRUE(dialogs.shown.empty()) << Shown();
        dialogs.Clear();
        // What the program wrote back is a whole settings file again.
        const Lines saved = SplitSettingsLines(tmp.Read(SettingsFileName));
        ASSERT_EQ(saved.size(), 35u);
        CoreState read;
        SetSettingDefaults(read);
        EXPECT_EQ(TakeSettingsLines(saved, read), 36);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLine, DamagedSettingsLine, testing::Range(1, 36));

// ---- Whole files ----

enum class Expect { Menu, IncorrectClubFile };

struct DamagedFile {
    const char* name;
    // The file, from the program folder and the folder above it.
    std::function<QString(const TempProgramFolder&)> path;
    std::function<std::string(const std::string& good)> damage;
    Expect expect = Expect::Menu;
    // Kept as damaged across the run (false: the program may write it anew).
    bool keptAsItWas = true;
};

QString InProgram(const TempProgramFolder& t, const char* name) {
    return t.Program() + QLatin1String(name);
}
QString InShared(const TempProgramFolder& t, const char* name) {
    return t.Shared() + QLatin1String(name);
}
QString FirstHistoryFile(const TempProgramFolder&) {
    SetHistoryPaths();
    return HistoryFilePath(1);
}

const auto Garbled = [](const std::string&) { return Garbage; };
const auto Cut = [](const std::string& good) { return Truncated(good); };

const DamagedFile Files[] = {
    {"SettingsTruncated", [](auto& t) { return InProgram(t, "Zorvak.ini"); }, Cut, Expect::Menu,
     false},
    {"SettingsGarbage", [](auto& t) { return InProgram(t, "Zorvak.ini"); }, Garbled, Expect::Menu,
     false},
    {"LocalClubTruncated", [](auto& t) { return InProgram(t, ClubFileLocalName); }, Cut,
     Expect::IncorrectClubFile},
    {"LocalClubGarbage", [](auto& t) { return InProgram(t, ClubFileLocalName); }, Garbled,
     Expect::IncorrectClubFile},
    {"NetClubTruncated", [](auto& t) { return InProgram(t, ClubFileNetName); }, Cut,
     Expect::IncorrectClubFile},
    {"NetClubGarbage", [](auto& t) { return InProgram(t, ClubFileNetName); }, Garbled,
     Expect::IncorrectClubFile},
    {"HistoryTruncated", FirstHistoryFile, Cut},
    {"HistoryGarbage", FirstHistoryFile, Garbled},
    {"NewsStateGarbage", [](auto& t) { return InShared(t, "QivNewsQiv.ini"); }, Garbled,
     Expect::Menu, false},
    {"ChatStateGarbage", [](auto& t) { return InShared(t, "QivChatQiv.ini"); }, Garbled,
     Expect::Menu, false},
    {"ChatStateTruncated", [](auto& t) { return InShared(t, "QivChatQiv.ini"); },
     [](const std::string&) { return std::string("12\r\n1"); }, Expect::Menu, false},
    {"RadioStateGarbage", [](auto& t) { return InShared(t, "QivRadio.ini"); }, Garbled,
     Expect::Menu, false},
    {"RadioStateTruncated", [](auto& t) { return InShared(t, "QivRadio.ini"); },
     [](const std::string&) { return std::string("Station\r\nhttp://127.0.0.1:1/"); }, Expect::Menu,
     false},
    {"UserFileGarbage", [](auto& t) { return InShared(t, "QivUser.qiv"); }, Garbled},
};

class DamagedWholeFile : public DamagedFiles, public testing::WithParamInterface<size_t> {};

TEST_P(DamagedWholeFile, TheProgramSaysWhatIsWrongAndLosesNothing) {
    const DamagedFile& c = Files[GetParam()];
    const QString path = c.path(tmp);
    // A good file to damage where the program has one: a history of one
    // game, and the seeded files.
    if (c.path(tmp) == FirstHistoryFile(tmp)) {
        ASSERT_TRUE(AppendHistory({HisStr{"Anna", 1, 100, 1.5, 0}}));
        History = HistoryState{};
    }
    const std::string damaged = c.damage(ReadPath(path));
    WritePath(path, damaged);
    const std::string settingsBefore = tmp.Read(SettingsFileName);

    const bool menu = ToMenu();
    if (c.expect == Expect::Menu) {
        EXPECT_TRUE(menu);
        EXPECT_TRUE(dialogs.shown.empty()) << Shown();
    } else {
        // The club check stops the program and names the file.
        EXPECT_FALSE(menu);
        ASSERT_EQ(dialogs.shown.size(), 1u) << Shown();
        EXPECT_EQ(dialogs.shown[0].text,
                  W::IncorrectFile() + QStringLiteral(" \"") + path + QStringLiteral("\"!"));
        // Nothing is written after a failed check.
        EXPECT_EQ(tmp.Read(SettingsFileName), settingsBefore);
    }
    if (c.keptAsItWas) {
        EXPECT_EQ(ReadPath(path), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, DamagedWholeFile, testing::Range(size_t(0), std::size(Files)),
                         [](const testing::TestParamInfo<size_t>& tp) {
                             return std::string(Files[tp.param].name);
                         });

// The next game after a start on a damaged history file begins the file
// afresh and keeps the damaged one beside it.
TEST_F(DamagedFiles, ADamagedHistoryFileIsSetAsideByTheNextGame) {
    const QString path = FirstHistoryFile(tmp);
    WritePath(path, Garbage);
    ASSERT_TRUE(ToMenu());
    ASSERT_TRUE(AppendHistory({HisStr{"Anna", 1, 100, 1.5, 0}}));
    EXPECT_EQ(ReadPath(path + ".bad"), Garbage);
    const HistoryFileCheck check = CheckHistoryFile(1);
    EXPECT_TRUE(check.Valid);
    EXPECT_EQ(check.GameLines, 1);
    EXPECT_TRUE(dialogs.shown.empty()) << Shown();
}

// ---- Resource libraries ----

struct LibraryCase {
    const char* name;
    int settingsLine = 0; // the setting that chooses the library's pictures
    const char* value = nullptr;
};

class DamagedLibrary : public DamagedFiles, public testing::WithParamInterface<LibraryCase> {};

TEST_P(DamagedLibrary, TheMenuComesAndTheLibraryStays) {
    const QString built = QStringLiteral(ZORVAK_BINARY_DIR "/addons/");
    const QString name = QLatin1String(GetParam().name);
    const std::string settings = tmp.Read(SettingsFileName);
    Lines chosen = SplitSettingsLines(settings);
    if (GetParam().settingsLine > 0) chosen[size_t(GetParam().settingsLine - 1)] = GetParam().value;
    // Every library the build makes, then one of them damaged.
    if (QFile::exists(built + name)) ResourceModules::InstallBundledLibraries(built, tmp.Shared());
    const std::string good = ReadPath(built + name);
    for (const std::string& damage :
         {Garbage, good == "<missing>" ? std::string(40000, 'M') : Truncated(good)}) {
        SCOPED_TRACE(damage.size());
        WritePath(tmp.Shared() + name, damage);
        tmp.Write(SettingsFileName, Join(chosen));
        EXPECT_TRUE(ToMenu());
        if (GetParam().settingsLine > 0) {
            // A library that cannot be loaded is named as a missing one, and
            // the program's own pictures stand in.
            ASSERT_EQ(dialogs.shown.size(), 1u) << Shown();
            EXPECT_EQ(dialogs.shown[0].text, W::CantFindFile() + QLatin1Char(' ') + name);
            EXPECT_NE(tmp.Read(SettingsFileName), Join(chosen));
        } else {
            EXPECT_TRUE(dialogs.shown.empty()) << Shown();
        }
        dialogs.Clear();
        EXPECT_EQ(ReadPath(tmp.Shared() + name), damage);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachLibrary, DamagedLibrary,
    testing::Values(LibraryCase{"QivCards06A.dll", 4, "1"}, LibraryCase{"QivCards06B.dll", 4, "32"},
                    LibraryCase{"QivCards06C.dll", 4, "40"},
                    LibraryCase{"QivBackG03.dll", 22, "052"}, LibraryCase{"QivCalendar01.dll"},
                    LibraryCase{"QivRadio02.dll"}, LibraryCase{"QivCVoice3.dll"},
                    LibraryCase{"QivCGraph1.dll"}),
    [](const testing::TestParamInfo<LibraryCase>& tp) {
        std::string n = tp.param.name;
        return n.substr(0, n.find('.'));
    });

} // namespace
