#pragma once
// What the windows of the online services take from the "My Passport"
// window, which comes later; the main window implements it (see
// platform/Ports.h). Without one the passport counts as "not there".
#include "platform/Ports.h"

class TPassportPort {
public:
    virtual ~TPassportPort() = default;
    // Shows "My Passport" modally and returns when it has closed; the
    // passport values (Core.PassportNick and its fellows) are then as the
    // player left them.
    virtual void ShowPassport() = 0;
};
