// The profile editor against the fake accounts service and a real FTP
// server on 127.0.0.1: saving and reading back the texts, the photo checks,
// and the upload that then shows the photo.
#include "online/ProfileWindow.h"

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeFtpServer.h"
#include "fakes/FakeQivService.h"
#include "online/AccountTabs.h"
#include "online/OnlineState.h"
#include "online/PhotoUpload.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The bytes are encoded in memory under the named format, so a test can put PNG data in a file
// called .jpg and later compare an upload with exactly what was written.
QByteArray Encode(const QImage& img, const char* format) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, 90);
    return b;
}

QImage Solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Each test starts signed in as Ann, known both to the fake service and to the program's globals.
// Those globals outlive a test, so they are reset on the way in and largely again on the way out.
class ProfileWindowTest : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeQivService fake;
    QTemporaryDir files;
    // What the replaced photo chooser returns. It is read at each click, so a test may change it
    // while a window is open; empty stands for a cancelled choice.
    QString chosen;

    void SetUp() override {
        Core = CoreState{};
        Core.SaluteButtons = 0;
        Online = OnlineState{};
        Game.UserState = UserStates::SignedOut;
        PhotoFtp = PhotoFtpSettings{};
        // The addresses are kept in scrambled form, so the fake's are scrambled with the accounts
        // key too. This has to follow the resets above, which would wipe them.
        Core.AccountServer = ScrambleText(fake.Url(), Servers.ScrambleKeyAccounts);
        Online.AvatarFolder = ScrambleText(fake.PhotoFolder(), Servers.ScrambleKeyAccounts);
        FakeAccount ann;
        ann.Pw = "pw1";
        ann.Info[0] = "Ann";
        fake.AddAccount("Ann", ann);
        Game.UserState = 2;
        Online.CurrentUser.Nick = "Ann";
        Online.CurrentUser.Info.Name1 = "Ann";
        Online.CurrentUser.Sex = 'W';
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        // The chooser is a static shared by all windows. The real one is kept for TearDown to put
        // back, because the lambda holds this fixture's pointer and must not outlive it.
        saved_ = TFAcc2::ChoosePhotoFile;
        TFAcc2::ChoosePhotoFile = [this](QWidget*) { return chosen; };
    }
    void TearDown() override {
        TFAcc2::ChoosePhotoFile = saved_;
        SoundPlayer::SetHook({});
        fake.Stop();
        Online = OnlineState{};
        Game.UserState = UserStates::SignedOut;
        PhotoFtp = PhotoFtpSettings{};
        // No event loop runs between tests, so deletions still waiting are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller uses
    // the path. Empty bytes still create a file, which the empty-file case relies on.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    std::unique_ptr<TFAcc2> Open() {
        auto w = std::make_unique<TFAcc2>();
        w->show();
        return w;
    }
    std::function<QString(QWidget*)> saved_;
};

TEST_F(ProfileWindowTest, TheFirstFillLeavesBothActionsOffAndAnEditTurnsUpdateOn) {
    auto w = Open();
    EXPECT_EQ(w->Edit("EditName1")->text(), QStringLiteral("Ann"));
    // Filling the fields also sets their texts; this checks that the fill is not mistaken for an
    // edit.
    EXPECT_FALSE(w->ButtonOkI->isEnabled());
    EXPECT_FALSE(w->ButtonOKF->isEnabled());
    w->Edit("EditSkype")->setText(QStringLiteral("ann.s"));
    EXPECT_TRUE(w->ButtonOkI->isEnabled());
}

TEST_F(ProfileWindowTest, AFieldLongerThanItsEditShowsItsStart) {
    Online.CurrentUser.Info.About = "Cards since 1998, in Novosibirsk and on the road";
    auto w = Open();
    QLineEdit* about = w->Edit("EditAbout");
    ASSERT_EQ(about->text().toStdString(), Online.CurrentUser.Info.About);
    // Guards the test itself: the text must really be too wide. QLineEdit's setText leaves the
    // cursor at the end, which would scroll the start out of view, so position 0 has to be set on
    // purpose.
    ASSERT_GT(about->fontMetrics().horizontalAdvance(about->text()), about->width());
    EXPECT_EQ(about->cursorPosition(), 0);
}

TEST_F(ProfileWindowTest, EscKeepsTheEditorAndWhatWasTypedInEveryLook) {
    ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                             folder.Shared());
    ResourceModules::ClearCache();
    const struct {
        bool purple;
        uint8_t aux;
    } looks[] = {{false, 1}, {false, 2}, {false, 3}, {true, 2}};
    for (const auto& l : looks) {
        // Purple adds 10, so the two cases with aux 2 show up as 2 and 12 in a failure.
        SCOPED_TRACE(int(l.aux) + (l.purple ? 10 : 0));
        Core.PurpleDesign = l.purple;
        Core.AuxDesign = l.aux;
        // Held by a QPointer and not by Open(), since the window deletes itself once closed and a
        // unique_ptr would delete it again.
        QPointer<TFAcc2> w = new TFAcc2;
        w->show();
        // Aux counts from 1 and the looks from 0, so aux 3 gives look 2; purple wins whatever aux
        // says.
        ASSERT_EQ(w->Look(), l.purple ? TWindowLook::Purple : TWindowLook(l.aux - 1));
        w->Edit("EditAbout")->setText(QStringLiteral("half typed"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the window and then to an edit, because a key the edit does not accept travels
        // on to its parents.
        QCoreApplication::sendEvent(w, &esc);
        QCoreApplication::sendEvent(w->Edit("EditAbout"), &esc);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Edit("EditAbout")->text(), QStringLiteral("half typed"));
        // Its own button still closes it.
        w->ButtonCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(ProfileWindowTest, UpdateInfoSavesWithBlanksForTheSeparatorsAndReadsBack) {
    auto w = Open();
    // Both separators sit inside the text: $ and ~ each become one blank, on the service and in
    // the local copy alike.
    w->Edit("EditAbout")->setText(QStringLiteral("a$b~c"));
    w->ButtonOkIClick();
    EXPECT_EQ(fake.Account("Ann")->Info[2], "a b c");
    EXPECT_EQ(Online.CurrentUser.Info.About, "a b c");
    EXPECT_FALSE(w->ButtonOkI->isEnabled());

    // A failed save says nothing and can be tried again.
    fake.SetMode(FakeQivService::Mode::Refuse);
    w->Edit("EditAbout")->setText(QStringLiteral("again"));
    w->ButtonOkIClick();
    EXPECT_TRUE(w->ButtonOkI->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Online.CurrentUser.Info.About, "a b c");
}

TEST_F(ProfileWindowTest, OnlyAJpegOfExactly200By250IsTakenAndChoosingSendsNothing) {
    const QString good =
        WriteFile(QStringLiteral("good.jpg"), Encode(Solid(200, 250, Qt::red), "JPEG"));
    const struct {
        const char* what;
        QString path;
        bool taken;
    } cases[] = {
        {"200 x 251",
         WriteFile(QStringLiteral("tall.jpg"), Encode(Solid(200, 251, Qt::red), "JPEG")), false},
        {"201 x 250",
         WriteFile(QStringLiteral("wide.jpg"), Encode(Solid(201, 250, Qt::red), "JPEG")), false},
        {"a PNG named .jpg",
         WriteFile(QStringLiteral("png.jpg"), Encode(Solid(200, 250, Qt::red), "PNG")), false},
        {"an empty file", WriteFile(QStringLiteral("empty.jpg"), QByteArray()), false},
        {"a missing file", files.filePath(QStringLiteral("none.jpg")), false},
        {"200 x 250", good, true},
    };
    // Counted before the window opens, so opening it is covered by the no-requests check as well
    // as the choices.
    const size_t requests = fake.Requests().size();
    auto w = Open();
    // One window takes all the cases. The good photo comes last, so the button is on when the
    // cancelled choice is tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.Clear();
        chosen = c.path;
        w->Image1Click();
        EXPECT_EQ(w->ButtonOKF->isEnabled(), c.taken);
        if (c.taken) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.Texts().size(), 1);
            EXPECT_EQ(dialogs.Texts()[0],
                      QStringLiteral("The photo must be in jpg format 200x250 pixels in size!"));
        }
    }
    EXPECT_EQ(fake.Requests().size(), requests);
    // A cancelled choice changes nothing.
    chosen.clear();
    w->Image1Click();
    EXPECT_TRUE(w->ButtonOKF->isEnabled());
}

TEST_F(ProfileWindowTest, RefreshPhotoUploadsAsNickJpgThenShowsItInAboutMe) {
    QTemporaryDir root;
    // The upload goes to the folder named in the settings below, so it must exist under the
    // server's root first.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("avatars")));
    FakeFtpServer server(root.path(), QStringLiteral("club"), QStringLiteral("s3cret"));
    ASSERT_TRUE(server.Running()) << "python3-pyftpdlib is needed";
    // The settings as an installation gives them.
    folder.Write(PhotoFtpSettingsFileName,
                 "host=127.0.0.1\nuser=club\npassword=" +
                     ScrambleText("s3cret", Servers.ScrambleKeyAccounts) +
                     "\nfolder=avatars/\nport=" + std::to_string(server.Port()) + "\n");
    const QByteArray jpeg = Encode(Solid(200, 250, QColor(0, 200, 0)), "JPEG");
    chosen = WriteFile(QStringLiteral("me.jpg"), jpeg);
    // The web server serves what the FTP folder holds.
    fake.SetPhoto("Ann", jpeg.toStdString());

    auto w = Open();
    w->Image1Click();
    ASSERT_TRUE(w->ButtonOKF->isEnabled());
    w->ButtonOKFClick();
    QFile stored(root.filePath(QStringLiteral("avatars/Ann.jpg")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Byte for byte: the chosen file is sent as it is, not encoded again.
    EXPECT_EQ(stored.readAll(), jpeg);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(w->ButtonOKF->isEnabled());
    EXPECT_TRUE(Online.OwnAvatarLoaded);

    QWidget page;
    TAboutMeTab tab(&page);
    tab.DrawAboutMeTab();
    // JPEG is lossy, so the green of 200 is checked with loose bounds and not for equality.
    const QColor shown = tab.Picture->Picture().pixelColor(130, 175);
    EXPECT_LT(shown.red(), 60);
    EXPECT_GT(shown.green(), 150);
}

TEST_F(ProfileWindowTest, AFailedUploadSaysSoAndKeepsRefreshPhotoOn) {
    QTemporaryDir root;
    FakeFtpServer server(root.path(), QStringLiteral("club"), QStringLiteral("s3cret"));
    ASSERT_TRUE(server.Running());
    // Port 0 lets the system pick a free port; once closed, nobody listens there and a connection
    // fails.
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost, 0);
    const int deadPort = gone.serverPort();
    gone.close();
    const struct {
        const char* what;
        std::string host, password, nick;
        // The last case has working settings, so only the nick can stop it: as a file name, "../x"
        // would lead out of the folder.
        int port;
    } cases[] = {
        {"no settings", "", "", "Ann", 21},
        {"refused log-in", "127.0.0.1", "wrong", "Ann", server.Port()},
        {"dead server", "127.0.0.1", "s3cret", "Ann", deadPort},
        {"a nick that is no account nick", "127.0.0.1", "s3cret", "../x", server.Port()},
    };
    chosen = WriteFile(QStringLiteral("me.jpg"), Encode(Solid(200, 250, Qt::blue), "JPEG"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoFtp.PhotoFtpHost = c.host;
        PhotoFtp.PhotoFtpUser = "club";
        PhotoFtp.PhotoFtpPassword = ScrambleText(c.password, Servers.ScrambleKeyAccounts);
        PhotoFtp.PhotoFtpPort = c.port;
        Online.CurrentUser.Nick = c.nick;
        auto w = std::make_unique<TFAcc2>();
        w->show();
        w->Image1Click();
        // Cleared after the choice, so the one message counted comes from the upload.
        dialogs.Clear();
        w->ButtonOKFClick();
        ASSERT_EQ(dialogs.Texts().size(), 1);
        EXPECT_EQ(dialogs.Texts()[0], QStringLiteral("Failed to upload photo to server!"));
        EXPECT_TRUE(w->ButtonOKF->isEnabled());
    }
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
