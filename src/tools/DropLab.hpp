#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/GameAssets.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace tools {

/// The board of one slot count exactly as the game's physics builds it: taken from a real
/// game scene laid out for that count, so recording and play share one geometry.
struct BoardSnapshot {
    int slots = engine::SlotCounts::kMin;
    engine::PhysicsSettings settings;
    engine::BallSpec ball;
    std::vector<engine::StaticShape> shapes;
    std::vector<int> slotOfShape;  // slot index of each shape, -1 for other shapes
    std::vector<bool> trapShape;   // shape is a trap
    float spawnY = 0;
    float xMin = 0, xMax = 0;  // the recorded start range
    /// Multiplier lines: the line of each shape (-1 for other shapes), and where each line's
    /// extra balls start.
    struct Line {
        float spawnY = 0, xMin = 0, xMax = 0;
    };
    std::vector<int> lineOfShape;
    std::vector<Line> lines;
    std::array<std::vector<float>, 3> multipliers;  // by risk: slot index -> multiplier
};

/// Builds a headless game scene, lays it out for `slots` slots and takes its board.
BoardSnapshot SnapshotBoard(const game::GameAssets& assets, int slots);

/// The boards of every slot count, by SlotCounts::Index. Taking them builds scenes, which only
/// the thread that runs the game may do; what is taken is plain data that any thread may read.
using BoardSnapshots = std::array<BoardSnapshot, engine::SlotCounts::kCount>;
BoardSnapshots SnapshotBoards(const game::GameAssets& assets);

/// Where a drop from a start x ended.
struct DropResult {
    float x = 0;
    int slot = -1;  // -1: did not land in time
    int steps = 0;  // physics steps until the landing
    bool hitTrap = false;
    std::vector<int> trapsHit;    // shapes of the traps touched before landing, each once
    engine::Vec2f finalPosition;  // where the ball touched the slot
};

struct DropOptions {
    int maxSteps = 1500;     // 30 s of game time
    int ballsPerWorld = 24;  // balls falling together in one world
    int jobs = 1;            // threads
    /// Crowd: this many extra balls are kept falling at random places among the drops.
    int crowd = 0;
    uint32_t crowdSeed = 1;
    /// Multiplier lines shown (0 to 4 random lines, random factors 2..8): every ball entering
    /// one brings factor - 1 extra balls into the world below it, as the game does, up to
    /// `lineCap` extra balls falling at once. Extra balls are not checked; they only crowd.
    int lines = 0;
    int lineCap = 300;
    std::atomic<long>* extraBalls = nullptr;  // counts the extra balls made, when given
    std::atomic<long>* dropsEnded = nullptr;  // counts the drops that landed or ran out of time
    /// When given and set, no more balls are dropped and the ones falling are given up at once:
    /// the results are then incomplete, for a caller that is stopping anyway.
    const std::atomic<bool>* stop = nullptr;
};

/// Drops one ball from each start x on the board and reports where each landed. Each ball's
/// fall depends only on its start x, so the work is split over threads and worlds freely.
std::vector<DropResult> RunDrops(const BoardSnapshot& board, const std::vector<float>& xs,
                                 const DropOptions& options,
                                 const std::function<void(int done)>& progress = {});

}  // namespace tools
