#pragma once
// Font heights of the four font slots ("decor", "serif", "fixed", "conew"):
// a nominal size scaled by the slot's percentage.
#include <cstdint>
#include <string_view>

// The percentages a font slot may take; the options offer no others.
inline constexpr int32_t FontScaleMin = 50;
inline constexpr int32_t FontScaleMax = 150;
inline constexpr int32_t FontScaleDefault = 100;

// The nominal size times the slot's percentage, rounded half to even; 0 for
// an unknown slot. A percentage outside FontScaleMin..FontScaleMax counts as
// FontScaleDefault, and a result beyond 32 bits is held at the nearest
// bound, so no size and no damaged setting can make this throw.
int32_t ScaleFontSize(int32_t size, std::string_view slotKey);
