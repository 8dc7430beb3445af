#include "core/ProgramFolderLock.h"
#include "game/MainWindow.h"
#include "game/StartUp.h"
#include "netplay/WaitWindow.h"
#include "platform/Application.h"
#include "platform/AudioThreads.h"
#include "platform/Clock.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"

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

    if (!Folders::Init(cli.value(folder))) {
        std::fprintf(stderr, "zorvak: cannot create the program folder %s\n",
                     qPrintable(Folders::ProgramFolder()));
        return 1;
    }
    // One running copy per program folder, taken before any of the folder's
    // files is read or written: a second copy says so and ends, and a lock
    // from another computer is taken over only when the user says so. A
    // folder that cannot hold the lock (read-only) still starts: the journal
    // of pending writes then stores nothing, so no club write is sent from it.
    if (!TakeProgramFolder()) return 0;
    if (!PrepareProgramFolder(cli.value(folder))) {
        std::fprintf(stderr, "zorvak: cannot create the program folder %s\n",
                     qPrintable(Folders::ProgramFolder()));
        FolderLock::Release();
        return 1;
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
