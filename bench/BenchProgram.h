#pragma once
// The application, program folder and main window the benchmarks share: one
// application for the whole run, whichever benchmarks it runs.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/Fonts.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "options/Appliers.h"
#include "platform/Application.h"
#include "platform/Folders.h"

namespace Bench {

struct Program {
    Program() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<ZorvakApplication>(argc, argv);
        Folders::SetProgramFolder(dir.path() + QStringLiteral("/Qiv/Zorvak"));
        QDir().mkpath(Folders::ProgramFolder());
        SeedClubFiles(Folders::ProgramFolder());
        RegisterFontSubstitutes();
    }
    int argc = 1;
    char name[8] = "bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<ZorvakApplication> app;
    QTemporaryDir dir;
};

// Made by the first benchmark that needs it, ended by main before the run's
// exit: the application may not outlive main, where Qt has already let go of
// the main thread's data.
inline std::unique_ptr<Program>& ProgramSlot() {
    static std::unique_ptr<Program> p;
    return p;
}
inline Program& TheProgram() {
    if (!ProgramSlot()) ProgramSlot() = std::make_unique<Program>();
    return *ProgramSlot();
}

// The menu screen built on a shown main window of the given size, with its
// timers stopped so that only the benchmark acts on it.
inline std::unique_ptr<TForm1> MenuWindow(int windowSize) {
    TheProgram();
    Core = CoreState{};
    Win = MainWindowState{};
    Win.IntroShowing = false;
    auto form = std::make_unique<TForm1>();
    SetScreenSizeForTests(QSize(1920, 1080));
    Core.WindowSize = uint8_t(windowSize);
    ApplyWindowSize();
    form->show();
    form->ShowMainScreen(1);
    QCoreApplication::processEvents();
    for (QTimer* t : {form->Timer1, form->Timer2, form->TimerCal, form->TimerGIF})
        t->stop();
    return form;
}

} // namespace Bench
