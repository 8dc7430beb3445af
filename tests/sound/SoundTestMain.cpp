// main() of the sound tests: as every test program's, with a PulseAudio
// server of the program's own started first, so that the audio output the
// sound player finds is its null sink. ctest runs each test as a program of
// its own, each with its own server.
#include "platform/Application.h"
#include "sound/SoundServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {
PulseServer* g_server = nullptr;
}

PulseServer* TheSoundServer() {
    return g_server;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (runtime.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<PulseServer> server;
    if (!listing) server = std::make_unique<PulseServer>();
    g_server = server.get();
    // Where the server did not start, the tests fail; nothing reaches a
    // server of the machine's own.
    qputenv("PULSE_SERVER",
            server && server->Running()
                ? QByteArray::fromStdString(server->Address())
                : "unix:" + QFile::encodeName(runtime.filePath(QStringLiteral("none"))));
    testing::InitGoogleTest(&argc, argv);
    ZorvakApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
