/*
 * Runs the balance simulation of one board from seed to exit code. RunSimulation seeds the
 * generators, settles the tuning and parses the three risk tables, then lets either Faithful or
 * Fast play them; both return the same Levels, so the printing that follows is shared. Each record
 * is then dropped once through the physics to learn its slot. Deal counts, slots and payouts are
 * joined purely by position, in the order of SimulatedTable::Records(), so that order must agree
 * in all three.
 */
#include "tools/SimulateRun.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "core/Spawner.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "tools/DropLab.hpp"
#include "tools/FastSimulation.hpp"
#include "tools/SimulatedTable.hpp"
#include "tools/SimulationReport.hpp"
#include "tools/Simulator.hpp"
#include "tools/TableMix.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace tools {
namespace {

/// The difficulty and win chances in force after tuning.
struct Tuning {
    GameDifficulty difficulty;
    // Percent by risk, in the order low, mid, high that also indexes tables and levels.
    int32_t chance[3];
};

/// The three levels after a run, whichever mode played them.
struct Levels {
    BigInt balance[3];
    // Counts from 1: the drop that found the balance empty, with 0 for a level that lasted.
    int ranOutAt[3] = {0, 0, 0};
    std::vector<long> dealt[3];
};

// Plays the Simulator component in a scene of its own by stepping frames until it finishes.
// Balances and deal counts come from its members, but the drop at which a level ran out is known
// only from its log line. On return `tuning` holds the values the simulator played with.
Levels Faithful(const game::GameAssets& assets, const SimulateOptions& options, Tuning& tuning) {
    engine::Scene scene;
    auto& sim = scene.CreateObject("Simulator").AddComponent<Simulator>();
    sim.row = options.row;
    sim.startCurrency = options.start;
    sim.buyCoin = options.bet;
    sim.calculateCount = options.count;
    sim.low.assign(assets.tables[0].begin(), assets.tables[0].end());
    sim.mid.assign(assets.tables[1].begin(), assets.tables[1].end());
    sim.high.assign(assets.tables[2].begin(), assets.tables[2].end());
    sim.defaultGameDifficulty = assets.defaultGameDifficulty;
    sim.lowPercentage =
        assets.Percentage(XType::low);  // the scene's chances, as the game's spawner has them
    sim.midPercentage = assets.Percentage(XType::mid);
    sim.highPercentage = assets.Percentage(XType::high);
    Levels levels;
    int level = 0;
    // The report lines are the simulator's error-level log lines, one per level in order.
    const int listener =
        engine::Log::AddListener([&](engine::LogLevel severity, std::string_view text) {
            if (severity != engine::LogLevel::Error) return;
            std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
            // A run-out line starts with its drop number, so atoi reads 57 from "57. Spawndan
            // sonra..." and stops at the point. A result line lacks the phrase and leaves 0.
            if (level < 3 && text.find("paramız bitti") != std::string_view::npos)
                levels.ranOutAt[level] = std::atoi(std::string(text).c_str());
            ++level;
        });
    engine::Log::SetConsoleEnabled(false);
    const engine::Log::NotInFile report;                // printed above, not the player's log
    while (!sim.Finished()) scene.Frame(1.0f / 50.0f);  // game time, as fast as it goes
    // The lambda refers to locals of this function, so it must be gone before they are.
    engine::Log::RemoveListener(listener);
    engine::Log::SetConsoleEnabled(true);
    levels.balance[0] = sim.lowCurrency;
    levels.balance[1] = sim.midCurrency;
    levels.balance[2] = sim.highCurrency;
    for (int r = 0; r < 3; ++r) levels.dealt[r] = sim.Dealt(r);
    tuning = {sim.gameDifficulty, {sim.lowPercentage, sim.midPercentage, sim.highPercentage}};
    return levels;
}

// Plays the levels in order without a scene and prints the lines through Simulator's own
// formatters, so both modes report in the same wording. options.seed must hold a value.
Levels Fast(const SimulateOptions& options, const Tuning& tuning,
            const std::vector<SimulatedTable>& tables) {
    Levels levels;
    const uint64_t seed = *options.seed;
    for (int r = 0; r < 3; ++r) {
        // Seed x 3 + level keeps the seeds apart: seed 5 gives 15, 16 and 17, and seed 6 starts at
        // 18.
        FastLevel level =
            FastSimulation::Run(tables[r], tuning.chance[r], tuning.difficulty, options.start,
                                options.bet, options.count, seed * 3 + static_cast<uint64_t>(r));
        // No drops, no line: as the game's own simulator does with a count of 0.
        if (level.ranOutAt > 0 || options.count > 0)
            std::printf("%s\n",
                        level.ranOutAt > 0
                            ? Simulator::RunOutLine(r, level.ranOutAt).c_str()
                            : Simulator::ResultLine(r, level.balance, options.count).c_str());
        levels.balance[r] = std::move(level.balance);
        levels.ranOutAt[r] = level.ranOutAt;
        levels.dealt[r] = std::move(level.dealt);
    }
    return levels;
}

/// The slot each record lands in on this board, by dropping it once with the game's physics.
std::vector<std::vector<int>> SlotsOf(const game::GameAssets& assets, int slots,
                                      const std::vector<SimulatedTable>& tables, int jobs) {
    // One snapshot serves every record, and the three tables go through RunDrops as a single list
    // so that the jobs share all the work.
    const BoardSnapshot board = SnapshotBoard(assets, slots);
    std::vector<float> xs;
    for (const SimulatedTable& t : tables)
        for (const BallSave& r : t.Records()) xs.push_back(r.spawnXPosition);
    DropOptions drop;
    drop.jobs = jobs;
    const std::vector<DropResult> landed = RunDrops(board, xs, drop);
    std::vector<std::vector<int>> result;
    // Walks the flat results in the order xs was filled: after tables of 800 and 700 records, the
    // third begins at landed[1500].
    size_t next = 0;
    for (const SimulatedTable& t : tables) {
        result.emplace_back();
        for (size_t i = 0; i < t.Records().size(); ++i)
            result.back().push_back(landed[next++].slot);
    }
    return result;
}

// Replaces the file and writes the bytes untranslated. When the open fails the write does nothing,
// and the stream's state returns false.
bool WriteFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

// Returns 1 at once when fast mode refuses a table. An output that cannot be written also gives 1,
// but only after the rest of the report is done.
int RunSimulation(const game::GameAssets& assets, const SimulateOptions& options) {
    // Always seeded, so that any run can be repeated: the draws and the shuffles both replay.
    // (Unseeded, every drop's shuffle would also ask the system for fresh entropy.)
    const uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    engine::Random::Seed(seed);
    engine::Random31::SeedFresh(seed);
    std::printf("seed %u (--seed %u repeats this run)\n", seed, seed);
    const int slots = engine::SlotCounts::FromBoxCount(options.row);
    const int index = engine::SlotCounts::Index(slots);
    // The tuning in force, as the simulator and the game's spawner read it.
    Tuning tuning{assets.defaultGameDifficulty,
                  {assets.Percentage(XType::low), assets.Percentage(XType::mid),
                   assets.Percentage(XType::high)}};
    // FromText below sorts records into kinds by XValue, so the tuning must be settled first.
    Spawner::ReadTuning(assets.defaultGameDifficulty, tuning.difficulty, tuning.chance[0],
                        tuning.chance[1], tuning.chance[2]);
    std::vector<SimulatedTable> tables;
    tables.reserve(3);
    // A text that does not parse becomes an empty table, so tables[r] still belongs to risk r.
    for (int r = 0; r < 3; ++r)
        tables.push_back(SimulatedTable::FromText(assets.tables[r][index], tuning.difficulty)
                             .value_or(SimulatedTable{}));
    if (options.fast)
        for (int r = 0; r < 3; ++r)
            if (const auto problem = FastSimulation::Problem(tables[r])) {
                std::fprintf(stderr,
                             "pinfall: the %s table of %d slots cannot be simulated fast: %s\n",
                             game::RiskName(static_cast<XType>(r)), slots, problem->c_str());
                return 1;
            }

    // Times the play alone; the preparation above and the physics drops below stay out of drops/s.
    const auto began = std::chrono::steady_clock::now();
    // Fast reads the seed out of the options, so a drawn one has to be put there too.
    SimulateOptions seeded = options;
    seeded.seed = seed;
    const Levels levels =
        options.fast ? Fast(seeded, tuning, tables) : Faithful(assets, seeded, tuning);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    // The report's short forms round; designers comparing runs want every digit.
    std::printf("exact balances:");
    for (int r = 0; r < 3; ++r) {
        std::printf(" %s %s", game::RiskName(static_cast<XType>(r)),
                    levels.balance[r].ToString().c_str());
        if (levels.ranOutAt[r] > 0) std::printf(" (ran out at drop %d)", levels.ranOutAt[r]);
        std::printf(r < 2 ? "," : "\n");
    }
    double drops = 0;  // the drop that finds a wallet empty is not played
    // With a count of 1000 and only the high level out, at drop 57, the sum is 1000 + 1000 + 56 =
    // 2056.
    for (int r = 0; r < 3; ++r)
        drops += levels.ranOutAt[r] > 0 ? levels.ranOutAt[r] - 1 : options.count;
    std::printf("%s simulation: %.0f drops in %.3f s (%.0f drops/s)\n",
                options.fast ? "fast" : "faithful", drops, seconds,
                seconds > 0 ? drops / seconds : 0.0);

    // What each table returns per drop in the long run under the tuning in force.
    std::printf("return per drop in the long run, %d slots (XValue %g, high wins %d%%):\n", slots,
                tuning.difficulty.XValue, tuning.difficulty.DropPercentage);
    // Worked out from the records and chances, not from the drops just played, so seed and count
    // do not change it.
    for (int r = 0; r < 3; ++r)
        std::printf("  %-4s (wins %d%%): %.3f\n", game::RiskName(static_cast<XType>(r)),
                    tuning.chance[r],
                    ExpectedReturn(tables[r].Records(), tuning.chance[r], tuning.difficulty));

    SimulationReport report;
    // Add sizes its bins by this, so it comes first.
    report.slots = slots;
    const auto slotOf = SlotsOf(assets, slots, tables, options.jobs);
    for (int r = 0; r < 3; ++r) {
        const game::SlotValues& values = assets.slots[index];
        report.multipliers[r] = r == 0 ? values.low : r == 1 ? values.mid : values.high;
        std::vector<float> paid;
        for (const BallSave& save : tables[r].Records()) paid.push_back(save.targetXBox);
        report.Add(r, levels.dealt[r], slotOf[r], paid);
    }
    std::printf("%s", report.Text().c_str());
    int status = 0;
    if (!options.csv.empty()) {
        const std::string csv = report.Csv();
        if (WriteFile(options.csv, csv.data(), csv.size())) {
            std::printf("landings written to %s\n", options.csv.c_str());
        } else {
            std::fprintf(stderr, "pinfall: cannot write %s\n", options.csv.c_str());
            status = 1;
        }
    }
    if (!options.plot.empty()) {
        if (engine::PngWriter::Save(report.Plot(), options.plot)) {
            std::printf("chart written to %s\n", options.plot.c_str());
        } else {
            std::fprintf(stderr, "pinfall: cannot write %s\n", options.plot.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace tools
