// Shared main() of every test program: Qt runs offscreen unless a display is
// chosen, and one application object lives for the whole run.
#include "platform/Application.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program gets a runtime folder of its own: the program keeps
    // its temporary files (the MIDI song among them) there, and test
    // programs that ctest runs side by side must not rewrite each other's.
    QTemporaryDir runtime;
    if (runtime.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // No sound server: the sounds take the way they take without a device,
    // whatever the machine has (the sound tests start a server of their own).
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(runtime.filePath(QStringLiteral("none"))));
    QLoggingCategory::setFilterRules(QStringLiteral("qt.svg.warning=false"));
    testing::InitGoogleTest(&argc, argv);
    ZorvakApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
