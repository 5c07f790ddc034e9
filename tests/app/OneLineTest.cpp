// One mistake, one line: a tuning value out of its range, a broken rank file or a support address
// with a line break in it is said once per start, however many scenes the start builds, and a
// value from outside never begins a log line of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/LogText.hpp"
#include "support/GameCommand.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::ScratchFolder;

int Occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(OneLine, EachMistakeIsSaidOncePerStart) {
    ScratchFolder scratch;
    const fs::path assets = scratch / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(engine::Paths::AssetsDir())) {
        if (entry.path().filename() == "tables")
            fs::create_directory_symlink(entry.path(), assets / "tables");
        else
            fs::copy(entry.path(), assets / entry.path().filename(), fs::copy_options::recursive);
    }
    scratch.Write("assets/leaderboard.json", "{\"ranks\": [");
    const auto tuning = scratch.Write(
        "tuning.json",
        R"({"house_ad_seconds": -1, "max_balls_in_play": 0, "powerup_no_risk_zone_delay": 0,
            "support_email": "help@example.org\n[2026-01-01 00:00:00.000] [error] forged"})");
    const auto run =
        RunGame({"play", "--headless", "--drops", "3", "--data-dir", (scratch / "data").string(),
                 "--tuning", tuning.string(), "--assets", assets.string()},
                scratch / "out.txt");
    EXPECT_EQ(run.code, 0) << run.output;
    for (const char* line :
         {"\"house_ad_seconds\" is below 0", "max_balls_in_play must be at least 1",
          "powerup_no_risk_zone_delay\" = 0: the countdown ends at once",
          "leaderboard.json is not a JSON object"}) {
        EXPECT_EQ(Occurrences(run.output, line), 1) << line << "\n" << run.output;
    }
    EXPECT_EQ(Occurrences(run.output, "] forged"), 0) << run.output;
}

// A data folder that is a file cannot hold the save: one line says so and the session plays on
// a game that is not kept, without a line from every part that would have written there.
TEST(OneLine, ADataFolderThatIsAFileIsSaidOnce) {
    ScratchFolder scratch;
    const fs::path file = scratch.Write("not-a-folder", "the player's own file");
    const auto run = RunGame({"play", "--headless", "--drops", "2", "--data-dir", file.string()},
                             scratch / "out.txt");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, file.string()), 1) << run.output;
    EXPECT_EQ(Occurrences(run.output, "is a file, not a folder"), 1) << run.output;
    EXPECT_EQ(Occurrences(run.output, "error"), 0) << run.output;
    EXPECT_NE(run.output.find("drops: 2 "), std::string::npos) << run.output;
    EXPECT_EQ(testing_support::FileBytes(file), "the player's own file");
}

TEST(OneLine, ControlCharactersInALoggedValueAreWrittenOut) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text stays as it is \\n", "plain text stays as it is \\n"},
        {"a\nb", "a\\nb"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string("bell\x07 esc\x1b[31m back\\slash\n"),
         "bell\\x07 esc\\x1b[31m back\\\\slash\\n"},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(engine::OneLine(text), written);
    testing_support::LogCapture log;
    engine::Log::Warning("Support address is x@y\n[error] forged");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "Support address is x@y\\n[error] forged");
}
