#include "online/OnlineState.h"

#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "platform/ProgramState.h"

OnlineState Online;
namespace {
const TStateReset OnlineReset([] { Online = OnlineState{}; });
}

std::string OnlineState::DefaultAvatarFolder() {
    // Under ".invalid" like the other built-in addresses: an installation
    // without a photo server fails at once. A fresh ServerConfig, because
    // `Servers` may not be constructed yet when `Online` is.
    return ScrambleText("http://www.zorvak.invalid/photos/", ServerConfig{}.ScrambleKeyAccounts);
}
