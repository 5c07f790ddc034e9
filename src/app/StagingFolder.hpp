#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// Demos and screenshots stage the board (boosts, offers, screens, AUTO, a locked slot count):
/// they play on a throwaway copy of the player's data folder, removed afterwards, so that
/// nothing of the show reaches the player's save.
class StagingFolder {
public:
    /// Copies the player's settings and tables from `playerFolder` (which may not exist) into a
    /// fresh temporary folder. Nothing when another game holds the folder (`error` empty) or no
    /// temporary folder can be made (`error` says why).
    static std::optional<StagingFolder> CopyOf(const std::filesystem::path& playerFolder,
                                               std::string& error);
    /// A fresh empty temporary folder, for a session that keeps nothing (the tools, a data
    /// folder that cannot be used); nothing when none can be made (`error` says why).
    static std::optional<StagingFolder> Empty(std::string& error);
    ~StagingFolder();
    StagingFolder(StagingFolder&& other) noexcept;
    StagingFolder& operator=(StagingFolder&&) = delete;
    StagingFolder(const StagingFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Slot-count choices the copied save has unlocked (3 on a fresh one).
    int UnlockedRows() const;

private:
    explicit StagingFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace app
