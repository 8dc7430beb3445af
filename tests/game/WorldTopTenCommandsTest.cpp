// The main window's ways into the world top-ten viewer, as the program
// wires them: the World Top Ten picture and the champions button.
#include <gtest/gtest.h>

#include "WindowTestState.h"
#include "core/ImageControl.h"
#include "game/MainWindow.h"
#include "online/OnlineState.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"

#include <QCoreApplication>

namespace {

// The fixture builds a real TForm1 over a reset program state, and the tests call its handlers
// directly instead of sending mouse events. A modal answer waits for each of the two dialogs: it
// notes in `seen` which one opened, for the viewer also the table chosen at that moment, and
// closes it. The tests compare the whole list, so the order of the handler calls counts.
class WorldTopTenCommands : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        Core.SoundOn = false;
        Core.SaluteButtons = 0;
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        // Chosen before: the main window starts the choice afresh.
        Online.TopTenPeriod = 3;
        form = std::make_unique<TForm1>();
        modal.On(QStringLiteral("FormServerRead"), [this](QDialog* d) {
            seen << QStringLiteral("viewer %1").arg(Online.TopTenTable);
            d->close();
        });
        modal.On(QStringLiteral("FormTopTen"), [this](QDialog* d) {
            seen << QStringLiteral("local");
            d->close();
        });
    }
    void TearDown() override {
        // The form goes first, while the silent sound hook is still in place; deletions it left
        // posted are carried out at the end, so that none runs in the next test.
        form.reset();
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    ModalAnswers modal;
    QStringList seen;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(WorldTopTenCommands, ThePictureOpensTheViewerOnlyWhileTheServiceIsOn) {
    EXPECT_EQ(Online.TopTenPeriod, 1);
    ASSERT_TRUE(form->ImageAdvR2->OnClick);
    Core.TopTenEnabled = false;
    form->ImageAdvR2->OnClick();
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Link);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("World Top Ten Tournament is temporarily unavailable!"));

    Core.TopTenEnabled = true;
    Online.TopTenTable = 6;
    form->ImageAdvR2->OnClick();
    Online.TopTenTable = 4;
    form->ImageAdvR2->OnClick();
    // Table 6 is turned into 3 when the picture is clicked, while 4 is kept as it was.
    EXPECT_EQ(seen, (QStringList{"viewer 3", "viewer 4"}));
}

TEST_F(WorldTopTenCommands, TheChampionsButtonOpensTheClubTableInThePurpleLook) {
    form->Button9Click();
    Core.PurpleDesign = true;
    form->Button9Click();
    // Without the graphics library the viewer went back to the grey look.
    Core.PurpleDesign = true;
    Core.NetworkGame = true;
    form->Button9Click();
    // Grey look: the local list. Purple look: the viewer on table 6, or on 7 when NetworkGame is
    // also set.
    EXPECT_EQ(seen, (QStringList{"local", "viewer 6", "viewer 7"}));
}
