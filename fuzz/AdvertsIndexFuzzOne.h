#pragma once
// One input as the adverts index. The count is a byte's; every value is the
// text right after its key's first place and holds no "##"; a link is never
// over its limit; the four picks are distinct entries of the index.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "extras/AdvertsWindow.h"

inline void AdvertsIndexFuzzOne(const uint8_t* data, size_t size) {
    const std::string index(reinterpret_cast<const char*>(data), size);
    const std::optional<int> count = AdvertCount(index);
    if (!count) return;
    FuzzCheck(*count >= 0 && *count <= 255);
    for (const char* key : {"SecAdv001N=", "SecAdv0000="}) {
        const std::string v = AdvertValue(index, key);
        FuzzCheck(v.find("##") == std::string::npos);
        const size_t at = index.find(key);
        FuzzCheck(at != std::string::npos ? index.compare(at + 11, v.size(), v) == 0 : v.empty());
    }
    if (*count < 4) return;
    const auto picks = PickAdverts(*count);
    for (size_t i = 0; i < picks.size(); ++i) {
        FuzzCheck(picks[i] >= 1 && picks[i] <= *count);
        for (size_t j = 0; j < i; ++j)
            FuzzCheck(picks[i] != picks[j]);
        const TAdvertEntry e = AdvertEntry(index, picks[i]);
        FuzzCheck(e.Link.size() <= size_t(AdvertLinkLimit));
        FuzzCheck(e.Link.find("##") == std::string::npos &&
                  e.Picture.find("##") == std::string::npos);
    }
}
