// The command line is checked before the game does any work: a mistake costs one line naming
// the option and the usage exit code, not a table regeneration or a run that never ends.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameCommand.hpp"
#include "platform/ScratchFolder.hpp"

namespace {

using testing_support::RunGame;

constexpr int kBadUsage = 2;

TEST(OptionChecks, EachBadValueIsNamedAndRefusedBeforeAnyWork) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"simulate", "--row", "8", "--start", "-5", "--bet", "100", "--count", "10"}, "--start"},
        {{"simulate", "--row", "8", "--start", "0", "--bet", "100", "--count", "10"}, "--start"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "-3", "--count", "10"}, "--bet"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "0", "--count", "2147483647"},
         "--bet"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "10", "--count", "0"}, "--count"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "10"}, "--count"},
        {{"simulate", "--row", "20", "--start", "100", "--bet", "10", "--count", "1"}, "--row"},
        {{"record", "--jobs", "0"}, "--jobs"},
        {{"record", "--per-table", "-3"}, "--per-table"},
        {{"replay-check", "--jobs", "-1"}, "--jobs"},
        {{"play", "--headless", "--bet", "abc"}, "--bet"},
        {{"play", "--headless", "--bet", "-50"}, "--bet"},
        {{"play", "--headless", "--drops", "x"}, "--drops"},
        {{"play", "--risk", "extreme"}, "--risk"},
        {{"--frobnicate"}, "--frobnicate"},
    };
    for (const auto& [args, option] : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        testing_support::ScratchFolder scratch;
        std::vector<std::string> argv = args;
        argv.insert(argv.end(), {"--data-dir", (scratch / "data").string()});
        const auto run = RunGame(argv, scratch / "out.txt");
        EXPECT_EQ(run.code, kBadUsage);
        EXPECT_NE(run.output.find(option), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(scratch / "data")) << "work began before the check";
    }
}

TEST(OptionChecks, HelpIsNoMistake) {
    testing_support::ScratchFolder scratch;
    for (const char* sub : {"simulate", "record", "play"}) {
        const auto run = RunGame({sub, "--help"}, scratch / "out.txt");
        EXPECT_EQ(run.code, 0) << sub;
        EXPECT_NE(run.output.find("--data-dir"), std::string::npos);
    }
}

// The log file is the one place a player can send: tuning mistakes must be in it.
TEST(OptionChecks, TuningMistakesReachTheLogFileAndPlayGoesOnWithTheDefaults) {
    testing_support::ScratchFolder scratch;
    const auto overflow = scratch.Write("overflow.json", R"({"unused": 1e400})");
    const std::pair<std::string, const char*> files[] = {
        {overflow.string(), "number overflow"},
        {(scratch / "missing.json").string(), "does not exist"},
        {scratch.Path().string(), "is a folder, not a file"},
    };
    for (const auto& [file, reason] : files) {
        SCOPED_TRACE(file);
        const auto data = scratch / ("data-" + std::to_string(std::hash<std::string>{}(file)));
        const auto run = RunGame({"simulate", "--row", "8", "--start", "1000", "--bet", "10",
                                  "--count", "5", "--tuning", file, "--data-dir", data.string()},
                                 scratch / "out.txt");
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("Low Kazanc"), std::string::npos) << run.output;
        const std::string log = testing_support::FileBytes(data / "pinfall.log");
        EXPECT_NE(log.find(reason), std::string::npos) << log;
    }
}

}  // namespace
