#pragma once
// One input as the settings file. Whatever is read, what the program writes
// back must read back whole and give the same bytes again.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/CoreState.h"
#include "core/Settings.h"

inline void SettingsFuzzOne(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CoreState s;
    SetSettingDefaults(s);
    const int stopped = TakeSettingsLines(SplitSettingsLines(bytes), s);
    FuzzCheck(stopped >= 0 && stopped <= 36);
    const std::string written = SettingsFileBytes(s);

    CoreState again;
    SetSettingDefaults(again);
    FuzzCheck(TakeSettingsLines(SplitSettingsLines(written), again) == 36);
    FuzzCheck(SettingsFileBytes(again) == written);
}
