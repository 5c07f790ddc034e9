// `pinfall balance` as a designer runs it, and the game's own sessions behind its figures: the
// no-risk zone kept on pays what the closed form says, the solver's tuning goes straight into
// --tuning, and mistakes are refused in one line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Autoplay.hpp"
#include "app/BalanceSessions.hpp"
#include "game/GameAssets.hpp"
#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "support/GameCommand.hpp"
#include "support/TempDataDir.hpp"
#include "tools/BalanceBoards.hpp"

namespace {

using testing_support::RunGame;
using testing_support::ScratchFolder;

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game binary with stdout and stderr kept apart.
struct SplitRun {
    int code = -1;
    std::string out, err;
};
SplitRun RunSplit(const std::vector<std::string>& args, const ScratchFolder& scratch) {
    std::string command = "exec " + testing_support::Quoted(PINFALL_GAME_BINARY);
    for (const auto& a : args) command += " " + testing_support::Quoted(a);
    command += " >" + testing_support::Quoted((scratch / "out.txt").string()) + " 2>" +
               testing_support::Quoted((scratch / "err.txt").string());
    SplitRun run;
    run.code = testing_support::RunCommand({"sh", "-c", command}, {"PINFALL_PROGRESS=off"},
                                           std::chrono::seconds(120));
    run.out = Contents(scratch / "out.txt");
    run.err = Contents(scratch / "err.txt");
    return run;
}

// Lines of a refusal, leaving out the pointer to --help that every command-line mistake gets.
int Lines(const std::string& text) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind("Run with --help", 0) == 0 ? 0 : 1;
    return n;
}

}  // namespace

// Every drop a loss at low risk: under the no-risk zone each one pays the bet back exactly, as
// the closed form says (every multiplier below 1 lifted to 1), also after the zone's 25 s
// countdown has run out and it was granted again; without the zone the same play pays less.
TEST(BalanceSessions, TheNoRiskZoneKeptOnPaysItsClosedForm) {
    testing_support::TempDataDir data;
    engine::RemoteTuning::SetValuesForTest({{"low_percantage", 0}});
    const auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    auto boards = tools::LoadBoards(*assets, {2.0f, 30}, {9}, {XType::low});
    ASSERT_EQ(boards.size(), 1u);
    const double closedForm = tools::OddsOf(boards[0], 0, {2.0f, 30}).noRisk;
    EXPECT_NEAR(closedForm, 1.0, 1e-6);
    for (bool zone : {true, false}) {
        app::AutoplayOptions options;
        options.drops = 160;  // 32 s of game time: the zone is granted twice
        options.slots = 9;
        options.seed = 4;
        options.startBalance = BigInt(1000000);
        if (zone) options.keepBoost = AdsType::NoRiskZone;
        const app::AutoplayResult r = app::Autoplay(*assets, options);
        ASSERT_EQ(r.stuck, 0);
        const BigInt paid = r.after - r.before + r.staked;
        if (zone)
            EXPECT_EQ(paid, r.staked) << "every drop pays its bet back";
        else
            EXPECT_LT(paid, r.staked);
    }
    engine::RemoteTuning::Clear();
}

// The multiplier lines in a session of its own process: extra balls come into play, land and
// pay; the figures come back whole. An offers session on its deep wallet takes the automatic
// offer once its wait is over (the rank-up announcement of that wallet must not hold it back).
TEST(BalanceSessions, ALinesSessionInItsOwnProcessBringsExtraBallsAndPays) {
    testing_support::TempDataDir data;
    const auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    app::SessionJob job;
    job.slots = 9;
    job.boost = AdsType::XLine;
    job.drops = 20;
    job.seed = 11;
    const auto outcomes = app::RunSessions(*assets, {job, job}, 2);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const app::SessionOutcome& o : outcomes) {
        ASSERT_TRUE(o.played);
        EXPECT_EQ(o.staked, 20 * 50);
        EXPECT_GT(o.balls, 20) << "lines bring extra balls";
        EXPECT_EQ(o.stuck, 0);
        EXPECT_GT(o.paid, 0);
    }
    EXPECT_EQ(outcomes[0].paid, outcomes[1].paid) << "one seed, one session";

    app::SessionJob offers;
    offers.slots = 9;
    offers.offers = true;
    offers.drops = 400;  // 80 s of game time: past the first offer's 54 s
    offers.seed = 5;
    const auto offered = app::RunSessions(*assets, {offers}, 1);
    ASSERT_TRUE(offered[0].played);
    EXPECT_GE(offered[0].offers, 1);
}

// The solver prints the tuning alone on stdout; passed back as --tuning, the report (HTML, CSV
// and PNG charts) shows the board at the target.
TEST(BalanceCommand, TheSolversTuningGoesStraightIntoTuning) {
    ScratchFolder scratch;
    const std::string data = (scratch / "data").string();
    const SplitRun solved =
        RunSplit({"balance", "--target-return", "0.97", "--risk", "mid", "--slots", "12",
                  "--high-share", "--tolerance", "0.002", "--data-dir", data},
                 scratch);
    ASSERT_EQ(solved.code, 0) << solved.err;
    const auto tuning = nlohmann::json::parse(solved.out);  // nothing but the JSON
    EXPECT_TRUE(tuning.contains("mid_percentage"));
    EXPECT_NE(solved.err.find("mid risk, 12 slots"), std::string::npos) << solved.err;
    std::ofstream(scratch / "tuning.json") << solved.out;

    const SplitRun report = RunSplit({"balance",
                                      "--risk",
                                      "mid",
                                      "--slots",
                                      "12",
                                      "--sessions",
                                      "0",
                                      "--runs",
                                      "20",
                                      "--drops",
                                      "20",
                                      "--tuning",
                                      (scratch / "tuning.json").string(),
                                      "--csv",
                                      (scratch / "f.csv").string(),
                                      "--report",
                                      (scratch / "r.html").string(),
                                      "--png",
                                      (scratch / "charts").string(),
                                      "--data-dir",
                                      data},
                                     scratch);
    ASSERT_EQ(report.code, 0) << report.err;
    const std::string csv = Contents(scratch / "f.csv");
    const auto at = csv.find("mid,12,return,,,");
    ASSERT_NE(at, std::string::npos) << csv;
    EXPECT_NEAR(std::stod(csv.substr(at + 17)), 0.97, 0.002) << csv;
    EXPECT_NE(Contents(scratch / "r.html").find("mid risk, 12 slots"), std::string::npos);
    for (const char* chart : {"mid_12.png", "returns.png"})
        EXPECT_EQ(Contents(scratch / "charts" / chart).substr(1, 3), "PNG") << chart;
}

// Mistakes get one line each and a non-zero exit: a target no tuning reaches, and options out
// of their range.
TEST(BalanceCommand, MistakesAreRefusedInOneLine) {
    ScratchFolder scratch;
    const std::string data = (scratch / "data").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* names;
    };
    const Case cases[] = {
        {{"balance", "--target-return", "40", "--slots", "9"}, 1, "no tuning reaches a return"},
        {{"balance", "--slots", "20"}, 2, "--slots"},
        {{"balance", "--target-return", "-1"}, 2, "--target-return"},
        {{"balance", "--risk", "extreme"}, 2, "--risk"},
        {{"balance", "--sessions", "-3"}, 2, "--sessions"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        const auto run = RunGame(args, scratch / "run.txt");
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_EQ(Lines(run.output), 1) << run.output;
        EXPECT_NE(run.output.find(c.names), std::string::npos) << run.output;
    }
}
