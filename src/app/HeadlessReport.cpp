#include "app/HeadlessReport.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "core/BallSave.hpp"
#include "core/Spawner.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "tools/BalanceBoards.hpp"
#include "tools/TableMix.hpp"

namespace app {
namespace {

/// What a table text returns per drop in the long run, over the records the game keeps of it.
std::optional<double> LongRunReturn(const std::string& tableText, int chance,
                                    const GameDifficulty& difficulty) {
    auto table = SaveBallSpawnAndBox::FromJson(tableText);
    if (!table) return std::nullopt;
    table->ListClear();
    return tools::ExpectedReturn(table->BallSaves, chance, difficulty);
}

}  // namespace

void PrintHeadlessReport(const AutoplayResult& result, const AutoplayOptions& options,
                         const game::GameAssets& assets, const std::string& risk,
                         int requestedDrops) {
    const BigInt paid = result.after - result.before + result.staked - result.offered;
    std::printf("drops: %d (%s risk, %d slots), balls: %d, landed: %d, stuck: %d\n", result.drops,
                risk.c_str(), options.slots, result.balls, result.landed, result.stuck);
    std::printf("balance before: %s, after: %s\n", result.before.ToString().c_str(),
                result.after.ToString().c_str());
    std::printf("staked: %s, paid: %s\n", result.staked.ToString().c_str(),
                paid.ToString().c_str());
    if (result.staked > 0) {
        // Return to player per drop, in hundredths of a percent, computed exactly.
        const BigInt basisPoints = paid * BigInt(10000) / result.staked;
        const double percent = std::stod(basisPoints.ToString()) / 100.0;
        std::printf("observed return per drop: %.4f (%.2f%%)\n", percent / 100.0, percent);
    }
    // The tuning in force, for what this board returns in the long run.
    GameDifficulty difficulty = assets.defaultGameDifficulty;
    int32_t chance[3] = {assets.Percentage(XType::low), assets.Percentage(XType::mid),
                         assets.Percentage(XType::high)};
    Spawner::ReadTuning(assets.defaultGameDifficulty, difficulty, chance[0], chance[1], chance[2]);
    const int level = static_cast<int>(options.risk);
    // Short runs, and runs that end on an empty wallet, stray far from it on high risk. Over the
    // table as this session held it: the record it keeps last is never dealt.
    if (!result.tableInPlay.empty())
        std::printf("expected return per drop in the long run: %.4f\n",
                    tools::DealtReturn(result.tableInPlay, chance[level], difficulty));
    else if (const auto expected =
                 LongRunReturn(assets.tables[level][engine::SlotCounts::Index(options.slots)],
                               chance[level], difficulty))
        std::printf("expected return per drop in the long run: %.4f\n", *expected);
    // What a boost makes of this board in the long run, from where the physics lands each record
    // and which traps it touches (every record dropped once, on all cores).
    auto boards = tools::LoadBoards(assets, difficulty, {options.slots}, {options.risk});
    if (!boards.empty()) {
        tools::PlaceRecords(assets, boards,
                            static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
        const tools::BoardOdds odds = tools::OddsOf(boards[0], chance[level], difficulty);
        std::printf(
            "expected return per drop with a boost on: no-risk zone %.4f, golden trap %.4f, "
            "jackpot %.4f (multiplier lines and offers: pinfall balance)\n",
            odds.noRisk, odds.golden, odds.jackpot);
    }
    if (options.takeOffers)
        std::printf("offers taken: %d, coin offers paid: %s\n", result.offers,
                    result.offered.ToString().c_str());
    if (result.ranDry)
        std::printf("stopped after %d of %d drops: the balance ran out\n", result.drops,
                    requestedDrops);
    std::printf("game time: %.1f s\n", result.gameSeconds);
}

}  // namespace app
