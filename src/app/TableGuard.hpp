#pragma once

#include <string>

#include "game/GameAssets.hpp"
#include "tools/DropRecorder.hpp"

namespace app {

/// Steering only works if this build's physics lands recorded drops where they were recorded.
/// At start a sample of every table is replayed; tables that no longer replay are regenerated
/// into the data folder (with a progress line) and played from there, and regenerated tables
/// are reused on later starts while they still replay. A passed check is remembered in the data
/// folder (table-check.json) under TableCheckKey, so later starts of the same build with the
/// same tables and board play at once; anything else is checked before a drop is taken from it.
/// Returns false if no usable tables could be had (the game still runs: drops of an empty kind make
/// no ball). `recording` shapes a regeneration (its folder and jobs are set here).
bool EnsureReplayingTables(game::GameAssets& assets, int jobs, tools::RecordOptions recording = {});

/// What a passed check of `tables` on the board of `assets` is remembered by: this program's
/// build id, a hash of every asset file outside tables/ and of the values the check reads, and a
/// hash of the tables. Empty when the program has no build id (then every start checks).
std::string TableCheckKey(const game::GameAssets& assets, const game::TableTexts& tables);

}  // namespace app
