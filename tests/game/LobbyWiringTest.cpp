// The tournament lobby on the main window: the tournament picture opens it
// for a signed-in account, and the name plates show the players' pictures
// during a tournament game.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>

#include "WindowTestState.h"
#include "core/HintBalloon.h"
#include "core/ImageControl.h"
#include "core/LinkMessage.h"
#include "engine/GameState.h"
#include "netplay/TourLobby.h"
#include "online/TourServer.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"

namespace {

// Drives a real main window whose game, tour and lobby state sits in globals, and watches what a
// click on the tournament picture or a pointer entering a name plate brings up. SetUp resets those
// globals before it builds the window, and each test then sets the few fields its case turns on.
// TearDown takes the window down before the sound hook and the globals go back.
class LobbyWiringTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        Tour = TourServerState{};
        Lobby = LobbyState{};
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        form = std::make_unique<TForm1>();
    }
    void TearDown() override {
        // Balloons go first, while the controls they point at still exist.
        CloseHintBalloons();
        form.reset();
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
        Game = GameState{};
        // Runs deletions queued with deleteLater now, so that no widget of this test is left for
        // the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(LobbyWiringTest, TheTournamentPictureOpensTheLobbyForAnAccountOnly) {
    ASSERT_TRUE(form->ImTR->OnClick);
    ModalAnswers modal;
    // Closes the lobby as soon as it opens; without an answer the click would stay inside the
    // modal window.
    modal.On(QStringLiteral("FTour"), [](QDialog* d) { d->close(); });
    Game.UserState = 1;
    form->ImTR->OnClick();
    EXPECT_EQ(LastLinkMessage().Line1, QStringLiteral("Log in to your account!"));
    EXPECT_FALSE(modal.Seen.contains(QStringLiteral("FTour")));
    Game.UserState = 2;
    Online.CurrentUser.Nick = "Ann";
    form->ImTR->OnClick();
    EXPECT_EQ(modal.Seen.count(QStringLiteral("FTour")), 1);
}

TEST_F(LobbyWiringTest, NamePlatesShowThePlayersPicturesInTournamentGamesOnly) {
    QDir().mkpath(QFileInfo(HistoryPhotoPath("Bob")).path());
    QImage photo(40, 50, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(HistoryPhotoPath("Bob"), "BMP"));
    Tour.SeatClients[1].Nick = "Bob";
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);

    // The name and the picture file are both in place, so only the TournamentGame flag keeps the
    // balloon away here.
    QCoreApplication::sendEvent(form->ImageSay1, &enter);
    EXPECT_TRUE(OpenHintBalloons().empty());

    Game.TournamentGame = true;
    QCoreApplication::sendEvent(form->ImageSay1, &enter);
    auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Source(), form->ImageSay1);
    QCoreApplication::sendEvent(form->ImageSay1, &leave);
    EXPECT_TRUE(OpenHintBalloons().empty());
    // The local player has no picture file: nothing shows.
    Tour.SeatClients[2].Nick = "Ann";
    QCoreApplication::sendEvent(form->ImageSay2, &enter);
    EXPECT_TRUE(OpenHintBalloons().empty());
}

} // namespace
