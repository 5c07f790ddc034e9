#pragma once

#include <string>
#include <vector>

#include "core/BallSave.hpp"
#include "core/BigInt.hpp"
#include "core/GameDifficulty.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/kit/TuningKeys.hpp"

/// Balancing tool: plays the recorded-drop tables without physics, with a fixed stake, for
/// each risk level, and reports each level's final balance (or the drop at which it ran out)
/// as error-level log lines. It touches nothing of the game.
class Simulator : public engine::ComponentBase<Simulator> {
public:
    int32_t row = engine::SlotCounts::BoxCount(engine::SlotCounts::kMin);
    int32_t startCurrency = 10000;
    int32_t buyCoin = 100;
    int32_t calculateCount = 100;
    std::vector<std::string> low, mid, high;
    int32_t lowPercentage = engine::tuning::kLowPercentage.IntDefault();
    int32_t midPercentage = engine::tuning::kMidPercentage.IntDefault();
    int32_t highPercentage = engine::tuning::kHighPercentage.IntDefault();
    GameDifficulty gameDifficulty;
    GameDifficulty defaultGameDifficulty;
    BigInt lowCurrency, midCurrency, highCurrency;
    SaveBallSpawnAndBox saveBallLSpawnAndBox;

    bool Finished() const { return finished_; }
    /// How often each record was dealt in the last run of a level (0 low, 1 mid, 2 high), by
    /// index among the records the game keeps of the table (repeated starts left out, file order).
    const std::vector<long>& Dealt(int level) const { return dealt_[level]; }

    /// The report lines of a level (0 low, 1 mid, 2 high): its balance after `count` drops, or
    /// the drop `n` that found it empty.
    static std::string ResultLine(int level, const BigInt& balance, int count);
    static std::string RunOutLine(int level, int n);

    void Start() override;
    void RemoteLoad();
    void LowCalculate();
    void MidCalculate();
    void HighCalculate();

private:
    enum class Level { Low, Mid, High };
    engine::Routine Run();
    void Calculate(Level level);
    bool finished_ = false;
    std::vector<long> dealt_[3];
};
