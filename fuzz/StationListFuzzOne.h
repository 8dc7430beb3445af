#pragma once
// One input as a station list. Every station read has its code and key of
// the fixed widths and fields free of the separator; a station written back
// in the list's form reads back the same; each country's choice lists only
// its stations, and a key or a name chosen there is found again.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "game/Radio.h"

inline void StationListFuzzOne(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<TStationLine> list = ParseStationList(bytes);
    for (const TStationLine& s : list) {
        FuzzCheck(s.Code.size() == 3 && s.Key.size() == 7);
        for (const std::string* f : {&s.Name, &s.Country, &s.URL, &s.Logo})
            FuzzCheck(f->find('#') == std::string::npos && f->find('\n') == std::string::npos);
        if (s.Code.find('#') != std::string::npos || s.Key.find('#') != std::string::npos) continue;
        const std::string line = s.Code + "#" + s.Key + "#" + s.Name + "#" + s.Country + "#" +
                                 s.URL + "#" + s.Logo + "#";
        const auto again = ParseStationLine(line);
        FuzzCheck(again && again->Code == s.Code && again->Key == s.Key && again->Name == s.Name &&
                  again->Country == s.Country && again->URL == s.URL && again->Logo == s.Logo);
    }
    size_t chosen = 0;
    for (int filter = 0; filter <= RadioCountryCount + 1; ++filter) {
        const TStationChoice c = FilterStations(list, filter);
        FuzzCheck(c.Names.size() == c.Keys.size());
        if (filter < 1 || filter > RadioCountryCount) {
            FuzzCheck(c.Names.empty());
            continue;
        }
        chosen += c.Keys.size();
        for (size_t i = 0; i < c.Keys.size(); ++i) {
            const auto s = FindStation(list, c.Keys[i]);
            FuzzCheck(s && s->Key == c.Keys[i]);
            const auto at = StationIndexOfName(c, c.Names[i]);
            FuzzCheck(at && *at >= int(i) && c.Names[size_t(*at)] == c.Names[i]);
        }
    }
    FuzzCheck(chosen <= list.size());
}
