// The real main window started on a damaged settings file: whatever the
// numbers in it, the title is left for the menu screen, nothing is reported,
// and the menu looks as it does with the defaults.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <ostream>

#include "core/ClubFiles.h"
#include "core/Settings.h"
#include "game/WindowTestState.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

struct MenuLooks {
    int menuButton = 0, slotButton = 0;
    bool operator==(const MenuLooks&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const MenuLooks& m) {
        return o << "menu buttons " << m.menuButton << " px, slot buttons " << m.slotButton
                 << " px";
    }
};

// A fresh program whose every service address is dead on the loopback.
void ResetProgram() {
    ResetWindowTestState();
    const std::string dead = "http://127.0.0.1:1/x";
    Servers.SiteAddress = "http://127.0.0.1:1/";
    Servers.TopTenServerScrambled = ScrambleText(dead, Servers.ScrambleKeyPages);
    Servers.StatServerScrambled = ScrambleText(dead, Servers.ScrambleKeyPages);
    Servers.AccountServerScrambled = ScrambleText(dead, Servers.ScrambleKeyAccounts);
    Notices.NewsPageScrambled = ScrambleText(dead, Servers.ScrambleKeyNews);
}

class DamagedSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetProgram();
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        SeedSettingsFile(tmp.Program());
        seeded = SplitSettingsLines(tmp.Read(SettingsFileName));
        ASSERT_EQ(seeded.size(), 35u);
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
    }

    // Starts the window on `file`, leaves the title by a key as a player
    // would, and reads the menu's font heights.
    MenuLooks ToMenu(const Lines& file) {
        ResetProgram();
        tmp.Write(SettingsFileName, Join(file));
        TForm1 form;
        form.show();
        for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
            QApplication::processEvents();
        EXPECT_TRUE(form.StartUpDone());
        EXPECT_TRUE(Win.IntroShowing);
        // Sent through the application, which turns an escaping exception
        // into an error box, as in the running program.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(&form, &release);
        EXPECT_FALSE(Win.IntroShowing);
        EXPECT_TRUE(Win.MenuScreenShowing);
        EXPECT_TRUE(form.Button6->isVisible());
        const MenuLooks looks{form.Button6->font().pixelSize(), form.Button1->font().pixelSize()};
        form.close();
        return looks;
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    Lines seeded;
};

} // namespace

TEST_F(DamagedSettingsTest, MenuScreenAppearsWithTheDefaultLooks) {
    const MenuLooks clean = ToMenu(seeded);
    ASSERT_GT(clean.menuButton, 0);
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join(" | ").toStdString();

    for (const char* scale : {"2147483647", "-2147483648", "100000", "0", "x"}) {
        Lines file = seeded;
        for (int line = 14; line <= 17; ++line)
            file[size_t(line - 1)] = scale;
        // And every other number of the file damaged the same way.
        file[1][12] = '9'; // title caption style
        file[3] = scale;   // card faces
        file[5] = "991";   // card backs
        file[21] = "999";  // background
        file[33] = scale;  // GIF capture mode
        file[34] = scale;  // GIF frame delay
        EXPECT_EQ(ToMenu(file), clean) << scale;
        EXPECT_TRUE(dialogs.shown.empty())
            << scale << ": " << dialogs.Texts().join(" | ").toStdString();
        dialogs.shown.clear();
        // The save on the way out writes the defaults back.
        const Lines saved = SplitSettingsLines(tmp.Read(SettingsFileName));
        ASSERT_EQ(saved.size(), 35u);
        for (int line = 14; line <= 17; ++line)
            EXPECT_EQ(saved[size_t(line - 1)], "100") << scale;
    }
}
