#pragma once
// The sound server this test program started before its application: Qt
// chooses its audio backend and server once, at the first sound.
#include "support/PulseServer.h"

// Null where the program only lists its tests.
PulseServer* TheSoundServer();
