#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Where the game keeps its files: the persistent data folder (settings, saves, logs,
/// regenerated tables) and the streaming assets folder (scene values, tables, media).
/// Both are resolved on first use and kept until Reset() or a Set...() call.
class Paths {
public:
    /// Persistent data folder, created if missing. In order: SetDataDir(), env
    /// PINFALL_DATA_DIR, $XDG_DATA_HOME/pinfall, $HOME/.local/share/pinfall.
    static std::filesystem::path DataDir();
    /// The folder DataDir() would use, neither made nor checked (a caller that says itself
    /// what is wrong with it).
    static std::filesystem::path ChosenDataDir();
    /// Overrides the data folder (`--data-dir`). An empty path removes the override.
    static void SetDataDir(const std::filesystem::path& dir);

    /// Streaming assets folder, found as LocateAssets() says for this program. The game
    /// only reads from it: an installed copy may be read-only.
    static std::filesystem::path AssetsDir();
    /// Logs one line naming the assets folder and how it was chosen, or one error when it
    /// does not hold the game's assets (the game says it at start).
    static void ReportAssetsDir();
    /// Overrides the assets folder (`--assets`). An empty path removes the override.
    static void SetAssetsDir(const std::filesystem::path& dir);

    /// Everything the assets lookup depends on, so that its order can be checked on any tree.
    struct AssetsSearch {
        std::filesystem::path chosen;         ///< `--assets` / SetAssetsDir()
        std::filesystem::path environment;    ///< PINFALL_ASSETS_DIR
        std::filesystem::path executableDir;  ///< folder of the running program
        std::filesystem::path buildTree;      ///< build folder the program was built in
        std::filesystem::path sourceAssets;   ///< that build's source tree assets/
        std::filesystem::path installed;      ///< installed assets, relative to executableDir
    };
    /// The folder chosen, how it was chosen (for the log line) and whether it holds the
    /// game's assets; `looked` lists every folder tried, in order.
    struct AssetsLocation {
        std::filesystem::path dir;
        std::string how;
        bool found = false;
        std::vector<std::filesystem::path> looked;
    };
    /// In order: `chosen`, then `environment` (either one is used even when it does not hold
    /// the assets: the player asked for it); a program inside its build tree takes the
    /// assets folder beside it (FindAssetsNear) or else the source tree's; then the
    /// installed folder (`<prefix>/bin/../share/pinfall`, so an installed tree can move);
    /// last, an assets folder beside a program outside any build tree. When none holds the
    /// game's assets, `dir` is the installed folder and `found` is false.
    static AssetsLocation LocateAssets(const AssetsSearch& search);
    /// The search of the running program: overrides, environment, /proc/self/exe and the
    /// build tree it sits in, if any (FindBuildTree).
    static AssetsSearch SearchForThisProgram();

    /// The file a build folder holds to say it is one: its text is the source tree's assets
    /// folder. No path of the build machine is compiled into the program, so an installed
    /// game carries none.
    static constexpr const char* kBuildTreeMark = "pinfall-build-tree";
    struct BuildTree {
        std::filesystem::path dir;           ///< the folder holding the mark
        std::filesystem::path sourceAssets;  ///< what the mark names
    };
    /// The nearest of `executableDir` and its parents that holds the mark; empty paths when
    /// none does (an installed or copied program).
    static BuildTree FindBuildTree(const std::filesystem::path& executableDir);

    /// The picture the window shows as its icon: the installed icon set beside the assets
    /// (`<prefix>/share/icons/hicolor/64x64/apps/<app id>.png`), else, in a build tree, the source
    /// tree's icon set; empty when neither is there.
    static std::filesystem::path WindowIconFile();
    /// The installed icon of `size` pixels for an assets folder, by the icon theme's layout.
    static std::filesystem::path InstalledIcon(const std::filesystem::path& assetsDir, int size);

    /// Whether `dir` holds the game's assets (its game.json and board file).
    static bool HoldsGameAssets(const std::filesystem::path& dir);
    /// `<dir>/assets` if it is a folder, else `<dir>/../assets` if it is one, else empty.
    static std::filesystem::path FindAssetsNear(const std::filesystem::path& executableDir);
    /// Folder of the running executable (from /proc/self/exe); empty if unknown.
    static std::filesystem::path ExecutableDir();

    /// Forgets overrides and resolved folders (tests).
    static void Reset();
};

}  // namespace engine
