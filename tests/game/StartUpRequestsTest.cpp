// The start-up's requests against a server that takes every request and
// never answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <chrono>

#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "fakes/FakeHttpServer.h"
#include "game/MainWindow.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

TEST(StartUpRequests, ASilentServerIsAskedOnceForEachPageAndCostsSeconds) {
    // The policy's limits, shortened: each request waits its inactivity
    // limit once.
    const ShortHttpPolicy policy(250);
    ResetWindowTestState();
    TempProgramFolder tmp;
    FakeDialogs dialogs;
    FakeHttpServer server;
    server.HandleOthers([](const FakeRequest&) { return FakeReply(200, "late", 60000); });
    Servers.ConfigPageScrambled = ScrambleText(server.Url("/config"), Servers.ScrambleKeyPages);
    Servers.StatServerScrambled = ScrambleText(server.Url("/stat"), Servers.ScrambleKeyPages);
    Servers.AccountServerScrambled = ScrambleText(server.Url("/acc"), Servers.ScrambleKeyAccounts);
    Servers.SiteAddress = server.Url("/");
    TForm1::MidiOutput = MidiPlayer::Output::Manual;
    SoundPlayer::SetHook([](const QByteArray&, bool) {});
    ASSERT_TRUE(SeedClubFiles(tmp.Program()));
    QFile user(tmp.Shared() + "QivUser.qiv");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(
        ("Qiv User File\r\nAnna\r\n" + ScrambleText("pw", Servers.ScrambleKeyAccounts) + "\r\n")
            .c_str());
    user.close();

    const auto started = std::chrono::steady_clock::now();
    {
        TForm1 form;
        form.show();
        for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(form.StartUpDone());
        form.close();
    }
    // Four readers of the configuration page, one request; then the launch
    // post, the sign-in, the playlist and the station list once each.
    EXPECT_EQ(server.RequestsTo("/config"), 1u);
    EXPECT_EQ(server.RequestsTo("/stat"), 1u);
    EXPECT_EQ(server.RequestsTo("/acc"), 1u);
    EXPECT_EQ(server.RequestsTo("/musik/_playlist.html"), 1u);
    EXPECT_EQ(server.Requests().size(), 5u);
    // A hang guard, not a measure: each wait is a fraction of a second.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));

    server.Stop();
    SoundPlayer::SetHook(nullptr);
    ResetWindowTestState();
}
