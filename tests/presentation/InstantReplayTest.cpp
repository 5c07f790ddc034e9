// The instant replay plays a kept fall again in a world of its own: it must land where the
// ball landed, on every board and risk, also for extra balls of multiplier lines, and leave
// the game and its stored data as they were.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <gtest/gtest.h>

#include "board/GameManager.hpp"
#include "board/XLineController.hpp"
#include "board/XSelectViewController.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "platform/Paths.hpp"
#include "platform/Random.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/window/ButtonHitTest.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/BigWinView.hpp"
#include "presentation/InstantReplay.hpp"
#include "presentation/StatsView.hpp"
#include "support/BuiltGame.hpp"

namespace {

struct InstantReplayGame : ::testing::Test, testing_support::BuiltGame {
    void SetUp() override {
        engine::RemoteTuning::Clear();
        Build();
    }
    void Board(int slots, int risk) {
        const int index = engine::SlotCounts::Index(slots);
        game.counts->saveID = index;
        game.gameManager->SelectX(index);
        game.riskButtons[risk]->Press();
        scene.RunFrames(2);
    }
    void RunUntilNoBall(float limit = 60) {
        for (float t = 0; t < limit && (t < 0.1f || game.spawner->BallsInPlay() > 0);
             t += 1.0f / 60)
            scene.Frame(1.0f / 60);
        scene.RunFrames(2);
    }
    /// Every stored value, saved or waiting to be, and every other file of the data folder byte
    /// for byte (the database's own files change with its journal; the log only reports).
    static std::string Stored() {
        const engine::SettingsStore& store = engine::SettingsStore::Shared();
        std::string all;
        for (const std::string& key : store.KeysWithPrefix(""))
            all += key + " = " + engine::SettingsStore::Describe(*store.GetStored(key)) + "\n";
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(engine::Paths::DataDir())) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.starts_with("settings.db") ||
                name == "pinfall.log")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all += entry.path().string() + ":\n" +
                   std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
        }
        return all;
    }
};

}  // namespace

// Every landing is kept here (not only big ones), extra balls of the four lines included: each
// replays into the slot it landed in.
TEST_F(InstantReplayGame, EveryFallReplaysIntoItsSlotOnEveryBoardAndRiskWithLinesShown) {
    engine::Random::Seed(31);
    InstantReplay& replay = *game.replay;
    replay.keep = 100000;
    game.ballTemplate->GetComponent<Ball>()->reached.Subscribe(
        [&replay](const Ball&, const XButton&) { replay.KeepLast(BigInt(0), 0, "test"); });
    int extraBalls = 0, landings = 0;
    for (int slots = engine::SlotCounts::kMin; slots <= engine::SlotCounts::kMax; ++slots) {
        for (int risk = 0; risk < 3; ++risk) {
            Board(slots, risk);
            game.lines->XLineCollect();
            ASSERT_EQ(game.lines->selected.size(), 4u);
            for (int drop = 0; drop < 4; ++drop) {
                game.dropButton->Press();
                scene.RunFrames(7);  // balls placed at different steps
            }
            RunUntilNoBall();
            ASSERT_EQ(game.spawner->BallsInPlay(), 0);
            game.lines->ClearLines();
            for (const KeptWin& win : replay.Wins()) {
                const ReplayPath path =
                    InstantReplay::Simulate(win, scene.Physics().Settings(), replay.maxSteps);
                ASSERT_EQ(path.landedSlot, win.slot)
                    << slots << " slots, risk " << risk << ", a chain of " << win.chain.size()
                    << " from x " << win.chain.front().at.x;
                EXPECT_EQ(win.slotCount, slots);
                extraBalls += win.chain.size() > 1;
                ++landings;
            }
            const_cast<std::deque<KeptWin>&>(replay.Wins()).clear();
        }
    }
    EXPECT_GT(extraBalls, 21) << "lines brought extra balls on the boards";
    EXPECT_GT(landings, 84);
}

// In play only big wins are kept: most landings are looked at and let go, on one board after
// another and in worlds that fill and empty. A win kept after such a run holds its own board
// and slots and replays into the slot it landed in.
TEST_F(InstantReplayGame, AWinKeptAfterLandingsLetGoReplaysIntoItsSlot) {
    engine::Random::Seed(5);
    InstantReplay& replay = *game.replay;
    replay.keep = 100000;
    int landing = 0;
    game.ballTemplate->GetComponent<Ball>()->reached.Subscribe(
        [&replay, &landing](const Ball&, const XButton&) {
            if (++landing % 7 == 0) replay.KeepLast(BigInt(0), 0, "test");
        });
    const std::pair<int, int> boards[] = {{9, 0}, {15, 2}, {9, 0}, {12, 1}};
    for (const auto& [slots, risk] : boards) {
        Board(slots, risk);
        game.lines->XLineCollect();
        for (int drop = 0; drop < 6; ++drop) {
            game.dropButton->Press();
            scene.RunFrames(5);
        }
        RunUntilNoBall();
        game.lines->ClearLines();
    }
    ASSERT_GT(replay.Wins().size(), 5u);
    for (const KeptWin& win : replay.Wins()) {
        const ReplayPath path =
            InstantReplay::Simulate(win, scene.Physics().Settings(), replay.maxSteps);
        EXPECT_EQ(path.landedSlot, win.slot)
            << win.slotCount << " slots, a chain of " << win.chain.size();
    }
}

// A real big win through the banner: REPLAY plays it in slow motion over a still game, lands
// in its slot, pays nothing and leaves the stored settings byte for byte as they were.
TEST_F(InstantReplayGame, RePlayOfABigWinLandsInItsSlotPaysNothingAndStoresNothing) {
    engine::Random::Seed(5);
    Board(15, 2);
    // Every drop a high win of at least 10x: the first landing is a big win.
    game.spawner->highPercentage = 100;
    game.spawner->saveType = 99;
    game.spawner->gameDifficulty = {10.0f, 100};
    game.dropButton->Press();
    RunUntilNoBall();
    InstantReplay& replay = *game.replay;
    ASSERT_EQ(replay.Wins().size(), 1u);
    ASSERT_TRUE(game.bigWin->Showing());
    ASSERT_TRUE(game.replayButton->gameObject().ActiveInHierarchy());
    scene.RunFrames(30);  // the banner has sprung to its size
    const engine::Vec3 at = game.replayButton->gameObject().Position();
    EXPECT_EQ(engine::ButtonHitTest::TopmostAt(scene, {at.x, at.y}), game.replayButton)
        << "a click on REPLAY at (" << at.x << ", " << at.y << ") reaches it";
    const int landedIn = replay.Wins().front().slot;

    // One ball still falls under the replay, hidden and standing still.
    game.spawner->percentage = 0;  // a loss
    game.dropButton->Press();
    scene.RunFrames(20);
    ASSERT_EQ(game.spawner->BallsInPlay(), 1);
    engine::GameObject* falling = game.balls->Children().front();
    const engine::Vec3 fallingAt = falling->Position();
    engine::SettingsStore::Shared().Save();
    const std::string stored = Stored();
    ASSERT_NE(stored.find("Money = "), std::string::npos) << stored;
    const BigInt balance = game.wallet->GetMoney();
    const double gameTime = scene.Clock().time;

    ASSERT_TRUE(game.replayButton->Press());
    ASSERT_TRUE(replay.Playing());
    EXPECT_FALSE(game.bigWin->Showing());
    EXPECT_EQ(engine::ModalLayer::Top(),
              game.replayEndButton->gameObject().Parent()->GetComponent<engine::ModalLayer>());
    EXPECT_FLOAT_EQ(replay.Speed(), 0.25f);
    auto* look = falling->Children().back()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->Enabled()) << "other balls are not shown";
    // Nothing drops under it: keys go to its layer, AUTO waits.
    EXPECT_TRUE(engine::ModalLayer::HandleKey(SDLK_SPACE));
    game.autoDrop->SetOn(true);
    int frames = 0;
    while (replay.Playing() && frames < 60 * 120) {
        scene.Frame(1.0f / 60);
        ++frames;
    }
    EXPECT_FALSE(replay.Playing()) << "it ends by itself after the landing";
    EXPECT_EQ(replay.Path().landedSlot, landedIn);
    // Slow motion: the fall took four times its own length, plus the moment at the landing.
    const double fallSeconds = (replay.Path().points.size() - 1) * 0.02;
    EXPECT_GT(frames / 60.0, 3.5 * fallSeconds);
    EXPECT_EQ(game.wallet->GetMoney(), balance);
    EXPECT_EQ(scene.Clock().time, gameTime) << "the game stood still";
    EXPECT_EQ(falling->Position(), fallingAt);
    EXPECT_EQ(game.spawner->BallsInPlay(), 1);
    EXPECT_TRUE(look->Enabled());
    game.autoDrop->SetOn(false);
    EXPECT_EQ(engine::SettingsStore::Shared().PendingCount(), 0) << "nothing waits to be saved";
    EXPECT_EQ(Stored(), stored);
    RunUntilNoBall();
    EXPECT_GT(scene.Clock().time, gameTime) << "and goes on after it";
}

TEST_F(InstantReplayGame, EscapeOrAClickEndsItAndTheSpeedSwitches) {
    engine::Random::Seed(9);
    Board(15, 2);
    game.spawner->highPercentage = 100;
    game.spawner->saveType = 99;
    game.spawner->gameDifficulty = {10.0f, 100};
    for (int i = 0; i < 4; ++i) {
        game.dropButton->Press();
        RunUntilNoBall();
    }
    InstantReplay& replay = *game.replay;
    EXPECT_EQ(replay.Wins().size(), 3u) << "the last three are kept";
    // The stats panel lists them, each replaying its win.
    game.stats->Toggle();
    scene.RunFrames(1);
    ASSERT_EQ(game.replayListButtons.size(), 3u);
    for (engine::Button* b : game.replayListButtons) {
        EXPECT_TRUE(b->gameObject().ActiveInHierarchy());
        EXPECT_TRUE(b->interactable);
    }
    ASSERT_TRUE(game.replayListButtons[2]->Press());
    EXPECT_TRUE(replay.Playing());
    replay.End();
    ASSERT_TRUE(replay.Play(2));
    game.replaySpeedButton->Press();
    EXPECT_FLOAT_EQ(replay.Speed(), 1.0f);
    scene.RunFrames(10);
    EXPECT_TRUE(engine::ModalLayer::CloseTop());  // Escape
    EXPECT_FALSE(replay.Playing());
    EXPECT_EQ(scene.Clock().timeScale, 1.0f);
    ASSERT_TRUE(replay.Play(0));
    scene.RunFrames(10);
    EXPECT_TRUE(game.replayEndButton->Press());  // a click anywhere
    EXPECT_FALSE(replay.Playing());
    EXPECT_EQ(engine::ModalLayer::Top(), nullptr);
    // A win on another board is kept but not played on this one.
    Board(9, 2);
    EXPECT_FALSE(replay.CanPlay(0));
    EXPECT_FALSE(replay.Play(0));
    scene.RunFrames(1);
    EXPECT_FALSE(game.replayListButtons[0]->interactable);
    const auto* label =
        game.replayListButtons[0]->gameObject().Children().front()->GetComponent<engine::Text>();
    EXPECT_NE(label->text.find("15 slots"), std::string::npos) << label->text;
}
