/*
 * Builds the drop tables board by board. For each slot count an even first pass gives the natural
 * spread, MixTable turns it into one wish list per risk, and further passes add starts while a
 * slot is short. Candidates are then dropped again alone and in a crowd, and the three tables are
 * cut from the starts that held their slot. The risks share one pool of verified starts, so the
 * physics runs per slot count and not per table. The stop flag is read after each batch of drops,
 * since results taken under it are incomplete.
 */
#include "tools/DropRecorder.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "tools/DropLab.hpp"
#include "core/BallSave.hpp"
#include "tools/GameSpawnData.hpp"
#include "tools/TableMix.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace tools {
namespace {

/// `count` start positions evenly over [lo, hi], offset by `phase` of a step (0..1), so that
/// further passes fall between the earlier ones.
std::vector<float> Starts(float lo, float hi, int count, double phase) {
    // The range is cut into `count` equal steps with one start in each: lo 0, hi 10, count 5 and
    // phase 0.5 give 1, 3, 5, 7, 9, while phase 0.25 gives 0.5, 2.5 and so on. `count` must be
    // above zero; `pass` returns before calling with less.
    std::vector<float> xs;
    xs.reserve(count);
    const double step = (static_cast<double>(hi) - lo) / count;
    // Each position is computed from `i` in double and narrowed last, so rounding does not build
    // up along the range.
    for (int i = 0; i < count; ++i) xs.push_back(static_cast<float>(lo + step * (i + phase)));
    return xs;
}

/// The starts of one slot, sorted, reordered so that any first few of them spread over the
/// whole slot's start range (a table that takes 5 of 500 does not take 5 neighbours).
std::vector<float> SpreadOrder(std::vector<float> xs) {
    std::sort(xs.begin(), xs.end());
    // Passes can yield the same float twice, and a duplicate would become two identical records.
    // Removing them this way needs the sorted order.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<size_t> index(xs.size());
    std::iota(index.begin(), index.end(), size_t{0});
    // The key is the fractional part of i times the golden ratio's inverse, which scatters
    // neighbours. Five starts get the keys 0, 0.618, 0.236, 0.854 and 0.472, so they come out in
    // the order 0, 2, 4, 1, 3.
    auto key = [](size_t i) { return std::fmod(static_cast<double>(i) * 0.6180339887498949, 1.0); };
    std::stable_sort(index.begin(), index.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<float> ordered;
    ordered.reserve(xs.size());
    for (size_t i : index) ordered.push_back(xs[i]);
    return ordered;
}

}  // namespace

bool RecordTables(const game::GameAssets& assets, const RecordOptions& options,
                  const std::function<void(const std::string&)>& progress,
                  std::vector<BoardRecording>* report) {
    // The first pass takes the middle of each step, the later ones the quarters, then the eighths
    // and a sixteenth, so full passes do not repeat a phase. Eight passes of the default 30000
    // starts make up the default cap of 240000.
    const double phases[] = {0.5, 0.25, 0.75, 0.125, 0.625, 0.375, 0.875, 0.0625};
    auto stopped = [&] { return options.stop && options.stop->load(); };
    for (int slots = engine::SlotCounts::kMin; slots <= engine::SlotCounts::kMax; ++slots) {
        if (stopped()) return false;
        // `taken` lives outside the expression so that the reference below stays valid for the
        // whole iteration; when boards are supplied it stays unused and nothing is copied.
        BoardSnapshot taken;
        const BoardSnapshot& board = options.boards
                                         ? (*options.boards)[engine::SlotCounts::Index(slots)]
                                         : (taken = SnapshotBoard(assets, slots));
        DropOptions drop;
        drop.jobs = options.jobs;
        drop.stop = options.stop;
        drop.dropsEnded = options.drops;
        BoardRecording rec;
        rec.slots = slots;

        std::vector<std::vector<float>> bySlot(slots);
        // Adds one pass of starts to `bySlot`. It returns false when the cap is used up or a stop
        // was asked for, not when few balls land, so callers test `stopped()` to tell the two
        // apart.
        auto pass = [&](double phase) {
            const int count = std::min(options.startsPerBoard, options.maxStarts - rec.starts);
            if (count <= 0 || stopped()) return false;
            const auto results =
                RunDrops(board, Starts(board.xMin, board.xMax, count, phase), drop);
            if (stopped()) return false;  // the results are incomplete
            // Must be read before `rec.starts` grows, or no pass would count as the first and the
            // fall times would stay zero.
            const bool first = rec.starts == 0;
            rec.starts += count;
            double fallSteps = 0;
            int longest = 0, landedNow = 0;
            for (const DropResult& r : results) {
                if (r.slot < 0) continue;
                ++rec.landed;
                bySlot[r.slot].push_back(r.x);
                fallSteps += r.steps;
                longest = std::max(longest, r.steps);
                ++landedNow;
            }
            if (first && landedNow > 0) {
                // Steps become seconds here: falls of 300 and 500 steps average 400, which is 8 s
                // at a step of 0.02 s.
                rec.meanFallSeconds = fallSteps / landedNow * board.settings.step;
                rec.longestFallSeconds = longest * board.settings.step;
            }
            if (progress)
                progress(fmt::format("record {} slots: {} starts, {} landed", slots, rec.starts,
                                     rec.landed));
            return true;
        };

        // The first even pass is the board's natural spread; each table's mix is composed on it.
        if (!pass(phases[0]) && stopped()) return false;
        std::vector<double> natural(slots);
        for (int s = 0; s < slots; ++s) natural[s] = static_cast<double>(bySlot[s].size());
        std::array<TableMix, 3> mixes;
        std::vector<int> wanted(slots, 0);
        for (int risk = 0; risk < 3; ++risk) {
            MixRequest request;
            request.natural = natural;
            request.multipliers = board.multipliers[risk];
            request.percentage = assets.Percentage(static_cast<XType>(risk));
            request.difficulty = assets.defaultGameDifficulty;
            request.targetReturn = assets.TargetReturn(static_cast<XType>(risk));
            request.perTable = options.perTable;
            request.minPerSlot = options.minPerSlot;
            request.maxHighRecords = options.maxHighRecords;
            mixes[risk] = MixTable(request);
            rec.targetReturn[risk] = request.targetReturn;
            // Every table takes from the front of the same verified list, so a slot needs only the
            // largest of the three counts: 40, 10 and 25 ask for 40, not 75.
            for (int s = 0; s < slots; ++s) wanted[s] = std::max(wanted[s], mixes[risk].counts[s]);
        }

        // More passes while a slot has too few starts (a fifth spare for the ones verification
        // drops).
        auto short_ = [&] {
            // A slot wanting 100 starts counts as short below 122 (100 + 20 + 2). Even a slot that
            // wants none asks for two.
            for (int s = 0; s < slots; ++s)
                if (static_cast<int>(bySlot[s].size()) < wanted[s] + wanted[s] / 5 + 2) return true;
            return false;
        };
        for (size_t i = 1; i < std::size(phases) && short_(); ++i)
            if (!pass(phases[i])) break;
        if (stopped()) return false;

        // A start is kept only if it lands in the same slot in other company: one ball at a
        // time, and in a crowd. Starts whose fall hangs on the order of two touches are out.
        std::vector<std::vector<float>> order(slots), verified(slots);
        // Position of the next untried start in each slot's order. It only moves forward, so a
        // rejected start is not tried again.
        std::vector<size_t> next(slots, 0);
        for (int s = 0; s < slots; ++s) order[s] = SpreadOrder(bySlot[s]);
        int rejected = 0;
        // The first round tries as many starts as are wanted, the later ones only replace the
        // rejected: with 100 wanted and 96 verified, the next round takes 4 more. A slot still
        // short after six rounds stays short.
        for (int round = 0; round < 6; ++round) {
            if (stopped()) return false;
            std::vector<std::pair<float, int>> candidates;
            for (int s = 0; s < slots; ++s) {
                const int missing = wanted[s] - static_cast<int>(verified[s].size());
                for (int k = 0; k < missing && next[s] < order[s].size(); ++k)
                    candidates.push_back({order[s][next[s]++], s});
            }
            // Nothing is left to try once each slot has its wanted count or has run out of starts.
            if (candidates.empty()) break;
            std::vector<float> xs;
            xs.reserve(candidates.size());
            for (const auto& c : candidates) xs.push_back(c.first);
            // Both option sets are copies of `drop`, so they keep its stop flag and counter, and
            // each candidate adds two more drops to that counter.
            DropOptions alone = drop;
            alone.ballsPerWorld = 1;
            DropOptions crowded = drop;
            crowded.ballsPerWorld = 24;
            crowded.crowd = 60;
            // `round` stays below 7, so no two pairs of slot count and round share a seed, and a
            // repeated recording meets the same crowds.
            crowded.crowdSeed = static_cast<uint32_t>(slots * 7 + round);
            const auto a = RunDrops(board, xs, alone);
            const auto b = RunDrops(board, xs, crowded);
            if (stopped()) return false;
            // `candidates`, `xs`, `a` and `b` share one index. A start that fails both tests is
            // still counted as rejected once.
            for (size_t i = 0; i < candidates.size(); ++i) {
                const int s = candidates[i].second;
                if (a[i].slot == s && b[i].slot == s)
                    verified[s].push_back(candidates[i].first);
                else
                    ++rejected;
            }
        }
        if (rejected > 0 && progress)
            progress(fmt::format(
                "record {} slots: {} starts left out, they land elsewhere in other company", slots,
                rejected));
        for (int s = 0; s < slots; ++s) {
            rec.perSlot.push_back(static_cast<int>(verified[s].size()));
            if (verified[s].empty())
                engine::Log::Warning(
                    fmt::format("record {} slots: no start landed in slot {}", slots, s));
        }

        for (int risk = 0; risk < 3; ++risk) {
            std::vector<std::pair<float, int>> records;
            for (int s = 0; s < slots; ++s) {
                // Verified starts keep their spread order, so a prefix still covers the slot's
                // range. A slot with fewer verified starts than the mix asks for gives what it
                // has.
                const size_t take = std::min<size_t>(verified[s].size(),
                                                     static_cast<size_t>(mixes[risk].counts[s]));
                for (size_t k = 0; k < take; ++k) records.push_back({verified[s][k], s});
            }
            // Ordered by start x and then by slot, so the file does not show the slot by slot
            // gathering.
            std::sort(records.begin(), records.end());
            // Written without a scene: the start's check regenerates on a thread of its own,
            // which builds none.
            SaveBallSpawnAndBox table;
            // A record holds the multiplier of the slot, not its index, so slots with equal
            // multipliers look alike in the table.
            for (const auto& [x, s] : records)
                table.BallSaves.push_back({x, board.multipliers[risk][s]});
            std::string name = game::GameAssets::TableName(static_cast<XType>(risk), slots);
            // WriteTable appends the extension itself, so the five characters are cut off first.
            name.resize(name.size() - 5);  // without ".json"
            // A table that cannot be written has said so in one line; the next ones would fail
            // alike, so recording ends there.
            if (!GameSpawnData::WriteTable(options.out ? *options.out : engine::Paths::DataDir(),
                                           name, table))
                return false;
            rec.records[risk] = static_cast<int>(records.size());
            // Computed from the records really taken, not from the mix, so a slot that came up
            // short shows in the figure.
            rec.expectedReturn[risk] =
                ExpectedReturn(table.BallSaves, assets.Percentage(static_cast<XType>(risk)),
                               assets.defaultGameDifficulty);
            // The tolerance is one percent of the target: 0.0095 for a target of 0.95. The table
            // is already written by then and recording goes on.
            if (std::abs(rec.expectedReturn[risk] - rec.targetReturn[risk]) >
                0.01 * rec.targetReturn[risk])
                engine::Log::Warning(
                    fmt::format("record {} {}: return per drop {:.3f}, not the {:.3f} asked for; "
                                "these multipliers "
                                "cannot give it",
                                game::RiskName(static_cast<XType>(risk)), slots,
                                rec.expectedReturn[risk], rec.targetReturn[risk]));
        }
        // Reached only after all three tables are written; a board whose write failed is neither
        // announced nor reported.
        if (options.boardDone) options.boardDone(rec);
        if (report) report->push_back(rec);
    }
    return true;
}

}  // namespace tools
