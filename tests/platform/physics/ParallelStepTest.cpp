#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/GameManager.hpp"
#include "core/BigInt.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyManager.hpp"
#include "platform/Paths.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/Random.hpp"
#include "platform/physics/WorkerPool.hpp"
#include "platform/ui/Camera.hpp"
#include "support/TempDataDir.hpp"

namespace {

struct StormRun {
    std::vector<uint32_t> path;  // every ball's x and y bits after every step, in ball order
    std::string wallet;          // what the landings paid, in the order they paid
    int worlds = 0;
};

// A crowd of balls over several small worlds on the real 15-slot board, stepped serially or
// side by side; a ball is added every few steps so worlds fill, empty and start up mid-run.
StormRun Storm(bool parallel) {
    testing_support::TempDataDir data;
    engine::Random::Seed(7);
    engine::Random31::SeedFresh(7);
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    EXPECT_TRUE(assets.has_value());
    StormRun run;
    engine::Scene scene;
    game::GameScene game = game::BuildGameScene(scene, *assets, nullptr);
    scene.Physics().SetMaxBallsPerWorld(12);
    scene.Physics().SetParallelStep(parallel);
    scene.RunFrames(2);
    game.gameManager->SelectX(6);
    scene.RunFrames(2);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-1.5f, 1.5f);
    std::vector<engine::GameObject*> balls;
    for (int step = 0; step < 400; ++step) {
        if (step % 2 == 0 && step < 300) game.spawner->Spawn(BigInt(50));  // paying drops
        if (step % 3 == 0 && step < 300) {  // and loose balls anywhere across the board
            engine::GameObject& ball = scene.Instantiate(*game.ballTemplate, game.balls);
            ball.SetPosition({x(rng), 2.5f, 0});
            ball.SetActive(true);
        }
        scene.Frame(0.02f);
        run.worlds = std::max(run.worlds, scene.Physics().WorldCount());
        for (engine::GameObject* child : game.balls->Children()) {
            run.path.push_back(std::bit_cast<uint32_t>(child->Position().x));
            run.path.push_back(std::bit_cast<uint32_t>(child->Position().y));
        }
        run.wallet += game.wallet->money.ToString() + ",";
    }
    scene.Quit();
    engine::Camera::main = nullptr;
    return run;
}

}  // namespace

// Balls are placed in worlds and stepped in the same order either way, so a crowd stepped on
// worker threads moves and pays exactly as when its worlds are stepped one by one.
TEST(ParallelStep, ACrowdOverManyWorldsMovesAndPaysBitIdenticallyToTheSerialStep) {
    const StormRun serial = Storm(false);
    const StormRun parallel = Storm(true);
    EXPECT_GE(serial.worlds, 4) << "the crowd spreads over several worlds";
    ASSERT_EQ(serial.path.size(), parallel.path.size());
    EXPECT_TRUE(serial.path == parallel.path);
    EXPECT_EQ(serial.wallet, parallel.wallet);
}

TEST(WorkerPool, RunsEveryItemOnceWhateverTheThreadCountAndAfterManyJobs) {
    for (int threads : {1, 2, 5}) {
        engine::WorkerPool pool(threads);
        for (size_t count : {0u, 1u, 3u, 64u}) {
            for (int job = 0; job < 50; ++job) {
                std::vector<std::atomic<int>> hits(count);
                pool.Run(count, [&](size_t i) { hits[i].fetch_add(1); });
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(hits[i].load(), 1) << threads << " threads, item " << i;
            }
        }
    }
}

// Run() returns only once every item is done, whether the last one finishes while the caller
// watches or long after it has gone to sleep; what an item wrote is then the caller's to read
// (plain memory: the thread sanitizer run checks the hand-over). A second caller that finds
// the pool busy steps its own job itself, meanwhile.
TEST(WorkerPool, ReturnsOnlyAfterItsSlowestItemAndLetsASecondCallerRunItsOwnJob) {
    engine::WorkerPool pool(4);
    for (int slowMs : {0, 1, 20}) {
        std::vector<int> done(6, 0);
        std::vector<int> other(3, 0);
        std::atomic<bool> started{false};
        std::thread second;
        pool.Run(done.size(), [&](size_t i) {
            if (i == done.size() - 1) {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
            }
            done[i] = static_cast<int>(i) + 1;
            if (i == 0) {
                while (!started) std::this_thread::yield();
                second =
                    std::thread([&] { pool.Run(other.size(), [&](size_t k) { other[k] = 1; }); });
                second.join();
            }
        });
        for (size_t i = 0; i < done.size(); ++i)
            EXPECT_EQ(done[i], static_cast<int>(i) + 1) << slowMs << " ms, item " << i;
        EXPECT_EQ(other, std::vector<int>(3, 1)) << slowMs << " ms";
    }
}
