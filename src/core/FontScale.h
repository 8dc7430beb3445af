#pragma once
// Font heights of the four font slots ("decor", "serif", "fixed", "conew"):
// a nominal size scaled by the slot's percentage.
#include <cstdint>
#include <string_view>

// The nominal size times the slot's percentage, rounded half to even; 0 for
// an unknown slot.
int32_t ScaleFontSize(int32_t size, std::string_view slotKey);
