#pragma once

#include <functional>
#include <vector>

#include "core/GameDifficulty.hpp"
#include "core/XType.hpp"
#include "game/GameAssets.hpp"
#include "tools/BalanceMath.hpp"

namespace tools {

/// The boards asked for (every risk of every slot count given), read from the shipped tables
/// with the records the game keeps of them. Boards whose table does not parse are left out.
std::vector<BalanceBoard> LoadBoards(const game::GameAssets& assets,
                                     const GameDifficulty& difficulty,
                                     const std::vector<int>& slotCounts,
                                     const std::vector<XType>& risks);

/// Drops every kept record of `boards` once with the game's physics on `jobs` threads: the
/// slot it lands in and the traps it touches on the way. `progress` hears the records done.
void PlaceRecords(const game::GameAssets& assets, std::vector<BalanceBoard>& boards, int jobs,
                  const std::function<void(long done)>& progress = {});

/// Records to drop for `boards` (what PlaceRecords' progress counts up to).
long RecordCount(const std::vector<BalanceBoard>& boards);

}  // namespace tools
