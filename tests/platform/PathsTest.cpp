#include "platform/Paths.hpp"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::ScratchFolder;

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Paths::Reset(); }
    void TearDown() override { engine::Paths::Reset(); }
    ScratchFolder scratch;
};

TEST_F(PathsTest, DataDirFollowsOverrideThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* name;
        bool override;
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
        ScopedEnv home("HOME", root + "/home");
        engine::Paths::Reset();
        if (c.override) engine::Paths::SetDataDir(scratch / "override");
        EXPECT_EQ(engine::Paths::DataDir(), scratch.Path() / c.expected);
    }
}

TEST_F(PathsTest, DataDirIsCreatedOnFirstUseAndOverrideTakesEffectAtOnce) {
    engine::Paths::SetDataDir(scratch / "a/b/c");
    EXPECT_TRUE(fs::is_directory(engine::Paths::DataDir()));

    engine::Paths::SetDataDir(scratch / "other");
    EXPECT_EQ(engine::Paths::DataDir(), scratch / "other");
    EXPECT_TRUE(fs::is_directory(scratch / "other"));
}

TEST_F(PathsTest, AssetsDirFollowsOverrideThenEnvironmentThenExecutableThenSource) {
    ScopedEnv env("PINFALL_ASSETS_DIR", (scratch / "env").string());
    engine::Paths::SetAssetsDir(scratch / "override");
    EXPECT_EQ(engine::Paths::AssetsDir(), scratch / "override");

    engine::Paths::SetAssetsDir({});
    EXPECT_EQ(engine::Paths::AssetsDir(), scratch / "env");

    ScopedEnv noEnv("PINFALL_ASSETS_DIR", std::nullopt);
    engine::Paths::Reset();
    fs::path near = engine::Paths::FindAssetsNear(engine::Paths::ExecutableDir());
    EXPECT_EQ(engine::Paths::AssetsDir(), near.empty() ? fs::path(PINFALL_SOURCE_ASSETS) : near);
}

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
        fs::path expected = *c.expected ? tree / c.expected : fs::path();
        EXPECT_EQ(engine::Paths::FindAssetsNear(tree / "bin"), expected);
    }
    // A file called assets is not an assets folder.
    ScratchFolder tree;
    tree.Write("bin/assets", "not a folder");
    EXPECT_EQ(engine::Paths::FindAssetsNear(tree / "bin"), fs::path());
}

TEST_F(PathsTest, ExecutableDirHoldsTheRunningProgram) {
    fs::path dir = engine::Paths::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(dir / "test_platform"));
}

}  // namespace
