/*
 * Checks that AppData resolves relative paths against the assets folder, leaves rooted paths
 * alone, and reads and writes files through the result. The fixture points the global assets
 * folder at a scratch folder before each test and resets it afterwards, and the captured log shows
 * which calls report a problem.
 */
#include "foundation/AppData.hpp"

#include <gtest/gtest.h>

#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using testing_support::LogCapture;
using testing_support::ScratchFolder;
using Bytes = std::vector<uint8_t>;

class AppDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Paths::SetAssetsDir(assets.Path()); }
    void TearDown() override { engine::Paths::Reset(); }

    ScratchFolder assets;
    // Lies outside the assets folder, to show that a rooted path is read from where it points.
    ScratchFolder elsewhere;
    LogCapture log;
};

TEST_F(AppDataTest, PathsAreJoinedToTheAssetsFolderUnlessRooted) {
    EXPECT_EQ(AppData::GetAbsolutePath("tables/slots9.json"),
              (assets.Path() / "tables/slots9.json").string());
    EXPECT_EQ(AppData::GetAbsolutePath("/opt/pinfall/x.json"), "/opt/pinfall/x.json");
    EXPECT_EQ(AppData::GetAbsolutePath(""), (assets.Path() / "").string());
}

TEST_F(AppDataTest, ReadsAndWritesUnderTheAssetsFolder) {
    ASSERT_TRUE(AppData::WriteText("scene/board.json", R"({"rows": 14})"));
    EXPECT_EQ(AppData::ReadText("scene/board.json"), R"({"rows": 14})");
    EXPECT_EQ(AppData::ReadBinary("scene/board.json"),
              Bytes({'{', '"', 'r', 'o', 'w', 's', '"', ':', ' ', '1', '4', '}'}));
    Bytes slice(2);
    // Bytes 9 and 10 of the text are the digits of 14, after the eight characters of {"rows": and
    // a space.
    EXPECT_TRUE(AppData::ReadBinary("scene/board.json", 9, slice, 0, 2));
    EXPECT_EQ(slice, Bytes({'1', '4'}));
    // A missing file is silent here, while ReadStreamingAssets logs an error for one.
    EXPECT_EQ(AppData::ReadBinary("nothing.bin"), std::nullopt);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(AppDataTest, StreamingAssetsReadTheFolderAndReportMissingAssets) {
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    assets.Write("sounds/pluck.raw", std::string("\0\x7f", 2));
    auto outside = elsewhere.Write("rooted.bin", "R");

    EXPECT_EQ(AppData::ReadStreamingAssets("sounds/pluck.raw"), std::string("\0\x7f", 2));
    EXPECT_EQ(AppData::ReadStreamingAssets(outside.string()), "R");
    EXPECT_TRUE(log.entries.empty());

    EXPECT_EQ(AppData::ReadStreamingAssets("sounds/missing.raw"), "");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("sounds/missing.raw"));
}

}  // namespace
