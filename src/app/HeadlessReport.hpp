#pragma once

#include <string>

#include "app/Autoplay.hpp"
#include "game/GameAssets.hpp"

namespace app {

/// What `play --headless` prints when the run ends: the drops, the balances, what was staked
/// and paid, the return observed against the one the board's table gives in the long run,
/// the offers taken and the game time. `requestedDrops` is what was asked for (a run on an
/// empty wallet stops before).
void PrintHeadlessReport(const AutoplayResult& result, const AutoplayOptions& options,
                         const game::GameAssets& assets, const std::string& risk,
                         int requestedDrops);

}  // namespace app
