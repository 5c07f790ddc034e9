#pragma once

#include <filesystem>

namespace engine {

/// Where the game keeps its files: the persistent data folder (settings, saves, logs,
/// regenerated tables) and the streaming assets folder (scene values, tables, media).
/// Both are resolved on first use and kept until Reset() or a Set...() call.
class Paths {
  public:
    /// Persistent data folder, created if missing. In order: SetDataDir(), env
    /// PINFALL_DATA_DIR, $XDG_DATA_HOME/pinfall, $HOME/.local/share/pinfall.
    static std::filesystem::path DataDir();
    /// Overrides the data folder (`--data-dir`). An empty path removes the override.
    static void SetDataDir(const std::filesystem::path& dir);

    /// Streaming assets folder. In order: SetAssetsDir(), env PINFALL_ASSETS_DIR, the
    /// assets folder next to the executable (see FindAssetsNear), the source tree's assets/.
    static std::filesystem::path AssetsDir();
    /// Overrides the assets folder. An empty path removes the override.
    static void SetAssetsDir(const std::filesystem::path& dir);

    /// `<dir>/assets` if it is a folder, else `<dir>/../assets` if it is one, else empty.
    /// AssetsDir() asks it with the folder of the running executable.
    static std::filesystem::path FindAssetsNear(const std::filesystem::path& executableDir);
    /// Folder of the running executable (from /proc/self/exe); empty if unknown.
    static std::filesystem::path ExecutableDir();

    /// Forgets overrides and resolved folders (tests).
    static void Reset();
};

}  // namespace engine
