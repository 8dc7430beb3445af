#pragma once
// What the main window's LAN tests share: the program folder seeded, music
// and sounds quiet, no flying cards, and the host's socket on 127.0.0.1 at
// a port the system picks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>

#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "game/MainWindow.h"
#include "netplay/LanProtocol.h"
#include "netplay/LanSession.h"
#include "netplay/LanSockets.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/TempFolder.h"

// Runs the event loop until `done` holds or ten seconds have passed.
template <class F> bool Until(F done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class LanWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        Net = NetState{};
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        ResourceModules::InstallBundledLibraries();
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        Core.NetworkGame = true;
        Core.FlyCardsOn = false;
        Win.IntroShowing = false;
        ServerSocket1().ListenAddress = QStringLiteral("127.0.0.1");
        ServerSocket1().Port = 0;
    }
    void TearDown() override {
        ServerSocket1().Close();
        ClientSocket1().Close();
        SoundPlayer::SetHook(nullptr);
    }
    // The host listens as a new player named "Hostess", waiting for its client.
    void ListenAsHost() {
        ASSERT_TRUE(ServerSocket1().Open());
        Game.NetRole = 1;
        Game.ConnectStage = 1;
        Game.PlayerSlot = 6;
        Club.CurrentSlot[0] = Lan::WireName("Hostess");
        Club.CurrentSlot[3] = "  0";
        Club.CurrentSlot[4] = "     0";
    }

    TempProgramFolder tmp;
};
