/*
 * Reads the slot's percentage from Core afresh on each call and scales the size by it, keeping no
 * state here.
 */
#include "core/FontScale.h"

#include "core/CoreState.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // A stored 0 or 151 becomes 100, which leaves the size unchanged.
    if (percent < FontScaleMin || percent > FontScaleMax) percent = FontScaleDefault;
    // With the percentage at most 150 the product fits 64 bits exactly, and
    // a double holds it exactly too.
    const double scaled = std::nearbyint(double(int64_t(size) * percent) / 100.0);
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // Clamped while still a double, as converting one out of range is undefined: 2000000000 at 150
    // gives 3000000000, held at 2147483647.
    return int32_t(std::clamp(scaled, lo, hi));
}
