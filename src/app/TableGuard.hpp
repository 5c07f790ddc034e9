#pragma once

#include "game/GameAssets.hpp"
#include "tools/DropRecorder.hpp"

namespace app {

/// Steering only works if this build's physics lands recorded drops where they were recorded.
/// At start a sample of every table is replayed; tables that no longer replay are regenerated
/// into the data folder (with a progress line) and played from there, and regenerated tables
/// are reused on later starts while they still replay. Returns false if no usable tables could
/// be had (the game still runs: drops of an empty kind make no ball).
/// `recording` shapes a regeneration (its folder and jobs are set here).
bool EnsureReplayingTables(game::GameAssets& assets, int jobs, tools::RecordOptions recording = {});

}  // namespace app
