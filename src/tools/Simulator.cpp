/*
 * Plays the low, mid and high tables one after another on paper, taking stakes and paying recorded
 * multipliers with no ball dropped. Start launches the Run coroutine, which loads the tuning,
 * resets the balances and calculates each level after a wait, so frames must keep coming until
 * Finished. The levels draw from one random stream, so their order and the draws in each decide
 * the result.
 */
#include "tools/Simulator.hpp"

#include <fmt/format.h>

#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/BetterWaitForSeconds.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "tools/SimulatedTable.hpp"
#include "platform/physics/SlotCounts.hpp"

void Simulator::Start() { StartCoroutine(Run()); }

engine::Routine Simulator::Run() {
    RemoteLoad();
    lowCurrency = midCurrency = highCurrency = BigInt(startCurrency);
    co_await Controllers::BetterWaitForSeconds::Wait(0.5f);
    LowCalculate();
    co_await Controllers::BetterWaitForSeconds::Wait(0.5f);
    MidCalculate();
    co_await Controllers::BetterWaitForSeconds::Wait(0.5f);
    HighCalculate();
    // Also reached when a level had no table or the count was below 1, so a caller waiting on
    // Finished does not hang.
    finished_ = true;
}

void Simulator::RemoteLoad() {
    Spawner::ReadTuning(defaultGameDifficulty, gameDifficulty, lowPercentage, midPercentage,
                        highPercentage);
}

void Simulator::LowCalculate() { Calculate(Level::Low); }
void Simulator::MidCalculate() { Calculate(Level::Mid); }
void Simulator::HighCalculate() { Calculate(Level::High); }

void Simulator::Calculate(Level level) {
    // The loop tests n == calculateCount from 1 upwards, so a count of 0 would never match.
    if (calculateCount < 1) return;
    const std::vector<std::string>& tables = level == Level::Low   ? low
                                             : level == Level::Mid ? mid
                                                                   : high;
    const int percentage = level == Level::Low   ? lowPercentage
                           : level == Level::Mid ? midPercentage
                                                 : highPercentage;
    BigInt& balance = level == Level::Low   ? lowCurrency
                      : level == Level::Mid ? midCurrency
                                            : highCurrency;
    std::vector<long>& dealt = dealt_[static_cast<int>(level)];
    const int index = engine::SlotCounts::Index(engine::SlotCounts::FromBoxCount(row));
    if (index < 0 || index >= static_cast<int>(tables.size())) {
        engine::Log::Error(fmt::format("Simulator: no table for row {}", row));
        return;
    }
    // Every drop plays a freshly read and shuffled copy of the table. Reading it once and
    // drawing each drop's shuffle keys gives the same record from the same random stream; a
    // text that does not parse plays as an empty table, which still draws its shuffle.
    const tools::SimulatedTable table =
        tools::SimulatedTable::FromText(tables[index], gameDifficulty)
            .value_or(tools::SimulatedTable{});
    dealt.assign(table.Records().size(), 0);
    std::vector<int32_t> keys;
    const BigInt stakeSize(buyCoin);
    for (int n = 1;; ++n) {
        // Both draws and the shuffle keys are taken before the balance is looked at, so a drop
        // that finds it empty still uses up random numbers. Moving them would change what the next
        // level draws.
        const float r1 = engine::Random::Range(0.0f, 100.0f);
        const float r2 = engine::Random::Range(0.0f, 100.0f);
        // A drop whose kind is empty is a modest win; with neither, the stake is simply lost.
        const int chosen = table.ChooseFaithfully(r1, r2, percentage, gameDifficulty, keys);
        BigInt stake;
        if (balance >= stakeSize) {
            balance -= stakeSize;
            stake = stakeSize;
        } else if (balance != 0) {
            // The last stake may be smaller: from 250 with a bet of 100, two full losses leave 50,
            // which is staked whole.
            stake = balance;
            balance = 0;
        } else {
            saveBallLSpawnAndBox = table.Shuffled(keys);
            engine::Log::Error(RunOutLine(static_cast<int>(level), n));
            return;
        }
        if (chosen >= 0) {
            balance += MultiplyWithFixedPoint(stake, table.Records()[chosen].targetXBox);
            ++dealt[chosen];
        }
        // Checked after the payout, so a balance that reaches 0 on the final drop is reported as a
        // result, not as run out.
        if (n == calculateCount) {
            saveBallLSpawnAndBox = table.Shuffled(keys);
            engine::Log::Error(ResultLine(static_cast<int>(level), balance, calculateCount));
            return;
        }
    }
}

// Counts half a second per drop, so 1000 drops print 500. High shows every digit, the others the
// money format.
std::string Simulator::ResultLine(int level, const BigInt& balance, int count) {
    const float total = static_cast<float>(count) * 0.5f;
    if (level == 0)
        return fmt::format("Low Kazancı = {} / Saniye =  {}", MoneyManager::FormatMoney(balance),
                           total);
    if (level == 1)
        return fmt::format("MİD Kazancı = {} / Saniye =  {}", MoneyManager::FormatMoney(balance),
                           total);
    return fmt::format("HİGH Kazancı = {} / Saniye =  {}", balance.ToString(), total);
}

// The number has to lead and "paramız bitti" has to stay in all three texts: Faithful in
// SimulateRun.cpp finds the drop by them.
std::string Simulator::RunOutLine(int level, int n) {
    const char* tail = level == 0   ? ". Spawndan sonra paramız bitti  --LOW  /saniye = "
                       : level == 1 ? ". Spawndan sonra paramız bitti---MİD /saniye = "
                                    : ". Spawndan sonra paramız bitti---HİGH  /saniye = ";
    return fmt::format("{}{}{}", n, tail, static_cast<float>(n) * 0.5f);
}
