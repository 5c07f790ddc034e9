#include "app/TableGuard.hpp"

#include <cstdio>

#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "tools/ReplayCheck.hpp"

namespace app {
namespace {

bool SampleReplays(const GameAssets& assets, const TableTexts& tables, int jobs) {
    tools::ReplayOptions options;
    options.samplePerTable = 3;
    options.jobs = jobs;
    return tools::ReplayTables(assets, tables, options, {}).Passed();
}

}  // namespace

bool EnsureReplayingTables(GameAssets& assets, int jobs, tools::RecordOptions recording) {
    const auto regenerated = engine::Paths::DataDir() / "tables";
    GameAssets local = assets;
    if (local.LoadTablesFrom(regenerated) && SampleReplays(assets, local.tables, jobs)) {
        assets.tables = local.tables;
        engine::Log::Info("Playing from the drop tables regenerated in " + regenerated.string());
        return true;
    }
    if (SampleReplays(assets, assets.tables, jobs)) return true;

    engine::Log::Warning("The shipped drop tables do not replay with this build's physics; regenerating them in " +
                         regenerated.string());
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
