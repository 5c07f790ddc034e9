// The command line is checked before the game does any work: a mistake costs one line naming
// the option and the usage exit code, not a table regeneration or a run that never ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameCommand.hpp"
#include "platform/ScratchFolder.hpp"

namespace {

using testing_support::RunGame;

constexpr int kBadUsage = 2;

TEST(OptionChecks, EachBadValueIsNamedInOneLineAndRefusedBeforeAnyWork) {
    // FILE stands for a file in the case's own folder.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"simulate", "--row", "8", "--start", "-5", "--bet", "100", "--count", "10"}, "--start"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "-3", "--count", "10"}, "--bet"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "0", "--count", "2147483647"},
         "--bet"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "10", "--count", "-1"}, "--count"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "10"}, "--count"},
        {{"simulate", "--row", "20", "--start", "100", "--bet", "10", "--count", "1"}, "--row"},
        {{"simulate", "--row", "0x8", "--start", "100", "--bet", "10", "--count", "1"}, "--row"},
        {{"simulate", "--row", "8", "--start", "1e3", "--bet", "10", "--count", "1"}, "--start"},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "10", "--count", "1", "--seed",
          "-1"},
         "--seed"},
        {{"record", "--jobs", "0"}, "--jobs"},
        {{"record", "--per-table", "-3"}, "--per-table"},
        {{"record", "--out", "FILE"}, "FILE"},
        {{"record", "--out", "/proc"}, "/proc"},
        {{"replay-check", "--jobs", "-1"}, "--jobs"},
        {{"replay-check", "--crowd", "0b11"}, "--crowd"},
        {{"play", "--headless", "--bet", "abc"}, "--bet"},
        {{"play", "--headless", "--bet", "-50"}, "--bet"},
        {{"play", "--headless", "--drops", "x"}, "--drops"},
        {{"play", "--headless", "--drops", "0x10"}, "--drops"},
        {{"play", "--headless", "--drops", "+5"}, "--drops"},
        {{"play", "--headless", "--seed", "0x10"}, "--seed"},
        {{"play", "--headless", "--slots", "1_2"}, "--slots"},
        {{"play", "--risk", "extreme"}, "--risk"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--screenshot", "FILE", "--frames", "0x5a"}, "--frames"},
        {{"--autodrop", "-1"}, "--autodrop"},
        {{"--autodrop", "0"}, "--autodrop"},
        {{"--autodrop", "nan"}, "--autodrop"},
        {{"--autodrop", "-inf"}, "--autodrop"},
        {{"--autodrop", "1e-50"}, "--autodrop"},
        {{"--frobnicate"}, "--frobnicate"},
    };
    for (const auto& [args, option] : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        testing_support::ScratchFolder scratch;
        const std::string file = scratch.Write("a-file", "not a folder").string();
        std::vector<std::string> argv = args;
        for (std::string& a : argv)
            if (a == "FILE") a = file;
        argv.insert(argv.end(), {"--data-dir", (scratch / "data").string()});
        const auto run = RunGame(argv, scratch / "out.txt", {}, std::chrono::seconds(20));
        EXPECT_EQ(run.code, kBadUsage);
        EXPECT_NE(run.output.find(option == std::string("FILE") ? file : option), std::string::npos)
            << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_EQ(run.output.find("tables written"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(scratch / "data")) << "work began before the check";
    }
}

// What the simulator does at its own edges, and numbers read as the decimal digits they are.
TEST(OptionChecks, EdgeValuesAreAcceptedAndReadAsWritten) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        // A start of 0 runs out at the first drop of every level; a count of 0 drops nothing.
        {{"simulate", "--row", "8", "--start", "0", "--bet", "10", "--count", "5"},
         {"1. Spawndan sonra paramız bitti  --LOW", "1. Spawndan sonra paramız bitti---MİD",
          "1. Spawndan sonra paramız bitti---HİGH"}},
        {{"simulate", "--row", "8", "--start", "100", "--bet", "10", "--count", "0"},
         {"exact balances: low 100, mid 100, high 100"}},
        // A leading zero is no octal number.
        {{"play", "--headless", "--drops", "010"}, {"drops: 10 "}},
    };
    for (const auto& [args, lines] : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        testing_support::ScratchFolder scratch;
        std::vector<std::string> argv = args;
        argv.insert(argv.end(), {"--data-dir", (scratch / "data").string()});
        const auto run = RunGame(argv, scratch / "out.txt");
        EXPECT_EQ(run.code, 0) << run.output;
        for (const std::string& expected : lines)
            EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n"
                                                                    << run.output;
    }
}

// The simulator and the replay check play the shipped tables only: a player's data folder is
// neither made nor opened, so its save and its log stay as they are.
TEST(OptionChecks, TheToolsLeaveTheDataFolderAlone) {
    const std::vector<std::string> tools[] = {
        {"simulate", "--row", "8", "--start", "1000", "--bet", "10", "--count", "5"},
        {"replay-check", "--jobs", "2"},
    };
    for (const auto& args : tools) {
        SCOPED_TRACE(args[0]);
        testing_support::ScratchFolder scratch;
        std::vector<std::string> argv = args;
        argv.insert(argv.end(), {"--data-dir", (scratch / "new").string()});
        EXPECT_EQ(RunGame(argv, scratch / "out.txt").code, 0);
        EXPECT_FALSE(std::filesystem::exists(scratch / "new"));
        // A folder already there keeps exactly what it held.
        const auto player = scratch / "player";
        scratch.Write("player/pinfall.log", "the player's log\n");
        argv.back() = player.string();
        EXPECT_EQ(RunGame(argv, scratch / "out.txt").code, 0);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(player))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"pinfall.log"});
        EXPECT_EQ(testing_support::FileBytes(player / "pinfall.log"), "the player's log\n");
    }
}

// A table that cannot be written (a folder stands in its place) ends the recording with one line
// and a failed run, never with "tables written".
TEST(OptionChecks, ATableThatCannotBeWrittenEndsTheRecording) {
    testing_support::ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "out" / "mid_9.json");
    const auto run = RunGame({"record", "--out", (scratch / "out").string(), "--jobs", "2",
                              "--per-table", "20", "--data-dir", (scratch / "data").string()},
                             scratch / "out.txt");
    EXPECT_EQ(run.code, 1) << run.output;
    const std::string error = "Could not write " + (scratch / "out" / "mid_9.json").string();
    EXPECT_NE(run.output.find(error), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), run.output.rfind("[error]")) << run.output;
    EXPECT_EQ(run.output.find("tables written"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(scratch / "out" / "high_9.json"));
}

TEST(OptionChecks, HelpIsNoMistake) {
    testing_support::ScratchFolder scratch;
    for (const char* sub : {"simulate", "record", "play"}) {
        const auto run = RunGame({sub, "--help"}, scratch / "out.txt");
        EXPECT_EQ(run.code, 0) << sub;
        EXPECT_NE(run.output.find("--data-dir"), std::string::npos);
    }
}

// The log file is the one place a player can send: tuning mistakes must be in it. The simulator
// keeps no log file: it says them on the console.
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
        const auto run = RunGame(
            {"play", "--headless", "--drops", "1", "--tuning", file, "--data-dir", data.string()},
            scratch / "out.txt");
        EXPECT_EQ(run.code, 0) << run.output;
        const std::string log = testing_support::FileBytes(data / "pinfall.log");
        EXPECT_NE(log.find(reason), std::string::npos) << log;
        const auto simulated =
            RunGame({"simulate", "--row", "8", "--start", "1000", "--bet", "10", "--count", "5",
                     "--tuning", file, "--data-dir", (data / "unused").string()},
                    scratch / "out.txt");
        EXPECT_EQ(simulated.code, 0) << simulated.output;
        EXPECT_NE(simulated.output.find("Low Kazanc"), std::string::npos) << simulated.output;
        EXPECT_NE(simulated.output.find(reason), std::string::npos) << simulated.output;
    }
}

}  // namespace
