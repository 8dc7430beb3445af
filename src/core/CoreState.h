#pragma once
// Program-wide state owned by the core services.
#include <cstdint>

struct CoreState {
    uint8_t LanguageIndex = 0;
};

extern CoreState Core;
