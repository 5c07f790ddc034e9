// The designer's balance figures: closed forms of a board under the outcome rule, the solver's
// tuning played back by the faithful simulator, and the report of a board with one multiplier.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "support/LogCapture.hpp"
#include "tools/BalanceFigures.hpp"
#include "tools/BalanceMath.hpp"
#include "tools/BalanceReport.hpp"
#include "tools/Simulator.hpp"
#include "tools/Solver.hpp"

namespace {

const GameDifficulty kDifficulty{2.0f, 30};

std::string TableText(const std::vector<float>& multipliers, int copies) {
    SaveBallSpawnAndBox t;
    int n = 0;
    for (int c = 0; c < copies; ++c)
        for (float m : multipliers) t.BallSaves.push_back({0.001f * static_cast<float>(++n), m});
    return t.ToJson();
}

// A board whose records are `multipliers`, record i landing in slot `slots[i]` and touching
// `traps[i]` of the board's `shown` traps.
tools::BalanceBoard Board(const std::vector<float>& multipliers, const std::vector<float>& row,
                          const std::vector<int>& slots, const std::vector<int>& traps, int shown) {
    auto table = tools::SimulatedTable::FromText(TableText(multipliers, 1), kDifficulty);
    tools::BalanceBoard board = tools::BalanceBoard::FromTable(XType::low, 9, row, *table);
    board.slotOf = slots;
    board.trapsOf = traps;
    board.traps = shown;
    return board;
}

// "nan" or "inf" written as a number (not inside a word such as "Pinfall").
bool HasNonFinite(const std::string& text) {
    for (const char* word : {"nan", "inf"})
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) return true;
    return false;
}

}  // namespace

// Worked by hand: losses 0.2 and 0.5, the modest win 1, the high wins 3 and 10, each landing in
// its own slot of a five-slot row whose top is 10.
TEST(BalanceMath, ClosedFormsOfEveryBoostMatchTheBoardWorkedByHand) {
    const std::vector<float> m = {0.2f, 0.5f, 1.0f, 3.0f, 10.0f};
    const std::vector<float> row = {10.0f, 3.0f, 1.0f, 0.5f, 0.2f};
    // Record i (multiplier m[i]) lands in the row's slot of that multiplier.
    const tools::BalanceBoard board = Board(m, row, {4, 3, 2, 1, 0}, {0, 1, 2, 0, 1}, 2);
    const int percentage = 40;
    const double w = tools::ChanceAtOrBelow(40), h = tools::ChanceAtOrBelow(30);
    const double deal[5] = {(1 - w) / 2, (1 - w) / 2, w * (1 - h), w * h / 2, w * h / 2};
    double base = 0, noRisk = 0, square = 0, golden = 0, jackpot = 0;
    for (int i = 0; i < 5; ++i) {
        base += deal[i] * m[i];
        square += deal[i] * m[i] * m[i];
        noRisk += deal[i] * std::max(m[i], 1.0f);  // every multiplier below 1 lifted to 1
        golden += deal[i] * m[i] * (1 + 4.0 * board.trapsOf[i] / 2);
    }
    // The jackpot is slot 0, 1, 2 or 3 (never the last), each paying the top 10 instead.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) jackpot += deal[i] * (board.slotOf[i] == j ? 10.0 : m[i]) / 4;

    const tools::BoardOdds odds = tools::OddsOf(board, percentage, kDifficulty);
    EXPECT_NEAR(odds.base, base, 1e-9);
    EXPECT_NEAR(tools::ReturnOf(board, percentage, kDifficulty), base, 1e-9);
    EXPECT_NEAR(odds.noRisk, noRisk, 1e-9);
    EXPECT_NEAR(odds.golden, golden, 1e-9);
    EXPECT_NEAR(odds.jackpot, jackpot, 1e-9);
    EXPECT_NEAR(odds.deviation, std::sqrt(square - base * base), 1e-9);
    EXPECT_NEAR(odds.hitRate, w, 1e-9);
    EXPECT_NEAR(odds.noBall, 0, 1e-9);
    ASSERT_EQ(odds.landing.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(odds.landing[board.slotOf[i]], deal[i], 1e-9);
}

// The chances the game's draw gives are a hair above p/100 (the draw of 0..100 includes both
// ends), and out of range they are never and always.
TEST(BalanceMath, WinChancesFollowTheGamesDraw) {
    EXPECT_EQ(tools::ChanceAtOrBelow(-3), 0.0);
    EXPECT_EQ(tools::ChanceAtOrBelow(100), 1.0);
    EXPECT_EQ(tools::ChanceAtOrBelow(250), 1.0);
    EXPECT_GT(tools::ChanceAtOrBelow(0), 0.0);
    EXPECT_LT(tools::ChanceAtOrBelow(0), 1e-8);
    EXPECT_NEAR(tools::ChanceAtOrBelow(37), 0.37, 1e-7);
}

// The measured boosts' interval: Student's t over the sessions, never below a return of 0
// however few and far apart the sessions are.
TEST(BalanceMath, SessionIntervalsFollowStudentsTAndStayAtOrAboveZero) {
    const tools::Interval wide = tools::IntervalOf({0.0, 10.0}, 600, 900);
    EXPECT_DOUBLE_EQ(wide.mean, 5.0);
    EXPECT_EQ(wide.low, 0.0);
    EXPECT_NEAR(wide.high, 5.0 + 12.706 * std::sqrt(50.0) / std::sqrt(2.0), 1e-9);
    const tools::Interval narrow = tools::IntervalOf({0.9, 1.0, 1.1}, 900, 900);
    EXPECT_NEAR(narrow.low, 1.0 - 4.303 * 0.1 / std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(narrow.high, 1.0 + 4.303 * 0.1 / std::sqrt(3.0), 1e-9);
    EXPECT_EQ(narrow.sessions, 3);
    EXPECT_FALSE(tools::IntervalOf({}, 0, 0).Measured());
}

// What the solver promises is what the simulator then pays: its tuning, played for many drops
// by the faithful simulator, returns the target within the simulator's own error.
TEST(BalanceSolver, ItsTuningReproducesTheTargetInTheFaithfulSimulator) {
    engine::RemoteTuning::Clear();
    const std::vector<float> multipliers = {0.3f, 0.5f, 0.7f, 0.9f, 1.2f, 1.5f, 1.8f, 3.0f, 5.0f};
    const std::string text = TableText(multipliers, 20);
    auto table = tools::SimulatedTable::FromText(text, kDifficulty);
    tools::SolveRequest request;
    request.boards = {tools::BalanceBoard::FromTable(XType::low, 9, {}, *table)};
    request.target = 0.93;
    request.chance = {5, 10, 15};
    request.difficulty = kDifficulty;
    request.highShare = true;
    request.tolerance = 0.002;
    const tools::SolveResult solved = tools::SolveTuning(request);
    ASSERT_TRUE(solved.reached) << solved.refusal;
    EXPECT_LE(std::abs(solved.returns[0] - 0.93), 0.002);
    EXPECT_EQ(solved.chance[1], 10) << "a risk not asked for keeps its tuning";

    testing_support::LogCapture log;
    engine::Random::Seed(7);
    engine::Random31::SeedFresh(7);
    engine::Scene scene;
    auto& object = scene.CreateObject("Simulator");
    object.SetActive(false);
    auto& sim = object.AddComponent<Simulator>();
    const int drops = 20000, stake = 100;
    sim.low = std::vector<std::string>(7, text);
    sim.startCurrency = 100000000;
    sim.buyCoin = stake;
    sim.calculateCount = drops;
    sim.lowPercentage = solved.chance[0];
    sim.defaultGameDifficulty = solved.difficulty;
    sim.RemoteLoad();
    sim.lowCurrency = BigInt(sim.startCurrency);
    sim.LowCalculate();
    const double paid =
        std::stod((sim.lowCurrency - BigInt(sim.startCurrency) + BigInt(drops * stake)).ToString());
    const double observed = paid / (static_cast<double>(drops) * stake);
    const double error =
        4 * tools::OddsOf(request.boards[0], solved.chance[0], solved.difficulty).deviation /
        std::sqrt(static_cast<double>(drops));
    EXPECT_NEAR(observed, solved.returns[0], error);
}

// The tolerance only says what counts as reached: a wide one still gets the win chance nearest
// the target, not the tuning in force because it happens to lie within it.
TEST(BalanceSolver, AWideToleranceStillGivesTheNearestWinChance) {
    auto table = tools::SimulatedTable::FromText(
        TableText({0.3f, 0.5f, 0.7f, 0.9f, 1.2f, 1.5f, 1.8f, 3.0f, 5.0f}, 4), kDifficulty);
    tools::SolveRequest request;
    request.boards = {tools::BalanceBoard::FromTable(XType::low, 9, {}, *table)};
    request.difficulty = kDifficulty;
    request.chance = {20, 10, 15};
    request.target = tools::ReturnOf(request.boards[0], 26, kDifficulty);
    request.tolerance = 0.5;
    ASSERT_LT(std::abs(tools::ReturnOf(request.boards[0], 20, kDifficulty) - request.target), 0.5);
    const tools::SolveResult solved = tools::SolveTuning(request);
    ASSERT_TRUE(solved.reached);
    EXPECT_EQ(solved.chance[0], 26);
}

// A target beyond what any tuning gives is refused in one line naming the board and the range.
TEST(BalanceSolver, AnUnreachableTargetIsRefusedInOneLine) {
    auto table = tools::SimulatedTable::FromText(TableText({0.5f, 1.5f, 4.0f}, 3), kDifficulty);
    tools::SolveRequest request;
    request.boards = {tools::BalanceBoard::FromTable(XType::high, 12, {}, *table)};
    request.difficulty = kDifficulty;
    for (double target : {0.2, 9.0}) {
        request.target = target;
        const tools::SolveResult solved = tools::SolveTuning(request);
        EXPECT_FALSE(solved.reached) << target;
        EXPECT_NE(solved.refusal.find("high risk, 12 slots"), std::string::npos) << solved.refusal;
        // Never a win: 0.5; always: 70% modest (1.5) and 30% high (4).
        EXPECT_NE(solved.refusal.find("0.5000 to 2.2500"), std::string::npos) << solved.refusal;
        EXPECT_EQ(solved.refusal.find('\n'), std::string::npos) << solved.refusal;
    }
}

// A table of one multiplier: only its kind is dealt, every other kind drops no ball; the report
// still draws every chart and writes finite figures.
TEST(BalanceReport, ATableOfOneMultiplierGivesAWholeReport) {
    auto table = tools::SimulatedTable::FromText(TableText({3.0f}, 5), kDifficulty);
    tools::BalanceBoard board = tools::BalanceBoard::FromTable(XType::mid, 9, {3.0f}, *table);
    board.slotOf.assign(board.recorded.size(), 0);
    tools::BalanceFigures figures;
    figures.difficulty = kDifficulty;
    figures.chance = {5, 10, 15};
    figures.sessionRuns = 50;
    figures.sessionDrops = 20;
    tools::BoardFigures b;
    b.board = board;
    b.percentage = 10;
    b.odds = tools::OddsOf(board, 10, kDifficulty);
    b.spread = tools::SpreadOf(board, 10, kDifficulty, figures.start, figures.stake,
                               figures.sessionDrops, figures.sessionRuns, 1);
    figures.boards.push_back(b);

    const double high = tools::ChanceAtOrBelow(10) * tools::ChanceAtOrBelow(30);
    EXPECT_NEAR(b.odds.base, 3 * high, 1e-9);
    EXPECT_NEAR(b.odds.noBall, 1 - high, 1e-9);
    EXPECT_NEAR(b.odds.jackpot, b.odds.base, 1e-12) << "one slot: the jackpot has nowhere to go";
    ASSERT_EQ(b.odds.landing.size(), 1u);
    EXPECT_NEAR(b.odds.landing[0], high, 1e-9);
    EXPECT_LE(b.spread.p1, b.spread.p99);

    for (const std::string& text :
         {tools::BalanceText(figures), tools::BalanceCsv(figures), tools::BalanceHtml(figures)}) {
        EXPECT_FALSE(HasNonFinite(text)) << text;
    }
    EXPECT_NE(tools::BalanceCsv(figures).find("mid,9,landing,0,3,"), std::string::npos);
    const std::string html = tools::BalanceHtml(figures);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos) << "nothing fetched";
    for (const auto& [name, image] : tools::BalanceCharts(figures)) {
        EXPECT_GT(image.width, 0) << name;
        EXPECT_FALSE(engine::PngWriter::Encode(image).empty()) << name;
    }
}
