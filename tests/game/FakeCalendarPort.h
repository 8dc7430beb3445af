#pragma once
// A calendar of a test's own in place of the calendar library: draws what
// `draw` says (the tile count and the tiles) and tells whether it drew.
#include <functional>
#include <utility>

#include "game/SidePanels.h"

class FakeCalendarPort final : public TTestPorts<TCalendarPort> {
public:
    using Draw = std::function<bool(uint8_t& tileCount, TInfoCal& tiles)>;
    explicit FakeCalendarPort(Draw draw) : draw_(std::move(draw)) {}
    bool DrawCalendarTiles(const QString&, int, int, uint8_t& tileCount, TInfoCal& tiles,
                           uint8_t) override {
        return draw_(tileCount, tiles);
    }

private:
    Draw draw_;
};
