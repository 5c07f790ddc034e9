/*
 * Builds the real game scene from the loaded assets and checks the links that join its parts. One
 * test plays a drop and then searches the log for a lookup that found no instance; the other cuts
 * one link at a time and expects MissingLink to name it. Both rely on the fixture for cleared
 * tuning and loaded assets, and both quit each scene when done with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/GameManager.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "economy/ShopManager.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ui/Button.hpp"
#include "presentation/UIManager.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDataDir.hpp"

namespace {
struct SceneLinks : ::testing::Test {
    testing_support::TempDataDir data;
    std::optional<game::GameAssets> assets = game::GameAssets::Load(engine::Paths::AssetsDir());

    void SetUp() override {
        engine::RemoteTuning::Clear();
        // A fatal failure in SetUp makes gtest skip the test body, so `*assets` is not read when
        // loading failed.
        ASSERT_TRUE(assets.has_value());
    }
};
}  // namespace

// The built game holds every link it needs, so playing it never makes a stand-in service.
TEST_F(SceneLinks, TheBuiltGameIsCompleteAndPlaysWithoutAStandIn) {
    engine::Scene scene;
    game::GameScene game = game::BuildGameScene(scene, *assets, nullptr);
    EXPECT_EQ(game.missingLink, "");
    testing_support::LogCapture log;
    scene.RunFrames(2);
    game.dropButton->Press();
    game.gameManager->SelectX(1);  // a new slot count tells the boosts
    // At most 600 frames of 1/60 s, which is 10 s of game time.
    for (int i = 0; i < 600 && game.balls->ChildCount() > 0; ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(game.balls->ChildCount(), 0);
    EXPECT_FALSE(log.Contains("No instance of")) << "a lookup made a stand-in";
    scene.Quit();
}

// A link taken out is named (each case on a scene of its own: one game scene at a time).
TEST_F(SceneLinks, AMissingLinkIsNamed) {
    struct Case {
        std::function<void(game::GameScene&)> cut;
        std::string named;
    } cases[] = {
        {[](game::GameScene& g) { g.spawner->row = nullptr; }, "Spawner.row (the slot row)"},
        {[](game::GameScene& g) { g.ballTemplate->GetComponent<Ball>()->row = nullptr; },
         "Ball.row (the slot row)"},
        {[](game::GameScene& g) { g.shop->onEmptyWallet = nullptr; },
         "ShopManager.onEmptyWallet (the coin offer)"},
        {[](game::GameScene& g) { g.ui->gameObject().SetActive(false); },
         "the UIManager and its views (coin offer, no-risk, jackpot, lines)"},
    };
    for (const Case& c : cases) {
        engine::Scene fresh;
        game::GameScene built = game::BuildGameScene(fresh, *assets, nullptr);
        // Complete before the cut, so the name found afterwards comes from the cut alone.
        ASSERT_EQ(built.missingLink, "");
        c.cut(built);
        // Asked afresh, because `built.missingLink` was filled in during the build.
        EXPECT_EQ(game::MissingLink(built), c.named);
        fresh.Quit();
    }
}
