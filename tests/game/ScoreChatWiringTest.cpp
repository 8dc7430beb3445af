// The World Top Ten send window and the chat window as the program's own
// main window opens them: the end of a cycle and the chat command, against
// the fake World Top Ten service, with the chat state file they leave.
#include <gtest/gtest.h>

#include "WindowTestState.h"
#include "core/SkinButton.h"
#include "core/WindowRegistry.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivTables.h"
#include "game/EndOfGame.h"
#include "online/ChatWindow.h"
#include "online/ScoreWriteWindow.h"
#include "online/ServerTables.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Drives a real TForm1 against in-process fakes. Member order matters: tables is built on server,
// so server must be declared first, and C++ destroys the members in reverse order.
class ScoreChatWiring : public testing::Test {
protected:
    TempProgramFolder tmp;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables tables{server};
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        ResetWindowTestState();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        form = std::make_unique<TForm1>();
        Core.TopTenServer = tables.TablesUrl();
        Core.ChatEnabled = true;
        Core.SaluteButtons = 0;
    }
    // The form goes first, while the fake server, tables and dialogs it may still use exist.
    void TearDown() override {
        form.reset();
        SoundPlayer::SetHook({});
        // Objects released with deleteLater() normally wait for an event loop; sending the
        // deferred deletes here keeps them from living on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs `act` on the window named `name` once its modal loop runs.
    template <class W> static void WhenOpen(const char* name, std::function<void(W&)> act) {
        // Call this before the statement that opens the window, because that statement blocks
        // until the window closes. The zero timer fires inside the modal loop. The lambda copies
        // `act`, but whatever `act` captured by reference must outlive that loop.
        QTimer::singleShot(0, [name, act] {
            auto* w = qobject_cast<W*>(WindowRegistry::FindByName(QLatin1String(name)));
            ASSERT_NE(w, nullptr) << name << " is not open";
            act(*w);
        });
    }

    std::string ReadShared(const char* name) const {
        QFile f(tmp.Shared() + name);
        if (!f.open(QIODevice::ReadOnly)) return "<none>";
        return f.readAll().toStdString();
    }
};

TEST_F(ScoreChatWiring, TheChatCommandOpensTheChatWhichStoresWhatWasSeen) {
    for (int n = 1; n <= 3; ++n) {
        FakeQivTables::Row row;
        row.Score = n;
        row.Nick = "Bob";
        tables.AddRow(TableChat, row);
    }
    // Rows 1 to 3 exist and 2 is the last number seen, so only 3 may be marked new.
    Notices.ChatShownNumber = 2;
    // Without this flag the test could skip the expectations in the callback unnoticed.
    bool ran = false;
    WhenOpen<TFormChat>("FormChat", [&](TFormChat& w) {
        ran = true;
        EXPECT_EQ(w.parentWidget(), form.get());
        EXPECT_EQ(w.MarkedNew, std::vector<int32_t>{3});
        w.Edit1->setText(QStringLiteral("hello there"));
        w.Button3->click();
        w.Button1->click();
    });
    // QAction::trigger() does nothing on a disabled action.
    form->MChat->setEnabled(true);
    form->MChat->trigger();
    EXPECT_TRUE(ran);
    // The sent line becomes number 4, after the three prepared rows, and stands at the front. Its
    // space is stored as an underscore and a "*" ends it.
    EXPECT_EQ(tables.Rows(TableChat).front().Score, 4);
    EXPECT_EQ(tables.Rows(TableChat).front().Nick, "Incognito");
    EXPECT_EQ(tables.Rows(TableChat).front().R10, "hello_there*");
    EXPECT_EQ(Notices.ChatShownNumber, 4);
    // The first line of the file matches ChatShownNumber, so the user's own line counts as seen
    // too.
    EXPECT_EQ(ReadShared(ChatStateFileName), "4\r\n0\r\n0\r\n");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join(" | ").toStdString();
}

TEST_F(ScoreChatWiring, TheEndOfACycleOffersTheScoreToTheWorld) {
    auto* endOfGame = PortOf<TEndOfGamePort>();
    ASSERT_TRUE(endOfGame);
    Core.PassportNick = "Ann";
    Game.CycleScore = 777;
    // Starting from -1 shows that the place of 1 checked below was set by the send.
    Game.TopTenPlace = -1;
    WhenOpen<TFormServerWrite>("FormServerWrite", [](TFormServerWrite& w) {
        w.Button1->click();
        w.Button3->click();
    });
    endOfGame->ShowServerWriteWindow();
    EXPECT_EQ(Game.TopTenPlace, 1);
    ASSERT_EQ(tables.Rows(TableDesktop).size(), 1u);
    EXPECT_EQ(tables.Rows(TableDesktop).front().Nick, "Ann");
    EXPECT_EQ(tables.Rows(TableDesktop).front().Score, 777);

    // With no service the window says so and closes cleanly.
    Core.TopTenServer = "http://127.0.0.1:1/top10.php";
    WhenOpen<TFormServerWrite>("FormServerWrite", [](TFormServerWrite& w) {
        w.Button1->click();
        // A failed send must leave the button usable for another try.
        EXPECT_TRUE(w.Button1->isEnabled());
        w.Button3->click();
    });
    endOfGame->ShowServerWriteWindow();
    // The whole list is compared, so the successful send before this one must have shown no
    // dialog.
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Unable to write the result of the game!")});
}

} // namespace
