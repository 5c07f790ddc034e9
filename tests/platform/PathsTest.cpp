/*
 * Checks how the game finds its data folder, its assets, its build tree and its window icon. The
 * searches run on small folder trees made for the test, mostly as tables of cases that give the
 * inputs and the folder expected. Overrides set through Paths last for the whole process, so the
 * fixture resets them around each test, and a test that changes the environment midway must reset
 * again before asking.
 */
#include "platform/Paths.hpp"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::ScopedEnv;
using testing_support::ScratchFolder;

class PathsTest : public ::testing::Test {
protected:
    // Clears what an earlier test of the same program may have left; the reset in TearDown does
    // the same for tests outside this fixture.
    void SetUp() override { engine::Paths::Reset(); }
    void TearDown() override { engine::Paths::Reset(); }
    ScratchFolder scratch;
};

// The cases go down the order of precedence, and each leaves lower sources set where it can, so a
// wrong order picks a different folder instead of passing by luck.
TEST_F(PathsTest, DataDirFollowsOverrideThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* name;
        bool override;
        // nullopt means the variable is not set at all, while an empty string means it is set to
        // nothing; the data folder search must treat both alike.
        std::optional<std::string> env, xdg;
        fs::path expected;  // relative to the scratch folder
    };
    const std::string root = scratch.Path().string();
    const Case cases[] = {
        {"override wins", true, root + "/env", root + "/xdg", "override"},
        {"environment", false, root + "/env", root + "/xdg", "env"},
        {"empty environment is unset", false, "", root + "/xdg", "xdg/pinfall"},
        {"xdg", false, std::nullopt, root + "/xdg", "xdg/pinfall"},
        {"relative xdg is ignored", false, std::nullopt, "relative/xdg",
         "home/.local/share/pinfall"},
        {"home", false, std::nullopt, std::nullopt, "home/.local/share/pinfall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env("PINFALL_DATA_DIR", c.env);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // Set in every case, so that a search falling through to the home folder ends in the
        // scratch tree and not in the real home.
        ScopedEnv home("HOME", root + "/home");
        // Comes after the variables are in place and before the override, so a folder settled in
        // the previous case cannot answer for this one.
        engine::Paths::Reset();
        if (c.override) engine::Paths::SetDataDir(scratch / "override");
        EXPECT_EQ(engine::Paths::DataDir(), scratch.Path() / c.expected);
    }
}

// The first path has three missing levels, so the parents must be created too. The second override
// comes after DataDir() has already answered, and must not be hidden by that earlier answer.
TEST_F(PathsTest, DataDirIsCreatedOnFirstUseAndOverrideTakesEffectAtOnce) {
    engine::Paths::SetDataDir(scratch / "a/b/c");
    EXPECT_TRUE(fs::is_directory(engine::Paths::DataDir()));

    engine::Paths::SetDataDir(scratch / "other");
    EXPECT_EQ(engine::Paths::DataDir(), scratch / "other");
    EXPECT_TRUE(fs::is_directory(scratch / "other"));
}

/// A folder holding the two files that make it the game's assets.
void MakeAssets(const ScratchFolder& tree, const std::string& dir) {
    // Both files are needed: the search passes over a folder that has game.json but no board.
    tree.Write(dir + "/game.json", "{}");
    tree.Write(dir + "/board/board.json", "{}");
}

// Runs one tree through every way of starting the game. The expected "how" is compared as well as
// the folder, since two rules can lead to the same place and the text is what the report shows.
TEST_F(PathsTest, LocateAssetsTakesTheAskedThenTheBuildTreeThenTheInstalledFolder) {
    // src/ is a source tree with its build in src/build and another in out/; prefix/ and
    // src/ (installed into the source tree) hold installed copies; portable/ is a binary
    // copied beside an assets folder; bare/ holds nothing.
    ScratchFolder tree;
    for (const char* dir :
         {"src/assets", "prefix/share/pinfall", "src/share/pinfall", "portable/assets", "asked"})
        MakeAssets(tree, dir);
    tree.Write("out/tests/assets/game.json", "{}");  // not the game's assets: no board
    // These hold no assets, but they must exist as places for a program to run from, or, for
    // "empty", as a folder to be asked for.
    for (const char* dir : {"src/build", "src/bin", "prefix/bin", "bare/bin", "empty"})
        fs::create_directories(tree / dir);

    struct Case {
        const char* name;
        // A null here or in environment leaves that field of the search untouched, as if the
        // player had given nothing.
        const char* chosen;
        const char* environment;
        const char* executableDir;
        const char* buildTree;
        const char* expected;  // relative to the tree
        const char* how;
        // False with a folder still named in expected: the search then returns a folder that does
        // not hold the assets, and the caller has to look at this flag.
        bool found;
    };
    const Case cases[] = {
        {"--assets wins", "asked", "prefix/share/pinfall", "src/build", "src/build", "asked",
         "--assets", true},
        {"--assets is kept when empty", "empty", "asked", "src/build", "src/build", "empty",
         "--assets", false},
        {"environment", nullptr, "asked", "prefix/bin", "src/build", "asked", "PINFALL_ASSETS_DIR",
         true},
        {"build inside the source tree", nullptr, nullptr, "src/build", "src/build", "src/assets",
         "beside the program in its build tree", true},
        {"test program of a build elsewhere", nullptr, nullptr, "out/tests", "out", "src/assets",
         "the source tree of this build", true},
        {"installed", nullptr, nullptr, "prefix/bin", "out", "prefix/share/pinfall",
         "installed with the game", true},
        {"installed into the source tree", nullptr, nullptr, "src/bin", "src/build",
         "src/share/pinfall", "installed with the game", true},
        {"copied beside its assets", nullptr, nullptr, "portable", "out", "portable/assets",
         "beside the program", true},
        {"nowhere", nullptr, nullptr, "bare/bin", "out", "bare/share/pinfall", "not found", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Paths::AssetsSearch search;
        if (c.chosen) search.chosen = tree / c.chosen;
        if (c.environment) search.environment = tree / c.environment;
        search.executableDir = tree / c.executableDir;
        search.buildTree = tree / c.buildTree;
        // The same for every case, though "installed" runs with it present: an installed program
        // must prefer its own copy to the source tree of the build.
        search.sourceAssets = tree / "src/assets";
        // Relative to the program's folder: from prefix/bin it leads to prefix/share/pinfall.
        search.installed = "../share/pinfall";
        const auto where = engine::Paths::LocateAssets(search);
        // Normalised by text alone, so the result must carry no leftover ".." from the relative
        // installed path.
        EXPECT_EQ(where.dir, (tree / c.expected).lexically_normal());
        EXPECT_EQ(where.how, c.how);
        EXPECT_EQ(where.found, c.found);
    }
}

// Goes through the three sources in turn: the program's own place, a folder given by hand, and the
// environment. The report is an info line when the assets are there and an error when they are
// not.
TEST_F(PathsTest, ReportAssetsDirNamesTheFolderOrSaysItDoesNotHoldTheAssets) {
    // A value set in the shell that runs the tests would otherwise decide the first part.
    ScopedEnv noEnv("PINFALL_ASSETS_DIR", std::nullopt);
    {
        // This test program sits in its build tree: it plays the source tree's assets.
        LogCapture log;
        const fs::path dir = engine::Paths::AssetsDir();
        // Both sides are resolved first, so a symbolic link on the way to the source tree does not
        // make equal folders differ.
        EXPECT_EQ(fs::weakly_canonical(dir),
                  fs::weakly_canonical(fs::path(PINFALL_SOURCE_DIR) / "assets"));
        EXPECT_TRUE(log.entries.empty())
            << "finding the folder is silent; the game reports it once at start";
        engine::Paths::ReportAssetsDir();
        EXPECT_EQ(log.Count(engine::LogLevel::Info,
                            "Game assets: " + dir.string() + " (the source tree of this build)"),
                  1);
    }
    {
        LogCapture log;
        engine::Paths::SetAssetsDir(scratch.Path());
        // The folder given is kept although it holds no assets; only the report complains, and the
        // search does not move on to another place.
        EXPECT_EQ(engine::Paths::AssetsDir(), scratch.Path());
        engine::Paths::ReportAssetsDir();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "The game's assets are not in " +
                                                         scratch.Path().string() +
                                                         " (given by --assets)"),
                  1);
    }
    {
        ScopedEnv env("PINFALL_ASSETS_DIR", (scratch / "env").string());
        // Drops the folder given by hand above, which would otherwise win over the environment.
        engine::Paths::Reset();
        EXPECT_EQ(engine::Paths::AssetsDir(), scratch / "env");
    }
}

TEST_F(PathsTest, LocateAssetsListsEveryFolderItTriedWhenNoneHoldsTheAssets) {
    ScratchFolder tree;
    engine::Paths::AssetsSearch search;
    search.executableDir = tree / "bin";
    // The program sits directly in its build tree, so the folder beside that tree and the one
    // beside the program's parent are both tree/assets, which may be listed only once.
    search.buildTree = tree / "bin";
    search.sourceAssets = tree / "src/assets";
    search.installed = "../share/pinfall";
    fs::create_directories(tree / "bin");
    fs::create_directories(tree / "assets");  // a folder called assets, but empty

    const auto where = engine::Paths::LocateAssets(search);
    EXPECT_FALSE(where.found);
    // Each folder once, in the order tried: this is the list the error line names.
    const std::vector<fs::path> looked{tree / "assets", tree / "src/assets",
                                       tree / "share/pinfall"};
    EXPECT_EQ(where.looked, looked);
    // With nothing found, the answer falls back to the installed place, here the last one tried.
    EXPECT_EQ(where.dir, tree / "share/pinfall");
}

// Unlike LocateAssets, this accepts a folder for its name alone: the ones made here are empty and
// still count.
TEST_F(PathsTest, FindAssetsNearPrefersTheFolderBesideTheExecutable) {
    struct Case {
        const char* name;
        std::vector<const char*> folders;
        const char* expected;  // relative to the scratch folder, "" for none
    };
    const Case cases[] = {
        {"beside", {"bin/assets"}, "bin/assets"},
        {"one level up", {"assets"}, "bin/../assets"},
        {"both", {"bin/assets", "assets"}, "bin/assets"},
        {"neither", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder tree;
        fs::create_directories(tree / "bin");
        for (const char* folder : c.folders) fs::create_directories(tree / folder);
        // An empty expected text must give an empty path; joined to the tree it would name the
        // tree itself.
        fs::path expected = *c.expected ? tree / c.expected : fs::path();
        // Paths compare part by part without resolving "..", so the result one level up has to be
        // spelled bin/../assets exactly.
        EXPECT_EQ(engine::Paths::FindAssetsNear(tree / "bin"), expected);
    }
    // A file called assets is not an assets folder.
    ScratchFolder tree;
    tree.Write("bin/assets", "not a folder");
    EXPECT_EQ(engine::Paths::FindAssetsNear(tree / "bin"), fs::path());
}

// The mark is a file in the build folder whose text names the source assets. The search climbs
// from the program's folder: from build/tests/deep it passes tests and stops at build.
TEST_F(PathsTest, FindBuildTreeTakesTheNearestMarkAboveTheProgram) {
    ScratchFolder tree;
    fs::create_directories(tree / "build/tests/deep");
    fs::create_directories(tree / "installed/bin");
    // The line break at the end of the mark must not become part of the path read from it.
    tree.Write("build/pinfall-build-tree", (tree / "src/assets").string() + "\n");
    const auto found = engine::Paths::FindBuildTree(tree / "build/tests/deep");
    EXPECT_EQ(found.dir, tree / "build");
    EXPECT_EQ(found.sourceAssets, tree / "src/assets");
    // The starting folder counts too, so a program lying right beside the mark finds it without
    // climbing.
    EXPECT_EQ(engine::Paths::FindBuildTree(tree / "build").dir, tree / "build");
    // A program outside any build folder has no build tree, and no path of one.
    const auto none = engine::Paths::FindBuildTree(tree / "installed/bin");
    EXPECT_TRUE(none.dir.empty());
    EXPECT_TRUE(none.sourceAssets.empty());
    // An empty path, as when the program's own folder is unknown, must give an empty result as
    // well.
    EXPECT_TRUE(engine::Paths::FindBuildTree({}).dir.empty());
}

TEST_F(PathsTest, ExecutableDirHoldsTheRunningProgram) {
    fs::path dir = engine::Paths::ExecutableDir();
    // Stops here on an empty path, since the check below would otherwise look in the current
    // folder.
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(dir / "test_platform"));
}

}  // namespace

// Worked out from the path alone, as nothing under /opt/game needs to exist: the last part of
// share/pinfall is dropped and the icon theme's folders follow, with the size 64 written as 64x64.
TEST_F(PathsTest, TheInstalledWindowIconLiesInTheIconThemeBesideTheAssets) {
    EXPECT_EQ(engine::Paths::InstalledIcon("/opt/game/share/pinfall", 64),
              fs::path("/opt/game/share/icons/hicolor/64x64/apps/" PINFALL_APP_ID ".png"));
    // Without an assets folder there is nothing to start from, so the result is empty and not a
    // relative icon path.
    EXPECT_TRUE(engine::Paths::InstalledIcon({}, 64).empty());
}
