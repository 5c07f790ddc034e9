#include "tools/DropRecorder.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "tools/DropLab.hpp"
#include "tools/GameSpawnData.hpp"

namespace tools {
namespace {

/// `count` start positions evenly over [lo, hi], offset by `phase` of a step (0..1), so that
/// further passes fall between the earlier ones.
std::vector<float> Starts(float lo, float hi, int count, double phase) {
    std::vector<float> xs;
    xs.reserve(count);
    const double step = (static_cast<double>(hi) - lo) / count;
    for (int i = 0; i < count; ++i) xs.push_back(static_cast<float>(lo + step * (i + phase)));
    return xs;
}

}  // namespace

bool RecordTables(const app::GameAssets& assets, const RecordOptions& options,
                  const std::function<void(const std::string&)>& progress, std::vector<BoardRecording>* report) {
    bool ok = true;
    for (int slots = 9; slots <= 15; ++slots) {
        const BoardSnapshot board = SnapshotBoard(assets, slots);
        DropOptions drop;
        drop.jobs = options.jobs;

        // Landed starts per slot, in start order; more passes while a slot is short.
        std::vector<std::vector<float>> bySlot(slots);
        std::vector<float> natural;
        int starts = 0, landed = 0;
        const double phases[] = {0.5, 0.25, 0.75, 0.125, 0.625, 0.375, 0.875, 0.0625};
        for (double phase : phases) {
            const int count = std::min(options.startsPerBoard, options.maxStarts - starts);
            if (count <= 0) break;
            auto xs = Starts(board.xMin, board.xMax, count, phase);
            const auto results = RunDrops(board, xs, drop);
            starts += count;
            for (const DropResult& r : results) {
                if (r.slot < 0) continue;
                ++landed;
                bySlot[r.slot].push_back(r.x);
                if (phase == phases[0]) natural.push_back(r.x);
            }
            if (progress)
                progress(fmt::format("record {} slots: {} starts, {} landed", slots, starts, landed));
            const bool enough = std::all_of(bySlot.begin(), bySlot.end(),
                                            [&](const auto& v) { return static_cast<int>(v.size()) >= options.minPerSlot; });
            if (enough) break;
        }

        // Keep the board's natural spread, thinned evenly, then top up the rare slots.
        for (auto& list : bySlot) std::sort(list.begin(), list.end());
        auto slotOf = [&](float x) {
            for (int s = 0; s < slots; ++s)
                if (std::binary_search(bySlot[s].begin(), bySlot[s].end(), x)) return s;
            return -1;
        };
        std::vector<std::pair<float, int>> candidates;
        const size_t every = std::max<size_t>(1, natural.size() / std::max(1, options.perTable));
        for (size_t i = 0; i < natural.size() && static_cast<int>(candidates.size()) < options.perTable; i += every)
            candidates.push_back({natural[i], slotOf(natural[i])});
        std::vector<int> perSlot(slots, 0);
        for (const auto& c : candidates) ++perSlot[c.second];
        std::vector<size_t> nextSpare(slots, 0);
        std::vector<std::pair<float, int>> records;
        std::vector<float> rejected;
        for (int round = 0; round < 4; ++round) {
            for (int s = 0; s < slots; ++s)
                while (perSlot[s] < options.minPerSlot && nextSpare[s] < bySlot[s].size()) {
                    const float x = bySlot[s][nextSpare[s]++];
                    const bool taken = std::any_of(candidates.begin(), candidates.end(), [&](const auto& c) { return c.first == x; }) ||
                                       std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.first == x; }) ||
                                       std::find(rejected.begin(), rejected.end(), x) != rejected.end();
                    if (taken) continue;
                    candidates.push_back({x, s});
                    ++perSlot[s];
                }
            if (candidates.empty()) break;
            // A start is kept only if it lands in the same slot in other company: one ball at a
            // time, and in a crowd. Starts whose fall hangs on the order of two touches are out.
            std::vector<float> xs;
            for (const auto& c : candidates) xs.push_back(c.first);
            DropOptions alone = drop;
            alone.ballsPerWorld = 1;
            DropOptions crowded = drop;
            crowded.ballsPerWorld = 24;
            crowded.crowd = 60;
            crowded.crowdSeed = static_cast<uint32_t>(slots * 7 + round);
            const auto a = RunDrops(board, xs, alone);
            const auto b = RunDrops(board, xs, crowded);
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (a[i].slot == candidates[i].second && b[i].slot == candidates[i].second) {
                    records.push_back(candidates[i]);
                } else {
                    --perSlot[candidates[i].second];
                    rejected.push_back(candidates[i].first);
                }
            }
            candidates.clear();
        }
        if (!rejected.empty() && progress)
            progress(fmt::format("record {} slots: {} starts left out, they land elsewhere in other company", slots,
                                 rejected.size()));
        std::sort(records.begin(), records.end());

        for (int risk = 0; risk < 3; ++risk) {
            engine::Scene scene;  // the table is gathered by the game's own component
            auto& data = scene.CreateObject("GameSpawnData").AddComponent<GameSpawnData>();
            data.saveString = app::GameAssets::TableName(static_cast<XType>(risk), slots);
            data.saveString.resize(data.saveString.size() - 5);  // without ".json"
            data.Spawn();
            for (const auto& [x, s] : records) data.SaveBallSpawnAndBox.BallSaves.push_back({x, board.multipliers[risk][s]});
            ok &= options.out ? data.SaveDataTo(*options.out) : data.SaveData();
        }
        for (int s = 0; s < slots; ++s)
            if (perSlot[s] == 0)
                engine::Log::Warning(fmt::format("record {} slots: no start landed in slot {}", slots, s));
        if (report) report->push_back({slots, starts, landed, static_cast<int>(records.size()), perSlot});
    }
    return ok;
}

}  // namespace tools
