#include "game/MainWindow.h"
#include "game/StartUp.h"
#include "netplay/WaitWindow.h"
#include "platform/Application.h"
#include "platform/AudioThreads.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "words/Words.generated.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

int Run(int argc, char** argv) {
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

    if (!PrepareProgramFolder(cli.value(folder))) {
        std::fprintf(stderr, "zorvak: cannot create the program folder %s\n",
                     qPrintable(Folders::ProgramFolder()));
        return 1;
    }
    // One running copy per program folder: a second one says so and ends,
    // before it reads or writes any of the folder's files. A folder that
    // cannot hold the lock (read-only) still starts: the journal of pending
    // writes then stores nothing, so no club write is sent from it.
    if (!FolderLock::Take() && FolderLock::InUse()) {
        const QString text = W::ProgramFolderInUse().arg(Folders::ProgramFolder());
        std::fprintf(stderr, "zorvak: %s\n", qPrintable(text));
        Dialogs::ShowMessage(text);
        return 0;
    }
    Rng::SeedRandomly();

    // The main window fetches the start-up information page as it is made and
    // runs the rest of the start-up once it has first been shown. The LAN
    // waiting window is made with it and kept, so that the start-up's looks
    // reach it too.
    TForm1 form;
    FormWait();
    form.show();
    const int code = app.exec();
    // The window has written the program's files; the sound's threads are
    // waited for from here at most AudioThreads::QuitWaitMs in all.
    AudioThreads::BeginQuit();
    FolderLock::Release();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    return AudioThreads::EndProcess(Run(argc, argv));
}
