#pragma once

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/Paths.hpp"
#include "platform/Scene.hpp"
#include "support/TempDataDir.hpp"

namespace testing_support {

/// The whole game built from the shipped assets into a scene of its own, headless, on a fresh
/// data folder. Mixed into a test fixture, whose SetUp sets the tuning it wants and then calls
/// Build().
struct BuiltGame {
    TempDataDir data;
    std::optional<game::GameAssets> assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    engine::Scene scene;
    game::GameScene game;

    /// Builds the game and runs its first two frames, so every component has started;
    /// `beforeStart` sees the built scene before its first frame (to add a watcher, say).
    void Build(const std::function<void(game::GameScene&)>& beforeStart = {}) {
        ASSERT_TRUE(assets.has_value());
        game = game::BuildGameScene(scene, *assets, nullptr);
        if (beforeStart) beforeStart(game);
        scene.RunFrames(2);
    }
};

}  // namespace testing_support
