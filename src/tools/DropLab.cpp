/*
 * Measures where balls land: it lays a board out in a real game scene, copies what matters into a
 * BoardSnapshot, and then drops balls on that copy in bare physics worlds on several threads.
 * Snapshots come first, from SnapshotBoard or SnapshotBoards, and RunDrops works from one without
 * any scene. It splits the drops into chunks, and each RunChunk has a PhysicsWorld of its own. The
 * threads share the board, which they only read, the results, where each drop has its own element,
 * and a few atomic counters.
 */
#include "tools/DropLab.hpp"

#include "platform/Log.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "game/SceneBuilder.hpp"
#include "board/GameManager.hpp"
#include "board/XLine.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace tools {

namespace {

/// The board `game` is laid out for now, as the physics takes it.
BoardSnapshot TakeBoard(engine::Scene& scene, const game::GameScene& game,
                        const game::GameAssets& assets, int slots) {
    BoardSnapshot snap;
    snap.slots = slots;
    std::vector<engine::Collider2D*> colliders;
    snap.shapes = scene.Physics().CollectBoard(&colliders);
    // lineOfShape, slotOfShape and trapShape get one entry per collider and are later indexed with
    // a contact's otherId, so each must be pushed on every pass, with -1 for no line or no slot.
    for (engine::Collider2D* c : colliders) {
        int line = -1;
        if (auto* xLine = c->gameObject().GetComponent<XLine>();
            xLine && xLine->spawnPos1 && xLine->spawnPos2) {
            line = static_cast<int>(snap.lines.size());
            snap.lines.push_back({xLine->spawnPos1->Position().y, xLine->spawnPos1->Position().x,
                                  xLine->spawnPos2->Position().x});
        }
        snap.lineOfShape.push_back(line);
        int slot = -1;
        if (auto* button = c->gameObject().GetComponent<XButton>()) {
            const auto& list = game.row->xButtons;
            slot = static_cast<int>(std::find(list.begin(), list.end(), button) - list.begin());
        }
        snap.slotOfShape.push_back(slot);
        snap.trapShape.push_back(c->gameObject().tag == "Trap");
    }
    snap.settings = scene.Physics().Settings();
    snap.ball =
        engine::PhysicsSystem::SpecOf(*game.ballTemplate->GetComponent<engine::Rigidbody2D>());
    snap.spawnY = game.spawner->gameObject().Position().y;
    snap.xMin = assets.board.spawn.xMin;
    snap.xMax = assets.board.spawn.xMax;
    const game::SlotValues& values = assets.slots[engine::SlotCounts::Index(slots)];
    snap.multipliers = {values.low, values.mid, values.high};
    return snap;
}

}  // namespace

BoardSnapshot SnapshotBoard(const game::GameAssets& assets, int slots) {
    const engine::Log::QuietInfo quiet;  // a measuring scene, not the player's game
    engine::Scene scene;
    auto built = game::TryBuildGameScene(scene, assets, nullptr);
    // Logged by the builder: no board to measure.
    if (!built || !built->missingLink.empty()) {
        BoardSnapshot none;
        none.slots = slots;
        return none;
    }
    game::GameScene& game = *built;
    scene.RunFrames(1);
    if (slots != engine::SlotCounts::kMin)
        game.gameManager->SelectX(engine::SlotCounts::Index(slots));
    scene.RunFrames(5);  // the slot row's move takes 0.01 s
    BoardSnapshot snap = TakeBoard(scene, game, assets, slots);
    scene.Quit();
    return snap;
}

BoardSnapshots SnapshotBoards(const game::GameAssets& assets) {
    // One scene laid out for each count in turn: the same boards as one scene per count (the
    // layout of a count does not depend on the one before), for a seventh of the building.
    BoardSnapshots boards;
    // Filled in before the build, so a failed one still returns entries that carry their slot
    // counts.
    for (int slots = engine::SlotCounts::kMin; slots <= engine::SlotCounts::kMax; ++slots)
        boards[engine::SlotCounts::Index(slots)].slots = slots;
    const engine::Log::QuietInfo quiet;
    engine::Scene scene;
    auto built = game::TryBuildGameScene(scene, assets, nullptr);
    if (!built || !built->missingLink.empty()) return boards;
    game::GameScene& game = *built;
    scene.RunFrames(1);
    for (int slots = engine::SlotCounts::kMin; slots <= engine::SlotCounts::kMax; ++slots) {
        const int index = engine::SlotCounts::Index(slots);
        // A new scene is taken to start out at kMin, so the first pass selects nothing; that works
        // only while the loop begins there.
        if (slots != engine::SlotCounts::kMin) game.gameManager->SelectX(index);
        scene.RunFrames(5);
        boards[index] = TakeBoard(scene, game, assets, slots);
    }
    scene.Quit();
    return boards;
}

namespace {

// Splits the ball ids in two: measured drops count up from 1, crowd and line balls from
// 0x80000000, so one comparison tells them apart.
constexpr uint32_t kCrowdId = 0x80000000u;

struct Falling {
    uint32_t id;
    engine::BallHandle handle;
    int steps = 0;
};

// Drops the balls named in indices in one world until each has landed or run out of steps, or stop
// is set. Each pass tops up the balls, steps the world, reads the contacts into landed and then
// removes the finished balls. results is written without a lock, which works because an index
// belongs to one chunk only.
void RunChunk(const BoardSnapshot& board, const std::vector<float>& xs,
              const std::vector<int>& indices, const DropOptions& options,
              std::vector<DropResult>& results, std::atomic<int>& done, int thread) {
    engine::PhysicsWorld world(board.settings, board.shapes);
    std::vector<Falling> falling;
    std::vector<Falling> crowd;
    // Mixing in the chunk number gives each chunk its own seed, and the same one again when the
    // run is repeated.
    std::mt19937 rng(options.crowdSeed + 7919u * static_cast<uint32_t>(thread));
    std::uniform_real_distribution<float> crowdX(board.xMin - 0.3f, board.xMax + 0.3f);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    uint32_t crowdNext = kCrowdId;
    // The lines this run shows, with their factors (0: hidden).
    std::vector<int> factor(board.lines.size(), 0);
    {
        std::vector<int> order(board.lines.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), rng);
        // The shuffled order picks distinct lines; rng() % 7 is 0 to 6, so a shown line gets a
        // factor of 2 to 8.
        for (int k = 0; k < options.lines && k < static_cast<int>(order.size()); ++k)
            factor[order[k]] = 2 + static_cast<int>(rng() % 7);
    }
    std::vector<Falling> extras;
    size_t next = 0;
    // Only measured balls keep the loop going; crowd and line balls still in the air at the end go
    // with the world.
    while (next < indices.size() || !falling.empty()) {
        if (options.stop && options.stop->load(std::memory_order_relaxed)) return;
        while (next < indices.size() && static_cast<int>(falling.size()) < options.ballsPerWorld) {
            const int index = indices[next++];
            const uint32_t id = static_cast<uint32_t>(index) + 1;
            falling.push_back({id, world.AddBall(board.ball, {xs[index], board.spawnY}, id)});
            results[index].x = xs[index];
        }
        // The crowd comes and goes at random moments.
        if (static_cast<int>(crowd.size()) < options.crowd && chance(rng) < 0.25f) {
            const uint32_t id = crowdNext++;
            crowd.push_back({id, world.AddBall(board.ball, {crowdX(rng), board.spawnY}, id)});
        }
        world.Step();
        std::vector<uint32_t> landed;
        for (const engine::ContactEvent& e : world.Events()) {
            if (e.sensor && e.otherId < board.lineOfShape.size() &&
                board.lineOfShape[e.otherId] >= 0) {
                const int line = board.lineOfShape[e.otherId];
                // The ball that crosses counts towards the factor, so 4 adds 3. A batch that would
                // pass lineCap is left out whole: with 18 extras and a cap of 20, 3 more add none.
                // Hidden lines give -1 and are skipped here.
                const int more = factor[line] - 1;
                if (more <= 0 || static_cast<int>(extras.size()) + more > options.lineCap) continue;
                const BoardSnapshot::Line& at = board.lines[line];
                std::uniform_real_distribution<float> lineX(std::min(at.xMin, at.xMax),
                                                            std::max(at.xMin, at.xMax));
                for (int k = 0; k < more; ++k) {
                    const uint32_t id = crowdNext++;
                    extras.push_back({id, world.AddBall(board.ball, {lineX(rng), at.spawnY}, id)});
                }
                if (options.extraBalls)
                    options.extraBalls->fetch_add(more, std::memory_order_relaxed);
                continue;
            }
            if (e.sensor || e.otherId >= board.slotOfShape.size()) continue;
            if (e.ballId >= kCrowdId) {
                if (board.slotOfShape[e.otherId] >= 0) landed.push_back(e.ballId);
                continue;
            }
            DropResult& r = results[e.ballId - 1];
            if (board.trapShape[e.otherId]) r.hitTrap = true;
            // Each trap is listed once, in order of first touch, and only until the ball has its
            // slot; hitTrap above has no such limit.
            if (board.trapShape[e.otherId] && r.slot < 0) {
                const int shape = static_cast<int>(e.otherId);
                if (std::find(r.trapsHit.begin(), r.trapsHit.end(), shape) == r.trapsHit.end())
                    r.trapsHit.push_back(shape);
            }
            const int slot = board.slotOfShape[e.otherId];
            if (slot >= 0 && r.slot < 0 &&
                std::find(landed.begin(), landed.end(), e.ballId) == landed.end()) {
                r.slot = slot;  // events are in shape order: the game pays the same slot
                landed.push_back(e.ballId);
            }
        }
        auto settle = [&](std::vector<Falling>& list, bool record) {
            for (size_t i = 0; i < list.size();) {
                Falling& f = list[i];
                ++f.steps;
                const bool hasLanded =
                    std::find(landed.begin(), landed.end(), f.id) != landed.end();
                if (hasLanded || f.steps >= options.maxSteps) {
                    if (record) {
                        DropResult& r = results[f.id - 1];
                        r.steps = f.steps;
                        r.finalPosition = world.Position(f.handle);
                        done.fetch_add(1, std::memory_order_relaxed);
                        if (options.dropsEnded)
                            options.dropsEnded->fetch_add(1, std::memory_order_relaxed);
                    }
                    // f refers to list[i], so its position and handle have to be used before that
                    // element is overwritten.
                    world.RemoveBall(f.handle);
                    // The last ball moves into place i, so i is not advanced and that ball is
                    // looked at next.
                    list[i] = list.back();
                    list.pop_back();
                } else {
                    ++i;
                }
            }
        };
        // Only falling may record: the ids of the other two lists would index far past the end of
        // results.
        settle(falling, true);
        settle(crowd, false);
        settle(extras, false);
    }
}

}  // namespace

std::vector<DropResult> RunDrops(const BoardSnapshot& board, const std::vector<float>& xs,
                                 const DropOptions& options,
                                 const std::function<void(int)>& progress) {
    engine::PhysicsWorld::WarmUp();
    std::vector<DropResult> results(xs.size());
    // At most one chunk per drop and at least one in all: 8 jobs for 3 drops become 3, and no
    // drops give one empty chunk that ends at once.
    const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(xs.size())));
    std::vector<std::vector<int>> chunks(jobs);
    // Dealt out in turn, so sizes differ by at most one: 10 drops in 4 chunks give 3, 3, 2 and 2.
    for (size_t i = 0; i < xs.size(); ++i) chunks[i % jobs].push_back(static_cast<int>(i));
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    // With a progress report every chunk runs on a thread of its own and this one reports,
    // now and then and once more as soon as the last chunk is done.
    std::mutex mutex;
    std::condition_variable finished;
    int chunksDone = 0;
    // Without progress the calling thread runs chunk 0 itself, so only the others need a thread.
    for (int t = progress ? 0 : 1; t < jobs; ++t)
        threads.emplace_back([&, t] {
            RunChunk(board, xs, chunks[t], options, results, done, t);
            // The count changes under the mutex the waiting thread checks it with, so the wake-up
            // cannot be lost.
            std::lock_guard lock(mutex);
            ++chunksDone;
            finished.notify_one();
        });
    if (progress) {
        int last = -1;
        std::unique_lock lock(mutex);
        // progress is called with the mutex held, so a chunk that finishes meanwhile waits for it
        // to return; keep the callback short.
        while (!finished.wait_for(lock, std::chrono::milliseconds(100),
                                  [&] { return chunksDone == jobs; })) {
            const int now = done.load();
            if (now != last) progress(now);
            last = now;
        }
    } else {
        RunChunk(board, xs, chunks[0], options, results, done, 0);
    }
    // The threads hold references to locals of this function, so all must be joined before it
    // returns.
    for (auto& t : threads) t.join();
    return results;
}

}  // namespace tools
