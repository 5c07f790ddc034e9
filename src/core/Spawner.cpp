#include "core/Spawner.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/Ball.hpp"
#include "core/StakeBook.hpp"
#include "core/XButtonController.hpp"
#include "platform/Random.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace {

constexpr const char* kDifficultyKey = engine::tuning::kGameDifficulty.name;

/// A tuned difficulty record, or nothing when it is not one the outcome rule can use: XValue a
/// number of at least 1 (below it a "high win" would pay less than the bet) within float range,
/// DropPercentage a whole percent; a missing member reads as 0.
std::optional<GameDifficulty> DifficultyFrom(const nlohmann::json& record) {
    GameDifficulty d;
    if (auto it = record.find("XValue"); it != record.end()) {
        if (!it->is_number()) return std::nullopt;
        const double x = it->get<double>();
        if (!(x >= 1.0 && x <= std::numeric_limits<float>::max())) return std::nullopt;
        d.XValue = static_cast<float>(x);
    }
    if (d.XValue < 1.0f) return std::nullopt;
    if (auto it = record.find("DropPercentage"); it != record.end()) {
        if (!it->is_number()) return std::nullopt;
        const double p = it->get<double>();
        if (!(p >= 0.0 && p <= 100.0) || p != std::trunc(p)) return std::nullopt;
        d.DropPercentage = static_cast<int32_t>(p);
    }
    return d;
}

}  // namespace

void Spawner::ReadTuning(const GameDifficulty& fallback, GameDifficulty& difficulty, int32_t& lowP,
                         int32_t& midP, int32_t& highP) {
    difficulty = fallback;
    if (const auto record = engine::RemoteTuning::GetRecord(kDifficultyKey)) {
        if (const auto tuned = DifficultyFrom(*record))
            difficulty = *tuned;
        else
            engine::RemoteTuning::WarnOnce(
                kDifficultyKey, fmt::format("Tuning value \"{}\" = {} needs a number XValue of at "
                                            "least 1 and a whole DropPercentage "
                                            "from 0 to 100; using XValue {} and DropPercentage {}",
                                            kDifficultyKey, record->dump(), fallback.XValue,
                                            fallback.DropPercentage));
    }
    using engine::tuning::kLowPercentage, engine::tuning::kMidPercentage,
        engine::tuning::kHighPercentage;
    lowP = engine::RemoteTuning::GetInt(lowString, lowP, kLowPercentage.min, kLowPercentage.max);
    midP = engine::RemoteTuning::GetInt(midString, midP, kMidPercentage.min, kMidPercentage.max);
    highP =
        engine::RemoteTuning::GetInt(highString, highP, kHighPercentage.min, kHighPercentage.max);
}

void Spawner::Start() {
    ReadTuning(defaultGameDifficulty, gameDifficulty, lowPercentage, midPercentage, highPercentage);
    const int cap = engine::RemoteTuning::GetInt(maxBallsKey, maxBallsInPlay);
    if (cap >= engine::tuning::kMaxBallsInPlay.min) {
        maxBallsInPlay = cap;
    } else {
        engine::Log::Warning(std::string(maxBallsKey) + " must be at least 1; playing with " +
                             std::to_string(maxBallsInPlay));
    }
}

int Spawner::BallsInPlay() const {
    if (!ballParent) return 0;
    int count = 0;
    for (const engine::GameObject* ball : ballParent->Children())
        if (!ball->IsDestroyed()) ++count;
    return count;
}

void Spawner::LoadTable(XType type, int boxCount) {
    saveType = static_cast<int32_t>(type);
    saveXCount = boxCount;
    const std::vector<std::string>& texts = type == XType::low   ? low
                                            : type == XType::mid ? mid
                                                                 : high;
    percentage = type == XType::low   ? lowPercentage
                 : type == XType::mid ? midPercentage
                                      : highPercentage;
    const int index = engine::SlotCounts::Index(engine::SlotCounts::FromBoxCount(boxCount));
    saveBallSpawnAndBox = {};
    if (index < 0 || index >= static_cast<int>(texts.size())) {
        engine::Log::Error("Spawner: no recorded-drop table for risk " + std::to_string(saveType) +
                           " and " + std::to_string(boxCount + 1) + " slots");
        return;
    }
    if (auto table = SaveBallSpawnAndBox::FromJson(texts[index])) {
        saveBallSpawnAndBox = std::move(*table);
    } else {
        engine::Log::Error("Spawner: the recorded-drop table for risk " + std::to_string(saveType) +
                           " and " + std::to_string(boxCount + 1) +
                           " slots does not parse; no drops from it");
    }
    saveBallSpawnAndBox.ListClear();
}

int Spawner::SelectRecord(const SaveBallSpawnAndBox& table, float r1, float r2, int percentage,
                          const GameDifficulty& difficulty) {
    const auto& saves = table.BallSaves;
    auto first = [&](auto accept) {
        for (int i = 0; i < static_cast<int>(saves.size()); ++i)
            if (accept(saves[i].targetXBox)) return i;
        return -1;
    };
    if (r1 <= static_cast<float>(percentage)) {
        if (r2 <= static_cast<float>(difficulty.DropPercentage))
            return first([&](float m) { return m >= difficulty.XValue; });
        return first([&](float m) { return m >= 1 && m < difficulty.XValue; });
    }
    return first([](float m) { return m < 1; });
}

void Spawner::Spawn(const BigInt& buyValue) {
    if (!row) return;
    if (static_cast<int32_t>(row->GetXType()) != saveType || row->boxCount != saveXCount)
        LoadTable(row->GetXType(), row->boxCount);

    // Both draws happen on every drop, in this order.
    const float r1 = engine::Random::Range(0.0f, 100.0f);
    const float r2 = engine::Random::Range(0.0f, 100.0f);
    const int chosen = SelectRecord(saveBallSpawnAndBox, r1, r2, percentage, gameDifficulty);
    if (chosen < 0) return;

    auto& saves = saveBallSpawnAndBox.BallSaves;
    const BallSave record = saves[chosen];
    const engine::Vec3 here = gameObject().Position();
    if (Ball* ball =
            CreateBall(record.spawnXPosition, here.y, here.z, static_cast<XType>(saveType))) {
        ball->SetBallMoney(buyValue);
        // The stake goes to the store with the save that takes the bet: a game that stops
        // before the ball lands pays it at its next start.
        ball->stakeId = StakeBook::Open(
            {buyValue, record.targetXBox, saveType, saveXCount + 1, record.spawnXPosition});
        ball->gameObject().SetActive(true);
    }
    // The used record goes just before the last place, so the next drop of its kind takes the next.
    saves.erase(saves.begin() + chosen);
    const auto place = saves.empty() ? saves.begin() : saves.end() - 1;
    saves.insert(place, record);
}

Ball* Spawner::CreateBall(float x, float y, float z, XType type) {
    if (!spawnObj) return nullptr;
    engine::GameObject& object = scene().Instantiate(*spawnObj, ballParent);
    Ball* ball = object.GetComponent<Ball>();
    if (!ball) return nullptr;
    ball->ResetRb();
    object.SetParent(ballParent);
    object.SetPosition({x, y, z});
    ball->SetColor(static_cast<BallColor>(type));
    ball->dropRisk = type;
    ball->hasDropRisk = true;
    return ball;
}

bool Spawner::XSpawn(const Ball& getBall, int xValue, const engine::GameObject& x1Ref,
                     const engine::GameObject& x2Ref) {
    if (xValue <= 0) return true;
    if (BallsInPlay() + xValue > maxBallsInPlay) return false;
    // Extra balls belong to their parent's drop: its risk colours them and sets what they pay.
    const XType type = getBall.hasDropRisk ? getBall.dropRisk : row ? row->GetXType() : XType::low;
    for (int i = 0; i < xValue; ++i) {
        const float x = engine::Random::Range(x1Ref.Position().x, x2Ref.Position().x);
        if (!spawnObj) return false;
        engine::GameObject& object = scene().Instantiate(*spawnObj, ballParent);
        Ball* ball = object.GetComponent<Ball>();
        if (!ball) continue;
        object.SetPosition({x, x1Ref.Position().y, x1Ref.Position().z});
        ball->SetColor(static_cast<BallColor>(type));
        if (getBall.IsGolden()) ball->SetColor(BallColor::gold);
        ball->SetBallMoney(getBall.GetBallValue());
        ball->dropRisk = type;
        ball->hasDropRisk = true;
        object.SetActive(true);
    }
    return true;
}
