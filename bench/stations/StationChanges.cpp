// How long a station change holds the window's thread, and what the program
// holds after many: changes station as the radio does (StartRadioStream)
// round the given addresses, lets each play a while with the event loop
// running, and times each change. Run by bench/stations.sh, which serves the
// misbehaving stations on 127.0.0.1.
//
//   zorvak_station_changes CHANGES MS_PER_STATION URL...
//
// Prints a line per address with the longest and the median change away
// from it, and every tenth change the resident set, threads and open files.
#include "game/Notices.h"
#include "game/Radio.h"
#include "platform/Application.h"

#include "../WholeProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace WholeProgram;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s CHANGES MS_PER_STATION URL...\n", argv[0]);
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ZorvakApplication app(argc, argv);
    const int changes = std::atoi(argv[1]);
    const int dwell = std::atoi(argv[2]);
    std::vector<std::string> urls(argv + 3, argv + argc);

    std::map<std::string, std::vector<double>> away; // ms of a change away from each
    Notices.RadioState.Volume = 50;
    std::string last;
    for (int i = 0; i <= changes; ++i) {
        const std::string& url = urls[size_t(i) % urls.size()];
        Notices.RadioState.URL = url;
        QElapsedTimer t;
        t.start();
        StartRadioStream();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!last.empty()) away[last].push_back(ms);
        last = url;
        RunFor(dwell);
        if (i % 10 == 0) {
            std::printf("after %d changes: rss %.1f MB, %d threads, %d open files\n", i, RssMb(),
                        Threads(), OpenFiles());
            std::fflush(stdout);
        }
    }
    StopRadioStream();
    for (auto& [url, times] : away) {
        std::sort(times.begin(), times.end());
        std::printf("away from %s: longest %.1f ms, median %.1f ms (%zu changes)\n", url.c_str(),
                    times.back(), times[times.size() / 2], times.size());
    }
    std::fflush(stdout);
    std::_Exit(0);
}
