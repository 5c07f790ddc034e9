#include "tools/Simulator.hpp"

#include <fmt/format.h>

#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/BetterWaitForSeconds.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"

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
    finished_ = true;
}

void Simulator::RemoteLoad() {
    Spawner::ReadTuning(defaultGameDifficulty, gameDifficulty, lowPercentage, midPercentage, highPercentage);
}

void Simulator::LowCalculate() { Calculate(Level::Low); }
void Simulator::MidCalculate() { Calculate(Level::Mid); }
void Simulator::HighCalculate() { Calculate(Level::High); }

void Simulator::Calculate(Level level) {
    if (calculateCount < 1) return;
    const std::vector<std::string>& tables = level == Level::Low ? low : level == Level::Mid ? mid : high;
    const int percentage = level == Level::Low ? lowPercentage : level == Level::Mid ? midPercentage : highPercentage;
    BigInt& balance = level == Level::Low ? lowCurrency : level == Level::Mid ? midCurrency : highCurrency;
    const int index = row - 8;
    if (index < 0 || index >= static_cast<int>(tables.size())) {
        engine::Log::Error(fmt::format("Simulator: no table for row {}", row));
        return;
    }
    const BigInt stakeSize(buyCoin);
    for (int n = 1;; ++n) {
        const float r1 = engine::Random::Range(0.0f, 100.0f);
        const float r2 = engine::Random::Range(0.0f, 100.0f);
        saveBallLSpawnAndBox = SaveBallSpawnAndBox::FromJson(tables[index]).value_or(SaveBallSpawnAndBox{});
        saveBallLSpawnAndBox.ListClear();
        int chosen = Spawner::SelectRecord(saveBallLSpawnAndBox, r1, r2, percentage, gameDifficulty);
        if (chosen < 0) {
            // The drawn kind is empty: a modest win instead.
            const auto& saves = saveBallLSpawnAndBox.BallSaves;
            for (int i = 0; i < static_cast<int>(saves.size()) && chosen < 0; ++i)
                if (saves[i].targetXBox >= 1 && saves[i].targetXBox < gameDifficulty.XValue) chosen = i;
        }
        const float T = static_cast<float>(n) * 0.5f;
        BigInt stake;
        if (balance >= stakeSize) {
            balance -= stakeSize;
            stake = stakeSize;
        } else if (balance != 0) {
            stake = balance;
            balance = 0;
        } else {
            const char* tail = level == Level::Low   ? ". Spawndan sonra paramız bitti  --LOW  /saniye = "
                               : level == Level::Mid ? ". Spawndan sonra paramız bitti---MİD /saniye = "
                                                     : ". Spawndan sonra paramız bitti---HİGH  /saniye = ";
            engine::Log::Error(fmt::format("{}{}{}", n, tail, T));
            return;
        }
        // Neither kind has a record (a table without modest wins): the stake is simply lost.
        if (chosen >= 0) balance += MultiplyWithFixedPoint(stake, saveBallLSpawnAndBox.BallSaves[chosen].targetXBox);
        if (n == calculateCount) {
            const float total = static_cast<float>(calculateCount) * 0.5f;
            if (level == Level::Low)
                engine::Log::Error(fmt::format("Low Kazancı = {} / Saniye =  {}", MoneyManager::FormatMoney(balance), total));
            else if (level == Level::Mid)
                engine::Log::Error(fmt::format("MİD Kazancı = {} / Saniye =  {}", MoneyManager::FormatMoney(balance), total));
            else
                engine::Log::Error(fmt::format("HİGH Kazancı = {} / Saniye =  {}", balance.ToString(), total));
            return;
        }
    }
}
