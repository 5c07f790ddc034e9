/*
 * Works out what the chosen boards return, or searches for a tuning that reaches a wanted return.
 * RunBalance reads the tuning, loads the boards that match the slot and risk options, and hands
 * over to Solve when a target is set. Otherwise it places the records, adds odds and a simulated
 * spread for each board, and lets MeasureSessions fill in figures from played sessions. All of
 * these gather in one BalanceFigures, from which the text and the files are written last.
 */
#include "app/BalanceMode.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <random>
#include <thread>

#include "app/BalanceSessions.hpp"
#include "core/Spawner.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "tools/BalanceBoards.hpp"
#include "tools/BalanceFigures.hpp"
#include "tools/BalanceReport.hpp"
#include "tools/ProgressMeter.hpp"
#include "tools/Solver.hpp"

namespace app {
namespace {

struct Tuning {
    GameDifficulty difficulty;
    // Indexed by XType cast to int, so the order must stay low, mid, high.
    std::array<int, 3> chance{};
};

// Starts from the assets' own values and passes them through Spawner::ReadTuning, so the figures
// rest on the tuning the spawner reads.
Tuning TuningInForce(const game::GameAssets& assets) {
    Tuning t{assets.defaultGameDifficulty,
             {assets.Percentage(XType::low), assets.Percentage(XType::mid),
              assets.Percentage(XType::high)}};
    Spawner::ReadTuning(assets.defaultGameDifficulty, t.difficulty, t.chance[0], t.chance[1],
                        t.chance[2]);
    return t;
}

// Needs options.targetReturn to hold a value; RunBalance checks that before calling. Returns the
// exit code: 1 with the reason on stderr when the target is not reached, else 0.
int Solve(const std::vector<tools::BalanceBoard>& boards, const Tuning& tuning,
          const BalanceOptions& options) {
    tools::SolveRequest request;
    request.boards = boards;
    request.target = *options.targetReturn;
    request.tolerance = options.tolerance;
    request.highShare = options.highShare;
    request.chance = tuning.chance;
    request.difficulty = tuning.difficulty;
    const tools::SolveResult result = tools::SolveTuning(request);
    if (!result.reached) {
        std::fprintf(stderr, "pinfall: %s\n", result.refusal.c_str());
        return 1;
    }
    // The tuning alone on stdout, so that it can be saved and passed as --tuning.
    std::fprintf(stderr, "%s", result.explanation.c_str());
    std::printf("%s\n", tools::TuningJson(result.chance, result.difficulty).c_str());
    return 0;
}

/// The lines and the offers of every board, in the game's own sessions on every core.
void MeasureSessions(const game::GameAssets& assets, tools::BalanceFigures& figures,
                     const BalanceOptions& options, uint32_t seed, int jobs) {
    if (options.sessions <= 0) return;
    // Jobs are laid out by board, then kind (0 lines, 1 offers), then session. With 16 sessions
    // the first board owns jobs 0 to 15 for lines and 16 to 31 for offers. The reading loops below
    // rely on this same order.
    std::vector<SessionJob> sessions;
    for (const tools::BoardFigures& b : figures.boards)
        for (int kind = 0; kind < 2; ++kind)
            for (int s = 0; s < options.sessions; ++s) {
                SessionJob job;
                job.slots = b.board.slots;
                job.risk = b.board.risk;
                if (kind == 0) job.boost = AdsType::XLine;
                job.offers = kind == 1;
                job.drops = kind == 0 ? options.sessionDrops : options.offerDrops;
                // The job's index spreads the seeds: from seed 5, job 0 gets 5 and job 2 gets 5 +
                // 2 * 7919 = 15843. Unsigned arithmetic wraps on overflow, so a large seed is
                // fine.
                job.seed = seed + static_cast<uint32_t>(sessions.size()) * 7919u;
                sessions.push_back(job);
            }
    tools::ProgressMeter meter("balance sessions", static_cast<long>(sessions.size()), "sessions");
    const std::vector<SessionOutcome> outcomes =
        RunSessions(assets, sessions, jobs, [&](int done) { meter.Update(done); });
    meter.Finish();
    size_t next = 0;
    for (tools::BoardFigures& b : figures.boards)
        for (int kind = 0; kind < 2; ++kind) {
            std::vector<double> returns;
            long drops = 0, balls = 0, offers = 0;
            // `next` moves on for an unplayed session too; otherwise every later result would land
            // on the wrong board.
            for (int s = 0; s < options.sessions; ++s, ++next)
                if (outcomes[next].played) {
                    returns.push_back(outcomes[next].Return());
                    drops += kind == 0 ? options.sessionDrops : options.offerDrops;
                    balls += outcomes[next].balls;
                    offers += outcomes[next].offers;
                }
            tools::Interval& measured = kind == 0 ? b.lines : b.offers;
            measured = tools::IntervalOf(returns, drops, balls);
            // Set after the assignment above, which replaces the whole interval.
            measured.offers = offers;
        }
    figures.physicsSessions = options.sessions;
    figures.physicsDrops = options.sessionDrops;
    figures.offerDrops = options.offerDrops;
}

}  // namespace

int RunBalance(const game::GameAssets& assets, const BalanceOptions& options) {
    const Tuning tuning = TuningInForce(assets);
    std::vector<int> counts;
    for (int s = engine::SlotCounts::kMin; s <= engine::SlotCounts::kMax; ++s)
        if (options.slots == 0 || options.slots == s) counts.push_back(s);
    std::vector<XType> risks;
    for (XType r : {XType::low, XType::mid, XType::high})
        if (options.risk.empty() || options.risk == game::RiskName(r)) risks.push_back(r);
    std::vector<tools::BalanceBoard> boards =
        tools::LoadBoards(assets, tuning.difficulty, counts, risks);
    // Solving needs only the loaded boards, so it leaves before a seed is drawn or a ball is
    // dropped.
    if (options.targetReturn) return Solve(boards, tuning, options);

    const uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    std::printf("seed %u (--seed %u repeats this run)\n", seed, seed);
    // hardware_concurrency may return 0 when the number is unknown; at least one job is used then.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    {
        tools::ProgressMeter meter("balance boards", tools::RecordCount(boards), "drops");
        tools::PlaceRecords(assets, boards, jobs, [&](long done) { meter.Update(done); });
    }
    tools::BalanceFigures figures;
    figures.difficulty = tuning.difficulty;
    figures.chance = tuning.chance;
    figures.start = options.start;
    figures.stake = options.bet;
    // Mind the names: this is options.drops, the length of a simulated session.
    // options.sessionDrops, for played sessions, goes to physicsDrops in MeasureSessions.
    figures.sessionDrops = options.drops;
    figures.sessionRuns = options.runs;
    for (const tools::BalanceBoard& board : boards) {
        tools::BoardFigures b;
        b.board = board;
        b.percentage = tuning.chance[static_cast<int>(board.risk)];
        b.odds = tools::OddsOf(board, b.percentage, tuning.difficulty);
        // The number of boards already stored is added to the seed, so seed 100 gives 100, 101,
        // 102 and so on, and each board has its own draws.
        b.spread = tools::SpreadOf(board, b.percentage, tuning.difficulty, options.start,
                                   options.bet, options.drops, options.runs,
                                   seed + static_cast<uint64_t>(figures.boards.size()));
        figures.boards.push_back(std::move(b));
    }
    MeasureSessions(assets, figures, options, seed, jobs);
    std::printf("%s", tools::BalanceText(figures).c_str());
    // The text is printed first, so the figures are still seen when a file cannot be written and
    // the exit code is 1.
    return tools::WriteBalanceFiles(figures, options.report, options.csv, options.png) ? 0 : 1;
}

}  // namespace app
