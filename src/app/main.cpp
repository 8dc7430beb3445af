#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

#include <QCommandLineParser>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    ZorvakApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvak"));

    QCommandLineParser cli;
    cli.addHelpOption();
    QCommandLineOption folder(QStringLiteral("folder"),
                              QStringLiteral("Keep the program's files in DIR."),
                              QStringLiteral("DIR"));
    cli.addOption(folder);
    cli.process(app);

    if (!Folders::Init(cli.value(folder))) {
        std::fprintf(stderr, "zorvak: cannot create the program folder\n");
        return 1;
    }
    Rng::SeedRandomly();
    QWidget w;
    w.setWindowTitle(QStringLiteral("Zorvak"));
    w.show();
    return app.exec();
}
