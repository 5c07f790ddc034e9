/*
 * Builds boards from the asset tables and finds out where their records land. LoadBoards yields
 * boards whose records have no slot yet; PlaceRecords drops their start positions and writes slot
 * and trap count back by position. Results carry no board of their own here, so starts must be
 * queued in the order in which the results are read.
 */
#include "tools/BalanceBoards.hpp"

#include <algorithm>
#include <map>

#include "platform/physics/SlotCounts.hpp"
#include "tools/DropLab.hpp"
#include "tools/SimulatedTable.hpp"

namespace tools {

std::vector<BalanceBoard> LoadBoards(const game::GameAssets& assets,
                                     const GameDifficulty& difficulty,
                                     const std::vector<int>& slotCounts,
                                     const std::vector<XType>& risks) {
    std::vector<BalanceBoard> boards;
    for (int slots : slotCounts) {
        const int index = engine::SlotCounts::Index(slots);
        const game::SlotValues& values = assets.slots[index];
        for (XType risk : risks) {
            const int r = static_cast<int>(risk);
            const auto table = SimulatedTable::FromText(assets.tables[r][index], difficulty);
            if (!table) continue;
            const std::vector<float>& row = risk == XType::low   ? values.low
                                            : risk == XType::mid ? values.mid
                                                                 : values.high;
            boards.push_back(BalanceBoard::FromTable(risk, slots, row, *table));
        }
    }
    return boards;
}

long RecordCount(const std::vector<BalanceBoard>& boards) {
    long n = 0;
    for (const BalanceBoard& b : boards) n += static_cast<long>(b.recorded.size());
    return n;
}

void PlaceRecords(const game::GameAssets& assets, std::vector<BalanceBoard>& boards, int jobs,
                  const std::function<void(long done)>& progress) {
    // One physics board per slot count, shared by its risks.
    std::map<int, std::vector<BalanceBoard*>> bySlots;
    // The groups hold pointers into `boards`, so the vector must not be resized while they are in
    // use.
    for (BalanceBoard& b : boards) bySlots[b.slots].push_back(&b);
    long before = 0;
    for (auto& [slots, group] : bySlots) {
        const BoardSnapshot board = SnapshotBoard(assets, slots);
        const int traps =
            static_cast<int>(std::count(board.trapShape.begin(), board.trapShape.end(), true));
        std::vector<float> xs;
        for (BalanceBoard* b : group) {
            b->traps = traps;
            xs.insert(xs.end(), b->starts.begin(), b->starts.end());
        }
        DropOptions options;
        options.jobs = jobs;
        // The callback counts drops within this group; adding `before` makes the progress run on
        // across groups.
        const std::vector<DropResult> landed = RunDrops(board, xs, options, [&](int done) {
            if (progress) progress(before + done);
        });
        // One index runs through the whole group: with boards of 200 and 150 records, results 0 to
        // 199 belong to the first and 200 to 349 to the second. It stops early if there are fewer
        // results than records.
        size_t next = 0;
        for (BalanceBoard* b : group)
            for (size_t i = 0; i < b->recorded.size() && next < landed.size(); ++i, ++next) {
                b->slotOf[i] = landed[next].slot;
                b->trapsOf[i] = static_cast<int>(landed[next].trapsHit.size());
            }
        before += static_cast<long>(xs.size());
        if (progress) progress(before);
    }
}

}  // namespace tools
