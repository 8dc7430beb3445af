// Measures the CPU the program takes at a LAN table while the window's
// thread is blocked (as in a card's flight or a waited sound: no event loop)
// for a while, once with the peer's bytes waiting unread the whole time and
// once with nothing come. Prints both, from the process's own user and
// system time (getrusage), and how far the first lies from the second.
//   zorvak_lan_cpu [SECONDS (3)] [ROUNDS (5)]
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "netplay/LanProtocol.h"
#include "netplay/LanSockets.h"
#include "platform/Application.h"

#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../WholeProgram.h"

namespace {

using namespace WholeProgram;

// The client's end, written to by hand from another thread.
int ConnectPeer(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return -1;
    return fd;
}

// CPU milliseconds over `seconds` with the window's thread blocked; with
// `unread`, the peer writes a chat line just after the block begins.
double BlockedCpuMs(int peer, int seconds, bool unread) {
    RunFor(500); // what came before is read and dealt with
    const double cpu0 = CpuSeconds();
    // The peer's thread runs in both, so that only the bytes differ.
    std::thread writer([peer, unread] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (unread) [[maybe_unused]]
            const ssize_t n = ::write(peer, "sWell played", 12);
    });
    QThread::sleep(unsigned(seconds));
    const double ms = 1000.0 * (CpuSeconds() - cpu0);
    writer.join();
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ZorvakApplication app(argc, argv);
    const int seconds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 3;
    const int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir dir;
    if (!PrepareRun(dir)) return 1;
    TForm1 form;
    if (!StartUp(form)) return 2;
    form.LeaveTitleScreen();

    // The host's table, its client written to by hand.
    ServerSocket1().ListenAddress = QStringLiteral("127.0.0.1");
    ServerSocket1().Port = 0;
    if (!ServerSocket1().Open()) return 3;
    Game.NetRole = 1;
    Game.ConnectStage = 1;
    Game.PlayerSlot = 6;
    Club.CurrentSlot[0] = Lan::WireName("Bench");
    const int peer = ConnectPeer(ServerSocket1().ListeningPort());
    if (peer < 0) return 4;
    const std::string hello = Lan::BuildHandshake(32, "Peer");
    if (::write(peer, hello.data(), hello.size()) != ssize_t(hello.size())) return 4;
    for (int i = 0; i < 100 && Game.ConnectStage != 2; ++i)
        RunFor(50);
    if (Game.ConnectStage != 2) return 5;
    Game.StartConfirmed = true;
    StartLocalGame(form);
    if (!Game.TableActive) return 6;
    // What the host writes is left to pile up in the peer's end: a few bytes.

    std::vector<double> quiet, unread;
    for (int r = 0; r < rounds; ++r) {
        quiet.push_back(BlockedCpuMs(peer, seconds, false));
        unread.push_back(BlockedCpuMs(peer, seconds, true));
    }
    const double q = Median(quiet), u = Median(unread);
    std::printf("window blocked %d s at a LAN table, median of %d (CPU ms):\n", seconds, rounds);
    std::printf("  nothing unread  %8.1f\n", q);
    std::printf("  bytes unread    %8.1f  (%+.1f %%, %+.1f ms)\n", u,
                q > 0 ? 100.0 * (u - q) / q : 0.0, u - q);
    std::fflush(stdout);
    ::close(peer);
    // Closing from the table would ask whether to leave the game.
    dir.remove();
    std::_Exit(0);
}
