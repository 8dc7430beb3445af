#include "platform/AudioThreads.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace AudioThreads {
namespace {
std::atomic<int> g_leftBehind{0};
}

void LeftOneBehind() {
    ++g_leftBehind;
}

void CameBack() {
    --g_leftBehind;
}

int LeftBehind() {
    return g_leftBehind;
}

int EndProcess(int code) {
    if (g_leftBehind <= 0) return code;
    // Everything of the program's own has been saved and closed by now.
    std::fflush(nullptr);
    _exit(code);
}

} // namespace AudioThreads
