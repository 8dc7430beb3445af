#pragma once
// What the measuring programs that run the whole program share: its clock
// and thread readings, an event loop that runs for a while, and a main window
// started as a player starts it, with every server on a closed port.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <sys/resource.h>

#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/StartUp.h"
#include "netplay/WaitWindow.h"
#include "platform/Clock.h"

namespace WholeProgram {

// User and system time of the process so far.
inline double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// The share of one core the process took, in %, while the loop ran `ms`.
inline double CoreShare(int ms) {
    const double cpu0 = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (CpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
}

inline int Threads() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

// The resident set in MB, from /proc.
inline double RssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return -1;
}

inline int OpenFiles() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                   .size());
}

inline void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// No server is asked: every address is a closed port on this machine.
inline void ServersOnAClosedPort() {
    const std::string dead = "http://127.0.0.1:1/x";
    Servers.SiteAddress = "http://127.0.0.1:1/";
    Servers.ConfigPageScrambled = ScrambleText(dead, Servers.ScrambleKeyPages);
    Servers.TopTenServerScrambled = ScrambleText(dead, Servers.ScrambleKeyPages);
    Servers.StatServerScrambled = ScrambleText(dead, Servers.ScrambleKeyPages);
    Servers.AccountServerScrambled = ScrambleText(dead, Servers.ScrambleKeyAccounts);
    Servers.TournamentServerScrambled = ScrambleText(dead, Servers.ScrambleKeyTournament);
    Notices.NewsPageScrambled = ScrambleText(dead, Servers.ScrambleKeyNews);
}

// A program folder of its own in `dir`, a fixed seed and no server: what
// every run starts from. False when the folder cannot be made.
inline bool PrepareRun(const QTemporaryDir& dir) {
    // The addresses first: the settings file that the folder is seeded
    // with takes its servers from them.
    ServersOnAClosedPort();
    if (!dir.isValid() || !PrepareProgramFolder(dir.filePath(QStringLiteral("Zorvak"))))
        return false;
    Rng::Seed(1);
    return true;
}

// Shows the window and waits for its start-up; false when it never ends.
inline bool StartUp(TForm1& form) {
    FormWait();
    form.show();
    for (int i = 0; i < 600 && !form.StartUpDone(); ++i)
        RunFor(50);
    return form.StartUpDone();
}

} // namespace WholeProgram
