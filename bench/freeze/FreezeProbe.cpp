// The program as main.cpp starts it, with its servers on loopback, that
// owns the clipboard (so that a probe outside can ask whether the window
// answers) and, once the start-up is done, makes one request the way a
// click would: the window's thread is held while it waits. Run by
// bench/freeze.sh, which starts the misbehaving servers and the probe.
//
//   zorvak_freeze_probe --folder DIR --startup URL --site URL --action A --marks FILE
//
// A: signin, topten, options, addon, none, and the chained ones: startup
// (the start-up itself, begun once the probe runs), account (the account
// window opened by its picture, signed in), login (the log-in and the
// reads after it) and worldtop (the world top ten opened by its picture).
// The start-up's requests go to --startup (scheme, host, port), the
// action's to --site. Marks are lines "name epoch-ms" in FILE: start and
// done of the action, and shown when a window it opens is up.
#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/Settings.h"
#include "core/SkinButton.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/Radio.h"
#include "game/StartUp.h"
#include "netplay/WaitWindow.h"
#include "online/AccountFlows.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "options/AddOns.h"
#include "options/OptionsWindow.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/ResourceModules.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

QString MarksPath;

void Mark(const char* name) {
    QFile f(MarksPath);
    if (!f.open(QIODevice::Append)) return;
    f.write(QByteArray(name) + ' ' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) +
            '\n');
}

// Every address the start-up reads points at `site`.
void PointServersAt(const std::string& site) {
    Servers.SiteAddress = site + "/";
    Servers.ConfigPageScrambled = ScrambleText(site + "/config.txt", Servers.ScrambleKeyPages);
    Servers.TopTenServerScrambled = ScrambleText(site + "/top.php", Servers.ScrambleKeyPages);
    Servers.StatServerScrambled = ScrambleText(site + "/stat.php", Servers.ScrambleKeyPages);
    Servers.AccountServerScrambled = ScrambleText(site + "/acc.php", Servers.ScrambleKeyAccounts);
    Servers.TournamentServerScrambled =
        ScrambleText(site + "/tour.php", Servers.ScrambleKeyTournament);
}

// Runs `step` on the window's thread once the start-up is done.
void AfterStartUp(TForm1& form, std::function<void()> step) {
    auto* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, &form, [&form, poll, step] {
        if (!form.StartUpDone()) return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(1500, &form, step); // the probe's first answers come first
    });
    poll->start(50);
}

} // namespace

int main(int argc, char** argv) {
    ZorvakApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvak"));
    QCommandLineParser cli;
    const QCommandLineOption folder(QStringLiteral("folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption startup(QStringLiteral("startup"), QString(), QStringLiteral("URL"));
    const QCommandLineOption site(QStringLiteral("site"), QString(), QStringLiteral("URL"));
    const QCommandLineOption action(QStringLiteral("action"), QString(), QStringLiteral("A"));
    const QCommandLineOption marks(QStringLiteral("marks"), QString(), QStringLiteral("FILE"));
    cli.addOptions({folder, startup, site, action, marks});
    cli.process(app);
    MarksPath = cli.value(marks);
    const std::string startUpSite = cli.value(startup).toStdString();
    const std::string actionSite = cli.value(site).toStdString();
    const QString what = cli.value(action);

    if (!PrepareProgramFolder(cli.value(folder))) return 1;
    Rng::SeedRandomly();
    PointServersAt(startUpSite);

    TForm1 form;
    FormWait();
    // The probe's question: answered only while an event loop runs.
    QGuiApplication::clipboard()->setText(QStringLiteral("zorvak"));
    if (what == QLatin1String("startup")) {
        // The start-up is the action: the window comes once the probe asks.
        QTimer::singleShot(1500, &form, [&form] {
            Mark("start");
            form.show();
        });
        AfterStartUp(form, [&] {
            Mark("done");
            QTimer::singleShot(1500, &app, &QCoreApplication::quit);
        });
        return app.exec();
    }
    form.show();

    AfterStartUp(form, [&] {
        Mark("ready");
        // Where a click would send its request now.
        Core.TopTenServer = actionSite + "/top.php";
        Core.AccountServer = ScrambleText(actionSite + "/acc.php", Servers.ScrambleKeyAccounts);
        Online.AvatarFolder = ScrambleText(actionSite + "/photos/", Servers.ScrambleKeyAccounts);
        Core.TopTenEnabled = true;
        AddOns.SiteAddress = actionSite;
        // A window the action opens is closed from its own loop.
        const auto closeModal = [&form] {
            QTimer::singleShot(200, &form, [] {
                Mark("shown");
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
            });
        };
        Mark("start");
        if (what == QLatin1String("signin")) {
            TQivUser user;
            bool ok = false;
            LogIn(SharedWebClient(), actionSite + "/acc.php", "Anna", "pw", user, ok);
        } else if (what == QLatin1String("topten")) {
            TQivRecords rows;
            bool ok = false;
            ReadServerTable(SharedWebClient(), Core.TopTenServer, 32, rows, ok);
        } else if (what == QLatin1String("account")) {
            Game.UserState = UserStates::SignedIn;
            Online.CurrentUser.Nick = "Anna";
            Online.CurrentUser.Pw = "pw";
            closeModal();
            form.ImAc->OnClick();
        } else if (what == QLatin1String("login")) {
            Online.CurrentUser.Nick = "Anna";
            Online.CurrentUser.Pw = "pw";
            TableGate::Click([] { LogInAccount(); });
        } else if (what == QLatin1String("worldtop")) {
            closeModal();
            form.ImageAdvR2->OnClick();
        } else if (what == QLatin1String("options")) {
            // Closed from inside its own loop once it has been up a second.
            QTimer::singleShot(1000, &form, [] {
                Mark("shown");
                if (FormOptions) FormOptions->close();
            });
            ShowOptionsWindow(&form);
        } else if (what == QLatin1String("addon")) {
            // The voices' library, so that its button can be clicked.
            QFile::remove(Folders::SharedFolder() + QStringLiteral("QivCVoice3.dll"));
            QFile::remove(Folders::ProgramFolder() + QStringLiteral("QivCVoice3.dll"));
            ResourceModules::ClearCache();
            QTimer::singleShot(500, &form, [] {
                if (!FormOptions) return;
                Mark("click");
                if (TQivCardsButton* b =
                        FormOptions->DownloadButton(QStringLiteral("ButtonDLLVoice")))
                    b->click();
                Mark("downloaded");
                FormOptions->close();
            });
            ShowOptionsWindow(&form);
        }
        Mark("done");
        QTimer::singleShot(1500, &app, &QCoreApplication::quit);
    });
    return app.exec();
}
