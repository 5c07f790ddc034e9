#include "app/TableGuard.hpp"

#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "core/BallSave.hpp"
#include "tools/ReplayCheck.hpp"

namespace app {
namespace {

bool SampleReplays(const GameAssets& assets, const TableTexts& tables, int jobs) {
    tools::ReplayOptions options;
    options.samplePerTable = 3;
    options.jobs = jobs;
    return tools::ReplayTables(assets, tables, options, {}).Passed();
}

/// The first table that does not parse or lacks a kind of drop (loss, modest or high win under
/// the scene's difficulty, counting only the starts the game keeps); nothing when all are whole.
std::optional<std::string> IncompleteTable(const GameAssets& assets, const TableTexts& tables) {
    const GameDifficulty& d = assets.defaultGameDifficulty;
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < 7; ++n) {
            const std::string name = GameAssets::TableName(static_cast<XType>(r), n + 9);
            const auto table = SaveBallSpawnAndBox::FromJson(tables[r][n]);
            if (!table) return name;
            std::unordered_map<float, int> uses;
            for (const BallSave& save : table->BallSaves) ++uses[save.spawnXPosition];
            bool loss = false, modest = false, high = false;
            for (const BallSave& save : table->BallSaves) {
                if (uses[save.spawnXPosition] != 1) continue;
                if (save.targetXBox >= d.XValue)
                    high = true;
                else if (save.targetXBox >= 1.0f)
                    modest = true;
                else
                    loss = true;
            }
            if (!loss || !modest || !high) return name;
        }
    return std::nullopt;
}

}  // namespace

bool EnsureReplayingTables(GameAssets& assets, int jobs, tools::RecordOptions recording) {
    const auto regenerated = engine::Paths::DataDir() / "tables";
    GameAssets local = assets;
    if (local.LoadTablesFrom(regenerated) && !IncompleteTable(assets, local.tables) &&
        SampleReplays(assets, local.tables, jobs)) {
        assets.tables = local.tables;
        engine::Log::Info("Playing from the drop tables regenerated in " + regenerated.string());
        return true;
    }
    if (const auto broken = IncompleteTable(assets, assets.tables)) {
        engine::Log::Warning("The shipped drop table " + *broken + " is broken or lacks a kind of drop; regenerating the tables in " +
                             regenerated.string());
    } else if (SampleReplays(assets, assets.tables, jobs)) {
        return true;
    } else {
        engine::Log::Warning("The shipped drop tables do not replay with this build's physics; regenerating them in " +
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
    return true;
}

}  // namespace app
