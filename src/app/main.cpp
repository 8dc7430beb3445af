#include "core/ClubFiles.h"
#include "core/Fonts.h"
#include "core/Settings.h"
#include "game/MainWindow.h"
#include "game/Radio.h"
#include "netplay/WaitWindow.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/ResourceModules.h"

#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char** argv) {
    ZorvakApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvak"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Zorvak, a card game for two."));
    cli.addHelpOption();
    QCommandLineOption folder(QStringLiteral("folder"),
                              QStringLiteral("Keep the program's files in DIR."),
                              QStringLiteral("DIR"));
    cli.addOption(folder);
    cli.process(app);

    if (!Folders::Init(cli.value(folder))) {
        std::fprintf(stderr, "zorvak: cannot create the program folder %s\n",
                     qPrintable(Folders::ProgramFolder()));
        return 1;
    }
    // A new installation starts with the files an installer would provide.
    Folders::AddSeedStep([](const QString& f) { SeedClubFiles(f); });
    Folders::AddSeedStep([](const QString& f) { SeedSettingsFile(f); });
    Folders::SeedIfNew(SettingsFileName);
    // Add-on libraries built with the program go where downloads put them.
    ResourceModules::InstallBundledLibraries();
    InstallRadioStationList();

    Rng::SeedRandomly();
    RegisterFontSubstitutes();

    // The main window fetches the start-up information page as it is made and
    // runs the rest of the start-up once it has first been shown. The LAN
    // waiting window is made with it and kept, so that the start-up's looks
    // reach it too.
    TForm1 form;
    FormWait();
    form.show();
    return app.exec();
}
