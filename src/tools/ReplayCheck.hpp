#pragma once

#include <functional>
#include <string>

#include "game/GameAssets.hpp"
#include "tools/DropLab.hpp"

namespace tools {

struct ReplayOptions {
    int crowd = 0;  // other balls in flight at random times and places
    int jobs = 1;
    int samplePerTable = 0;  // 0: every record; else the first N of each table
    int lines = 0;           // multiplier lines shown, each entry adding extra balls (0..4)
    std::function<void(long done)> progress;  // records replayed so far, now and then
    /// The boards, taken beforehand; without them each is taken here (building a scene, so only
    /// on the thread that may build scenes).
    const BoardSnapshots* boards = nullptr;
};

struct ReplaySummary {
    int checked = 0;
    int matched = 0;
    long extraBalls = 0;  // balls the shown lines added
    bool Passed() const { return checked > 0 && checked == matched; }
};

/// Replays the records of the 21 tables through the game's physics and counts those that land
/// in a slot of the recorded multiplier. `line` receives "low 9: 812/812 land as recorded".
ReplaySummary ReplayTables(const game::GameAssets& assets, const game::TableTexts& tables,
                           const ReplayOptions& options,
                           const std::function<void(const std::string&)>& line);

}  // namespace tools
