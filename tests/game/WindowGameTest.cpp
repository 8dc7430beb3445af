// A whole game against the computer played through the main window's own
// controls, with card flights on: the title left by a key, "New Player", the
// round button and clicks on the cards of the hand, to the sum-up. Clicks and
// timer ticks that arrive while a card flies or a sound is waited for must
// change nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <map>
#include <random>
#include <tuple>

#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "engine/HistoryFiles.h"
#include "engine/RoundRules.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "game/SignInWindow.h"
#include "game/TableLayout.h"
#include "online/OnlineState.h"
#include "options/Appliers.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/MouseClick.h"
#include "support/TempFolder.h"

namespace {

// A tick of a timer, through what is connected to it.
void Tick(QTimer* timer) {
    QMetaObject::invokeMethod(timer, "timeout");
}

void PressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// What the table holds; a handler that acts changes it.
using TableSnapshot = std::tuple<int, int, int, std::string, std::string, int, int, bool, bool>;
TableSnapshot Snapshot() {
    return {Game.Phase,         Game.HandCount[1], Game.HandCount[2],     Game.TableCard[1],
            Game.TableCard[2],  Game.StockIndex,   Game.TrickHistoryNext, Game.GameSummedUp,
            Game.Button7Enabled};
}

// The window size, and whether cards fly.
class WindowGameTest : public testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        History = HistoryState{};
        Club = ClubState{};
        Online = OnlineState{};
        Win = MainWindowState{};
        // Every service address is dead on the loopback: requests fail at once.
        Servers = ServerConfig{};
        Servers.SiteAddress = "http://127.0.0.1:1/";
        const std::string dead = "http://127.0.0.1:1/x";
        Servers.ConfigPageScrambled = ScrambleText(dead, Servers.ScrambleKeyPages);
        Servers.StatServerScrambled = ScrambleText(dead, Servers.ScrambleKeyPages);
        Servers.AccountServerScrambled = ScrambleText(dead, Servers.ScrambleKeyAccounts);
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        for (const char* name : {"WHodsDo", "WWrongs", "WKoloNo", "WTasoKo", "WKoGood", "WKoBads",
                                 "WKoBadX", "WKoGutX", "WOpenFo"}) {
            QByteArray wav;
            ResourceModules::Load(QString(), ResourceModules::Type::Rcdata,
                                  QString::fromLatin1(name), wav);
            soundNames[wav] = name;
        }
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        TableView.FlightSleep = nullptr;
        SetScreenSizeForTests(QSize());
        Servers = ServerConfig{};
    }

    // A click, a round-button press and a timer tick arriving now, the way
    // the window's wiring hands them over: each must be turned away.
    void TryToInterfere(TForm1& form) {
        const TableSnapshot before = Snapshot();
        Tick(form.Timer1);
        emit form.Button7->clicked();
        for (int s = 1; s <= 6; ++s)
            if (Cards::IsCard(Game.Hands[2][s])) {
                form.ImageCards2->OnMouseUp(Qt::LeftButton, QPoint(Game.HandSlotX[2][s] + 3, 10),
                                            {});
                break;
            }
        EXPECT_EQ(Snapshot(), before) << "a handler acted inside another";
        ++interferences;
    }

    static int GetParamSize() { return std::get<0>(GetParam()); }
    int Count(const std::string& sound) const {
        return int(std::count(sounds.begin(), sounds.end(), sound));
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    std::map<QByteArray, std::string> soundNames;
    std::vector<std::string> sounds;
    int interferences = 0;
};

} // namespace

TEST_P(WindowGameTest, WholeGameAgainstTheComputerWithTheMouse) {
    TForm1 form;
    SoundPlayer::SetHook([&](const QByteArray& wav, bool wait) {
        const auto it = soundNames.find(wav);
        sounds.push_back(it == soundNames.end() ? "?" : it->second);
        if (wait) TryToInterfere(form);
    });
    form.show();
    for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(form.StartUpDone());
    ASSERT_TRUE(Win.IntroShowing);
    const QString shots = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR");
    auto shoot = [&](const char* what) {
        if (!shots.isEmpty())
            form.grab().save(QDir(shots).filePath(
                QStringLiteral("%1-size%2.png").arg(what).arg(GetParamSize())));
    };
    for (int i = 0; i < 50; ++i)
        form.Timer1Timer();
    shoot("title");

    // Any key leaves the title, for the window size of the settings.
    SetScreenSizeForTests(QSize(1920, 1080));
    Core.WindowSize = uint8_t(std::get<0>(GetParam()));
    Core.GameToFivePoints = 1;
    PressKey(&form, Qt::Key_Space);
    ASSERT_TRUE(Win.MenuScreenShowing);
    ASSERT_EQ(form.size(), QSize(Core.MainClientWidth, Core.MainClientHeight));
    shoot("menu");
    ASSERT_TRUE(form.Button6->isVisible());

    // Flights at a speed with pauses, whose waits are the moment to try.
    Core.FlyCardsOn = std::get<1>(GetParam());
    Core.CardSpeed = 4;
    TableView.FlightSleep = [&](int) { TryToInterfere(form); };
    Rng::Seed(20240611);

    // The small window records every round as a GIF.
    const bool recording = GetParamSize() == 1;
    Core.SaveGamesAsGif = recording;
    // "New Player" asks for the name in the sign-in window.
    ModalAnswers modal;
    modal.On(QStringLiteral("FormPassword"), [](QDialog* d) {
        auto* w = static_cast<TFormPassword*>(d);
        w->Edit1->setText(QStringLiteral("Mouse"));
        w->Button1Click();
    });
    Click(form.Button6);
    ASSERT_EQ(modal.Seen, QStringList{QStringLiteral("FormPassword")});
    ASSERT_TRUE(Game.TableActive);
    EXPECT_EQ(Game.PlayerSlot, 6);
    EXPECT_EQ(Game.PlayerNames[1], "PC");
    EXPECT_TRUE(form.ImageCards2->isVisible());
    EXPECT_EQ(form.Button7->text(), CaptionText(RoundCaption::ToBeginOfRound));

    std::mt19937 human(7);
    int clicks = 0, wrongTried = 0, tricks = 0, rounds = 1;
    bool screenshot = false;
    for (int step = 0; step < 5000 && !Game.GameSummedUp; ++step) {
        if (form.Button7->isEnabled()) {
            const bool collects = Game.Phase == 3;
            const bool deals = Game.Phase == 6;
            Click(form.Button7);
            tricks += collects;
            rounds += deals;
            continue;
        }
        if (Game.TableActive && Game.RoundState == 2 && Game.Phase == 2) {
            std::vector<int> legal, illegal;
            for (int s = 1; s <= 6; ++s) {
                if (!Cards::IsCard(Game.Hands[2][s])) continue;
                (Game.Leader == "co" && MustFollowSuit(s) ? illegal : legal).push_back(s);
            }
            ASSERT_FALSE(legal.empty());
            auto clickSlot = [&](int s, Qt::MouseButton b = Qt::LeftButton) {
                const QPoint at(Game.HandSlotX[2][s] + 4, Core.CardHeight / 2);
                Click(form.ImageCards2, b, at);
            };
            if (!illegal.empty() && wrongTried < 3) {
                const TableSnapshot before = Snapshot();
                const int wrongs = Count("WWrongs");
                clickSlot(illegal[0]);
                EXPECT_EQ(Snapshot(), before);
                EXPECT_EQ(Count("WWrongs"), wrongs + 1);
                ++wrongTried;
            }
            // A right click speaks the card and never plays it.
            const TableSnapshot before = Snapshot();
            clickSlot(legal[0], Qt::RightButton);
            EXPECT_EQ(Snapshot(), before);

            const int hand = Game.HandCount[2];
            clickSlot(legal[human() % legal.size()]);
            ++clicks;
            ASSERT_EQ(Game.HandCount[2], hand - 1) << "the click did not play";
            if (!screenshot && rounds == 1 && tricks >= 4) {
                screenshot = true;
                shoot("table");
            }
            continue;
        }
        if (form.Timer1->isActive() && ComputerToMove()) {
            const int hand = Game.HandCount[1];
            Tick(form.Timer1);
            ASSERT_EQ(Game.HandCount[1], hand - 1) << "the computer did not play";
            continue;
        }
        FAIL() << "nothing to do in phase " << int(Game.Phase);
    }

    ASSERT_TRUE(Game.GameSummedUp);
    EXPECT_GE(std::max(Game.MatchPoints[1], Game.MatchPoints[2]), Game.TargetPoints);
    EXPECT_EQ(tricks, 16 * rounds);
    EXPECT_GT(clicks, 0);
    EXPECT_GT(interferences, 0); // the waiting sounds, and the flights' pauses
    EXPECT_FALSE(form.Button7->isEnabled());
    EXPECT_TRUE(form.Button8->isEnabled());
    EXPECT_EQ(Count("WKoloNo"), rounds);
    EXPECT_EQ(Count(Game.GameResult < 1 ? "WKoBads" : "WKoGood"), 1);
    EXPECT_EQ(Count("WTasoKo"), rounds);

    // One recording per round.
    const QStringList gifs =
        QDir(tmp.Program() + QStringLiteral("GIFGame")).entryList({QStringLiteral("*.gif")});
    EXPECT_EQ(gifs.size(), recording ? rounds : 0);
    // The score sheet showed after the sum-up.
    EXPECT_EQ(modal.Seen.count(QStringLiteral("FormCount")), 1);

    // "Exit to menu" files the summed-up game and goes back to the menu.
    Click(form.Button8);
    SetHistoryPaths();
    EXPECT_EQ(CheckHistoryFile(1).GameLines, 1);
    const auto slot1 = ReadClubLine(LocalClubFile(), 1);
    ASSERT_TRUE(slot1);
    EXPECT_EQ(ClubColumns(*slot1, 1, 5), "Mouse");
    EXPECT_TRUE(Win.MenuScreenShowing);
    EXPECT_FALSE(Game.TableActive);
    EXPECT_FALSE(form.Button7->isVisible());
    EXPECT_FALSE(form.ImageCards2->isVisible());
    EXPECT_TRUE(form.Button6->isVisible());
    form.close();
}

// The small window with flights, and the large one (its cards the large
// pictures) without, whose long flights would take the test too long.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowGameTest,
                         testing::Values(std::tuple{1, true}, std::tuple{5, false}));
