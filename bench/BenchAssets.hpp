#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameAssets.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/window/GameWindow.hpp"

/// The game's assets for a benchmark, loaded once, with a scratch data folder of its own so a
/// benchmark never touches a player's data; the log stays off the figures.
inline const game::GameAssets& BenchAssets(const char* dataFolderName) {
    static const game::GameAssets assets = [dataFolderName] {
        engine::Log::SetConsoleEnabled(false);
        const auto dir = std::filesystem::temp_directory_path() / dataFolderName;
        engine::Paths::SetDataDir(dir);
        engine::SettingsStore::OpenAt(dir / "settings.db");
        auto loaded = game::GameAssets::Load(engine::Paths::AssetsDir());
        if (!loaded) std::abort();
        return *loaded;
    }();
    return assets;
}

/// A file of the game's assets (`"board/board.json"`), found as the game finds its assets.
inline std::string BenchAssetFile(const std::string& relative) {
    return (engine::Paths::AssetsDir() / relative).string();
}

/// One hidden offscreen window for the benchmarks that draw the real scene (null without a
/// renderer), opened once.
inline engine::GameWindow* BenchWindow() {
    static std::unique_ptr<engine::GameWindow> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto opened = engine::GameWindow::Open({.vsync = false, .hidden = true});
        return std::move(opened.window);
    }();
    return window.get();
}
