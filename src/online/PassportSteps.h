#pragma once
// What the windows of the online services take from the "My Passport"
// window, which comes later. A step left empty counts as "not there".
#include <functional>

struct TPassportSteps {
    // Shows "My Passport" modally and returns when it has closed; the
    // passport values (Core.PassportNick and its fellows) are then as the
    // player left them.
    std::function<void()> ShowPassport;
};
extern TPassportSteps PassportSteps;
