#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "game/GameAssets.hpp"
#include "tools/DropLab.hpp"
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

/// The same check for a game window, which shows its first frame before the check is done. A
/// remembered pass is applied at once, in the constructor (then nothing is pending). Otherwise
/// the constructor takes the boards the replays need (that builds scenes, so it runs before the
/// game's own scene is built) and the replays, and a regeneration if they fail, run on a thread
/// of their own that builds no scene and touches no game state. Until Collect() has taken the
/// verdict, nothing may be dropped from any table.
class StartTableCheck {
public:
    /// `assets.tables` is set to the tables to play from when a remembered pass decides them.
    StartTableCheck(game::GameAssets& assets, int jobs, tools::RecordOptions recording = {});
    /// Waits for the check's thread; a regeneration it is still running stops within a step of
    /// its physics and leaves no tables to be played from (the next start checks again).
    ~StartTableCheck();
    /// Asks a regeneration still running to stop as the destructor does, without waiting for it.
    void Stop() { stop_ = true; }
    StartTableCheck(const StartTableCheck&) = delete;
    StartTableCheck& operator=(const StartTableCheck&) = delete;

    /// Waits for the verdict and takes it, setting `assets.tables` to the tables to play from
    /// (a screenshot shows a game that plays, not one that waits).
    void Await(game::GameAssets& assets);
    /// Whether the verdict is still to be collected.
    bool Pending() const { return pending_; }
    /// Main thread: takes the verdict once the check's thread has it; true on that call only.
    /// `assets` is what the game plays with (the tuning is read on this thread).
    bool Collect(const game::GameAssets& assets);
    /// Once nothing is pending: whether usable tables could be had (as EnsureReplayingTables
    /// returns), and the tables to play from.
    bool Usable() const { return usable_; }
    const game::TableTexts& Tables() const { return tables_; }

private:
    struct Verdict;
    std::unique_ptr<tools::BoardSnapshots> boards_;  // read by the check's thread
    std::atomic<bool> stop_{false};
    std::future<std::unique_ptr<Verdict>> verdict_;
    bool pending_ = false;
    bool usable_ = false;
    game::TableTexts tables_;
};

/// What a passed check of `tables` on the board of `assets` is remembered by: this program's
/// build id, a hash of every asset file outside tables/ and of the values the check reads, and a
/// hash of the tables. Empty when the program has no build id (then every start checks).
std::string TableCheckKey(const game::GameAssets& assets, const game::TableTexts& tables);

}  // namespace app
