/*
 * Keeps a list of reset functions and calls them in the order they were added.
 */
#include "platform/ProgramState.h"

#include <vector>

namespace {

std::vector<void (*)()>& Resets() {
    // Made on first use, so static objects in other files can register during startup.
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

void ResetProgramState() {
    for (auto* reset : Resets())
        reset();
}

TStateReset::TStateReset(void (*reset)()) {
    Resets().push_back(reset);
}
