#include "core/FontScale.h"

#include "core/CoreState.h"
#include "platform/Checked.h"

int32_t ScaleFontSize(int32_t size, std::string_view slotKey) {
    int32_t percent = 0;
    if (slotKey == "decor")
        percent = Core.FontScaleDecor;
    else if (slotKey == "serif")
        percent = Core.FontScaleSerif;
    else if (slotKey == "fixed")
        percent = Core.FontScaleFixed;
    else if (slotKey == "conew")
        percent = Core.FontScaleConew;
    else
        return 0;
    return RoundHalfEven(double(CheckedMul(size, percent)) / 100.0);
}
