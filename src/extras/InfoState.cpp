/*
 * Defines the shared `Info`; its scrambled defaults come from two static functions run as member
 * initialisers, so each fresh InfoState computes them again.
 */
#include "extras/InfoState.h"

#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "platform/ProgramState.h"

InfoState Info;
namespace {
const TStateReset InfoReset([] { Info = InfoState{}; });
}

// A fresh ServerConfig: `Servers` may not be constructed yet when `Info` is.
std::string InfoState::DefaultAdvertIndex() {
    return ScrambleText("http://www.zorvak.invalid/adv/qivadv.txt", ServerConfig{}.ScrambleKeyNews);
}

std::array<std::string, 4> InfoState::DefaultDonationAccounts() {
    // TFormThank unscrambles with Servers.ScrambleKeyNews, so that key must still equal this
    // default for the accounts to read correctly.
    const uint16_t key = ServerConfig{}.ScrambleKeyNews;
    return {ScrambleText("4100 0000 0000 0000", key), ScrambleText("2202 0000 0000 0000", key),
            ScrambleText("5536 0000 0000 0000", key), ScrambleText("donate@zorvak.invalid", key)};
}
