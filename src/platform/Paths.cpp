/*
 * Resolves the data folder and the assets folder on demand and caches both in one mutex-guarded
 * state. A setter stores its override and drops the cached answer, so the next query resolves
 * again. For assets, the program's own location, the environment and a build tree's mark are first
 * gathered into an AssetsSearch, which LocateAssets then walks in a fixed order without reading
 * the cached state. The file checks use non-throwing overloads, so a folder that cannot be
 * examined counts as absent.
 */
#include "platform/Paths.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every field is read and written under the mutex. An empty override means none is set. dataDir
// and dataDirMade are separate because ChosenDataDir() resolves the folder without creating it.
struct PathState {
    std::mutex mutex;
    fs::path dataOverride;
    fs::path assetsOverride;
    std::optional<fs::path> dataDir;  // resolved (said at most once when no home is set)
    bool dataDirMade = false;
    std::optional<Paths::AssetsLocation> assets;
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

// Callers hold the state's lock, so nothing called from here may take it again, including a
// listener that receives the warning.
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

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

/// Whether `path` is `tree` or lies below it, after resolving links and dot folders.
bool IsInside(const fs::path& path, const fs::path& tree) {
    if (path.empty() || tree.empty()) return false;
    std::error_code error;
    const fs::path p = fs::weakly_canonical(path, error);
    if (error) return false;
    const fs::path t = fs::weakly_canonical(tree, error);
    if (error) return false;
    // Compares whole path elements, not characters: /a/build2 differs from /a/build at its last
    // element and is not inside, though its text starts the same.
    auto [treeEnd, pathEnd] = std::mismatch(t.begin(), t.end(), p.begin(), p.end());
    (void)pathEnd;
    // weakly_canonical keeps a trailing separator as an empty last element.
    return treeEnd == t.end() || (std::next(treeEnd) == t.end() && treeEnd->empty());
}

void LogLocation(const Paths::AssetsLocation& where) {
    if (where.found) {
        Log::Info(fmt::format("Game assets: {} ({})", where.dir.string(), where.how));
        return;
    }
    // A folder the player named is the single one tried, so the message names its origin instead
    // of a list.
    if (where.how == "--assets" || where.how == "PINFALL_ASSETS_DIR") {
        Log::Error(fmt::format("The game's assets are not in {} (given by {})", where.dir.string(),
                               where.how));
        return;
    }
    std::string looked;
    for (const fs::path& dir : where.looked) looked += (looked.empty() ? "" : ", ") + dir.string();
    Log::Error(fmt::format(
        "The game's assets were not found (looked in {}); give their folder with --assets DIR "
        "or PINFALL_ASSETS_DIR",
        looked));
}

}  // namespace

fs::path Paths::DataDir() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.dataDir) s.dataDir = ResolveDataDir(s.dataOverride);
    if (!s.dataDirMade) {
        const fs::path& dir = *s.dataDir;
        std::error_code error;
        fs::create_directories(dir, error);
        if (error) {
            // The game still runs; every later write to this folder reports its own failure.
            Log::Error(fmt::format("Could not create the data folder {}: {}", dir.string(),
                                   error.message()));
        }
        // Set even after a failure, so that the error is logged once and not at every call;
        // SetDataDir() or Reset() allows another attempt.
        s.dataDirMade = true;
    }
    return *s.dataDir;
}

fs::path Paths::ChosenDataDir() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    // dataDirMade stays as it is, so a later DataDir() still creates the folder.
    if (!s.dataDir) s.dataDir = ResolveDataDir(s.dataOverride);
    return *s.dataDir;
}

void Paths::SetDataDir(const fs::path& dir) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataOverride = dir;
    s.dataDir.reset();
    s.dataDirMade = false;
}

namespace {

/// The assets folder as found for this program; the caller holds the state's lock.
const Paths::AssetsLocation& Located(PathState& s) {
    // SearchForThisProgram() and LocateAssets() must not take the state's lock: the caller holds
    // it and std::mutex is not recursive. The result refers into the state, so callers copy or log
    // it before unlocking.
    if (!s.assets) {
        Paths::AssetsSearch search = Paths::SearchForThisProgram();
        search.chosen = s.assetsOverride;
        s.assets = Paths::LocateAssets(search);
    }
    return *s.assets;
}

}  // namespace

fs::path Paths::AssetsDir() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    return Located(s).dir;
}

void Paths::ReportAssetsDir() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    LogLocation(Located(s));
}

void Paths::SetAssetsDir(const fs::path& dir) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.assetsOverride = dir;
    s.assets.reset();
}

Paths::AssetsLocation Paths::LocateAssets(const AssetsSearch& search) {
    AssetsLocation where;
    if (!search.chosen.empty() || !search.environment.empty()) {
        const bool chosen = !search.chosen.empty();
        where.dir = chosen ? search.chosen : search.environment;
        where.how = chosen ? "--assets" : "PINFALL_ASSETS_DIR";
        where.looked.push_back(where.dir);
        where.found = HoldsGameAssets(where.dir);
        return where;
    }
    // Records each new folder before testing it, so looked also lists the failures and a folder
    // reached by two routes is tested once. Returning false moves the search to the next
    // candidate.
    auto tryFolder = [&](const fs::path& folder, const char* how) {
        const fs::path dir = folder.lexically_normal();
        if (dir.empty() ||
            std::find(where.looked.begin(), where.looked.end(), dir) != where.looked.end())
            return false;
        where.looked.push_back(dir);
        if (!HoldsGameAssets(dir)) return false;
        where.dir = dir;
        where.how = how;
        where.found = true;
        return true;
    };
    const fs::path beside = FindAssetsNear(search.executableDir);
    // An empty buildTree makes IsInside() false, so a program outside any build tree goes straight
    // to the installed folder.
    if (IsInside(search.executableDir, search.buildTree)) {
        // A program in its build tree plays the assets it was built with, never an
        // installed copy of an older build.
        if (tryFolder(beside, "beside the program in its build tree")) return where;
        if (tryFolder(search.sourceAssets, "the source tree of this build")) return where;
    }
    // With the program in /opt/game/bin and installed set to ../share/pinfall, this becomes
    // /opt/game/share/pinfall. The normalising works on the text alone and follows no links.
    const fs::path installed = search.executableDir.empty() || search.installed.empty()
                                   ? fs::path()
                                   : (search.executableDir / search.installed).lexically_normal();
    if (tryFolder(installed, "installed with the game")) return where;
    // In a build tree this folder was already tried above, and tryFolder skips it.
    if (tryFolder(beside, "beside the program")) return where;
    where.dir = installed.empty() ? fs::path("assets") : installed;
    where.how = "not found";
    return where;
}

Paths::AssetsSearch Paths::SearchForThisProgram() {
    AssetsSearch search;
    if (auto dir = FromEnvironment("PINFALL_ASSETS_DIR")) search.environment = *dir;
    search.executableDir = ExecutableDir();
    const BuildTree tree = FindBuildTree(search.executableDir);
    search.buildTree = tree.dir;
    search.sourceAssets = tree.sourceAssets;
#ifdef PINFALL_INSTALLED_ASSETS
    search.installed = PINFALL_INSTALLED_ASSETS;
#else
    search.installed = "../share/pinfall";
#endif
    return search;
}

Paths::BuildTree Paths::FindBuildTree(const fs::path& executableDir) {
    // Walks upwards until the mark is found. The parent of / is / itself, which the break below
    // catches; a relative path ends by becoming empty.
    for (fs::path dir = executableDir.lexically_normal(); !dir.empty(); dir = dir.parent_path()) {
        if (IsFile(dir / kBuildTreeMark)) {
            std::ifstream in(dir / kBuildTreeMark);
            std::string line;
            // Takes the first line alone; a mark with no text still gives dir, with an empty
            // sourceAssets.
            std::getline(in, line);
            return {dir, fs::path(line)};
        }
        if (dir == dir.parent_path()) break;
    }
    return {};
}

fs::path Paths::InstalledIcon(const fs::path& assetsDir, int size) {
    if (assetsDir.empty()) return {};
    const std::string folder = fmt::format("{0}x{0}", size);
    // The icons sit beside the assets folder: /usr/share/pinfall with size 64 leads to
    // /usr/share/icons/hicolor/64x64/apps. PINFALL_APP_ID must be a string literal, since it is
    // joined to .png at compile time.
    return (assetsDir / ".." / "icons" / "hicolor" / folder / "apps" / PINFALL_APP_ID ".png")
        .lexically_normal();
}

fs::path Paths::WindowIconFile() {
    constexpr int kSize = 64;  // what window managers show in title bars and task switchers
    if (fs::path installed = InstalledIcon(AssetsDir(), kSize); IsFile(installed)) return installed;
    // A program in its build tree shows the source tree's icon set, beside the assets the
    // build folder's mark names.
    if (const BuildTree tree = FindBuildTree(ExecutableDir()); !tree.sourceAssets.empty()) {
        // Source assets at /src/assets give /src/packaging/icons/pinfall-64.png.
        fs::path source = tree.sourceAssets.parent_path() / "packaging" / "icons" /
                          fmt::format("pinfall-{}.png", kSize);
        if (IsFile(source)) return source;
    }
    return {};
}

bool Paths::HoldsGameAssets(const fs::path& dir) {
    return !dir.empty() && IsFile(dir / "game.json") && IsFile(dir / "board" / "board.json");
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
    s.dataDirMade = false;
    s.assets.reset();
}

}  // namespace engine
