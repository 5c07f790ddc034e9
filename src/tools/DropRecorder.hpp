#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/GameAssets.hpp"
#include "tools/DropLab.hpp"

namespace tools {

struct BoardRecording;

struct RecordOptions {
    std::optional<std::filesystem::path> out;  // default: the persistent data folder
    int jobs = 1;
    int perTable = 1200;  // loss and modest records per table, in the board's natural proportions
    int startsPerBoard = 30000;  // start x sampled evenly over the start range
    int maxStarts = 240000;      // more are sampled while some slot has too few records
    int minPerSlot = 3;          // every slot gets at least this many records when physics allows
    int maxHighRecords = 4000;   // high-win records may grow to this many to keep big slots rare
    std::function<void(const BoardRecording&)> boardDone;  // after each board, as it goes
    /// The boards, taken beforehand; without them each is taken here (building a scene, so only
    /// on the thread that may build scenes).
    const BoardSnapshots* boards = nullptr;
    /// When given and set, recording ends within a step of the physics and reports false, having
    /// written no more tables (a game that quits while it regenerates its tables).
    const std::atomic<bool>* stop = nullptr;
    std::atomic<long>* drops = nullptr;  // counts the drops made (landed or timed out), when given
};

/// What one board gave.
struct BoardRecording {
    int slots = 0;
    int starts = 0, landed = 0;
    double meanFallSeconds = 0, longestFallSeconds = 0;  // over the landed starts of the first pass
    std::vector<int> perSlot;      // verified starts per slot (each table takes its share of them)
    std::array<int, 3> records{};  // records per table, by risk
    std::array<double, 3> expectedReturn{};  // return per drop of each table, by risk
    std::array<double, 3> targetReturn{};
};

/// Drops balls from many start x on each of the 7 boards with the game's own physics and
/// writes the 21 tables (risk x slot count) as "<risk>_<slots>.json". Starts that do not land
/// in time, or land elsewhere alone or in a crowd, are left out. Each table's mix of slots is
/// composed for the return per drop that assets/game.json asks of its risk level (see
/// TableMix). Same geometry and build: same bytes. Returns false on a failed write, after which
/// nothing more is recorded.
bool RecordTables(const game::GameAssets& assets, const RecordOptions& options,
                  const std::function<void(const std::string&)>& progress,
                  std::vector<BoardRecording>* report = nullptr);

}  // namespace tools
