#include "app/TableGuard.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "core/BallSave.hpp"
#include "core/Spawner.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "tools/ReplayCheck.hpp"
#include "tools/TableMix.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace app {
namespace {

bool SampleReplays(const game::GameAssets& assets, const game::TableTexts& tables, int jobs) {
    tools::ReplayOptions options;
    options.samplePerTable = 3;
    options.jobs = jobs;
    return tools::ReplayTables(assets, tables, options, {}).Passed();
}

/// The kinds of drop (loss, modest win, high win under `d`) a table text has no record of,
/// counting only the starts the game keeps; nothing when the text is not a table.
std::optional<std::array<bool, 3>> MissingKinds(const std::string& text, const GameDifficulty& d) {
    const auto table = SaveBallSpawnAndBox::FromJson(text);
    if (!table) return std::nullopt;
    std::unordered_map<float, int> uses;
    for (const BallSave& save : table->BallSaves) ++uses[save.spawnXPosition];
    std::array<bool, 3> missing{true, true, true};
    for (const BallSave& save : table->BallSaves) {
        if (uses[save.spawnXPosition] != 1) continue;
        missing[static_cast<int>(tools::KindOf(save.targetXBox, d))] = false;
    }
    return missing;
}

/// The first table that does not parse or lacks a kind of drop under the scene's difficulty;
/// nothing when all are whole.
std::optional<std::string> IncompleteTable(const game::GameAssets& assets,
                                           const game::TableTexts& tables) {
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
            const auto missing = MissingKinds(tables[r][n], assets.defaultGameDifficulty);
            if (!missing || (*missing)[0] || (*missing)[1] || (*missing)[2])
                return game::GameAssets::TableName(static_cast<XType>(r),
                                                   engine::SlotCounts::AtIndex(n));
        }
    return std::nullopt;
}

/// Why one record of a table cannot be played from, or nothing when it can: the start must
/// be a number inside the board's drop range and the multiplier one that this board's row has
/// at this risk. Read from the raw text, so numbers a float cannot hold are caught too.
std::optional<std::string> RecordFault(const nlohmann::json& record,
                                       const engine::BoardSpawn& spawn,
                                       const std::vector<float>& multipliers) {
    if (!record.is_object()) return "is not a record";
    const auto x = record.find("spawnXPosition");
    if (x == record.end() || !x->is_number()) return "has no start x";
    const double start = x->get<double>();
    if (!(start >= spawn.xMin && start <= spawn.xMax))
        return fmt::format("starts at x = {}, outside the drop range {} to {}", x->dump(),
                           spawn.xMin, spawn.xMax);
    const auto m = record.find("targetXBox");
    if (m == record.end() || !m->is_number()) return "has no multiplier";
    const double claimed = m->get<double>();
    for (float slot : multipliers)
        if (std::fabs(claimed - slot) <= 1e-6 * std::max(1.0, std::fabs(static_cast<double>(slot))))
            return std::nullopt;
    return fmt::format("claims a {}x slot, which this row does not have", m->dump());
}

/// Every record of every table is checked before the game plays from tables it did not ship
/// with: one bad record in a thousand would take bets for balls that stick or pay what no slot
/// pays. Cheap (no physics); names the first bad record.
std::optional<std::string> UntrustedRecord(const game::GameAssets& assets,
                                           const game::TableTexts& tables) {
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
            const std::string name =
                game::GameAssets::TableName(static_cast<XType>(r), engine::SlotCounts::AtIndex(n));
            const auto json = nlohmann::json::parse(tables[r][n], nullptr, false);
            const auto list = json.is_object() ? json.find("BallSaves") : json.end();
            if (json.is_discarded() || !json.is_object() || list == json.end() || !list->is_array())
                return name + " is not a table";
            const game::SlotValues& row = assets.slots[n];
            const std::vector<float>& multipliers = r == 0 ? row.low : r == 1 ? row.mid : row.high;
            for (size_t i = 0; i < list->size(); ++i)
                if (const auto fault = RecordFault((*list)[i], assets.board.spawn, multipliers))
                    return fmt::format("{}: record {} {}", name, i + 1, *fault);
        }
    return std::nullopt;
}

/// Tuning may move the high-win line past what a board offers (or make modest wins
/// impossible): such drops take the bet and drop no ball, as designed, but say so once.
void WarnOfEmptyKinds(const game::GameAssets& assets) {
    GameDifficulty difficulty = assets.defaultGameDifficulty;
    int32_t low = 0, mid = 0, high = 0;
    Spawner::ReadTuning(assets.defaultGameDifficulty, difficulty, low, mid, high);
    const char* kinds[] = {"loss", "modest-win", "high-win"};
    std::string boards;
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
            const auto missing = MissingKinds(assets.tables[r][n], difficulty);
            if (!missing) continue;
            for (int k = 0; k < 3; ++k)
                if ((*missing)[k])
                    boards += fmt::format("{}{} {} ({})", boards.empty() ? "" : ", ",
                                          game::RiskName(static_cast<XType>(r)),
                                          engine::SlotCounts::AtIndex(n), kinds[k]);
        }
    if (!boards.empty())
        engine::Log::Warning(fmt::format(
            "With the tuned difficulty (XValue {}) some boards have no records of a kind of drop; "
            "those drops take the bet and drop no ball: {}",
            difficulty.XValue, boards));
}

/// Names the shipped tables that regenerated ones stand in for: an update that ships other
/// tables makes the regenerated ones stale, even if they still replay.
std::string ShippedStamp(const game::TableTexts& shipped) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over every table text, in order
    for (const auto& risk : shipped)
        for (const std::string& text : risk) {
            for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
            hash = (hash ^ 0xffu) * 1099511628211ull;
        }
    return fmt::format("{:016x}", hash);
}

constexpr const char* kStampFile = "shipped-tables.stamp";

std::string ReadStamp(const std::filesystem::path& folder) {
    std::ifstream in(folder / kStampFile);
    std::string stamp;
    std::getline(in, stamp);
    return stamp;
}

bool ChooseTables(game::GameAssets& assets, int jobs, tools::RecordOptions recording) {
    const auto regenerated = engine::Paths::DataDir() / "tables";
    const std::string stamp = ShippedStamp(assets.tables);
    game::GameAssets local = assets;
    if (ReadStamp(regenerated) == stamp && local.LoadTablesFrom(regenerated)) {
        if (const auto fault = UntrustedRecord(assets, local.tables)) {
            engine::Log::Warning("The drop tables regenerated in " + regenerated.string() +
                                 " are not played from (" + *fault +
                                 "); falling back to the shipped tables");
        } else if (!IncompleteTable(assets, local.tables) &&
                   SampleReplays(assets, local.tables, jobs)) {
            assets.tables = local.tables;
            engine::Log::Info("Playing from the drop tables regenerated in " +
                              regenerated.string());
            return true;
        }
    }
    if (const auto broken = IncompleteTable(assets, assets.tables)) {
        engine::Log::Warning("The shipped drop table " + *broken +
                             " is broken or lacks a kind of drop; regenerating the tables in " +
                             regenerated.string());
    } else if (SampleReplays(assets, assets.tables, jobs)) {
        return true;
    } else {
        engine::Log::Warning(
            "The shipped drop tables do not replay with this build's physics; regenerating them "
            "in " +
            regenerated.string());
    }
    std::error_code ec;
    std::filesystem::create_directories(regenerated, ec);
    recording.out = regenerated;
    recording.jobs = jobs;
    const bool written = tools::RecordTables(assets, recording, [](const std::string& line) {
        std::fprintf(stderr, "\rRegenerating drop tables: %s      ", line.c_str());
    });
    std::fprintf(stderr, "\n");
    if (!written || !assets.LoadTablesFrom(regenerated)) {
        engine::Log::Error("Could not regenerate the drop tables in " + regenerated.string());
        return false;
    }
    std::ofstream(regenerated / kStampFile) << stamp << "\n";
    return true;
}

}  // namespace

bool EnsureReplayingTables(game::GameAssets& assets, int jobs, tools::RecordOptions recording) {
    const bool usable = ChooseTables(assets, jobs, std::move(recording));
    WarnOfEmptyKinds(assets);
    return usable;
}

}  // namespace app
