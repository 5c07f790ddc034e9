/*
 * Drops the recorded starts of every table again and counts those that land on the multiplier
 * stored with them. Each slot count's board serves its three risk tables, and the totals run on
 * across all tables. A ball that does not land in time counts as checked but not as matched.
 */
#include "tools/ReplayCheck.hpp"

#include <bit>

#include <fmt/format.h>

#include "core/BallSave.hpp"
#include "tools/DropLab.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace tools {

ReplaySummary ReplayTables(const game::GameAssets& assets, const game::TableTexts& tables,
                           const ReplayOptions& options,
                           const std::function<void(const std::string&)>& line) {
    ReplaySummary total;
    // One counter for all the runs; it is atomic because the drops may be spread over several
    // threads.
    std::atomic<long> extras{0};
    for (int slots = engine::SlotCounts::kMin; slots <= engine::SlotCounts::kMax; ++slots) {
        BoardSnapshot taken;
        const BoardSnapshot& board = options.boards
                                         ? (*options.boards)[engine::SlotCounts::Index(slots)]
                                         : (taken = SnapshotBoard(assets, slots));
        for (int risk = 0; risk < 3; ++risk) {
            const auto table =
                SaveBallSpawnAndBox::FromJson(tables[risk][engine::SlotCounts::Index(slots)]);
            // A text that does not parse gives an empty list, so that table adds nothing to the
            // totals and is reported as 0/0.
            std::vector<BallSave> records = table ? table->BallSaves : std::vector<BallSave>{};
            // Keeps the first records in table order; a sample size of 0 or less checks them all.
            if (options.samplePerTable > 0 &&
                static_cast<int>(records.size()) > options.samplePerTable)
                records.resize(options.samplePerTable);
            std::vector<float> xs;
            xs.reserve(records.size());
            for (const BallSave& r : records) xs.push_back(r.spawnXPosition);
            DropOptions drop;
            drop.jobs = options.jobs;
            drop.crowd = options.crowd;
            // `risk` stays below 3, so each table has its own crowd seed, the same on every run.
            drop.crowdSeed = static_cast<uint32_t>(slots * 3 + risk);
            drop.lines = options.lines;
            drop.extraBalls = &extras;
            std::function<void(int)> partial;
            if (options.progress)
                partial = [&](int done) { options.progress(total.checked + done); };
            const auto results = RunDrops(board, xs, drop, partial);
            int matched = 0;
            for (size_t i = 0; i < results.size(); ++i) {
                const int slot = results[i].slot;
                if (slot < 0) continue;
                const float landedOn = board.multipliers[risk][slot];
                // Compared bit for bit with no tolerance, so the multiplier must come through the
                // table text exactly. Landing in another slot with the same multiplier still
                // counts as a match.
                if (std::bit_cast<uint32_t>(landedOn) ==
                    std::bit_cast<uint32_t>(records[i].targetXBox))
                    ++matched;
            }
            total.checked += static_cast<int>(records.size());
            total.matched += matched;
            if (options.progress) options.progress(total.checked);
            if (line)
                line(fmt::format("{} {}: {}/{} land as recorded",
                                 game::RiskName(static_cast<XType>(risk)), slots, matched,
                                 records.size()));
        }
    }
    total.extraBalls = extras.load();
    return total;
}

}  // namespace tools
