// The start-up's requests against servers that take every request and never
// answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <atomic>
#include <chrono>

#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "fakes/FakeHttpServer.h"
#include "game/MainWindow.h"
#include "platform/HttpClient.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

namespace {

// Sees whether the intro screen has been painted once the start-up began.
class IntroWatch : public QObject {
public:
    std::atomic<bool> shown{false};
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !Win.FirstPaintPending) shown = true;
        return false;
    }
};

} // namespace

TEST(StartUpRequests, SilentServersHoldTheStartUpOneBudgetAndTheIntroShowsFirst) {
    // Each request waits its 400 ms read time-out; the start-up is one
    // action with a budget of two such waits.
    const ShortHttpPolicy policy(400);
    HttpPolicy().actionMs = 800;
    ResetWindowTestState();
    TempProgramFolder tmp;
    FakeDialogs dialogs;
    // The site (configuration page, playlist, station list), the
    // statistics and the accounts, each silent.
    FakeHttpServer site, stat, acc;
    IntroWatch intro;
    std::atomic<int> asked{0};
    std::atomic<bool> introBeforeFirst{false};
    site.HandleOthers([&](const FakeRequest&) {
        if (asked++ == 0) introBeforeFirst = intro.shown.load();
        return FakeReply(200, "late", 60000);
    });
    for (FakeHttpServer* s : {&stat, &acc})
        s->HandleOthers([](const FakeRequest&) { return FakeReply(200, "late", 60000); });
    Servers.ConfigPageScrambled = ScrambleText(site.Url("/config"), Servers.ScrambleKeyPages);
    Servers.StatServerScrambled = ScrambleText(stat.Url("/stat"), Servers.ScrambleKeyPages);
    Servers.AccountServerScrambled = ScrambleText(acc.Url("/acc"), Servers.ScrambleKeyAccounts);
    Servers.SiteAddress = site.Url("/");
    TForm1::MidiOutput = MidiPlayer::Output::Manual;
    SoundPlayer::SetHook([](const QByteArray&, bool) {});
    ASSERT_TRUE(SeedClubFiles(tmp.Program()));
    QFile user(tmp.Shared() + "QivUser.qiv");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(
        ("Qiv User File\r\nAnna\r\n" + ScrambleText("pw", Servers.ScrambleKeyAccounts) + "\r\n")
            .c_str());
    user.close();

    // Five requests in a row (the page, the launch post, the sign-in, the
    // playlist and the station list) waited 400 ms each before.
    HttpAction::ResetRecord();
    const auto started = std::chrono::steady_clock::now();
    {
        TForm1 form;
        // The intro screen is the picture over the whole window.
        form.Image1->installEventFilter(&intro);
        form.show();
        for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(form.StartUpDone());
        form.close();
    }
    // A hang guard; the policy's record of the stretch, with a generous
    // bound over the budget (the machine may be slow).
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_LT(HttpAction::LongestStretchMs(), 800 + 3000);
    EXPECT_TRUE(introBeforeFirst);
    // The page was asked for once, by its four readers together; a site
    // that timed out is not asked again in the same start-up.
    EXPECT_LE(site.RequestsTo("/config"), 1u);
    EXPECT_LE(site.Requests().size(), 1u);
    EXPECT_LE(stat.Requests().size() + acc.Requests().size(), 2u);
    EXPECT_EQ(Game.UserState, UserStates::SignedOut);

    for (FakeHttpServer* s : {&site, &stat, &acc})
        s->Stop();
    SoundPlayer::SetHook(nullptr);
    ResetWindowTestState();
}
