#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"

namespace testing_support {

/// A fresh data folder for one test, with the shared settings store opened on it; removed
/// afterwards. Tests never touch a player's real data.
class TempDataDir {
public:
    TempDataDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("pinfall-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
        engine::Paths::SetDataDir(path);
        engine::SettingsStore::OpenAt(path / "settings.db");
    }
    ~TempDataDir() {
        engine::SettingsStore::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    /// Simulates a restart: the store is closed (unsaved writes dropped) and opened again.
    void ReopenStore() {
        engine::SettingsStore::CloseShared();
        engine::SettingsStore::OpenAt(path / "settings.db");
    }

    std::filesystem::path path;
};

}  // namespace testing_support
