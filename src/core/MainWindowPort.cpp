/*
 * Keeps the one installed port as a plain pointer; installing another replaces it.
 */
#include "core/MainWindowPort.h"

namespace {
TMainWindowPort* Installed = nullptr;
}

TMainWindowPort* MainWindowPort() {
    return Installed;
}

void SetMainWindowPort(TMainWindowPort* port) {
    Installed = port;
}
