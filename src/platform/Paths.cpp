#include "platform/Paths.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PathState {
    std::mutex mutex;
    fs::path dataOverride;
    fs::path assetsOverride;
    std::optional<fs::path> dataDir;
    std::optional<fs::path> assetsDir;
};

PathState& State() {
    static PathState state;
    return state;
}

/// An unset and an empty variable mean the same: "not configured".
std::optional<fs::path> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

fs::path ResolveDataDir(const fs::path& override) {
    if (!override.empty()) return override;
    if (auto dir = FromEnvironment("PINFALL_DATA_DIR")) return *dir;
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "pinfall";
    }
    if (auto home = FromEnvironment("HOME")) return *home / ".local" / "share" / "pinfall";
    Log::Warning("Neither HOME nor XDG_DATA_HOME is set; keeping game data in ./pinfall-data");
    return fs::path("pinfall-data");
}

fs::path ResolveAssetsDir(const fs::path& override) {
    if (!override.empty()) return override;
    if (auto dir = FromEnvironment("PINFALL_ASSETS_DIR")) return *dir;
    fs::path near = Paths::FindAssetsNear(Paths::ExecutableDir());
    if (!near.empty()) return near;
#ifdef PINFALL_SOURCE_ASSETS
    return fs::path(PINFALL_SOURCE_ASSETS);
#else
    return fs::path("assets");
#endif
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

fs::path Paths::DataDir() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.dataDir) {
        fs::path dir = ResolveDataDir(s.dataOverride);
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) {
            // The game still runs; every later write to this folder reports its own failure.
            Log::Error(fmt::format("Could not create the data folder {}: {}", dir.string(),
                                   error.message()));
        }
        s.dataDir = dir;
    }
    return *s.dataDir;
}

void Paths::SetDataDir(const fs::path& dir) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataOverride = dir;
    s.dataDir.reset();
}

fs::path Paths::AssetsDir() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.assetsDir) s.assetsDir = ResolveAssetsDir(s.assetsOverride);
    return *s.assetsDir;
}

void Paths::SetAssetsDir(const fs::path& dir) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.assetsOverride = dir;
    s.assetsDir.reset();
}

fs::path Paths::FindAssetsNear(const fs::path& executableDir) {
    if (executableDir.empty()) return {};
    fs::path beside = executableDir / "assets";
    if (IsFolder(beside)) return beside;
    fs::path above = executableDir / ".." / "assets";
    if (IsFolder(above)) return above;
    return {};
}

fs::path Paths::ExecutableDir() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path();
}

void Paths::Reset() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataOverride.clear();
    s.assetsOverride.clear();
    s.dataDir.reset();
    s.assetsDir.reset();
}

}  // namespace engine
